#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// One currency of the catalogue; an immutable value.
class CurrencyInfo {
public:
    CurrencyInfo(QString code, QString name, QString symbol, QString symbolNative);

    // Reads one entry of "assets/currencies.json": the texts "code", "name", "symbol",
    // "symbol_native" and the integer "decimal_digits" (checked, not kept). A missing or ill-typed
    // member throws std::invalid_argument.
    static CurrencyInfo fromMap(const QJsonObject& entry);

    const QString& code() const { return m_code; }
    const QString& name() const { return m_name; }
    const QString& symbol() const { return m_symbol; }
    // May be empty.
    const QString& symbolNative() const { return m_symbolNative; }
    // The native symbol when there is one, else the symbol.
    const QString& displaySymbol() const;
    // "TZS — Tanzanian Shilling (TSh)".
    QString toString() const;

    bool operator==(const CurrencyInfo& other) const = default;

private:
    QString m_code;
    QString m_name;
    QString m_symbol;
    QString m_symbolNative;
};

// The currencies a user can choose, read once from "assets/currencies.json" and kept sorted by name
// for the life of the process. Talks to no backend.
class CurrencyService {
public:
    CurrencyService() = delete;

    // Reads and sorts the catalogue unless it is already filled. On failure it throws and the
    // catalogue stays as it was (empty), so the next call reads again.
    static QCoro::Task<void> load();
    // The catalogue in name order; empty before a successful load.
    static const QList<CurrencyInfo>& all();
    // The first entry whose code equals `code` ignoring case.
    static std::optional<CurrencyInfo> findByCode(const QString& code);
    // The entries whose code, name, symbol or native symbol contains `query` ignoring case (not
    // trimmed); an empty query gives the whole catalogue.
    static QList<CurrencyInfo> search(const QString& query);

    // Decodes an asset's text into entries sorted by name; throws std::invalid_argument on the first
    // ill-formed part.
    static QList<CurrencyInfo> parseCatalogue(const QByteArray& json);
};
