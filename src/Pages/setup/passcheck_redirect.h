#pragma once

#include <QWidget>

// The waiting page that follows a successful setup: a centred spinner. After its first frame it
// replaces itself with the route "/Passcheckpage", so that a new session gate resolves the user.
class PasscheckRedirect : public QWidget {
    Q_OBJECT

public:
    explicit PasscheckRedirect(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_redirected = false;
};
