/*
 * Tests how a second start of the program passes a link to the instance already running. One
 * LinkHandoff listens on a local socket, another with the same name forwards the link, and the
 * listener emits linkReceived. Both ends live in this process, so the tests await the forwarding
 * task and then wait for the signal. Further tests cover who may listen, leftover sockets, bad
 * input and the socket name derived from the data folder. One test takes a link all the way from a
 * verification message to a verified address.
 */
#include "platform/verification/link_handoff.h"
#include "platform/verification/outbox_email_verifier.h"
#include "support/await_task.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {
// A fresh name for each test keeps it apart from other test runs and from a running program. Id128
// gives 32 hex digits without braces or dashes.
QString uniqueName() {
    return u"tallyrow-test-links-"_s + QUuid::createUuid().toString(QUuid::Id128);
}
} // namespace

class TestLinkHandoff : public QObject {
    Q_OBJECT

private slots:
    void linkFromArguments_data();
    void linkFromArguments();
    void secondInstanceHandsTheLinkOver();
    void nobodyListens();
    void handedOverLinkVerifiesTheAddress();
    void onlyOneInstanceListens();
    void staleSocketIsReplaced();
    void garbageIsRefused();
    void serverNameFollowsTheDataFolder_data();
    void serverNameFollowsTheDataFolder();
    void twoDataFoldersDoNotMeet();
};

void TestLinkHandoff::linkFromArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("link");
    const QString link = u"quenvar-tallyrow://verify-email?token=abc"_s;
    QTest::newRow("option") << QStringList{u"app"_s, u"--open-link"_s, link} << link;
    QTest::newRow("option with =") << QStringList{u"app"_s, u"--open-link="_s + link} << link;
    QTest::newRow("bare link") << QStringList{u"app"_s, link} << link;
    QTest::newRow("bare link after options") << QStringList{u"app"_s, u"-platform"_s, u"xcb"_s, link} << link;
    QTest::newRow("none") << QStringList{u"app"_s} << QString();
    // The optional result has no room for a reason, so a broken option looks the same here as no
    // link at all.
    QTest::newRow("option without value") << QStringList{u"app"_s, u"--open-link"_s} << QString();
    QTest::newRow("other scheme bare") << QStringList{u"app"_s, u"https://example.com"_s} << QString();
    QTest::newRow("program name only looks like a link") << QStringList{link} << QString();
    // The padding alone uses up the limit, so the link in front of it takes the argument past it.
    QTest::newRow("too long") << QStringList{u"app"_s, link + QString(LinkHandoff::maxLinkLength, u'a')}
                              << QString();
}

void TestLinkHandoff::linkFromArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, link);
    const std::optional<QUrl> url = LinkHandoff::linkFromArguments(arguments, u"quenvar-tallyrow"_s);
    // An empty link in a row stands for no result.
    QCOMPARE(url.has_value(), !link.isEmpty());
    if (url)
        QCOMPARE(url->toString(), link);
}

void TestLinkHandoff::secondInstanceHandsTheLinkOver() {
    const QString name = uniqueName();
    LinkHandoff running(name);
    QVERIFY(running.listen());
    QSignalSpy received(&running, &LinkHandoff::linkReceived);

    LinkHandoff second(name);
    const QUrl link(u"quenvar-tallyrow://verify-email?token=abc_DEF-123"_s);
    // True means that the listener took the link. The signal is waited for separately.
    QVERIFY(await(second.forward(link)));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toUrl(), link);

    // And again: the running instance keeps listening.
    QVERIFY(await(second.forward(link)));
    // The spy keeps counting from the first link, hence two.
    QTRY_COMPARE(received.size(), 2);
}

void TestLinkHandoff::nobodyListens() {
    // Nothing listens under this fresh name, so forward() has to finish with false.
    LinkHandoff second(uniqueName());
    // The caller then applies the link itself.
    QVERIFY(!await(second.forward(QUrl(u"quenvar-tallyrow://verify-email?token=abc"_s))));
}

void TestLinkHandoff::handedOverLinkVerifiesTheAddress() {
    // Declared before the verifier and so destroyed after it: the folder exists for as long as the
    // verifier may use it.
    QTemporaryDir dir;
    OutboxEmailVerifier::Options options;
    options.dataDir = dir.path();
    OutboxEmailVerifier verifier(std::move(options));
    const QString name = uniqueName();
    LinkHandoff running(name);
    QVERIFY(running.listen());
    // Received links go straight into the verifier, so the rest of the test only has to deliver
    // one.
    connect(&running, &LinkHandoff::linkReceived, &verifier, &OutboxEmailVerifier::acceptLink);

    // The order matters: there must be a user before a message can be sent, and a message before
    // its location can be read.
    await(verifier.createUser(u"amina@example.com"_s, u"pass-word-1"_s));
    await(verifier.sendVerification());
    QFile message(verifier.lastMessageLocation());
    QVERIFY(message.open(QIODevice::ReadOnly));
    // The token ends at the first character outside the set, so a line break or other text after
    // the link is not taken along.
    static const QRegularExpression linkShape(u"quenvar-tallyrow://verify-email\\?token=[A-Za-z0-9_-]+"_s);
    // With no match captured(0) is empty and the URL invalid, so the next check also catches a
    // message without a link.
    const QUrl link(linkShape.match(QString::fromUtf8(message.readAll())).captured(0));
    QVERIFY(link.isValid());

    // As the desktop starts a second instance with the link from the message.
    const std::optional<QUrl> argument = LinkHandoff::linkFromArguments(
        {u"quenvar-tallyrow"_s, u"--open-link"_s, link.toString()}, u"quenvar-tallyrow"_s);
    QVERIFY(argument);
    LinkHandoff second(name);
    QVERIFY(await(second.forward(*argument)));
    // The macro evaluates the lambda again on each try, so the user is reloaded every time until
    // the verified flag shows. currentUser() is tested before it is read through.
    QTRY_VERIFY([&] {
        await(verifier.reloadCurrentUser());
        return verifier.currentUser() && verifier.currentUser()->emailVerified;
    }());
}

void TestLinkHandoff::onlyOneInstanceListens() {
    const QString name = uniqueName();
    LinkHandoff first(name);
    QVERIFY(first.listen());
    // Nobody but this user can reach the socket.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Permissions read from an empty path would be empty as well, and the next check would then
    // pass without having looked at a socket.
    QVERIFY(!first.fullServerName().isEmpty());
    // Masking leaves only the group and other bits, and none of them may be set.
    QCOMPARE(QFile::permissions(first.fullServerName()) & others, QFileDevice::Permissions());
    LinkHandoff second(name);
    // The second instance must recognise that the socket is in use and not clear it away as stale;
    // the first has to be listening still.
    QVERIFY(!second.listen());
    QVERIFY(first.isListening());
    QVERIFY(!second.isListening());
}

void TestLinkHandoff::staleSocketIsReplaced() {
    const QString name = uniqueName();
    {
        // A crashed instance leaves its socket file behind; closing a server removes it, so
        // leave one by hand.
        QLocalServer leftover;
        leftover.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(leftover.listen(name));
        // Read before close(), which clears the name.
        const QString path = leftover.fullServerName();
        leftover.close();
        QFile stale(path);
        // An empty ordinary file is enough: it occupies the path, so binding a socket there fails
        // until the file is removed.
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
    }
    LinkHandoff running(name);
    QVERIFY(running.listen());
    QSignalSpy received(&running, &LinkHandoff::linkReceived);
    LinkHandoff second(name);
    // Listening alone does not prove much, so a link is sent through the replaced socket too.
    QVERIFY(await(second.forward(QUrl(u"quenvar-tallyrow://verify-email?token=abc"_s))));
    QTRY_COMPARE(received.size(), 1);
}

void TestLinkHandoff::garbageIsRefused() {
    const QString name = uniqueName();
    LinkHandoff running(name);
    QVERIFY(running.listen());
    QSignalSpy received(&running, &LinkHandoff::linkReceived);

    QLocalSocket socket;
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(1000));
    // Talks to the listener without LinkHandoff on this side. A message is one line ended by a
    // newline, and the unclosed bracket makes the URL invalid.
    socket.write("http://[not a url\n");
    // Waiting here keeps the event loop running, which the listener in this same thread needs to
    // read the line and answer.
    QTRY_VERIFY(socket.canReadLine());
    QCOMPARE(socket.readLine(), QByteArray("bad\n"));

    // A sender that never ends its line is cut off once it has sent too much.
    QLocalSocket flood;
    flood.connectToServer(name);
    QVERIFY(flood.waitForConnected(1000));
    // 100 bytes past the limit and no newline: the listener must close the connection and not go
    // on collecting.
    flood.write(QByteArray(LinkHandoff::maxLinkLength + 100, 'a'));
    QTRY_COMPARE(flood.state(), QLocalSocket::UnconnectedState);
    // Neither the bad line nor the flood may surface as a link.
    QCOMPARE(received.size(), 0);
}

void TestLinkHandoff::serverNameFollowsTheDataFolder_data() {
    QTest::addColumn<bool>("runtimeFolder");
    QTest::addRow("in the runtime folder") << true;
    QTest::addRow("in the temp folder without one") << false;
}

void TestLinkHandoff::serverNameFollowsTheDataFolder() {
    QFETCH(bool, runtimeFolder);
    QTemporaryDir runtime;
    QTemporaryDir data;
    // qgetenv() returns an empty value both for an unset variable and for an empty one, so whether
    // it was set is kept separately for restoring it.
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    if (runtimeFolder)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    else
        qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(QDir(data.path()).mkpath(u"one/two"_s));
    // A symbolic link to the folder gives it a second path, used below.
    QVERIFY(QFile::link(data.filePath(u"one"_s), data.filePath(u"link"_s)));

    const QString name = LinkHandoff::serverNameFor(data.filePath(u"one"_s));
    // Without a runtime folder the socket goes to the temp folder. The name is a full path in
    // either case.
    const QString folder = runtimeFolder ? runtime.path() : QDir::tempPath();
    QVERIFY2(name.startsWith(folder + u"/quenvar-tallyrow-links-"_s), qPrintable(name));
    // The same folder however it is spelt; another folder, another socket.
    QCOMPARE(LinkHandoff::serverNameFor(data.filePath(u"one/two/.."_s)), name);
    // The link is resolved to its target before the name is made, so both paths lead to the same
    // instance.
    QCOMPARE(LinkHandoff::serverNameFor(data.filePath(u"link"_s)), name);
    // A subfolder is a data folder of its own and gets its own socket.
    QVERIFY(LinkHandoff::serverNameFor(data.filePath(u"one/two"_s)) != name);
    // Not yet made: named for where it will be.
    QCOMPARE(LinkHandoff::serverNameFor(data.filePath(u"later/"_s)),
             LinkHandoff::serverNameFor(data.filePath(u"later"_s)));

    // The environment belongs to the whole process, so the old state is put back for the tests
    // that follow.
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", previous);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

void TestLinkHandoff::twoDataFoldersDoNotMeet() {
    QTemporaryDir first;
    QTemporaryDir second;
    LinkHandoff firstInstance(LinkHandoff::serverNameFor(first.path()));
    LinkHandoff secondInstance(LinkHandoff::serverNameFor(second.path()));
    // Both listen: neither takes the other for its running instance.
    QVERIFY(firstInstance.listen());
    QVERIFY(secondInstance.listen());
    QSignalSpy firstReceived(&firstInstance, &LinkHandoff::linkReceived);
    QSignalSpy secondReceived(&secondInstance, &LinkHandoff::linkReceived);

    const QUrl link(u"quenvar-tallyrow://verify-email?token=abc"_s);
    // Built from the second folder's name alone, like a program started on that folder, so only
    // that instance may hear from it.
    LinkHandoff sender(LinkHandoff::serverNameFor(second.path()));
    QVERIFY(await(sender.forward(link)));
    QTRY_COMPARE(secondReceived.size(), 1);
    // Checked after the link has arrived at the other instance; before that, zero would prove
    // nothing.
    QCOMPARE(firstReceived.size(), 0);
}

// The sockets need an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestLinkHandoff)
#include "tst_link_handoff.moc"
