/*
 * Shows one sale as a column of labels that scrolls under a header which stays in place.
 * showSale(), setColours() and refreshTexts() each take in their own change and then call
 * rebuild(), which discards the content and makes it again from m_sale and m_colours. No label of
 * the content has to be updated in place, and none may be kept across a rebuild. The close and
 * receipt buttons only pass their clicks on as signals; acting on them is left to the owner.
 */
#include "Pages/stock/history/sales_details_panel.h"

#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/history/sales_history_format.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;
namespace F = SalesHistoryFormat;
namespace T = SalesHistoryTheme;

namespace {

// The colour is set as a style sheet, so a later setStyleSheet() on the label replaces it and has
// to name the colour again. name() gives the colour without its alpha, so a translucent colour
// would come out opaque.
PlainLabel* label(const QString& text, int pixels, bool bold, const QColor& colour, QWidget* parent) {
    auto* shown = new PlainLabel(text, parent);
    QFont font = shown->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    shown->setFont(font);
    shown->setStyleSheet(u"color: %1;"_s.arg(colour.name()));
    return shown;
}

} // namespace

SalesDetailsPanel::SalesDetailsPanel(QWidget* parent)
    : QFrame(parent)
    , m_colours(T::Colours::of(Palette::light())) {
    setObjectName(u"salesDetailsPanel"_s);
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    auto* header = new QHBoxLayout;
    // Created empty: refreshTexts() fills it, both at the start and after a change of language.
    m_heading = label({}, 15, true, m_colours.ink, this);
    m_heading->setObjectName(u"salesDetailsTitle"_s);
    m_close = new QPushButton(IconFont::glyph(T::Icons::close), this);
    m_close->setObjectName(u"salesDetailsClose"_s);
    m_close->setFont(IconFont::font(18));
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QPushButton::clicked, this, &SalesDetailsPanel::closeRequested);
    header->addWidget(m_heading, 1);
    header->addWidget(m_close);
    column->addLayout(header);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(u"salesDetailsContent"_s);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 8, 0, 0);
    scroll->setWidget(m_content);
    column->addWidget(scroll, 1);
    // Has to come last, since it runs rebuild(), which needs m_contentLayout. No sale is set yet,
    // so the content stays empty.
    refreshTexts();
}

// The record is stored, so that later colour and language changes can draw it again without the
// caller.
void SalesDetailsPanel::showSale(const SaleRecord& sale) {
    m_sale = sale;
    rebuild();
}

void SalesDetailsPanel::setColours(const T::Colours& colours) {
    m_colours = colours;
    // Both rules select by object name, so the border and background stay off the labels inside.
    // The names must match those set in the constructor.
    setStyleSheet(u"QFrame#salesDetailsPanel { background: %1; border-left: 1px solid %2; }"
                  " QWidget#salesDetailsContent { background: %1; }"_s.arg(colours.surface.name(),
                                                                           colours.border.name()));
    rebuild();
}

void SalesDetailsPanel::refreshTexts() {
    m_heading->setText(LangService::t(u"sales_history_details_title"_s));
    m_close->setToolTip(LangService::t(u"sales_history_close_details"_s));
    // The button's text is an icon glyph, which says nothing when read aloud, so the tooltip
    // serves as its name.
    m_close->setAccessibleName(m_close->toolTip());
    rebuild();
}

void SalesDetailsPanel::rebuild() {
    // takeAt() hands over the item but leaves its widget a child of m_content, so both have to be
    // removed. Widgets go by deleteLater(), as the receipt button may be the one whose click led
    // here. Rows are emptied one level deep, which fits the layouts built below; a row nested in a
    // row would leave its widgets behind.
    while (QLayoutItem* item = m_contentLayout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        else if (QLayout* inner = item->layout())
            while (QLayoutItem* child = inner->takeAt(0)) {
                // The stretch in a figure's row is an item without a widget.
                if (child->widget())
                    child->widget()->deleteLater();
                delete child;
            }
        // For a row this deletes the inner layout itself, as a QLayout is its own item.
        delete item;
    }
    if (!m_sale)
        return;
    const SaleRecord& sale = *m_sale;
    const QColor ink = m_colours.ink;
    auto* tile = shopGlyph(T::Icons::receipt, 28, QColor::fromRgb(T::tealDark), m_content);
    tile->setFixedSize(64, 64);
    tile->setStyleSheet(u"background: %1; border-radius: 16px;"_s.arg(QColor::fromRgb(T::tealTint).name()));
    m_contentLayout->addWidget(tile);
    auto* name = label(sale.name, 17, true, ink, m_content);
    name->setObjectName(u"salesDetailsName"_s);
    name->setWordWrap(true);
    m_contentLayout->addWidget(name);
    auto* code = label(IconFont::glyph(T::Icons::qrCode), 14, false, m_colours.muted, m_content);
    // The glyph needs the icon font, so the text font that label() set is replaced; the clock
    // below is treated the same way.
    code->setFont(IconFont::font(14));
    auto* codeText = label(F::barcode(sale, LangService::t(u"sales_history_no_barcode"_s)), 13, false,
                           m_colours.muted, m_content);
    codeText->setObjectName(u"salesDetailsBarcode"_s);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code);
    codeRow->addWidget(codeText, 1);
    m_contentLayout->addLayout(codeRow);
    if (sale.isLowStock()) {
        auto* pill = label(LangService::t(u"sales_history_low_stock"_s), 11, true,
                           QColor::fromRgb(T::amberText), m_content);
        pill->setObjectName(u"salesDetailsLowStock"_s);
        // This replaces the sheet from label(), which is why the text colour is given again.
        pill->setStyleSheet(u"color: %1; background: %2; border-radius: 10px; padding: 3px 10px;"_s.arg(
            QColor::fromRgb(T::amberText).name(), QColor::fromRgb(T::amberTint).name()));
        // The alignment keeps the pill as narrow as its text, at the side where reading starts;
        // without it the pill would stretch across the panel.
        m_contentLayout->addWidget(pill, 0, Qt::AlignLeading);
    }
    // `key` is a translation key, looked up only when the row is built; `value` is already text
    // for display.
    struct Row {
        QString key;
        QString value;
        QColor colour;
    };
    const QList<Row> rows = {
        {u"sales_history_qty_sold"_s, F::count(sale.quantity), ink},
        {u"sales_history_unit_price"_s, F::money(this, sale.unitPrice), ink},
        {u"sales_history_discount"_s, F::discount(sale), F::discountColour(sale, ink)},
        {u"sales_history_total_sale"_s, F::money(this, sale.totalAmount), QColor::fromRgb(T::teal)},
        {u"sales_history_profit"_s, F::money(this, sale.profit()), F::profitColour(sale)},
        {u"sales_history_stock_left"_s, F::count(sale.stockQuantity), F::stockColour(sale, ink)},
    };
    for (const Row& row : rows) {
        auto* line = new QHBoxLayout;
        line->addWidget(label(LangService::t(row.key), 13, false, m_colours.muted, m_content));
        // The stretch pushes the value to the far edge, so values line up whatever the length of
        // their labels.
        line->addStretch(1);
        auto* value = label(row.value, 13, true, row.colour, m_content);
        value->setObjectName(u"salesDetailsValue"_s);
        line->addWidget(value);
        m_contentLayout->addLayout(line);
    }
    auto* when = new QHBoxLayout;
    auto* clock = label(IconFont::glyph(T::Icons::clock), 14, false, m_colours.muted, m_content);
    clock->setFont(IconFont::font(14));
    when->addWidget(clock);
    auto* date = label(F::longDate(sale.createdAt), 13, false, m_colours.muted, m_content);
    date->setObjectName(u"salesDetailsDate"_s);
    when->addWidget(date, 1);
    m_contentLayout->addLayout(when);
    auto* receipt = new QPushButton(LangService::t(u"sales_history_action_print_receipt"_s), m_content);
    receipt->setObjectName(u"salesDetailsReceipt"_s);
    receipt->setCursor(Qt::PointingHandCursor);
    receipt->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
                           " padding: 10px; font-weight: 600; }"_s.arg(QColor::fromRgb(T::teal).name()));
    // Connected anew at each rebuild; the connection ends when the old button is deleted.
    connect(receipt, &QPushButton::clicked, this, &SalesDetailsPanel::receiptRequested);
    m_contentLayout->addWidget(receipt);
    // Takes up spare height, so the rows stay together at the top of a tall panel.
    m_contentLayout->addStretch(1);
}
