/*
 * Shows the stored receipts as a searchable list that loads page by page. `_fetchReceipts` starts
 * the list over, for the first load, a retry, a pull, or a changed or cleared search, and
 * `_fetchMore` appends the next page when the user scrolls near the end. Each restart takes a new
 * token from `m_loads`, so an answer meant for a replaced list is dropped when it arrives. Both
 * change the shared state first and then call `render`, which picks the visible view from it.
 * Currency changes go through `refreshMoney`, which rewrites the texts without loading again.
 */
#include "Pages/receipts/receipt_history.h"

#include "Pages/receipts/receipt_app_bar.h"
#include "Pages/receipts/receipt_badge.h"
#include "Pages/receipts/receipt_history_card.h"
#include "Pages/receipts/receipt_page.h"
#include "Pages/receipts/receipt_summary_header.h"
#include "Pages/receipts/receipt_theme.h"
#include "Pages/receipts/receipt_widgets.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/error_view.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/pull_to_refresh.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/receipts/receipt_service.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

// Turns the field's text into a filter: "  ann " gives "ann", while an empty or blank text gives
// no filter at all.
std::optional<QString> searchOf(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Serves both the full loading view and the small row under the cards; the equal stretches centre
// the spinner when the holder is taller than it.
QWidget* centredSpinner(int size, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 12, 0, 12);
    column->addStretch(1);
    column->addWidget(new BusySpinner(size, QColor::fromRgba(ReceiptTheme::brand), holder), 0,
                      Qt::AlignHCenter);
    column->addStretch(1);
    return holder;
}

} // namespace

ReceiptHistoryPage::ReceiptHistoryPage(QWidget* parent)
    : ReceiptHistoryPage(ReceiptService(), systemClock(), parent) {}

// Just the address of `clock` is stored, so the clock must outlive the page. The search delay runs
// on it, which lets a caller supply a clock it controls.
ReceiptHistoryPage::ReceiptHistoryPage(ReceiptService service, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_clock(&clock) {
    setObjectName(u"ReceiptHistoryPage"_s);
    ReceiptWidgets::setBackground(this, ReceiptTheme::background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new ReceiptAppBar(this, u"receiptHistory"_s, LangService::t(u"receipt_history_title"_s)));

    auto* searchBar = new QWidget(this);
    ReceiptWidgets::setBackground(searchBar, ReceiptTheme::card);
    auto* searchRow = new QHBoxLayout(searchBar);
    searchRow->setContentsMargins(ReceiptTheme::pagePadding, 4, ReceiptTheme::pagePadding, 12);
    m_search = ReceiptWidgets::field(u"receiptSearchField"_s, LangService::t(u"receipt_search_hint"_s),
                                     ReceiptTheme::iconSearch, searchBar);
    m_clear = m_search->addAction(ReceiptWidgets::glyphIcon(ReceiptTheme::iconClose, ReceiptTheme::iconMedium,
                                                            ReceiptTheme::textSecondary),
                                  QLineEdit::TrailingPosition);
    m_clear->setObjectName(u"receiptSearchClear"_s);
    m_clear->setVisible(false);
    searchRow->addWidget(ReceiptWidgets::centred(m_search, ReceiptTheme::historyMaxWidth, searchBar));
    layout->addWidget(searchBar);
    layout->addWidget(ReceiptWidgets::hairline(this));

    m_body = new QStackedWidget(this);
    layout->addWidget(m_body, 1);

    m_loadingView = centredSpinner(ReceiptTheme::spinner, m_body);
    m_loadingView->setObjectName(u"receiptHistoryLoading"_s);
    m_body->addWidget(m_loadingView);

    m_errorView =
        ReceiptWidgets::errorView(u"receiptHistory"_s, LangService::t(u"receipt_try_again"_s), m_body);
    connect(m_errorView, &ErrorView::retryRequested, this, &ReceiptHistoryPage::_fetchReceipts);
    m_body->addWidget(m_errorView);

    m_emptyView = new QWidget(m_body);
    m_emptyView->setObjectName(u"receiptHistoryEmpty"_s);
    auto* emptyColumn = new QVBoxLayout(m_emptyView);
    emptyColumn->setContentsMargins(32, 24, 32, 24);
    emptyColumn->setSpacing(0);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new ReceiptBadge(ReceiptTheme::iconReceipt, ReceiptTheme::emptyBadge,
                                            ReceiptTheme::brandTint, ReceiptTheme::brand, m_emptyView),
                           0, Qt::AlignHCenter);
    emptyColumn->addSpacing(18);
    m_emptyTitle = ReceiptWidgets::text(QString(), ReceiptTheme::emptyTitleFont, QFont::Bold,
                                        ReceiptTheme::textPrimary, m_emptyView);
    m_emptyTitle->setObjectName(u"receiptEmptyTitle"_s);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    emptyColumn->addWidget(m_emptyTitle);
    emptyColumn->addSpacing(6);
    m_emptySubtitle = ReceiptWidgets::text(QString(), ReceiptTheme::bodyFont, QFont::Normal,
                                           ReceiptTheme::textSecondary, m_emptyView);
    m_emptySubtitle->setObjectName(u"receiptEmptySubtitle"_s);
    m_emptySubtitle->setAlignment(Qt::AlignCenter);
    m_emptySubtitle->setWordWrap(true);
    emptyColumn->addWidget(m_emptySubtitle);
    emptyColumn->addStretch(1);
    m_body->addWidget(m_emptyView);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"receiptHistoryScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    ReceiptWidgets::setBackground(content, ReceiptTheme::background);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(ReceiptTheme::pagePadding, ReceiptTheme::pagePadding,
                                      ReceiptTheme::pagePadding, ReceiptTheme::pagePadding);
    auto* list = new QWidget(content);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(ReceiptTheme::historyCardGap);
    m_summary = new ReceiptSummaryHeader(list);
    listColumn->addWidget(m_summary);
    listColumn->addSpacing(4);
    // The cards get a layout of their own, so `clearCards` can empty it without removing the
    // summary above or the spinner row below.
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(ReceiptTheme::historyCardGap);
    listColumn->addLayout(m_cards);
    m_moreRow = centredSpinner(ReceiptTheme::smallSpinner, list);
    m_moreRow->setObjectName(u"receiptHistoryMore"_s);
    listColumn->addWidget(m_moreRow);
    contentColumn->addWidget(ReceiptWidgets::centred(list, ReceiptTheme::historyMaxWidth, content));
    contentColumn->addStretch(1);
    // The scroll area takes ownership of `content`, which was made without a parent.
    m_scroll->setWidget(content);
    m_refresh = new PullToRefresh(m_scroll, m_body);
    m_refresh->setObjectName(u"receiptHistoryRefresh"_s);
    m_body->addWidget(m_refresh);

    connect(m_refresh, &PullToRefresh::refreshRequested, this, &ReceiptHistoryPage::_fetchReceipts);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReceiptHistoryPage::_onScroll);
    connect(m_search, &QLineEdit::textChanged, this, &ReceiptHistoryPage::_onSearchChanged);
    // Cursor moves reach the same slot; it compares the query with the last one, so a move that
    // changes no text starts no reload.
    connect(m_search, &QLineEdit::cursorPositionChanged, this, &ReceiptHistoryPage::_onSearchChanged);
    // Clearing with the button loads at once instead of waiting out the typing delay.
    connect(m_clear, &QAction::triggered, this, [this] {
        m_search->clear();
        _fetchReceipts();
    });
    // Shown, the page takes typing into its search.
    setFocusProxy(m_search);
    // `refreshMoney` walks the cards and calls `render`, so this comes after the widgets they use
    // have been made.
    CurrencyProvider::of(this, [this] { refreshMoney(); });

    // Comes last because it renders straight away and touches the views, the summary and the
    // scroll bar built above.
    _fetchReceipts();
}

ReceiptHistoryPage::~ReceiptHistoryPage() = default;

void ReceiptHistoryPage::_fetchReceipts() {
    // Taking the next token makes every load still under way outdated, further pages included.
    const LoadGeneration::Token load = m_loads.next();
    // Set before the scroll bar is moved below: that move can trigger `_onScroll`, and
    // `_fetchMore` turns back while this flag is set.
    m_loading = true;
    m_error.reset();
    m_offset = 0;
    m_hasMore = true;
    // A further page of the list being replaced is dropped when it answers.
    m_loadingMore = false;
    m_receipts.clear();
    // Remembered for the further pages. If the user types on from "ann" to "anna", scrolling keeps
    // paging through "ann" until the reload, so one list does not mix two searches.
    m_shownSearch = searchOf(m_search->text());
    clearCards();
    // A new list starts at its top, not where the one it replaces was scrolled to.
    m_scroll->verticalScrollBar()->setValue(0);
    render();

    runGuarded(
        this,
        [this, self = QPointer(this), load, search = m_shownSearch]() -> QCoro::Task<void> {
            // Still empty after the try block means the load failed, and `failure` then holds the
            // text to show.
            std::optional<PaginatedReceipts> page;
            QString failure;
            try {
                page = co_await m_service.getReceipts(0, search);
            } catch (const ReceiptServiceException& error) {
                failure = error.message();
            } catch (...) {
                failure = LangService::t(u"receipt_error_something"_s);
            }
            // The page may have been destroyed or reloaded during the wait. `self` is tested first
            // because `m_loads` cannot be read once the page is gone. An outdated load leaves the
            // flags alone, as they now belong to the newer one.
            if (!self || !m_loads.isCurrent(load))
                co_return;
            if (page) {
                // The rows are stored before the cards are made, since `appendCards` reads them
                // from `m_receipts`.
                m_receipts = page->rows;
                m_hasMore = page->hasMore;
                m_offset = int(page->rows.size());
                appendCards(0);
            } else {
                // Even an empty text sets the optional, so `render` still shows the error view.
                m_error = failure;
            }
            // Cleared before `render`, which would otherwise stay on the spinner.
            m_loading = false;
            render();
        },
        [](const QString& message) { qWarning("ReceiptHistoryPage: %s", qUtf8Printable(message)); });
}

void ReceiptHistoryPage::_fetchMore() {
    // Lets one further page run at a time, and none while the list itself is loading or has
    // reached its end.
    if (m_loadingMore || !m_hasMore || m_loading)
        return;
    m_loadingMore = true;
    // Uses the current token and not a new one: this page belongs to the list on screen and
    // becomes outdated together with it.
    const LoadGeneration::Token load = m_loads.current();
    runGuarded(
        this,
        [this, self = QPointer(this), load, offset = m_offset,
         search = m_shownSearch]() -> QCoro::Task<void> {
            std::optional<PaginatedReceipts> page;
            QString failure;
            try {
                page = co_await m_service.getReceipts(offset, search);
            } catch (const ReceiptServiceException& error) {
                failure = error.message();
            } catch (...) {
                failure = LangService::t(u"receipt_error_something"_s);
            }
            // `m_loadingMore` is not cleared on this way out. The reload that outdated this page
            // has already reset it, and by now it may stand for a further page of the new list.
            if (!self || !m_loads.isCurrent(load))
                co_return;
            if (page) {
                // The old size is the index of the first new row. With 40 rows loaded and 20
                // arriving, cards are made for 40 to 59 and the next offset is 60.
                const qsizetype from = m_receipts.size();
                m_receipts.append(page->rows);
                m_hasMore = page->hasMore;
                m_offset += int(page->rows.size());
                appendCards(from);
            } else {
                // The list stays as it was; the next scroll near the end tries again.
                ReceiptWidgets::showError(this, failure);
            }
            // Reset after a failure as well, or no later scroll could ask for the page again.
            m_loadingMore = false;
            render();
        },
        [](const QString& message) { qWarning("ReceiptHistoryPage: %s", qUtf8Printable(message)); });
}

// Adds up the receipts loaded so far, so the sum grows with each further page; an empty list gives
// 0.
double ReceiptHistoryPage::_totalAmount() const {
    double total = 0;
    for (const ReceiptRecord& receipt : m_receipts)
        total += receipt.total();
    return total;
}

QString ReceiptHistoryPage::_formatCurrency(double amount) const {
    return CurrencyProvider::of(this).fmt().format(amount);
}

char32_t ReceiptHistoryPage::_paymentIcon(const QString& method) {
    return ReceiptWidgets::paymentGlyph(ReceiptTexts::paymentIcon(method));
}

void ReceiptHistoryPage::_onScroll(int position) {
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // Starts loading before the end is reached. With a maximum of 1000 and a margin of 200,
    // positions from 800 on ask for the next page.
    if (position >= bar->maximum() - ReceiptTheme::loadMoreWithin && !m_loadingMore && m_hasMore)
        _fetchMore();
}

void ReceiptHistoryPage::_onSearchChanged() {
    // Done before the early return below: typing a blank into an empty field leaves the query
    // unchanged but must still show the button.
    updateClearButton();
    const QString query = m_search->text().trimmed();
    if (query == m_lastQuery)
        return;
    m_lastQuery = query;
    // Earlier waits run out on their own: each reloads only if the text is still the one it waited for.
    ClockTimer* wait = m_clock->createTimer(ClockTimer::Mode::SingleShot, this);
    // Typing "an" and then "ann" starts two waits. The first finds "ann" in the field and does
    // nothing; the second finds its own text and reloads.
    connect(wait, &ClockTimer::timeout, this, [this, wait, query] {
        // The timer is still emitting its signal here, so it is deleted later and not on the spot.
        wait->deleteLater();
        if (m_search->text().trimmed() == query)
            _fetchReceipts();
    });
    wait->start(ReceiptTheme::searchDebounce);
}

void ReceiptHistoryPage::_openReceipt(const ReceiptRecord& record) {
    // Without a navigator above the page a click does nothing. The new page is given the receipt's
    // id, not the record.
    if (Navigator* navigator = Navigator::of(this))
        navigator->push(new ReceiptPage(record.id()));
}

// The order of the tests matters: after a failed load the list is empty too, so the error is
// tested before the empty case, and loading goes before both.
void ReceiptHistoryPage::render() {
    if (m_loading) {
        m_body->setCurrentWidget(m_loadingView);
    } else if (m_error) {
        m_errorView->setMessage(*m_error);
        m_body->setCurrentWidget(m_errorView);
    } else if (m_receipts.isEmpty()) {
        // The untrimmed text decides: a search of blanks that matched nothing still counts as a search.
        const bool searching = !m_search->text().isEmpty();
        m_emptyTitle->setText(searching ? LangService::t(u"receipt_no_results_found"_s)
                                        : LangService::t(u"receipt_no_receipts_yet"_s));
        m_emptySubtitle->setText(searching ? LangService::t(u"receipt_empty_search_subtitle"_s)
                                           : LangService::t(u"receipt_empty_subtitle"_s));
        m_body->setCurrentWidget(m_emptyView);
    } else {
        m_body->setCurrentWidget(m_refresh);
    }
    // `render` also runs when a reload starts, so the pull indicator is ended just when the
    // loading is over, whether it succeeded or failed.
    if (!m_loading && m_refresh->isRefreshing())
        m_refresh->endRefresh();
    m_summary->setFigures(m_receipts.size(), _formatCurrency(_totalAmount()),
                          CurrencyProvider::of(this).prefs().currencySymbol(), m_hasMore);
    // The spinner row stays under the cards as long as more pages exist, not just while one is
    // being fetched.
    m_moreRow->setVisible(m_hasMore);
}

// `from` is the first receipt without a card. Cards are added in the order of `m_receipts`, so
// calling this with an index that already has one would show it twice.
void ReceiptHistoryPage::appendCards(qsizetype from) {
    const MoneyFormat money = CurrencyProvider::of(this).fmt();
    for (qsizetype i = from; i < m_receipts.size(); ++i) {
        // A nested layout has no widget of its own; `parentWidget` gives the list widget that
        // holds it, which then owns the card.
        auto* card = new ReceiptHistoryCard(m_receipts.at(i), money, m_cards->parentWidget());
        connect(card, &QAbstractButton::clicked, this, [this, card] { _openReceipt(card->record()); });
        m_cards->addWidget(card);
    }
}

// Leaves `m_receipts` alone, so the caller has to clear or replace that as well to keep cards and
// receipts in step.
void ReceiptHistoryPage::clearCards() {
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Gives the existing cards the new format in place, which keeps the loaded pages; the closing
// `render` redoes the total and the currency symbol in the summary.
void ReceiptHistoryPage::refreshMoney() {
    const MoneyFormat money = CurrencyProvider::of(this).fmt();
    for (int i = 0; i < m_cards->count(); ++i) {
        if (auto* card = qobject_cast<ReceiptHistoryCard*>(m_cards->itemAt(i)->widget()))
            card->setMoney(money);
    }
    render();
}

void ReceiptHistoryPage::updateClearButton() {
    // Goes by the untrimmed text, so a field holding just blanks can be cleared too.
    m_clear->setVisible(!m_search->text().isEmpty());
}
