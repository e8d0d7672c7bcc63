#pragma once

#include <QSettings>
#include <QString>

// Key-value preferences kept on the device in one INI file. Setters report whether the value
// reached the file, so a caller can tell the user a choice was not kept.
class DevicePreferences {
public:
    // Opens (or later creates) the INI file at `filePath`; its folder is created on first write.
    explicit DevicePreferences(const QString& filePath);

    // The file the preferences live in.
    QString filePath() const;

    // Stores a text; false when the file could not be written.
    bool setString(const QString& key, const QString& value);
    // The stored text, or `fallback` when the key is absent.
    QString string(const QString& key, const QString& fallback = {}) const;

    // Stores a boolean; false when the file could not be written.
    bool setBool(const QString& key, bool value);
    // The stored boolean, or `fallback` when the key is absent or holds something else.
    bool boolean(const QString& key, bool fallback = false) const;

    // Whether the key holds a value.
    bool contains(const QString& key) const;
    // Removes the key; false when the file could not be written.
    bool remove(const QString& key);

private:
    bool flush();

    QSettings m_settings;
};
