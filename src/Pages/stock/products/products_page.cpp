/*
 * Runs the product catalogue as one set of state shared by a wide and a narrow view. User choices
 * and store changes start coroutines that fetch rows or figures, write the answer into the members
 * and call push(), which hands them to the view on screen. The page can be deleted, or a newer
 * load begun, during a wait, so the loads check a QPointer and a generation token before they
 * touch a member again. The search timer and both views must exist before the first load, which
 * uses them. Product sheets and deletions are coroutines too.
 */
#include "Pages/stock/products/products_page.h"

#include "Pages/stock/products/mobile_products_view.h"
#include "Pages/stock/products/product_desktop_page.h"
#include "Pages/stock/products/product_dialog.h"
#include "Pages/stock/products/product_search_text.h"
#include "Pages/stock/products/products_theme.h"
#include "platform/device/clock.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/stale_reload.h"
#include "services/lang_service.h"
#include "services/stock/product_values.h"
#include "services/stock/stock_tables.h"
#include "services/table_changes.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSet>
#include <QShortcut>
#include <QStackedLayout>
#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

// Carries the value a sheet closed with; owned by the waiting coroutine, so it still wakes (with
// nothing) when the sheet goes away without closing.
class SheetAnswer : public QObject {
    Q_OBJECT

public:
    // Passes on the first value only: a sheet that closes and is then destroyed triggers both
    // connections in closedValue(), and the empty second answer must not count.
    void give(const QVariant& value) {
        if (!m_given) {
            m_given = true;
            emit given(value);
        }
    }

signals:
    void given(const QVariant& value);

private:
    bool m_given = false;
};

// Waits until the sheet closes or is destroyed, whichever comes first; destruction yields an
// invalid QVariant. The answer object is the context of both connections, so they end with it and
// the raw pointers held by the lambdas are not used afterwards.
QCoro::Task<QVariant> closedValue(BottomSheet* sheet) {
    auto answer = std::make_unique<SheetAnswer>();
    QObject::connect(sheet, &BottomSheet::closed, answer.get(),
                     [answer = answer.get()](const QVariant& value) { answer->give(value); });
    QObject::connect(sheet, &QObject::destroyed, answer.get(), [answer = answer.get()] { answer->give({}); });
    const QVariant value = co_await qCoro(answer.get(), &SheetAnswer::given);
    co_return value;
}

// Compares by id alone when the wanted row has one, so a copy of the product with another price or
// stock level still matches.
bool sameRow(const QVariantMap& a, const QVariantMap& b, const std::optional<QString>& id) {
    if (id)
        return product::idOf(a) == id;
    // A row without an id is only itself.
    return !product::idOf(a) && a == b;
}

} // namespace

// Supplies the process-wide client, and the next constructor the system clock; the third does the
// actual work.
ProductsPage::ProductsPage(const ShopTabContext& context, QWidget* parent)
    : ProductsPage(context, supabase(), parent) {}

ProductsPage::ProductsPage(const ShopTabContext& context, Client& client, QWidget* parent)
    : ProductsPage(context, client, systemClock(), parent) {}

ProductsPage::ProductsPage(const ShopTabContext& context, Client& client, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_client(&client)
    , m_service(client)
    , m_palette(context.palette) {
    m_searchPause = clock.createTimer(ClockTimer::Mode::SingleShot, this);
    m_searchPause->setObjectName(u"productsSearchPause"_s);
    connect(m_searchPause, &ClockTimer::timeout, this, &ProductsPage::applyFilters);
    build(context);
    // A sale or a restock changes stock levels this page shows: reload when it is next seen.
    auto* changes = new TableChanges(client, StockTables::shown(), this);
    // The quiet reload leaves m_loading alone, so a change in the store does not bring up the busy
    // state over rows already shown.
    auto* stale =
        new StaleReload(this, [this] { startGuarded(this, reloadQuietly(), snackBarErrors(this)); });
    connect(changes, &TableChanges::changed, stale, &StaleReload::markStale);
    startLoad();
}

ProductsPage::~ProductsPage() {
    m_loads.invalidate();
}

void ProductsPage::build(const ShopTabContext& context) {
    setObjectName(u"productsPage"_s);
    m_search = new ProductSearchText(this);
    // Each keystroke restarts the pause; only the text that rests is searched for.
    connect(m_search, &ProductSearchText::changed, this, [this] { m_searchPause->start(kSearchPause); });

    ProductDesktopActions wide;
    wide.onFilter = [this](ProductFilter filter) { setFilter(filter); };
    wide.onSort = [this](ProductSortColumn column) { setSort(column); };
    wide.onAdd = [this] { startSheet(std::nullopt); };
    wide.onEdit = [this](const QVariantMap& row) { startSheet(row); };
    wide.onDelete = [this](const QVariantMap& row) {
        startGuarded(this, handleDeleteWithConfirm(row), snackBarErrors(this));
    };
    wide.onRefresh = [this] { startLoad(); };
    wide.onMore = [this] { startMore(); };

    MobileProductsActions narrow;
    narrow.onFilter = wide.onFilter;
    narrow.onAdd = wide.onAdd;
    narrow.onEdit = wide.onEdit;
    // Hands the task itself to the view, which can thus wait for the end of the refresh;
    // wide.onRefresh merely starts one.
    narrow.onRefresh = [this] { return loadData(); };
    narrow.onMore = wide.onMore;
    // The narrow view gets the question and the deletion as two separate steps, while the wide
    // view's onDelete runs both through handleDeleteWithConfirm().
    narrow.onConfirmDelete = [this](QVariantMap row) { return confirmDelete(std::move(row)); };
    narrow.onDelete = [this](QVariantMap row) { return deleteProduct(std::move(row)); };

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_desktop = new ProductDesktopPage(desktopInputs(), m_search, wide, m_palette, this);
    m_mobile = new MobileProductsView(mobileInputs(), m_search, narrow, this);
    m_stack->addWidget(m_mobile);
    m_stack->addWidget(m_desktop);
    // Must agree with the initial false of m_desktopLayout: chooseLayout() changes the stack only
    // when that flag changes.
    m_stack->setCurrentWidget(m_mobile);

    // The shortcuts work while the focus is anywhere inside the wide view.
    m_desktop->setFocusPolicy(Qt::StrongFocus);
    const auto shortcut = [this](const QKeySequence& keys, auto action) {
        auto* bound = new QShortcut(keys, m_desktop);
        // Bound to the wide view and its children, so the keys do nothing while the focus is in
        // the narrow view.
        bound->setContext(Qt::WidgetWithChildrenShortcut);
        connect(bound, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { startSheet(std::nullopt); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_R), [this] { startLoad(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        m_desktop->searchField()->setFocus(Qt::ShortcutFocusReason);
        m_desktop->searchField()->selectAll();
    });

    // Comes last because the callback reaches m_desktop through setShopPalette(), so the view has
    // to exist by then.
    context.follow(this, [this](const Palette& palette) { setShopPalette(palette); });
}

qint64 ProductsPage::lowStockCount() const {
    return m_counts.lowStock;
}

qint64 ProductsPage::outOfStockCount() const {
    return m_counts.outOfStock;
}

double ProductsPage::avgProfit() const {
    return m_counts.averageProfit;
}

bool ProductsPage::isFetching() const {
    return m_fetching || m_fetchingMore || m_searchPause->isActive();
}

BottomSheet* ProductsPage::openSheet() const {
    return m_sheet.data();
}

// Also true at narrow widths, since 500 is below 1200 as well, so it does not tell which view
// shows; m_desktopLayout does.
bool ProductsPage::isCompact() const {
    return width() < T::Layout::fullFrom;
}

// Only the wide view is told. The stored palette is also read when a sheet or the delete question
// is next opened from that view.
void ProductsPage::setShopPalette(const Palette& palette) {
    m_palette = palette;
    m_desktop->setShopPalette(palette);
}

void ProductsPage::setSheetOptions(const AddProductSheetOptions& options) {
    m_sheetOptions = options;
}

ProductDesktopInputs ProductsPage::desktopInputs() const {
    ProductDesktopInputs inputs;
    inputs.compact = isCompact();
    inputs.productCount = m_counts.total;
    inputs.filteredProducts = m_rows;
    inputs.hasMore = m_hasMore;
    inputs.filter = m_filter;
    inputs.loading = m_loading;
    inputs.error = m_error;
    inputs.sortColumn = m_sortColumn;
    inputs.ascending = m_sortAscending;
    inputs.lowStockCount = lowStockCount();
    inputs.outOfStockCount = outOfStockCount();
    inputs.avgProfit = avgProfit();
    return inputs;
}

MobileProductsInputs ProductsPage::mobileInputs() const {
    MobileProductsInputs inputs;
    inputs.productCount = m_counts.total;
    inputs.filteredProducts = m_rows;
    inputs.hasMore = m_hasMore;
    inputs.filter = m_filter;
    inputs.loading = m_loading;
    inputs.error = m_error;
    return inputs;
}

// Has to follow each change to the members that desktopInputs() and mobileInputs() read, as the
// views receive their state through setInputs().
void ProductsPage::push() {
    // Only the view on screen is brought up to date; the other catches up when it is shown.
    if (m_desktopLayout)
        m_desktop->setInputs(desktopInputs());
    else
        m_mobile->setInputs(mobileInputs());
    emit changed();
}

void ProductsPage::chooseLayout() {
    const bool desktop = width() >= T::Layout::desktopFrom;
    // The wide view's last inputs serve as the memory of its form. Going from 1300 to 1000 turns
    // compact on and pushes; going on to 900 changes neither flag and returns below.
    const bool compactChanged = m_desktop->inputs().compact != isCompact();
    if (desktop == m_desktopLayout && !(desktop && compactChanged))
        return;
    const bool switched = desktop != m_desktopLayout;
    m_desktopLayout = desktop;
    // The flag is already set, so this fills the view about to appear before the stack switches to
    // it, and it does not come up with outdated rows.
    push();
    if (switched) {
        m_stack->setCurrentWidget(desktop ? static_cast<QWidget*>(m_desktop)
                                          : static_cast<QWidget*>(m_mobile));
        // The wide view takes the keyboard focus when it is shown, so its shortcuts work at once.
        if (desktop && isVisible() && (!focusWidget() || !isAncestorOf(focusWidget())))
            m_desktop->setFocus(Qt::OtherFocusReason);
    }
}

void ProductsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chooseLayout();
}

void ProductsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    chooseLayout();
    // Covers a page shown again at an unchanged width, where chooseLayout() returns early. An open
    // sheet is left alone so that the focus is not pulled away from it.
    if (m_desktopLayout && !m_sheet) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !isAncestorOf(focus))
            m_desktop->setFocus(Qt::OtherFocusReason);
    }
}

// Starts rows and figures side by side, each with its own error handling, so a failure of one does
// not stop the other.
void ProductsPage::startLoad() {
    startGuarded(this, loadRows(RowLoad::full), snackBarErrors(this));
    startGuarded(this, loadCounts(), snackBarErrors(this));
}

void ProductsPage::startMore() {
    startGuarded(this, loadMore(), snackBarErrors(this));
}

// Loads the rows first and the figures after them, unlike startLoad(), so the returned task ends
// only when both are done. The page may be deleted during the first wait, hence the check before
// loadCounts() is called on it.
QCoro::Task<void> ProductsPage::loadData() {
    QPointer<ProductsPage> self(this);
    QCoro::Task<void> rows = loadRows(RowLoad::full);
    co_await std::move(rows);
    if (!self)
        co_return;
    QCoro::Task<void> counts = loadCounts();
    co_await std::move(counts);
}

QCoro::Task<void> ProductsPage::reloadQuietly() {
    QPointer<ProductsPage> self(this);
    QCoro::Task<void> rows = loadRows(RowLoad::quiet);
    co_await std::move(rows);
    if (!self)
        co_return;
    QCoro::Task<void> counts = loadCounts();
    co_await std::move(counts);
}

ProductListQuery ProductsPage::currentQuery() const {
    ProductListQuery query;
    // Trimming makes "milk" and "milk " the same query, which matters when loadRows() compares it
    // with m_shownQuery.
    query.search = m_search->text().trimmed();
    query.filter = m_filter;
    query.column = m_sortColumn;
    query.ascending = m_sortAscending;
    return query;
}

QCoro::Task<void> ProductsPage::loadRows(RowLoad kind) {
    QPointer<ProductsPage> self(this);
    // Taking a new token makes the tokens of earlier row loads and of a running loadMore()
    // outdated, so their answers are dropped when they arrive.
    const LoadGeneration::Token token = m_loads.next();
    // The text asked for now needs no second search when its pause ends.
    m_searchPause->stop();
    m_fetching = true;
    // A loadMore() under way now fails its token check and returns before it clears this flag, so
    // it has to be cleared here or no further page could be asked for.
    m_fetchingMore = false;
    if (kind == RowLoad::full) {
        m_loading = true;
        m_error.reset();
        push();
    }
    const ProductListQuery query = currentQuery();
    // A quiet reload keeps as many rows as were shown, so the list does not shrink under the user.
    const int count =
        kind == RowLoad::quiet && query == m_shownQuery ? std::max(kPageSize, int(m_rows.size())) : kPageSize;
    // The copy lives in the coroutine's own frame, so the call does not depend on a member of a
    // page that may be deleted during the wait.
    const ProductService service = m_service;
    QList<QVariantMap> rows;
    QString failure;
    bool failed = false;
    try {
        rows = co_await service.getProductPage(query, 0, count);
    } catch (...) {
        failed = true;
        // The text goes into a local because the page may be gone by now; members are written only
        // after the check below. The exception can be read only inside this handler.
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // A page that is gone, or a newer load, drops this answer.
    if (!self || !m_loads.isCurrent(token))
        co_return;
    m_fetching = false;
    // Cleared for each kind of load: a filter change may have overtaken a full load, whose own
    // answer is then dropped without resetting the busy state.
    m_loading = false;
    if (failed) {
        // The old rows, m_shownQuery and m_storeOffset stay as they were, so they still belong
        // together after a failure.
        m_error = failure;
        push();
        co_return;
    }
    m_error.reset();
    m_shownQuery = query;
    m_storeOffset = int(rows.size());
    // A full answer means there may be more: 50 rows for 50 asked sets this, 49 clears it. If the
    // store holds exactly 50, the next page comes back empty and loadMore() clears it then.
    m_hasMore = rows.size() == count;
    m_rows = std::move(rows);
    push();
}

QCoro::Task<void> ProductsPage::loadCounts() {
    QPointer<ProductsPage> self(this);
    // Figures have their own generation, so a new filter or sort, which reloads only rows, does
    // not discard them.
    const LoadGeneration::Token token = m_countLoads.next();
    m_counting = true;
    const ProductService service = m_service;
    ProductCounts counts;
    QString failure;
    bool failed = false;
    try {
        counts = co_await service.getProductCounts();
    } catch (...) {
        failed = true;
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self || !m_countLoads.isCurrent(token))
        co_return;
    m_counting = false;
    if (failed) {
        // The figures shown stay; the rows' own load names the failure on the page.
        if (!m_error)
            snack(failure);
        co_return;
    }
    m_counts = counts;
    push();
}

QCoro::Task<void> ProductsPage::loadMore() {
    // Does nothing while a first page is on its way, because the rows to be continued are about to
    // be replaced.
    if (!m_hasMore || m_fetching || m_fetchingMore)
        co_return;
    QPointer<ProductsPage> self(this);
    // Joins the current generation instead of starting one, so asking for more rows does not
    // cancel another load, but a later loadRows() cancels this one.
    const LoadGeneration::Token token = m_loads.current();
    m_fetchingMore = true;
    // The query of the rows on screen, not currentQuery(): the search field may already hold newer
    // text that is still waiting for its pause.
    const ProductListQuery query = m_shownQuery;
    const int from = m_storeOffset;
    const ProductService service = m_service;
    QList<QVariantMap> rows;
    QString failure;
    bool failed = false;
    try {
        rows = co_await service.getProductPage(query, from, kPageSize);
    } catch (...) {
        failed = true;
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // A new first page since replaces every row: this answer belongs to the old ones.
    if (!self || !m_loads.isCurrent(token))
        co_return;
    m_fetchingMore = false;
    if (failed) {
        snack(failure);
        co_return;
    }
    // Counts the rows received, not those appended. With 50 shown and a page of 50 that repeats
    // one, the list grows to 99 while the offset becomes 100, the right place to go on.
    m_storeOffset += int(rows.size());
    m_hasMore = rows.size() == kPageSize;
    // A row written meanwhile moves the others on by one: a row already shown is not shown twice.
    QSet<QString> shown;
    for (const QVariantMap& row : std::as_const(m_rows))
        if (const std::optional<QString> id = product::idOf(row))
            shown.insert(*id);
    for (QVariantMap& row : rows) {
        const std::optional<QString> id = product::idOf(row);
        // A row without an id cannot be recognised as a repeat, so it is always appended.
        if (!id || !shown.contains(*id))
            m_rows.append(std::move(row));
    }
    push();
}

void ProductsPage::applyFilters() {
    startGuarded(this, loadRows(RowLoad::choice), snackBarErrors(this));
}

void ProductsPage::setFilter(ProductFilter filter) {
    if (filter == m_filter)
        return;
    m_filter = filter;
    // Shows the new choice on the controls at once, still with the old rows; the load pushes again
    // when its answer comes.
    push();
    applyFilters();
}

void ProductsPage::setSort(ProductSortColumn column) {
    if (column == m_sortColumn) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortColumn = column;
        m_sortAscending = true;
    }
    push();
    applyFilters();
}

void ProductsPage::startSheet(std::optional<QVariantMap> existing) {
    startGuarded(this, openProductSheet(std::move(existing)), snackBarErrors(this));
}

// Opens a sheet, waits for its result and acts on it. A map with the action "view" and a product
// reopens the loop with that product, a true value reloads the page, and anything else, including
// the invalid value of a destroyed sheet, simply ends.
QCoro::Task<void> ProductsPage::openProductSheet(std::optional<QVariantMap> existing) {
    // One sheet at a time: Ctrl+N pressed twice opens one.
    if (m_sheet)
        co_return;
    QPointer<ProductsPage> self(this);
    while (true) {
        // Built afresh for each sheet, since the layout, and with it the palette, may have changed
        // while the previous one was open.
        AddProductSheetOptions options = m_sheetOptions;
        options.client = m_client;
        // The narrow frame keeps the light colours, so does the sheet opened from it.
        options.palette = m_desktopLayout ? m_palette : Palette::light();
        BottomSheet* sheet = AddProductSheet::open(this, existing, m_rows, options);
        m_sheet = sheet;
        const QVariant value = co_await closedValue(sheet);
        if (!self)
            co_return;
        // The closed sheet object may still exist, and a pointer left set would make the check at
        // the top refuse the next sheet.
        m_sheet.clear();
        if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            if (map.value(u"action"_s).toString() == u"view"_s && map.contains(u"product"_s) &&
                !map.value(u"product"_s).isNull()) {
                existing = map.value(u"product"_s).toMap();
                continue;
            }
            co_return;
        }
        if (value.typeId() == QMetaType::Bool && value.toBool())
            startLoad();
        co_return;
    }
}

QCoro::Task<bool> ProductsPage::confirmDelete(QVariantMap row) {
    auto* dialog =
        new ProductDialog(this, LangService::t(u"products_delete_title"_s, {}, u"Delete product?"_s),
                          m_desktopLayout ? m_palette : Palette::light(), true);
    dialog->setObjectName(u"deleteProductDialog"_s);
    dialog->addText(ProductCatalogue::deleteQuestion(row));
    dialog->setButtons({{LangService::t(u"products_delete_cancel"_s, {}, u"Cancel"_s), u"cancel"_s,
                         ProductDialog::ButtonStyle::Plain},
                        {LangService::t(u"products_delete_confirm"_s, {}, u"Delete"_s), u"delete"_s,
                         ProductDialog::ButtonStyle::Danger}});
    // No member is used after this wait, so no check for a deleted page is needed here; the
    // callers make their own. Every answer but "delete" counts as a refusal.
    const QString choice = co_await ProductDialog::ask(dialog);
    co_return choice == u"delete"_s;
}

// Takes the row off the screen before asking the store, then puts the row and the earlier figures
// back if the store fails. The parameter is a copy, so it stays usable after its entry has left
// m_rows.
QCoro::Task<void> ProductsPage::deleteProduct(QVariantMap row) {
    QPointer<ProductsPage> self(this);
    const std::optional<QString> id = product::idOf(row);
    const qsizetype removed =
        m_rows.removeIf([&](const QVariantMap& each) { return sameRow(each, row, id); });
    // The store's later rows move up by one as well: after 100 loaded rows and one deletion the
    // next page starts at 99, and starting at 100 would skip a product.
    m_storeOffset = std::max(0, m_storeOffset - int(removed));
    // The figures follow at once; the store's change brings the exact ones.
    const ProductCounts before = m_counts;
    // The average profit is left as it is, as it cannot be worked out from this row alone. The
    // lower bound of 0 covers figures that have not been loaded yet.
    if (id) {
        m_counts.total = std::max<qint64>(0, m_counts.total - 1);
        const product::StockStatus status = product::stockStatusOf(row);
        if (status == product::StockStatus::LowStock)
            m_counts.lowStock = std::max<qint64>(0, m_counts.lowStock - 1);
        else if (status == product::StockStatus::OutOfStock)
            m_counts.outOfStock = std::max<qint64>(0, m_counts.outOfStock - 1);
    }
    push();

    const ProductService service = m_service;
    QString failure;
    bool failed = false;
    try {
        // A row without an id names no product: the service refuses it, and it shows as a failure.
        co_await service.deleteProduct(id.value_or(QString()));
    } catch (...) {
        failed = true;
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return;
    if (failed) {
        // Undoes the steps above: the row returns, the offset regains what was taken off, and the
        // figures go back to the copy made before the change.
        m_rows.append(row);
        m_storeOffset += int(removed);
        m_counts = before;
        push();
        snack(u"Failed to delete product: "_s + failure);
        co_return;
    }
    snack(ProductCatalogue::deletedMessage(row));
}

// Passes the row on by copy to both steps, and checks the page between them because it may be
// deleted while the question is open.
QCoro::Task<void> ProductsPage::handleDeleteWithConfirm(QVariantMap row) {
    QPointer<ProductsPage> self(this);
    const bool confirmed = co_await confirmDelete(row);
    if (!self || !confirmed)
        co_return;
    co_await deleteProduct(row);
}

void ProductsPage::snack(const QString& text) {
    SnackBar::show(this, text);
}

#include "products_page.moc"
