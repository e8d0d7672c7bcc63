#pragma once

#include <QString>
#include <QWidget>

// The language sheet's content: one row per offered language with its two-letter badge, its own
// name in its own script and, below it, its name in the shown language; the current one marked. A choice is
// reported with chosen(); the sheet's owner closes it.
class SettingsPreferencesLanguageSheet : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPreferencesLanguageSheet(const QString& current, QWidget* parent = nullptr);

    // The shown name of an offered language; any other code is shown as it stands.
    static QString languageName(const QString& code);
    // An offered language's name as its speakers write it ("हिन्दी"); any other code as it stands.
    static QString nativeName(const QString& code);
    // The code upper-cased, cut to its first two characters.
    static QString badge(const QString& code);

signals:
    void chosen(const QString& code);
};
