/*
 * Shows a failure message between an icon and a retry button, centred in the space available. The
 * view does no retrying of its own: a click is passed on as the retry signal, and the owner
 * decides what to load. The button is given its icon and label as child widgets in a layout
 * instead of text, which is why its mouse handling, accessible name and minimum size are set by
 * hand.
 */
#include "Pages/reports/reports_error_view.h"

#include "Pages/reports/reports_icon.h"
#include "Pages/reports/reports_theme.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ReportsTheme::Error;

ReportsErrorView::ReportsErrorView(const QString& message, QWidget* parent)
    : QWidget(parent)
    , m_message(new PlainLabel(message, this))
    , m_retry(new QPushButton(this)) {
    setObjectName(u"reportsErrorView"_s);
    m_message->setObjectName(u"reportsErrorText"_s);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    // Limits the line length on wide windows; longer messages wrap within it.
    m_message->setMaximumWidth(T::maxTextWidth);
    QFont f = m_message->font();
    f.setPixelSize(T::textSize);
    m_message->setFont(f);
    QPalette textPalette = m_message->palette();
    textPalette.setColor(QPalette::WindowText, QColor::fromRgba(T::text));
    m_message->setPalette(textPalette);

    // A text button: the refresh icon and the label in the accent colour, no frame.
    m_retry->setObjectName(u"reportsRetry"_s);
    m_retry->setFlat(true);
    m_retry->setCursor(Qt::PointingHandCursor);
    auto* icon = new ReportsIcon(ReportsTheme::Icon::refresh, 16, QColor::fromRgba(T::retry), m_retry);
    // The icon and the label cover the button, so mouse events have to pass through them for it to
    // get hover and clicks.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new QLabel(LangService::t(u"common_retry"_s), m_retry);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(T::textSize);
    label->setFont(bold);
    QPalette accent = label->palette();
    accent.setColor(QPalette::WindowText, QColor::fromRgba(T::retry));
    label->setPalette(accent);
    auto* inside = new QHBoxLayout(m_retry);
    inside->setContentsMargins(12, 6, 12, 6);
    inside->setSpacing(6);
    inside->addWidget(icon);
    inside->addWidget(label);
    // The button has no text of its own, so a screen reader would otherwise find no name.
    m_retry->setAccessibleName(label->text());
    // A push button's size hint counts its own text and icon, not a layout inside it. Without this
    // minimum the contents could be cut off.
    m_retry->setMinimumSize(inside->sizeHint());
    // A signal connected to a signal; the checked flag of clicked is dropped.
    connect(m_retry, &QPushButton::clicked, this, &ReportsErrorView::retry);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    // This stretch and the one at the end share the spare height, which centres the group
    // vertically.
    column->addStretch();
    column->addWidget(
        new ReportsIcon(ReportsTheme::Icon::noConnection, T::iconSize, QColor::fromRgba(T::icon), this), 0,
        Qt::AlignHCenter);
    // Centred by stretches, not by alignment: an aligned label loses its height for its width.
    auto* line = new QHBoxLayout;
    line->addStretch();
    // The message has the only stretch factor, so it grows to its maximum width first and the
    // sides split what is left.
    line->addWidget(m_message, 1);
    line->addStretch();
    column->addLayout(line);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch();
}

QString ReportsErrorView::message() const {
    return m_message->text();
}
