#pragma once

#include "platform/ui/breakpoints.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QStackedLayout;
class QVBoxLayout;

// Holds a fixed set of page widgets and arranges them by its own width: side by side from
// `wideFrom` on, otherwise one above the other (Column) or one at a time (Stack). Crossing a
// breakpoint moves the same widgets into the other arrangement; it never recreates them, so what a
// user typed, selected or scrolled survives a resize.
class AdaptiveFrame : public QWidget {
    Q_OBJECT

public:
    enum class NarrowMode { Column, Stack };
    Q_ENUM(NarrowMode)

    explicit AdaptiveFrame(QWidget* parent = nullptr);

    void setBreakpoints(const Breakpoints& breakpoints);
    Breakpoints breakpoints() const { return m_breakpoints; }
    // The first width class that gets the wide arrangement (Medium by default).
    void setWideFrom(Breakpoint wideFrom);
    void setNarrowMode(NarrowMode mode);

    // Add a page; the frame takes ownership. `stretch` weighs it in the wide arrangement.
    void addPage(QWidget* page, int stretch = 1);
    QList<QWidget*> pages() const;

    // The page shown in the narrow Stack arrangement.
    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }

    Breakpoint breakpoint() const { return m_breakpoint; }
    bool isWide() const;
    // The widgets that hold the pages in each arrangement (for tests and styling).
    QWidget* narrowHost() const;
    QWidget* wideHost() const { return m_wideHost; }

signals:
    // The width class changed; the pages have already moved when the arrangement changed with it.
    void layoutChanged(Breakpoint breakpoint);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Page {
        QPointer<QWidget> widget;
        int stretch = 1;
    };

    void arrange();

    Breakpoints m_breakpoints;
    Breakpoint m_wideFrom = Breakpoint::Medium;
    NarrowMode m_narrowMode = NarrowMode::Column;
    Breakpoint m_breakpoint = Breakpoint::Compact;
    bool m_arrangedWide = false;
    bool m_arranged = false;
    int m_current = 0;
    QList<Page> m_pages;
    QStackedLayout* m_hosts = nullptr;
    QWidget* m_columnHost = nullptr;
    QWidget* m_stackHost = nullptr;
    QWidget* m_wideHost = nullptr;
    QVBoxLayout* m_column = nullptr;
    QStackedLayout* m_stack = nullptr;
    QHBoxLayout* m_row = nullptr;
    NarrowMode m_arrangedMode = NarrowMode::Column;
};
