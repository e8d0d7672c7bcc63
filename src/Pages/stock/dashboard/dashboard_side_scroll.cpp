/*
 * Keeps a sideways strip exactly as tall as its contents and decides whether a wheel turn moves
 * the strip or the page. The height is fixed at construction and checked again after every resize,
 * and both size hints pass it on to the surrounding layout. The wheel code works from the scroll
 * bar's range and value, which exist even when the bar is hidden.
 */
#include "Pages/stock/dashboard/dashboard_side_scroll.h"

#include <QScrollBar>
#include <QWheelEvent>

DashboardSideScroll::DashboardSideScroll(QWidget* contents, bool showBar, QWidget* parent)
    : QScrollArea(parent)
    , m_showBar(showBar) {
    setFrameShape(QFrame::NoFrame);
    // The contents stretch to the strip's width but not below their minimum size hint; that limit
    // is where scrolling starts.
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(showBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidget(contents);
    contents->setAutoFillBackground(false);
    fitHeight();
}

bool DashboardSideScroll::canScroll() const {
    return widget() && widget()->minimumSizeHint().width() > viewport()->width();
}

void DashboardSideScroll::setBarColours(const QColor& groove, const QColor& handle) {
    QScrollBar* bar = horizontalScrollBar();
    QPalette colours = bar->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase}) {
        colours.setColor(role, groove);
    }
    for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Light, QPalette::Midlight,
                                           QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
        colours.setColor(role, handle);
    }
    bar->setPalette(colours);
}

QSize DashboardSideScroll::sizeHint() const {
    const QSize inner = widget() ? widget()->sizeHint() : QSize();
    return {inner.width(), height()};
}

QSize DashboardSideScroll::minimumSizeHint() const {
    return {40, height()};
}

void DashboardSideScroll::fitHeight() {
    if (!widget()) {
        return;
    }
    int wanted = widget()->sizeHint().height();
    // The bar takes its height from the strip, so it is added on top: contents 60 high that need
    // 500 pixels, in a strip 400 wide with a bar 12 high, give 72.
    if (m_showBar && widget()->minimumSizeHint().width() > width()) {
        wanted += horizontalScrollBar()->sizeHint().height();
    }
    // Fixing the height causes another resize, which comes back here; the comparison ends that
    // round once the height fits.
    if (wanted != height()) {
        setFixedHeight(wanted);
    }
}

void DashboardSideScroll::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitHeight();
}

void DashboardSideScroll::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = horizontalScrollBar();
    const QPoint delta = event->angleDelta();
    // A plain wheel reports only y, which is used sideways here; a real sideways delta goes first.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    const bool atStart = bar->value() <= bar->minimum();
    const bool atEnd = bar->value() >= bar->maximum();
    if (bar->maximum() <= bar->minimum() || step == 0 || (step > 0 && atStart) || (step < 0 && atEnd)) {
        // Nothing to move here: the page scrolls instead.
        event->ignore();
        return;
    }
    // A usual notch of 120 moves 60 pixels; a positive step goes towards the start, hence the
    // minus.
    bar->setValue(bar->value() - step / 2);
    event->accept();
}
