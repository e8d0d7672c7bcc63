/*
 * Makes ready-styled Qt widgets from the ReceiptTheme values. Colour reaches them in two ways:
 * labels and plain backgrounds take it through the palette, while cards, fields and buttons get a
 * style sheet whose colours are written by css(). The larger builders rest on the smaller ones, as
 * errorView() does on text(), styleSecondaryButton() and centred(). No state is kept between
 * calls, and a widget made without a parent belongs to the caller until something adopts it.
 */
#include "Pages/receipts/receipt_widgets.h"

#include "Pages/receipts/receipt_badge.h"
#include "Pages/receipts/receipt_theme.h"
#include "platform/ui/error_view.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/snack_bar.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace ReceiptWidgets {

namespace {

// Writes a colour for a style sheet with its alpha first, the order Qt style sheets read:
// 0x80FF0000 becomes "#80ff0000". The alpha byte counts, so a constant given as 0x00RRGGBB would
// be fully transparent.
QString css(QRgb colour) {
    return QColor::fromRgba(colour).name(QColor::HexArgb);
}

} // namespace

// No family is set, so the application's default family is used.
QFont font(int pixelSize, QFont::Weight weight) {
    QFont f;
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

PlainLabel* text(const QString& text, int pixelSize, QFont::Weight weight, QRgb colour, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setFont(font(pixelSize, weight));
    setTextColour(label, colour);
    return label;
}

QLabel* icon(char32_t codePoint, int pixelSize, QRgb colour, QWidget* parent) {
    auto* label = new QLabel(IconFont::glyph(codePoint), parent);
    // Plain text keeps QLabel from testing the glyph for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(IconFont::font(pixelSize));
    label->setAlignment(Qt::AlignCenter);
    setTextColour(label, colour);
    return label;
}

QIcon glyphIcon(char32_t codePoint, int pixelSize, QRgb colour) {
    return IconFont::icon(codePoint, pixelSize, QColor::fromRgba(colour));
}

// Sets three roles because widgets read different ones: labels use WindowText, buttons ButtonText
// and text inputs Text. A style sheet that names a colour for the widget wins over this palette.
void setTextColour(QWidget* widget, QRgb colour) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    colours.setColor(QPalette::ButtonText, QColor::fromRgba(colour));
    colours.setColor(QPalette::Text, QColor::fromRgba(colour));
    widget->setPalette(colours);
}

void setBackground(QWidget* widget, QRgb colour) {
    // A plain child QWidget does not paint its Window colour by itself, so without this flag the
    // palette change below would not show.
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(colour));
    widget->setPalette(colours);
}

QFrame* card(const QString& objectName, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    // The selector carries the object name because QLabel is also a QFrame: a bare "QFrame" rule
    // would draw the card's border around each label inside it. The name must therefore be usable
    // as a style sheet identifier, and renaming the frame later drops its look.
    frame->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }"_s.arg(
        objectName, css(ReceiptTheme::card), css(ReceiptTheme::cardBorder),
        QString::number(ReceiptTheme::cardRadius)));
    return frame;
}

PlainLabel* sectionLabel(const QString& label, QWidget* parent) {
    auto* section = text(label, ReceiptTheme::sectionFont, QFont::Bold, ReceiptTheme::textSecondary, parent);
    // Starts from the label's own font so that the size and weight set by text() stay. The spacing
    // is absolute, in pixels, and does not grow with the font.
    QFont f = section->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, ReceiptTheme::sectionSpacing);
    section->setFont(f);
    return section;
}

QLineEdit* field(const QString& objectName, const QString& hint, char32_t codePoint, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    edit->setFont(font(ReceiptTheme::bodyFont));
    edit->setMinimumHeight(ReceiptTheme::fieldHeight);
    if (codePoint != 0)
        edit->addAction(glyphIcon(codePoint, ReceiptTheme::iconMedium, ReceiptTheme::textSecondary),
                        QLineEdit::LeadingPosition);
    // The border is 1px with and without focus, so the text does not shift when the field gains
    // focus; only the colours change.
    edit->setStyleSheet(u"QLineEdit { background: %1; border: 1px solid %2; border-radius: %3px;"
                        " padding: 0 10px; color: %4; }"
                        "QLineEdit:focus { border: 1px solid %5; background: %6; }"_s.arg(
                            css(ReceiptTheme::field), css(ReceiptTheme::fieldBorder),
                            QString::number(ReceiptTheme::fieldRadius), css(ReceiptTheme::textPrimary),
                            css(ReceiptTheme::brand), css(ReceiptTheme::card)));
    // The style sheet above names only the colour of typed text. The hint has its own palette
    // role.
    QPalette colours = edit->palette();
    colours.setColor(QPalette::PlaceholderText, QColor::fromRgba(ReceiptTheme::textHint));
    edit->setPalette(colours);
    return edit;
}

void stylePrimaryButton(QPushButton* button, char32_t codePoint) {
    button->setIcon(glyphIcon(codePoint, ReceiptTheme::iconMedium, ReceiptTheme::onBrand));
    button->setIconSize(QSize(ReceiptTheme::iconMedium, ReceiptTheme::iconMedium));
    button->setFont(font(ReceiptTheme::buttonFont, QFont::DemiBold));
    button->setMinimumHeight(ReceiptTheme::buttonHeight);
    button->setCursor(Qt::PointingHandCursor);
    // The disabled rule stands after the hover rule because the two are equally specific and the
    // later one wins, so a disabled button does not light up under the mouse. Setting this sheet
    // replaces one the button already had.
    button->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                          " padding: 0 18px; text-align: center; }"
                          "QPushButton:hover { background: %4; }"
                          "QPushButton:disabled { background: %5; color: %2; }"_s.arg(
                              css(ReceiptTheme::brand), css(ReceiptTheme::onBrand),
                              QString::number(ReceiptTheme::buttonRadius), css(ReceiptTheme::brandDark),
                              css(ReceiptTheme::brandDisabled)));
}

BusyButton::Look primaryBusyLook() {
    // The style's margins stay around the spinner, as the form and the receipt always had them.
    return {.spinnerDiameter = ReceiptTheme::smallSpinner,
            .spinnerColour = QColor::fromRgba(ReceiptTheme::onBrand),
            .spinnerFlush = false};
}

// Unlike the primary style this has no disabled rule, so a disabled button keeps the same
// background and label colour. It is 6 pixels lower than a primary button.
void styleSecondaryButton(QPushButton* button, char32_t codePoint) {
    button->setIcon(glyphIcon(codePoint, ReceiptTheme::iconMedium, ReceiptTheme::brand));
    button->setIconSize(QSize(ReceiptTheme::iconMedium, ReceiptTheme::iconMedium));
    button->setFont(font(ReceiptTheme::buttonFont, QFont::DemiBold));
    button->setMinimumHeight(ReceiptTheme::buttonHeight - 6);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                          " padding: 0 22px; text-align: center; }"
                          "QPushButton:hover { background: %4; }"_s.arg(
                              css(ReceiptTheme::brandTint), css(ReceiptTheme::brandDark),
                              QString::number(ReceiptTheme::buttonRadius), css(ReceiptTheme::cardBorder)));
}

QFrame* hairline(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // The line is the frame's own background, one pixel high, not a frame shape, so it needs the
    // fill switched on. Its width comes from the layout it is put in.
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(ReceiptTheme::divider));
    line->setPalette(colours);
    return line;
}

QWidget* centred(QWidget* content, int maxWidth, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    content->setParent(row);
    content->setMaximumWidth(maxWidth);
    // Only the content has a stretch factor, so it takes the whole width until it reaches
    // maxWidth, and what is left is then split between the two sides. With a maxWidth of 400, a
    // row of 300 is filled completely, while a row of 1000 leaves 300 on each side.
    layout->addStretch(0);
    layout->addWidget(content, 1);
    layout->addStretch(0);
    return row;
}

char32_t paymentGlyph(ReceiptTexts::PaymentIcon icon) {
    // Money leaves the switch and shares the final return, so a value without a case of its own
    // also gets the money icon.
    switch (icon) {
    case ReceiptTexts::PaymentIcon::QrCode:
        return ReceiptTheme::iconQrCode;
    case ReceiptTexts::PaymentIcon::CreditCard:
        return ReceiptTheme::iconCreditCard;
    case ReceiptTexts::PaymentIcon::Money:
        break;
    }
    return ReceiptTheme::iconMoney;
}

SnackBar* showError(QWidget* widget, const QString& message) {
    SnackBar* bar = SnackBar::showStyled(widget, message, QColor::fromRgba(ReceiptTheme::danger),
                                         QColor::fromRgba(ReceiptTheme::onBrand), ReceiptTheme::snackRadius);
    // The bar can be null, so callers must check the returned pointer too. The property marks the
    // bar as an error for code that looks it up later.
    if (bar)
        bar->setProperty("receiptSnackKind", u"error"_s);
    return bar;
}

ErrorView* errorView(const QString& prefix, const QString& retryText, QWidget* parent) {
    // The label starts empty; its text is set once there is a failure to tell. With the prefix
    // "list" the parts are named "listErrorMessage", "listRetry" and "listErrorView".
    auto* message = text(QString(), ReceiptTheme::bodyFont, QFont::Medium, ReceiptTheme::textPrimary);
    message->setObjectName(prefix + u"ErrorMessage"_s);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    auto* retry = new QPushButton(retryText);
    retry->setObjectName(prefix + u"Retry"_s);
    styleSecondaryButton(retry, ReceiptTheme::iconRefresh);

    ErrorView::Parts parts;
    parts.badge = new ReceiptBadge(ReceiptTheme::iconWarning, ReceiptTheme::errorBadge,
                                   ReceiptTheme::dangerTint, ReceiptTheme::danger);
    // Full width of a centred row: a wrapped label given an alignment in a box layout is not
    // given the height its lines need.
    parts.text = centred(message, ReceiptTheme::messageMaxWidth);
    // The view gets both the centred row, which is what is laid out, and the label inside it,
    // which is what receives the message.
    parts.message = message;
    parts.retry = retry;
    auto* view = new ErrorView(
        {.margins = {32, 24, 32, 24}, .spacing = 0, .belowBadge = 18, .aboveRetry = 20}, parts, parent);
    view->setObjectName(prefix + u"ErrorView"_s);
    return view;
}

} // namespace ReceiptWidgets
