#pragma once

#include "client/client.h"
#include "platform/device/clock.h"
#include "services/stock/sale_record.h"
#include "services/stock/sales_stats.h"

#include <optional>
#include <stdexcept>

#include <QList>
#include <QMap>
#include <QString>
#include <QTimeZone>
#include <qcoro/qcorotask.h>

// The failure without a session; message() is the service's own text, what() its shown form.
class SalesHistoryStateError : public std::logic_error {
public:
    explicit SalesHistoryStateError(const QString& message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The six choices of the history's filter, in the order of its drop-down and chips.
enum class SaleFilter { All, Today, Week, Month, HighestRevenue, Newest };

// One page of the history: the search, the filter and the table's column sort, applied by the
// store before the page is cut.
struct SalesHistoryQuery {
    QString search; // contained in the name or the barcode, ignoring case
    SaleFilter filter = SaleFilter::All;
    std::optional<int> sortColumn; // a table column 0..8; decides the order over the filter's
    bool ascending = true;
    int offset = 0;
    int limit = 100;

    friend bool operator==(const SalesHistoryQuery&, const SalesHistoryQuery&) = default;
};

// The read side of the shop's sales: the signed-in user's sales with their products, paged,
// filtered, searched and ordered by the store ("sales_history_page"), and the sums of four
// periods ("sales_history_stats"). It writes nothing and keeps nothing; each call reads afresh.
class SalesHistoryService {
public:
    static inline const QString notAuthenticatedMessage =
        QStringLiteral("SalesHistoryService: no authenticated user.");
    static constexpr int kLargestPage = 500;
    // Pages up to this many rows are converted on the calling thread (well under a millisecond).
    static constexpr qsizetype rowsConvertedInPlace = 200;

    // `clock` and `zone` decide what today, the last 7 and the last 30 days are.
    explicit SalesHistoryService(Client& client = supabase(), Clock& clock = systemClock(),
                                 QTimeZone zone = QTimeZone::systemTimeZone());

    // One page, newest first unless the filter or the column sort orders otherwise (equal values
    // newest id first). Today keeps the sales after local midnight, the week and the month those
    // after the same time 7 and 30 calendar days ago; none has an upper bound. A row that does not
    // read fails the whole page.
    QCoro::Task<QList<SaleRecord>> getSalesHistory(SalesHistoryQuery query = {}) const;
    // "today" (this local calendar day, 23 or 25 hours on clock-change days), "week" and "month"
    // (after the same time 7 and 30 calendar days ago, no upper bound) and "allTime".
    QCoro::Task<QMap<QString, SalesStats>> getSalesStats() const;
    // The sums of this local calendar day, for the home dashboard's today card.
    QCoro::Task<SalesStats> getTodayRevenue() const;

    // The column a table index sorts by in the store; none for the columns without a sort.
    static std::optional<QString> sortKeyOf(int column);

private:
    Client* m_client;
    Clock* m_clock;
    QTimeZone m_zone;
};
