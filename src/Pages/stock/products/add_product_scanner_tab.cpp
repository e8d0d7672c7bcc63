/*
 * Builds the scanner page of the product sheet: a status badge, a card with the barcode field, a
 * row of hints and a banner with the last code. The constructor creates the fixed parts and leaves
 * the changing texts, icons and colours to setState, which it calls once at its end. setState
 * derives the whole look from its three arguments and keeps none of them, so each call must pass
 * the full state. It does not touch the text in the barcode field.
 */
#include "Pages/stock/products/add_product_scanner_tab.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

// Draws an icon font character into a QIcon, because QLineEdit actions take icons and not labels.
QIcon glyphIcon(char32_t code, const QColor& colour) {
    QPixmap pixmap(40, 40);
    // 40 pixels at a ratio of 2 make a 20 by 20 icon in drawing units, which is why the text
    // rectangle below is 20 wide. The icon stays sharp on high-density screens.
    pixmap.setDevicePixelRatio(2.0);
    // A new pixmap's contents are undefined, so it has to be cleared before the glyph is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(IconFont::font(18));
    painter.setPen(colour);
    painter.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, IconFont::glyph(code));
    return QIcon(pixmap);
}

} // namespace

AddProductScannerTab::AddProductScannerTab(const Palette& palette, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    setObjectName(u"scannerTab"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::Size::sheetPadding, 18, T::Size::sheetPadding, 18);
    column->setSpacing(16);

    m_badge = new QWidget(this);
    m_badge->setObjectName(u"scannerBadge"_s);
    // Lets the plain widget paint the background that its style sheet gives it. The dot, card,
    // tile, chips and banner need the same.
    m_badge->setAttribute(Qt::WA_StyledBackground);
    auto* badge = new QHBoxLayout(m_badge);
    badge->setContentsMargins(12, 6, 14, 6);
    badge->setSpacing(8);
    m_badgeDot = new QWidget(m_badge);
    m_badgeDot->setFixedSize(8, 8);
    m_badgeDot->setAttribute(Qt::WA_StyledBackground);
    badge->addWidget(m_badgeDot);
    // The icon and colour given here are only a start; setState replaces both before the
    // constructor ends.
    m_badgeIcon = shopGlyph(T::Icon::sensor, 15, QColor(T::Colour::readyText), m_badge);
    badge->addWidget(m_badgeIcon);
    m_badgeText = new QLabel(m_badge);
    m_badgeText->setFont(ProductPaint::font(T::Font::small + 1, true));
    badge->addWidget(m_badgeText);
    // Left alignment keeps the badge as wide as its contents instead of stretching it across the
    // page.
    column->addWidget(m_badge, 0, Qt::AlignLeft);

    m_card = new QWidget(this);
    m_card->setObjectName(u"scannerCard"_s);
    m_card->setAttribute(Qt::WA_StyledBackground);
    auto* card = new QVBoxLayout(m_card);
    card->setContentsMargins(20, 20, 20, 20);
    card->setSpacing(14);
    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    // The tile keeps a fixed square size, so swapping the scanner icon for the check mark does not
    // move the title beside it.
    m_tile = new QWidget(m_card);
    m_tile->setFixedSize(T::Size::scannerTile, T::Size::scannerTile);
    m_tile->setAttribute(Qt::WA_StyledBackground);
    auto* inTile = new QHBoxLayout(m_tile);
    inTile->setContentsMargins(0, 0, 0, 0);
    m_tileIcon = shopGlyph(T::Icon::scanner, 24, palette.primary, m_tile);
    inTile->addWidget(m_tileIcon, 0, Qt::AlignCenter);
    head->addWidget(m_tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = new QLabel(m_card);
    m_title->setObjectName(u"scannerTitle"_s);
    m_title->setFont(ProductPaint::font(T::Font::body + 4, true));
    texts->addWidget(m_title);
    m_line = new QLabel(m_card);
    m_line->setObjectName(u"scannerLine"_s);
    m_line->setFont(ProductPaint::font(T::Font::body));
    m_line->setStyleSheet(u"color: %1;"_s.arg(T::css(palette.textSecondary)));
    texts->addWidget(m_line);
    // The stretch gives the texts all the width that the tile leaves.
    head->addLayout(texts, 1);
    card->addLayout(head);

    m_field = new QLineEdit(m_card);
    m_field->setObjectName(u"scannerField"_s);
    m_field->setPlaceholderText(LangService::t(u"scanner_waiting"_s, {}, u"Waiting for scanner…"_s));
    m_field->setFixedHeight(58);
    QFont big = ProductPaint::font(T::Font::scanner, true);
    // Two extra pixels after each character set the digits of a long code apart, so it is easier
    // to compare with the printed one.
    big.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    m_field->setFont(big);
    m_field->addAction(glyphIcon(T::Icon::scanner, palette.textMuted), QLineEdit::LeadingPosition);
    // The check mark is created once and then only shown or hidden, so repeated scans do not add
    // further actions to the field.
    m_check = m_field->addAction(glyphIcon(T::Icon::check, QColor(T::Colour::scannedText)),
                                 QLineEdit::TrailingPosition);
    m_check->setVisible(false);
    // The hint colour is set through the palette, since the style sheet below only gives the
    // colour of the typed text.
    QPalette hints = m_field->palette();
    hints.setColor(QPalette::PlaceholderText, palette.textMuted);
    m_field->setPalette(hints);
    m_field->setStyleSheet(
        u"QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 14px;"
        " padding: 0 10px; }"
        "QLineEdit:focus { border: 2px solid %4; }"_s.arg(
            T::css(palette.isDark ? palette.surfaceAlt : QColor(T::Colour::onFill)),
            T::css(palette.textPrimary), T::css(palette.border), T::css(palette.primary)));
    card->addWidget(m_field);
    column->addWidget(m_card);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(
        hintChip(T::Icon::usb, LangService::t(u"scanner_usb_supported"_s, {}, u"USB scanner supported"_s)));
    chips->addWidget(hintChip(T::Icon::bluetooth, LangService::t(u"scanner_bluetooth_supported"_s, {},
                                                                 u"Bluetooth scanner supported"_s)));
    chips->addWidget(hintChip(
        T::Icon::keyboard, LangService::t(u"scanner_manual_supported"_s, {}, u"Manual typing supported"_s)));
    // The stretch takes up the spare width, so the chips stay together at the start of the row.
    chips->addStretch(1);
    column->addLayout(chips);

    m_banner = new QWidget(this);
    m_banner->setObjectName(u"lastScannedBanner"_s);
    m_banner->setAttribute(Qt::WA_StyledBackground);
    // The selector names the banner by its object name, so the border and fill are not handed down
    // to the labels inside it. Renaming the object without changing the selector would lose the
    // look.
    m_banner->setStyleSheet(
        u"#lastScannedBanner { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
            T::css(palette.surfaceAlt), T::css(palette.border)));
    auto* banner = new QHBoxLayout(m_banner);
    banner->setContentsMargins(14, 10, 14, 10);
    banner->setSpacing(8);
    banner->addWidget(shopGlyph(T::Icon::history, 16, palette.textSecondary, m_banner));
    auto* caption = new QLabel(LangService::t(u"scanner_last_scanned"_s, {}, u"Last scanned:"_s), m_banner);
    caption->setFont(ProductPaint::font(T::Font::body));
    caption->setStyleSheet(u"color: %1;"_s.arg(T::css(palette.textSecondary)));
    banner->addWidget(caption);
    // The code comes from outside the program, so it goes in a PlainLabel, while the fixed
    // captions use QLabel.
    m_lastCode = new PlainLabel(m_banner);
    m_lastCode->setObjectName(u"lastScannedCode"_s);
    m_lastCode->setFont(ProductPaint::font(T::Font::body, true));
    m_lastCode->setStyleSheet(u"color: %1;"_s.arg(T::css(palette.textPrimary)));
    banner->addWidget(m_lastCode, 1);
    // The banner stays out of the layout until a code has been scanned; setState decides that from
    // its last argument.
    m_banner->hide();
    column->addWidget(m_banner);
    // Spare height collects at the bottom, so the parts above keep their own height when the sheet
    // grows.
    column->addStretch(1);
    // Must come last, as it uses the badge, card, tile, field action and banner made above. It
    // puts the page in its ready state with no last code.
    setState(false, false, {});
}

// Makes one rounded hint with an icon and a text. It reads its colours from m_palette, so that has
// to be set before the constructor calls this.
QWidget* AddProductScannerTab::hintChip(char32_t icon, const QString& text) {
    auto* chip = new QWidget(this);
    // The chips share one object name. Each carries its own copy of the style sheet, so the
    // selector still matches every one of them.
    chip->setObjectName(u"scannerHint"_s);
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(u"#scannerHint { background: %1; border: 1px solid %2; border-radius: 14px; }"_s.arg(
        T::css(m_palette.surfaceAlt), T::css(m_palette.border)));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 6, 12, 6);
    row->setSpacing(6);
    row->addWidget(shopGlyph(icon, 14, m_palette.primary, chip));
    auto* label = new QLabel(text, chip);
    label->setFont(ProductPaint::font(T::Font::small));
    label->setStyleSheet(u"color: %1;"_s.arg(T::css(m_palette.textSecondary)));
    row->addWidget(label);
    return chip;
}

QString AddProductScannerTab::badgeText() const {
    return m_badgeText->text();
}

// A fresh scan comes before processing in the badge: with both flags true it reports success. The
// line under the title follows the processing flag alone, so in that case it shows the processing
// text.
void AddProductScannerTab::setState(bool processing, bool justScanned, const QString& lastScanned) {
    QColor ink;
    QColor fill;
    if (justScanned) {
        m_badgeText->setText(LangService::t(u"scanner_success"_s, {}, u"Scan Successful"_s));
        m_badgeIcon->setCodePoint(T::Icon::check);
        ink = QColor(T::Colour::scannedText);
        fill = QColor(T::Colour::scannedFill);
    } else if (!processing) {
        m_badgeText->setText(LangService::t(u"scanner_ready"_s, {}, u"Scanner Ready"_s));
        m_badgeIcon->setCodePoint(T::Icon::sensor);
        ink = QColor(T::Colour::readyText);
        fill = QColor(T::Colour::readyFill);
    } else {
        m_badgeText->setText(LangService::t(u"scanner_processing"_s, {}, u"Processing…"_s));
        m_badgeIcon->setCodePoint(T::Icon::hourglass);
        ink = QColor(T::Colour::processingText);
        fill = QColor(T::Colour::processingFill);
    }
    // The branch above only picks ink and fill; from here on they colour the icon, text and dot
    // alike, so a new state needs just those two and its text and icon.
    m_badgeIcon->setColour(ink);
    m_badge->setStyleSheet(u"#scannerBadge { background: %1; border-radius: 14px; }"_s.arg(T::css(fill)));
    m_badgeText->setStyleSheet(u"color: %1;"_s.arg(T::css(ink)));
    // A radius of 4 on the 8 px dot makes it a circle. The 2 px border in a paler ink leaves a
    // solid core of 4 px, which looks like a soft ring around it.
    m_badgeDot->setStyleSheet(u"background: %1; border-radius: 4px; border: 2px solid %2;"_s.arg(
        T::css(ink), T::css(ShopPaint::withAlpha(ink, 0.3))));

    const QColor green(T::Colour::scannedText);
    // A successful scan is marked by a 2 px green outline, the other states by the usual 1 px
    // border. The whole sheet is set again each time, so nothing of the former state remains.
    m_card->setStyleSheet(
        justScanned ? u"#scannerCard { background: %1; border: 2px solid %2; border-radius: 18px; }"_s.arg(
                          T::css(m_palette.surface), T::css(green))
                    : u"#scannerCard { background: %1; border: 1px solid %2; border-radius: 18px; }"_s.arg(
                          T::css(m_palette.surface), T::css(m_palette.border)));
    // The tile, its icon and the title follow justScanned only; processing by itself leaves them
    // in their waiting look.
    m_tile->setStyleSheet(u"background: %1; border-radius: 12px;"_s.arg(T::css(
        justScanned ? QColor(T::Colour::scannedFill) : ShopPaint::withAlpha(m_palette.primary, 0.12))));
    m_tileIcon->setCodePoint(justScanned ? T::Icon::check : T::Icon::scanner);
    m_tileIcon->setColour(justScanned ? green : m_palette.primary);
    m_title->setText(justScanned ? LangService::t(u"scanner_scanned_title"_s, {}, u"Barcode Scanned!"_s)
                                 : LangService::t(u"scanner_scan_title"_s, {}, u"Scan Barcode"_s));
    m_title->setStyleSheet(u"color: %1;"_s.arg(T::css(justScanned ? green : m_palette.textPrimary)));
    m_line->setText(
        processing ? LangService::t(u"scanner_processing"_s, {}, u"Processing…"_s)
                   : LangService::t(u"scanner_point_hint"_s, {}, u"Point your scanner at the barcode"_s));
    // The check mark in the field goes away again with the next call that passes justScanned as
    // false.
    m_check->setVisible(justScanned);
    m_lastCode->setText(lastScanned);
    // The banner depends on the code and not on the two flags, so the last code can stay in view
    // while the next one is awaited. An empty code hides the banner again.
    m_banner->setVisible(!lastScanned.isEmpty());
}
