#include "platform/verification/link_handoff.h"
#include "platform/verification/outbox_email_verifier.h"
#include "support/await_task.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {
QString uniqueName() {
    return u"tallyrow-test-links-"_s + QUuid::createUuid().toString(QUuid::Id128);
}
} // namespace

class TestLinkHandoff : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linkFromArguments_data();
    void linkFromArguments();
    void secondInstanceHandsTheLinkOver();
    void nobodyListens();
    void handedOverLinkVerifiesTheAddress();
    void onlyOneInstanceListens();
    void staleSocketIsReplaced();
    void garbageIsRefused();
    void serverNameBelongsToTheUser();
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
    QTest::newRow("option without value") << QStringList{u"app"_s, u"--open-link"_s} << QString();
    QTest::newRow("other scheme bare") << QStringList{u"app"_s, u"https://example.com"_s} << QString();
    QTest::newRow("program name only looks like a link") << QStringList{link} << QString();
    QTest::newRow("too long") << QStringList{u"app"_s, link + QString(LinkHandoff::maxLinkLength, u'a')}
                              << QString();
}

void TestLinkHandoff::linkFromArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, link);
    const std::optional<QUrl> url = LinkHandoff::linkFromArguments(arguments, u"quenvar-tallyrow"_s);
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
    QVERIFY(await(second.forward(link)));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toUrl(), link);

    // And again: the running instance keeps listening.
    QVERIFY(await(second.forward(link)));
    QTRY_COMPARE(received.size(), 2);
}

void TestLinkHandoff::nobodyListens() {
    LinkHandoff second(uniqueName());
    // The caller then applies the link itself.
    QVERIFY(!await(second.forward(QUrl(u"quenvar-tallyrow://verify-email?token=abc"_s))));
}

void TestLinkHandoff::handedOverLinkVerifiesTheAddress() {
    QTemporaryDir dir;
    OutboxEmailVerifier::Options options;
    options.dataDir = dir.path();
    OutboxEmailVerifier verifier(std::move(options));
    const QString name = uniqueName();
    LinkHandoff running(name);
    QVERIFY(running.listen());
    connect(&running, &LinkHandoff::linkReceived, &verifier, &OutboxEmailVerifier::acceptLink);

    await(verifier.createUser(u"amina@example.com"_s, u"pass-word-1"_s));
    await(verifier.sendVerification());
    QFile message(verifier.lastMessageLocation());
    QVERIFY(message.open(QIODevice::ReadOnly));
    static const QRegularExpression linkShape(u"quenvar-tallyrow://verify-email\\?token=[A-Za-z0-9_-]+"_s);
    const QUrl link(linkShape.match(QString::fromUtf8(message.readAll())).captured(0));
    QVERIFY(link.isValid());

    // As the desktop starts a second instance with the link from the message.
    const std::optional<QUrl> argument = LinkHandoff::linkFromArguments(
        {u"quenvar-tallyrow"_s, u"--open-link"_s, link.toString()}, u"quenvar-tallyrow"_s);
    QVERIFY(argument);
    LinkHandoff second(name);
    QVERIFY(await(second.forward(*argument)));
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
    QVERIFY(!first.fullServerName().isEmpty());
    QCOMPARE(QFile::permissions(first.fullServerName()) & others, QFileDevice::Permissions());
    LinkHandoff second(name);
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
        const QString path = leftover.fullServerName();
        leftover.close();
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
    }
    LinkHandoff running(name);
    QVERIFY(running.listen());
    QSignalSpy received(&running, &LinkHandoff::linkReceived);
    LinkHandoff second(name);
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
    socket.write("http://[not a url\n");
    QTRY_VERIFY(socket.canReadLine());
    QCOMPARE(socket.readLine(), QByteArray("bad\n"));

    // A sender that never ends its line is cut off once it has sent too much.
    QLocalSocket flood;
    flood.connectToServer(name);
    QVERIFY(flood.waitForConnected(1000));
    flood.write(QByteArray(LinkHandoff::maxLinkLength + 100, 'a'));
    QTRY_COMPARE(flood.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(received.size(), 0);
}

void TestLinkHandoff::serverNameBelongsToTheUser() {
    QVERIFY(LinkHandoff::defaultServerName().startsWith(u"quenvar-tallyrow-links-"_s));
    QVERIFY(LinkHandoff::defaultServerName().size() > QStringLiteral("quenvar-tallyrow-links-").size());
}

QTEST_GUILESS_MAIN(TestLinkHandoff)
#include "tst_link_handoff.moc"
