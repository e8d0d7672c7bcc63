/*
 * Draws a combo box as a rounded pill, while QComboBox still handles the list, the keys and the
 * current entry. A user's choice arrives by the `activated` signal and goes through choose to the
 * callback; setCurrent changes the shown entry silently. sizeHint and paintEvent use the same
 * paddings and have to change together.
 */
#include "Pages/stock/products/product_dropdown_pill.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

ProductDropdownPill::ProductDropdownPill(char32_t icon, int current, const QStringList& labels,
                                         std::function<void(int)> onChange, const Palette& palette,
                                         QWidget* parent)
    : QComboBox(parent)
    , m_icon(icon)
    , m_onChange(std::move(onChange))
    , m_palette(palette) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(T::Size::control);
    setFont(ProductPaint::font(T::Font::body, true));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    addItems(labels);
    setCurrentIndex(current);
    styleList();
    // `activated` fires for user choices only, including the entry already shown.
    // currentIndexChanged would miss that repeat and would also answer setCurrent.
    connect(this, &QComboBox::activated, this, &ProductDropdownPill::choose);
}

void ProductDropdownPill::setCurrent(int index) {
    if (index != currentIndex())
        setCurrentIndex(index);
}

void ProductDropdownPill::setIcon(char32_t icon) {
    m_icon = icon;
    update();
}

// The open list is a separate view with its own style sheet, so it needs new colours besides the
// pill's repaint.
void ProductDropdownPill::setShopPalette(const Palette& palette) {
    m_palette = palette;
    styleList();
    update();
}

void ProductDropdownPill::choose(int index) {
    // Ignores an index outside the list, such as the -1 that stands for no entry.
    if (index >= 0 && index < count() && m_onChange)
        m_onChange(index);
}

void ProductDropdownPill::styleList() {
    view()->setStyleSheet(
        u"QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
        " selection-background-color: %4; selection-color: %2; outline: 0; padding: 4px; }"_s.arg(
            T::css(m_palette.surface), T::css(m_palette.textPrimary), T::css(m_palette.border),
            T::css(m_palette.surfaceAlt)));
}

QSize ProductDropdownPill::sizeHint() const {
    const QFontMetrics metrics(font());
    // Measures every label rather than the current one, so the pill keeps its width when the
    // choice changes.
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    // The label's padding, the icon and a gap, as paintEvent lays them out.
    return {widest + 18 + 18 + 14 + 16, T::Size::control};
}

// The same as the hint, so a layout cannot squeeze the pill below its longest label.
QSize ProductDropdownPill::minimumSizeHint() const {
    return sizeHint();
}

void ProductDropdownPill::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QComboBox::enterEvent(event);
}

void ProductDropdownPill::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QComboBox::leaveEvent(event);
}

void ProductDropdownPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres a one-pixel border on whole pixels, which keeps it sharp with
    // antialiasing.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill =
        m_hovered ? ProductPaint::mix(m_palette.surfaceAlt, m_palette.border, 0.5) : m_palette.surfaceAlt;
    ProductPaint::card(painter, box, box.height() / 2, fill, m_palette.border);
    painter.setFont(font());
    painter.setPen(m_palette.textPrimary);
    // With a widest label of 100 the pill is 166 wide and this box runs from 18.5 to 129.5: 111
    // pixels, so the label fits without being shortened.
    const QRectF textBox = box.adjusted(18, 0, -(18 + 18), 0);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(currentText(), Qt::ElideRight, int(textBox.width())));
    // In that same pill the icon spans 133.5 to 151.5, 4 pixels after the text box and 14 before
    // the edge.
    ShopPaint::glyph(painter, QRectF(box.right() - 18 - 14, box.top(), 18, box.height()), m_icon, 16,
                     m_palette.textSecondary);
    // The base class's painting is replaced entirely, so keyboard focus has to be shown here.
    if (hasFocus())
        ShopPaint::outline(painter, rect(), rect().height() / 2.0, m_palette.primary);
}
