#pragma once

#include <QWidget>

class QVariantAnimation;

// The small green dot in the header that pulses while the page is open.
class PulsingDot : public QWidget {
    Q_OBJECT

public:
    explicit PulsingDot(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_anim = nullptr;
};

// Three teal dots that bob one after the other while the coach is answering.
class TypingDots : public QWidget {
    Q_OBJECT

public:
    explicit TypingDots(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_anim = nullptr;
};
