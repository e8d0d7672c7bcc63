/*
 * Reads the currency catalogue from a bundled JSON asset into one list shared by the whole process
 * and answers lookups from it. load fills the list through parseCatalogue, which has
 * CurrencyInfo::fromMap check each entry; one bad entry rejects the whole catalogue. Lookups do
 * not trigger loading, so before a successful load they find nothing.
 */
#include "services/currency_service.h"

#include "platform/device/app_paths.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace {

// The list is created on first use, and the mutable reference is what lets load replace its
// content.
QList<CurrencyInfo>& catalogue() {
    static QList<CurrencyInfo> entries;
    return entries;
}

// A missing member yields an undefined value, which is not a string, so it fails like a wrong
// type. An empty text passes, as "symbol_native" may need.
QString requiredText(const QJsonObject& entry, const QString& member) {
    const QJsonValue value = entry.value(member);
    if (!value.isString())
        throw std::invalid_argument("currency entry: \"" + member.toStdString() + "\" must be a text");
    return value.toString();
}

void requireInteger(const QJsonObject& entry, const QString& member) {
    // JSON numbers all decode as doubles: 2 and 2.0 look alike here and both pass; 2.5 and "2"
    // do not.
    const QJsonValue value = entry.value(member);
    const double number = value.toDouble();
    if (!value.isDouble() || !std::isfinite(number) || number != std::trunc(number))
        throw std::invalid_argument("currency entry: \"" + member.toStdString() + "\" must be an integer");
}

} // namespace

CurrencyInfo::CurrencyInfo(QString code, QString name, QString symbol, QString symbolNative)
    : m_code(std::move(code))
    , m_name(std::move(name))
    , m_symbol(std::move(symbol))
    , m_symbolNative(std::move(symbolNative)) {}

CurrencyInfo CurrencyInfo::fromMap(const QJsonObject& entry) {
    // The order in which these four arguments are evaluated is unspecified, so with two bad texts
    // either may be the one reported.
    CurrencyInfo info(requiredText(entry, u"code"_s), requiredText(entry, u"name"_s),
                      requiredText(entry, u"symbol"_s), requiredText(entry, u"symbol_native"_s));
    requireInteger(entry, u"decimal_digits"_s);
    return info;
}

const QString& CurrencyInfo::displaySymbol() const {
    return m_symbolNative.isEmpty() ? m_symbol : m_symbolNative;
}

QString CurrencyInfo::toString() const {
    return m_code + u" — "_s + m_name + u" ("_s + displaySymbol() + u')';
}

QList<CurrencyInfo> CurrencyService::parseCatalogue(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::invalid_argument("currencies: not JSON: " + error.errorString().toStdString());
    // An array is valid JSON and passes the parse check, so it has to be refused here.
    if (!document.isObject())
        throw std::invalid_argument("currencies: the top level must be an object");
    // QJsonObject iterates by member name, not document order; with every entry checked and the
    // list sorted afterwards only the first error reported can differ.
    const QJsonObject object = document.object();
    QList<CurrencyInfo> entries;
    entries.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject())
            throw std::invalid_argument("currencies: every entry must be an object");
        entries.append(CurrencyInfo::fromMap(it.value().toObject()));
    }
    // Code units, case significant: QString's operator< compares UTF-16 values.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CurrencyInfo& a, const CurrencyInfo& b) { return a.name() < b.name(); });
    return entries;
}

QCoro::Task<void> CurrencyService::load() {
    // An empty list stands for not loaded, so an asset containing no entries would be read again
    // on each call.
    if (!catalogue().isEmpty())
        co_return;
    QFile file(AppPaths::asset(u"assets/currencies.json"_s));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("currencies: the catalogue asset cannot be read");
    // The assignment happens only after parsing has succeeded, so an exception leaves the shared
    // list untouched.
    catalogue() = parseCatalogue(file.readAll());
}

const QList<CurrencyInfo>& CurrencyService::all() {
    return catalogue();
}

// Both sides are upper-cased, so "tzs" finds "TZS". The result is a copy, independent of the list.
std::optional<CurrencyInfo> CurrencyService::findByCode(const QString& code) {
    const QString wanted = code.toUpper();
    for (const CurrencyInfo& entry : catalogue()) {
        if (entry.code().toUpper() == wanted)
            return entry;
    }
    return std::nullopt;
}

QList<CurrencyInfo> CurrencyService::search(const QString& query) {
    if (query.isEmpty())
        return catalogue();
    // Lower-cased once before the loop. Matches keep the catalogue's name order and are not ranked
    // by which field matched.
    const QString needle = query.toLower();
    QList<CurrencyInfo> matches;
    for (const CurrencyInfo& entry : catalogue()) {
        if (entry.code().toLower().contains(needle) || entry.name().toLower().contains(needle) ||
            entry.symbol().toLower().contains(needle) || entry.symbolNative().toLower().contains(needle))
            matches.append(entry);
    }
    return matches;
}
