/*
 * Shortens a single-line label to the width it is given; the cut is worked out afresh at each
 * paint, so text() stays complete and a resize shows more or less of it.
 */
#include "Pages/records/records_elided_label.h"

#include <QPainter>
#include <QStyle>

RecordsElidedLabel::RecordsElidedLabel(const QString& text, QWidget* parent)
    : PlainLabel(text, parent) {
    setWordWrap(false);
    // Ignored makes layouts disregard the full text's width, so long text cannot widen the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize RecordsElidedLabel::minimumSizeHint() const {
    // Two ellipses wide: 12 pixels each gives 24.
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) * 2, PlainLabel::minimumSizeHint().height()};
}

QString RecordsElidedLabel::shownText() const {
    const QRect area = contentsRect();
    return fontMetrics().elidedText(
        text(), layoutDirection() == Qt::RightToLeft ? Qt::ElideLeft : Qt::ElideRight, area.width());
}

void RecordsElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shownText(), foregroundRole());
}
