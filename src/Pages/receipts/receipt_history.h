#pragma once

#include "platform/device/clock.h"
#include "platform/ui/load_generation.h"
#include "services/receipts/paginated_receipts.h"
#include "services/receipts/receipt_service.h"

#include <optional>

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class PlainLabel;
class PullToRefresh;
class QAction;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class ErrorView;
class ReceiptSummaryHeader;

// The signed-in user's receipts, newest first, twenty at a time with more loaded while scrolling,
// with a search on the buyer's name and a summary of what is loaded. A newer load or search always
// wins over the answer of an older one, "load more" of an older search included.
class ReceiptHistoryPage : public QWidget {
    Q_OBJECT

public:
    // Reads through the process-wide client's ReceiptService.
    explicit ReceiptHistoryPage(QWidget* parent = nullptr);
    // The search waits for typing to stop on `clock`.
    explicit ReceiptHistoryPage(ReceiptService service, Clock& clock = systemClock(),
                                QWidget* parent = nullptr);
    ~ReceiptHistoryPage() override;

    const QList<ReceiptRecord>& receipts() const { return m_receipts; }
    bool isLoading() const { return m_loading; }
    bool isLoadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_hasMore; }
    const std::optional<QString>& error() const { return m_error; }
    // The number of receipts received so far: the offset of the next page.
    int offset() const { return m_offset; }

    // Reloads from the first page; also the pull-to-refresh, retry and clear-search action.
    void _fetchReceipts();
    // Loads the next page of the search the list shows.
    void _fetchMore();
    // The sum of the loaded receipts' totals.
    double _totalAmount() const;
    // The amount in the user's money format.
    QString _formatCurrency(double amount) const;
    // The icon of a payment method, as the receipt view maps it.
    static char32_t _paymentIcon(const QString& method);

private:
    void _onScroll(int position);
    void _onSearchChanged();
    void _openReceipt(const ReceiptRecord& record);

    void render();
    void appendCards(qsizetype from);
    void clearCards();
    void refreshMoney();
    void updateClearButton();

    ReceiptService m_service;
    Clock* m_clock;
    LoadGeneration m_loads;
    QList<ReceiptRecord> m_receipts;
    bool m_loading = true;
    bool m_loadingMore = false;
    bool m_hasMore = true;
    std::optional<QString> m_error;
    int m_offset = 0;
    QString m_lastQuery;
    // The search of the list shown; further pages continue it, not what is typed meanwhile.
    std::optional<QString> m_shownSearch;

    QLineEdit* m_search = nullptr;
    QAction* m_clear = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_loadingView = nullptr;
    ErrorView* m_errorView = nullptr;
    QWidget* m_emptyView = nullptr;
    PlainLabel* m_emptyTitle = nullptr;
    PlainLabel* m_emptySubtitle = nullptr;
    PullToRefresh* m_refresh = nullptr;
    QScrollArea* m_scroll = nullptr;
    ReceiptSummaryHeader* m_summary = nullptr;
    QVBoxLayout* m_cards = nullptr;
    QWidget* m_moreRow = nullptr;
};
