#include "platform/device/device_preferences.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

DevicePreferences::DevicePreferences(const QString& filePath)
    : m_settings(filePath, QSettings::IniFormat) {}

QString DevicePreferences::filePath() const {
    return m_settings.fileName();
}

bool DevicePreferences::setString(const QString& key, const QString& value) {
    m_settings.setValue(key, value);
    return flush();
}

QString DevicePreferences::string(const QString& key, const QString& fallback) const {
    const QVariant value = m_settings.value(key);
    return value.isValid() ? value.toString() : fallback;
}

bool DevicePreferences::setBool(const QString& key, bool value) {
    m_settings.setValue(key, value);
    return flush();
}

bool DevicePreferences::boolean(const QString& key, bool fallback) const {
    // INI files hold texts; anything but a clear true/false keeps the fallback instead of
    // QVariant's "any non-empty text is true".
    const QString text = m_settings.value(key).toString().trimmed().toLower();
    if (text == u"true"_s)
        return true;
    if (text == u"false"_s)
        return false;
    return fallback;
}

bool DevicePreferences::contains(const QString& key) const {
    return m_settings.contains(key);
}

bool DevicePreferences::remove(const QString& key) {
    m_settings.remove(key);
    return flush();
}

bool DevicePreferences::flush() {
    // QSettings does not create missing folders on every platform; a failure here shows up in
    // status() after sync().
    QDir().mkpath(QFileInfo(m_settings.fileName()).absolutePath());
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
