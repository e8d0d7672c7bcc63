/*
 * Checks how instances that share a data folder find each other: one claims the folder and listens
 * on a local socket, and a later one finds the claim held, sends its request and gets a text back.
 * The instances are played by several channel objects in one process, and each case works in
 * temporary folders of its own. Order counts: claim() comes before listen(), and listen() before a
 * send() that expects an answer. Both ends share one thread, so the event loop has to run while a
 * sender waits.
 */
#include "platform/device/instance_channel.h"
#include "platform/verification/outbox_email_verifier.h"
#include "support/await_task.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// An answerer that records what it was asked and answers with a fixed text.
struct Recorder {
    // Kept in order of arrival; an empty list also proves that a refused line never got as far as
    // the answerer.
    QList<InstanceChannel::Request> requests;
    // Read when a request is answered, so a test can change it between two sends.
    QString text = u"done"_s;

    // The returned function points back to this recorder, so no request may arrive once the
    // recorder is gone. The captured pointer lives in the function object and not in the
    // coroutine, so that object has to last until the coroutine ends.
    InstanceChannel::Answerer answerer() {
        return [this](InstanceChannel::Request request) -> QCoro::Task<QString> {
            requests.append(request);
            co_return text;
        };
    }
};
} // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT

private slots:
    void oneClaimPerDataFolder();
    void claimOfAnEndedProcessIsTakenOver();
    void laterStartGetsTheAnswer_data();
    void laterStartGetsTheAnswer();
    void nobodyListens();
    void handedOverLinkVerifiesTheAddress();
    void socketIsTheUsersAlone();
    void staleSocketIsReplaced();
    void garbageIsRefused();
    void serverNameFollowsTheDataFolder_data();
    void serverNameFollowsTheDataFolder();
    void twoDataFoldersDoNotMeet();
};

// The claim belongs to the channel and not to the process: a second channel in the same process is
// turned away as another process would be.
void TestInstanceChannel::oneClaimPerDataFolder() {
    QTemporaryDir data;
    InstanceChannel first(data.path());
    QCOMPARE(first.claim(), InstanceChannel::Claim::Claimed);
    QVERIFY(first.isClaimed());
    InstanceChannel second(data.path());
    QCOMPARE(second.claim(), InstanceChannel::Claim::HeldElsewhere);
    // Without the claim a channel must not listen, or two instances could answer for one folder.
    QVERIFY(!second.listen([](InstanceChannel::Request) -> QCoro::Task<QString> { co_return QString(); }));
    // The lock file is the owner's alone, like the rest of the folder.
    const auto others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // The mask leaves only the group and other bits, so the owner's own rights are not compared.
    QCOMPARE(QFile::permissions(InstanceChannel::lockPathFor(data.path())) & others,
             QFileDevice::Permissions());

    // Another folder is another claim.
    QTemporaryDir other;
    InstanceChannel elsewhere(other.path());
    QCOMPARE(elsewhere.claim(), InstanceChannel::Claim::Claimed);
}

void TestInstanceChannel::claimOfAnEndedProcessIsTakenOver() {
    QTemporaryDir data;
    // As an instance that crashed leaves it: a lock file naming a process that no longer runs.
    QFile lock(InstanceChannel::lockPathFor(data.path()));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Process id, program name and host name, a line each. The host is this machine's, since only
    // there can it be looked up whether the process still runs.
    lock.write("2147483646\nquenvar-tallyrow\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    InstanceChannel channel(data.path());
    QCOMPARE(channel.claim(), InstanceChannel::Claim::Claimed);
}

void TestInstanceChannel::laterStartGetsTheAnswer_data() {
    QTest::addColumn<QUrl>("link");
    // The empty URL is a later start that brings no link and still expects an answer.
    QTest::addRow("show") << QUrl();
    QTest::addRow("link") << QUrl(u"quenvar-tallyrow://verify-email?token=abc_DEF-123"_s);
}

void TestInstanceChannel::laterStartGetsTheAnswer() {
    QFETCH(QUrl, link);
    QTemporaryDir data;
    InstanceChannel running(data.path());
    QCOMPARE(running.claim(), InstanceChannel::Claim::Claimed);
    Recorder recorder;
    QVERIFY(running.listen(recorder.answerer()));

    InstanceChannel later(data.path());
    QCOMPARE(later.claim(), InstanceChannel::Claim::HeldElsewhere);
    // The optional tells two outcomes apart: a text when an instance answered, nothing when nobody
    // did.
    QCOMPARE(await(later.send({link})), std::optional<QString>(u"done"_s));
    QCOMPARE(recorder.requests.size(), 1);
    QCOMPARE(recorder.requests.at(0).link, link);

    // And again, with another answer: the running instance keeps listening and says what it did.
    recorder.text = u"rejected"_s;
    QCOMPARE(await(later.send({link})), std::optional<QString>(u"rejected"_s));
    QCOMPARE(recorder.requests.size(), 2);
}

// With no listener, send() must come back with nothing instead of waiting for one.
void TestInstanceChannel::nobodyListens() {
    QTemporaryDir data;
    InstanceChannel later(data.path());
    QCOMPARE(await(later.send({QUrl(u"quenvar-tallyrow://verify-email?token=abc"_s)})), std::nullopt);
}

// Joins the channel to a real verifier: the user is created, the message is read from the outbox
// file, and the link found in it is sent through a later instance.
void TestInstanceChannel::handedOverLinkVerifiesTheAddress() {
    QTemporaryDir dir;
    OutboxEmailVerifier::Options options;
    options.dataDir = dir.path();
    OutboxEmailVerifier verifier(std::move(options));
    InstanceChannel running(dir.path());
    QCOMPARE(running.claim(), InstanceChannel::Claim::Claimed);
    // The answer waits for presentLink() to finish, so the sender hears the outcome and not just
    // that the link arrived. The verifier is captured by reference and declared before the
    // channel, so it outlives it.
    QVERIFY(running.listen([&verifier](InstanceChannel::Request request) -> QCoro::Task<QString> {
        const auto result = co_await verifier.presentLink(request.link);
        co_return result == OutboxEmailVerifier::LinkResult::Verified ? u"verified"_s : u"not verified"_s;
    }));

    await(verifier.createUser(u"amina@example.com"_s, u"pass-word-1"_s));
    await(verifier.sendVerification());
    QFile message(verifier.lastMessageLocation());
    QVERIFY(message.open(QIODevice::ReadOnly));
    // The token may hold letters, digits, underscore and hyphen, so the match ends at the first
    // other character, such as a line end.
    static const QRegularExpression linkShape(u"quenvar-tallyrow://verify-email\\?token=[A-Za-z0-9_-]+"_s);
    const QUrl link(linkShape.match(QString::fromUtf8(message.readAll())).captured(0));
    // Without a match captured(0) is empty, and an empty URL is not valid, so this also catches a
    // message without a link.
    QVERIFY(link.isValid());

    InstanceChannel later(dir.path());
    QCOMPARE(await(later.send({link})), std::optional<QString>(u"verified"_s));
    // Reloaded before the flag is read, so the check does not rest on what was known before the
    // link arrived.
    await(verifier.reloadCurrentUser());
    QVERIFY(verifier.currentUser() && verifier.currentUser()->emailVerified);
    // A link used once is refused the second time, and the sender hears so.
    QCOMPARE(await(later.send({link})), std::optional<QString>(u"not verified"_s));
}

void TestInstanceChannel::socketIsTheUsersAlone() {
    QTemporaryDir data;
    InstanceChannel running(data.path());
    QCOMPARE(running.claim(), InstanceChannel::Claim::Claimed);
    Recorder recorder;
    QVERIFY(running.listen(recorder.answerer()));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Needed before the next check: a missing file has no permissions at all and would pass it.
    QVERIFY(!running.fullServerName().isEmpty());
    QCOMPARE(QFile::permissions(running.fullServerName()) & others, QFileDevice::Permissions());
}

void TestInstanceChannel::staleSocketIsReplaced() {
    QTemporaryDir data;
    const QString name = InstanceChannel::serverNameFor(data.path());
    {
        // A crashed instance leaves its socket file behind; closing a server removes it, so
        // leave one by hand.
        QLocalServer leftover;
        leftover.setSocketOptions(QLocalServer::UserAccessOption);
        // Listening for real yields the path that Qt makes of the name, which is where the
        // leftover file has to lie.
        QVERIFY(leftover.listen(name));
        // Fetched before close(), after which the server no longer knows its name.
        const QString path = leftover.fullServerName();
        leftover.close();
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
    }
    InstanceChannel running(data.path());
    QCOMPARE(running.claim(), InstanceChannel::Claim::Claimed);
    Recorder recorder;
    // The leftover file occupies the address, so listen() has to clear it away; the empty request
    // below then proves that the new socket answers.
    QVERIFY(running.listen(recorder.answerer()));
    InstanceChannel later(data.path());
    QCOMPARE(await(later.send({})), std::optional<QString>(u"done"_s));
}

void TestInstanceChannel::garbageIsRefused() {
    QTemporaryDir data;
    InstanceChannel running(data.path());
    QCOMPARE(running.claim(), InstanceChannel::Claim::Claimed);
    Recorder recorder;
    QVERIFY(running.listen(recorder.answerer()));
    const QString name = InstanceChannel::serverNameFor(data.path());

    // A link that is no valid URL, an unknown word, and a link with nothing after it. Each is a
    // complete line, so it is refused for its content and not for its length.
    for (const QByteArray& line :
         {QByteArray("link http://[not a url\n"), QByteArray("open sesame\n"), QByteArray("link \n")}) {
        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(1000));
        socket.write(line);
        // QTRY keeps the event loop running, which the listening side on this same thread needs in
        // order to answer. A blocking wait on the socket would hold it up.
        QTRY_VERIFY(socket.canReadLine());
        QCOMPARE(socket.readLine(), QByteArray("bad request\n"));
    }

    // A sender that never ends its line is cut off once it has sent too much.
    QLocalSocket flood;
    flood.connectToServer(name);
    QVERIFY(flood.waitForConnected(1000));
    // 100 bytes over the limit and no line end: waiting for a whole line would never finish, so
    // the count has to end the connection.
    flood.write(QByteArray(InstanceChannel::maxLinkLength + 100, 'a'));
    QTRY_COMPARE(flood.state(), QLocalSocket::UnconnectedState);
    // Covers the three bad lines as well as the flood.
    QVERIFY(recorder.requests.isEmpty());
}

void TestInstanceChannel::serverNameFollowsTheDataFolder_data() {
    QTest::addColumn<bool>("runtimeFolder");
    QTest::addRow("in the runtime folder") << true;
    QTest::addRow("in the temp folder without one") << false;
}

void TestInstanceChannel::serverNameFollowsTheDataFolder() {
    QFETCH(bool, runtimeFolder);
    QTemporaryDir runtime;
    QTemporaryDir data;
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    // Kept apart from the value, as an unset variable and an empty one are put back differently.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    if (runtimeFolder)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    else
        qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(QDir(data.path()).mkpath(u"one/two"_s));
    // Reaches the same folder by another path. If the name followed the spelling, an instance
    // started through the link would miss the one already running.
    QVERIFY(QFile::link(data.filePath(u"one"_s), data.filePath(u"link"_s)));

    const QString name = InstanceChannel::serverNameFor(data.filePath(u"one"_s));
    const QString folder = runtimeFolder ? runtime.path() : QDir::tempPath();
    // Only the folder and the prefix are fixed; the rest varies with the data folder.
    QVERIFY2(name.startsWith(folder + u"/quenvar-tallyrow-links-"_s), qPrintable(name));
    // The same folder however it is spelt; another folder, another socket.
    QCOMPARE(InstanceChannel::serverNameFor(data.filePath(u"one/two/.."_s)), name);
    QCOMPARE(InstanceChannel::serverNameFor(data.filePath(u"link"_s)), name);
    QVERIFY(InstanceChannel::serverNameFor(data.filePath(u"one/two"_s)) != name);
    // Not yet made: named for where it will be.
    QCOMPARE(InstanceChannel::serverNameFor(data.filePath(u"later/"_s)),
             InstanceChannel::serverNameFor(data.filePath(u"later"_s)));

    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", previous);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

void TestInstanceChannel::twoDataFoldersDoNotMeet() {
    QTemporaryDir first;
    QTemporaryDir second;
    InstanceChannel firstInstance(first.path());
    InstanceChannel secondInstance(second.path());
    // Both claim and listen: neither takes the other for its running instance.
    QCOMPARE(firstInstance.claim(), InstanceChannel::Claim::Claimed);
    QCOMPARE(secondInstance.claim(), InstanceChannel::Claim::Claimed);
    Recorder firstRecorder;
    Recorder secondRecorder;
    QVERIFY(firstInstance.listen(firstRecorder.answerer()));
    QVERIFY(secondInstance.listen(secondRecorder.answerer()));

    // Sending needs no claim: this third channel only shares the second folder, and that alone
    // decides who gets the request.
    InstanceChannel sender(second.path());
    QCOMPARE(await(sender.send({QUrl(u"quenvar-tallyrow://verify-email?token=abc"_s)})),
             std::optional<QString>(u"done"_s));
    QCOMPARE(secondRecorder.requests.size(), 1);
    QVERIFY(firstRecorder.requests.isEmpty());
}

// A core application is enough, since nothing is drawn, but sockets and coroutines need its event
// loop.
QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "tst_instance_channel.moc"
