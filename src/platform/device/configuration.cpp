/*
 * Reads the `.env` asset as UTF-8 and turns its lines into a key/value table; a file that cannot
 * be opened throws, while a line without a usable key is skipped.
 */
#include "platform/device/configuration.h"

#include "platform/device/app_paths.h"

#include <stdexcept>

#include <QFile>

using namespace Qt::StringLiterals;

Configuration Configuration::load() {
    QFile file(AppPaths::asset(u".env"_s));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("The configuration file .env could not be read");
    return parse(QString::fromUtf8(file.readAll()));
}

Configuration Configuration::parse(const QString& text) {
    Configuration config;
    for (const QString& rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Zero is refused as well as -1, so "=abc" does not store a value under an empty key.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // The size check keeps a lone quote, which both starts and ends with itself, from being
        // stripped as a pair.
        if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                                  (value.startsWith(u'\'') && value.endsWith(u'\''))))
            value = value.mid(1, value.size() - 2);
        // Inserting replaces, so the last of several lines with the same key wins.
        config.m_values.insert(line.left(eq).trimmed(), value);
    }
    return config;
}

QString Configuration::value(const QString& key, const QString& fallback) const {
    return m_values.value(key, fallback);
}
