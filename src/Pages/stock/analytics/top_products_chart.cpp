/*
 * Paints a ranked product list by hand, one fixed-height row per product, with bars that animate
 * when new data arrives. setProducts formats the texts, measures the unit labels and finds the
 * scale, then starts the growth; each animation step stores m_growth and schedules a repaint.
 * paintEvent multiplies that growth by fractionOf and draws from the cached strings. Names are cut
 * lazily, because their room depends on the width at the time they are needed.
 */
#include "Pages/stock/analytics/top_products_chart.h"

#include <algorithm>

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

// Pixel layout of a row: the name line spans 0 to 18, the bar 22 to 30 and the revenue 34 to 50,
// which fills kRow exactly. A change to one of the offsets in paintEvent therefore needs a
// matching change here.
constexpr int kRank = 26;
constexpr int kRow = 50;
constexpr int kGap = 14;
constexpr int kBar = 8;
constexpr int kGrowMs = 700;

} // namespace

TopProductsChart::TopProductsChart(QWidget* parent)
    : QWidget(parent)
    , m_text(0x11, 0x18, 0x27)
    , m_muted(0x9C, 0xA3, 0xAF)
    , m_bar(0x14, 0xB8, 0xA6)
    , m_track(0xE5, 0xE7, 0xEB)
    , m_grow(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_grow->setDuration(kGrowMs);
    m_grow->setStartValue(0.0);
    m_grow->setEndValue(1.0);
    m_grow->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_growth = value.toDouble();
        update();
    });
}

void TopProductsChart::setProducts(const QList<TopSellingProduct>& products,
                                   std::function<QString(qint64)> units,
                                   std::function<QString(double)> money) {
    m_products = products;
    m_unitTexts.clear();
    m_moneyTexts.clear();
    m_unitWidths.clear();
    // No real width equals -1, so the next elideNames cuts the new names even when their number
    // has not changed.
    m_namesWidth = -1;
    // Starting from 1 keeps fractionOf from dividing by zero when the list is empty or nothing was
    // sold.
    qint64 scale = 1;
    // What a screen reader says of the painted bars: each product with its units and revenue.
    QStringList parts;
    for (const TopSellingProduct& product : m_products) {
        m_unitTexts.append(units ? units(product.quantity) : QString());
        m_moneyTexts.append(money ? money(product.revenue) : QString());
        // The 12 extra pixels are the gap between name and units, since nameRect takes this whole
        // width off the name's room.
        m_unitWidths.append(fontMetrics().horizontalAdvance(m_unitTexts.last()) + 12);
        scale = std::max(scale, product.quantity);
        parts.append(QStringList{product.name, m_unitTexts.last(), m_moneyTexts.last()}.join(u' ').trimmed());
    }
    m_scale = double(scale);
    setAccessibleDescription(parts.join(u"; "));
    updateGeometry();
    // A hidden chart gets its full bars at once; a visible one restarts from empty.
    if (isVisible()) {
        m_growth = 0;
        m_grow->start();
    } else {
        m_growth = 1;
    }
    update();
}

void TopProductsChart::setColours(const QColor& text, const QColor& muted, const QColor& bar,
                                  const QColor& track) {
    m_text = text;
    m_muted = muted;
    m_bar = bar;
    m_track = track;
    update();
}

double TopProductsChart::fractionOf(int index) const {
    // With a best seller at 40, a product at 10 gives 0.25. value() returns a default product for
    // an index outside the list instead of asserting.
    return std::clamp(double(m_products.value(index).quantity) / m_scale, 0.0, 1.0);
}

QSize TopProductsChart::sizeHint() const {
    const int rows = int(m_products.size());
    // Three rows need 3 * 50 + 2 * 14 = 178 pixels; without the zero case an empty list would ask
    // for -14.
    return {320, rows == 0 ? 0 : rows * kRow + (rows - 1) * kGap};
}

QSize TopProductsChart::minimumSizeHint() const {
    return {160, sizeHint().height()};
}

QRect TopProductsChart::nameRect(int row) const {
    const int top = row * (kRow + kGap);
    return QRect(kRank, top, std::max(0, width() - kRank - m_unitWidths.value(row, 12)), 18);
}

void TopProductsChart::elideNames() const {
    // The cut names stay valid while the width holds, so the frames of the growth animation don't
    // measure text again.
    if (m_namesWidth == width() && m_shownNames.size() == m_products.size())
        return;
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(bold);
    m_shownNames.clear();
    for (int i = 0; i < m_products.size(); ++i)
        m_shownNames.append(metrics.elidedText(m_products.at(i).name, Qt::ElideRight, nameRect(i).width()));
    m_namesWidth = width();
}

QString TopProductsChart::shownName(int index) const {
    elideNames();
    return m_shownNames.value(index);
}

void TopProductsChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Qt::LayoutDirection direction = layoutDirection();
    // Rectangles are laid out from the left, then mirrored as a whole in a right-to-left layout.
    const auto visual = [&](const QRect& r) { return QStyle::visualRect(direction, rect(), r); };
    // Must come before the loop, which reads m_shownNames.at(i) and so needs one entry per
    // product.
    elideNames();
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    QFont small = font();
    small.setPixelSize(11);
    // Absolute: the painter would swap a plain left or right once more in a mirrored widget.
    const Qt::Alignment start =
        (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    const Qt::Alignment end =
        (direction == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
    for (int i = 0; i < m_products.size(); ++i) {
        const int top = i * (kRow + kGap);
        p.setFont(bold);
        p.setPen(m_muted);
        p.drawText(visual(QRect(0, top, kRank, 18)), start | Qt::AlignVCenter, u"#%1"_s.arg(i + 1));
        p.setPen(m_text);
        p.drawText(visual(nameRect(i)), start | Qt::AlignVCenter, m_shownNames.at(i));
        p.setFont(font());
        p.setPen(m_muted);
        p.drawText(visual(QRect(kRank, top, width() - kRank, 18)), end | Qt::AlignVCenter, m_unitTexts.at(i));

        const QRect track(kRank, top + 22, std::max(0, width() - kRank), kBar);
        p.setPen(Qt::NoPen);
        p.setBrush(m_track);
        p.drawRoundedRect(visual(track), kBar / 2.0, kBar / 2.0);
        // At a width of 320 the track is 294, so a fraction of 0.25 at half growth fills
        // int(36.75) = 36 pixels.
        const int fill = int(track.width() * fractionOf(i) * m_growth);
        if (fill > 0) {
            p.setBrush(m_bar);
            p.drawRoundedRect(visual(QRect(track.left(), track.top(), fill, kBar)), kBar / 2.0, kBar / 2.0);
        }
        p.setFont(small);
        p.setPen(m_muted);
        p.drawText(visual(QRect(kRank, top + 34, width() - kRank, 16)), start | Qt::AlignVCenter,
                   m_moneyTexts.at(i));
    }
}
