#pragma once

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

// What the desktop's notification service asks of an application.
struct LocalNotifierSettings {
    QString appName;
    // The desktop entry's name without ".desktop", so the desktop shows the application's icon.
    QString desktopEntry;
    QString appIcon;
};

// Notifications shown on this device.
class LocalNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~LocalNotifier() override = default;

    virtual QCoro::Task<void> initialize(LocalNotifierSettings settings) = 0;
    // Whether a notification would be shown now.
    virtual QCoro::Task<bool> isAvailable() = 0;
    // Shows (or replaces) the notification `id`; returns at once, never blocks.
    virtual void show(int id, const QString& title, const QString& body, const QString& payload) = 0;
};
