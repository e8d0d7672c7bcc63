/*
 * Builds the widgets of one product's card once and refills them as often as needed. The
 * constructor lays out the head, the divider and the six value cells with their texts still empty,
 * then calls setRow, which writes every text and colour that depends on the product or the
 * currency. The cells are known only by their position in m_values, so the label keys, the values
 * listed in setRow and the indexes given to valueText and valueColour must all keep the same
 * order.
 */
#include "Pages/stock/products/mobile_products_card.h"

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_line.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"
#include "services/stock/product_values.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

const Palette& look() {
    return Palette::light();
}

// A missing key and a null value both give the fallback, but an empty string counts as a value and
// is returned as it is. A row without category_name therefore shows a dash, while one whose
// category_name is empty shows an empty cell.
QString textOr(const QVariant& value, const QString& fallback) {
    return value.isNull() || !value.isValid() ? fallback : value.toString();
}

} // namespace

MobileProductsCard::MobileProductsCard(const QVariantMap& row, const QString& currencySymbol,
                                       std::function<void()> onEdit, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"mobileProductCard"_s);
    const Palette& p = look();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* tile = new QWidget(this);
    tile->setFixedSize(T::Size::cardIconTile, T::Size::cardIconTile);
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet(
        u"background: %1; border-radius: 12px;"_s.arg(T::css(ShopPaint::withAlpha(p.primary, 0.12))));
    auto* inTile = new QHBoxLayout(tile);
    inTile->setContentsMargins(0, 0, 0, 0);
    inTile->addWidget(shopGlyph(T::Icon::box, 22, p.primary, tile), 0, Qt::AlignCenter);
    top->addWidget(tile);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    m_name = productLine(QString(), ProductPaint::font(T::Font::body + 2, true), p.textPrimary, this);
    m_name->setObjectName(u"mobileCardName"_s);
    // The badge follows the name; a long name gives way to it.
    nameRow->addWidget(m_name, 0);
    m_badge = new QLabel(this);
    m_badge->setObjectName(u"mobileCardBadge"_s);
    m_badge->setFont(ProductPaint::font(T::Font::small - 1, true));
    nameRow->addWidget(m_badge, 0);
    // Takes the spare width, so that the badge stays beside a short name instead of drifting to
    // the right.
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(5);
    codeRow->addWidget(shopGlyph(T::Icon::barcode, 13, p.textMuted, this));
    m_barcode = productLine(QString(), ProductPaint::font(T::Font::small + 1), p.textSecondary, this);
    m_barcode->setObjectName(u"mobileCardBarcode"_s);
    codeRow->addWidget(m_barcode, 1);
    texts->addLayout(codeRow);
    top->addLayout(texts, 1);

    m_edit = new QToolButton(this);
    m_edit->setObjectName(u"mobileCardEdit"_s);
    m_edit->setText(IconFont::glyph(T::Icon::edit));
    m_edit->setFont(IconFont::font(18));
    m_edit->setFixedSize(36, 36);
    m_edit->setCursor(Qt::PointingHandCursor);
    m_edit->setAccessibleName(u"Edit"_s);
    m_edit->setStyleSheet(u"QToolButton { color: %1; background: %2; border: none; border-radius: 10px; }"
                          "QToolButton:hover, QToolButton:focus { background: %3; }"_s.arg(
                              T::css(p.primary), T::css(ShopPaint::withAlpha(p.primary, 0.08)),
                              T::css(ShopPaint::withAlpha(p.primary, 0.18))));
    // An empty onEdit is allowed and makes this handler do nothing; MobileProductsView passes none
    // and connects to the button through its object name instead.
    connect(m_edit, &QToolButton::clicked, this, [onEdit = std::move(onEdit)] {
        if (onEdit)
            onEdit();
    });
    top->addWidget(m_edit, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(u"background: %1;"_s.arg(T::css(p.border)));
    column->addWidget(divider);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    const QString keys[] = {u"products_category"_s,     u"products_supplier"_s,      u"products_stock_left"_s,
                            u"products_buying_price"_s, u"products_selling_price"_s, u"products_profit"_s};
    // Fills the grid three cells to a row: i = 4, the selling price, goes to row 4 / 3 = 1 and
    // column 4 % 3 = 1. The calls must run in rising order, because cell appends to m_values and
    // entry i has to be cell i.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(cell(i, keys[i]), i / 3, i % 3);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    grid->setColumnMinimumWidth(0, 0);
    column->addLayout(grid);
    // Comes last because setRow writes to the labels, the badge and all six entries of m_values.
    setRow(row, currencySymbol);
}

// Returns a caption above a value line that is still empty. The index goes only into the object
// name; the place in m_values follows from the order of the calls. The caption is translated here
// once and setRow leaves it alone.
QWidget* MobileProductsCard::cell(int index, const QString& labelKey) {
    const Palette& p = look();
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(
        productLine(LangService::t(labelKey), ProductPaint::font(T::Font::small), p.textMuted, box));
    auto* value = productLine(QString(), ProductPaint::font(T::Font::body, true), p.textPrimary, box);
    value->setObjectName(u"mobileCardValue_%1"_s.arg(index));
    m_values.append(value);
    column->addWidget(value);
    return box;
}

// Sets everything again rather than only what changed, since the card may have shown other data
// before. The row is kept because the edit and delete actions of MobileProductsView read it back
// through row().
void MobileProductsCard::setRow(const QVariantMap& row, const QString& currencySymbol) {
    m_row = row;
    const Palette& p = look();
    m_name->setText(textOr(row.value(u"name"_s), LangService::t(u"products_unnamed"_s)));
    const QString barcode = textOr(row.value(u"barcode"_s), QString());
    m_barcode->setText(barcode.isEmpty() ? LangService::t(u"products_no_barcode"_s) : barcode);

    const product::StockStatus status = product::stockStatusOf(row);
    if (status == product::StockStatus::InStock) {
        m_badge->hide();
        m_badge->clear();
    } else {
        const bool out = status == product::StockStatus::OutOfStock;
        m_badge->setText(LangService::t(out ? u"products_out_of_stock"_s : u"products_low_stock"_s));
        m_badge->setStyleSheet(
            u"QLabel { color: %1; background: %2; border-radius: 9px; padding: 2px 8px; }"_s.arg(
                T::css(QColor(out ? T::Colour::outBadgeText : T::Colour::lowBadgeText)),
                T::css(QColor(out ? T::Colour::outBadgeFill : T::Colour::lowBadgeFill))));
        m_badge->show();
    }

    const QColor stockColour = status == product::StockStatus::OutOfStock ? QColor(T::Colour::danger)
                               : status == product::StockStatus::LowStock ? p.warning
                                                                          : p.textPrimary;
    const double profit = product::profitOf(row);
    // Needs one entry for each cell, as the loop below runs over m_values and reads this list at
    // the same index.
    const QStringList values{
        textOr(row.value(u"category_name"_s), u"—"_s),
        textOr(row.value(u"supplier_name"_s), u"—"_s),
        QString::number(product::_toInt(row.value(u"stock_quantity"_s))),
        productMoney(currencySymbol, product::_toDouble(row.value(u"buying_price"_s))),
        productMoney(currencySymbol, product::_toDouble(row.value(u"selling_price"_s))),
        productMoney(currencySymbol, profit),
    };
    for (int i = 0; i < m_values.size(); ++i) {
        m_values.at(i)->setText(values.at(i));
        m_values.at(i)->setColour(p.textPrimary);
    }
    // Must follow the loop, which has just put every cell back to the normal colour; that reset is
    // also what clears the warning colour once a product is in stock again.
    m_values.at(2)->setColour(stockColour);
    // A profit of exactly zero takes the colour of a gain.
    m_values.at(5)->setColour(QColor(profit >= 0 ? T::Colour::profitUp : T::Colour::profitDown));
}

QString MobileProductsCard::valueText(int index) const {
    return index >= 0 && index < m_values.size() ? m_values.at(index)->text() : QString();
}

QColor MobileProductsCard::valueColour(int index) const {
    return index >= 0 && index < m_values.size() ? m_values.at(index)->colour() : QColor();
}

// isHidden looks at the badge's own state, so the answer is right even while the card is not on
// screen, when isVisible would be false.
QString MobileProductsCard::badgeText() const {
    return m_badge->isHidden() ? QString() : m_badge->text();
}

void MobileProductsCard::paintEvent(QPaintEvent*) {
    const Palette& p = look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box is smaller than the widget so that the shadow has room inside it: 1 pixel at the top
    // and sides and 3 at the bottom. A widget of 300 by 160 gives a box of 298 by 156.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -3);
    ProductPaint::shadow(painter, box, T::Size::cardRadius,
                         ShopPaint::withAlpha(QColor::fromRgb(T::Colour::shadow), 0.05), 3, 1);
    ProductPaint::card(painter, box, T::Size::cardRadius, p.surface, p.border);
}
