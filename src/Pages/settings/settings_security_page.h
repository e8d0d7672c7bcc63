#pragma once

#include <QWidget>

// Security settings: pushed on the page stack without arguments.
class SettingsSecurityPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSecurityPage(QWidget* parent = nullptr);
};
