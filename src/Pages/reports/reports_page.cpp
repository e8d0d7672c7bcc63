/*
 * Loads one workspace's report and shows it as a column of cards, or a spinner or an error view in
 * their place. Construction makes the frame once, then requests the workspaces and after them the
 * charts. _loadCharts() stores the answer in the member lists, and build() replaces the whole body
 * from them, so the section methods read those lists and send no request. Loads may overlap: a
 * token lets the newest alone store its answer. The header, picker and scroll area outlive a
 * rebuild; the tabs and the seller list belong to the current body.
 */
#include "Pages/reports/reports_page.h"

#include "Pages/reports/bar_chart.h"
#include "Pages/reports/best_seller_row.h"
#include "Pages/reports/best_seller_tab.h"
#include "Pages/reports/chart_scale.h"
#include "Pages/reports/line_chart.h"
#include "Pages/reports/report_advice_tile.h"
#include "Pages/reports/report_advisor_card.h"
#include "Pages/reports/report_card.h"
#include "Pages/reports/report_card_header.h"
#include "Pages/reports/report_figures.h"
#include "Pages/reports/report_kpi_tile.h"
#include "Pages/reports/reports_dot.h"
#include "Pages/reports/reports_header.h"
#include "Pages/reports/reports_icon.h"
#include "Pages/reports/reports_line.h"
#include "Pages/reports/reports_theme.h"
#include "Pages/reports/reports_workspace_picker.h"
#include "Pages/reports/ring_chart.h"
#include "Pages/reports/seller_tab_track.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/error_view.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/stale_reload.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/reports/reports_service.h"
#include "services/table_changes.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Theme = ReportsTheme;

namespace {

// The answer of the charts request: its value, or the text of its failure.
template <class T>
struct Settled {
    std::optional<T> value;
    std::optional<QString> error;
};

// Awaits the task and turns an exception into its text, so the caller can drop a stale failure
// just as it drops a stale answer, by the token, before it looks at either field. When the task
// throws, `value` stays empty, so `error` has to be tested before `value` is read.
template <class T>
QCoro::Task<Settled<T>> settle(QCoro::Task<T> task) {
    Settled<T> settled;
    try {
        settled.value = co_await std::move(task);
    } catch (...) {
        // Described inside the handler, because std::current_exception() is null once the handler
        // is left.
        settled.error = CoroutineGuard::describe(std::current_exception());
    }
    co_return settled;
}

// A plain child widget paints no background of its own until autoFillBackground is on; the fill
// then takes the palette's Window colour. The palette is copied, changed in that one role and set
// back, so the other roles stay as they were.
void setBackground(QWidget* widget, QRgb colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(colour));
    widget->setPalette(palette);
}

} // namespace

// Uses a default ReportsService; the other constructor takes the service from its caller and does
// all the work.
ReportsPage::ReportsPage(qint64 workspaceId, QWidget* parent)
    : ReportsPage(workspaceId, ReportsService(), parent) {}

// The order of the steps matters: build() uses m_header and m_column, updatePicker() uses
// m_picker, and the end of a load uses m_refresh, so all of them exist before the first build()
// and the first request. The shell's workspace is also the first one shown.
ReportsPage::ReportsPage(qint64 workspaceId, ReportsService service, QWidget* parent)
    : QWidget(parent)
    , m_shellWorkspaceId(workspaceId)
    , m_workspaceId(workspaceId)
    , m_service(service) {
    setObjectName(u"reportsPage"_s);
    setBackground(this, Theme::Page::background);

    m_header = new ReportsHeader(this);

    auto* content = new QWidget;
    content->setObjectName(u"reportsContent"_s);
    setBackground(content, Theme::Page::background);
    m_column = new QVBoxLayout(content);
    // The bottom margin is 0 because build() adds the room at the foot as part of the body.
    m_column->setContentsMargins(Theme::Page::margin, Theme::Page::margin, Theme::Page::margin, 0);
    m_column->setSpacing(Theme::Page::cardSpacing);
    m_column->addWidget(_workspaceDropdown());

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"reportsScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so the horizontal bar can stay off. It also fills at
    // least the viewport's height, which gives the spinner and the error view room to stand in the
    // middle.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(content);
    setBackground(m_scroll->viewport(), Theme::Page::background);
    m_refresh = new PullToRefresh(m_scroll, this);
    m_refresh->setObjectName(u"reportsRefresh"_s);
    connect(m_refresh, &PullToRefresh::refreshRequested, this, &ReportsPage::reload);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_refresh, 1);

    // A change of the records table just marks the page stale. The load started from here is a
    // quiet one, so cards already on show stay until the new answer is in.
    m_stale = new StaleReload(this, [this] { runGuarded(this, [this] { return _loadCharts(true); }, {}); });
    auto* changes = new TableChanges(m_service.client(), {u"records"_s}, this);
    connect(changes, &TableChanges::changed, m_stale, &StaleReload::markStale);

    // Money texts follow the preferences: the cards are built again when they change.
    CurrencyProvider::of(this, [this] { build(); });
    // The first body is made before _init() sends a request, so the page has something to show
    // while it waits.
    build();
    runGuarded(this, [this] { return _init(); }, {});
}

ReportsPage::~ReportsPage() = default;

// The new id is compared with the shell's last one, not with the workspace on show, which the
// picker may have changed. With shell 1 and 2 picked, a repeated 1 returns early and leaves 2 on
// show, while a 3 replaces both values and so overrides the pick.
void ReportsPage::setWorkspaceId(qint64 workspaceId) {
    if (workspaceId == m_shellWorkspaceId)
        return;
    m_shellWorkspaceId = workspaceId;
    m_workspaceId = workspaceId;
    updatePicker();
    reload();
}

// A full load: the body is rebuilt at once in its loading state. Pulling down, the picker, the
// shell and the retry button all come through here. The lambda is no coroutine itself, it just
// starts the member one, so its capture need not outlive the call.
void ReportsPage::reload() {
    runGuarded(this, [this] { return _loadCharts(); }, {});
}

// m_workspaceId is read when _loadCharts() starts, not when _init() does. If the shell moves from
// 1 to 3 during the workspace request, the load from here asks for 3 as well and takes over from
// the one setWorkspaceId() started, should that still be running.
QCoro::Task<void> ReportsPage::_init() {
    // The page can be destroyed while the coroutine waits. The QPointer lives in the coroutine's
    // frame and turns null then, so it has to be tested after the await before a member is
    // touched.
    QPointer<ReportsPage> self(this);
    co_await _loadWorkspaces();
    // The charts load after the workspace request, whatever its answer.
    if (!self)
        co_return;
    co_await _loadCharts();
}

QCoro::Task<void> ReportsPage::_loadWorkspaces() {
    QPointer<ReportsPage> self(this);
    // Stays empty when the request fails, which keeps a failure apart from a successful answer
    // with no workspaces: the failure leaves m_workspaces as it was.
    std::optional<QList<WorkspaceInfo>> workspaces;
    try {
        workspaces = co_await m_service.getWorkspaces();
    } catch (...) {
        // A failed request leaves the picker hidden and says nothing.
    }
    if (!self)
        co_return;
    if (workspaces)
        m_workspaces = *workspaces;
    // Cleared after a failure too, so the flag means that the request has ended, not that it
    // succeeded.
    m_loadingWorkspaces = false;
    updatePicker();
}

// Runs in three steps: show the loading state unless the load is quiet, await the report, then
// store the answer or its error and rebuild. A failed quiet load also ends in the error view, in
// place of the cards it had kept until then.
QCoro::Task<void> ReportsPage::_loadCharts(bool quiet) {
    QPointer<ReportsPage> self(this);
    // Taken before the await, so that each later call makes this token outdated. If a load for
    // workspace 1 is waiting and the picker starts one for 2, the answer for 1 is dropped
    // whichever of the two arrives last.
    const LoadGeneration::Token token = m_loads.next();
    const qint64 workspace = m_workspaceId;
    // A quiet reload over shown cards keeps them; one over the spinner or the error is a load.
    if (!quiet || m_loading || m_error) {
        // Example: a quiet load with m_loading false and no error skips this block and the cards
        // stay. A quiet load that starts while a full one still waits comes in here, because its
        // token makes the full one's answer stale and it has to finish the spinner's job itself.
        m_loading = true;
        m_error.reset();
        build();
    }

    // One request answers every chart, so the store reads the records once per figure kind.
    auto report = settle(m_service.getReport(workspace));
    const Settled<ReportsOverview> done = co_await std::move(report);
    // A newer load (the picker, the shell, a retry) has taken over: this answer is stale.
    if (!self || !m_loads.isCurrent(token))
        co_return;

    if (done.error) {
        // The lists keep the last good load's values; the error view hides them.
        m_error = done.error;
    } else {
        // The six lists are replaced together with no await between them, so the cards and their
        // advice describe one and the same answer.
        m_monthlyExpenses = done.value->monthlyExpenses;
        m_monthlyIncome = done.value->monthlyIncome;
        m_categories = done.value->categories;
        m_incomeVsExpense = done.value->incomeVsExpense;
        m_topRevenue = done.value->topRevenue;
        m_topVolume = done.value->topVolume;
    }
    // Cleared after a failure as well: build() tests m_loading before m_error and would otherwise
    // go on showing the spinner.
    m_loading = false;
    m_touchedIndex.reset();
    build();
    // Reached by the current load alone. A superseded load has returned above and leaves it to the
    // newer one to end the pull.
    m_refresh->endRefresh();
    emit chartsApplied();
}

// Changes the workspace on show and leaves m_shellWorkspaceId alone, so that setWorkspaceId() can
// still tell a real change of the shell from a repeat.
void ReportsPage::_onWorkspaceChanged(qint64 id) {
    m_workspaceId = id;
    updatePicker();
    reload();
}

// Asks the provider at each call instead of keeping a copy, so a rebuild after a change of
// preferences writes its texts in the new format.
MoneyFormat ReportsPage::_fmt() const {
    return CurrencyProvider::of(this).fmt();
}

// Hands the advice code its translations and money texts as functions. The format is captured by
// value, so the second function does not reach back into the page.
ReportAdvice::Texts ReportsPage::adviceTexts() const {
    const MoneyFormat money = _fmt();
    return ReportAdvice::Texts{[](const QString& key) { return LangService::t(key); },
                               [money](double amount) { return money.format(amount); }};
}

// The picker is shown when the workspace request has ended and brought at least one entry. Its
// entries are set before it becomes visible, with m_workspaceId as the current one, so this has to
// be called after each change of either.
void ReportsPage::updatePicker() {
    const bool shown = !m_loadingWorkspaces && !m_workspaces.isEmpty();
    if (shown)
        m_picker->setWorkspaces(m_workspaces, m_workspaceId);
    m_picker->setVisible(shown);
}

// Replaces the whole body instead of updating widgets in place, so each text, colour and figure is
// made anew from the current state. It has to run again after a change of m_loading, m_error or
// the lists for that change to be seen.
void ReportsPage::build() {
    if (m_body) {
        // Taken out of the page now and deleted later: the retry button that asked for this
        // build may still be inside its click.
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
        m_body = nullptr;
        // These three were children of the old body, which now waits for its deletion. They stay
        // null while the spinner or the error view is shown, until _topSellersSection() sets them
        // again.
        m_sellerList = nullptr;
        m_revenueTab = nullptr;
        m_volumeTab = nullptr;
    }
    // The month in the header moves on while the tab stays alive.
    m_header->refresh(_fmt().locale());
    auto* body = new QWidget;
    body->setObjectName(u"reportsBody"_s);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Page::cardSpacing);
    // Loading is tested first, so it wins over an error that might still be set. The lists are
    // read in the last branch alone, where neither state holds.
    if (m_loading) {
        auto* spinner = new BusySpinner(Theme::Busy::size, QColor::fromRgba(Theme::Busy::ring), body);
        spinner->setObjectName(u"reportsLoading"_s);
        column->addStretch();
        column->addWidget(spinner, 0, Qt::AlignCenter);
        column->addStretch();
        column->addSpacing(Theme::Page::floatingBarClearance);
    } else if (m_error) {
        column->addWidget(_errorView(), 1);
        column->addSpacing(Theme::Page::floatingBarClearance);
    } else {
        column->addWidget(_kpiRow());
        column->addWidget(_expenseLineSection());
        column->addWidget(_incomeLineSection());
        column->addWidget(_pieChartSection());
        column->addWidget(_barChartSection());
        column->addWidget(_topSellersSection());
        column->addWidget(_aiAdvisorCard());
        column->addSpacing(Theme::Page::endSpace - Theme::Page::cardSpacing +
                           Theme::Page::floatingBarClearance);
        // Takes the height that is left when the window is taller than the cards, so they keep
        // their own heights and stay at the top.
        column->addStretch();
    }
    m_body = body;
    // The stretch gives the body all the height below the picker, and the spinner is centred
    // within that.
    m_column->addWidget(body, 1);
}

// Made once and placed above the body, so a rebuild does not touch it or close it under the user's
// hand. It starts hidden and is shown by updatePicker().
QWidget* ReportsPage::_workspaceDropdown() {
    m_picker = new ReportsWorkspacePicker;
    m_picker->setObjectName(u"reportsWorkspacePicker"_s);
    m_picker->setVisible(false);
    connect(m_picker, &ReportsWorkspacePicker::workspaceChosen, this, &ReportsPage::_onWorkspaceChanged);
    return m_picker;
}

// The card has no parent yet, like the widgets the section methods return. It gets one when the
// body's layout takes it in, so the caller has to add it to a layout or it is left without an
// owner.
ReportCard* ReportsPage::_card(const QString& name, int padding) {
    auto* card = new ReportCard(nullptr, padding);
    card->setObjectName(name);
    return card;
}

// Takes translation keys, not finished texts; they are looked up here, at each rebuild.
QWidget* ReportsPage::_cardHeader(char32_t icon, QRgb colour, const QString& titleKey,
                                  const QString& subtitleKey) {
    return new ReportCardHeader(icon, colour, LangService::t(titleKey), LangService::t(subtitleKey));
}

// Stands in for the ring or the seller rows when there is nothing to draw. The height is fixed, so
// the card keeps the same room for any wording, and a long translation wraps within it.
QWidget* ReportsPage::_emptyChart(const QString& name, const QString& textKey) {
    auto* label = new PlainLabel(LangService::t(textKey));
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFixedHeight(Theme::Card::emptyHeight);
    QFont font = label->font();
    font.setPixelSize(Theme::Card::emptyTextSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(Theme::Card::emptyText));
    label->setPalette(palette);
    return label;
}

QWidget* ReportsPage::_adviceTile(const QString& name, const ReportAdvice::Advice& advice) {
    auto* tile = new ReportAdviceTile(advice);
    tile->setObjectName(name);
    return tile;
}

QWidget* ReportsPage::_kpiRow() {
    const ReportFigures::Totals totals = ReportFigures::totals(m_incomeVsExpense);
    ReportCard* card = _card(u"reportsKpiRow"_s, 6);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // A new line at each call, because one widget can stand in a layout just once and the row
    // needs two.
    const auto divider = [] {
        auto* line = new QWidget;
        line->setFixedWidth(1);
        setBackground(line, Theme::Kpi::divider);
        return line;
    };
    // The three tiles have the same stretch of 1, so they divide between them the width that the
    // two one-pixel dividers leave.
    row->addWidget(_kpiTile(u"reportsKpiIncome"_s, Theme::Icon::arrowUp, u"report_kpi_income"_s,
                            totals.income, Theme::Kpi::income),
                   1);
    row->addWidget(divider());
    row->addWidget(_kpiTile(u"reportsKpiExpense"_s, Theme::Icon::arrowDown, u"report_kpi_expense"_s,
                            totals.expense, Theme::Kpi::expense),
                   1);
    row->addWidget(divider());
    // The colour needs a number even when the net is absent. It then gets the colour for 0, while
    // the tile's text is the dash.
    row->addWidget(_kpiTile(u"reportsKpiNet"_s, Theme::Icon::diamond, u"report_kpi_profit"_s, totals.net,
                            ReportFigures::netColour(totals.net.value_or(0))),
                   1);
    card->column()->addLayout(row);
    return card;
}

// The test below asks whether a value is present, not whether it differs from zero, so a total of
// 0 is written as money.
QWidget* ReportsPage::_kpiTile(const QString& name, char32_t icon, const QString& labelKey,
                               std::optional<double> value, QRgb colour) {
    // A sum too large for whole cents shows as a dash, never as a wrapped figure.
    const QString text = value ? _fmt().format(*value) : u"—"_s;
    auto* tile = new ReportKpiTile(icon, LangService::t(labelKey), text, colour);
    tile->setObjectName(name);
    return tile;
}

// `values` and `labels` belong together by index, so the caller has to append to both for each
// month.
LineChart* ReportsPage::_buildLineChart(const QString& name, QRgb colour, const QList<double>& values,
                                        const QStringList& labels) {
    auto* chart = new LineChart;
    chart->setObjectName(name);
    chart->setData(values, labels, QColor::fromRgba(colour), _fmt());
    return chart;
}

QWidget* ReportsPage::_expenseLineSection() {
    QList<double> values;
    QStringList labels;
    // std::as_const keeps the loop from detaching the implicitly shared list, which would copy it
    // when another copy exists.
    for (const MonthlyExpense& month : std::as_const(m_monthlyExpenses)) {
        values.append(month.amount);
        labels.append(ChartScale::monthLabel(month.month, LangService::locale(), _fmt().locale()));
    }
    ReportCard* card = _card(u"reportsExpenseCard"_s);
    card->column()->addWidget(_cardHeader(Theme::Icon::chartLine, Theme::Chart::expenseLine,
                                          u"report_chart_expense_title"_s, u"report_chart_6months_sub"_s));
    card->column()->addSpacing(Theme::Card::headerGap);
    card->column()->addWidget(
        _buildLineChart(u"reportsExpenseChart"_s, Theme::Chart::expenseLine, values, labels));
    card->column()->addSpacing(Theme::Advice::gapAbove);
    // The advice is worked out from the same list as the chart above it, so the two cannot
    // describe different loads.
    card->column()->addWidget(_adviceTile(u"reportsAdvice_expense"_s,
                                          ReportAdvice::expenseAdvice(m_monthlyExpenses, adviceTexts())));
    return card;
}

// Built like the expense card, from m_monthlyIncome. The header's icon and the chart's line are
// given the same colour, which ties them together.
QWidget* ReportsPage::_incomeLineSection() {
    QList<double> values;
    QStringList labels;
    for (const MonthlyIncome& month : std::as_const(m_monthlyIncome)) {
        values.append(month.amount);
        labels.append(ChartScale::monthLabel(month.month, LangService::locale(), _fmt().locale()));
    }
    ReportCard* card = _card(u"reportsIncomeCard"_s);
    card->column()->addWidget(_cardHeader(Theme::Icon::chartLineUp, Theme::Chart::incomeLine,
                                          u"report_chart_income_title"_s, u"report_chart_6months_sub"_s));
    card->column()->addSpacing(Theme::Card::headerGap);
    card->column()->addWidget(
        _buildLineChart(u"reportsIncomeChart"_s, Theme::Chart::incomeLine, values, labels));
    card->column()->addSpacing(Theme::Advice::gapAbove);
    card->column()->addWidget(
        _adviceTile(u"reportsAdvice_income"_s, ReportAdvice::incomeAdvice(m_monthlyIncome, adviceTexts())));
    return card;
}

RingChart* ReportsPage::_buildPieChart() {
    QList<double> amounts;
    QList<double> percentages;
    // Slice i is category i, in the order of m_categories. _pieLegend() walks the list in the same
    // order, and this is what matches its rows to the slices.
    for (const CategoryBreakdown& category : std::as_const(m_categories)) {
        amounts.append(category.amount);
        percentages.append(category.percentage);
    }
    auto* ring = new RingChart;
    ring->setObjectName(u"reportsCategoryRing"_s);
    // The slice titles in the digits of the amounts around them.
    ring->setData(amounts, percentages, _fmt().locale());
    // The captured ring is also the sender, so the connection ends with it and the lambda cannot
    // run on a deleted ring.
    connect(ring, &RingChart::touchedChanged, this, [this, ring] { m_touchedIndex = ring->touchedIndex(); });
    return ring;
}

QWidget* ReportsPage::_pieLegend() {
    auto* legend = new QWidget;
    legend->setObjectName(u"reportsCategoryLegend"_s);
    // On a wide window the amounts stay near their names.
    legend->setMaximumWidth(Theme::Ring::legendMaxWidth);
    auto* column = new QVBoxLayout(legend);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Ring::legendRowSpacing);
    const MoneyFormat money = _fmt();
    // With the stretch after the loop this centres the rows in height beside the ring.
    column->addStretch();
    for (qsizetype i = 0; i < m_categories.size(); ++i) {
        const CategoryBreakdown& category = m_categories.at(i);
        auto* entry = new QWidget(legend);
        entry->setObjectName(u"reportsLegendEntry_%1"_s.arg(i));
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The colour comes from the row's index and not from the category, so a category that
        // moves in the list changes its colour.
        auto* dot = new ReportsDot(Theme::Ring::legendDot,
                                   QColor::fromRgba(ReportFigures::sliceColour(int(i))), entry);
        dot->setObjectName(u"legendDot"_s);
        auto* name = reportsLine(category.category, Theme::Ring::legendTextSize, false,
                                 Theme::Ring::legendName, entry);
        name->setObjectName(u"legendName"_s);
        auto* amount = reportsLine(money.format(category.amount), Theme::Ring::legendTextSize, true,
                                   Theme::Ring::legendAmount, entry);
        amount->setObjectName(u"legendAmount"_s);
        // Minimum makes the size hint the lower limit, so the amount is not squeezed and the name,
        // which has the stretch, is cut first. In a row of 200 pixels with a dot of 10, an amount
        // of 70 and two gaps of 8, the name gets 104.
        amount->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        row->addWidget(dot, 0, Qt::AlignVCenter);
        row->addWidget(name, 1);
        row->addWidget(amount);
        column->addWidget(entry);
    }
    column->addStretch();
    return legend;
}

QWidget* ReportsPage::_pieChartSection() {
    ReportCard* card = _card(u"reportsCategoryCard"_s);
    card->column()->addWidget(_cardHeader(Theme::Icon::chartPieSlice, Theme::Status::purple,
                                          u"report_chart_category_title"_s, u"report_chart_category_sub"_s));
    card->column()->addSpacing(Theme::Card::headerGap);
    // Without categories neither the ring nor the legend is made. The advice tile below is still
    // added and gets the empty list.
    if (m_categories.isEmpty()) {
        card->column()->addWidget(_emptyChart(u"reportsNoCategoryData"_s, u"report_no_category_data"_s));
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(Theme::Ring::legendGap);
        row->addWidget(_buildPieChart(), 0, Qt::AlignVCenter);
        row->addWidget(_pieLegend(), 1);
        row->addStretch(0);
        card->column()->addLayout(row);
    }
    card->column()->addSpacing(Theme::Advice::gapAbove);
    card->column()->addWidget(
        _adviceTile(u"reportsAdvice_category"_s, ReportAdvice::categoryAdvice(m_categories, adviceTexts())));
    return card;
}

// Makes one entry of the bar chart's legend. The text arrives already translated, and the caller
// sets the object name, since this is used for both income and expense.
QWidget* ReportsPage::_legendDot(QRgb colour, const QString& text) {
    auto* entry = new QWidget;
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new ReportsDot(Theme::Chart::legendDot, QColor::fromRgba(colour), entry), 0,
                   Qt::AlignVCenter);
    auto* label = reportsLine(text, Theme::Chart::legendTextSize, false, Theme::Chart::legendText, entry);
    label->setObjectName(u"legendText"_s);
    row->addWidget(label);
    return entry;
}

BarChart* ReportsPage::_buildBarChart() {
    auto* chart = new BarChart;
    chart->setObjectName(u"reportsBarChart"_s);
    // The names given to the chart use the same two keys as the legend in _barChartSection(), so
    // both call the figures by the same words.
    chart->setData(m_incomeVsExpense, LangService::t(u"report_legend_income"_s),
                   LangService::t(u"report_legend_expense"_s), _fmt());
    return chart;
}

QWidget* ReportsPage::_barChartSection() {
    ReportCard* card = _card(u"reportsIncomeVsExpenseCard"_s);
    card->column()->addWidget(_cardHeader(Theme::Icon::chartBar, Theme::Status::teal,
                                          u"report_chart_ivse_title"_s, u"report_chart_6months_sub"_s));
    card->column()->addSpacing(Theme::Card::headerGap);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(18);
    QWidget* income = _legendDot(Theme::Chart::incomeBar, LangService::t(u"report_legend_income"_s));
    income->setObjectName(u"reportsLegendIncome"_s);
    QWidget* expense = _legendDot(Theme::Chart::expenseBar, LangService::t(u"report_legend_expense"_s));
    expense->setObjectName(u"reportsLegendExpense"_s);
    legend->addWidget(income);
    legend->addWidget(expense);
    legend->addStretch();
    card->column()->addLayout(legend);
    card->column()->addSpacing(12);
    card->column()->addWidget(_buildBarChart());
    card->column()->addSpacing(Theme::Advice::gapAbove);
    card->column()->addWidget(_adviceTile(
        u"reportsAdvice_ivse"_s, ReportAdvice::incomeVsExpenseAdvice(m_incomeVsExpense, adviceTexts())));
    return card;
}

// `revenue` tells which of the two lists the tab stands for. The choice lives in m_showRevenue,
// outside the body, so a rebuild brings back the tab the user had chosen.
BestSellerTab* ReportsPage::_topTab(const QString& name, char32_t icon, const QString& labelKey,
                                    bool revenue) {
    auto* tab = new BestSellerTab(icon, LangService::t(labelKey));
    tab->setObjectName(name);
    // With m_showRevenue false, the revenue tab compares false with true and is not selected,
    // while the volume tab compares false with false and is.
    tab->setSelected(m_showRevenue == revenue, false);
    connect(tab, &BestSellerTab::clicked, this, [this, revenue] {
        // A click on the tab already selected changes nothing, so the list is not rebuilt for it.
        if (m_showRevenue == revenue)
            return;
        m_showRevenue = revenue;
        // Both tab pointers are read when the click comes, not when it is connected. The revenue
        // tab is connected before m_volumeTab is set, but a click can arrive only after the
        // section is complete.
        m_revenueTab->setSelected(revenue, true);
        m_volumeTab->setSelected(!revenue, true);
        _fillSellerList();
    });
    return tab;
}

QWidget* ReportsPage::_topSellersSection() {
    ReportCard* card = _card(u"reportsSellersCard"_s);
    card->column()->addWidget(_cardHeader(Theme::Icon::trophy, Theme::Status::amber,
                                          u"report_chart_sellers_title"_s, u"report_chart_sellers_sub"_s));
    card->column()->addSpacing(Theme::Card::headerGap);
    auto* track = new SellerTabTrack;
    m_revenueTab = _topTab(u"reportsTabRevenue"_s, Theme::Icon::money, u"report_tab_revenue"_s, true);
    m_volumeTab = _topTab(u"reportsTabVolume"_s, Theme::Icon::number, u"report_tab_volume"_s, false);
    track->row()->addWidget(m_revenueTab, 1);
    track->row()->addWidget(m_volumeTab, 1);
    card->column()->addWidget(track);
    card->column()->addSpacing(14);
    // The holder and its layout have to exist before _fillSellerList() runs. A change of tab
    // replaces what is inside it and leaves the rest of the card alone.
    m_sellerList = new QWidget;
    m_sellerList->setObjectName(u"reportsSellerList"_s);
    auto* list = new QVBoxLayout(m_sellerList);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    card->column()->addWidget(m_sellerList);
    _fillSellerList();
    card->column()->addSpacing(Theme::Advice::gapAbove);
    card->column()->addWidget(
        _adviceTile(u"reportsAdvice_sellers"_s,
                    ReportAdvice::topSellersAdvice(m_topRevenue, m_topVolume, adviceTexts())));
    return card;
}

void ReportsPage::_fillSellerList() {
    // The cast relies on _topSellersSection() having given the holder a QVBoxLayout.
    auto* list = static_cast<QVBoxLayout*>(m_sellerList->layout());
    // takeAt(0) returns null once the layout is empty, which ends the loop. Deleting a layout item
    // does not delete its widget, so the two are deleted separately.
    while (QLayoutItem* item = list->takeAt(0)) {
        // Deleted now: the tab that asked lives outside the list.
        delete item->widget();
        delete item;
    }
    QWidget* shown = nullptr;
    // With both lists empty the general text is shown whichever tab is selected. With just one
    // empty, its own method shows a text for it and the other tab still has rows.
    if (m_topRevenue.isEmpty() && m_topVolume.isEmpty())
        shown = _emptyChart(u"reportsNoSalesData"_s, u"report_no_sales_data"_s);
    else
        shown = m_showRevenue ? _revenueList() : _volumeList();
    shown->setParent(m_sellerList);
    list->addWidget(shown);
}

QWidget* ReportsPage::_revenueList() {
    if (m_topRevenue.isEmpty())
        return _emptyChart(u"reportsNoRevenueData"_s, u"report_no_revenue_data"_s);
    auto* rows = new QWidget;
    rows->setObjectName(u"reportsRevenueList"_s);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Sellers::rowSpacing);
    const MoneyFormat money = _fmt();
    // Read after the check for an empty list, since first() needs an entry. The first row's
    // revenue is the measure for all rows: with 500 in front, a row of 200 gets the proportion of
    // 200 to 500. Ranks and bars therefore rely on the service putting the largest first.
    const double leader = m_topRevenue.first().revenue;
    for (qsizetype i = 0; i < m_topRevenue.size(); ++i) {
        const TopRevenueItem& item = m_topRevenue.at(i);
        BestSellerRow::Content content;
        content.rank = int(i) + 1;
        content.name = item.itemName;
        content.figure = money.format(item.revenue);
        content.fraction = ReportFigures::proportion(item.revenue, leader);
        content.caption = LangService::plural(u"report_sales_count"_s, item.salesCount, money.locale());
        auto* row = new BestSellerRow(content, rows);
        row->setObjectName(u"reportsSellerRow_%1"_s.arg(i));
        column->addWidget(row);
    }
    return rows;
}

// The counterpart of _revenueList() with the roles exchanged: the sales count is the figure, on a
// pill, and the revenue becomes the caption.
QWidget* ReportsPage::_volumeList() {
    if (m_topVolume.isEmpty())
        return _emptyChart(u"reportsNoSalesData"_s, u"report_no_sales_data"_s);
    auto* rows = new QWidget;
    rows->setObjectName(u"reportsVolumeList"_s);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Sellers::rowSpacing);
    const MoneyFormat money = _fmt();
    const int leader = m_topVolume.first().salesCount;
    for (qsizetype i = 0; i < m_topVolume.size(); ++i) {
        const TopVolumeItem& item = m_topVolume.at(i);
        BestSellerRow::Content content;
        content.rank = int(i) + 1;
        content.name = item.itemName;
        content.figure = u"×"_s + QString::number(item.salesCount);
        content.figureOnPill = true;
        // A leader below 1 gives each row a fraction of 0, so proportion() is not asked to measure
        // against zero sales. With a leader of 8, a row of 2 shows ×2 and is measured as 2 to 8.
        content.fraction = leader < 1 ? 0 : ReportFigures::proportion(item.salesCount, leader);
        content.caption = money.format(item.revenue);
        auto* row = new BestSellerRow(content, rows);
        row->setObjectName(u"reportsSellerRow_%1"_s.arg(i));
        column->addWidget(row);
    }
    return rows;
}

QWidget* ReportsPage::_errorView() {
    namespace T = ReportsTheme::Error;
    auto* message = new PlainLabel(m_error.value_or(QString()));
    message->setObjectName(u"reportsErrorText"_s);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    // The limit makes a long error text wrap in a narrow block instead of running across a wide
    // window.
    message->setMaximumWidth(T::maxTextWidth);
    QFont f = message->font();
    f.setPixelSize(T::textSize);
    message->setFont(f);
    QPalette textPalette = message->palette();
    textPalette.setColor(QPalette::WindowText, QColor::fromRgba(T::text));
    message->setPalette(textPalette);

    // A text button: the refresh icon and the label in the accent colour, no frame.
    auto* retry = new QPushButton;
    retry->setObjectName(u"reportsRetry"_s);
    retry->setFlat(true);
    retry->setCursor(Qt::PointingHandCursor);
    auto* icon = reportsIcon(ReportsTheme::Icon::refresh, 16, QColor::fromRgba(T::retry), retry);
    // reportsIcon() makes an icon that takes the mouse itself. With this attribute a press on the
    // icon reaches the button beneath it.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new QLabel(LangService::t(u"common_retry"_s), retry);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(T::textSize);
    label->setFont(bold);
    QPalette accent = label->palette();
    accent.setColor(QPalette::WindowText, QColor::fromRgba(T::retry));
    label->setPalette(accent);
    auto* inside = new QHBoxLayout(retry);
    inside->setContentsMargins(12, 6, 12, 6);
    inside->setSpacing(6);
    inside->addWidget(icon);
    inside->addWidget(label);
    // The button has no text of its own, since the words stand in a child label, so a screen
    // reader needs the name from here.
    retry->setAccessibleName(label->text());
    // QPushButton works out its size hint from its own text and icon and knows nothing of the
    // layout inside it. The minimum is taken after the fonts are set, because they change the
    // hint.
    retry->setMinimumSize(inside->sizeHint());

    ErrorView::Parts parts;
    parts.badge = reportsIcon(ReportsTheme::Icon::noConnection, T::iconSize, QColor::fromRgba(T::icon));
    parts.text = message;
    parts.retry = retry;
    // Centred by stretches, not by alignment: an aligned label loses its height for its width.
    auto* view = new ErrorView({.textStretch = 1}, parts);
    view->setObjectName(u"reportsErrorView"_s);
    // A retry is a full load: it clears the error and rebuilds the body with the spinner, which
    // takes this view off the page.
    connect(view, &ErrorView::retryRequested, this, &ReportsPage::reload);
    return view;
}

// Gets all six lists, so its advice can draw on the whole report where the other tiles see just
// their own card's data.
QWidget* ReportsPage::_aiAdvisorCard() {
    auto* card = new ReportAdvisorCard(
        LangService::t(u"report_ai_advisor_title"_s), LangService::t(u"report_ai_advisor_sub"_s),
        ReportAdvice::advisorAdvices(m_monthlyIncome, m_monthlyExpenses, m_categories, m_incomeVsExpense,
                                     m_topRevenue, m_topVolume, adviceTexts()));
    card->setObjectName(u"reportsAdvisorCard"_s);
    return card;
}
