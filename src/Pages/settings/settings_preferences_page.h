#pragma once

#include <QWidget>

// Preferences: pushed on the page stack without arguments.
class SettingsPreferencesPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPreferencesPage(QWidget* parent = nullptr);
};
