/*
 * Checks how the probe tells apart a session bus that answers, one that accepts and stays silent,
 * one that is absent, and an address it leaves undecided. A small socket server on its own thread
 * plays the bus, and the environment points to it for one scope while the probe blocks the test's
 * thread. The server must be listening before the probe starts. It imitates only the opening of
 * the exchange, as one reply line is enough to count as an answer.
 */
#include "platform/device/session_bus.h"

#include <atomic>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include <QDBusConnection>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Reach = SessionBus::Reach;

namespace {

// A bus of the test's own on a unix socket, served from a thread of its own while the probe
// blocks this one.
class FakeBus {
public:
    // Answers replies to the first bytes it receives, NeverAnswers accepts and holds the
    // connection without a word, and HangsUp closes it at once.
    enum class Mode { Answers, NeverAnswers, HangsUp };

    // The thread starts only when every socket call has worked. A constructor cannot fail a test,
    // so callers check isListening() first.
    FakeBus(Mode mode, const QByteArray& name, bool abstract)
        : m_mode(mode) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte. The zeroed structure already holds it, so the
        // name is copied one place further on.
        const size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, name.constData(), size_t(name.size()));
        // A path counts its closing zero and an abstract name its leading one, so a name of 10
        // bytes adds 11 either way. With the full structure size, the zeros behind an abstract
        // name would become part of it.
        const auto length =
            socklen_t(offsetof(sockaddr_un, sun_path) + offset + size_t(name.size()) + (abstract ? 0 : 1));
        m_listening = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                      ::listen(m_fd, 8) == 0 && ::pipe(m_stop) == 0;
        if (m_listening)
            m_thread = std::thread([this] { serve(); });
    }

    // Wakes the thread through the pipe and joins it before closing anything, so it never works on
    // a closed descriptor. A descriptor still at -1 was not opened.
    ~FakeBus() {
        if (m_thread.joinable()) {
            const char stop = 's';
            [[maybe_unused]] const auto written = ::write(m_stop[1], &stop, 1);
            m_thread.join();
        }
        for (const int fd : {m_fd, m_stop[0], m_stop[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    FakeBus(const FakeBus&) = delete;
    FakeBus& operator=(const FakeBus&) = delete;

    bool isListening() const { return m_listening; }
    int connections() const { return m_connections; }

private:
    void serve() {
        std::vector<int> held;
        for (;;) {
            pollfd entries[2] = {{m_fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            // The wait has no timeout, because the destructor's byte ends it. The pipe is looked
            // at before accepting, so a waiting client does not keep the loop going.
            if (::poll(entries, 2, -1) < 0 || entries[1].revents != 0)
                break;
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // Counted before the mode is looked at, so a connection that is hung up counts too.
            ++m_connections;
            if (m_mode == Mode::HangsUp) {
                ::close(client);
                continue;
            }
            if (m_mode == Mode::Answers) {
                char greeting[64];
                if (::recv(client, greeting, sizeof(greeting), 0) > 0) {
                    // What the client sent does not matter, only that something came. The size
                    // leaves out the closing zero, and MSG_NOSIGNAL keeps a client that has gone
                    // from ending the process with SIGPIPE.
                    static constexpr char reply[] = "REJECTED EXTERNAL\r\n";
                    ::send(client, reply, sizeof(reply) - 1, MSG_NOSIGNAL);
                }
            }
            // Stays open until the server ends; closed here, a silent bus would look like one that
            // hangs up.
            held.push_back(client);
        }
        for (const int client : held)
            ::close(client);
    }

    Mode m_mode;
    int m_fd = -1;
    int m_stop[2] = {-1, -1};
    bool m_listening = false;
    // Written by the serving thread and read by the test's, hence atomic.
    std::atomic<int> m_connections = 0;
    std::thread m_thread;
};

// Sets an environment variable for one scope.
class ScopedVariable {
public:
    // A null value unsets the variable, while an empty one sets it to nothing.
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable() {
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass
    // literals.
    const char* m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

// Abstract names lie in no folder, so the random part keeps parallel runs apart; socket paths get
// that from their temporary folder.
QByteArray uniqueAbstractName() {
    return "tallyrow-test-bus-" + QUuid::createUuid().toByteArray(QUuid::Id128);
}

} // namespace

// The probe against buses the test makes itself: whatever bus the machine has is never asked.
class TestSessionBus : public QObject {
    Q_OBJECT

private slots:
    void probe_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("abstract");
        // How the address names the bus: %1 stands for its socket path (or abstract name), %2 for
        // one where nothing listens.
        QTest::addColumn<QString>("address");
        QTest::addColumn<Reach>("expected");

        const int answers = int(FakeBus::Mode::Answers);
        const int silent = int(FakeBus::Mode::NeverAnswers);
        const int hangsUp = int(FakeBus::Mode::HangsUp);
        QTest::addRow("answers") << answers << false << u"unix:path=%1"_s << Reach::Answers;
        QTest::addRow("answers, with a guid")
            << answers << false << u"unix:path=%1,guid=0123abcd"_s << Reach::Answers;
        QTest::addRow("answers on an abstract socket")
            << answers << true << u"unix:abstract=%1"_s << Reach::Answers;
        QTest::addRow("accepts and never answers") << silent << false << u"unix:path=%1"_s << Reach::Silent;
        // Hanging up counts as Absent and not Silent, since whoever connects learns of it at once
        // and is not left waiting.
        QTest::addRow("hangs up") << hangsUp << false << u"unix:path=%1"_s << Reach::Absent;
        QTest::addRow("nothing listens") << answers << false << u"unix:path=%2"_s << Reach::Absent;
        // Addresses are tried in order, and one where nothing listens does not end the search.
        QTest::addRow("the second of two answers")
            << answers << false << u"unix:path=%2;unix:path=%1"_s << Reach::Answers;
        QTest::addRow("the first of two never answers")
            << silent << false << u"unix:path=%1;unix:path=%2"_s << Reach::Silent;
        QTest::addRow("tcp is left to libdbus")
            << answers << false << u"tcp:host=127.0.0.1,port=1"_s << Reach::Unknown;
    }

    void probe() {
        QFETCH(int, mode);
        QFETCH(bool, abstract);
        QFETCH(QString, address);
        QFETCH(Reach, expected);
        QTemporaryDir dir;
        const QByteArray name = abstract ? uniqueAbstractName() : QFile::encodeName(dir.filePath(u"bus"_s));
        FakeBus bus(FakeBus::Mode(mode), name, abstract);
        QVERIFY(bus.isListening());
        const QString nowhere = dir.filePath(u"nobody-here"_s);
        address.replace(u"%1"_s, QFile::decodeName(name)).replace(u"%2"_s, nowhere);
        ScopedVariable variable("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName(address));
        QCOMPARE(SessionBus::probe(300ms), expected);
        // Only a silent bus forbids connecting; Absent and Unknown let it go ahead.
        QCOMPARE(SessionBus::mayConnect(300ms), expected != Reach::Silent);
    }

    void escapedPathIsFound() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a bus;here"_s);
        FakeBus bus(FakeBus::Mode::Answers, QFile::encodeName(path), false);
        QVERIFY(bus.isListening());
        // A semicolon separates addresses in the list, so a path that holds one has to be escaped.
        // The server is bound to the plain path, so the probe must turn %20 and %3b back to find
        // it.
        const QByteArray escaped = QFile::encodeName(path).replace(" ", "%20").replace(";", "%3b");
        ScopedVariable variable("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + escaped);
        QCOMPARE(SessionBus::probe(300ms), Reach::Answers);
    }

    void withoutAnAddress_data() {
        QTest::addColumn<bool>("runtimeBus");
        QTest::addColumn<Reach>("expected");
        QTest::addRow("the runtime folder's bus") << true << Reach::Answers;
        // libdbus would try to start one of its own.
        QTest::addRow("no runtime bus") << false << Reach::Unknown;
    }

    void withoutAnAddress() {
        QFETCH(bool, runtimeBus);
        QFETCH(Reach, expected);
        QTemporaryDir runtime;
        std::unique_ptr<FakeBus> bus;
        if (runtimeBus) {
            bus = std::make_unique<FakeBus>(FakeBus::Mode::Answers,
                                            QFile::encodeName(runtime.filePath(u"bus"_s)), false);
            QVERIFY(bus->isListening());
        }
        // The null array unsets the address, which leaves the runtime folder as the place to look.
        ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", QByteArray());
        ScopedVariable folder("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(SessionBus::probe(300ms), expected);
    }

    void aSilentBusCostsOneWait() {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(u"bus"_s));
        FakeBus bus(FakeBus::Mode::NeverAnswers, path, false);
        QVERIFY(bus.isListening());
        ScopedVariable variable("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
        QCOMPARE(SessionBus::probe(300ms), Reach::Silent);
        // The serving thread may count the connection a moment after the probe returns, so this
        // waits for it.
        QTRY_COMPARE(bus.connections(), 1);
        QCOMPARE(SessionBus::probe(300ms), Reach::Silent);
        QVERIFY(!SessionBus::mayConnect(300ms));
        // Still one connection after two further calls: the silent result is remembered, and
        // nobody waits for it again.
        QCOMPARE(bus.connections(), 1);
    }

    // The only case that connects with QtDBus, which keeps its first session connection for the
    // whole process.
    void aSilentBusIsShutOutOfQtDBus() {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(u"bus"_s));
        FakeBus bus(FakeBus::Mode::NeverAnswers, path, false);
        QVERIFY(bus.isListening());
        ScopedVariable variable("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
        // Has to come before the first use of sessionBus(), which would otherwise try the silent
        // address.
        QVERIFY(SessionBus::shutOutIfSilent(300ms));
        // Fails at once instead of waiting on the silent bus.
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
    }

    void anAnsweringBusIsKept() {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(u"bus"_s));
        FakeBus bus(FakeBus::Mode::Answers, path, false);
        QVERIFY(bus.isListening());
        ScopedVariable variable("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
        QVERIFY(!SessionBus::shutOutIfSilent(300ms));
        // A bus that answers keeps its address unchanged, so later connections still find it.
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + path);
    }
};

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_session_bus.moc"
