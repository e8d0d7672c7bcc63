/*
 * Builds the records page and keeps it in step with the records service. _loadAll() reads the
 * newest rows, the all-time figures and then the totals of the chosen period into members, and
 * applyState() and applyContent() draw from those members alone. Deleting changes the members
 * before the write and undoes that on failure, while creating and editing change them after it;
 * each success then reloads the period's totals. The page may be destroyed or given another
 * workspace during a co_await, so the coroutines that use members after a wait check a QPointer
 * first, and the loads a generation token too.
 */
#include "Pages/records/records_page.h"

#include "Pages/receipts/receipt_history.h"
#include "Pages/receipts/receipt_transaction.h"
#include "Pages/records/record_type_sheet.h"
#include "Pages/records/records_style.h"
#include "Pages/records/records_summary_card.h"
#include "Pages/records/records_theme.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/stale_reload.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/records/records_service.h"
#include "services/table_changes.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <QBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
namespace T = RecordsTheme;
namespace S = RecordsStyle;

namespace {

// What a callback answers when the records page it would work on is gone.
QCoro::Task<bool> notDeleted() {
    co_return false;
}

QCoro::Task<void> pageGone() {
    throw std::runtime_error(CoroutineGuard::unknownErrorMessage().toStdString());
    // Not reached, but it makes this function a coroutine: the exception is kept in the task and
    // rethrown to whoever awaits it, instead of escaping from the call itself.
    co_return;
}

} // namespace

RecordsPage::RecordsPage(qint64 workspaceId, bool isBusiness, QWidget* parent)
    : RecordsPage(workspaceId, isBusiness, RecordsService(), parent) {}

RecordsPage::RecordsPage(qint64 workspaceId, bool isBusiness, RecordsService service, QWidget* parent)
    : QWidget(parent)
    , m_workspaceId(workspaceId)
    , m_isBusiness(isBusiness)
    , m_service(service) {
    setObjectName(u"recordsPage"_s);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgb(T::Colour::page));
    setPalette(background);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_body = new QStackedWidget(this);
    m_body->setObjectName(u"recordsBody"_s);
    m_loadingView = new QWidget(m_body);
    m_loadingView->setObjectName(u"recordsLoading"_s);
    auto* loadingColumn = new QVBoxLayout(m_loadingView);
    loadingColumn->addWidget(new BusySpinner(36, QColor::fromRgb(T::Colour::profit), m_loadingView), 0,
                             Qt::AlignCenter);
    m_body->addWidget(m_loadingView);
    m_errorView = buildError();
    m_body->addWidget(m_errorView);
    // buildContent() returns its scroll area as a plain QWidget. The cast needs that outermost
    // widget to stay a QScrollArea; any other type would pass null here.
    m_content = new PullToRefresh(qobject_cast<QScrollArea*>(buildContent()), m_body);
    m_content->setObjectName(u"recordsContent"_s);
    connect(m_content, &PullToRefresh::refreshRequested, this, [this] { startLoad(); });
    m_body->addWidget(m_content);
    column->addWidget(m_body, 1);

    // The button belongs to the page but to no layout, so it floats over the body and
    // placeAddButton() sets its position by hand.
    m_add = new QToolButton(this);
    m_add->setObjectName(u"addRecordButton"_s);
    m_add->setText(IconFont::glyph(T::Icon::plus));
    m_add->setFont(IconFont::font(T::Size::fabIconSize));
    m_add->setFixedSize(T::Size::fabSize, T::Size::fabSize);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setAccessibleName(LangService::t(u"record_new_record"_s));
    m_add->setStyleSheet(u"QToolButton { color: %1; background: %2; border: none; border-radius: %3px; }"
                         "QToolButton:hover { background: %4; }"
                         "QToolButton:focus { border: 2px solid %5; }"_s.arg(
                             S::css(T::Colour::white), S::css(T::Colour::profit),
                             QString::number(T::Size::fabSize / 2), S::css(T::Colour::headerBottom),
                             S::css(T::Colour::text)));
    // A light haptic tap on a phone; the desktop has none.
    connect(m_add, &QToolButton::clicked, this, &RecordsPage::_showRecordTypeModal);
    m_add->raise();

    m_stale = new StaleReload(this, [this] { startLoad(true); });
    auto* changes = new TableChanges(m_service.client(), {u"records"_s}, this);
    connect(changes, &TableChanges::changed, m_stale, &StaleReload::markStale);

    // Registered after the card and both sections exist, because applyContent() writes to them
    // without a null check.
    CurrencyProvider::of(this, [this] { applyContent(); });
    applyHeader();
    // m_loading starts out true, so this puts the spinner in front before the first load is
    // started.
    applyState();
    startLoad();
}

RecordsPage::~RecordsPage() = default;

QWidget* RecordsPage::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(u"recordsHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(S::headerSheet(header->objectName()));
    // The header's content lines up with the cards below it on wide windows.
    auto* outer = new QHBoxLayout(header);
    outer->setContentsMargins(T::Size::pagePadding + 4, 20, T::Size::pagePadding + 4, 18);
    auto* inner = new QWidget(header);
    // The 8 taken off here matches the extra 4 in each side margin above: the header text starts 4
    // px inside the cards' edges, both on a narrow window and once the maximum width is reached.
    inner->setMaximumWidth(T::Size::contentMaxWidth - 8);
    outer->addWidget(inner, 1);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = new QLabel(LangService::t(u"record_title"_s), header);
    title->setObjectName(u"recordsTitle"_s);
    title->setFont(S::font(T::Size::titleSize, true));
    title->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::headerText)));
    column->addWidget(title);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(S::headerDot(header));
    m_headerLine = new QLabel(header);
    m_headerLine->setObjectName(u"recordsHeaderLine"_s);
    m_headerLine->setFont(S::font(T::Size::headerLineSize));
    m_headerLine->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::headerSubtext)));
    m_headerLine->setWordWrap(true);
    line->addWidget(m_headerLine, 1);
    column->addLayout(line);
    return header;
}

QWidget* RecordsPage::buildError() {
    auto* view = new QWidget(this);
    view->setObjectName(u"recordsError"_s);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(S::iconLabel(T::Icon::noConnection, 56, T::Colour::faint, view));
    auto* title = new QLabel(LangService::t(u"error_connection_failed"_s), view);
    title->setObjectName(u"recordsErrorTitle"_s);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setFont(S::font(18, true));
    title->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::text)));
    column->addWidget(title);
    auto* text = new QLabel(LangService::t(u"error_check_network"_s), view);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(S::font(14));
    text->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::muted)));
    column->addWidget(text);
    auto* retry = new QPushButton(LangService::t(u"common_retry"_s), view);
    retry->setObjectName(u"recordsRetry"_s);
    retry->setCursor(Qt::PointingHandCursor);
    retry->setMinimumSize(160, 44);
    retry->setFont(S::font(15, true));
    retry->setStyleSheet(
        u"QPushButton { color: %1; background: %2; border: none; border-radius: 12px; padding: 0 20px; }"
        "QPushButton:focus { border: 2px solid %3; }"_s.arg(
            S::css(T::Colour::white), S::css(T::Colour::profit), S::css(T::Colour::text)));
    // Not a quiet load, so the error is cleared and the spinner shown while the retry runs.
    connect(retry, &QPushButton::clicked, this, [this] { startLoad(); });
    column->addWidget(retry, 0, Qt::AlignCenter);
    // Twice the stretch used above the icon: of 300 px of spare height, 100 go above the block and
    // 200 below, which sets it a little over the middle.
    column->addStretch(2);
    return view;
}

QWidget* RecordsPage::buildContent() {
    auto* scroller = new QScrollArea;
    scroller->setObjectName(u"recordsScroller"_s);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(u"recordsScrollBody"_s);
    body->setAutoFillBackground(true);
    // Takes over the page's palette, so the constructor has to set the background colour before it
    // calls this method.
    body->setPalette(palette());
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(T::Size::pagePadding, T::Size::pagePadding, T::Size::pagePadding, 0);
    auto* inner = new QWidget(body);
    inner->setMaximumWidth(T::Size::contentMaxWidth);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::Size::sectionGap);

    m_card = new RecordsSummaryCard(inner);
    connect(m_card, &RecordsSummaryCard::periodChosen, this,
            [this](int days) { runGuarded(this, [this, days] { return _applyFilter(days); }, {}); });
    column->addWidget(m_card);

    m_sections = new QBoxLayout(QBoxLayout::TopToBottom);
    m_sections->setSpacing(T::Size::sectionGap);
    m_salesSection = new RecordsSection(RecordsSection::Kind::Sales, inner);
    m_expensesSection = new RecordsSection(RecordsSection::Kind::Expenses, inner);
    for (RecordsSection* section : {m_salesSection, m_expensesSection}) {
        connect(section, &RecordsSection::editRequested, this, [this](const Record& record) {
            _openSheet(record.isSale() ? RecordEntrySheet::Kind::Sale : RecordEntrySheet::Kind::Expense,
                       record);
        });
        // The record is captured by copy and then passed by value, because the deletion carries on
        // after the signal has returned and its reference may be gone by then.
        connect(section, &RecordsSection::deleteConfirmed, this, [this](const Record& record) {
            runGuarded(this, [this, record] { return _deleteFromRow(record); }, {});
        });
        connect(section, &RecordsSection::seeAllRequested, this, [this, section] {
            const RecordsSection::Kind kind = section->kind();
            runGuarded(this, [this, kind] { return _openAll(kind); }, {});
        });
        // Equal stretch gives both sections the same width when they stand side by side, and the
        // top alignment keeps the shorter one from being stretched or centred beside the longer.
        m_sections->addWidget(section, 1, Qt::AlignTop);
    }
    column->addLayout(m_sections);
    // Room below the last section for the floating add button and the navigation bar: scrolled to
    // the end, the last row's amount and edit hint sit above the button, never under it.
    column->addSpacing(std::max(T::Size::bottomSpace, T::Size::fabMargin + T::Size::fabLift +
                                                          T::Size::fabSize + T::Size::sectionGap));
    column->addStretch(1);
    centre->addWidget(inner, 1);
    // Hands body, and with it everything built above, to the scroll area, which deletes it.
    scroller->setWidget(body);
    return scroller;
}

void RecordsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Wide enough: the two sections side by side; the same widgets move, nothing is rebuilt.
    m_sections->setDirection(width() >= T::Size::wideFrom ? QBoxLayout::LeftToRight
                                                          : QBoxLayout::TopToBottom);
    placeAddButton();
}

// Runs on each resize, since the position is counted from the right and bottom edges. In a
// right-to-left layout the button moves to the left edge, where only the margin counts. raise()
// keeps it above the stacked body.
void RecordsPage::placeAddButton() {
    const int x = layoutDirection() == Qt::RightToLeft ? T::Size::fabMargin
                                                       : width() - T::Size::fabMargin - T::Size::fabSize;
    m_add->move(x, height() - T::Size::fabMargin - T::Size::fabLift - T::Size::fabSize);
    m_add->raise();
}

// m_records holds both kinds in one list; this and expenses() split it for the two sections and
// keep its order.
QList<Record> RecordsPage::sales() const {
    QList<Record> kept;
    for (const Record& record : m_records) {
        if (record.type() == u"sale"_s)
            kept.append(record);
    }
    return kept;
}

QList<Record> RecordsPage::expenses() const {
    QList<Record> kept;
    for (const Record& record : m_records) {
        if (record.isExpense())
            kept.append(record);
    }
    return kept;
}

std::pair<QDateTime, QDateTime> RecordsPage::periodBounds(int days, const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    // At 14:30 on 12 May, 0 days gives 12 May 00:00 to 13 May 00:00, and 7 days gives 5 May 14:30
    // to 12 May 14:30. startOfDay() is used instead of a fixed midnight because some time zones
    // skip 00:00 on a clock-change day.
    if (days == 0) {
        const QDate today = local.date();
        return {today.startOfDay(), today.addDays(1).startOfDay()};
    }
    // Calendar days: the same clock time that many days back, 23 or 25 hours for a clock change.
    return {local.addDays(-days), local};
}

void RecordsPage::setWorkspace(qint64 workspaceId, bool isBusiness) {
    const bool reload = workspaceId != m_workspaceId;
    // Both members are set before the load starts, because _loadAll() reads m_workspaceId when it
    // begins. The token it takes also makes a load still running for the former workspace drop its
    // answer. The load is not quiet, so the spinner covers the former workspace's rows until the
    // new ones arrive.
    m_workspaceId = workspaceId;
    m_isBusiness = isBusiness;
    applyHeader();
    if (reload)
        startLoad();
}

void RecordsPage::applyHeader() {
    // The month in the shown language, the day in the digits of the amounts below.
    const QString date =
        LangService::withDigitsOf(LangService::locale().toString(QDate::currentDate(), u"MMM d"_s),
                                  CurrencyProvider::of(this).fmt().locale());
    m_headerLine->setText(
        LangService::t(u"record_hero_today"_s) + u" — "_s + date + u"  ·  "_s +
        LangService::t(m_isBusiness ? u"record_hero_subtitle_business"_s : u"record_hero_subtitle"_s));
}

void RecordsPage::applyState() {
    // Loading is tested first and so wins over an error. The content is filled below in every
    // state, even while hidden, so that it is up to date when it comes to the front.
    if (m_loading)
        m_body->setCurrentWidget(m_loadingView);
    else if (m_error)
        m_body->setCurrentWidget(m_errorView);
    else
        m_body->setCurrentWidget(m_content);
    applyContent();
}

void RecordsPage::applyContent() {
    const MoneyFormat fmt = CurrencyProvider::of(this).fmt();
    m_card->setSummary(m_summary, fmt);
    m_card->setSelectedDays(m_days);
    // The rows are cut to the newest few, so the counts and sums have to come from m_totals;
    // adding up m_records would give too little.
    m_salesSection->setRecords(sales(), m_totals.salesCount, m_totals.sales, fmt);
    m_expensesSection->setRecords(expenses(), m_totals.expensesCount, m_totals.expenses, fmt);
}

void RecordsPage::startLoad(bool quiet) {
    runGuarded(this, [this, quiet] { return _loadAll(quiet); }, {});
}

QCoro::Task<void> RecordsPage::_loadAll(bool quiet) {
    // Taking a token at the very start makes every earlier load that is still waiting out of date.
    const LoadGeneration::Token token = m_loads.next();
    QPointer<RecordsPage> self(this);
    // A quiet reload over shown content keeps it; one over the spinner or the error is a load.
    if (!quiet || m_loading || m_error) {
        m_loading = true;
        m_error.reset();
        applyState();
    }

    // Copied once, so that the rows and the figures are asked for the same workspace even if
    // setWorkspace() is called between the requests.
    const qint64 workspace = m_workspaceId;
    QList<Record> records;
    RecordTotals totals;
    std::optional<QString> failure;
    try {
        // Only what the sections show: their newest rows, and the counts and sums from the store.
        QCoro::Task<QList<Record>> newestSales =
            m_service.getNewest(workspace, u"sale"_s, RecordsSection::kShownRows);
        records = co_await std::move(newestSales);
        // The page may be gone after each wait; its service goes with it.
        if (!self)
            co_return;
        QCoro::Task<QList<Record>> newestExpenses =
            m_service.getNewest(workspace, u"expense"_s, RecordsSection::kShownRows);
        records += co_await std::move(newestExpenses);
        if (!self)
            co_return;
        // Puts both kinds into one order, newest first: sales of 10:00 and 8:00 and an expense of
        // 9:00 become 10:00, 9:00, 8:00. Being stable, the sort leaves records of the same instant
        // as they were read, sales before expenses.
        std::stable_sort(records.begin(), records.end(),
                         [](const Record& a, const Record& b) { return a.createdAt() > b.createdAt(); });
        QCoro::Task<RecordTotals> counting = m_service.getTotals(workspace);
        totals = co_await std::move(counting);
    } catch (...) {
        // Kept for later instead of shown at once: if a newer load has started meanwhile, this
        // failure is dropped together with the rows.
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // An overtaken load leaves m_loading and the pull indicator alone, because the newer load is
    // the one that has to end them.
    if (!self || !m_loads.isCurrent(token))
        co_return;

    // The totals come after the list, one request after the other.
    RecordSummary summary;
    // Read only now, so a chip tapped while the rows were loading already decides the period. The
    // copy stays paired with the answer: m_shownDays must name the period that was asked for, even
    // if m_days changes during the wait.
    const int days = m_days;
    // 0 stands for "no totals were asked for", which relies on next() never handing out 0.
    LoadGeneration::Token summaryToken = 0;
    if (!failure) {
        // This also overtakes a _loadSummary() that is still waiting, so its answer cannot replace
        // the one fetched here.
        summaryToken = m_summaryLoads.next();
        try {
            // This totals hides the outer variable of the same name, which holds the all-time
            // figures and is stored further down.
            QCoro::Task<RecordSummary> totals = _fetchSummary(days);
            summary = co_await std::move(totals);
        } catch (...) {
            failure = CoroutineGuard::describe(std::current_exception());
        }
        if (!self || !m_loads.isCurrent(token))
            co_return;
    }
    // A newer request for the totals (a chip tapped meanwhile) decides them instead of this one.
    const bool summaryCurrent = summaryToken != 0 && m_summaryLoads.isCurrent(summaryToken);
    m_loading = false;
    // Failed rows or figures leave summaryToken at 0 and always lead to the error view. Failed
    // period totals do so only while they are the newest request; if a chip was tapped meanwhile,
    // the rows are stored all the same and the tapped chip's own request settles the totals.
    if (failure && (summaryToken == 0 || summaryCurrent)) {
        m_error = failure;
        m_days = m_shownDays;
    } else {
        // m_error needs no reset here: if it was set when this load began, the start of the method
        // has cleared it.
        m_records = records;
        m_totals = totals;
        if (summaryCurrent) {
            m_summary = summary;
            m_shownDays = days;
        }
    }
    // Reached after success and failure alike, so a pull does not go on spinning when the load has
    // failed.
    m_content->endRefresh();
    applyState();
}

// Not a coroutine itself: the bounds are worked out at the moment of the call, and the service's
// task is handed on. Both callers call it inside their try block, so an exception thrown before
// the task exists is caught as well.
QCoro::Task<RecordSummary> RecordsPage::_fetchSummary(int days) {
    const auto [start, end] = periodBounds(days, QDateTime::currentDateTime());
    return m_service.getSummary(start, end, m_workspaceId);
}

// Loads the totals of one period and redraws the summary card only. If day 0 is on screen and
// chips 7 and 30 are tapped quickly, the answer for 7 is out of date and dropped, and the one for
// 30 is stored. Should 30 fail, the chip returns to 0, because m_shownDays changes only with an
// answer that is stored.
QCoro::Task<void> RecordsPage::_loadSummary(int days) {
    const LoadGeneration::Token token = m_summaryLoads.next();
    QPointer<RecordsPage> self(this);
    RecordSummary summary;
    bool failed = false;
    try {
        QCoro::Task<RecordSummary> totals = _fetchSummary(days);
        summary = co_await std::move(totals);
    } catch (...) {
        failed = true; // dropped without a message
    }
    // Comes before the look at failed: an overtaken request that failed must not move the chip the
    // user has tapped since.
    if (!self || !m_summaryLoads.isCurrent(token))
        co_return;
    if (failed) {
        // The chip goes back to the period whose totals are on screen.
        m_days = m_shownDays;
    } else {
        m_summary = summary;
        m_shownDays = days;
    }
    // The rows and the all-time figures do not depend on the period, so the sections are left as
    // they are.
    m_card->setSummary(m_summary, CurrencyProvider::of(this).fmt());
    m_card->setSelectedDays(m_days);
}

// m_days changes before the wait, so a full load that reaches its totals in the meantime asks for
// the new period too.
QCoro::Task<void> RecordsPage::_applyFilter(int days) {
    // Selected at once; its totals follow when they arrive.
    m_days = days;
    m_card->setSelectedDays(days);
    QCoro::Task<void> loading = _loadSummary(days);
    co_await std::move(loading);
}

QCoro::Task<void> RecordsPage::_refreshSummary() {
    QCoro::Task<void> loading = _loadSummary(m_days);
    co_await std::move(loading);
}

// Takes the row and its share of the figures off the screen before the service has answered, and
// puts them back if the deletion fails. The record is held by value because it is needed again
// after the wait.
QCoro::Task<bool> RecordsPage::_deleteRecord(Record record) {
    QPointer<RecordsPage> self(this);
    const qint64 workspace = m_workspaceId;
    // The record may come from the full list and not be among the newest rows; then nothing is
    // removed here, but the all-time figures below still have to change.
    m_records.removeIf([&](const Record& r) { return r.id() == record.id(); });
    countChange(record, -1);
    applyContent();
    bool deleted = true;
    try {
        QCoro::Task<void> deleting = m_service.deleteRecord(record.id());
        co_await std::move(deleting);
    } catch (...) {
        deleted = false;
    }
    // The outcome is returned even when this page is gone, since the caller may be another page
    // waiting to learn it.
    if (!self)
        co_return deleted;
    if (deleted) {
        QCoro::Task<void> refreshing = _refreshSummary();
        co_await std::move(refreshing);
        co_return true;
    }
    // Back at the top, whatever its date: the user sees at once that it is still there.
    if (m_workspaceId == workspace) {
        m_records.prepend(record);
        countChange(record, 1);
        applyContent();
    }
    _snack(LangService::t(u"error_could_not_delete_record"_s), true);
    co_return false;
}

// Drops the answer of _deleteRecord(): a row of this page has no use for it, as the method has
// already restored the row and shown the message.
QCoro::Task<void> RecordsPage::_deleteFromRow(Record record) {
    QCoro::Task<bool> deleting = _deleteRecord(std::move(record));
    co_await std::move(deleting);
}

QCoro::Task<void> RecordsPage::_submit(RecordEntrySheet::Kind kind, std::optional<Record> existing,
                                       QString name, double amount, std::optional<QString> note,
                                       AllRecordsPage::SavedFn onSaved) {
    QPointer<RecordsPage> self(this);
    const bool sale = kind == RecordEntrySheet::Kind::Sale;
    const qint64 workspace = m_workspaceId;
    // A failure of the write is not caught here: the sheet shows it and stays open.
    if (!existing) {
        QCoro::Task<Record> creating = sale ? m_service.createSale(name, note, workspace, amount)
                                            : m_service.createExpense(name, note, workspace, amount);
        const Record stored = co_await std::move(creating);
        if (!self)
            co_return;
        // The record was created in the workspace the sheet was submitted for. If the page has
        // moved to another one meanwhile, the record must not appear in that list or its figures.
        if (m_workspaceId == workspace) {
            m_records.prepend(stored);
            countChange(stored, 1);
            applyContent();
        }
    } else {
        // A missing note and an empty one both mean that the record is to have no note, and the
        // flag tells copyWith() so explicitly.
        const bool clearNote = !note || note->isEmpty();
        // The two calls differ in where the name goes: fourth argument for a sale, fifth for an
        // expense.
        const Record edited = sale ? existing->copyWith(amount, note, clearNote, name)
                                   : existing->copyWith(amount, note, clearNote, std::nullopt, name);
        QCoro::Task<Record> updating = m_service.updateRecord(edited);
        const Record stored = co_await std::move(updating);
        if (!self)
            co_return;
        // An edit is counted as taking the old record out and putting the stored one in. Changing
        // an amount from 30 to 45 takes a count of 4 to 3 and back to 4, and a sum of 100 to 70
        // and then to 115.
        countChange(*existing, -1);
        countChange(stored, 1);
        // A record edited from the full list may not be among the rows held here; then no id
        // matches and the rows stay as they are.
        for (Record& record : m_records) {
            if (record.id() == stored.id())
                record = stored;
        }
        applyContent();
        // Set when the edit was started from the full list, which gets the stored record this way;
        // empty for an edit started on this page.
        if (onSaved)
            onSaved(stored);
    }
    QCoro::Task<void> refreshing = _refreshSummary();
    co_await std::move(refreshing);
    if (!self)
        co_return;
    const QString key = sale ? (existing ? u"record_sale_updated"_s : u"record_sale_recorded"_s)
                             : (existing ? u"record_expense_updated"_s : u"record_expense_recorded"_s);
    _snack(LangService::t(key));
}

void RecordsPage::countChange(const Record& record, int delta) {
    // Empty when the amount cannot be turned into Money. Such a record still changes the count but
    // leaves the sum alone.
    const std::optional<Money> amount = Money::tryFromAmount(record.amount());
    qint64& count = record.isSale() ? m_totals.salesCount : m_totals.expensesCount;
    Money& sum = record.isSale() ? m_totals.sales : m_totals.expenses;
    // The references above fall to the expense figures for anything that is not a sale, so a
    // record of neither kind has to leave here before they are written.
    if (!record.isSale() && !record.isExpense())
        return;
    // Never below zero, even if the count held here was already behind the store: 0 with a delta
    // of -1 stays 0.
    count = std::max<qint64>(0, count + delta);
    // A sum that would not fit keeps its figure; the reload the change causes brings the store's.
    if (amount) {
        const std::optional<Money> next = delta > 0 ? sum.checkedAdd(*amount) : sum.checkedSubtract(*amount);
        if (next)
            sum = *next;
    }
}

void RecordsPage::_snack(const QString& message, bool isError) {
    S::showStatus(this, message, isError);
}

void RecordsPage::_showRecordTypeModal() {
    RecordTypeSheet* chooser = RecordTypeSheet::open(this);
    QPointer<RecordsPage> self(this);
    // The page is the context object of these connections, so they end with it and the lambdas can
    // use this. Without a Navigator around the page, a tap on either receipt entry does nothing.
    connect(chooser, &RecordTypeSheet::historyChosen, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->push(new ReceiptHistoryPage);
    });
    connect(chooser, &RecordTypeSheet::generateChosen, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->push(new ReceiptTransaction);
    });
    connect(chooser, &RecordTypeSheet::saleChosen, this,
            [this] { _openSheet(RecordEntrySheet::Kind::Sale, std::nullopt); });
    connect(chooser, &RecordTypeSheet::expenseChosen, this,
            [this] { _openSheet(RecordEntrySheet::Kind::Expense, std::nullopt); });
}

void RecordsPage::_openSheet(RecordEntrySheet::Kind kind, std::optional<Record> existing,
                             AllRecordsPage::SavedFn onSaved) {
    QPointer<RecordsPage> self(this);
    // The sheet may submit after the page has been destroyed, so the callback holds a QPointer
    // instead of this. It then answers with pageGone(), whose exception reaches the sheet like any
    // failed write.
    RecordEntrySheet::Submit submit = [self, kind, existing, onSaved](QString name, double amount,
                                                                      std::optional<QString> note) {
        if (!self)
            return pageGone();
        return self->_submit(kind, existing, std::move(name), amount, std::move(note), onSaved);
    };
    // The callback has taken its own copy of existing above, so the original can be moved into the
    // sheet; the copy is what _submit() later compares and edits.
    RecordEntrySheet::open(this, kind, std::move(existing), std::move(submit));
}

// Contains no wait; it is a coroutine because runGuarded() is given a task here, as in the other
// handlers.
QCoro::Task<void> RecordsPage::_openAll(RecordsSection::Kind kind) {
    if (!Navigator::of(this))
        co_return;
    const RecordsSection::Look look = RecordsSection::look(kind);
    const bool salesKind = kind == RecordsSection::Kind::Sales;
    QPointer<RecordsPage> self(this);
    // The list reads its rows itself, page by page; the header shows the section's figures.
    const qint64 count = salesKind ? m_totals.salesCount : m_totals.expensesCount;
    const Money sum = salesKind ? m_totals.sales : m_totals.expenses;
    Navigator* navigator = Navigator::of(this);
    // Deletions in the full list go through this page's own method, so its rows and figures
    // follow. Once the page is gone the answer is false, for not deleted.
    AllRecordsPage::DeleteFn onDelete = [self](Record record) {
        if (!self)
            return notDeleted();
        return self->_deleteRecord(std::move(record));
    };
    // Builds the two edit callbacks, which differ only in the sheet they open. The onSaved they
    // receive travels through _openSheet() to _submit(), which calls it after the update is
    // stored.
    const auto editAs = [self](RecordEntrySheet::Kind sheet) {
        return [self, sheet](const Record& record, AllRecordsPage::SavedFn onSaved) {
            if (self)
                self->_openSheet(sheet, record, std::move(onSaved));
        };
    };
    navigator->push(new AllRecordsPage(LangService::t(look.titleKey), look.icon, look.accent, m_service,
                                       m_workspaceId, salesKind ? u"sale"_s : u"expense"_s, count, sum,
                                       std::move(onDelete), editAs(RecordEntrySheet::Kind::Sale),
                                       editAs(RecordEntrySheet::Kind::Expense)));
    co_return;
}
