#include "Pages/stock/dashboard/dashboard_panel_row.h"

#include <algorithm>

#include <QEvent>

DashboardPanelRow::DashboardPanelRow(QWidget* first, QWidget* second, int stackBelow, QWidget* parent)
    : QWidget(parent)
    , m_first(first)
    , m_second(second)
    , m_stackBelow(stackBelow) {
    first->setParent(this);
    second->setParent(this);
    // Not a fixed height: a layout would hold the item to its size hint instead of its height for
    // the width it gets.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

DashboardPanelRow::Split DashboardPanelRow::split(int width) const {
    Split s;
    s.stacked = width < m_stackBelow;
    if (s.stacked) {
        s.firstWidth = width;
        s.secondWidth = width;
    } else {
        s.firstWidth = width * 3 / 5;
        s.secondWidth = width - s.firstWidth;
    }
    return s;
}

int DashboardPanelRow::heightOf(const QWidget* panel, int width) {
    return panel->hasHeightForWidth() ? panel->heightForWidth(width) : panel->sizeHint().height();
}

bool DashboardPanelRow::isStacked() const {
    return split(width()).stacked;
}

int DashboardPanelRow::heightForWidth(int width) const {
    const Split s = split(width);
    const int first = heightOf(m_first, s.firstWidth);
    const int second = heightOf(m_second, s.secondWidth);
    return s.stacked ? first + second : std::max(first, second);
}

QSize DashboardPanelRow::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : m_stackBelow;
    return {width, heightForWidth(width)};
}

QSize DashboardPanelRow::minimumSizeHint() const {
    return {std::max(m_first->minimumSizeHint().width(), m_second->minimumSizeHint().width()), 0};
}

bool DashboardPanelRow::event(QEvent* event) {
    // A tile whose contents changed asks its parent for a new layout; this widget places its
    // children itself, so it answers by telling its own layout and placing them again.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placePanels();
        return true;
    }
    return QWidget::event(event);
}

void DashboardPanelRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePanels();
}

void DashboardPanelRow::placePanels() {
    const Split s = split(width());
    if (s.stacked) {
        const int first = heightOf(m_first, s.firstWidth);
        m_first->setGeometry(0, 0, s.firstWidth, first);
        m_second->setGeometry(0, first, s.secondWidth, heightOf(m_second, s.secondWidth));
    } else {
        // Side by side both take the row's height, so their cards end on one line.
        m_first->setGeometry(0, 0, s.firstWidth, height());
        m_second->setGeometry(s.firstWidth, 0, s.secondWidth, height());
    }
}
