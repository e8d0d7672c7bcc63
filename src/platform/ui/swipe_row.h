#pragma once

#include <chrono>

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;

// A row that follows a horizontal mouse drag and is dismissed when let go past a share of its width
// (either way); short of that it springs back. The owner removes the row on dismissed().
class SwipeRow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset NOTIFY offsetChanged)

public:
    static constexpr double kDefaultThreshold = 0.4;
    static constexpr std::chrono::milliseconds kSpringDuration{180};

    // Takes ownership of `content`.
    explicit SwipeRow(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    void setThreshold(double fractionOfWidth) { m_threshold = fractionOfWidth; }
    double threshold() const { return m_threshold; }
    void setSwipeEnabled(bool enabled) { m_enabled = enabled; }
    bool isSwipeEnabled() const { return m_enabled; }
    bool isDismissed() const { return m_dismissed; }

    int offset() const { return m_offset; }
    void setOffset(int offset);

    // Slide out to the right and emit dismissed(), as a completed swipe does.
    void dismiss();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dismissed();
    void offsetChanged(int offset);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void animateTo(int offset, bool dismissing);

    QWidget* m_content = nullptr;
    QPointer<QPropertyAnimation> m_animation;
    double m_threshold = kDefaultThreshold;
    bool m_enabled = true;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_dismissed = false;
    QPointF m_pressAt;
    int m_pressOffset = 0;
    int m_offset = 0;
};
