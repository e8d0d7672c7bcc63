#pragma once

#include <QWidget>

// The legal menu: pushed on the page stack without arguments.
class SettingsLegalPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsLegalPage(QWidget* parent = nullptr);
};
