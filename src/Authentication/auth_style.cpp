/*
 * Produces the style sheet as text: a template names colours and sizes by @ placeholders, and a
 * table of values from AuthTheme fills them in. Two helpers turn theme colours into the notation
 * style sheets read. Nothing is cached, so each call builds the whole string again.
 */
#include "Authentication/auth_style.h"

#include "Authentication/auth_theme.h"

using namespace Qt::StringLiterals;

namespace {
// Gives the form "#rrggbb", without alpha: 0x102030 becomes "#102030".
QString hex(QRgb rgb) {
    return QColor::fromRgb(rgb).name();
}
QString rgba(QRgb rgb, double opacity) {
    const QColor c = QColor::fromRgb(rgb);
    return u"rgba(%1, %2, %3, %4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(int(opacity * 255));
}
} // namespace

// Rules with an authRole selector are more specific than the bare QLabel rule, so a role's colour
// wins over the default text colour. Qt matches such properties when it polishes a widget: set
// authRole before the widget is first shown, or polish it again after a change. The bare QLabel
// and scroll area rules reach every such widget under the one that gets the sheet.
QString AuthStyle::styleSheet() {
    using namespace AuthTheme;
    // A unit may follow a placeholder directly, because the filling is a plain text replacement:
    // "@buttonRadiuspx" becomes "14px" with a radius of 14. A placeholder without an entry in the
    // table below stays in the sheet as it is.
    QString sheet = uR"(
QLabel { color: @textPrimary; background: transparent; }
QLabel[authRole="heading"] { font-size: 28px; font-weight: 700; }
QLabel[authRole="subheading"] { color: @textSecondary; font-size: 14px; }
QLabel[authRole="brandWord"] { font-size: 30px; font-weight: 800; }
QLabel[authRole="tagline"] { color: @textSecondary; font-size: 11px; font-weight: 600; letter-spacing: 2px; }
QLabel[authRole="brandLine"] { color: @textSecondary; font-size: 14px; }
QLabel[authRole="brandLineGold"] { color: @gold; font-size: 14px; font-weight: 600; }
QLabel[authRole="hint"] { color: @textMuted; font-size: 12px; }
QLabel[authRole="hintIcon"] { color: @gold; }
QLabel[authRole="muted"] { color: @textSecondary; font-size: 13px; }
QLabel[authRole="divider"] { color: @textMuted; font-size: 12px; font-weight: 600; }
QLabel[authRole="fieldLabel"] { color: @textSecondary; font-size: 13px; font-weight: 600; }
QLabel[authRole="fieldIcon"] { color: @textMuted; }
QLabel[authRole="fieldError"] { color: @error; font-size: 12px; padding-left: 4px; }
QLabel[authRole="email"] { color: @gold; font-size: 16px; font-weight: 700; }
QLabel[authRole="note"] { color: @textMuted; font-size: 12px; }
QLabel[authRole="resendWait"] { color: @textMuted; font-size: 13px; }
QLineEdit[authRole="fieldEdit"] {
    background: transparent; border: none; color: @textPrimary; font-size: 15px;
    selection-background-color: @gold; selection-color: @onGold;
    lineedit-password-character: 8226;
}
QToolButton[authRole="fieldToggle"] { color: @textMuted; background: transparent; border: none; padding: 4px; }
QToolButton[authRole="fieldToggle"]:hover { color: @gold; }
QPushButton[authRole="outline"] {
    color: @textPrimary; background: @fieldFill; border: 1px solid @fieldBorder;
    border-radius: @buttonRadiuspx; font-size: 14px; font-weight: 600; padding: 0 18px;
    min-height: @buttonHeightpx; text-align: center;
}
QPushButton[authRole="outline"]:hover { border-color: @gold; }
QPushButton[authRole="outline"]:focus { border-color: @gold; }
QPushButton[authRole="outline"]:disabled { color: @textMuted; }
QPushButton[authRole="link"] {
    color: @gold; background: transparent; border: none; font-size: 13px; font-weight: 700; padding: 2px;
}
QPushButton[authRole="link"]:hover { color: @goldLight; text-decoration: underline; }
QPushButton[authRole="link"]:focus { text-decoration: underline; }
QToolButton[authRole="back"] {
    color: @textPrimary; background: @fieldFill; border: 1px solid @fieldBorder; border-radius: 20px;
}
QToolButton[authRole="back"]:hover { border-color: @gold; color: @gold; }
QToolButton[authRole="back"]:focus { border-color: @gold; }
QPushButton[authRole="textButton"] {
    color: @textSecondary; background: transparent; border: none; font-size: 14px; font-weight: 600;
    padding: 8px 14px;
}
QPushButton[authRole="textButton"]:hover { color: @gold; }
QPushButton[authRole="textButton"]:focus { color: @gold; }
QFrame[authRole="rule"] { background: @fieldBorder; border: none; }
QFrame[authRole="goldRule"] { background: @gold; border: none; border-radius: 1px; }
QFrame[authRole="card"] {
    background: @cardFill; border: 1px solid @cardBorder; border-radius: 20px;
}
QScrollArea { background: transparent; border: none; }
QScrollBar:vertical { width: 10px; background: transparent; margin: 2px; }
QScrollBar:horizontal { height: 10px; background: transparent; margin: 2px; }
QScrollBar::handle:vertical { background: @scrollHandle; border-radius: 3px; min-height: 40px; }
QScrollBar::handle:horizontal { background: @scrollHandle; border-radius: 3px; min-width: 40px; }
QScrollBar::handle:hover { background: @gold; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
)"_s;
    // The order matters where one name begins with another. "@goldLight" has to come before
    // "@gold"; the other way round, the shorter name would match inside the longer one and leave
    // the gold value followed by "Light", which is no colour. Keep to this when adding names.
    const std::pair<const char16_t*, QString> values[] = {
        {u"@textPrimary", hex(textPrimary)},
        {u"@textSecondary", hex(textSecondary)},
        {u"@textMuted", hex(textMuted)},
        {u"@goldLight", hex(goldLight)},
        {u"@gold", hex(gold)},
        {u"@onGold", hex(onGold)},
        {u"@error", hex(error)},
        {u"@fieldFill", hex(fieldFill)},
        {u"@fieldBorder", hex(fieldBorder)},
        {u"@cardFill", rgba(card, 0.92)},
        {u"@scrollHandle", rgba(gold, 0.45)},
        {u"@cardBorder", hex(cardBorder)},
        {u"@buttonRadius", QString::number(buttonRadius)},
        {u"@buttonHeight", QString::number(buttonHeight)},
    };
    // Each pass replaces all occurrences of one name. The inserted values contain no "@", so a
    // later pass cannot alter what an earlier one put in.
    for (const auto& [name, value] : values) {
        sheet.replace(QString::fromUtf16(name), value);
    }
    return sheet;
}
