/*
 * Moves one set of pages between three hosts, a column, a stack and a row, of which the outer
 * stacked layout shows one at a time. Resizes that cross a breakpoint, new pages and setting
 * changes all end in arrange(), which reads the stored width class, wide threshold and narrow
 * mode, so these must be updated before it is called. It returns early while the arrangement in
 * place still fits. layoutChanged goes out after the pages have moved.
 */
#include "platform/ui/adaptive_frame.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AdaptiveFrame::AdaptiveFrame(QWidget* parent)
    : QWidget(parent)
    , m_hosts(new QStackedLayout(this))
    , m_columnHost(new QWidget(this))
    , m_stackHost(new QWidget(this))
    , m_wideHost(new QWidget(this)) {
    setObjectName(u"adaptiveFrame"_s);
    m_columnHost->setObjectName(u"adaptiveFrameColumn"_s);
    m_stackHost->setObjectName(u"adaptiveFrameStack"_s);
    m_wideHost->setObjectName(u"adaptiveFrameRow"_s);
    m_column = new QVBoxLayout(m_columnHost);
    m_stack = new QStackedLayout(m_stackHost);
    m_row = new QHBoxLayout(m_wideHost);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_hosts->addWidget(m_columnHost);
    m_hosts->addWidget(m_stackHost);
    m_hosts->addWidget(m_wideHost);
    m_breakpoint = m_breakpoints.classify(width());
}

QWidget* AdaptiveFrame::narrowHost() const {
    return m_narrowMode == NarrowMode::Stack ? m_stackHost : m_columnHost;
}

void AdaptiveFrame::setBreakpoints(const Breakpoints& breakpoints) {
    m_breakpoints = breakpoints;
    const Breakpoint now = m_breakpoints.classify(width());
    const bool changed = now != m_breakpoint;
    m_breakpoint = now;
    arrange();
    if (changed) {
        emit layoutChanged(m_breakpoint);
    }
}

void AdaptiveFrame::setWideFrom(Breakpoint wideFrom) {
    m_wideFrom = wideFrom;
    arrange();
}

void AdaptiveFrame::setNarrowMode(NarrowMode mode) {
    m_narrowMode = mode;
    arrange();
}

void AdaptiveFrame::addPage(QWidget* page, int stretch) {
    if (!page) {
        return;
    }
    m_pages.append({page, stretch});
    // Clearing the flag forces arrange() past its early return, so the new page is placed although
    // the arrangement stays the same.
    m_arranged = false;
    arrange();
}

QList<QWidget*> AdaptiveFrame::pages() const {
    QList<QWidget*> widgets;
    for (const Page& page : m_pages) {
        if (page.widget) {
            widgets.append(page.widget);
        }
    }
    return widgets;
}

void AdaptiveFrame::setCurrentIndex(int index) {
    // With three pages an index of 5 becomes 2, and with none it becomes 0. The index is kept
    // while wide and applied when the stack fills again.
    m_current = std::clamp(index, 0, std::max(int(m_pages.size()) - 1, 0));
    if (m_stack->count() > 0) {
        m_stack->setCurrentIndex(std::min(m_current, m_stack->count() - 1));
    }
}

bool AdaptiveFrame::isWide() const {
    // Relies on the enum being declared from narrow to wide.
    return int(m_breakpoint) >= int(m_wideFrom);
}

void AdaptiveFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const Breakpoint now = m_breakpoints.classify(event->size().width());
    if (now == m_breakpoint) {
        return;
    }
    m_breakpoint = now;
    arrange();
    emit layoutChanged(m_breakpoint);
}

void AdaptiveFrame::arrange() {
    const bool wide = isWide();
    // The narrow mode counts only while narrow. With the defaults, going from 700 to 1100 pixels
    // changes Medium to Expanded but stays wide, so no page moves.
    if (m_arranged && wide == m_arrangedWide && (wide || m_narrowMode == m_arrangedMode)) {
        return;
    }
    m_arranged = true;
    m_arrangedWide = wide;
    m_arrangedMode = m_narrowMode;

    // Moving a widget to another parent drops the keyboard focus; give it back afterwards.
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused && !isAncestorOf(focused)) {
        focused = nullptr;
    }

    QWidget* host = wide ? m_wideHost : narrowHost();
    for (const Page& page : std::as_const(m_pages)) {
        QWidget* widget = page.widget;
        if (!widget) {
            continue;
        }
        if (QWidget* old = widget->parentWidget(); old && old != host && old->layout()) {
            old->layout()->removeWidget(widget);
        }
        widget->setParent(host);
        if (wide) {
            m_row->addWidget(widget, page.stretch);
        } else if (m_narrowMode == NarrowMode::Column) {
            m_column->addWidget(widget, page.stretch);
        } else {
            m_stack->addWidget(widget);
        }
        // setParent() hides a widget that changes parent, so the box layouts need it shown again;
        // in the stack the layout decides which page is visible.
        if (wide || m_narrowMode == NarrowMode::Column) {
            widget->show();
        }
    }
    if (!wide && m_narrowMode == NarrowMode::Stack) {
        setCurrentIndex(m_current);
    }
    m_hosts->setCurrentWidget(host);
    // A page that is not the current one in the stack is hidden, and the focus is not forced into
    // it.
    if (focused && focused->isVisible()) {
        focused->setFocus(Qt::OtherFocusReason);
    }
}
