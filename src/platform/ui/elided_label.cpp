#include "platform/ui/elided_label.h"

#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : ElidedLabel(text, Rules{}, parent) {}

ElidedLabel::ElidedLabel(const QString& text, const Rules& rules, QWidget* parent)
    : PlainLabel(text, parent)
    , m_rules(rules) {
    setWordWrap(false);
    setSizePolicy(rules.asksForWholeText ? QSizePolicy::Maximum : QSizePolicy::Ignored, rules.vertical);
}

QString ElidedLabel::line() const {
    QString shown = text();
    if (m_rules.lineBreaksAsBlanks)
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

QString ElidedLabel::shownText() const {
    const Qt::TextElideMode mode =
        m_rules.elideAtReadingEnd && layoutDirection() == Qt::RightToLeft ? Qt::ElideLeft : Qt::ElideRight;
    return fontMetrics().elidedText(line(), mode, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
    if (!m_rules.asksForWholeText)
        return PlainLabel::sizeHint();
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(line()) + m.left() + m.right() + 1,
            fontMetrics().height() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
    if (m_rules.asksForWholeText)
        return {0, fontMetrics().height()};
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) * 2, PlainLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    if (m_rules.lineBreaksAsBlanks)
        flags |= Qt::TextSingleLine;
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), shownText(),
                          foregroundRole());
}
