#pragma once

#include "Pages/stock/common/shop_tabs.h"
#include "Pages/stock/history/sales_history_theme.h"
#include "platform/device/clock.h"
#include "platform/ui/load_generation.h"
#include "services/stock/sales_history_service.h"

#include <array>
#include <chrono>
#include <optional>

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class ErrorView;
class PlainLabel;
class PullToRefresh;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListView;
class QPropertyAnimation;
class QPushButton;
class QStackedWidget;
class QTableView;
class SalesDetailsPanel;
class SalesHistoryModel;
class SalesPeriodCard;
class SalesTableHeader;

// Shop tab 3: every sale of the signed-in user, newest first, read a page at a time with the
// search, the filter and the column sort done by the store, and the sums of four periods. Wide
// (from 1200) a table with a details panel, medium (from 700) the table alone, narrow a list of
// cards. It only reads; its other actions show a notice. It reloads quietly when shown again, at
// most once in 0.6 s, and when the shown tables changed.
class SalesHistoryPage : public QWidget {
    Q_OBJECT

public:
    enum class Layout { Narrow, Medium, Wide };

    explicit SalesHistoryPage(const ShopTabContext& context = {}, Clock& clock = systemClock(),
                              QWidget* parent = nullptr);
    ~SalesHistoryPage() override;

    // A load of the first page and the sums. Dropped while one runs; a silent one is also dropped
    // within 0.6 s of the last successful load, and never shows the placeholders or touches the
    // error.
    void _loadData(bool silent = false);
    // The search, filter or sort changed: the first page again, the newest request deciding.
    void _applyFilters();
    void _onSort(int column, bool ascending);
    void _handleViewSale(int row);
    // The heading's box: every shown row that is not selected is selected, in table order.
    void _selectAll();
    void closeDetails();
    void setFilter(SaleFilter filter);

    Layout layout() const { return m_layout; }
    bool isLoading() const { return m_loading; }
    bool isFetching() const { return m_isFetching; }
    const std::optional<QString>& errorText() const { return m_error; }
    const QMap<QString, SalesStats>& stats() const { return m_stats; }
    SaleFilter filter() const { return m_filter; }
    std::optional<int> sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    std::optional<qint64> selectedSaleId() const;
    SalesHistoryModel* model() const { return m_model; }
    // The width the details panel is moving to (340 while a sale is selected in the wide layout).
    int detailsTargetWidth() const;

signals:
    // A load of the first page or the sums has answered, either way.
    void loadFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> load(bool silent);
    QCoro::Task<void> reloadRows();
    QCoro::Task<void> loadMore();
    SalesHistoryQuery queryAt(int offset) const;
    void quietRefresh();
    void handleVisibilityChanged(bool visible);
    void updateLayout();
    void applyState();
    void applyColours(const Palette& palette);
    void refreshTexts();
    void showNotice(const QString& key);
    void onRowAction(int row, int action, const QPoint& globalPos);
    void setSearchText(const QString& text);
    void animateDetails();
    void keepScroll(const std::function<void()>& change);

    QWidget* buildDesktop();
    QWidget* buildNarrow();
    QWidget* buildTableSection();

    SalesHistoryService m_service;
    Clock* m_clock;
    SalesHistoryModel* m_model = nullptr;
    QMap<QString, SalesStats> m_stats;
    SaleFilter m_filter = SaleFilter::All;
    QString m_searchText;
    std::optional<int> m_sortColumn;
    bool m_sortAscending = true;
    bool m_loading = true;
    // The rows of a loud load have not answered yet (the sums may still be on their way after).
    bool m_rowsPending = true;
    std::optional<QString> m_error;
    bool m_isFetching = false;
    bool m_isVisible = false;
    bool m_staleWhileFetching = false;
    std::optional<std::chrono::milliseconds> m_lastLoadedAt;
    LoadGeneration m_rowLoads;
    Layout m_layout = Layout::Narrow;
    bool m_layoutChosen = false;
    SalesHistoryTheme::Colours m_colours;

    QStackedWidget* m_layouts = nullptr;
    // Wide and medium.
    QWidget* m_desktop = nullptr;
    PlainLabel* m_toolbarTitle = nullptr;
    QLineEdit* m_search = nullptr;
    PlainLabel* m_searchHint = nullptr;
    QComboBox* m_filterBox = nullptr;
    std::array<QPushButton*, 4> m_toolbarButtons{};
    QWidget* m_titleBlock = nullptr;
    PlainLabel* m_title = nullptr;
    PlainLabel* m_subtitle = nullptr;
    QStackedWidget* m_desktopCards = nullptr;
    std::array<SalesPeriodCard*, 4> m_cards{};
    QWidget* m_tableSection = nullptr;
    QStackedWidget* m_tableBody = nullptr;
    ErrorView* m_tableError = nullptr;
    QTableView* m_table = nullptr;
    SalesTableHeader* m_tableHeader = nullptr;
    SalesDetailsPanel* m_details = nullptr;
    QPropertyAnimation* m_detailsAnimation = nullptr;
    // Narrow.
    QWidget* m_narrow = nullptr;
    PlainLabel* m_narrowTitle = nullptr;
    PlainLabel* m_narrowSubtitle = nullptr;
    QStackedWidget* m_narrowCards = nullptr;
    std::array<SalesPeriodCard*, 4> m_narrowCardList{};
    QLineEdit* m_narrowSearch = nullptr;
    QButtonGroup* m_chips = nullptr;
    QStackedWidget* m_narrowBody = nullptr;
    ErrorView* m_narrowError = nullptr;
    QListView* m_list = nullptr;
    PullToRefresh* m_pull = nullptr;
    QList<PlainLabel*> m_emptyTitles;
    QList<PlainLabel*> m_emptySubtitles;
};
