#include "platform/device/session_bus.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

Q_LOGGING_CATEGORY(lcSessionBus, "tallyrow.device.sessionbus")

using namespace std::chrono;
using Reach = SessionBus::Reach;

namespace {

constexpr char addressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// libdbus reports an unknown transport at once, so QtDBus gives up without waiting.
constexpr char noBus[] = "disabled:";

struct Probes {
    QMutex mutex;
    QHash<QByteArray, Reach> known;
};

Probes& probes() {
    static Probes state;
    return state;
}

int remainingMs(steady_clock::time_point deadline) {
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for `events` on `fd` until the deadline; false on time-out.
bool waitFor(int fd, short events, steady_clock::time_point deadline) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

class Socket {
public:
    Socket()
        : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// One unix socket address: connects, says the first words of the handshake (a NUL byte, then an
// AUTH line without mechanism, which any daemon answers with the list it accepts) and waits
// for a reply.
Reach probeUnix(const QByteArray& name, bool abstract, steady_clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const qsizetype offset = abstract ? 1 : 0;
    if (name.isEmpty() || name.size() + offset >= qsizetype(sizeof(address.sun_path)))
        return Reach::Absent;
    std::memcpy(address.sun_path + offset, name.constData(), size_t(name.size()));
    const auto length =
        socklen_t(offsetof(sockaddr_un, sun_path) + size_t(offset + name.size()) + (abstract ? 0 : 1));

    Socket socket;
    if (socket.fd() < 0)
        return Reach::Unknown;
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        if (errno == EAGAIN)
            return Reach::Silent; // a listener whose queue is full is not taking anyone
        if (errno != EINPROGRESS)
            return Reach::Absent;
        if (!waitFor(socket.fd(), POLLOUT, deadline))
            return Reach::Silent;
        int error = 0;
        socklen_t size = sizeof(error);
        if (::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return Reach::Absent;
    }
    static constexpr char hello[] = "\0AUTH\r\n";
    if (::send(socket.fd(), hello, sizeof(hello) - 1, MSG_NOSIGNAL) != qsizetype(sizeof(hello) - 1))
        return Reach::Absent;
    if (!waitFor(socket.fd(), POLLIN, deadline))
        return Reach::Silent;
    char reply[64];
    // A reply is an answer; a peer that hangs up makes libdbus fail at once as well.
    return ::recv(socket.fd(), reply, sizeof(reply), 0) > 0 ? Reach::Answers : Reach::Absent;
}

// The value of `key` in one address entry ("unix:path=/run/user/1000/bus,guid=…").
QByteArray addressValue(const QByteArray& entry, const QByteArray& key) {
    const qsizetype colon = entry.indexOf(':');
    for (const QByteArray& pair : entry.mid(colon + 1).split(',')) {
        if (pair.startsWith(QByteArray(key + '=')))
            return QByteArray::fromPercentEncoding(pair.mid(key.size() + 1));
    }
    return {};
}

// The entries are tried in order, as libdbus does; the first one that connects decides.
Reach probeAddress(const QByteArray& address, steady_clock::time_point deadline) {
    for (const QByteArray& entry : address.split(';')) {
        if (entry.trimmed().isEmpty())
            continue;
        if (!entry.startsWith("unix:"))
            return Reach::Unknown;
        Reach reach = Reach::Unknown;
        if (const QByteArray path = addressValue(entry, "path"); !path.isEmpty())
            reach = probeUnix(path, false, deadline);
        else if (const QByteArray name = addressValue(entry, "abstract"); !name.isEmpty())
            reach = probeUnix(name, true, deadline);
        if (reach != Reach::Absent)
            return reach;
    }
    return Reach::Absent;
}

// The address libdbus would use.
QByteArray effectiveAddress() {
    const QByteArray address = qgetenv(addressVariable);
    if (!address.isEmpty())
        return address;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFile::exists(QFile::decodeName(runtime + "/bus")))
        return "unix:path=" + runtime + "/bus";
    return {}; // libdbus would try to autolaunch one
}

} // namespace

Reach SessionBus::probe(milliseconds limit) {
    const QByteArray address = effectiveAddress();
    if (address.isEmpty())
        return Reach::Unknown;
    Probes& state = probes();
    QMutexLocker locker(&state.mutex);
    if (const auto known = state.known.constFind(address); known != state.known.constEnd())
        return *known;
    const Reach reach = probeAddress(address, steady_clock::now() + limit);
    if (reach == Reach::Silent)
        qCWarning(lcSessionBus) << "the session bus did not answer within" << limit.count() << "ms";
    state.known.insert(address, reach);
    return reach;
}

bool SessionBus::mayConnect(milliseconds limit) {
    return probe(limit) != Reach::Silent;
}

bool SessionBus::shutOutIfSilent(milliseconds limit) {
    if (probe(limit) != Reach::Silent)
        return false;
    qputenv(addressVariable, noBus);
    return true;
}
