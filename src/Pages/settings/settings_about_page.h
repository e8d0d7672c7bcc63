#pragma once

#include <QWidget>

// About the application: pushed on the page stack without arguments.
class SettingsAboutPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsAboutPage(QWidget* parent = nullptr);
};
