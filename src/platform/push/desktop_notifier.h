#pragma once

#include "platform/push/local_notifier.h"

#include <QHash>

// Local notifications through the desktop's notification service (org.freedesktop.Notifications
// on the session bus). Every call is asynchronous; without the service nothing is shown and
// nothing fails.
class DesktopNotifier : public LocalNotifier {
    Q_OBJECT
public:
    // How long isAvailable() waits for the service's answer.
    static constexpr int probeTimeoutMs = 2000;

    explicit DesktopNotifier(QObject* parent = nullptr);

    QCoro::Task<void> initialize(LocalNotifierSettings settings) override;
    QCoro::Task<bool> isAvailable() override;
    void show(int id, const QString& title, const QString& body, const QString& payload) override;

private:
    LocalNotifierSettings m_settings;
    // The service picks its own ids; ours map to them so a second show() replaces the first.
    QHash<int, uint> m_serverIds;
    // Whether the service reads markup in bodies (most do), so message text is escaped for it.
    bool m_bodyMarkup = true;
};
