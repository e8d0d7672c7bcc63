/*
 * Builds and paints the head card of the receipt history: two halves of equal stretch with a thin
 * divider between them, the receipt count first and the generated total second. The constructor
 * lays out both through half(), which hands back the figure and caption labels through its pointer
 * arguments. Figures, captions and currency symbol start empty, and setFigures writes them
 * together. paintEvent draws the rounded card behind the child widgets.
 */
#include "Pages/receipts/receipt_summary_header.h"

#include "Pages/receipts/receipt_badge.h"
#include "Pages/receipts/receipt_theme.h"
#include "Pages/receipts/receipt_widgets.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// Stores the two labels it creates through figure and caption, so the caller can pass the
// addresses of its members and fill the texts later.
QWidget* half(QWidget* mark, const QString& title, PlainLabel** figure, const QString& figureName,
              PlainLabel** caption, const QString& captionName, QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    // Both callers build the mark without naming a parent, so the block takes ownership of it
    // here.
    mark->setParent(block);
    head->addWidget(mark, 0, Qt::AlignVCenter);
    auto* titleLabel = ReceiptWidgets::text(title, ReceiptTheme::smallFont, QFont::DemiBold,
                                            ReceiptTheme::textSecondary, block);
    titleLabel->setWordWrap(true);
    head->addWidget(titleLabel, 1, Qt::AlignVCenter);
    column->addLayout(head);
    *figure = ReceiptWidgets::text(QString(), ReceiptTheme::summaryFigureFont, QFont::ExtraBold,
                                   ReceiptTheme::textPrimary, block);
    (*figure)->setObjectName(figureName);
    column->addWidget(*figure);
    *caption =
        ReceiptWidgets::text(QString(), ReceiptTheme::tinyFont, QFont::Normal, ReceiptTheme::textHint, block);
    (*caption)->setObjectName(captionName);
    column->addWidget(*caption);
    return block;
}

} // namespace

ReceiptSummaryHeader::ReceiptSummaryHeader(QWidget* parent)
    : QFrame(parent) {
    setObjectName(u"receiptSummaryHeader"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(18);

    QLabel* receiptIcon =
        ReceiptWidgets::icon(ReceiptTheme::iconReceipt, ReceiptTheme::iconSmall + 2, ReceiptTheme::brand);
    // The icon gets the same 22 pixel square as the currency badge, so the titles of both halves
    // start at the same offset.
    receiptIcon->setFixedSize(ReceiptTheme::smallBadge, ReceiptTheme::smallBadge);
    row->addWidget(half(receiptIcon, LangService::t(u"receipt_total_receipts"_s), &m_count,
                        u"receiptCountValue"_s, &m_countCaption, u"receiptCountCaption"_s, this),
                   1);

    auto* divider = new QFrame(this);
    divider->setFixedWidth(ReceiptTheme::summaryDivider);
    ReceiptWidgets::setBackground(divider, ReceiptTheme::divider);
    row->addWidget(divider);

    m_symbol = new ReceiptBadge(QString(), ReceiptTheme::smallBadge, ReceiptTheme::brandTint,
                                ReceiptTheme::brandDark);
    m_symbol->setObjectName(u"receiptSummarySymbol"_s);
    row->addWidget(half(m_symbol, LangService::t(u"receipt_total_generated"_s), &m_total,
                        u"receiptTotalValue"_s, &m_totalCaption, u"receiptTotalCaption"_s, this),
                   1);
}

// total must arrive formatted, because it is shown as given; only count becomes text here, without
// digit grouping, so 1250 reads "1250".
void ReceiptSummaryHeader::setFigures(qsizetype count, const QString& total, const QString& currencySymbol,
                                      bool hasMore) {
    m_count->setText(QString::number(count));
    m_total->setText(total);
    m_symbol->setText(currencySymbol);
    m_countCaption->setText(hasMore ? LangService::t(u"receipt_loaded_so_far"_s)
                                    : LangService::t(u"receipt_receipts_total"_s));
    m_totalCaption->setText(hasMore ? LangService::t(u"receipt_loaded_so_far"_s)
                                    : LangService::t(u"receipt_all_time"_s));
}

void ReceiptSummaryHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(ReceiptTheme::cardBorder), 1));
    painter.setBrush(QColor::fromRgba(ReceiptTheme::card));
    // The one pixel pen is centred on the outline, so each side moves in by half a pixel: in a
    // widget 200 pixels wide the outline runs from 0.5 to 199.5 and the stroke covers 0 to 200
    // instead of being clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ReceiptTheme::cardRadius,
                            ReceiptTheme::cardRadius);
}
