#pragma once

#include "Pages/stock/alerts/alerts_theme.h"
#include "Pages/stock/common/shop_tabs.h"
#include "platform/ui/load_generation.h"
#include "services/stock/alert_item.h"
#include "services/stock/alert_summary.h"
#include "services/stock/alerts_service.h"
#include "services/stock/stock_movement_item.h"

#include <array>
#include <optional>

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class ErrorView;
class AlertsSidebar;
class AlertsTopBar;
class PlainLabel;
class PullToRefresh;
class QPushButton;
class QScrollArea;
class QStackedWidget;

// Shop tab 4: the six alert lists of AlertsService, loaded together, shown by kind with their
// counts in a narrow layout (one scrolling list) or, from a window 900 wide, a wide one (top bar,
// section sidebar and content). It writes nothing; its only action besides reloading is the
// reorder buttons' reminder.
class AlertsPage : public QWidget {
    Q_OBJECT

public:
    explicit AlertsPage(const ShopTabContext& context = {}, QWidget* parent = nullptr);
    ~AlertsPage() override;

    // (Re)loads all six lists at once; any failure shows the error view. The newest load decides
    // what is shown: an older one that answers later is dropped. Counts stay those of the last
    // load that succeeded.
    void _loadData();
    // The next page of product list `section` (1 to 5) after the rows shown, appended to them.
    // One at a time per list; a reload since the click drops its answer.
    void _loadMore(int section);
    // The reorder buttons' action: a teal floating reminder; nothing is ordered or stored.
    void _showReorderSnack();

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& errorText() const { return m_errorText; }
    const AlertSummary& summary() const { return m_summary; }
    const QList<AlertItem>& lowStock() const { return m_lowStock; }
    const QList<AlertItem>& outOfStock() const { return m_outOfStock; }
    const QList<AlertItem>& fastSelling() const { return m_fastSelling; }
    const QList<AlertItem>& deadStock() const { return m_deadStock; }
    const QList<AlertItem>& reorder() const { return m_reorder; }
    const QList<StockMovementItem>& activity() const { return m_activity; }

    // The section the wide layout shows, 0 (the overview) to 6.
    int selectedSection() const { return m_selectedSection; }
    void selectSection(int section);

    // Whether the wide layout is shown: the top-level window is at least 900 wide.
    bool isWide() const { return m_wide; }
    QWidget* narrowView() const { return m_narrow; }
    QWidget* wideView() const { return m_wideView; }

signals:
    // The newest load has answered (either way).
    void loadFinished();
    // A further page of list `section` has come in and is shown.
    void moreLoaded(int section);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // `quiet`: a reload after the store changed keeps the lists on screen until it answers.
    QCoro::Task<void> load(bool quiet = false);
    QCoro::Task<void> loadMore(int section);
    QList<AlertItem>* listOf(int section);
    void trackWindow();
    void updateLayout();
    void applyState();
    void applyColours(const Palette& palette);
    void rebuildContent();

    QWidget* buildNarrowList();
    QWidget* buildWideContent();
    QWidget* buildSection(int section, const QString& objectName, std::optional<qint64> count, int limit,
                          int titlePixels);
    QList<QWidget*> rowsOf(int section, int limit);
    // The whole count of a list (the rows loaded for the activity).
    qint64 sizeOf(int section) const;
    std::array<qint64, 5> sidebarCounts() const;

    AlertsService m_service;
    AlertSummary m_summary;
    QList<AlertItem> m_lowStock;
    QList<AlertItem> m_outOfStock;
    QList<AlertItem> m_fastSelling;
    QList<AlertItem> m_deadStock;
    QList<AlertItem> m_reorder;
    QList<StockMovementItem> m_activity;
    // The whole counts of the five product lists, and which of them is fetching its next page.
    std::array<qint64, 5> m_totals{};
    std::array<bool, 5> m_moreLoading{};
    bool m_isLoading = true;
    std::optional<QString> m_errorText;
    int m_selectedSection = 0;
    LoadGeneration m_loads;

    AlertsTheme::Colours m_colours;
    QPointer<QWidget> m_window;
    bool m_wide = false;
    bool m_layoutChosen = false;
    // Which layout's content no longer matches the state: [narrow, wide].
    std::array<bool, 2> m_stale{true, true};

    QStackedWidget* m_layouts = nullptr;

    QWidget* m_narrow = nullptr;
    QWidget* m_narrowHeader = nullptr;
    PlainLabel* m_narrowSubtitle = nullptr;
    PlainLabel* m_narrowTitle = nullptr;
    QPushButton* m_narrowRefresh = nullptr;
    QStackedWidget* m_narrowBody = nullptr;
    ErrorView* m_narrowError = nullptr;
    QScrollArea* m_narrowScroll = nullptr;
    PullToRefresh* m_narrowPull = nullptr;

    QWidget* m_wideView = nullptr;
    AlertsTopBar* m_topBar = nullptr;
    AlertsSidebar* m_sidebar = nullptr;
    QStackedWidget* m_wideBody = nullptr;
    ErrorView* m_wideError = nullptr;
    QScrollArea* m_wideScroll = nullptr;
    PullToRefresh* m_widePull = nullptr;
};
