/*
 * Loads the stock alerts and shows them in a narrow or a wide layout, chosen by the width of the
 * whole window. load() fills the lists and totals, loadMore() extends one list, and both finish in
 * applyState(), which updates both layouts but rebuilds rows only for the one on screen. m_stale
 * marks, per layout, rows that are behind the data, colours or selection. m_loads lets an answer
 * overtaken by a newer load be dropped. Section 0 is the overview, 1 to 5 are the product lists,
 * with totals at section - 1, and 6 is the activity.
 */
#include "Pages/stock/alerts/alerts_page.h"

#include "Pages/stock/alerts/alert_activity_row.h"
#include "Pages/stock/alerts/alert_count_card.h"
#include "Pages/stock/alerts/alert_glyph.h"
#include "Pages/stock/alerts/alert_rows.h"
#include "Pages/stock/alerts/alerts_section.h"
#include "Pages/stock/alerts/alerts_sidebar.h"
#include "Pages/stock/alerts/alerts_top_bar.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/error_view.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/stale_reload.h"
#include "services/lang_service.h"
#include "services/stock/stock_tables.h"
#include "services/table_changes.h"

#include <algorithm>
#include <exception>

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
namespace Sec = AlertsTheme::Section;

namespace {

// The values are both the page indexes in m_layouts and the indexes into m_stale, so they must
// change together with both.
enum Layout { Narrow = 0, Wide = 1 };
// Page indexes shared by the narrow and the wide body stack, which applyState() sets to the same
// value.
enum Body { Spinner = 0, Error = 1, Content = 2 };

// One of the six answers, or none after recording the first failure in list order.
template <class T>
QCoro::Task<std::optional<T>> settled(QCoro::Task<T> task, std::exception_ptr* failure) {
    std::optional<T> value;
    try {
        // The exception stops here, so the caller goes on to await its other reads instead of
        // leaving at the first failure. If the second and fourth reads both fail, the second one's
        // error is kept, whichever failed earlier in time.
        value.emplace(co_await std::move(task));
    } catch (...) {
        if (!*failure)
            *failure = std::current_exception();
    }
    co_return value;
}

// Two mini sections of the overview side by side, one above the other when the content is too
// narrow for two columns of rows with their buttons.
class OverviewPair : public QWidget {
public:
    static constexpr int kTwoColumnsFrom = 680;

    OverviewPair(QWidget* left, QWidget* right)
        : m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(Sec::columnGap);
        // Equal columns whatever their rows hold.
        left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
        right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
        // Equal stretch shares the width evenly, and the top alignment keeps a short section at
        // the top beside a taller one.
        m_layout->addWidget(left, 1, Qt::AlignTop);
        m_layout->addWidget(right, 1, Qt::AlignTop);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // At 680 pixels the sections stand side by side, at 679 one above the other. The direction
        // is set only when it changes, so an ordinary resize does not cause an extra layout pass.
        const auto direction = width() >= kTwoColumnsFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_layout->direction() != direction)
            m_layout->setDirection(direction);
        QWidget::resizeEvent(event);
    }

private:
    QBoxLayout* m_layout;
};

QScrollArea* scrollArea(const QString& name) {
    auto* area = new QScrollArea;
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so rows fit the page and only vertical scrolling
    // is left.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

void setTextColour(QWidget* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// A plain child widget does not paint its palette's window colour by itself; the auto-fill flag
// makes it do so.
void setBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

// The failed load: centred, a red error icon, the error's text in grey and an outlined
// "alerts_retry" button.
ErrorView* errorView(const QString& name, const AlertsTheme::Colours& colours) {
    namespace Feedback = AlertsTheme::Feedback;
    auto* icon =
        alertGlyph(AlertsTheme::Icons::error, Feedback::errorIcon, QColor::fromRgb(AlertsTheme::error));
    icon->setObjectName(u"alertsErrorIcon"_s);
    auto* text = new PlainLabel;
    text->setObjectName(u"alertsErrorText"_s);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setMaximumWidth(Feedback::maxTextWidth);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // setSizePolicy() below replaces the policy that word wrap gave the label, so the flag has to
    // be set again for the wrapped text to get its full height.
    policy.setHeightForWidth(true);
    text->setSizePolicy(policy);
    QFont f = text->font();
    f.setPixelSize(Feedback::errorFont);
    text->setFont(f);
    setTextColour(text, colours.textSecondary);
    auto* retry = new QPushButton(LangService::t(u"alerts_retry"_s));
    retry->setObjectName(u"alertsRetry"_s);
    retry->setCursor(Qt::PointingHandCursor);
    const QString teal = QColor::fromRgb(AlertsTheme::teal).name();
    retry->setStyleSheet(
        u"QPushButton#alertsRetry { background: transparent; color: %1; border: 1px solid %1;"
        " border-radius: 10px; padding: 8px 20px; font-size: 14px; font-weight: 600; }"
        "QPushButton#alertsRetry:hover { background-color: %2; }"_s.arg(
            teal, QColor::fromRgb(AlertsTheme::pillFill).name()));

    // The icon, text and button have no parent yet and reach the view through this struct. The
    // page later recolours the text through textPart() and listens to the view's retryRequested
    // signal rather than to the button.
    ErrorView::Parts parts;
    parts.badge = icon;
    parts.text = text;
    parts.retry = retry;
    // Centred between two stretches, the wrapped text takes its height from the width it gets.
    auto* view = new ErrorView({.textStretch = 4, .sideStretch = 1}, parts);
    view->setObjectName(name);
    return view;
}

QStackedWidget* bodyStack(const QString& name, ErrorView* error, PullToRefresh* content) {
    auto* stack = new QStackedWidget;
    stack->setObjectName(name);
    auto* spinnerBox = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    namespace F = AlertsTheme::Feedback;
    auto* spinner =
        new BusySpinner(F::spinnerSize, QColor::fromRgb(AlertsTheme::teal), F::spinnerLook, spinnerBox);
    spinner->setObjectName(u"alertsSpinner"_s);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // The inserts must follow the order of the Body values: an index past the end just appends, so
    // another order would put the pages at the wrong indexes.
    stack->insertWidget(Spinner, spinnerBox);
    stack->insertWidget(Error, error);
    stack->insertWidget(Content, content);
    return stack;
}

} // namespace

// Builds both layouts up front, then applies colours, picks a layout and starts the first load.
// The order matters, because applyColours(), trackWindow() and _loadData() lead to applyState(),
// which touches widgets of both layouts.
AlertsPage::AlertsPage(const ShopTabContext& context, QWidget* parent)
    : QWidget(parent)
    , m_colours(AlertsTheme::Colours::of(context.palette)) {
    setObjectName(u"alertsPage"_s);
    m_layouts = new QStackedWidget(this);
    m_layouts->setObjectName(u"alertsLayouts"_s);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_layouts);

    // Shared by the refresh buttons and the retry signals of both layouts, so they all start the
    // same load with a spinner.
    auto reload = [this] { _loadData(); };

    // Narrow: the header over a body of spinner, error view or the pull-to-refresh list.
    m_narrow = new QWidget;
    m_narrow->setObjectName(u"alertsNarrow"_s);
    m_narrowHeader = new QWidget(m_narrow);
    m_narrowHeader->setObjectName(u"alertsNarrowHeader"_s);
    m_narrowSubtitle = new PlainLabel(m_narrowHeader);
    m_narrowSubtitle->setObjectName(u"alertsNarrowSubtitle"_s);
    m_narrowTitle = new PlainLabel(LangService::t(u"alerts_title"_s), m_narrowHeader);
    m_narrowTitle->setObjectName(u"alertsNarrowTitle"_s);
    QFont subtitleFont = font();
    subtitleFont.setPixelSize(AlertsTheme::Header::subtitleFont);
    m_narrowSubtitle->setFont(subtitleFont);
    QFont titleFont = font();
    titleFont.setPixelSize(AlertsTheme::Header::titleFont);
    titleFont.setBold(true);
    m_narrowTitle->setFont(titleFont);
    m_narrowRefresh = AlertsButtons::refresh(reload, m_colours, AlertsTheme::Header::buttonSize);
    m_narrowRefresh->setParent(m_narrowHeader);
    m_narrowRefresh->setObjectName(u"alertsNarrowRefresh"_s);
    auto* headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(2);
    headerTexts->addWidget(m_narrowSubtitle);
    headerTexts->addWidget(m_narrowTitle);
    auto* header = new QHBoxLayout(m_narrowHeader);
    const int pad = AlertsTheme::Header::padding;
    header->setContentsMargins(pad, pad, pad, pad / 2);
    header->addLayout(headerTexts, 1);
    header->addWidget(m_narrowRefresh, 0, Qt::AlignVCenter);

    m_narrowScroll = scrollArea(u"alertsNarrowList"_s);
    m_narrowPull = new PullToRefresh(m_narrowScroll);
    m_narrowPull->setObjectName(u"alertsNarrowPull"_s);
    m_narrowError = errorView(u"alertsNarrowError"_s, m_colours);
    connect(m_narrowError, &ErrorView::retryRequested, this, reload);
    m_narrowBody = bodyStack(u"alertsNarrowBody"_s, m_narrowError, m_narrowPull);
    auto* narrowColumn = new QVBoxLayout(m_narrow);
    narrowColumn->setContentsMargins(0, 0, 0, 0);
    narrowColumn->setSpacing(0);
    narrowColumn->addWidget(m_narrowHeader);
    narrowColumn->addWidget(m_narrowBody, 1);

    // Wide: the top bar over the sidebar and a body of spinner, error view or content.
    m_wideView = new QWidget;
    m_wideView->setObjectName(u"alertsWide"_s);
    m_topBar = new AlertsTopBar(m_isLoading, m_summary, reload, m_colours, m_wideView);
    // A click in the sidebar goes through selectSection(), which stores the section and then sets
    // the sidebar's selection from it, so the page's m_selectedSection stays the one source.
    m_sidebar = new AlertsSidebar(
        m_selectedSection, sidebarCounts(), [this](int section) { selectSection(section); }, m_colours,
        m_wideView);
    m_wideScroll = scrollArea(u"alertsWideContent"_s);
    m_widePull = new PullToRefresh(m_wideScroll);
    m_widePull->setObjectName(u"alertsWidePull"_s);
    m_wideError = errorView(u"alertsWideError"_s, m_colours);
    connect(m_wideError, &ErrorView::retryRequested, this, reload);
    m_wideBody = bodyStack(u"alertsWideBody"_s, m_wideError, m_widePull);
    auto* below = new QHBoxLayout;
    below->setContentsMargins(0, 0, 0, 0);
    below->setSpacing(0);
    below->addWidget(m_sidebar);
    below->addWidget(m_wideBody, 1);
    auto* wideColumn = new QVBoxLayout(m_wideView);
    wideColumn->setContentsMargins(0, 0, 0, 0);
    wideColumn->setSpacing(0);
    wideColumn->addWidget(m_topBar);
    wideColumn->addLayout(below, 1);

    m_layouts->insertWidget(Narrow, m_narrow);
    m_layouts->insertWidget(Wide, m_wideView);

    for (PullToRefresh* pull : {m_narrowPull, m_widePull})
        connect(pull, &PullToRefresh::refreshRequested, this, [this] { _loadData(); });

    // Needs the headers, scroll areas, error views, top bar and sidebar to exist already. Later
    // palettes take the same path through follow().
    applyColours(context.palette);
    context.follow(this, [this](const Palette& palette) { applyColours(palette); });
    trackWindow();
    // A sale, a restock or a product edited elsewhere changes the lists: reload when next seen.
    auto* changes = new TableChanges(supabase(), StockTables::shown(), this);
    // This reload is quiet: rows already on screen stay there without a spinner until the new
    // answer arrives.
    auto* stale = new StaleReload(this, [this] { runGuarded(this, [this] { return load(true); }, {}); });
    connect(changes, &TableChanges::changed, stale, &StaleReload::markStale);
    _loadData();
}

AlertsPage::~AlertsPage() {
    // Mirrors trackWindow(), which installs the filter only on a window other than the page
    // itself.
    if (m_window && m_window != this)
        m_window->removeEventFilter(this);
}

void AlertsPage::_loadData() {
    runGuarded(this, [this] { return load(); }, {});
}

// Reads the first page of each product list and the recent activity, and replaces the stored data
// only if every read succeeds. Whether it succeeds or fails, a load that is still current ends the
// pull indicators, applies the state and emits loadFinished().
QCoro::Task<void> AlertsPage::load(bool quiet) {
    // Taking a new token outdates any load() or loadMore() still waiting, whose answers are then
    // dropped.
    const LoadGeneration::Token token = m_loads.next();
    // The page can be destroyed while this coroutine waits. After the awaits the pointer must be
    // tested before any member is read, which is why it comes first in the check.
    QPointer<AlertsPage> self(this);
    // A quiet load leaves the lists, or an earlier error, on screen while it runs. If it overtakes
    // a visible load, it also takes that one's spinner down, because m_isLoading is cleared below
    // in either case.
    if (!quiet) {
        m_isLoading = true;
        m_errorText.reset();
        applyState();
    }

    // The five reads start at once and are awaited together; the copy keeps the client the page had.
    // The five product lists come as their first pages with their whole counts, the fast-selling and
    // reorder ones from one reading of the week's sales.
    const AlertsService service = m_service;
    // loadMore() asks for pages of the same size and starts at the number of rows already held.
    const int page = AlertsTheme::Overview::maxListRows;
    QCoro::Task<AlertPage> lowRead = service.getAlertPage(AlertList::Low, 0, page);
    QCoro::Task<AlertPage> outRead = service.getAlertPage(AlertList::Out, 0, page);
    QCoro::Task<SellingPages> sellingRead = service.getSellingPages(page);
    QCoro::Task<AlertPage> deadRead = service.getAlertPage(AlertList::Dead, 0, page);
    QCoro::Task<QList<StockMovementItem>> activityRead = service.getRecentActivity();
    // Lives in this coroutine's frame, so the pointer given to settled() stays valid through each
    // await.
    std::exception_ptr failure;
    std::optional<AlertPage> low = co_await settled(std::move(lowRead), &failure);
    std::optional<AlertPage> out = co_await settled(std::move(outRead), &failure);
    std::optional<SellingPages> selling = co_await settled(std::move(sellingRead), &failure);
    std::optional<AlertPage> dead = co_await settled(std::move(deadRead), &failure);
    std::optional<QList<StockMovementItem>> activity = co_await settled(std::move(activityRead), &failure);
    // Late answers lose: a page that is gone, or a newer load, decides instead.
    if (!self || !m_loads.isCurrent(token))
        co_return;

    m_isLoading = false;
    if (failure) {
        // The lists and counts of the last success stay; only the content shows the failure.
        m_errorText = CoroutineGuard::describe(failure);
    } else {
        // No failure means that every optional holds a value, since settled() returns an empty one
        // only after recording an exception. That makes the dereferences below valid.
        m_lowStock = std::move(low->items);
        m_outOfStock = std::move(out->items);
        m_fastSelling = std::move(selling->fast.items);
        m_deadStock = std::move(dead->items);
        m_reorder = std::move(selling->reorder.items);
        m_activity = std::move(*activity);
        // The order is that of sections 1 to 5, so fast-selling, section 3, sits at index 2. The
        // summary takes the first four and leaves out the reorder total.
        m_totals = {low->total, out->total, selling->fast.total, dead->total, selling->reorder.total};
        m_summary = AlertSummary{m_totals[0], m_totals[1], m_totals[2], m_totals[3]};
        // A loadMore() that this load has outdated returns without clearing its flag, so the flags
        // are reset along with the new first pages; otherwise that section would refuse to load
        // further.
        m_moreLoading = {};
        m_stale = {true, true};
    }
    // Both are ended because the load may have been started from either layout, and the layout may
    // have changed since.
    m_narrowPull->endRefresh();
    m_widePull->endRefresh();
    applyState();
    emit loadFinished();
}

void AlertsPage::_showReorderSnack() {
    SnackBar* bar = SnackBar::show(this, LangService::t(u"alerts_reorder_snack"_s));
    if (!bar)
        return;
    bar->setProperty("alertsReorderSnack", true);
    // The rounded teal panel comes from the stylesheet; the plain rectangle would show at the corners.
    bar->setAutoFillBackground(false);
    // Lets a custom widget paint the background its stylesheet gives it, here the rounded panel.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(u"#snackBar { background-color: %1; border-radius: %2px; }"
                       "#snackBar QLabel { color: %3; background: transparent; }"_s.arg(
                           QColor::fromRgb(AlertsTheme::teal).name(),
                           QString::number(AlertsTheme::Feedback::snackRadius),
                           QColor::fromRgb(AlertsTheme::onTeal).name()));
}

// Maps a section number to its list. The overview and the activity give null, which loadMore()
// takes as nothing to page through.
QList<AlertItem>* AlertsPage::listOf(int section) {
    switch (section) {
    case 1:
        return &m_lowStock;
    case 2:
        return &m_outOfStock;
    case 3:
        return &m_fastSelling;
    case 4:
        return &m_deadStock;
    case 5:
        return &m_reorder;
    default:
        return nullptr;
    }
}

void AlertsPage::_loadMore(int section) {
    runGuarded(this, [this, section] { return loadMore(section); }, {});
}

// Appends the next page to one product list. It changes nothing if a newer load has begun by the
// time the answer comes.
QCoro::Task<void> AlertsPage::loadMore(int section) {
    QList<AlertItem>* list = listOf(section);
    // The null test must come first: it rules out sections 0 and 6, for which section - 1 would
    // not be a valid index. After that, 20 rows out of 45 lets the read go ahead, while 45 out of
    // 45, a running load or a page already on its way ends here.
    if (!list || m_isLoading || m_moreLoading[section - 1] || list->size() >= m_totals[section - 1])
        co_return;
    m_moreLoading[section - 1] = true;
    // Takes the current token and not a new one, so fetching a page neither outdates a load nor
    // the pages being fetched for other sections.
    const LoadGeneration::Token token = m_loads.current();
    QPointer<AlertsPage> self(this);
    const AlertsService service = m_service;
    // Must stay in the order of sections 1 to 5, as it is indexed by section - 1.
    constexpr std::array kinds{AlertList::Low, AlertList::Out, AlertList::Fast, AlertList::Dead,
                               AlertList::Reorder};
    // The offset is the number of rows held: with 20 loaded, the read starts at offset 20.
    QCoro::Task<AlertPage> read =
        service.getAlertPage(kinds[section - 1], list->size(), AlertsTheme::Overview::maxListRows);
    std::exception_ptr failure;
    std::optional<AlertPage> next = co_await settled(std::move(read), &failure);
    // A reload since the click brings its own first pages.
    if (!self || !m_loads.isCurrent(token))
        co_return;
    // Cleared before the failure is looked at, so that after an error the user can ask for the
    // same page again. The rows already loaded stay, and the error shows only in a snack bar.
    m_moreLoading[section - 1] = false;
    if (failure) {
        SnackBar::show(this, CoroutineGuard::describe(failure));
        co_return;
    }
    listOf(section)->append(next->items);
    // The total can have changed since the first page was read, so the newer one replaces it; the
    // sidebar, the section heads and the number of rows left follow from it.
    m_totals[section - 1] = next->total;
    m_summary = AlertSummary{m_totals[0], m_totals[1], m_totals[2], m_totals[3]};
    m_stale = {true, true};
    applyState();
    emit moreLoaded(section);
}

void AlertsPage::selectSection(int section) {
    // A number outside the table is moved to the nearest valid section, so -1 selects the
    // overview.
    section = std::clamp(section, 0, int(AlertsSection::table().size()) - 1);
    if (section == m_selectedSection)
        return;
    m_selectedSection = section;
    m_sidebar->setSelected(section);
    // Only the wide content depends on the selection; the narrow list shows every section. If the
    // wide layout is hidden, the flag waits until it is shown.
    m_stale[Wide] = true;
    applyState();
}

bool AlertsPage::event(QEvent* event) {
    // The window can change under the page: when it is placed in the shell, and when the shell
    // moves its tabs between frames. Showing the page settles which window it is in.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        trackWindow();
    else if (event->type() == QEvent::Resize && m_window == this)
        updateLayout();
    return QWidget::event(event);
}

bool AlertsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Resize)
        updateLayout();
    // The event is only observed and passed on, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// Moves the event filter from the old window to the current one, so that resizes of a window the
// page has left no longer reach it. Calling it again with the same window installs nothing and
// only checks the layout.
void AlertsPage::trackWindow() {
    QWidget* current = window();
    if (current != m_window) {
        if (m_window && m_window != this)
            m_window->removeEventFilter(this);
        m_window = current;
        // A page that is its own window sees its resizes in event().
        if (current != this)
            current->installEventFilter(this);
    }
    updateLayout();
}

void AlertsPage::updateLayout() {
    // The whole window decides, not the space the shell gives the page.
    const bool wide = m_window && m_window->width() >= AlertsTheme::wideFrom;
    // The first call has to go through even if the result equals the initial m_wide, or the stack
    // would not be set; later calls act only when the width crosses the limit.
    if (m_layoutChosen && wide == m_wide)
        return;
    m_layoutChosen = true;
    m_wide = wide;
    m_layouts->setCurrentIndex(wide ? Wide : Narrow);
    // Needed after the switch because the layout now on screen may have been marked stale while it
    // was hidden.
    applyState();
}

// Brings the widgets in line with the members. Titles, counts, errors and body pages are set in
// both layouts, so the hidden one is up to date except for its rows, which wait for
// rebuildContent().
void AlertsPage::applyState() {
    const QString subtitle = AlertsTopBar::subtitleOf(m_isLoading, m_summary);
    m_narrowSubtitle->setText(subtitle);
    m_topBar->setState(m_isLoading, m_summary);
    m_sidebar->setCounts(sidebarCounts());
    m_sidebar->setSelected(m_selectedSection);

    // Loading wins over an error, and an error over the content. A failed reload therefore hides
    // rows from the last success, although the lists themselves are still held.
    const Body body = m_isLoading ? Spinner : m_errorText ? Error : Content;
    const QString error = m_errorText.value_or(QString());
    m_narrowError->setMessage(error);
    m_wideError->setMessage(error);
    // While the spinner or the error shows, nothing is built and the stale flags stay set. The new
    // rows are in place before the stack turns to them.
    if (body == Content)
        rebuildContent();
    m_narrowBody->setCurrentIndex(body);
    m_wideBody->setCurrentIndex(body);
}

void AlertsPage::rebuildContent() {
    // Only the layout on screen is built; the other one is built when it is shown.
    const Layout shown = m_wide ? Wide : Narrow;
    if (!m_stale[shown])
        return;
    m_stale[shown] = false;
    // QScrollArea::setWidget() deletes the content it held before, so no pointer to a row or
    // section may be kept across a rebuild.
    if (shown == Wide)
        m_wideScroll->setWidget(buildWideContent());
    else
        m_narrowScroll->setWidget(buildNarrowList());
}

// Recolours the lasting widgets in place. The rows, cards and section heads get their colours when
// they are built, so both layouts are marked stale and built anew instead.
void AlertsPage::applyColours(const Palette& palette) {
    m_colours = AlertsTheme::Colours::of(palette);
    for (QWidget* area :
         {m_narrowScroll->viewport(), static_cast<QWidget*>(m_narrowHeader),
          static_cast<QWidget*>(m_narrowBody), m_wideScroll->viewport(), static_cast<QWidget*>(m_wideBody)})
        setBackground(area, m_colours.background);
    setTextColour(m_narrowSubtitle, m_colours.textSecondary);
    setTextColour(m_narrowTitle, m_colours.textPrimary);
    AlertsButtons::restyleRefresh(m_narrowRefresh, m_colours, AlertsTheme::Header::buttonSize);
    setTextColour(m_narrowError->textPart(), m_colours.textSecondary);
    setTextColour(m_wideError->textPart(), m_colours.textSecondary);
    m_topBar->setColours(m_colours);
    m_sidebar->setColours(m_colours);
    m_stale = {true, true};
    applyState();
    update();
}

void AlertsPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_colours.background);
}

// For a product list this is the whole total, not the rows loaded so far; for the activity it is
// the number of entries held. Other sections give 0.
qint64 AlertsPage::sizeOf(int section) const {
    if (section >= 1 && section <= 5)
        return m_totals[section - 1];
    return section == 6 ? m_activity.size() : 0;
}

std::array<qint64, 5> AlertsPage::sidebarCounts() const {
    return {sizeOf(1), sizeOf(2), sizeOf(3), sizeOf(4), sizeOf(5)};
}

// A negative limit takes the rows loaded so far, any other limit at most that many. With 20 rows
// loaded of 45, limit -1 gives 20 rows and a last one offering the remaining 25, while limit 3
// gives just 3.
QList<QWidget*> AlertsPage::rowsOf(int section, int limit) {
    // The reorder buttons do no more than show the snack bar; nothing is ordered or stored.
    const auto reorder = [this] { _showReorderSnack(); };
    QList<QWidget*> rows;
    // A whole list shows the pages loaded so far; an overview list its first rows.
    const auto take = [limit](qsizetype size) { return limit < 0 ? size : std::min<qsizetype>(size, limit); };
    switch (section) {
    case 1:
        for (qsizetype i = 0; i < take(m_lowStock.size()); ++i)
            rows << new LowStockRow(m_lowStock.at(i), reorder, m_colours);
        break;
    case 2:
        for (qsizetype i = 0; i < take(m_outOfStock.size()); ++i)
            rows << new OutOfStockRow(m_outOfStock.at(i), reorder, m_colours);
        break;
    case 3:
        for (qsizetype i = 0; i < take(m_fastSelling.size()); ++i)
            rows << new FastSellingRow(m_fastSelling.at(i), m_colours);
        break;
    case 4:
        for (qsizetype i = 0; i < take(m_deadStock.size()); ++i)
            rows << new DeadStockRow(m_deadStock.at(i), m_colours);
        break;
    case 5:
        for (qsizetype i = 0; i < take(m_reorder.size()); ++i)
            rows << new ReorderRow(m_reorder.at(i), reorder, m_colours);
        break;
    // The activity is read in one go, so it never gets the closing row that offers more.
    case 6:
        for (qsizetype i = 0; i < take(m_activity.size()); ++i)
            rows << new ActivityRow(m_activity.at(i), m_colours);
        break;
    default:
        break;
    }
    // A whole list not loaded to its end says how many it leaves out and offers the next page; a
    // short overview list does not.
    if (const qint64 left = sizeOf(section) - rows.size(); limit < 0 && left > 0 && section <= 5)
        rows << AlertsSection::moreRows(left, m_colours, [this, section] { _loadMore(section); });
    return rows;
}

// Builds a head with either a card of rows or the section's empty note below it. The caller
// decides on the count, so a missing one leaves the total out even when there are rows.
QWidget* AlertsPage::buildSection(int section, const QString& objectName, std::optional<qint64> count,
                                  int limit, int titlePixels) {
    const AlertsSection::Entry& entry = AlertsSection::at(section);
    auto* box = new QWidget;
    box->setObjectName(objectName);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Sec::gap);
    column->addWidget(AlertsSection::head(LangService::t(entry.titleKey), count, m_colours, titlePixels));
    // Tested against the whole total, the same number that the heads and the sidebar show.
    if (sizeOf(section) == 0)
        column->addWidget(AlertsSection::empty(entry, m_colours));
    else
        column->addWidget(AlertsSection::card(rowsOf(section, limit), m_colours));
    return box;
}

// Puts the summary cards and sections 1 to 6 into one scrolling column, whatever section is
// selected in the wide layout.
QWidget* AlertsPage::buildNarrowList() {
    auto* list = new QWidget;
    list->setObjectName(u"alertsNarrowListContent"_s);
    auto* column = new QVBoxLayout(list);
    const int pad = Sec::padding;
    column->setContentsMargins(pad, pad / 2, pad, pad * 2);
    column->setSpacing(Sec::spacing);

    // The summary: a heading and a sideways-scrolling row of the four counted kinds.
    auto* summary = new QWidget;
    summary->setObjectName(u"alertsSection0"_s);
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(0, 0, 0, 0);
    summaryColumn->setSpacing(Sec::gap);
    summaryColumn->addWidget(
        AlertsSection::head(LangService::t(AlertsSection::at(0).titleKey), std::nullopt, m_colours));
    auto* cards = new QWidget;
    cards->setObjectName(u"alertsSummaryCards"_s);
    auto* cardRow = new QHBoxLayout(cards);
    // Room for the cards' shadows inside the strip.
    cardRow->setContentsMargins(2, 2, 2, 8);
    cardRow->setSpacing(AlertsTheme::Card::gap);
    // The index picks both the kind and its figure in the summary, so the kinds must be in the
    // order countOf() expects.
    for (int i = 0; i < int(AlertsTheme::kinds.size()); ++i) {
        const AlertsTheme::Kind& kind = AlertsTheme::kinds[i];
        auto* card = new AlertCountCard(AlertCountCard::Shape::Compact, AlertCountCard::countOf(m_summary, i),
                                        LangService::t(kind.labelKey.toString()), kind.icon,
                                        QColor::fromRgb(kind.colour), QColor::fromRgb(kind.tint), m_colours);
        card->setObjectName(u"alertsSummaryCard"_s + kind.id);
        cardRow->addWidget(card);
    }
    cardRow->addStretch(1);
    auto* strip = new QScrollArea;
    strip->setObjectName(u"alertsSummaryStrip"_s);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    // The strip is fixed below to the height its cards need, so it scrolls sideways only.
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->setWidget(cards);
    setBackground(strip->viewport(), m_colours.background);
    cards->adjustSize();
    // Room for the scroll bar is always added, so that it does not cover the cards when it
    // appears: cards of 90 pixels and a bar of 14 make a strip of 104.
    strip->setFixedHeight(cards->sizeHint().height() + strip->horizontalScrollBar()->sizeHint().height());
    summaryColumn->addWidget(strip);
    column->addWidget(summary);

    for (int section = 1; section <= 6; ++section) {
        // The five product lists count in their heads; the activity does not.
        const std::optional<qint64> count =
            section <= 5 ? std::optional<qint64>(sizeOf(section)) : std::nullopt;
        column->addWidget(buildSection(section, u"alertsSection%1"_s.arg(section), count, -1, Sec::headFont));
    }
    // Takes up spare height, so a short list stays at the top instead of spreading out.
    column->addStretch(1);
    return list;
}

QWidget* AlertsPage::buildWideContent() {
    auto* content = new QWidget;
    content->setObjectName(u"alertsWideContentBody"_s);
    auto* column = new QVBoxLayout(content);
    const int pad = Sec::widePadding;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(Sec::spacing);

    // A single section fills the page with the rows loaded so far. Its head has no count; for the
    // product lists the sidebar shows it.
    if (m_selectedSection != 0) {
        column->addWidget(buildSection(m_selectedSection, u"alertsSection%1"_s.arg(m_selectedSection),
                                       std::nullopt, -1, Sec::labelFont + 3));
        column->addStretch(1);
        return content;
    }

    // The overview: the counts, then every list in short.
    auto* label = AlertsSection::head(LangService::t(AlertsSection::at(0).titleKey), std::nullopt, m_colours,
                                      Sec::labelFont + 3);
    label->setObjectName(u"alertsOverviewLabel"_s);
    column->addWidget(label);
    column->addWidget(new AlertSummaryGrid(m_summary, m_colours));

    const auto mini = [this](int section, int limit) {
        // Counts show the whole list; the activity has none.
        const qsizetype size = sizeOf(section);
        // An empty list gets no count either, so its head does not show a zero above the empty
        // note.
        const std::optional<qint64> count =
            section != 6 && size > 0 ? std::optional<qint64>(size) : std::nullopt;
        return buildSection(section, u"alertsOverview%1"_s.arg(section), count, limit, Sec::labelFont);
    };
    // With this limit a list is cut short without a row offering more, although its head still
    // counts the whole list.
    const int rows = AlertsTheme::Overview::alertRows;
    column->addWidget(new OverviewPair(mini(1, rows), mini(2, rows)));
    column->addWidget(new OverviewPair(mini(3, rows), mini(4, rows)));
    // The reorder list alone is shown without a limit here, so it can end in the row that loads
    // its next page.
    column->addWidget(mini(5, -1));
    column->addWidget(mini(6, AlertsTheme::Overview::activityRows));
    column->addStretch(1);
    return content;
}
