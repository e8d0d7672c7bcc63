/*
 * Turns the theme's raw colours, sizes and icons into ready Qt pieces: stylesheet strings, fonts,
 * labels and snack bars. Both css overloads end in one conversion, and the sheets written here
 * take their colours from it. The snack bar functions follow one path: SnackBar shows the bar, a
 * null result is passed back at once, the bar is tagged with its kind, its margins are changed,
 * and place() sets its geometry. That last step has to stay last, because it measures the bar as
 * it stands.
 */
#include "Pages/records/records_style.h"

#include "Pages/records/records_theme.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/style_colour.h"
#include "providers/money_format.h"
#include "services/lang_service.h"
#include "services/records/record.h"

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;
namespace T = RecordsTheme;

namespace {

// Puts a restyled bar back in place: its size changed with the new margins and fonts.
void place(SnackBar* bar, bool floating) {
    // The bar must have a parent, whose width and height are the frame it is placed in.
    QWidget* window = bar->parentWidget();
    const int margin = floating ? OverlayStyle::kSnackBarMargin : 0;
    // A window narrower than its two margins would otherwise give a negative width.
    const int available = std::max(window->width() - 2 * margin, 0);
    const int w = floating ? std::min(available, OverlayStyle::kSnackBarMaxWidth) : window->width();
    // Applies the new stylesheet and redoes the layout now, or the height below would be measured
    // from the old fonts and margins.
    bar->ensurePolished();
    if (bar->layout())
        bar->layout()->activate();
    // Wrapped text needs more height when it is narrower, so the height is asked for at the final
    // width.
    const int h = bar->hasHeightForWidth() ? bar->heightForWidth(w) : bar->sizeHint().height();
    // Centred sideways, with `margin` left below it. A floating bar 360 wide in a window 400 wide
    // starts at x 20; one that is not floating has the window's width and starts at 0.
    bar->setGeometry((window->width() - w) / 2, window->height() - margin - h, w, h);
}

// Leaves the placing to the caller, which may still change the layout, as showStatus does when it
// adds its dot.
SnackBar* styled(QWidget* anyWidgetInWindow, const QString& message, const SnackBar::Options& options,
                 const QString& kind, const QString& sheet) {
    SnackBar* bar = SnackBar::show(anyWidgetInWindow, message, options);
    if (!bar)
        return nullptr;
    bar->setProperty("recordsSnackKind", kind);
    // The panel's rounded fill comes from the stylesheet; the plain rectangle would show at the corners.
    bar->setAutoFillBackground(false);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(sheet);
    return bar;
}

} // namespace

namespace RecordsStyle {

QColor tint(QRgb colour, int alpha) {
    // fromRgb ignores any alpha inside `colour`, so the result carries just the one passed in.
    QColor c = QColor::fromRgb(colour);
    c.setAlpha(alpha);
    return c;
}

QString css(const QColor& colour) {
    return StyleColour::rgba(colour);
}

QString css(QRgb colour) {
    // fromRgba keeps the alpha in the top byte, so a theme colour such as headerButton stays
    // see-through and a plain 0 is fully transparent.
    return css(QColor::fromRgba(colour));
}

QFont font(int pixelSize, bool bold) {
    // Starts from the application's font, so just the size and weight differ from other text.
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QLabel* iconLabel(char32_t icon, int pixelSize, QRgb colour, QWidget* parent) {
    auto* label = new QLabel(IconFont::glyph(icon), parent);
    label->setFont(IconFont::font(pixelSize));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(css(colour)));
    return label;
}

QIcon glyphIcon(char32_t icon, int pixelSize, QRgb colour) {
    return IconFont::icon(icon, pixelSize, QColor::fromRgba(colour));
}

QLabel* badge(char32_t icon, QRgb accent, QWidget* parent) {
    QLabel* label = iconLabel(icon, T::Size::badgeIconSize, accent, parent);
    label->setFixedSize(T::Size::badgeSize, T::Size::badgeSize);
    // Replaces the sheet set by iconLabel as a whole, so the icon colour is repeated here.
    label->setStyleSheet(u"color: %1; background: %2; border-radius: %3px;"_s.arg(
        css(accent), css(tint(accent, T::Tint::badge)), QString::number(T::Size::badgeRadius)));
    return label;
}

QString headerSheet(const QString& objectName) {
    // The gradient's points are fractions of the widget, so it runs from the top left to the
    // bottom right corner at any size.
    return u"#%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %2, stop:1 %3); }"_s.arg(
        objectName, css(T::Colour::headerTop), css(T::Colour::headerBottom));
}

QLabel* headerDot(QWidget* parent) {
    auto* dot = new QLabel(parent);
    dot->setFixedSize(T::Size::dotSize, T::Size::dotSize);
    // Half the side makes the square a full circle: a dot of 8 gets a radius of 4.
    dot->setStyleSheet(u"background: %1; border-radius: %2px;"_s.arg(css(T::Colour::headerDot),
                                                                     QString::number(T::Size::dotSize / 2)));
    return dot;
}

// The sign follows the record's type and not the value of its amount.
QString signedAmount(const Record& record, const MoneyFormat& fmt) {
    // The sign goes inside the isolate too, or a right-to-left line puts it after the figure.
    return fmt.inLine((record.isSale() ? u"+"_s : u"-"_s) + fmt.formatExact(record.amount()));
}

QString whenText(const Record& record, const MoneyFormat& fmt) {
    return LangService::withDigitsOf(record.dateLabel() + u" · "_s + record.timeLabel(), fmt.locale());
}

SnackBar* showStatus(QWidget* anyWidgetInWindow, const QString& message, bool isError) {
    const QRgb status = isError ? T::Colour::expense : T::Colour::sale;
    SnackBar::Options options;
    options.duration = T::Duration::snack;
    SnackBar* bar = styled(anyWidgetInWindow, message, options, isError ? u"error"_s : u"success"_s,
                           u"#snackBar { background: %1; border: 1px solid %2; border-radius: %3px; }"
                           "#snackBar QLabel#snackBarText { color: %4; background: transparent; }"_s.arg(
                               css(T::Colour::surface), css(tint(status, T::Tint::snackBorder)),
                               QString::number(T::Size::snackRadius), css(T::Colour::text)));
    if (!bar)
        return nullptr;
    // With another kind of layout the dot and spacing are skipped, and the bar is still shown.
    if (auto* row = qobject_cast<QBoxLayout*>(bar->layout())) {
        auto* dot = new QLabel(bar);
        dot->setObjectName(u"snackBarDot"_s);
        dot->setFixedSize(T::Size::snackDot, T::Size::snackDot);
        dot->setStyleSheet(u"background: %1; border-radius: %2px;"_s.arg(
            css(status), QString::number(T::Size::snackDot / 2)));
        // Index 0 puts the dot before the text, and a stretch of 0 gives it no spare width.
        row->insertWidget(0, dot, 0, Qt::AlignVCenter);
        row->setSpacing(10);
        row->setContentsMargins(16, 12, 16, 12);
    }
    if (auto* text = bar->findChild<QLabel*>(u"snackBarText"_s))
        text->setFont(font(14, true));
    place(bar, true);
    return bar;
}

// Colours and radius go in through showStyled, so the tag, the margins and the placing are what is
// left to do.
SnackBar* showFloatingError(QWidget* anyWidgetInWindow, const QString& message) {
    SnackBar* bar = SnackBar::showStyled(anyWidgetInWindow, message, QColor::fromRgba(T::Colour::expense),
                                         QColor::fromRgba(T::Colour::white), T::Size::snackRadius);
    if (!bar)
        return nullptr;
    bar->setProperty("recordsSnackKind", u"floatingError"_s);
    if (auto* row = qobject_cast<QBoxLayout*>(bar->layout()))
        row->setContentsMargins(16, 12, 16, 12);
    place(bar, true);
    return bar;
}

SnackBar* showSheetError(QWidget* anyWidgetInWindow, const QString& message) {
    SnackBar* bar = SnackBar::showStyled(anyWidgetInWindow, message, QColor::fromRgba(T::Colour::expense),
                                         QColor::fromRgba(T::Colour::white), 0);
    if (!bar)
        return nullptr;
    bar->setProperty("recordsSnackKind", u"sheetError"_s);
    if (auto* row = qobject_cast<QBoxLayout*>(bar->layout()))
        row->setContentsMargins(20, 14, 20, 14);
    // Not floating: with the radius of 0 above, the bar fills the window's width and sits on its
    // bottom edge.
    place(bar, false);
    return bar;
}

} // namespace RecordsStyle
