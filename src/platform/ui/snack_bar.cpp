/*
 * Shows a message bar as a direct child of a window and removes it by timer, by action click or by
 * replacement. show() dismisses the bar found by current(), then builds, places and raises the new
 * one; showStyled() does the same and restyles the result. All endings go through dismiss(), whose
 * m_dismissed flag separates a live bar from one that is hidden and waiting for deletion. While it
 * lives, the bar filters its window's events to follow resizes and stay above newly added
 * children.
 */
#include "platform/ui/snack_bar.h"

#include "platform/ui/bottom_sheet.h"
#include "platform/ui/style_colour.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

SnackBar* SnackBar::show(QWidget* anyWidgetInWindow, const QString& text, const Options& options) {
    if (!anyWidgetInWindow) {
        qWarning("SnackBar: no window to show the message in");
        return nullptr;
    }
    QWidget* window = anyWidgetInWindow->window();
    // The old bar remains a child until its deferred deletion runs, but its flag is already set,
    // so current() no longer returns it.
    if (SnackBar* shown = current(window)) {
        shown->dismiss();
    }
    auto* bar = new SnackBar(window, text, options);
    // Placed before it becomes visible, so it does not appear first at a default position.
    bar->place();
    bar->raise();
    bar->QFrame::show();
    if (options.duration.count() > 0) {
        bar->m_timer->start(options.duration);
    }
    return bar;
}

SnackBar* SnackBar::showStyled(QWidget* anyWidgetInWindow, const QString& text, const QColor& background,
                               const QColor& foreground, int radius, const Options& options) {
    SnackBar* bar = show(anyWidgetInWindow, text, options);
    if (!bar) {
        return nullptr;
    }
    const auto css = [](const QColor& colour) { return StyleColour::rgba(colour); };
    // The stylesheet draws the rounded fill; the plain rectangle behind it would show at the corners.
    bar->setAutoFillBackground(false);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(u"#snackBar { background: %1; border-radius: %2px; }"
                       "#snackBar QLabel { color: %3; background: transparent; }"_s.arg(
                           css(background), QString::number(radius), css(foreground)));
    return bar;
}

SnackBar* SnackBar::current(const QWidget* anyWidgetInWindow) {
    if (!anyWidgetInWindow) {
        return nullptr;
    }
    // Direct children only: a bar belonging to a dialog parented to this window is not mistaken
    // for the window's own.
    const auto bars =
        anyWidgetInWindow->window()->findChildren<SnackBar*>(QString(), Qt::FindDirectChildrenOnly);
    for (SnackBar* bar : bars) {
        if (!bar->m_dismissed) {
            return bar;
        }
    }
    return nullptr;
}

SnackBar::SnackBar(QWidget* window, const QString& text, const Options& options)
    : QFrame(window)
    , m_window(window)
    , m_text(new QLabel(this))
    , m_timer(new QTimer(this))
    , m_onAction(options.onAction) {
    setObjectName(u"snackBar"_s);
    // Fills the frame with the palette's Window colour. The label and the flat button inherit the
    // palette and take WindowText and ButtonText from it.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgb(OverlayStyle::kSnackBarBackground));
    colours.setColor(QPalette::WindowText, QColor::fromRgb(OverlayStyle::kSnackBarText));
    colours.setColor(QPalette::ButtonText, QColor::fromRgb(OverlayStyle::kSnackBarAction));
    setPalette(colours);

    m_text->setObjectName(u"snackBarText"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setText(text);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 8, 8);
    if (options.dot.isValid()) {
        auto* dot = new QWidget(this);
        dot->setObjectName(u"snackBarDot"_s);
        dot->setFixedSize(8, 8);
        dot->setAttribute(Qt::WA_StyledBackground);
        // A radius of half the 8 pixel side turns the square into a circle.
        dot->setStyleSheet(u"background: %1; border-radius: 4px;"_s.arg(StyleColour::rgba(options.dot)));
        layout->addWidget(dot, 0, Qt::AlignVCenter);
        layout->addSpacing(4);
    }
    layout->addWidget(m_text, 1);
    if (!options.actionText.isEmpty()) {
        m_action = new QPushButton(options.actionText, this);
        m_action->setObjectName(u"snackBarAction"_s);
        m_action->setFlat(true);
        m_action->setCursor(Qt::PointingHandCursor);
        layout->addWidget(m_action);
        // The function is copied to the stack so that the final call does not read the bar's
        // member after signal handlers have run.
        connect(m_action, &QPushButton::clicked, this, [this] {
            // Hide first: the action may well show the next snack bar.
            const std::function<void()> action = m_onAction;
            dismiss();
            emit actionTriggered();
            if (action) {
                action();
            }
        });
    }

    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SnackBar::dismiss);
    // The bar's own events do not tell it when the window resizes or gains a child, hence the
    // filter on the window.
    window->installEventFilter(this);
}

SnackBar::~SnackBar() {
    // The pointer turns null when the window is destroyed, in which case there is no filter left
    // to remove.
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

QString SnackBar::text() const {
    return m_text->text();
}

void SnackBar::dismiss() {
    if (m_dismissed) {
        return;
    }
    // Set before hide() and the signal, so a dismissed() handler that calls dismiss() again
    // returns at once and one that calls show() does not find this bar.
    m_dismissed = true;
    m_timer->stop();
    hide();
    emit dismissed();
    // Deferred because this can run inside the bar's own timer or button signal, where deleting at
    // once would destroy the sender.
    deleteLater();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    // For a new child the raise waits for the event loop, since ChildAdded arrives while the child
    // may still be under construction. Passing this as context cancels the call if the bar is
    // deleted first.
    if (watched == m_window && event->type() == QEvent::Resize) {
        place();
    } else if (watched == m_window && event->type() == QEvent::ChildAdded && !m_dismissed) {
        // An overlay opened after the message (a sheet) must not cover it.
        QTimer::singleShot(0, this, [this] { raise(); });
    }
    return QFrame::eventFilter(watched, event);
}

void SnackBar::place() {
    if (!m_window) {
        return;
    }
    const int margin = OverlayStyle::kSnackBarMargin;
    // Clamped at 0 for a window narrower than its two margins, so the width cannot go negative.
    const int available = std::max(m_window->width() - 2 * margin, 0);
    const int w = std::min(available, OverlayStyle::kSnackBarMaxWidth);
    // Wrapped text grows taller as the bar gets narrower, so the height must be computed from the
    // final width. The bar is then centred and its bottom edge kept one margin above the window's.
    const int h = hasHeightForWidth() ? heightForWidth(w) : sizeHint().height();
    setGeometry((m_window->width() - w) / 2, m_window->height() - margin - h, w, h);
}
