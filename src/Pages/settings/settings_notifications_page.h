#pragma once

#include <functional>

#include <QWidget>

// Notification information: pushed on the page stack without arguments. One button opens the
// desktop's notification settings; four rows say which notifications the application sends. The
// page stores no choice of its own.
class SettingsNotificationsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsNotificationsPage(QWidget* parent = nullptr);
    // `openSettings` is what the button does (the desktop's notification settings by default).
    explicit SettingsNotificationsPage(std::function<void()> openSettings, QWidget* parent = nullptr);

private:
    std::function<void()> m_openSettings;
};
