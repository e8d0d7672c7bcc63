/*
 * Checks that the privacy policy page shows its text in both reading directions and that its back
 * arrow leaves it. The first test runs once for each row of its data function, builds the page
 * with a contact of its own and searches the text of the labels under it. The second puts the page
 * on a Navigator above another widget, clicks the arrow and waits until the page has no route
 * while the widget below still has one.
 */
#include "Pages/settings/privacy_policy_page.h"
#include "platform/ui/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestPrivacyPolicyPage : public QObject {
    Q_OBJECT

private slots:
    void showsTheDocumentInBothDirections_data();
    void showsTheDocumentInBothDirections();
    void backArrowPopsThePage();
};

namespace {

QStringList labelTexts(const QWidget& root) {
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

void TestPrivacyPolicyPage::showsTheDocumentInBothDirections_data() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("English") << Qt::LeftToRight;
    QTest::newRow("Arabic") << Qt::RightToLeft;
}

void TestPrivacyPolicyPage::showsTheDocumentInBothDirections() {
    QFETCH(Qt::LayoutDirection, direction);
    QApplication::setLayoutDirection(direction);
    // The contact comes from the installation, not from the page.
    InstallationContacts contacts;
    contacts.privacyEmail = u"privacy@shop.example"_s;
    PrivacyPolicyPage page(contacts);
    page.resize(420, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QStringList texts = labelTexts(page);
    QVERIFY(texts.contains(u"Privacy Policy"_s));
    QVERIFY(texts.contains(u"Last updated: April 2026"_s));
    QVERIFY(texts.contains(u"1. Introduction"_s));
    QVERIFY(texts.contains(u"12. Contact Us"_s));
    QVERIFY(!texts.contains(u"13. "_s));
    QVERIFY(texts.contains(u"Quenvar, Tanzania."_s));
    // The promised deletion window is the one the account page's request relies on.
    QVERIFY(texts.filter(u"within 30 days"_s).size() >= 1);
    // filter() matches part of a text, where contains() on the list above needs a whole label, so
    // an address inside a sentence counts here.
    QVERIFY(texts.filter(contacts.privacyEmail).size() >= 3);
    QVERIFY(texts.filter(u"privacy@quenvar.com"_s).isEmpty());

    // The back arrow sits at the reading start of the header: left in English, right in Arabic.
    auto* back = page.findChild<QToolButton*>(u"privacyBack"_s);
    QVERIFY(back);
    // The centre is taken in page coordinates: at a width of 420 it must lie below 210 for English
    // and at 210 or beyond for Arabic.
    const int centre = back->mapTo(&page, back->rect().center()).x();
    QCOMPARE(centre < page.width() / 2, direction == Qt::LeftToRight);
    // The direction belongs to the whole application, so it is set back for the tests that follow.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestPrivacyPolicyPage::backArrowPopsThePage() {
    Navigator::setAnimationsEnabled(false);
    Navigator navigator;
    auto* below = new QWidget;
    navigator.push(below, Navigator::Transition::None);
    auto* page = new PrivacyPolicyPage;
    navigator.push(page, Navigator::Transition::None);
    navigator.resize(420, 800);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    auto* back = page->findChild<QToolButton*>(u"privacyBack"_s);
    QVERIFY(back);
    back->click();
    QTRY_COMPARE(navigator.routeOf(below) != Navigator::kNoRoute, true);
    QTRY_VERIFY(navigator.routeOf(page) == Navigator::kNoRoute);
}

QTEST_MAIN(TestPrivacyPolicyPage)
#include "tst_privacy_policy_page.moc"
