/*
 * Keeps the whole text in the base label and cuts it only when it is drawn, to the width the label
 * has at that moment. line() prepares the text for both measuring and cutting, so the size asked
 * for matches what is painted. The rules given at construction decide the size policy, the hints
 * and the side of the ellipsis.
 */
#include "platform/ui/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace {
// Maximum lets the layout shrink the label but not grow it past its hint, Preferred allows both,
// and Ignored disregards the hint's width.
QSizePolicy::Policy horizontalPolicy(ElidedLabel::Width width) {
    switch (width) {
    case ElidedLabel::Width::WholeTextAtMost:
        return QSizePolicy::Maximum;
    case ElidedLabel::Width::WholeText:
        return QSizePolicy::Preferred;
    case ElidedLabel::Width::FromLayout:
        break;
    }
    return QSizePolicy::Ignored;
}
} // namespace

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : ElidedLabel(text, Rules{}, parent) {}

ElidedLabel::ElidedLabel(const QString& text, const Rules& rules, QWidget* parent)
    : PlainLabel(text, parent)
    , m_rules(rules) {
    setWordWrap(false);
    setSizePolicy(horizontalPolicy(rules.width), rules.vertical);
    // The constructor hands its text straight to the base class, so the name setText() would have
    // set is set here.
    if (rules.textIsAccessibleName)
        setAccessibleName(text);
}

void ElidedLabel::setText(const QString& text) {
    PlainLabel::setText(text);
    if (m_rules.textIsAccessibleName)
        setAccessibleName(text);
}

void ElidedLabel::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ElidedLabel::setPixelSize(int pixelSize, bool bold) {
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    setFont(f);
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
    if (m_rules.width == Width::FromLayout)
        return PlainLabel::sizeHint();
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(line()) + m.left() + m.right() + m_rules.slack,
            fontMetrics().height() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const int ellipsis = fontMetrics().horizontalAdvance(QChar(0x2026));
    switch (m_rules.width) {
    case Width::WholeTextAtMost:
        return {0, fontMetrics().height()};
    case Width::WholeText:
        return {ellipsis + m_rules.slack, fontMetrics().height()};
    case Width::FromLayout:
        break;
    }
    return {ellipsis * 2, PlainLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Swaps left and right in right-to-left layouts, as drawItemText() takes the flags literally.
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    if (m_rules.lineBreaksAsBlanks)
        flags |= Qt::TextSingleLine;
    QPalette::ColorRole role = foregroundRole();
    if (m_colour.isValid()) {
        painter.setPen(m_colour);
        // With a role, drawItemText() would set the pen from the palette and override the colour
        // chosen above.
        role = QPalette::NoRole;
    }
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), shownText(), role);
}
