/*
 * Paints amounts as a ring of slices and widens the touched one, with its percentage on a small
 * tab. The amounts give the slices their angles, the percentages only the texts; painting and hit
 * testing both start from the same amounts and radii. Mouse events and new data change the touched
 * index through setTouched, which repaints and emits touchedChanged only on a real change.
 */
#include "Pages/reports/ring_chart.h"

#include "Pages/reports/report_figures.h"
#include "Pages/reports/reports_theme.h"
#include "services/lang_service.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace T = ReportsTheme::Ring;

namespace {

const ChartScale::RingRadii kRadii{T::holeRadius, T::sliceRadius, T::touchedRadius};

// A point at `radius` from `centre`, `angle` degrees clockwise from twelve o'clock.
QPointF polar(const QPointF& centre, double radius, double angle) {
    // With zero at twelve o'clock, sine gives x and cosine gives y, and y is subtracted because it
    // grows downwards. At 90 degrees the point lies straight to the right of the centre.
    const double rad = angle * std::numbers::pi / 180;
    return {centre.x() + radius * std::sin(rad), centre.y() - radius * std::cos(rad)};
}

QRectF circle(const QPointF& centre, double radius) {
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

// What a screen reader hears of the painted ring: how many slices and the largest share.
QString summary(const QList<double>& percentages, const QLocale& figures) {
    if (percentages.isEmpty())
        return LangService::t(u"report_a11y_chart_empty"_s);
    // The list must not be empty here, as max_element would then give the end iterator; the return
    // above sees to that.
    const double largest = *std::max_element(percentages.cbegin(), percentages.cend());
    return LangService::t(u"report_a11y_ring_summary"_s, {{u"count"_s, figures.toString(percentages.size())},
                                                          {u"percent"_s, figures.toString(largest, 'f', 0)}});
}

} // namespace

RingChart::RingChart(QWidget* parent)
    : QWidget(parent) {
    // Without tracking, move events come only while a button is held, and hovering would not touch
    // a slice.
    setMouseTracking(true);
    setFixedSize(T::size, T::size);
}

void RingChart::setData(const QList<double>& amounts, const QList<double>& percentages,
                        const QLocale& figures) {
    m_amounts = amounts;
    m_percentages = percentages;
    m_figures = figures;
    // Runs after the new lists are stored, so listeners of touchedChanged see the new data. With
    // five amounts before and three now, index 4 is dropped; an index that still fits is kept.
    if (m_touched && *m_touched >= m_amounts.size())
        setTouched(std::nullopt);
    setAccessibleName(summary(percentages, figures));
    update();
}

double RingChart::radiusOf(int index) const {
    // An empty m_touched is unequal to any index, so no slice is widened then.
    return m_touched == index ? T::touchedRadius : T::sliceRadius;
}

QString RingChart::shownTitle() const {
    if (!m_touched || *m_touched < 0 || *m_touched >= m_amounts.size())
        return {};
    const QList<ChartScale::RingSlice> slices = ChartScale::ringSlices(m_amounts);
    // Relies on ringSlices giving one slice for each amount, in the same order. A slice without
    // span is not painted and gets no title.
    if (slices.at(*m_touched).span <= 0)
        return {};
    // value() gives 0 when there are fewer percentages than amounts, where at() would fail.
    return ChartScale::percentText(m_percentages.value(*m_touched), m_figures);
}

QPointF RingChart::centre() const {
    return QRectF(rect()).center();
}

QSize RingChart::sizeHint() const {
    return {T::size, T::size};
}

void RingChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centre();
    const QList<ChartScale::RingSlice> slices = ChartScale::ringSlices(m_amounts);
    int shown = 0;
    for (const ChartScale::RingSlice& slice : slices)
        shown += slice.span > 0 ? 1 : 0;

    painter.setPen(Qt::NoPen);
    if (shown == 0) {
        // Under the path's default odd-even fill the inner circle stays open.
        QPainterPath ring;
        ring.addEllipse(circle(c, T::sliceRadius));
        ring.addEllipse(circle(c, T::holeRadius));
        painter.fillPath(ring, QColor::fromRgba(T::emptyRing));
        return;
    }
    for (int i = 0; i < slices.size(); ++i) {
        const ChartScale::RingSlice& slice = slices.at(i);
        if (slice.span <= 0)
            continue;
        const double outer = radiusOf(i);
        // Qt's angles run counter-clockwise from three o'clock.
        const double from = 90 - slice.start;
        QPainterPath path;
        path.arcMoveTo(circle(c, outer), from);
        // The negative sweep runs clockwise along the rim; the next arc comes back along the hole,
        // and arcTo joins the two with a straight edge. A slice from 0 spanning 90 goes from Qt's
        // angle 90 to 0 outside, then from 0 to 90 inside.
        path.arcTo(circle(c, outer), from, -slice.span);
        path.arcTo(circle(c, T::holeRadius), from - slice.span, slice.span);
        path.closeSubpath();
        painter.fillPath(path, QColor::fromRgba(ReportFigures::sliceColour(i)));
    }
    // A lone slice has no neighbour, and a divider would cut its full ring. The lines come after
    // all slices, so no slice covers them.
    if (shown > 1) {
        QPen gap(QColor::fromRgba(T::gapColour), T::sliceGap);
        painter.setPen(gap);
        for (const ChartScale::RingSlice& slice : slices) {
            if (slice.span > 0)
                painter.drawLine(polar(c, T::holeRadius - 1, slice.start),
                                 polar(c, T::touchedRadius + 1, slice.start));
        }
    }
    const QString title = shownTitle();
    if (!title.isEmpty()) {
        const ChartScale::RingSlice& slice = slices.at(*m_touched);
        // Halfway between hole and touched rim, (36 + 56) / 2 = 46, at the middle of the slice's
        // angle: a start of 90 and a span of 60 give 120.
        const QPointF at = polar(c, (T::holeRadius + T::touchedRadius) / 2, slice.start + slice.span / 2);
        QFont font = painter.font();
        font.setPixelSize(T::titleSize);
        font.setBold(true);
        painter.setFont(font);
        // The ring is thinner than the text is wide: the title sits on a tab of its slice's colour,
        // kept whole inside the chart's box even for a slice at its edge.
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(title) + 8, metrics.height() + 2);
        QRectF box(at - QPointF(size.width() / 2, size.height() / 2), size);
        // clamp needs an upper bound of at least 0, so the tab has to be no wider than the chart.
        box.moveLeft(std::clamp(box.left(), 0.0, width() - box.width()));
        box.moveTop(std::clamp(box.top(), 0.0, height() - box.height()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(ReportFigures::sliceColour(*m_touched)));
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setPen(QColor::fromRgba(T::title));
        painter.drawText(box, Qt::AlignCenter, title);
    }
}

void RingChart::setTouched(std::optional<int> index) {
    if (index == m_touched)
        return;
    m_touched = index;
    update();
    emit touchedChanged();
}

void RingChart::touchAt(const QPointF& position) {
    // The present index goes in too, as the touched slice reaches further out than the others.
    setTouched(ChartScale::sliceAt(position, centre(), m_amounts, kRadii, m_touched));
}

void RingChart::mouseMoveEvent(QMouseEvent* event) {
    touchAt(event->position());
}

void RingChart::mousePressEvent(QMouseEvent* event) {
    touchAt(event->position());
}

void RingChart::mouseReleaseEvent(QMouseEvent*) {
    // Clears the slice even with the pointer still over it; the next move can touch it again.
    setTouched(std::nullopt);
}

void RingChart::leaveEvent(QEvent* event) {
    // No further move events come once the pointer is outside, so the slice would otherwise stay
    // wide.
    setTouched(std::nullopt);
    QWidget::leaveEvent(event);
}
