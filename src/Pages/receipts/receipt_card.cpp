/*
 * Shows one receipt as a card in three stages. The constructor builds the fixed frame of labels
 * and lines with blank values, `setReceipt` fills those labels and rebuilds the item rows, and
 * `paintEvent` paints the card and its watermark underneath the child widgets. `setReceipt`
 * formats and measures the line amounts before it makes a row, because the heading and the rows
 * built by `buildItemRow` must share one amount width. It can be called again for another receipt:
 * the old rows are deleted and the texts overwritten.
 */
#include "Pages/receipts/receipt_card.h"

#include "Pages/receipts/receipt_amounts.h"
#include "Pages/receipts/receipt_badge.h"
#include "Pages/receipts/receipt_theme.h"
#include "Pages/receipts/receipt_widgets.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "providers/money_format.h"
#include "services/lang_service.h"
#include "services/receipts/receipt_model.h"

#include <algorithm>
#include <numbers>

#include <QBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// A line of `ReceiptTheme::dashSegments` equal segments, drawn and blank in turn, a drawn one first.
class DashedLine : public QWidget {
public:
    explicit DashedLine(QWidget* parent)
        : QWidget(parent) {
        setFixedHeight(ReceiptTheme::dashHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Segment edges often fall between pixels; antialiasing blends them instead of making some
        // dashes a pixel longer than others.
        painter.setRenderHint(QPainter::Antialiasing);
        // Divided as qreal so that the segments fill the whole width. With 50 segments, a width of
        // 320 gives 6.4 each; whole numbers would give 6 and leave the last 20 pixels blank.
        const qreal segment = qreal(width()) / ReceiptTheme::dashSegments;
        // Steps over the blank segments. With 5 segments, 0, 2 and 4 are drawn and the line ends
        // on a dash; with 6 it ends on a gap.
        for (int i = 0; i < ReceiptTheme::dashSegments; i += 2)
            painter.fillRect(QRectF(i * segment, 0, segment, height()),
                             QColor::fromRgba(ReceiptTheme::divider));
    }
};

// Takes the shared section label and replaces its font, so the headings follow that label in
// whatever else it sets.
PlainLabel* columnHead(const QString& text, QWidget* parent) {
    auto* head = ReceiptWidgets::sectionLabel(text, parent);
    head->setFont(ReceiptWidgets::font(ReceiptTheme::tinyFont, QFont::Bold));
    return head;
}

// An icon, a small label and a value under it ("Billed to" / the buyer).
QWidget* infoBlock(QLabel** icon, char32_t glyph, const QString& label, PlainLabel** value,
                   const QString& valueName, QWidget* parent) {
    // `icon` and `value` are out-parameters: both are written here without a null check, so the
    // caller must pass valid addresses. The block owns the two widgets through its parent chain;
    // the caller just keeps the pointers to fill them later.
    auto* block = new QWidget(parent);
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    *icon = ReceiptWidgets::icon(glyph, ReceiptTheme::iconMedium, ReceiptTheme::brand, block);
    (*icon)->setFixedSize(ReceiptTheme::infoBadge, ReceiptTheme::infoBadge);
    (*icon)->setStyleSheet(u"background: %1; border-radius: %2px;"_s.arg(
        QColor::fromRgba(ReceiptTheme::brandTint).name(), QString::number(ReceiptTheme::infoBadgeRadius)));
    // Aligned to the top so that the icon stays beside the label when a long value wraps onto more
    // lines.
    row->addWidget(*icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(ReceiptWidgets::text(label, ReceiptTheme::tinyFont, QFont::Medium,
                                          ReceiptTheme::textSecondary, block));
    *value = ReceiptWidgets::text(QString(), ReceiptTheme::bodyFont, QFont::DemiBold,
                                  ReceiptTheme::textPrimary, block);
    (*value)->setObjectName(valueName);
    (*value)->setWordWrap(true);
    texts->addWidget(*value);
    // The stretch hands the texts the width left over by the icon, which is what the value wraps
    // to.
    row->addLayout(texts, 1);
    return block;
}

} // namespace

// Labels whose text depends on a receipt are made blank and kept in members for `setReceipt`;
// fixed texts, such as the column headings, are translated here once.
ReceiptCard::ReceiptCard(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"receiptCard"_s);
    auto* column = new QVBoxLayout(this);
    const int pad = ReceiptTheme::receiptPadding;
    column->setContentsMargins(pad, pad, pad, pad);
    // The gaps between sections differ, so they are added one by one with `addSpacing`.
    column->setSpacing(0);

    auto* badge = new ReceiptBadge(ReceiptTheme::iconReceipt, ReceiptTheme::receiptBadge,
                                   ReceiptTheme::brandTint, ReceiptTheme::brand, this);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    m_number =
        ReceiptWidgets::text(QString(), ReceiptTheme::smallFont, QFont::Bold, ReceiptTheme::brandDark, this);
    m_number->setObjectName(u"receiptCardNumber"_s);
    // The selector must repeat the object name set just above, or the pill loses its background
    // and padding. `QColor::name()` writes #RRGGBB without alpha, so the tint is painted opaque
    // here.
    m_number->setStyleSheet(
        u"QLabel#receiptCardNumber { background: %1; border-radius: %2px; padding: 4px 12px; }"_s.arg(
            QColor::fromRgba(ReceiptTheme::brandTint).name(),
            QString::number(ReceiptTheme::pillHeightRadius)));
    // The alignment keeps the pill as wide as its text; without it the tinted background would
    // stretch across the card.
    column->addWidget(m_number, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    m_issuer = ReceiptWidgets::text(QString(), ReceiptTheme::issuerFont, QFont::Bold,
                                    ReceiptTheme::textPrimary, this);
    m_issuer->setObjectName(u"receiptCardIssuer"_s);
    m_issuer->setAlignment(Qt::AlignCenter);
    m_issuer->setWordWrap(true);
    // Added without a layout alignment, so the label spans the card and its wrapped lines get the
    // height they need; the text is centred inside the label instead.
    column->addWidget(m_issuer);
    column->addSpacing(4);

    m_date = ReceiptWidgets::text(QString(), ReceiptTheme::smallFont, QFont::Normal,
                                  ReceiptTheme::textSecondary, this);
    m_date->setObjectName(u"receiptCardDate"_s);
    m_date->setAlignment(Qt::AlignCenter);
    column->addWidget(m_date);
    column->addSpacing(16);

    column->addWidget(ReceiptWidgets::hairline(this));
    // This row mirrors the geometry of `buildItemRow`: no side margins, a spacing of 8, a
    // stretching item column, then fixed quantity and amount columns. Change both together, or the
    // headings drift away from the figures under them.
    auto* heads = new QHBoxLayout;
    heads->setContentsMargins(0, 10, 0, 10);
    heads->setSpacing(8);
    heads->addWidget(columnHead(LangService::t(u"receipt_column_item"_s), this), 1);
    auto* quantityHead = columnHead(LangService::t(u"receipt_column_qty"_s), this);
    quantityHead->setFixedWidth(ReceiptTheme::quantityColumn);
    quantityHead->setAlignment(Qt::AlignCenter);
    heads->addWidget(quantityHead);
    m_amountHead = columnHead(LangService::t(u"receipt_column_amount"_s), this);
    // A starting width; `setReceipt` widens it when an amount needs more room.
    m_amountHead->setFixedWidth(ReceiptTheme::amountColumn);
    m_amountHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heads->addWidget(m_amountHead);
    column->addLayout(heads);
    column->addWidget(ReceiptWidgets::hairline(this));

    // The rows live in a widget of their own, so they can be hidden as one block and cleared
    // without touching the rest of the column.
    m_items = new QWidget(this);
    m_items->setObjectName(u"receiptCardItems"_s);
    m_itemRows = new QVBoxLayout(m_items);
    m_itemRows->setContentsMargins(0, 4, 0, 4);
    m_itemRows->setSpacing(0);
    column->addWidget(m_items);
    column->addWidget(ReceiptWidgets::hairline(this));

    auto* totalRow = new QHBoxLayout;
    totalRow->setContentsMargins(0, 12, 0, 12);
    totalRow->addWidget(ReceiptWidgets::text(LangService::t(u"receipt_column_total"_s),
                                             ReceiptTheme::bodyFont, QFont::Bold, ReceiptTheme::textPrimary,
                                             this),
                        0, Qt::AlignVCenter);
    totalRow->addStretch(1);
    m_total = ReceiptWidgets::text(QString(), ReceiptTheme::totalFont, QFont::ExtraBold,
                                   ReceiptTheme::brandDark, this);
    m_total->setObjectName(u"receiptCardTotal"_s);
    totalRow->addWidget(m_total, 0, Qt::AlignVCenter);
    column->addLayout(totalRow);
    column->addWidget(ReceiptWidgets::hairline(this));
    column->addSpacing(14);

    auto* blocks = new QHBoxLayout;
    blocks->setSpacing(12);
    // This pointer is dropped after the call because the person icon stays the same, while the
    // payment icon is kept for `setReceipt` to change its glyph.
    QLabel* personIcon = nullptr;
    blocks->addWidget(infoBlock(&personIcon, ReceiptTheme::iconUser, LangService::t(u"receipt_billed_to"_s),
                                &m_billedTo, u"receiptCardBilledTo"_s, this),
                      1);
    blocks->addWidget(infoBlock(&m_paymentIcon, ReceiptTheme::iconMoney, LangService::t(u"receipt_payment"_s),
                                &m_payment, u"receiptCardPayment"_s, this),
                      1);
    column->addLayout(blocks);
    column->addSpacing(18);

    column->addWidget(new DashedLine(this));
    column->addSpacing(14);

    m_footer = ReceiptWidgets::text(QString(), ReceiptTheme::smallFont, QFont::Normal,
                                    ReceiptTheme::textSecondary, this);
    m_footer->setObjectName(u"receiptCardFooter"_s);
    m_footer->setAlignment(Qt::AlignCenter);
    m_footer->setWordWrap(true);
    column->addWidget(m_footer);
}

void ReceiptCard::setReceipt(const ReceiptModel& receipt, const QString& issuer, const QString& footer,
                             const MoneyFormat& money) {
    // The digits are converted before the number goes into the translated label, so the wording
    // around it is left alone.
    m_number->setText(
        LangService::t(u"receipt_number_label"_s,
                       {{u"number"_s, LangService::withDigitsOf(receipt.receiptNumber(), money.locale())}}));
    m_issuer->setText(issuer);
    // The date's figures are written as the receipt's amounts are.
    m_date->setText(LangService::withDigitsOf(receipt.formattedDate() + u"  ·  "_s + receipt.formattedTime(),
                                              money.locale()));

    // Every amount of the column gets the width of the widest one, so the column stays straight.
    QStringList amounts;
    // Collected in item order, since the row loop below picks each amount by the item's index.
    for (const ReceiptItemModel& item : receipt.items())
        amounts << money.formatExact(ReceiptAmounts::line(item.price(), item.quantity()));
    // Must be the font `buildItemRow` gives the amount label; measured in another one, long
    // amounts could be cut off.
    const QFontMetrics metrics(ReceiptWidgets::font(ReceiptTheme::bodyFont, QFont::DemiBold));
    // The usual column width is the lower limit, and each text gets 4 spare pixels. If the limit
    // were 90 and two amounts measured 80 and 120, the steps would be max(90, 84) = 90 and max(90,
    // 124) = 124, so the heading and both rows would be 124 wide.
    int amountWidth = ReceiptTheme::amountColumn;
    for (const QString& amount : amounts)
        amountWidth = std::max(amountWidth, metrics.horizontalAdvance(amount) + 4);
    m_amountHead->setFixedWidth(amountWidth);

    // `takeAt` hands over the layout item, and deleting that does not delete its widget, so both
    // are deleted. This happens at once, so rows of the previous receipt are gone before the new
    // ones are added.
    while (QLayoutItem* item = m_itemRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < receipt.items().size(); ++i) {
        const ReceiptItemModel& item = receipt.items().at(i);
        // The unit price goes under the name, while the amount on the right is the whole line,
        // price and quantity combined.
        m_itemRows->addWidget(buildItemRow(
            item.name(),
            LangService::t(u"receipt_price_each"_s, {{u"price"_s, money.formatExact(item.price())}}),
            LangService::withDigitsOf(QString::number(item.quantity()), money.locale()), amounts.at(i),
            amountWidth));
    }
    // With no items the block is hidden, which also removes its 4 + 4 pixels of margin between the
    // two hairlines.
    m_items->setVisible(!receipt.items().isEmpty());

    // Asked of the receipt; the line amounts formatted above are not added up here.
    m_total->setText(money.formatExact(receipt.total()));
    // A dash stands in for an empty name, so the block does not show a label with nothing under
    // it.
    m_billedTo->setText(receipt.customerName().isEmpty() ? u"—"_s : receipt.customerName());
    // Just the glyph changes; the size, colour and tinted background given by `infoBlock` stay.
    m_paymentIcon->setText(IconFont::glyph(ReceiptWidgets::paymentGlyph(receipt.paymentIcon())));
    m_payment->setText(receipt.paymentLabel());
    m_footer->setText(footer);
}

// Takes texts that are already formatted and translated, and does layout alone. The row is a child
// of `m_items`, but the caller has to add it to `m_itemRows` to give it a place.
QWidget* ReceiptCard::buildItemRow(const QString& name, const QString& each, const QString& quantity,
                                   const QString& amount, int amountWidth) {
    auto* row = new QWidget(m_items);
    row->setObjectName(u"receiptItemRow"_s);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(8);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameLabel =
        ReceiptWidgets::text(name, ReceiptTheme::bodyFont, QFont::DemiBold, ReceiptTheme::textPrimary, row);
    nameLabel->setObjectName(u"receiptItemName"_s);
    nameLabel->setWordWrap(true);
    texts->addWidget(nameLabel);
    auto* eachLabel =
        ReceiptWidgets::text(each, ReceiptTheme::smallFont, QFont::Normal, ReceiptTheme::textSecondary, row);
    eachLabel->setObjectName(u"receiptItemEach"_s);
    texts->addWidget(eachLabel);
    // The name column takes what the two fixed columns leave, and long names wrap within it.
    layout->addLayout(texts, 1);

    auto* quantityLabel =
        ReceiptWidgets::text(quantity, ReceiptTheme::bodyFont, QFont::Medium, ReceiptTheme::textPrimary, row);
    quantityLabel->setObjectName(u"receiptItemQuantity"_s);
    quantityLabel->setFixedWidth(ReceiptTheme::quantityColumn);
    quantityLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Top alignment keeps the quantity level with the first line of the name, however many lines
    // the name takes.
    layout->addWidget(quantityLabel, 0, Qt::AlignTop);

    auto* amountLabel =
        ReceiptWidgets::text(amount, ReceiptTheme::bodyFont, QFont::DemiBold, ReceiptTheme::textPrimary, row);
    amountLabel->setObjectName(u"receiptItemAmount"_s);
    // The same width `setReceipt` gave the heading, so the right-aligned figures end on one edge
    // in all rows.
    amountLabel->setFixedWidth(amountWidth);
    amountLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(amountLabel, 0, Qt::AlignTop);
    return row;
}

void ReceiptCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(ReceiptTheme::cardBorder), 1));
    painter.setBrush(QColor::fromRgba(ReceiptTheme::card));
    // A 1 pixel pen is centred on its path, so the path is moved in by half a pixel. On a card 300
    // wide it runs from 0.5 to 299.5 and the stroke covers 0 to 1 and 299 to 300; without the
    // inset half the border would fall outside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ReceiptTheme::cardRadius,
                            ReceiptTheme::cardRadius);

    // The watermark sits behind the content: children paint after this.
    painter.setClipRect(rect());
    // The clip is set before the painter is turned, so it stays the upright card; set later, it
    // would turn with the text. Moving the origin to the centre first makes the rotation pivot
    // there and not on the top left corner.
    painter.translate(QRectF(rect()).center());
    // The constant is in radians and `rotate` takes degrees: a turn of 0.5 would become about 28.6
    // degrees, clockwise when positive.
    painter.rotate(ReceiptTheme::watermarkTurn * 180.0 / std::numbers::pi);

    QFont top = ReceiptWidgets::font(ReceiptTheme::watermarkTopFont, QFont::Black);
    top.setLetterSpacing(QFont::AbsoluteSpacing, ReceiptTheme::watermarkTopSpacing);
    QFont bottom = ReceiptWidgets::font(ReceiptTheme::watermarkBottomFont, QFont::Black);
    bottom.setLetterSpacing(QFont::AbsoluteSpacing, ReceiptTheme::watermarkBottomSpacing);
    const QFontMetricsF topMetrics(top);
    const QFontMetricsF bottomMetrics(bottom);
    const qreal gap = 4;
    // The height of both words stacked, used to centre the pair on the origin. With line heights
    // of 40 and 20 it is 64: the first word takes -32 to 8 and the second 12 to 32.
    const qreal height = topMetrics.height() + gap + bottomMetrics.height();
    // Half the width of the text boxes. The lower limit of 8 heights keeps them wide on a narrow
    // card: a height of 64 gives 512, so a card 400 wide still gets boxes from -512 to 512.
    const qreal span = std::max<qreal>(width(), height * 8);

    QColor ink = QColor::fromRgba(ReceiptTheme::brand);
    ink.setAlphaF(ReceiptTheme::watermarkTopOpacity);
    painter.setPen(ink);
    painter.setFont(top);
    painter.drawText(QRectF(-span, -height / 2, 2 * span, topMetrics.height()), Qt::AlignCenter,
                     u"QUENVAR"_s);
    // The painter holds its own copy of the pen, so the new opacity takes effect through the
    // `setPen` that follows.
    ink.setAlphaF(ReceiptTheme::watermarkBottomOpacity);
    painter.setPen(ink);
    painter.setFont(bottom);
    painter.drawText(QRectF(-span, -height / 2 + topMetrics.height() + gap, 2 * span, bottomMetrics.height()),
                     Qt::AlignCenter, u"TALLYROW"_s);
}
