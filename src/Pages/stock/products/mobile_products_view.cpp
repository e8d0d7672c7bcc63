/*
 * Shows the narrow product catalogue from a copy of the page's inputs and reports what the user
 * does through the actions. Each setInputs call runs refresh, which updates the count and chips,
 * picks the message or the list, and has rebuildList match the cards to the rows. Cards are kept
 * in m_cards by product key and reused, with at most m_shown rows laid out; scrolling near the end
 * raises that limit or asks for more rows. A swipe goes through askDelete first and reaches
 * removeCard only when the row reports that it was dismissed.
 */
#include "Pages/stock/products/mobile_products_view.h"

#include "Pages/stock/common/palette.h"
#include "Pages/stock/common/shop_glyph.h"
#include "Pages/stock/common/shop_money.h"
#include "Pages/stock/common/shop_theme.h"
#include "Pages/stock/products/mobile_products_card.h"
#include "Pages/stock/products/mobile_products_chip.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/product_search_text.h"
#include "Pages/stock/products/product_state_message.h"
#include "Pages/stock/products/products_theme.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/swipe_row.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/stock/product_values.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

const Palette& look() {
    return Palette::light();
}

} // namespace

MobileProductsView::MobileProductsView(const MobileProductsInputs& inputs, ProductSearchText* searchText,
                                       const MobileProductsActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs)
    , m_actions(actions) {
    setObjectName(u"mobileProductsView"_s);
    const Palette& p = look();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 0);
    column->setSpacing(12);

    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    m_count = new QLabel(this);
    m_count->setObjectName(u"mobileProductsCount"_s);
    m_count->setFont(ProductPaint::font(T::Font::small + 1));
    m_count->setStyleSheet(u"color: %1;"_s.arg(T::css(p.textSecondary)));
    header->addWidget(m_count);
    m_title = new QLabel(LangService::t(u"products_title"_s), this);
    m_title->setObjectName(u"mobileProductsTitle"_s);
    m_title->setFont(ProductPaint::font(T::Font::title, true));
    m_title->setStyleSheet(u"color: %1;"_s.arg(T::css(p.textPrimary)));
    header->addWidget(m_title);
    column->addLayout(header);

    auto* searchBox = new QWidget(this);
    searchBox->setObjectName(u"mobileProductsSearchBox"_s);
    searchBox->setAttribute(Qt::WA_StyledBackground);
    searchBox->setFixedHeight(T::Size::control);
    searchBox->setStyleSheet(
        u"#mobileProductsSearchBox { background: %1; border: 1px solid %2; border-radius: 14px; }"_s.arg(
            T::css(p.surface), T::css(p.border)));
    auto* box = new QHBoxLayout(searchBox);
    box->setContentsMargins(14, 0, 14, 0);
    box->setSpacing(10);
    box->addWidget(shopGlyph(T::Icon::search, 18, p.textMuted, searchBox));
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(u"mobileProductsSearch"_s);
    m_search->setFrame(false);
    m_search->setPlaceholderText(LangService::t(u"products_search_hint"_s));
    m_search->setFont(ProductPaint::font(T::Font::body + 1));
    m_search->setStyleSheet(
        u"QLineEdit { background: transparent; color: %1; border: none; }"_s.arg(T::css(p.textPrimary)));
    QPalette fieldPalette = m_search->palette();
    fieldPalette.setColor(QPalette::PlaceholderText, p.textMuted);
    m_search->setPalette(fieldPalette);
    box->addWidget(m_search, 1);
    column->addWidget(searchBox);
    // The field's text is read nowhere else in this view; new results arrive as rows through
    // setInputs. searchText is used without a check, so it must not be null.
    searchText->bind(m_search);

    auto* strip = new QScrollArea(this);
    strip->setObjectName(u"mobileProductsChips"_s);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(T::Size::chipStrip);
    strip->setWidgetResizable(true);
    strip->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    auto* add =
        new MobileProductsChip(MobileProductsChip::Kind::Add, LangService::t(u"products_add"_s), [this] {
            if (m_actions.onAdd)
                m_actions.onAdd();
        });
    add->setObjectName(u"mobileAddChip"_s);
    chipRow->addWidget(add);
    auto* divider = new QWidget(chips);
    divider->setFixedSize(T::Size::dividerWidth, T::Size::dividerHeight);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(u"background: %1;"_s.arg(T::css(p.border)));
    chipRow->addWidget(divider, 0, Qt::AlignVCenter);
    // The chips are appended in the order of the ProductFilter values, which lets refresh turn an
    // index in m_chips straight back into a filter.
    for (int i = 0; i < ProductCatalogue::filterCount; ++i) {
        const auto filter = ProductFilter(i);
        auto* chip =
            new MobileProductsChip(MobileProductsChip::Kind::Filter,
                                   LangService::t(ProductCatalogue::filterKey(filter)), [this, filter] {
                                       // Only reports the choice. The chip becomes selected when
                                       // the page sends back inputs that carry this filter, so the
                                       // strip cannot show a filter the rows do not follow.
                                       if (m_actions.onFilter)
                                           m_actions.onFilter(filter);
                                   });
        chip->setObjectName(u"mobileFilterChip_%1"_s.arg(i));
        m_chips.append(chip);
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    strip->setWidget(chips);
    column->addWidget(strip);

    m_body = new QStackedWidget(this);
    m_message = new ProductStateMessage(p, [this] {
        if (m_actions.onRefresh)
            startGuarded(this, m_actions.onRefresh(), {});
    });
    m_body->addWidget(m_message);

    m_list = new QScrollArea;
    m_list->setObjectName(u"mobileProductsList"_s);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listBody = new QWidget;
    m_listBody->setObjectName(u"mobileProductsListBody"_s);
    m_listColumn = new QVBoxLayout(m_listBody);
    m_listColumn->setContentsMargins(0, 2, 0, 16);
    m_listColumn->setSpacing(10);
    m_listColumn->addStretch(1);
    m_list->setWidget(m_listBody);
    m_list->setStyleSheet(u"QScrollArea, #mobileProductsListBody { background: transparent; }"_s);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 0; }"
        "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"_s.arg(T::css(p.border)));
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Starts 200 pixels before the end so that new cards can be there before the user reaches
        // it: with a maximum of 1000, any change to 800 or more calls showMore.
        if (value >= m_list->verticalScrollBar()->maximum() - 200)
            showMore();
    });
    m_pull = new PullToRefresh(m_list);
    m_pull->setObjectName(u"mobileProductsPull"_s);
    connect(m_pull, &PullToRefresh::refreshRequested, this, [this] {
        // The reload is awaited and the indicator may be gone by the time it finishes, hence the
        // QPointer. Both functions below end the refresh, so a failed reload does not leave the
        // indicator running.
        QPointer<PullToRefresh> pull(m_pull);
        runGuarded(
            this,
            [this, pull]() -> QCoro::Task<void> {
                if (m_actions.onRefresh) {
                    QCoro::Task<void> reload = m_actions.onRefresh();
                    co_await std::move(reload);
                }
                if (pull)
                    pull->endRefresh();
            },
            [pull](const QString&) {
                if (pull)
                    pull->endRefresh();
            });
    });
    m_body->addWidget(m_pull);
    column->addWidget(m_body, 1);

    // The cards hold prices already formatted with the currency symbol, so this callback goes
    // through rebuildList, which reads the symbol afresh and passes it to each card.
    CurrencyProvider::of(this, [this] { rebuildList(); });
    // Must come after the widgets are built, as refresh uses the chips, the message, the pull
    // widget and the list column.
    refresh();
}

// Leaves m_shown as it is, so a reload does not shrink a list the user has already scrolled
// through.
void MobileProductsView::setInputs(const MobileProductsInputs& inputs) {
    m_inputs = inputs;
    refresh();
}

bool MobileProductsView::showsList() const {
    return m_body->currentWidget() == m_pull;
}

// Gives null for a null row or for content of another type. The callers here use the result
// unchecked, which relies on makeRow putting a MobileProductsCard into every row it makes.
MobileProductsCard* MobileProductsView::cardOf(SwipeRow* row) {
    return row ? qobject_cast<MobileProductsCard*>(row->content()) : nullptr;
}

void MobileProductsView::refresh() {
    m_count->setText(Shop::count(this, m_inputs.productCount) + u" "_s +
                     LangService::t(u"products_count_suffix"_s));
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setSelected(ProductFilter(i) == m_inputs.filter);
    // The order decides which state wins: loading hides an error, and an error hides any rows that
    // came with it. Empty is shown only when neither applies.
    if (m_inputs.loading) {
        m_message->showLoading();
        m_body->setCurrentWidget(m_message);
    } else if (m_inputs.error) {
        m_message->showError(*m_inputs.error);
        m_body->setCurrentWidget(m_message);
    } else if (m_inputs.filteredProducts.isEmpty()) {
        m_message->showEmpty();
        m_body->setCurrentWidget(m_message);
    } else {
        m_body->setCurrentWidget(m_pull);
    }
    // Runs in every state, so the cards behind a message already match the rows when the list
    // comes back.
    rebuildList();
}

// The prefixes keep the two kinds of key apart: a product with id 3 gets "id:3", while a row
// without an id at position 3 gets "at:3". If rows move, the card under "at:3" is simply refilled
// with whichever row is there now.
QString MobileProductsView::keyOf(const QVariantMap& row, int position) {
    if (const std::optional<QString> id = product::idOf(row))
        return u"id:"_s + *id;
    // A row without an id has no identity beyond its place in the list.
    return u"at:"_s + QString::number(position);
}

// Matches the cards to the first m_shown rows in three steps: reuse or make a card for each key,
// drop the cards whose key is gone, then lay out the rest again. Emptying the layout deletes only
// its items; the card widgets belong to m_listBody and survive to be added again.
void MobileProductsView::rebuildList() {
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    const QList<QVariantMap>& rows = m_inputs.filteredProducts;
    const int count = std::min<int>(int(rows.size()), m_shown);
    QList<SwipeRow*> order;
    order.reserve(count);
    QSet<QString> kept;
    for (int i = 0; i < count; ++i) {
        const QString key = keyOf(rows.at(i), i);
        // The first of the equal rows fills the card and later ones are ignored. They still count
        // towards the limit: rows A, B, A with m_shown at 3 give two cards.
        if (kept.contains(key))
            continue; // the same product twice: one card
        kept.insert(key);
        SwipeRow* swipe = m_cards.value(key);
        if (!swipe) {
            swipe = makeRow(rows.at(i), key);
            m_cards.insert(key, swipe);
        } else {
            // Only reused cards need this, since makeRow has already filled a new one with the
            // same row.
            cardOf(swipe)->setRow(rows.at(i), symbol);
        }
        order.append(swipe);
    }
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!kept.contains(it.key())) {
            // Deletion waits for the event loop because the rebuild may have been set off from
            // within this card's own signal; hiding it takes it off the screen at once.
            it.value()->deleteLater();
            it.value()->hide();
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    // Re-lay the cards in the new order; the stretch stays last.
    while (m_listColumn->count() > 0)
        delete m_listColumn->takeAt(0);
    for (int i = 0; i < order.size(); ++i) {
        // The name follows the position, not the product, so it is given again after each
        // reordering.
        order.at(i)->setObjectName(u"mobileProductRow_%1"_s.arg(i));
        m_listColumn->addWidget(order.at(i));
        order.at(i)->show();
    }
    m_listColumn->addStretch(1);
    m_order = order;
}

// Uses up the loaded rows before asking for others. With 50 rows and m_shown at 60, it calls
// onMore; if the page then holds 100 rows, 60 are shown and the next call raises the limit by
// kBatch.
void MobileProductsView::showMore() {
    if (m_shown >= m_inputs.filteredProducts.size()) {
        // Every loaded row has its card: the page asks the store for the next ones.
        if (m_inputs.hasMore && m_actions.onMore)
            m_actions.onMore();
        return;
    }
    m_shown += kBatch;
    rebuildList();
}

QWidget* MobileProductsView::deletePanel() {
    auto* panel = new QWidget;
    panel->setObjectName(u"mobileDeletePanel"_s);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(u"#mobileDeletePanel { background: %1; border-radius: %2px; }"_s.arg(
        T::css(QColor(T::Colour::danger)), QString::number(T::Size::cardRadius)));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(20, 0, 24, 0);
    row->setSpacing(8);
    // Pushes the glyph and the text to the end of the panel, the side that a swipe from end to
    // start uncovers first.
    row->addStretch(1);
    row->addWidget(shopGlyph(T::Icon::trash, 20, QColor(T::Colour::onFill), panel));
    auto* text = new QLabel(LangService::t(u"products_row_delete"_s), panel);
    text->setFont(ProductPaint::font(T::Font::body + 1, true));
    text->setStyleSheet(u"color: %1;"_s.arg(T::css(QColor(T::Colour::onFill))));
    row->addWidget(text);
    return panel;
}

// Makes the swipeable card for a row that has none yet. The card gets an empty edit callback, and
// the connections below read the row at the time of the click, so a card refilled by setRow edits
// its present product and not the one it was made with.
SwipeRow* MobileProductsView::makeRow(const QVariantMap& row, const QString& key) {
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    auto* card = new MobileProductsCard(row, symbol, {});
    auto* swipe = new SwipeRow(card, m_listBody);
    // removeCard reads this back to find the card's entry in m_cards.
    swipe->setProperty("productKey", key);
    swipe->setDirection(SwipeRow::Direction::EndToStart);
    // Makes a swipe raise dismissRequested and wait for an answer, which askDelete gives through
    // resolveDismiss.
    swipe->setConfirmDismiss(true);
    swipe->setBackground(deletePanel());
    QPointer<SwipeRow> guard(swipe);
    // The card's edit button and a tap on the card both edit its current row.
    const auto edit = [this, guard] {
        if (guard && m_actions.onEdit)
            m_actions.onEdit(cardOf(guard)->row());
    };
    if (auto* button = card->findChild<QAbstractButton*>(u"mobileCardEdit"_s))
        connect(button, &QAbstractButton::clicked, this, edit);
    connect(swipe, &SwipeRow::tapped, this, edit);
    connect(swipe, &SwipeRow::dismissRequested, this, [this, guard] {
        if (guard)
            askDelete(guard);
    });
    connect(swipe, &SwipeRow::dismissed, this, [this, guard] {
        if (guard)
            removeCard(guard);
    });
    return swipe;
}

// Asks about a copy of the row taken now, because a rebuild may refill or delete the card while
// the question is open. The guard is tested after the wait for the same reason.
void MobileProductsView::askDelete(SwipeRow* swipe) {
    QPointer<SwipeRow> guard(swipe);
    const QVariantMap row = cardOf(swipe)->row();
    runGuarded(
        this,
        [this, guard, row]() -> QCoro::Task<void> {
            // Stays false when there is no onConfirmDelete, so without a confirmation nothing is
            // deleted.
            bool confirmed = false;
            if (m_actions.onConfirmDelete) {
                QCoro::Task<bool> asking = m_actions.onConfirmDelete(row);
                confirmed = co_await std::move(asking);
            }
            if (guard)
                guard->resolveDismiss(confirmed);
        },
        [guard](const QString&) {
            // A failed question counts as a refusal; the swipe is still resolved, so the row is
            // not left waiting.
            if (guard)
                guard->resolveDismiss(false);
        });
}

// Takes the card out of the map, the order and the layout before the delete starts, so that a
// rebuild during the delete cannot pick up a card that is about to go. The row and key are read
// first, while the card is still whole.
void MobileProductsView::removeCard(SwipeRow* swipe) {
    const QVariantMap row = cardOf(swipe)->row();
    const QString key = swipe->property("productKey").toString();
    // The entry is removed only if it is still this card, as a rebuild may have put a newer one
    // under the same key.
    if (m_cards.value(key) == swipe)
        m_cards.remove(key);
    m_order.removeAll(swipe);
    m_listColumn->removeWidget(swipe);
    swipe->hide();
    // The call comes from the card's own dismissed signal, so deleting it directly would destroy
    // the sender while it is still emitting.
    swipe->deleteLater();
    if (m_actions.onDelete)
        startGuarded(this, m_actions.onDelete(row), {});
}

// Paints the page colour that shows through the chip strip and the list, both of which have
// transparent backgrounds.
void MobileProductsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(ShopTheme::Mobile::pageBackground));
}
