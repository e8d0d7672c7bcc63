#include "platform/store/sql_functions.h"

#include "platform/money/money.h"
#include "platform/store/like_pattern.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <QChar>

#include <sqlite3.h>

// Pattern matching as the hosted service does it (PostgreSQL LIKE with backslash as the escape
// character) and case folding per code point as glibc's C.UTF-8 does it. SQLite's own LIKE ignores
// ASCII case and folds nothing else, so neither `like` nor `ilike` can use it.

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

char32_t foldCase(char32_t c) {
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    // Qt keeps İ as it is (its full mapping is two code points); glibc's simple mapping gives i.
    if (c == 0x130)
        return U'i';
    return QChar::toLower(c);
}

void decodeUtf8(const unsigned char* s, int length, bool fold, std::vector<char32_t>& out) {
    out.clear();
    out.reserve(size_t(length));
    int i = 0;
    while (i < length) {
        const unsigned char b = s[i];
        char32_t c = replacementCharacter;
        int size = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < length && (s[i + 1] & 0xC0) == 0x80) {
            c = (char32_t(b & 0x1F) << 6) | (s[i + 1] & 0x3F);
            size = 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < length && (s[i + 1] & 0xC0) == 0x80 &&
                   (s[i + 2] & 0xC0) == 0x80) {
            c = (char32_t(b & 0x0F) << 12) | (char32_t(s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            size = 3;
        } else if ((b & 0xF8) == 0xF0 && i + 3 < length && (s[i + 1] & 0xC0) == 0x80 &&
                   (s[i + 2] & 0xC0) == 0x80 && (s[i + 3] & 0xC0) == 0x80) {
            c = (char32_t(b & 0x07) << 18) | (char32_t(s[i + 1] & 0x3F) << 12) |
                (char32_t(s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            size = 4;
        }
        out.push_back(fold ? foldCase(c) : c);
        i += size;
    }
}

void appendUtf8(char32_t c, std::vector<char>& out) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

LikePattern* compile(const unsigned char* text, int length, bool fold) {
    std::vector<char32_t> codePoints;
    decodeUtf8(text, length, fold, codePoints);
    return new LikePattern(codePoints);
}

void destroyPattern(void* pattern) {
    delete static_cast<LikePattern*>(pattern);
}

template <bool Fold>
void likeFunction(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The pattern is usually the same bound value for every row: compile it once.
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(context, 1));
    const bool fresh = pattern == nullptr;
    if (fresh)
        pattern = compile(sqlite3_value_text(args[1]), sqlite3_value_bytes(args[1]), Fold);

    thread_local std::vector<char32_t> value;
    decodeUtf8(sqlite3_value_text(args[0]), sqlite3_value_bytes(args[0]), Fold, value);
    sqlite3_result_int(context, pattern->matches(value) ? 1 : 0);
    if (fresh)
        sqlite3_set_auxdata(context, 1, pattern, destroyPattern);
}

void lowerFunction(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    thread_local std::vector<char32_t> codePoints;
    thread_local std::vector<char> bytes;
    decodeUtf8(sqlite3_value_text(args[0]), sqlite3_value_bytes(args[0]), true, codePoints);
    bytes.clear();
    for (char32_t c : codePoints)
        appendUtf8(c, bytes);
    sqlite3_result_text64(context, bytes.data(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Money::tryFromAmount without its text for the amounts a form writes. Below 10^13 two amounts a
// cent apart are different doubles, so when the nearest whole number of cents reads back as the
// amount itself, that number is the one the shortest decimal text gives; any other amount (a
// third decimal, a huge or odd value) takes the money unit's own reading.
std::optional<Money> centsOfAmount(double amount) {
    if (std::fabs(amount) < 1e13) {
        const double cents = std::nearbyint(amount * 100.0);
        if (cents / 100.0 == amount)
            return Money::fromCents(qint64(cents));
    }
    return Money::tryFromAmount(amount);
}

// Whole cents of a stored amount, read as the money unit reads it, so a sum in SQL is the same
// figure as one made in code; an amount that is no number of cents fails the statement.
void centsFunction(sqlite3_context* context, int, sqlite3_value** args) {
    const int type = sqlite3_value_numeric_type(args[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::optional<Money> cents = type == SQLITE_INTEGER || type == SQLITE_FLOAT
                                           ? centsOfAmount(sqlite3_value_double(args[0]))
                                           : std::nullopt;
    if (!cents) {
        sqlite3_result_error(context, "amount is not a number of cents that fits in 64 bits", -1);
        return;
    }
    sqlite3_result_int64(context, cents->cents());
}

// A stock or unit count read leniently, as the stock alerts read the JSON the client gives: a
// number becomes a double first (so beyond 2^53 it is the double's value), cut toward zero, and
// 0 when it is missing, not finite or no longer exact; columns of counts are typed, so no text.
qint64 leniently(sqlite3_value* value) {
    const int type = sqlite3_value_numeric_type(value);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return 0;
    const double number = std::trunc(sqlite3_value_double(value));
    return std::isfinite(number) && std::fabs(number) <= 9007199254740992.0 ? qint64(number) : 0;
}

void wholeFunction(sqlite3_context* context, int, sqlite3_value** args) {
    sqlite3_result_int64(context, leniently(args[0]));
}

// The lenient counts summed; a sum past 64 bits stops at its end rather than fail an alert list.
void unitsStep(sqlite3_context* context, int, sqlite3_value** args) {
    auto* sum = static_cast<qint64*>(sqlite3_aggregate_context(context, sizeof(qint64)));
    if (!sum)
        return;
    const qint64 value = leniently(args[0]);
    if (__builtin_add_overflow(*sum, value, sum))
        *sum = value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

void unitsFinal(sqlite3_context* context) {
    auto* sum = static_cast<qint64*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int64(context, sum ? *sum : 0);
}

// The stock dashboard's money sums, defined at the end of the file.
void registerMoneySums(sqlite3* db);

} // namespace

void registerSqlFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // tr_like(value, pattern): case-sensitive; tr_ilike: both sides folded per code point.
    sqlite3_create_function_v2(db, "tr_like", 2, flags, nullptr, &likeFunction<false>, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "tr_ilike", 2, flags, nullptr, &likeFunction<true>, nullptr, nullptr,
                               nullptr);
    // tr_lower(text): the same folding, for comparisons without regard to case.
    sqlite3_create_function_v2(db, "tr_lower", 1, flags, nullptr, &lowerFunction, nullptr, nullptr, nullptr);
    // tr_cents(amount): whole cents as Money::fromAmount gives them.
    sqlite3_create_function_v2(db, "tr_cents", 1, flags, nullptr, &centsFunction, nullptr, nullptr, nullptr);
    // tr_whole(count) and the aggregate tr_units(count): a count read and summed leniently.
    sqlite3_create_function_v2(db, "tr_whole", 1, flags, nullptr, &wholeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tr_units", 1, flags, nullptr, nullptr, &unitsStep, &unitsFinal, nullptr);
    registerMoneySums(db);
}

// ---- Money sums of the stock dashboard --------------------------------------------------------

namespace {

// A money figure summed over many rows as the stock dashboard sums it: exact in whole cents while
// that fits; an amount or a sum past the money unit's range carries on as a double, which cannot
// wrap; an amount that is not finite is left out. The rows come in the caller's order, so a
// statement that needs one figure feeds them ordered.
struct MoneyTotal {
    qint64 cents; // zeroed by SQLite with the rest of the aggregate context
    double beyond;

    bool addCents(Money amount) {
        const std::optional<Money> sum = Money::fromCents(cents).checkedAdd(amount);
        if (!sum)
            return false;
        cents = sum->cents();
        return true;
    }
    void addAmount(double amount) {
        if (!std::isfinite(amount))
            return;
        const std::optional<Money> amountCents = centsOfAmount(amount);
        if (!amountCents || !addCents(*amountCents))
            beyond += amount;
    }
};

// A stored number, 0 when it is missing (numeric columns hold no text).
double numberOr0(sqlite3_value* value) {
    const int type = sqlite3_value_numeric_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT ? sqlite3_value_double(value) : 0;
}

// Cents of one side of a sale's profit; none beyond ±10^15 units, where a double holds no cents.
std::optional<Money> profitSideCents(double amount) {
    if (!std::isfinite(amount) || std::fabs(amount) > 1e15)
        return std::nullopt;
    return centsOfAmount(amount);
}

void moneyStep(sqlite3_context* context, int, sqlite3_value** args) {
    if (auto* total = static_cast<MoneyTotal*>(sqlite3_aggregate_context(context, sizeof(MoneyTotal))))
        total->addAmount(numberOr0(args[0]));
}

// One sale's profit as sale_profit.h defines it (the paid total minus the goods at the buying
// price, the cost rounded once), in cents where it fits and as a double beyond.
void profitStep(sqlite3_context* context, int, sqlite3_value** args) {
    auto* total = static_cast<MoneyTotal*>(sqlite3_aggregate_context(context, sizeof(MoneyTotal)));
    if (!total)
        return;
    const double paid = numberOr0(args[0]);
    const double buying = numberOr0(args[1]);
    const double quantity = numberOr0(args[2]);
    const std::optional<Money> paidCents = profitSideCents(paid);
    const std::optional<Money> costCents = profitSideCents(buying * quantity);
    if (paidCents && costCents)
        if (const std::optional<Money> profit = paidCents->checkedSubtract(*costCents))
            if (total->addCents(*profit))
                return;
    total->addAmount(paid - buying * quantity);
}

// One row's share of tr_money and tr_profit, split as they add it: whole cents where the row's
// figure is a number of cents, the rest as a double. Stored totals keep the two parts, so a sum
// of them is the same figure the aggregates give over the rows.
struct RowShare {
    qint64 cents = 0;
    double beyond = 0;
};

RowShare moneyShare(double amount) {
    if (!std::isfinite(amount))
        return {};
    if (const std::optional<Money> cents = centsOfAmount(amount))
        return {cents->cents(), 0};
    return {0, amount};
}

RowShare profitShare(sqlite3_value** args) {
    const double paid = numberOr0(args[0]);
    const double buying = numberOr0(args[1]);
    const double quantity = numberOr0(args[2]);
    const std::optional<Money> paidCents = profitSideCents(paid);
    const std::optional<Money> costCents = profitSideCents(buying * quantity);
    if (paidCents && costCents)
        if (const std::optional<Money> profit = paidCents->checkedSubtract(*costCents))
            return {profit->cents(), 0};
    return moneyShare(paid - buying * quantity);
}

template <bool Cents>
void moneyShareFunction(sqlite3_context* context, int, sqlite3_value** args) {
    const RowShare share = moneyShare(numberOr0(args[0]));
    if constexpr (Cents)
        sqlite3_result_int64(context, share.cents);
    else
        sqlite3_result_double(context, share.beyond);
}

template <bool Cents>
void profitShareFunction(sqlite3_context* context, int, sqlite3_value** args) {
    const RowShare share = profitShare(args);
    if constexpr (Cents)
        sqlite3_result_int64(context, share.cents);
    else
        sqlite3_result_double(context, share.beyond);
}

void moneyFinal(sqlite3_context* context) {
    const auto* total = static_cast<MoneyTotal*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_double(context, total ? Money::fromCents(total->cents).amount() + total->beyond : 0.0);
}

void registerMoneySums(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // tr_money(amount) and tr_profit(total, buying_price, quantity): money sums that never wrap.
    sqlite3_create_function_v2(db, "tr_money", 1, flags, nullptr, nullptr, &moneyStep, &moneyFinal, nullptr);
    sqlite3_create_function_v2(db, "tr_profit", 3, flags, nullptr, nullptr, &profitStep, &moneyFinal,
                               nullptr);
    // The same sums' share of one row: tr_money_cents(amount) and tr_money_beyond(amount), and
    // tr_profit_cents(total, buying_price, quantity) and tr_profit_beyond(...).
    sqlite3_create_function_v2(db, "tr_money_cents", 1, flags, nullptr, &moneyShareFunction<true>, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "tr_money_beyond", 1, flags, nullptr, &moneyShareFunction<false>, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "tr_profit_cents", 3, flags, nullptr, &profitShareFunction<true>, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "tr_profit_beyond", 3, flags, nullptr, &profitShareFunction<false>,
                               nullptr, nullptr, nullptr);
}

} // namespace
