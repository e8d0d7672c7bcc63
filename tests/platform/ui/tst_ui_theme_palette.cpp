/*
 * Checks the colour tables of ThemePalette: the hues, the light and dark sets that assign a hue to
 * each role, and the list of roles. That list holds pointers to members, so one loop can read the
 * same role from either set. The other tests rely on the list being complete, which
 * rolesListsEveryRoleOnce() establishes. Text colours are also measured for contrast against their
 * grounds.
 */
#include "platform/ui/theme_palette.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <QColor>
#include <QTest>

using namespace Qt::StringLiterals;

using Role = QRgb ThemePalette::Roles::*;
// Test data columns store their values by metatype, so the pointer-to-member type has to be
// declared before addColumn<Role>() can use it.
Q_DECLARE_METATYPE(Role)

namespace {

// Relative luminance and contrast ratio as the web accessibility guidelines define them.
double luminance(QRgb rgb) {
    // Turns an 8-bit channel into linear light between 0 and 1. Dark values lie on a straight
    // line: 10 / 255 = 0.0392 still does, while 11 takes the power curve.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black 0. Alpha plays no part.
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // is at least 1. Black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Compares the whole value including alpha, so a translucent variant of a hue does not count as
// that hue.
bool isHue(QRgb value) {
    return std::find(ThemePalette::Hue::all.begin(), ThemePalette::Hue::all.end(), value) !=
           ThemePalette::Hue::all.end();
}

} // namespace

class TestThemePalette : public QObject {
    Q_OBJECT

private slots:
    void huesAreDistinctAndOpaque() {
        for (std::size_t i = 0; i < ThemePalette::Hue::all.size(); ++i) {
            const QRgb hue = ThemePalette::Hue::all[i];
            // fromRgba() keeps the alpha and HexArgb prints it, so a failure shows the value that
            // was wrong.
            QVERIFY2(qAlpha(hue) == 255, qPrintable(QColor::fromRgba(hue).name(QColor::HexArgb)));
            for (std::size_t j = i + 1; j < ThemePalette::Hue::all.size(); ++j)
                QVERIFY2(ThemePalette::Hue::all[j] != hue,
                         qPrintable(u"written twice: "_s + QColor::fromRgb(hue).name()));
        }
    }

    // A role holds a hue of the table in each set: no set defines a colour of its own or leaves a
    // role out.
    void everyRoleIsAHueInBothSets() {
        for (std::size_t i = 0; i < ThemePalette::roles.size(); ++i) {
            const auto role = ThemePalette::roles[i];
            // A pointer to member carries no name, so a failure reports the position in the roles
            // list.
            QVERIFY2(isHue(ThemePalette::light.*role), qPrintable(QString::number(i)));
            QVERIFY2(isHue(ThemePalette::dark.*role), qPrintable(QString::number(i)));
        }
    }

    // The dark look changes every role, as the shop's dark theme does.
    void darkSetDiffersInEveryRole() {
        QVERIFY(!ThemePalette::light.isDark);
        QVERIFY(ThemePalette::dark.isDark);
        for (std::size_t i = 0; i < ThemePalette::roles.size(); ++i) {
            const auto role = ThemePalette::roles[i];
            QVERIFY2(ThemePalette::light.*role != ThemePalette::dark.*role, qPrintable(QString::number(i)));
        }
    }

    // A field added to Roles but not to the list makes the struct larger than the sum, and the
    // size check fails. The offset of background covers the flag and its padding; with an offset
    // of 4 and three roles the size would be 4 + 3 * 4 = 16.
    void rolesListsEveryRoleOnce() {
        // Roles holds the dark flag and then one QRgb per role.
        QCOMPARE(sizeof(ThemePalette::Roles),
                 offsetof(ThemePalette::Roles, background) + ThemePalette::roles.size() * sizeof(QRgb));
        // As many entries as fields and no entry twice means that none is missing.
        for (std::size_t i = 0; i < ThemePalette::roles.size(); ++i)
            for (std::size_t j = i + 1; j < ThemePalette::roles.size(); ++j)
                QVERIFY(ThemePalette::roles[i] != ThemePalette::roles[j]);
    }

    void textReads_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<Role>("text");
        QTest::addColumn<Role>("ground");
        // Three pairs in two sets give six rows; the set's name in the row title tells them apart.
        for (const bool dark : {false, true}) {
            const char* set = dark ? "dark" : "light";
            QTest::addRow("%s ink on surface", set)
                << dark << &ThemePalette::Roles::ink << &ThemePalette::Roles::surface;
            QTest::addRow("%s ink on background", set)
                << dark << &ThemePalette::Roles::ink << &ThemePalette::Roles::background;
            QTest::addRow("%s secondary ink on surface", set)
                << dark << &ThemePalette::Roles::inkSecondary << &ThemePalette::Roles::surface;
        }
    }

    // Body text keeps the usual 4.5:1 contrast in both sets.
    void textReads() {
        QFETCH(bool, dark);
        QFETCH(Role, text);
        QFETCH(Role, ground);
        const ThemePalette::Roles& set = dark ? ThemePalette::dark : ThemePalette::light;
        QVERIFY2(contrast(set.*text, set.*ground) >= 4.5,
                 qPrintable(QString::number(contrast(set.*text, set.*ground))));
    }

    void withAlphaKeepsTheHue() {
        const QRgb dimmed = ThemePalette::withAlpha(ThemePalette::Hue::teal600, 0x40);
        QCOMPARE(qAlpha(dimmed), 0x40);
        // The mask drops the alpha byte at the top, the only part that may differ from the opaque
        // hue.
        QCOMPARE(dimmed & 0xFFFFFFu, ThemePalette::Hue::teal600 & 0xFFFFFFu);
    }
};

QTEST_GUILESS_MAIN(TestThemePalette)
#include "tst_ui_theme_palette.moc"
