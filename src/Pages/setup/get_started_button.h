#pragma once

#include <QAbstractButton>

class BusySpinner;
class SetupTween;

// The setup's full-width submit button: a gradient with a soft shadow and "Get Started 🚀". While
// loading it shows a small white spinner instead and ignores clicks and keys.
class GetStartedButton : public QAbstractButton {
    Q_OBJECT

public:
    GetStartedButton(QColor shadow, QColor gradientFrom, QColor gradientTo, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_shadow;
    QColor m_from;
    QColor m_to;
    bool m_loading = false;
    BusySpinner* m_spinner;
    SetupTween* m_scale;
};
