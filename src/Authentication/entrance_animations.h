#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QTimer;
class QVariantAnimation;

// The entrance of the sign-in and sign-up screens: the content fades and slides in, the logo scales
// in, the form follows, and the glows breathe for as long as the screen lives.
//
// Each controller runs from 0 to 1; the getters give the eased values the screens draw with. With the
// navigator's animations off (tests, screenshots) every value starts at its end.
//
// The glow is slow: it is not run by the animation clock at every frame but by its own timer at
// `AuthTheme::glowFrameInterval`, which sets the time of one forward-and-back curve
// ("glowAnimation", never started itself). It rests while the screen is hidden or its window is
// not exposed (minimised, covered) and goes on from where it was.
class EntranceAnimations : public QObject {
    Q_OBJECT

public:
    explicit EntranceAnimations(QWidget* screen);
    ~EntranceAnimations() override;

    // Starts the fade at once, the logo after 100 ms and the form after 300 ms (each only while
    // the screen lives), and the endless glow.
    void start();

    // The glow repaints the screen continuously; it rests while the screen is covered.
    void setGlowRunning(bool running);
    bool isGlowRunning() const;

    double fade() const;      // _fadeAnim: 0 → 1
    double slide() const;     // _slideAnim: vertical offset, −0.04 → 0 of the content's height
    double logoScale() const; // _logoScale: 0.6 → 1, elastic
    double formFade() const;  // _formFade: 0 → 1
    double formSlide() const; // _formSlide: 0.08 → 0 of the form's height
    double glow() const;      // _glowAnim: 0.3 ↔ 0.7

signals:
    void fadeChanged();
    void logoChanged();
    void formChanged();
    void glowChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void glowTick();
    void pauseGlow();
    void resumeGlow();
    bool windowExposed() const;

    QPointer<QWidget> m_screen;
    QVariantAnimation* m_fadeCtrl = nullptr;
    QVariantAnimation* m_logoCtrl = nullptr;
    QVariantAnimation* m_formCtrl = nullptr;
    QVariantAnimation* m_glowCtrl = nullptr;
    QTimer* m_glowTimer = nullptr;
    QElapsedTimer m_glowClock;
    int m_glowPhase = 0; // the curve's time when the clock last started
    QPointer<QObject> m_watchedWindow;
    bool m_glowWanted = true;
};

// Holds one content widget and shows it with an opacity and a vertical offset given as a fraction
// of its own height, as the entrance animations move it.
class EntranceFrame : public QWidget {
    Q_OBJECT

public:
    explicit EntranceFrame(QWidget* content, QWidget* parent = nullptr);

    void setState(double opacity, double offsetFraction);
    QWidget* content() const { return m_content; }
    // The width the frame asks for when there is room (a column that grows up to its maximum).
    void setPreferredWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* m_content;
    QGraphicsOpacityEffect* m_effect;
    double m_offset = 0.0;
    int m_preferredWidth = 0;
};
