#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPair>
#include <QString>
#include <qcoro/qcorotask.h>

class DevicePreferences;

// Placeholder values for LangService::t, applied in this order: {{u"name"_s, u"Ada"_s}, ...}.
using LangArgs = QList<QPair<QString, QString>>;

// The observable language code; `changed` fires only when the code really changes.
class LangNotifier : public QObject {
    Q_OBJECT
public:
    explicit LangNotifier(QObject* parent = nullptr);

    const QString& value() const { return m_value; }
    // Sets the code; emits changed() only when it differs from the one held.
    void setValue(const QString& code);

signals:
    void changed(const QString& code);

private:
    QString m_value;
};

// The texts of the user's language: one table in memory, loaded from "assets/lang/<code>.json",
// the choice kept as the device preference "app_lang". Every call runs on the UI thread.
class LangService {
public:
    LangService() = delete;

    // Where "app_lang" is kept (the application's preferences file; a temporary one in tests).
    // Without one the choice lives only in memory for this process.
    static void setPreferences(DevicePreferences* preferences);
    // The preferences file given above (the settings pages keep their choices there too); null
    // without one.
    static DevicePreferences* preferences();
    // A folder holding "<code>.json" tables instead of the application's assets; empty = assets.
    static void setTableFolder(const QString& folder);
    // Back to the state of a fresh process: no table, "en", notifier "en" (tests).
    static void reset();

    // Reads "app_lang" (absent = "en"), loads that table and publishes the loaded code.
    static QCoro::Task<void> init();
    // Loads the table of `code`; falls back to English, and fails only when English cannot be read.
    static QCoro::Task<void> load(QString code);
    // Stores `code` first, then loads it unless it is already loaded, then publishes `code`.
    static QCoro::Task<void> setLanguage(QString code);

    // The text of `key`; without one, `fallback`, else the key itself; then the placeholders
    // "{name}" of `args` are replaced in order. Never fails.
    static QString t(const QString& key, const LangArgs& args = {},
                     const std::optional<QString>& fallback = std::nullopt);

    // The code last requested or loaded.
    static QString currentLanguage();
    // Whether a table is held.
    static bool hasTable();
    // The observable code; the open screens follow it.
    static LangNotifier& langNotifier();

    // Whether `code` has the shape of a language code ("sw", "fil", "pt_BR", "zh-Hant"); only
    // such codes are turned into an asset path.
    static bool isLanguageCode(const QString& code);
    // The locale of the shown language, for dates, month and day names and figures: the
    // language's main region ("hi" → hi_IN, "ar" → ar_EG, which writes Arabic-Indic digits);
    // English (US) for a code the platform does not know.
    static QLocale locale();
    static QLocale localeOf(const QString& code);

    // The plural form of `count` in `code`, by the CLDR cardinal rules of the shipped languages
    // ("zero", "one", "two", "few", "many", "other"); Arabic uses all six, the others "one"
    // and "other".
    static QString pluralForm(const QString& code, qint64 count);
    // The text of "<key>_<form>" for `count` in the current language, "<key>_other" when the
    // table has no such form; "{count}" is `count` written by `figures`, then `args` apply.
    static QString plural(const QString& key, qint64 count, const LangArgs& args = {});
    static QString plural(const QString& key, qint64 count, const QLocale& figures,
                          const LangArgs& args = {});

    // `text` with every decimal digit (Latin, Arabic-Indic, …) written in the digits of
    // `figures`, so a date or a count shown beside an amount uses the amount's digits.
    static QString withDigitsOf(const QString& text, const QLocale& figures);
    // A whole count for a screen whose figures `figures` writes: grouped as the shown language
    // groups it while both write the same digits, otherwise wholly as `figures` writes it, so
    // Latin digits never stand beside the Arabic group separator.
    static QString count(qint64 value, const QLocale& figures);

    // The direction a language is written in ("ar", "ar_EG": right to left); screens mirror with it.
    static Qt::LayoutDirection direction(const QString& code);
};
