#pragma once

#include <QWidget>

class QAbstractScrollArea;
class QVariantAnimation;

// Wraps a scroll area: dragging its content down while it is scrolled to the top, past a threshold,
// or pressing F5 asks for a refresh. A busy indicator shows until endRefresh(); requests made while
// busy are ignored.
class PullToRefresh : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultThreshold = 80;
    static constexpr int kIndicatorHeight = 40;

    // Takes ownership of `area` and places it inside.
    explicit PullToRefresh(QAbstractScrollArea* area, QWidget* parent = nullptr);

    QAbstractScrollArea* area() const { return m_area; }
    QWidget* indicator() const { return m_indicator; }

    void setThreshold(int pixels) { m_threshold = pixels; }
    int threshold() const { return m_threshold; }

    bool isRefreshing() const { return m_refreshing; }
    // How far the content is pulled now, in pixels (0 when not dragging).
    int pullDistance() const { return m_pull; }

    // Start a refresh as if the user had asked; false when one is already running.
    bool requestRefresh();
    void endRefresh();

signals:
    void refreshRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool atTop() const;
    void setPull(int pixels);

    QAbstractScrollArea* m_area = nullptr;
    QWidget* m_indicator = nullptr;
    QVariantAnimation* m_spin = nullptr;
    int m_threshold = kDefaultThreshold;
    bool m_refreshing = false;
    bool m_armed = false;
    qreal m_startY = 0;
    int m_pull = 0;
};
