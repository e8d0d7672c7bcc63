/*
 * Stacks an icon, a message and a retry button in the middle of the view for a load that failed.
 * The constructor builds the parts and ends with setColours(), which can be called again when the
 * theme changes; setText() supplies the message.
 */
#include "Pages/stock/alerts/alerts_error_view.h"

#include "Pages/stock/alerts/alert_glyph.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;
namespace Feedback = AlertsTheme::Feedback;

AlertsErrorView::AlertsErrorView(std::function<void()> onRetry, const AlertsTheme::Colours& colours,
                                 QWidget* parent)
    : QWidget(parent)
    , m_text(new PlainLabel(this))
    , m_retry(new QPushButton(LangService::t(u"alerts_retry"_s), this)) {
    setObjectName(u"alertsErrorView"_s);
    auto* icon = new AlertGlyph(AlertsTheme::Icons::error, Feedback::errorIcon,
                                QColor::fromRgb(AlertsTheme::error), this);
    icon->setObjectName(u"alertsErrorIcon"_s);
    m_text->setObjectName(u"alertsErrorText"_s);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setMaximumWidth(Feedback::maxTextWidth);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A new size policy replaces the one the label got from word wrap, so the height-for-width
    // flag must be set again; without it the layout would not fit the height to the wrapped lines.
    policy.setHeightForWidth(true);
    m_text->setSizePolicy(policy);
    QFont f = m_text->font();
    f.setPixelSize(Feedback::errorFont);
    m_text->setFont(f);
    m_retry->setObjectName(u"alertsRetry"_s);
    m_retry->setCursor(Qt::PointingHandCursor);
    // The view as context ends the connection with it. The check is needed because calling an
    // empty std::function throws.
    connect(m_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addStretch(1);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    // Centred between two stretches, the wrapped text takes its height from the width it gets.
    auto* textRow = new QHBoxLayout;
    textRow->addStretch(1);
    // The stretches share the row 1:4:1, so 600 pixels give the text 400, unless its maximum width
    // is smaller.
    textRow->addWidget(m_text, 4);
    textRow->addStretch(1);
    column->addLayout(textRow);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    setColours(colours);
}

void AlertsErrorView::setText(const QString& text) {
    m_text->setText(text);
}

QString AlertsErrorView::text() const {
    return m_text->text();
}

void AlertsErrorView::setColours(const AlertsTheme::Colours& colours) {
    QPalette p = m_text->palette();
    p.setColor(QPalette::WindowText, colours.textSecondary);
    m_text->setPalette(p);
    const QString teal = QColor::fromRgb(AlertsTheme::teal).name();
    m_retry->setStyleSheet(
        u"QPushButton#alertsRetry { background: transparent; color: %1; border: 1px solid %1;"
        " border-radius: 10px; padding: 8px 20px; font-size: 14px; font-weight: 600; }"
        "QPushButton#alertsRetry:hover { background-color: %2; }"_s.arg(
            teal, QColor::fromRgb(AlertsTheme::pillFill).name()));
}
