#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_tabs.h"
#include "platform/ui/load_generation.h"
#include "services/stock/dashboard_data.h"
#include "services/stock/stock_dashboard_service.h"

#include <optional>

#include <QWidget>

class DashboardNarrowLayout;
class DashboardWideLayout;
class PullToRefresh;
class QScrollArea;
class QVBoxLayout;

// Shop tab 0: the stock dashboard. It loads the figures once when it is created and again only by
// pull-to-refresh (or F5) and the error view's retry; a refresh replaces the pending load, whose
// answer is then dropped. With figures it shows the wide panels from 352 pixels of its own width,
// the narrow cards below. Its links change shop tabs through the context's onNav; the suppliers
// action opens the supplier directory over the shop.
class StockDashboardPage : public QWidget {
    Q_OBJECT

public:
    enum class View { Loading, Error, Wide, Narrow };
    Q_ENUM(View)

    explicit StockDashboardPage(const ShopTabContext& context = {}, QWidget* parent = nullptr);

    // Starts a new load and shows the loading view until it answers.
    void refresh();
    // Starts a new load that keeps the figures on screen until it answers (after the store changed).
    void reloadQuietly();

    View view() const { return m_view; }
    bool isLoading() const { return m_view == View::Loading; }
    // The figures on screen; none while loading and after a failure.
    const std::optional<DashboardData>& data() const { return m_data; }
    // The failure's text while the error view shows.
    const QString& errorMessage() const { return m_error; }

    const Palette& shopPalette() const { return m_palette; }
    // Draws the figures again in `palette`, without a new load.
    void setShopPalette(const Palette& palette);

    QWidget* currentView() const { return m_current; }
    // The layout on screen, or null.
    DashboardWideLayout* wideLayout() const;
    DashboardNarrowLayout* narrowLayout() const;
    PullToRefresh* pullToRefresh() const { return m_pull; }

signals:
    void viewChanged(StockDashboardPage::View view);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showLoading();
    void showError(const QString& message);
    void showFigures(const DashboardData& data);
    // Builds the view for the present state and width again, keeping the scroll position.
    void rebuild();
    void setView(QWidget* view, View kind);
    void loadEnded();
    void load();

    ShopTabContext m_context;
    Palette m_palette;
    StockDashboardService m_service;
    LoadGeneration m_loads;
    std::optional<DashboardData> m_data;
    QString m_error;
    View m_view = View::Loading;

    QScrollArea* m_scroll;
    PullToRefresh* m_pull;
    QVBoxLayout* m_body;
    QWidget* m_current = nullptr;
};
