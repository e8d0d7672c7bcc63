/*
 * Keeps the translation table of one language in memory and turns keys into display text. The
 * table, its code and the in-memory choice sit in one process-wide state, while the notifier holds
 * its own copy of the code for listeners. A language change stores the choice, reads and checks
 * the JSON file, swaps the table in and then notifies. Lookups fetch a value, write numbers as the
 * file wrote them and fill the placeholders; plurals first pick a key by count. Until a table is
 * loaded, lookups give the fallback or the key.
 */
#include "services/lang_service.h"

#include "platform/device/app_paths.h"
#include "platform/device/device_preferences.h"

#include <cmath>
#include <stdexcept>

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

const QString kPreferenceKey = u"app_lang"_s;
const QString kEnglish = u"en"_s;

struct LangState {
    QJsonObject strings;
    // Keys whose value is a number written with a decimal point or an exponent: JSON decoding
    // forgets the difference between 1 and 1.0, the table's text keeps it.
    QSet<QString> fractionalNumbers;
    QString currentLanguage = kEnglish;
    // Borrowed, not owned: the object must stay alive until another pointer, or null, replaces it.
    DevicePreferences* preferences = nullptr;
    QString memoryChoice; // "app_lang" while no preferences file is given
    bool hasMemoryChoice = false;
    QString tableFolder;
};

// Built on the first call and shared from then on. Access is not locked, which is why the calls
// have to stay on one thread.
LangState& state() {
    static LangState instance;
    return instance;
}

struct Table {
    QJsonObject strings;
    QSet<QString> fractionalNumbers;
};

// Finds the top-level members whose number token has a fraction or an exponent. Runs only on
// text QJsonDocument has already accepted, so the scan can stay simple.
QSet<QString> fractionalNumberKeys(const QByteArray& text) {
    // For {"a":1,"b":1.0,"c":2e3} the result is b and c. Only members of the outermost object
    // count, since t() looks up no deeper keys.
    QSet<QString> keys;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    QString pendingKey;
    bool expectingKey = false;
    bool afterColon = false;
    auto readString = [&](qsizetype start) {
        qsizetype j = start + 1;
        // A backslash skips the character after it too, so an escaped quote does not end the
        // string.
        while (j < n && text[j] != '"')
            j += text[j] == '\\' ? 2 : 1;
        return j; // index of the closing quote
    };
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            const qsizetype end = readString(i);
            if (depth == 1 && expectingKey) {
                const QByteArray wrapped = '[' + text.mid(i, end - i + 1) + ']';
                pendingKey = QJsonDocument::fromJson(wrapped).array().at(0).toString();
                expectingKey = false;
            }
            afterColon = false;
            i = end + 1;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
            // The depth is already raised here, so this holds for the root brace alone. Later keys
            // of the root are announced by the commas at depth 1.
            expectingKey = depth == 1 && c == '{';
            afterColon = false;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',') {
            expectingKey = depth == 1;
        } else if (c == ':') {
            afterColon = depth == 1;
        } else if (afterColon && (c == '-' || (c >= '0' && c <= '9'))) {
            qsizetype j = i;
            bool fractional = false;
            // Takes the whole number token at once, sign and exponent included, so its later
            // characters are not examined as separate values.
            while (j < n && QByteArrayView("+-0123456789.eE").contains(text[j])) {
                fractional = fractional || text[j] == '.' || text[j] == 'e' || text[j] == 'E';
                ++j;
            }
            if (fractional)
                keys.insert(pendingKey);
            else
                keys.remove(pendingKey); // a later duplicate member wins, as in the decoded object
            afterColon = false;
            i = j;
            continue;
        } else if (afterColon && c > ' ') {
            // Reached by true, false and null. Such a later duplicate also replaces an earlier
            // fractional number under the same key.
            if (depth == 1)
                keys.remove(pendingKey);
            afterColon = false;
        }
        ++i;
    }
    return keys;
}

QString tablePath(const QString& code) {
    const QString& folder = state().tableFolder;
    if (!folder.isEmpty())
        return folder + u'/' + code + u".json"_s;
    return AppPaths::asset(u"assets/lang/"_s + code + u".json"_s);
}

// Reads one table; throws std::runtime_error when it is missing, not JSON or not an object.
Table readTable(const QString& code) {
    // The code becomes part of a file name, so its shape is checked before any path is built.
    if (!LangService::isLanguageCode(code))
        throw std::runtime_error("not a language code");
    QFile file(tablePath(code));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no translation table for " + code.toStdString());
    const QByteArray text = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("translation table " + code.toStdString() +
                                 " is not JSON: " + error.errorString().toStdString());
    if (!document.isObject())
        throw std::runtime_error("translation table " + code.toStdString() + " is not an object");
    // The scan needs the raw text as well, because the decoded object no longer tells 1 from 1.0.
    return Table{document.object(), fractionalNumberKeys(text)};
}

// Replaces the strings, the number marks and the code together: marks left from another table
// would make numbers print with the wrong form.
void install(Table table, const QString& code) {
    state().strings = std::move(table.strings);
    state().fractionalNumbers = std::move(table.fractionalNumbers);
    state().currentLanguage = code;
}

QString numberText(const QString& key, double value) {
    if (state().fractionalNumbers.contains(key)) {
        // A whole value keeps one decimal, as it was written ("1.0"); others their shortest digits.
        if (value == std::floor(value) && std::abs(value) < 1e21)
            return QString::number(value, 'f', 0) + u".0"_s;
        // 2.5 stays "2.5". Whole values from 1e21 up also come here and are written with an
        // exponent.
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    }
    // The limit lies just under the largest qint64, about 9.22e18, so the cast cannot overflow.
    // Larger whole numbers are printed from the double itself.
    if (std::abs(value) < 9.2e18)
        return QString::number(qint64(value));
    return QString::number(value, 'f', 0);
}

QString storedChoice() {
    LangState& s = state();
    if (s.preferences)
        return s.preferences->string(kPreferenceKey, kEnglish);
    return s.hasMemoryChoice ? s.memoryChoice : kEnglish;
}

void storeChoice(const QString& code) {
    LangState& s = state();
    if (!s.preferences) {
        s.memoryChoice = code;
        s.hasMemoryChoice = true;
        return;
    }
    // A failed write throws, which stops setLanguage before it touches the table or the notifier.
    if (!s.preferences->setString(kPreferenceKey, code))
        throw std::runtime_error("the language choice could not be stored");
}

} // namespace

LangNotifier::LangNotifier(QObject* parent)
    : QObject(parent)
    , m_value(kEnglish) {}

void LangNotifier::setValue(const QString& code) {
    if (code == m_value)
        return;
    // The new code is held before the signal goes out, so a slot that reads value() already sees
    // it.
    m_value = code;
    emit changed(m_value);
}

void LangService::setPreferences(DevicePreferences* preferences) {
    state().preferences = preferences;
}

DevicePreferences* LangService::preferences() {
    return state().preferences;
}

void LangService::setTableFolder(const QString& folder) {
    state().tableFolder = folder;
}

// The preferences pointer and the table folder stay as they were set. The notifier comes last, so
// listeners called by it find the state already cleared.
void LangService::reset() {
    LangState& s = state();
    s.strings = {};
    s.fractionalNumbers.clear();
    s.currentLanguage = kEnglish;
    s.memoryChoice.clear();
    s.hasMemoryChoice = false;
    langNotifier().setValue(kEnglish);
}

QCoro::Task<void> LangService::init() {
    const QString code = storedChoice();
    state().currentLanguage = code;
    co_await load(code);
    // Read back from the state, because load() may have fallen back and changed the code to "en".
    langNotifier().setValue(state().currentLanguage);
}

QCoro::Task<void> LangService::load(QString code) {
    try {
        // The table is read in full before anything is installed, so a failed read leaves the
        // previous table and code in place.
        install(readTable(code), code);
        co_return;
    } catch (const std::exception& error) {
        if (code == kEnglish)
            co_return; // no English table: keep whatever is held
        qDebug().noquote() << u"LangService: "_s + QString::fromUtf8(error.what()) + u"; using English"_s;
    }
    // This stands outside the try block, so a failure to read English here reaches the caller as
    // an exception.
    install(readTable(kEnglish), kEnglish);
}

QCoro::Task<void> LangService::setLanguage(QString code) {
    storeChoice(code);
    // The second test matters at the start, when the code is already "en" but no table is held:
    // choosing English must still load it.
    if (code == state().currentLanguage && !state().strings.isEmpty())
        co_return;
    co_await load(code);
    langNotifier().setValue(code);
}

// A null value counts as a missing key. Other values that are not strings are written out as text,
// with arrays and objects as compact JSON. Placeholders are filled in the fallback and in the bare
// key as well. With {a} set to "{b}" and then {b} set to "x", the text "{a}" becomes "x".
QString LangService::t(const QString& key, const LangArgs& args, const std::optional<QString>& fallback) {
    const QJsonValue value = state().strings.value(key);
    QString text;
    switch (value.type()) {
    case QJsonValue::String:
        text = value.toString();
        break;
    case QJsonValue::Bool:
        text = value.toBool() ? u"true"_s : u"false"_s;
        break;
    case QJsonValue::Double:
        text = numberText(key, value.toDouble());
        break;
    case QJsonValue::Array:
        text = QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        break;
    case QJsonValue::Object:
        text = QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        text = fallback.value_or(key);
        break;
    }
    // In order, each on the result of the ones before.
    for (const auto& [name, replacement] : args)
        text.replace(u'{' + name + u'}', replacement);
    return text;
}

QString LangService::currentLanguage() {
    return state().currentLanguage;
}

bool LangService::hasTable() {
    return !state().strings.isEmpty();
}

LangNotifier& LangService::langNotifier() {
    static LangNotifier notifier;
    return notifier;
}

QLocale LangService::locale() {
    return localeOf(state().currentLanguage);
}

QLocale LangService::localeOf(const QString& code) {
    // QLocale fills in the language's main region; a code it does not know gives C.
    const QLocale locale(code);
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString LangService::pluralForm(const QString& code, qint64 count) {
    // Drops the region or script, whichever sign separates it: "pt_BR" gives "pt" and "zh-Hant"
    // gives "zh".
    const QString language = code.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
    // The sign is ignored, so -1 takes the same form as 1.
    const qint64 n = count < 0 ? -count : count;
    if (language == u"ar"_s) {
        // Zero, one and two are matched on the whole count, few and many on its last two digits.
        // So 103 is "few" and 111 is "many", while 100, 101 and 102 fall through to "other".
        const qint64 tail = n % 100;
        if (n == 0)
            return u"zero"_s;
        if (n == 1)
            return u"one"_s;
        if (n == 2)
            return u"two"_s;
        if (tail >= 3 && tail <= 10)
            return u"few"_s;
        if (tail >= 11)
            return u"many"_s;
        return u"other"_s;
    }
    // French, Portuguese and Hindi count 0 with 1; English, Spanish and Swahili only 1.
    static const QStringList zeroIsOne{u"fr"_s, u"pt"_s, u"hi"_s};
    if (n == 1 || (n == 0 && zeroIsOne.contains(language)))
        return u"one"_s;
    return u"other"_s;
}

QString LangService::plural(const QString& key, qint64 count, const LangArgs& args) {
    return plural(key, count, locale(), args);
}

QString LangService::plural(const QString& key, qint64 count, const QLocale& figures, const LangArgs& args) {
    // The form follows the language of the texts, not `figures`, which only writes the number. In
    // English, key "task" gives "task_one" for 1 and "task_other" for 5.
    const QString formKey = key + u'_' + pluralForm(state().currentLanguage, count);
    const QString otherKey = key + u"_other"_s;
    // Without the form, "_other"; without either, the form's key shows, as t() shows a key.
    const QJsonObject& strings = state().strings;
    const QString form = strings.contains(formKey) || !strings.contains(otherKey) ? formKey : otherKey;
    // The count goes first, so "{count}" is already filled when the caller's pairs run and a pair
    // of that name cannot replace it.
    LangArgs all{{u"count"_s, figures.toString(count)}};
    all.append(args);
    return t(form, all);
}

QString LangService::count(qint64 value, const QLocale& figures) {
    const QLocale language = locale();
    // Digits and separators are one set: mixing the language's separators into another
    // script's digits gives "100٬000".
    if (language.zeroDigit() == figures.zeroDigit())
        return language.toString(value);
    return figures.toString(value);
}

QString LangService::withDigitsOf(const QString& text, const QLocale& figures) {
    // Read as a full code point, because some scripts have digits outside the 16-bit range, where
    // one digit takes two QChars.
    const QList<uint> zero = QStringView(figures.zeroDigit()).toUcs4();
    if (zero.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    for (const uint c : QStringView(text).toUcs4()) {
        // Any decimal digit, Latin or another script's, becomes the same digit of `figures`.
        const int value = QChar::category(c) == QChar::Number_DecimalDigit ? QChar::digitValue(c) : -1;
        // Unicode places the ten decimal digits of a script in a row, so adding the value to the
        // zero is enough: Arabic-Indic zero U+0660 plus 7 is U+0667.
        const char32_t out = value >= 0 ? char32_t(zero.first() + uint(value)) : char32_t(c);
        result += QString::fromUcs4(&out, 1);
    }
    return result;
}

// Region and case do not matter, and a language outside the list reads left to right.
Qt::LayoutDirection LangService::direction(const QString& code) {
    static const QStringList rightToLeft{u"ar"_s, u"fa"_s, u"he"_s, u"ur"_s};
    const QString language = code.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
    return rightToLeft.contains(language) ? Qt::RightToLeft : Qt::LeftToRight;
}

bool LangService::isLanguageCode(const QString& code) {
    // \A and \z bind the whole string, so a trailing newline fails too. No slash or dot fits the
    // shape, which keeps tablePath inside its folder.
    static const QRegularExpression shape(u"\\A[a-z]{2,3}([_-][A-Za-z0-9]{2,8})?\\z"_s);
    return shape.match(code).hasMatch();
}
