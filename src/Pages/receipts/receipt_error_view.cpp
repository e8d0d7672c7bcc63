/*
 * Stacks a warning badge, a message and a retry button in the middle of the available space. It
 * loads nothing itself: a click is passed on as `retryRequested`, and whoever owns the view reacts
 * to it. The message starts blank, so `setMessage` is needed before the view says anything.
 */
#include "Pages/receipts/receipt_error_view.h"

#include "Pages/receipts/receipt_badge.h"
#include "Pages/receipts/receipt_theme.h"
#include "Pages/receipts/receipt_widgets.h"
#include "platform/ui/plain_label.h"

#include <QBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

ReceiptErrorView::ReceiptErrorView(const QString& prefix, const QString& retryText, QWidget* parent)
    : QWidget(parent) {
    setObjectName(prefix + u"ErrorView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(0);
    // This stretch and the equal one at the end share the spare height, which keeps the group
    // centred vertically.
    column->addStretch(1);

    auto* badge = new ReceiptBadge(ReceiptTheme::iconWarning, ReceiptTheme::errorBadge,
                                   ReceiptTheme::dangerTint, ReceiptTheme::danger, this);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(18);

    m_message = ReceiptWidgets::text(QString(), ReceiptTheme::bodyFont, QFont::Medium,
                                     ReceiptTheme::textPrimary, this);
    m_message->setObjectName(prefix + u"ErrorMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // Full width of a centred row: a wrapped label given an alignment in a box layout is not
    // given the height its lines need.
    column->addWidget(ReceiptWidgets::centred(m_message, ReceiptTheme::messageMaxWidth, this));
    column->addSpacing(20);

    m_retry = new QPushButton(retryText, this);
    m_retry->setObjectName(prefix + u"Retry"_s);
    ReceiptWidgets::styleSecondaryButton(m_retry, ReceiptTheme::iconRefresh);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // A signal connected to a signal; the checked flag of `clicked` is dropped because
    // `retryRequested` takes no argument.
    connect(m_retry, &QPushButton::clicked, this, &ReceiptErrorView::retryRequested);
}

void ReceiptErrorView::setMessage(const QString& message) {
    m_message->setText(message);
}

// The label is the one place the message is kept, so this returns what was last set.
QString ReceiptErrorView::message() const {
    return m_message->text();
}

void ReceiptErrorView::setRetryText(const QString& text) {
    m_retry->setText(text);
}
