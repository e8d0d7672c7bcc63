#pragma once

#include <QWidget>

// The settings hub: pushed on the page stack without arguments.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
};
