/*
 * Shows one section's records as a searchable list that is read from the service page by page.
 * Typing sets m_query and restarts a timer; when it fires, the text becomes m_appliedQuery and the
 * first page is read, and further pages follow as scrolling nears the end of the loaded rows.
 * m_loads ties each read to its search, so an answer to an older search is dropped. Edits and
 * deletes go through the callbacks given to the constructor, and their effect is then applied to
 * the rows and to the count and sum in the header.
 */
#include "Pages/records/all_records_page.h"

#include "Pages/records/all_records_model.h"
#include "Pages/records/record_row_delegate.h"
#include "Pages/records/records_section.h"
#include "Pages/records/records_style.h"
#include "Pages/records/records_theme.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <cmath>

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = RecordsTheme;
namespace S = RecordsStyle;

namespace {
constexpr int kListMaxWidth = 920;
// Rows left below the view before the next page is read.
constexpr int kNearEndRows = 10;
// A drag toward the start past this share of the row asks to delete, as the row's swipe does.
constexpr double kSwipeShare = 0.4;
} // namespace

// The count and sum cover the whole section and come from the caller. They are not read again
// here, only adjusted by countChange() after an edit or a delete. An empty sum means the total is
// not known.
AllRecordsPage::AllRecordsPage(const QString& title, char32_t icon, QRgb color, RecordsService service,
                               qint64 workspaceId, QString type, qint64 count, std::optional<Money> sum,
                               DeleteFn onDelete, EditFn onEditSale, EditFn onEditExpense, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_color(color)
    , m_service(service)
    , m_workspaceId(workspaceId)
    , m_type(std::move(type))
    , m_count(count)
    , m_sum(sum)
    , m_onDelete(std::move(onDelete))
    , m_onEditSale(std::move(onEditSale))
    , m_onEditExpense(std::move(onEditExpense)) {
    setObjectName(u"allRecordsPage"_s);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgb(T::Colour::page));
    setPalette(background);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(icon));

    auto* body = new QWidget(this);
    body->setObjectName(u"allRecordsBody"_s);
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(T::Size::pagePadding, T::Size::pagePadding, T::Size::pagePadding, 0);
    auto* list = new QWidget(body);
    list->setMaximumWidth(kListMaxWidth);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(10);

    m_search = new QLineEdit(list);
    m_search->setObjectName(u"allRecordsSearch"_s);
    m_search->setPlaceholderText(LangService::t(u"record_search"_s) + u" "_s + m_title.toLower() + u"…"_s);
    m_search->addAction(S::glyphIcon(T::Icon::search, 18, T::Colour::faint), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(T::Size::fieldHeight);
    m_search->setStyleSheet(
        u"QLineEdit { background: %1; border: 1px solid %2; border-radius: %3px; padding: 0 8px;"
        " color: %4; font-size: 15px; }"
        "QLineEdit:focus { border: 1.5px solid %5; }"_s.arg(
            S::css(T::Colour::surface), S::css(T::Colour::border), QString::number(T::Size::fieldRadius),
            S::css(T::Colour::text), S::css(m_color)));
    // The store is asked once typing pauses, not at every keystroke.
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kDebounceMs);
    connect(m_debounce, &QTimer::timeout, this, &AllRecordsPage::restartSearch);
    // Only notes the text. Starting a running timer begins its wait again, so the pause is counted
    // from the last keystroke, and m_appliedQuery keeps the text the shown rows belong to until
    // then.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text;
        m_debounce->start();
    });
    listColumn->addWidget(m_search);

    m_hint = new QLabel(LangService::t(u"record_tap_edit_swipe_delete"_s), list);
    m_hint->setObjectName(u"allRecordsHint"_s);
    m_hint->setWordWrap(true);
    m_hint->setFont(S::font(T::Size::smallSize));
    m_hint->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::faint)));
    listColumn->addWidget(m_hint);

    m_body = new QStackedWidget(list);
    m_model = new AllRecordsModel(this);
    m_delegate = new RecordRowDelegate(this);
    m_list = new QListView(m_body);
    m_list->setObjectName(u"allRecordsList"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    // The view may measure one row and use its size for the others. loadMoreIfNear() also counts
    // on rows of one height.
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMouseTracking(true);
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->setAccessibleName(LangService::t(u"record_all"_s) + u" "_s + m_title);
    m_list->setStyleSheet(u"QListView { background: transparent; } QListView::item:selected { background: "
                          "transparent; }"_s);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Both filters are needed: key presses reach the list itself, while mouse and context menu
    // events arrive at its viewport.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // Two signals, because the value changes when the user scrolls and the range changes when rows
    // are added or removed or the window is resized.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { loadMoreIfNear(); });
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { loadMoreIfNear(); });
    m_body->addWidget(m_list);

    m_empty = new QWidget(m_body);
    m_empty->setObjectName(u"allRecordsEmpty"_s);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(0, 48, 0, 48);
    emptyColumn->setSpacing(10);
    emptyColumn->addWidget(S::iconLabel(T::Icon::inbox, 48, T::Colour::faint, m_empty));
    m_emptyText = new PlainLabel(m_empty);
    m_emptyText->setObjectName(u"allRecordsEmptyText"_s);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setFont(S::font(14));
    m_emptyText->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::muted)));
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch(1);
    m_body->addWidget(m_empty);
    listColumn->addWidget(m_body, 1);
    centre->addWidget(list, 1);
    column->addWidget(body, 1);

    CurrencyProvider::of(this, [this] {
        m_delegate->setFormat(CurrencyProvider::of(this).fmt());
        applySummary();
        m_list->viewport()->update();
    });
    // The format is set here as well as in the callback above, so the first rows are drawn with it
    // even if the currency never changes.
    m_delegate->setFormat(CurrencyProvider::of(this).fmt());
    applySummary();
    // Comes last because it starts the first read, whose result goes to the model, the list and
    // the empty text built above.
    restartSearch();
}

AllRecordsPage::~AllRecordsPage() = default;

// Holds the rows loaded so far for the current search, not the whole section.
const QList<Record>& AllRecordsPage::records() const {
    return m_model->records();
}

// Reads m_title and m_color, so both must be set before it is called. It also creates m_summary,
// which applySummary() writes to.
QWidget* AllRecordsPage::buildHeader(char32_t icon) {
    auto* header = new QWidget(this);
    header->setObjectName(u"allRecordsHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(S::headerSheet(header->objectName()));
    // The header's content lines up with the list below it on wide windows.
    auto* outer = new QHBoxLayout(header);
    outer->setContentsMargins(T::Size::pagePadding, 18, T::Size::pagePadding, 18);
    auto* inner = new QWidget(header);
    inner->setMaximumWidth(kListMaxWidth);
    outer->addWidget(inner, 1);
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    QToolButton* back = Navigator::createBackButton(this);
    back->setObjectName(u"allRecordsBack"_s);
    back->setArrowType(Qt::NoArrow);
    back->setText(IconFont::glyph(T::Icon::back));
    back->setAccessibleName(LangService::t(u"record_back"_s));
    back->setFont(IconFont::font(20));
    back->setFixedSize(40, 40);
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(u"QToolButton { color: %1; background: %2; border: none; border-radius: 20px; }"
                        "QToolButton:hover, QToolButton:focus { background: %3; }"_s.arg(
                            S::css(T::Colour::headerText), S::css(T::Colour::headerButton),
                            S::css(S::tint(T::Colour::white, 0x40))));
    row->addWidget(back);
    QLabel* badge = S::badge(icon, m_color, header);
    // Gives the badge a different tint on the header by replacing the colour inside its style
    // sheet text. This works only while S::badge() writes the colour exactly as S::css() does;
    // otherwise nothing is replaced and the badge keeps its usual tint.
    badge->setStyleSheet(badge->styleSheet().replace(S::css(S::tint(m_color, T::Tint::badge)),
                                                     S::css(S::tint(m_color, 0x40))));
    row->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new PlainLabel(LangService::t(u"record_all"_s) + u" "_s + m_title, header);
    title->setObjectName(u"allRecordsTitle"_s);
    title->setFont(S::font(20, true));
    title->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::headerText)));
    texts->addWidget(title);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(S::headerDot(header));
    m_summary = new PlainLabel(header);
    m_summary->setObjectName(u"allRecordsSummary"_s);
    m_summary->setFont(S::font(T::Size::headerLineSize));
    m_summary->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::headerSubtext)));
    line->addWidget(m_summary, 1);
    texts->addLayout(line);
    row->addLayout(texts, 1);
    return header;
}

// Builds the search from the typed text and adds an amount range when the text reads as an amount.
// With "$" as the symbol and "," as grouping, "$1,234" is read as 1234; if that is shown as
// "$1,234.00" the text is found in it, and the range is 1234 to 1235. "12.50" has a decimal point
// and gives 12.50 to 12.51. A blank query gives an empty text and no range.
RecordSearch AllRecordsPage::searchFor(const QString& query, const MoneyFormat& fmt) {
    RecordSearch search{query.trimmed(), std::nullopt};
    if (search.text.isEmpty())
        return search;
    const QString text = search.text;
    // The amount is matched as it is shown (symbol and grouping): the query is read as a number
    // without them and kept only when the amount's own text holds it.
    QString bare = text;
    if (!fmt.symbol().isEmpty())
        bare.remove(fmt.symbol());
    bare.remove(fmt.locale().groupSeparator());
    bare = bare.trimmed();
    bool ok = false;
    // The user's locale is tried first, then the C locale for text the first one refuses. Either
    // result must still pass the check below.
    double value = fmt.locale().toDouble(bare, &ok);
    if (!ok)
        value = QLocale::c().toDouble(bare, &ok);
    // The number parser also accepts words such as "inf" and "nan", which are refused before
    // formatting. Looking for the typed text in the formatted amount catches misreadings: where
    // "." is the grouping sign, "12.50" turns into 1250, shown as "1.250,00", which does not hold
    // "12.50".
    if (!ok || !std::isfinite(value) || !fmt.formatExact(value).contains(text))
        return search;
    const bool cents = bare.contains(fmt.locale().decimalPoint());
    const double low = cents ? value : std::trunc(value);
    search.amount = std::pair{low, low + (cents ? 0.01 : 1.0)};
    return search;
}

// Reads the currency format afresh on each call, so it serves both a new currency and a changed
// count or sum. countChange() does not call it; its callers do.
void AllRecordsPage::applySummary() {
    const MoneyFormat fmt = CurrencyProvider::of(this).fmt();
    // Count and sum cover the whole section, not the search result.
    m_summary->setText(LangService::plural(u"record_entries_count"_s, m_count, fmt.locale()) + u"  ·  "_s +
                       LangService::t(u"record_total"_s) + u" "_s + RecordsSection::sumText(m_sum, fmt));
}

void AllRecordsPage::applyEmpty() {
    // While a read is running the list stays in front, so the "no results" text does not flash up
    // before the answer is in.
    if (m_model->rowCount() > 0 || m_loading) {
        m_body->setCurrentWidget(m_list);
        return;
    }
    // Uses the applied query, not the field's text, so the message names what was really searched
    // even if the user has typed on.
    m_emptyText->setText(m_appliedQuery.isEmpty() ? LangService::t(u"record_no_records_yet"_s)
                                                  : LangService::t(u"record_no_results_for"_s) + u" \""_s +
                                                        m_appliedQuery + u"\""_s);
    m_body->setCurrentWidget(m_empty);
}

void AllRecordsPage::restartSearch() {
    // Drops a waiting timer, so a direct call is not followed by a second read of the same text.
    // The old rows stay in the model until the new first page replaces them.
    m_debounce->stop();
    m_appliedQuery = m_query;
    runGuarded(this, [this] { return _loadPage(true); }, {});
}

void AllRecordsPage::loadMoreIfNear() {
    // A running read must finish first, or the same offset would be asked for twice. An empty list
    // is left to restartSearch(), which reads the first page.
    if (m_loading || !m_hasMore || m_model->rowCount() == 0)
        return;
    // Counted from the rows' fixed height, not the scroll range, which the view updates later.
    const int rowHeight = T::Size::rowHeight + RecordRowDelegate::kGap;
    // Counts the rows down to the bottom edge of the view. If a row took 80 pixels, a scroll value
    // of 1600 and a view height of 800 would give 2400 / 80 + 1 = 31. With 40 rows loaded 9 are
    // left and the next page is read; with 50 there are 19 left and nothing happens.
    const int seenRows =
        (m_list->verticalScrollBar()->value() + m_list->viewport()->height()) / rowHeight + 1;
    if (m_model->rowCount() - seenRows <= kNearEndRows)
        runGuarded(this, [this] { return _loadPage(false); }, {});
}

QCoro::Task<void> AllRecordsPage::_loadPage(bool first) {
    // A first page takes a new token, which outdates each read still running. A later page shares
    // the current token, so it is dropped as well when a new search starts.
    const LoadGeneration::Token token = first ? m_loads.next() : m_loads.current();
    QPointer<AllRecordsPage> self(this);
    // The next page starts at the number of rows already loaded, so the rows must stay in the
    // store's order without gaps.
    const int from = first ? 0 : int(m_model->rowCount());
    const RecordSearch search = searchFor(m_appliedQuery, CurrencyProvider::of(this).fmt());
    m_loading = true;
    QList<Record> page;
    std::optional<QString> failure;
    try {
        QCoro::Task<QList<Record>> reading =
            m_service.getPage(m_workspaceId, m_type, search, from, kPageSize);
        page = co_await std::move(reading);
    } catch (...) {
        // Only noted here. Whether it is shown depends on the check below, so a failure of an
        // outdated search stays silent.
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // A newer search has taken over: its answer decides.
    if (!self || !m_loads.isCurrent(token))
        co_return;
    // Cleared only by the current read. An outdated one returns above and leaves the flag to the
    // newer read, which may still be running.
    m_loading = false;
    if (failure) {
        // Ends paging until the next search, so scrolling does not repeat the failing read and its
        // message. Rows already loaded stay.
        m_hasMore = false;
        S::showFloatingError(this, *failure);
        applyEmpty();
        co_return;
    }
    // A full page means there may be more. When the total is an exact multiple of the page size,
    // one further read comes back empty and ends the paging. The size must be taken before the
    // page is moved from below.
    m_hasMore = page.size() == kPageSize;
    if (first)
        m_model->setRecords(std::move(page));
    else
        m_model->append(page);
    applyEmpty();
    // A first page shorter than the view has no scrolling to ask for the next one.
    QTimer::singleShot(0, this, [this] { loadMoreIfNear(); });
}

// Takes viewport coordinates and returns a copy, so the record stays usable when the rows change
// afterwards. A point below the last row gives none.
std::optional<Record> AllRecordsPage::recordAt(const QPoint& viewportPos) const {
    const QModelIndex index = m_list->indexAt(viewportPos);
    if (!index.isValid())
        return std::nullopt;
    return m_model->at(index.row());
}

bool AllRecordsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // The press is only remembered and still goes on to the view, which makes the row
                // the current one.
                m_pressAt = mouse->position().toPoint();
                m_pressed = true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !m_pressed)
                break;
            m_pressed = false;
            // The row is the one under the press, not the release, so a drag that ends over
            // another row still acts on the row where it began.
            const std::optional<Record> record = recordAt(m_pressAt);
            if (!record)
                break;
            const QModelIndex index = m_list->indexAt(m_pressAt);
            const QRect row = m_list->visualRect(index);
            const int moved = mouse->position().toPoint().x() - m_pressAt.x();
            // A drag from the end toward the start lets the row go, as the row's swipe does.
            const int towardStart = layoutDirection() == Qt::RightToLeft ? moved : -moved;
            // In a left-to-right row 900 pixels wide the limit is 360: a drag from x = 800 to x =
            // 400 moves 400 toward the start and asks to delete.
            if (towardStart > row.width() * kSwipeShare) {
                askToDelete(*record);
                return true;
            }
            // A sideways drag of more than 10 pixels that did not reach the limit, or went the
            // other way, is taken as a change of mind: it neither edits nor deletes.
            if (std::abs(moved) > 10)
                return true;
            if (RecordRowDelegate::deleteRect(row, layoutDirection()).contains(m_pressAt))
                askToDelete(*record);
            else
                edit(*record);
            return true;
        }
        case QEvent::ContextMenu: {
            const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            const std::optional<Record> record = recordAt(menuEvent->pos());
            if (!record)
                break;
            auto* menu = new QMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            QAction* editAction = menu->addAction(LangService::t(u"record_edit"_s));
            editAction->setObjectName(u"recordEditAction"_s);
            QAction* deleteAction = menu->addAction(LangService::t(u"common_delete"_s));
            deleteAction->setObjectName(u"recordDeleteAction"_s);
            // popup() returns at once, so the actions keep their own copy: the local record is
            // gone when one of them is chosen, and the row may have moved.
            const Record target = *record;
            connect(editAction, &QAction::triggered, this, [this, target] { edit(target); });
            connect(deleteAction, &QAction::triggered, this, [this, target] { askToDelete(target); });
            menu->popup(menuEvent->globalPos());
            return true;
        }
        default:
            break;
        }
    } else if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid()) {
            // A copy, because an edit may replace the model's row while the record is still in
            // use.
            const Record record = m_model->at(current.row());
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                edit(record);
                return true;
            case Qt::Key_Delete:
                askToDelete(record);
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Returns before the user answers. The answer arrives in the callback, which holds the record by
// value and checks that the page still exists before it starts the delete.
void AllRecordsPage::askToDelete(const Record& record) {
    const QString text = LangService::t(u"record_delete_confirm"_s) + u" \""_s + record.label() + u"\"?"_s;
    QPointer<AllRecordsPage> self(this);
    Dialogs::confirm(this, LangService::t(u"record_delete_title"_s), text, LangService::t(u"common_delete"_s),
                     LangService::t(u"common_cancel"_s), [self, record](bool yes) {
                         if (self && yes)
                             runGuarded(self.data(), [self, record] { return self->deleteRecord(record); },
                                        {});
                     });
    // The confirming answer is the destructive one: it is shown in red.
    const auto boxes = findChildren<QMessageBox*>(u"confirmDialog"_s, Qt::FindDirectChildrenOnly);
    // Relies on the dialog still being open as a direct child of this page after confirm()
    // returns; the last one found is the newest. If the box or its button is not found, the button
    // just keeps its normal look.
    if (!boxes.isEmpty()) {
        if (auto* yes = boxes.last()->findChild<QPushButton*>(u"dialogConfirm"_s))
            yes->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(S::css(T::Colour::expense)));
    }
}

// The record's kind picks the callback, and without one nothing opens. The callback is handed a
// function to call with the stored record, which may happen after this page has closed.
void AllRecordsPage::edit(const Record& record) {
    const EditFn& open = record.isSale() ? m_onEditSale : m_onEditExpense;
    if (!open)
        return;
    QPointer<AllRecordsPage> self(this);
    const Record before = record;
    open(record, [self, before](const Record& stored) {
        if (!self)
            return;
        // Takes the old amount out and puts the new one in. With 12 records and a sum of 100,
        // changing 30 to 45 goes through 11 and 70 to 12 and 115. replace() comes last because it
        // also redraws the summary; if the row is no longer loaded, only the totals change.
        self->countChange(before, -1);
        self->countChange(stored, 1);
        self->replace(stored);
    });
}

void AllRecordsPage::replace(const Record& stored) {
    m_model->replace(stored);
    applySummary();
}

// Expects a delta of 1 or -1: the amount is added or subtracted once, by the sign alone. The count
// does not go below zero.
void AllRecordsPage::countChange(const Record& record, int delta) {
    m_count = std::max<qint64>(0, m_count + delta);
    const std::optional<Money> amount = Money::tryFromAmount(record.amount());
    // An amount that cannot be held as Money makes the total unknown, and it stays unknown from
    // then on, since a sum that left out a record would mislead.
    if (!m_sum || !amount) {
        m_sum.reset();
        return;
    }
    m_sum = delta > 0 ? m_sum->checkedAdd(*amount) : m_sum->checkedSubtract(*amount);
}

// Takes the row and its amount off the screen first and asks the callback afterwards, so the list
// answers at once. The record is taken by value because it is still needed after the wait, when
// the caller's copy may be gone.
QCoro::Task<void> AllRecordsPage::deleteRecord(Record record) {
    m_model->remove(record.id());
    countChange(record, -1);
    applySummary();
    // Deleting the last row brings up the empty text.
    applyEmpty();
    if (!m_onDelete)
        co_return;
    QPointer<AllRecordsPage> self(this);
    QCoro::Task<bool> deleting = m_onDelete(record);
    const bool deleted = co_await std::move(deleting);
    // The page may have been closed during the wait, so this is checked before its members are
    // touched.
    if (!self || deleted)
        co_return;
    // The delete was refused, so the steps above are undone. The old position was not kept, and
    // the record comes back at the top of the list.
    m_model->prepend(record);
    countChange(record, 1);
    applySummary();
    applyEmpty();
    S::showFloatingError(this, LangService::t(u"error_could_not_delete_record"_s));
}
