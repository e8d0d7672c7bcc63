/*
 * Slides a panel up over a scrim that covers the parent window, and takes it down again once.
 * open() records the focus, shows the sheet and animates progress to 1; layoutPanel() turns
 * progress and the panel's height into a position. Esc, Back and scrim presses go through
 * dismiss(), which may ask first, and then close(), which stores the result and animates back to
 * 0. finishClose() ends every closing: it hides the sheet, returns the focus, emits closed() and
 * schedules deletion, so a sheet cannot be reopened.
 */
#include "platform/ui/bottom_sheet.h"

#include "platform/ui/dialogs.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BottomSheet::BottomSheet(QWidget* anyWidgetInWindow, QWidget* content, const Options& options)
    : QWidget(anyWidgetInWindow ? anyWidgetInWindow->window() : nullptr)
    , m_options(options)
    , m_window(parentWidget())
    , m_content(content) {
    setObjectName(u"bottomSheet"_s);
    // Clamped in this order because each range uses the bound before it, and std::clamp needs its
    // low end no higher than its high end. A minimum of 0.6 with a maximum of 0.4 raises the
    // maximum to 0.6.
    m_options.minFraction = std::clamp(m_options.minFraction, 0.0, 1.0);
    m_options.maxFraction = std::clamp(m_options.maxFraction, m_options.minFraction, 1.0);
    m_options.initialFraction =
        std::clamp(m_options.initialFraction, m_options.minFraction, m_options.maxFraction);
    m_fraction = m_options.initialFraction;

    // The panel and the handle are transparent: the sheet paints the scrim, the rounded panel and
    // the grip in one place.
    m_panel = new QFrame(this);
    m_panel->setObjectName(u"bottomSheetPanel"_s);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, m_options.draggable ? 0 : OverlayStyle::kPanelRadius / 2, 0, 0);
    layout->setSpacing(0);
    if (m_options.draggable) {
        m_handle = new QWidget(m_panel);
        m_handle->setObjectName(u"bottomSheetHandle"_s);
        m_handle->setFixedHeight(OverlayStyle::kHandleArea);
        m_handle->setCursor(Qt::SizeVerCursor);
        m_handle->installEventFilter(this);
        layout->addWidget(m_handle);
    }
    if (content) {
        layout->addWidget(content, 1);
    }

    // Back is a shortcut, not a key press: a scroll area in the content takes Alt+Left for itself,
    // and left to the navigator below it would pop the page under the sheet.
    for (const QKeySequence& back : {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}) {
        auto* shortcut = new QShortcut(back, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_options.dismissible) {
                dismiss();
            }
        });
    }

    // Hidden explicitly, so showing the parent window later does not show the sheet with it before
    // open().
    QWidget::hide();
    if (m_window) {
        setGeometry(m_window->rect());
        m_window->installEventFilter(this);
    }
}

BottomSheet::~BottomSheet() {
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

BottomSheet* BottomSheet::show(QWidget* anyWidgetInWindow, QWidget* content, const Options& options) {
    if (!anyWidgetInWindow) {
        qWarning("BottomSheet: no window to show the sheet in");
        // The sheet would have owned the content, so it is deleted here too; the caller must not
        // use it after a null return.
        delete content;
        return nullptr;
    }
    auto* sheet = new BottomSheet(anyWidgetInWindow, content, options);
    sheet->open();
    return sheet;
}

BottomSheet* BottomSheet::of(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* sheet = qobject_cast<BottomSheet*>(w)) {
            return sheet;
        }
    }
    return nullptr;
}

QWidget* BottomSheet::panel() const {
    return m_panel;
}

void BottomSheet::open() {
    if (m_open || m_closing) {
        return;
    }
    m_open = true;
    m_previousFocus = QApplication::focusWidget();
    if (m_window) {
        setGeometry(m_window->rect());
    }
    raise();
    QWidget::show();
    layoutPanel();
    // The focus has to be inside the sheet for Esc and the Back shortcuts to reach it, so the
    // sheet takes it itself when the content has nothing to focus.
    if (!focusNextPrevChild(true)) {
        setFocus(Qt::OtherFocusReason);
    }
    animateTo(1.0, false);
}

void BottomSheet::close(const QVariant& result) {
    if (m_closing) {
        return;
    }
    m_closing = true;
    m_result = result;
    // A sheet that was never opened has nothing to slide, so it finishes at once; closed() is then
    // emitted before close() returns.
    if (!m_open) {
        finishClose();
        return;
    }
    animateTo(0.0, true);
}

void BottomSheet::dismiss() {
    if (m_closing || m_asking) {
        return;
    }
    if (!holdsUnsavedInput()) {
        close();
        return;
    }
    m_asking = true;
    // The answer may come after the sheet has gone, so the callback checks a guarded pointer
    // instead of relying on a plain `this`.
    QPointer<BottomSheet> self(this);
    Dialogs::confirm(this, m_question.title, m_question.text, m_question.discardText, m_question.keepText,
                     [self](bool discard) {
                         if (!self) {
                             return;
                         }
                         self->m_asking = false;
                         if (discard) {
                             self->close();
                         }
                     });
}

void BottomSheet::setUnsavedInput(std::function<bool()> hasUnsavedInput, const DiscardQuestion& question) {
    // The function is called each time a dismissal has to be decided, so it must stay callable for
    // as long as the sheet lives; an empty one counts as no unsaved input.
    m_hasUnsavedInput = std::move(hasUnsavedInput);
    m_question = question;
}

bool BottomSheet::holdsUnsavedInput() const {
    return m_hasUnsavedInput && m_hasUnsavedInput();
}

double BottomSheet::heightFraction() const {
    const int total = windowHeight();
    return total > 0 ? double(panelHeight()) / total : 0.0;
}

void BottomSheet::setProgress(qreal progress) {
    m_progress = std::clamp<qreal>(progress, 0.0, 1.0);
    layoutPanel();
    update();
}

int BottomSheet::windowHeight() const {
    return height();
}

int BottomSheet::panelHeight() const {
    const int total = windowHeight();
    const int most = int(std::lround(m_options.maxFraction * total));
    if (m_options.draggable) {
        return std::clamp(int(std::lround(m_fraction * total)), 0, most);
    }
    const int panelWidth = std::min(width(), OverlayStyle::kSheetMaxWidth);
    // Wrapped content needs its height worked out for the real panel width; its size hint alone
    // may assume another width.
    const int wanted =
        m_panel->hasHeightForWidth() ? m_panel->heightForWidth(panelWidth) : m_panel->sizeHint().height();
    return std::min(wanted, most);
}

void BottomSheet::layoutPanel() {
    const int panelWidth = std::min(width(), OverlayStyle::kSheetMaxWidth);
    const int panelH = panelHeight();
    // The panel keeps its full height and only its position moves. In an 800 pixel window, a 400
    // pixel panel at progress 0.25 shows 100 pixels and starts at y 700; the rest lies below the
    // edge.
    const int shown = int(std::lround(panelH * m_progress));
    m_panel->setGeometry((width() - panelWidth) / 2, height() - shown, panelWidth, panelH);
}

void BottomSheet::animateTo(qreal target, bool closing) {
    if (m_animation) {
        // Stopping early does not emit finished(), and the new run starts from the current
        // progress, so closing a half-open sheet continues from where it is.
        m_animation->stop();
    }
    if (m_options.animation.count() <= 0 || !isVisible()) {
        setProgress(target);
        if (closing) {
            finishClose();
        }
        return;
    }
    auto* animation = new QPropertyAnimation(this, "progress", this);
    animation->setDuration(int(m_options.animation.count()));
    animation->setStartValue(m_progress);
    animation->setEndValue(target);
    animation->setEasingCurve(closing ? QEasingCurve::InCubic : QEasingCurve::OutCubic);
    if (closing) {
        connect(animation, &QAbstractAnimation::finished, this, &BottomSheet::finishClose);
    }
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void BottomSheet::finishClose() {
    // The order matters to receivers of closed(): the sheet is already hidden and no longer open,
    // yet still exists, because deleteLater() waits for the event loop.
    QWidget::hide();
    if (m_previousFocus) {
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    }
    m_open = false;
    emit closed(m_result);
    deleteLater();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Resize) {
        setGeometry(m_window->rect());
        layoutPanel();
    } else if (watched == m_handle) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            handleDrag(event);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BottomSheet::handleDrag(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int total = windowHeight();
    if (total <= 0 || m_closing) {
        return;
    }
    // Global positions: the handle moves with the panel while it is dragged.
    const qreal y = mouse->globalPosition().y();
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        if (m_animation) {
            m_animation->stop();
            // A closing sheet returned above, so only the opening slide can be cut short here; it
            // jumps to fully up so that the drag works on the whole height.
            setProgress(1.0);
        }
        m_dragging = true;
        m_dragStartY = y;
        m_dragStartFraction = heightFraction();
    } else if (event->type() == QEvent::MouseMove && m_dragging) {
        // In an 800 pixel window, dragging 80 pixels down from 0.5 gives 0.4. The lower limit is 0
        // and not minFraction, so the panel can be pulled below the minimum for the release to
        // judge.
        m_fraction = std::clamp(m_dragStartFraction - (y - m_dragStartY) / total, 0.0, m_options.maxFraction);
        layoutPanel();
        update();
    } else if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
        m_dragging = false;
        if (m_fraction < m_options.minFraction) {
            if (m_options.dismissible && !holdsUnsavedInput()) {
                close();
                return;
            }
            // Springs back; with typed input the question decides whether it goes after all.
            m_fraction = m_options.minFraction;
            layoutPanel();
            update();
            if (m_options.dismissible) {
                dismiss();
            }
        }
    }
}

void BottomSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor scrim = QColor::fromRgba(OverlayStyle::kScrim);
    scrim.setAlphaF(float(scrim.alphaF() * m_progress));
    painter.fillRect(rect(), scrim);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(OverlayStyle::panelBackground(palette()));
    const int radius = OverlayStyle::kPanelRadius;
    // Extended downwards by the radius, so the lower rounded corners fall outside the sheet and
    // the panel looks square at the bottom edge.
    painter.drawRoundedRect(m_panel->geometry().adjusted(0, 0, 0, radius), radius, radius);
    if (m_handle) {
        const QRect area(m_handle->mapTo(this, QPoint(0, 0)), m_handle->size());
        QRect grip(0, 0, OverlayStyle::kHandleWidth, OverlayStyle::kHandleHeight);
        grip.moveCenter(area.center());
        painter.setBrush(OverlayStyle::handleColour(palette()));
        painter.drawRoundedRect(grip, grip.height() / 2.0, grip.height() / 2.0);
    }
}

void BottomSheet::mousePressEvent(QMouseEvent* event) {
    // The scrim is modal: a press outside the panel never reaches the window below.
    event->accept();
    const bool back = event->button() == Qt::BackButton;
    if ((back || !m_panel->geometry().contains(event->position().toPoint())) && m_options.dismissible) {
        dismiss();
    }
}

void BottomSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepted even when the sheet cannot be dismissed, so Esc does not travel on to the
        // window below.
        event->accept();
        if (m_options.dismissible) {
            dismiss();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BottomSheet::focusNextPrevChild(bool next) {
    // Tab and Backtab cycle inside the open sheet instead of wandering into the window below.
    QList<QWidget*> chain;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            chain.append(w);
        }
    }
    if (chain.isEmpty()) {
        return false;
    }
    const int index = chain.indexOf(QApplication::focusWidget());
    const int count = int(chain.size());
    // Adding count - 1 steps back without going negative: with three widgets, Backtab from 0 gives
    // (0 + 2) % 3 = 2, and Tab from 2 gives 0. With the focus elsewhere it starts at the first or
    // last.
    const int target = index < 0 ? (next ? 0 : count - 1) : (index + (next ? 1 : count - 1)) % count;
    chain.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void BottomSheet::closeEvent(QCloseEvent* event) {
    // QWidget::close() from outside takes the animated way, so closed() is still emitted once.
    event->ignore();
    // Goes to close() and not dismiss(), so no question is asked.
    close();
}
