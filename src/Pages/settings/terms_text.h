#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The texts of the terms of use: which keys make up each section, and which values fill the
// placeholders of which keys. A placeholder is filled only in the keys listed for it; anywhere
// else it shows as written, braces included.
namespace TermsText {

struct Values {
    QString app = QStringLiteral("Quenvar Tallyrow");
    QString company = QStringLiteral("Quenvar");
    QString jurisdiction = QStringLiteral("India");
    QString email;
    QString website;
    QString date = QStringLiteral("April 2026");
    // The current local year, in decimal digits.
    QString year;
};

struct Section {
    QString heading;
    QStringList paragraphs;
};

// The thirteen sections in order, by key.
const QList<Section>& sections();

// `text`, the translated text of `key`, with the placeholders listed for `key` filled.
QString fill(const QString& key, QString text, const Values& values);

// The translated text of `key` in the current language (the key itself when the table has none),
// filled.
QString text(const QString& key, const Values& values);

} // namespace TermsText
