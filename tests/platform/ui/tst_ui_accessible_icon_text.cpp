/*
 * Checks what assistive technology is told about labels and buttons whose text contains icon
 * glyphs. Stripping the glyphs is tested first on bare strings, then through the interfaces that
 * QAccessible returns once AccessibleIconText is installed. Each widget test asks for an interface
 * and compares its name, role, state or actions. Several change the widget and question the same
 * interface again, so answers have to come from the widget's present state and not from a copy.
 */
#include "platform/ui/accessible_icon_text.h"
#include "platform/ui/icon_font.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Code points in the Unicode private use area, which have no standard meaning to read aloud. Both
// constants are built before main runs, so glyph() has to work without an application object.
const QString kBriefcase = IconFont::glyph(0xE0EE);
const QString kPlus = IconFont::glyph(0xE3D4);

} // namespace

// Labels and buttons that draw icon glyphs in their text, as a screen reader reads them.
class TestAccessibleIconText : public QObject {
    Q_OBJECT

private slots:
    // Must come before the first query, because Qt caches the interface it creates for an object.
    void initTestCase() { AccessibleIconText::install(); }

    void withoutGlyphs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("glyph only") << kBriefcase << QString();
        QTest::addRow("glyph before text") << kBriefcase + u"  FINANCE APP"_s << u"FINANCE APP"_s;
        QTest::addRow("glyph after text") << u"Add "_s + kPlus << u"Add"_s;
        // Spaces are trimmed only where a glyph was taken out; text without one comes back
        // unchanged, outer spaces included.
        QTest::addRow("plain text kept as is") << u" Retry "_s << u" Retry "_s;
        // The 6 counts code points: the glyph, a space and four letters. In the QString the glyph
        // is a surrogate pair, so the text has 7 units and stripping must remove both halves.
        QTest::addRow("supplementary private use") << QString::fromUcs4(U"\U000F0001 Save", 6) << u"Save"_s;
        QTest::addRow("other symbols kept") << u"€ 5 ✓"_s << u"€ 5 ✓"_s;
    }
    void withoutGlyphs() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(IconFont::withoutGlyphs(text), expected);
        QCOMPARE(IconFont::hasGlyph(expected), false);
    }

    void labelsAreReadWithoutGlyphs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        // A glyph alone leaves nothing to read, so the label counts as a picture with no name.
        QTest::addRow("decorative") << kBriefcase << QString() << int(QAccessible::Graphic);
        QTest::addRow("pill") << kBriefcase + u"  FINANCE APP"_s << u"FINANCE APP"_s
                              << int(QAccessible::StaticText);
    }
    void labelsAreReadWithoutGlyphs() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, role);
        QWidget window;
        auto* label = new QLabel(text, &window);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(int(iface->role()), role);
        // A label that changes its icon stays silent about it.
        label->setText(kPlus);
        // Asked of the interface obtained before the change: in the pill row the name goes from
        // FINANCE APP to nothing.
        QCOMPARE(iface->text(QAccessible::Name), QString());
    }

    void plainLabelsKeepQtsInterface() {
        QWidget window;
        auto* label = new QLabel(u"Income"_s, &window);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
        QVERIFY(iface);
        // A label without glyphs must not be taken over, so the cast has to fail.
        QVERIFY(!dynamic_cast<AccessibleIconText*>(iface));
        QCOMPARE(iface->text(QAccessible::Name), u"Income"_s);
    }

    void buttonsAreNamedAndPressed() {
        QWidget window;
        auto* button = new QPushButton(kPlus + u"  Add task"_s, &window);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), u"Add task"_s);
        QCOMPARE(iface->role(), QAccessible::Button);
        QAccessibleActionInterface* actions = iface->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
        actions->doAction(QAccessibleActionInterface::pressAction());
        // The count is read with no event loop in between, so the press has to click at once.
        QCOMPARE(clicked.count(), 1);

        // A disabled button offers no press and ignores one.
        button->setEnabled(false);
        // The same action interface is asked again, so its list has to follow the button's enabled
        // state.
        QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);
    }

    void anAccessibleNameWinsOverTheText() {
        QWidget window;
        auto* button = new QPushButton(kPlus, &window);
        button->setAccessibleName(u"New record"_s);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(iface->text(QAccessible::Name), u"New record"_s);
    }

    void anIconOnlyButtonIsNamedByItsTip() {
        QWidget window;
        auto* button = new QPushButton(kPlus, &window);
        button->setToolTip(u"Back"_s);
        // With no accessible name and nothing left of the text, the tool tip is the remaining
        // source of a name.
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), u"Back"_s);
    }

    void checkableButtonsToggle() {
        QWidget window;
        auto* button = new QPushButton(kBriefcase + u" Shop"_s, &window);
        button->setCheckable(true);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        // Being checkable changes the role from Button to CheckBox, and the action used below is
        // toggle instead of press.
        QCOMPARE(iface->role(), QAccessible::CheckBox);
        QVERIFY(iface->state().checkable);
        QVERIFY(!iface->state().checked);
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(button->isChecked());
        QVERIFY(iface->state().checked);
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestAccessibleIconText)
#include "tst_ui_accessible_icon_text.moc"
