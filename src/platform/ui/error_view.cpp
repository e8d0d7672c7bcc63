/*
 * Stacks the parts it is given in a column, held in the middle by equal stretches above and below,
 * and passes the retry button's clicks on as its own signal. The message is kept apart from the
 * label that shows it, so it can be read back even when no part can display it.
 */
#include "platform/ui/error_view.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

ErrorView::ErrorView(const Look& look, const Parts& parts, QWidget* parent)
    : QWidget(parent)
    , m_parts(parts)
    , m_background(look.background) {
    if (QLabel* label = messageLabel())
        m_message = label->text();
    // Makes the view the owner of the parts, whichever are present. The message label is not
    // listed because it belongs inside the text part.
    for (QWidget* part : {parts.badge, parts.title, parts.text, static_cast<QWidget*>(parts.retry)}) {
        if (part)
            part->setParent(this);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(look.margins);
    column->setSpacing(look.spacing);
    column->addStretch(1);
    if (parts.badge) {
        column->addWidget(parts.badge, 0, Qt::AlignHCenter);
        if (look.belowBadge > 0)
            column->addSpacing(look.belowBadge);
    }
    if (parts.title)
        column->addWidget(parts.title);
    if (parts.text) {
        if (look.textStretch > 0) {
            auto* row = new QHBoxLayout;
            // With a side stretch of 1 and a text stretch of 3, the text gets about three fifths
            // of the row.
            row->addStretch(look.sideStretch);
            row->addWidget(parts.text, look.textStretch);
            row->addStretch(look.sideStretch);
            column->addLayout(row);
        } else {
            column->addWidget(parts.text, 0, look.textAlignment);
        }
    }
    if (look.aboveRetry > 0)
        column->addSpacing(look.aboveRetry);
    if (parts.retry) {
        column->addWidget(parts.retry, 0, Qt::AlignHCenter);
        connect(parts.retry, &QAbstractButton::clicked, this, &ErrorView::retryRequested);
    }
    column->addStretch(1);
}

void ErrorView::setMessage(const QString& message) {
    m_message = message;
    if (QLabel* label = messageLabel())
        label->setText(message);
}

QLabel* ErrorView::messageLabel() const {
    // An explicit message label wins; otherwise the text part serves if it is a label. The result
    // is null when neither holds, so callers must check it.
    return m_parts.message ? m_parts.message : qobject_cast<QLabel*>(m_parts.text);
}

void ErrorView::paintEvent(QPaintEvent*) {
    if (!m_background.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}
