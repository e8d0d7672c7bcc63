#pragma once

#include <QWidget>

// Account settings: pushed on the page stack without arguments.
class SettingsAccountPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsAccountPage(QWidget* parent = nullptr);
};
