/*
 * Feeds command lines to LinkArgument::fromArguments() and checks the three outcomes: no link, a
 * link, or a malformed one. The table covers the option in both spellings and the bare link, then
 * the inputs that must be passed over or reported. The scheme is passed in by the caller and
 * decides which bare arguments count.
 */
#include "platform/verification/link_argument.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestLinkArgument : public QObject {
    Q_OBJECT

private slots:
    void fromArguments_data();
    void fromArguments();
};

void TestLinkArgument::fromArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    // The enum travels as an int, which needs no metatype declaration.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("link");
    const QString link = u"quenvar-tallyrow://verify-email?token=abc"_s;
    const int none = int(LinkArgument::Kind::None);
    const int found = int(LinkArgument::Kind::Link);
    const int malformed = int(LinkArgument::Kind::Malformed);
    QTest::newRow("option") << QStringList{u"app"_s, u"--open-link"_s, link} << found << link;
    QTest::newRow("option with =") << QStringList{u"app"_s, u"--open-link="_s + link} << found << link;
    QTest::newRow("bare link") << QStringList{u"app"_s, link} << found << link;
    QTest::newRow("bare link after options")
        << QStringList{u"app"_s, u"-platform"_s, u"xcb"_s, link} << found << link;
    QTest::newRow("none") << QStringList{u"app"_s} << none << QString();
    // A bare argument with a foreign scheme is simply not a link for this program, so it is no
    // error.
    QTest::newRow("other scheme bare")
        << QStringList{u"app"_s, u"https://example.com"_s} << none << QString();
    // The first argument is the program's name and is skipped, even when it has the right scheme.
    QTest::newRow("program name only looks like a link") << QStringList{link} << none << QString();
    // A link option that cannot be read is an error, never a start without it.
    QTest::newRow("option without value")
        << QStringList{u"app"_s, u"--open-link"_s} << malformed << QString();
    QTest::newRow("option with empty value")
        << QStringList{u"app"_s, u"--open-link="_s} << malformed << QString();
    QTest::newRow("not a url") << QStringList{u"app"_s, u"--open-link"_s, u"http://[broken"_s} << malformed
                               << QString();
    // This parses as a relative URL, so it is the missing scheme that has to be noticed.
    QTest::newRow("no scheme") << QStringList{u"app"_s, u"--open-link"_s, u"verify-email"_s} << malformed
                               << QString();
    // The padding alone is as long as the limit, so the whole exceeds it by the length of the
    // link. A bare link that is too long is reported as well, not ignored.
    QTest::newRow("too long") << QStringList{u"app"_s, link + QString(LinkArgument::maxLinkLength, u'a')}
                              << malformed << QString();
}

void TestLinkArgument::fromArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QString, link);
    const LinkArgument argument = LinkArgument::fromArguments(arguments, u"quenvar-tallyrow"_s);
    QCOMPARE(int(argument.kind), kind);
    QCOMPARE(argument.url.toString(), link);
    // The problem text is filled in exactly when the kind is Malformed.
    QCOMPARE(argument.problem.isEmpty(), kind != int(LinkArgument::Kind::Malformed));
}

QTEST_GUILESS_MAIN(TestLinkArgument)
#include "tst_link_argument.moc"
