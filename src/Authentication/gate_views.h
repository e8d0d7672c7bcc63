#pragma once

#include <chrono>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;
class QVariantAnimation;

// The session gate's own views: the entrance transitions, the splash with its animations, and
// the error view with its retry button.

// Shows one child and brings it in once, the first time it is shown: a fade (ease-out) and,
// when `slideFraction` is above zero, a rise from that part of its height below (ease-out cubic).
class EntranceTransition : public QWidget {
    Q_OBJECT

public:
    EntranceTransition(QWidget* child, std::chrono::milliseconds duration, double slideFraction,
                       QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // 0 before the entrance, 1 once it has ended.
    double progress() const { return m_progress; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(double progress);

    QWidget* m_child;
    std::chrono::milliseconds m_duration;
    double m_slide;
    double m_progress = 0.0;
    bool m_started = false;
    QPointer<QVariantAnimation> m_animation;
};

// The gate's routed views come in with a 400 ms fade.
class FadeRoute : public EntranceTransition {
    Q_OBJECT

public:
    explicit FadeRoute(QWidget* child, QWidget* parent = nullptr);
};

// The splash and the error view come in over 500 ms, rising from 5 % of their height.
class SplashTransition : public EntranceTransition {
    Q_OBJECT

public:
    explicit SplashTransition(QWidget* child, QWidget* parent = nullptr);
};

// Three dots that light up one after another, a third of the 1200 ms cycle apart.
class AnimatedDots : public QWidget {
    Q_OBJECT

public:
    explicit AnimatedDots(QWidget* parent = nullptr);

    // The triangle 0 → 1 → 0 over p in [0, 0.5]; 0 outside.
    static double bell(double p);
    // Dot i's phase in a cycle position c in [0, 1).
    static double phase(double cycle, int index);
    static double opacity(double cycle, int index);
    static double scale(double cycle, int index);

    void setCycle(double cycle);
    void setOpacity(double opacity);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_cycle = 0.0;
    double m_opacity = 1.0;
};

// The splash's logo: a circular badge with a wallet icon and two pulsing rings behind it.
class SplashLogo : public QWidget {
    Q_OBJECT

public:
    explicit SplashLogo(QWidget* parent = nullptr);

    // Scale and opacity of a ring at a cycle position; the second ring runs 0.3 ahead.
    struct Ring {
        double scale;
        double opacity;
    };
    static Ring firstRing(double cycle);
    static Ring secondRing(double cycle);

    void setState(double logoProgress, double ringCycle);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_logo = 0.0;
    double m_cycle = 0.0;
};

// The splash: logo, "Finance", the loading text, the dots and the tagline, over three faint circles.
class LoadingView : public QWidget {
    Q_OBJECT

public:
    explicit LoadingView(QWidget* parent = nullptr);
    ~LoadingView() override;

    // Whether its animations are running (they stop while hidden and when it is destroyed).
    bool isAnimating() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    SplashLogo* m_logo;
    QLabel* m_title;
    QLabel* m_loading;
    AnimatedDots* m_dots;
    QLabel* m_tagline;
    QTimer* m_frames;
    QElapsedTimer m_clock;
    bool m_everShown = false;
};

// A full-width button with a refresh icon. Pressing scales it to 0.95; a completed tap plays the
// press to its end and back before it reports `tapped`.
class RetryButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit RetryButton(const QString& text, QWidget* parent = nullptr);
    ~RetryButton() override;

    QSize sizeHint() const override;
    // 0 at rest, 1 fully pressed.
    double pressProgress() const { return m_press; }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void runTo(double target);
    void onAnimationFinished();

    QVariantAnimation* m_animation;
    double m_press = 0.0;
    double m_target = 0.0;
    bool m_released = true;
    bool m_tapPending = false;
    bool m_focusRing = false;
};

// The one view of every resolution failure: a no-connection badge, a title, a text, the retry
// button and a hint; it rises in from 8 % of its height over 500 ms. Not the shared ErrorView: its
// column rises in as one, and its retry reports only after the press animation has played.
class GateErrorView : public QWidget {
    Q_OBJECT

public:
    explicit GateErrorView(QWidget* parent = nullptr);

    RetryButton* retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    RetryButton* m_retry;
};
