/*
 * Looks up a fixed list of settings programs on the search path and launches the first that
 * starts, detached from this process.
 */
#include "platform/device/desktop_settings.h"

#include <QDebug>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

using namespace Qt::StringLiterals;

bool DesktopSettings::openNotificationSettings() {
    // Fixed programs and arguments only: nothing from outside reaches the command.
    const QList<std::pair<QString, QStringList>> tools{
        {u"gnome-control-center"_s, {u"notifications"_s}},
        {u"systemsettings"_s, {u"kcm_notifications"_s}},
        {u"xfce4-notifyd-config"_s, {}},
    };
    for (const auto& [program, arguments] : tools) {
        const QString path = QStandardPaths::findExecutable(program);
        // A tool that is installed but fails to start does not end the search; the next one is
        // tried.
        if (!path.isEmpty() && QProcess::startDetached(path, arguments))
            return true;
    }
    qDebug().noquote() << u"⚠️ [NotificationService] No notification settings found on this desktop"_s;
    return false;
}
