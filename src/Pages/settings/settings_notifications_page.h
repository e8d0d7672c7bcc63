#pragma once

#include <QWidget>

// Notification information: pushed on the page stack without arguments.
class SettingsNotificationsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsNotificationsPage(QWidget* parent = nullptr);
};
