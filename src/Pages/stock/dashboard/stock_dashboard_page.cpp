/*
 * Loads the stock figures asynchronously and shows one view at a time in a scroll area: loading,
 * error, wide or narrow. A load starts in load(), which takes a new token, so an answer that a
 * later load has overtaken is dropped. The outcome is kept in m_data or m_error, and rebuild()
 * makes a new view from it with the present palette and width; palette, money format and width
 * changes therefore need no load. Views are swapped only in setView(), which keeps m_current and
 * m_view in step.
 */
#include "Pages/stock/dashboard/stock_dashboard_page.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/dashboard/dashboard_button.h"
#include "Pages/stock/dashboard/dashboard_icon_tile.h"
#include "Pages/stock/dashboard/dashboard_loading_view.h"
#include "Pages/stock/dashboard/dashboard_narrow_layout.h"
#include "Pages/stock/dashboard/dashboard_paint.h"
#include "Pages/stock/dashboard/dashboard_paragraph.h"
#include "Pages/stock/dashboard/dashboard_rules.h"
#include "Pages/stock/dashboard/dashboard_suppliers.h"
#include "Pages/stock/dashboard/dashboard_theme.h"
#include "Pages/stock/dashboard/dashboard_wide_layout.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/error_view.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/stale_reload.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/stock/stock_tables.h"
#include "services/table_changes.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The order matters: refresh() comes last because showLoading() puts its view into m_body and the
// end of a load calls m_pull, and neither pointer has a value before this body sets it.
StockDashboardPage::StockDashboardPage(const ShopTabContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_palette(context.palette) {
    setObjectName(u"stockDashboardPage"_s);

    auto* body = new QWidget;
    body->setObjectName(u"dashboardBody"_s);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"dashboardScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The body gets its layout before it is handed over; Qt does not show a scroll area's widget
    // whose layout is added afterwards. From here the scroll area owns the body.
    m_scroll->setWidget(body);

    // The whole dashboard, loading and error views included, can be pulled down to refresh.
    m_pull = new PullToRefresh(m_scroll, this);
    connect(m_pull, &PullToRefresh::refreshRequested, this, &StockDashboardPage::refresh);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pull);

    context.follow(this, [this](const Palette& palette) { setShopPalette(palette); });
    // A change of the money format writes the same figures again; it loads nothing.
    CurrencyProvider::of(this, [this] {
        // Without figures there is no amount on screen to write again, and the pending load's
        // answer will be drawn in the new format anyway.
        if (m_data) {
            rebuild();
        }
    });
    // A sale, a restock or a product added on another tab changes the figures: reload when seen.
    auto* changes = new TableChanges(supabase(), StockTables::shown(), this);
    auto* stale = new StaleReload(this, [this] { reloadQuietly(); });
    connect(changes, &TableChanges::changed, stale, &StaleReload::markStale);
    refresh();
}

// The loading view goes up before the load starts, so that an answer, however early, replaces it
// and not the other way round.
void StockDashboardPage::refresh() {
    showLoading();
    load();
}

// With no figures, during a first load or after a failure, there is nothing to keep on screen, so
// this becomes a full refresh. A quiet load that fails still replaces the figures with the error
// view.
void StockDashboardPage::reloadQuietly() {
    if (!m_data) {
        refresh();
        return;
    }
    load();
}

void StockDashboardPage::load() {
    // Taking a token overtakes the load before it. If load A is pending and B starts, A's answer
    // finds its token out of date and changes nothing, not even the pull indicator; B's answer
    // fills the view and ends the pull.
    const LoadGeneration::Token token = m_loads.next();
    runGuarded(
        this,
        [this, self = QPointer<StockDashboardPage>(this), token]() -> QCoro::Task<void> {
            DashboardData data = co_await m_service.getDashboard();
            // The page may have been destroyed during the wait, so self is tested first: m_loads
            // is a member and must not be read once the page is gone.
            if (!self || !m_loads.isCurrent(token)) {
                co_return;
            }
            showFigures(data);
            loadEnded();
        },
        [this, self = QPointer<StockDashboardPage>(this), token](const QString& message) {
            // The same test for failures: an overtaken load that fails late must not wipe out
            // newer figures.
            if (!self || !m_loads.isCurrent(token)) {
                return;
            }
            showError(message);
            loadEnded();
        });
}

// Reached on success and on failure alike, but only by the current load, so the pull indicator
// stays until the newest answer is on screen.
void StockDashboardPage::loadEnded() {
    m_pull->endRefresh();
}

void StockDashboardPage::showLoading() {
    // Earlier figures leave the screen as soon as a new load starts.
    m_data.reset();
    m_error.clear();
    setView(new DashboardLoadingView(m_palette), View::Loading);
}

namespace {

// What the dashboard shows when a load failed: on the palette's background, an error tile, "failed
// to load dashboard", the failure's text and a retry button.
ErrorView* errorView(const Palette& palette, const QString& message) {
    namespace T = DashboardTheme::State;
    DashboardIconTile::Look tile;
    tile.size = T::tileSize;
    tile.radius = T::tileRadius;
    tile.fill = ShopPaint::withAlpha(palette.danger, T::tileTint);
    tile.content = palette.danger;
    tile.iconSize = T::tileIcon;

    auto* title = new PlainLabel(LangService::t(u"stock_failed_to_load_dashboard"_s));
    title->setObjectName(u"dashboardErrorTitle"_s);
    title->setFont(DashboardPaint::font(T::titleFont, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    DashboardPaint::setTextColour(title, palette.textPrimary);

    // The failure's own text, never read as markup.
    auto* text =
        new DashboardParagraph(message, DashboardPaint::font(T::messageFont), 1.4, palette.textSecondary);
    text->setObjectName(u"dashboardErrorMessage"_s);
    text->setAlignment(Qt::AlignHCenter);
    text->setMaximumWidth(420);

    DashboardButton::Look look;
    look.content = QColor(DashboardTheme::white);
    look.fill = palette.primary;
    look.font = DashboardPaint::font(13, QFont::DemiBold);
    look.icon = DashboardTheme::Icon::refresh;
    look.height = T::buttonHeight;
    look.radius = T::buttonRadius;
    look.padding = 18;
    auto* retry = new DashboardButton(LangService::t(u"stock_retry"_s), look, {});
    retry->setObjectName(u"dashboardRetry"_s);

    ErrorView::Parts parts;
    parts.badge = new DashboardIconTile(DashboardTheme::Icon::errorCircle, tile);
    parts.title = title;
    parts.text = text;
    parts.retry = retry;
    // A retry reaches the page through the view's retryRequested signal, so whoever builds this
    // view has to connect it; showError() and rebuild() both do.
    auto* view = new ErrorView({.margins = {32, 32, 32, 32},
                                .spacing = T::gap,
                                .aboveRetry = 4,
                                .textAlignment = Qt::AlignHCenter,
                                .background = palette.background},
                               parts);
    view->setObjectName(u"dashboardError"_s);
    view->setMessage(message);
    return view;
}

} // namespace

// The text is kept in m_error so that rebuild() can draw the same failure again in another
// palette.
void StockDashboardPage::showError(const QString& message) {
    m_data.reset();
    m_error = message;
    ErrorView* view = errorView(m_palette, message);
    connect(view, &ErrorView::retryRequested, this, [this] { refresh(); });
    setView(view, View::Error);
}

void StockDashboardPage::showFigures(const DashboardData& data) {
    m_data = data;
    m_error.clear();
    rebuild();
}

// The view is chosen by state first and width second. Just after a load m_view still says Loading
// or Error although m_data is set; the tests for missing data let that case fall through to the
// layouts.
void StockDashboardPage::rebuild() {
    // Read before the swap, because a change in the body's height can clamp the bar's value.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    if (m_view == View::Loading && !m_data) {
        setView(new DashboardLoadingView(m_palette), View::Loading);
    } else if (m_view == View::Error && !m_data) {
        ErrorView* view = errorView(m_palette, m_error);
        connect(view, &ErrorView::retryRequested, this, [this] { refresh(); });
        setView(view, View::Error);
    } else if (m_data) {
        DashboardLinks links;
        links.onNav = m_context.onNav;
        links.openSuppliers = [this] { DashboardSuppliers::open(this); };
        if (DashboardRules::isWide(width())) {
            setView(new DashboardWideLayout(*m_data, m_palette, links), View::Wide);
        } else {
            setView(new DashboardNarrowLayout(*m_data, links, QDate::currentDate()), View::Narrow);
        }
    }
    // A new palette or money format draws the same figures: stay where the reader was.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Takes over `view`, which becomes a child of the body. `kind` must match the view's real class,
// since wideLayout() and narrowLayout() cast by it.
void StockDashboardPage::setView(QWidget* view, View kind) {
    if (m_current) {
        m_body->removeWidget(m_current);
        // Later: the view may be the one whose button started this change.
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = view;
    m_body->addWidget(view);
    view->show();
    const bool changed = kind != m_view;
    m_view = kind;
    // The background in paintEvent() depends on m_view, so the page itself is repainted too.
    update();
    // Sent last, when m_current and m_view already agree, so a slot can ask for the new layout.
    // Wide to wide, as after a palette change, sends nothing, nor does the first loading view, as
    // m_view starts at Loading.
    if (changed) {
        emit viewChanged(kind);
    }
}

void StockDashboardPage::setShopPalette(const Palette& palette) {
    // An equal palette stops here, as a rebuild would throw away the whole view for the same
    // picture.
    if (palette == m_palette) {
        return;
    }
    m_palette = palette;
    rebuild();
    update();
}

DashboardWideLayout* StockDashboardPage::wideLayout() const {
    return m_view == View::Wide ? static_cast<DashboardWideLayout*>(m_current) : nullptr;
}

DashboardNarrowLayout* StockDashboardPage::narrowLayout() const {
    return m_view == View::Narrow ? static_cast<DashboardNarrowLayout*>(m_current) : nullptr;
}

// Only crossing the width limit builds a new layout; other resizes leave the work to the layout on
// screen. The loading and error views serve both widths, so without figures nothing is rebuilt.
void StockDashboardPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_data) {
        return;
    }
    const View wanted = DashboardRules::isWide(width()) ? View::Wide : View::Narrow;
    if (wanted != m_view) {
        rebuild();
    }
}

void StockDashboardPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The narrow cards have a fixed background from the theme; the other views follow the palette.
    painter.fillRect(rect(), m_view == View::Narrow ? QColor(DashboardTheme::Narrow::background)
                                                    : m_palette.background);
}
