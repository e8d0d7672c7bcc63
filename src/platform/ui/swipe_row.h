#pragma once

#include <chrono>

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;

// A row that follows a horizontal mouse drag and is dismissed when let go past a share of its width
// (either way by default); short of that it springs back. The owner removes the row on dismissed().
//
// Options: the swipe may be limited to one direction (from the end toward the start of the layout
// direction), and the owner may ask before the row goes: with confirmation on, a swipe past the
// threshold holds the row where it was let go and emits dismissRequested(); resolveDismiss(true)
// then slides it out, resolveDismiss(false) springs it back.
class SwipeRow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset NOTIFY offsetChanged)

public:
    enum class Direction { Both, EndToStart };
    Q_ENUM(Direction)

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

    void setDirection(Direction direction) { m_direction = direction; }
    Direction direction() const { return m_direction; }
    void setConfirmDismiss(bool confirm) { m_confirm = confirm; }
    bool confirmsDismiss() const { return m_confirm; }
    // Waiting for resolveDismiss() after dismissRequested().
    bool isAwaitingConfirmation() const { return m_awaiting; }
    // Shown behind the content while it is moved aside (instead of the plain strip); takes ownership.
    void setBackground(QWidget* background);
    QWidget* background() const { return m_background; }

    int offset() const { return m_offset; }
    void setOffset(int offset);

    // Slide out (to the right, or toward the start for a one-direction row) and emit dismissed(), as
    // a completed swipe does.
    void dismiss();
    // As a completed swipe: asks through dismissRequested() when confirmation is on, else dismisses.
    void requestDismiss();
    // The owner's answer to dismissRequested(); ignored when nothing is awaiting one.
    void resolveDismiss(bool dismiss);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dismissed();
    void dismissRequested();
    // Pressed and released without a swipe.
    void tapped();
    void offsetChanged(int offset);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void animateTo(int offset, bool dismissing);
    // Where a dismissed row slides to: past the side it was moved toward.
    int outside() const;
    int clamped(int offset) const;

    QWidget* m_content = nullptr;
    QWidget* m_background = nullptr;
    QPointer<QPropertyAnimation> m_animation;
    double m_threshold = kDefaultThreshold;
    bool m_enabled = true;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_dismissed = false;
    bool m_confirm = false;
    bool m_awaiting = false;
    Direction m_direction = Direction::Both;
    QPointF m_pressAt;
    int m_pressOffset = 0;
    int m_offset = 0;
};
