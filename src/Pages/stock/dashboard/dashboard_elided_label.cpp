/*
 * Cuts the text afresh at each paint to fit the width inside the margins, so a resize needs no
 * stored result to be refreshed.
 */
#include "Pages/stock/dashboard/dashboard_elided_label.h"

#include <QPainter>
#include <QStyle>

DashboardElidedLabel::DashboardElidedLabel(const QString& text, QWidget* parent)
    : PlainLabel(text, parent) {
    setWordWrap(false);
    // Ignored lets a layout make the label narrower than its text, which is when the cut applies.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize DashboardElidedLabel::minimumSizeHint() const {
    // The floor is two ellipses wide, independent of the text's length.
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) * 2, PlainLabel::minimumSizeHint().height()};
}

QString DashboardElidedLabel::shownText() const {
    const Qt::TextElideMode mode = layoutDirection() == Qt::RightToLeft ? Qt::ElideLeft : Qt::ElideRight;
    return fontMetrics().elidedText(text(), mode, contentsRect().width());
}

void DashboardElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
