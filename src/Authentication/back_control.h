#pragma once

#include <QObject>
#include <QPointer>

class Navigator;
class QToolButton;
class QWidget;

// The back button in the top start corner of a pushed account screen (the top right when the
// window is mirrored). It shows only while the screen is the navigator's top route with another
// route below it (a screen at the root has no way back).
class BackControl : public QObject {
    Q_OBJECT

public:
    explicit BackControl(QWidget* screen);

    QToolButton* button() const { return m_button; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QWidget* m_screen;
    QToolButton* m_button;
    QPointer<Navigator> m_navigator;
};
