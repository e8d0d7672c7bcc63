#pragma once

#include <QWidget>

// Support contacts: pushed on the page stack without arguments.
class SettingsSupportPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSupportPage(QWidget* parent = nullptr);
};
