/*
 * Draws one line of text itself, working out the ellipsis from the current width at every paint,
 * so a resize needs no stored state.
 */
#include "Pages/stock/alerts/alert_elided_label.h"

#include <QFontMetrics>
#include <QPainter>

AlertElidedLabel::AlertElidedLabel(const QString& text, QWidget* parent)
    : PlainLabel(text, parent) {
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString AlertElidedLabel::shownText() const {
    const QRect area = contentsRect();
    // Line breaks in stored names would make a second line; one line shows them as blanks.
    QString line = text();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return fontMetrics().elidedText(line, Qt::ElideRight, area.width());
}

QSize AlertElidedLabel::minimumSizeHint() const {
    // Width 0 lets a layout squeeze the label as far as it must; shownText() then shortens what is
    // drawn.
    return {0, fontMetrics().height()};
}

QSize AlertElidedLabel::sizeHint() const {
    QString line = text();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QMargins m = contentsMargins();
    // One pixel more than the measured text, so that it is not cut at this width.
    return {fontMetrics().horizontalAdvance(line) + m.left() + m.right() + 1,
            fontMetrics().height() + m.top() + m.bottom()};
}

void AlertElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    p.setFont(font());
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}
