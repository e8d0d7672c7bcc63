#pragma once

#include <QWidget>

class QPushButton;

// The dashboard's drawer: a panel at the window's trailing edge over a scrim, leading to the
// settings, the privacy policy and the sign-out. It only says what was chosen; the dashboard acts.
// A click on the scrim or Esc closes it.
//
// Object names: "profileDrawer", "drawerPanel", "drawerSettings", "drawerSignOut", "drawerPrivacy".
class ProfileDrawer : public QWidget {
    Q_OBJECT

public:
    explicit ProfileDrawer(QWidget* window);
    // Opens one over the window of `anyWidgetInWindow`.
    static ProfileDrawer* open(QWidget* anyWidgetInWindow);

    void closeDrawer();

signals:
    void settingsRequested();
    void signOutRequested();
    void privacyRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QWidget* m_panel = nullptr;
};
