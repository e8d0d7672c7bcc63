#pragma once

#include <QHash>
#include <QString>

// The installation's configuration: the `.env` asset's key=value lines ("url", "apikey", and the
// other installation values such as the community administrator's address).
class Configuration {
public:
    // Reads `.env` from the configuration folder, else the shipped copy. Throws std::runtime_error
    // when it cannot be read.
    static Configuration load();
    static Configuration parse(const QString& text);

    QString value(const QString& key, const QString& fallback = {}) const;
    bool contains(const QString& key) const { return m_values.contains(key); }

private:
    QHash<QString, QString> m_values;
};
