/*
 * Shows a workspace's active budget and lets the user change it. startLoad runs _loadData, which
 * fills m_active and m_allBudgets; rebuildBody then builds every card anew from them, and
 * showState picks the loading, error, empty or body page of the stack. Edits to income, rule or a
 * business bucket go to the service and end in a new load, so the cards are not patched by hand.
 * Because the body's widgets are replaced often, what must outlast them (mode, selected rule and
 * category, the editing and saving flags) lives in members. Coroutines hold a QPointer to the page
 * and check it after each wait.
 */
#include "Pages/planning/budgets/budgetpage.h"

#include "Pages/planning/budgets/budget_create_sheet.h"
#include "Pages/planning/budgets/budget_donut.h"
#include "Pages/planning/budgets/budget_format.h"
#include "Pages/planning/budgets/budget_mode_switch.h"
#include "Pages/planning/budgets/business_bucket_sheet.h"
#include "platform/money/money.h"
#include "platform/ui/amount_validator.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/busy_button.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/error_view.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/look_change.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/stale_reload.h"
#include "platform/ui/style_colour.h"
#include "platform/ui/swipe_row.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/table_changes.h"

#include <algorithm>
#include <chrono>

#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString css(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

constexpr char32_t kBin = 0xE4A6;   // trash
constexpr char32_t kCheck = 0xE182; // check
constexpr std::chrono::milliseconds kLookChange{BudgetTheme::lookMs};

// A rule chip or category tab `lit` of the way from plain (grey on white, outlined) to filled teal
// with white text.
QString chipStyle(double lit) {
    const auto mixed = [lit](const QColor& from, const QColor& to) {
        return StyleColour::rgba(StyleColour::blend(from, to, lit));
    };
    // A radius over half the chip's height would be dropped by the style sheet.
    return u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 13px;"
           " padding: 6px 14px; font-weight: %4; }"_s.arg(
               mixed(Qt::white, BudgetTheme::teal), mixed(BudgetTheme::muted, Qt::white),
               mixed(BudgetTheme::chipBorder, BudgetTheme::teal), lit >= 0.5 ? u"600"_s : u"400"_s);
}

// The icon font's bin in the page's red, without the style's button frame around it, for the
// header's and a history card's delete.
QToolButton* binButton(QWidget* parent, const QString& name, int glyphSize, int padding) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFont(IconFont::font(glyphSize));
    button->setText(IconFont::glyph(kBin));
    button->setAutoRaise(true);
    button->setStyleSheet(
        u"QToolButton { color: %1; background: transparent; border: none; padding: %2px; }"
        " QToolButton:hover { background: rgba(229, 57, 53, 0.1); border-radius: 8px; }"_s.arg(
            css(BudgetTheme::red), QString::number(padding)));
    button->setToolTip(LangService::t(u"budget_delete_tooltip"_s));
    button->setAccessibleName(LangService::t(u"budget_delete_tooltip"_s));
    return button;
}

// The page's cards lie on a soft shadow.
void dropSoftShadow(QWidget* card) {
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 0x12));
    card->setGraphicsEffect(shadow);
}

// Progress is mapped to 1000 steps and clamped first, so a budget overspent at 1.25 draws a full
// bar and 0.256 stands at 256. The corner radius is half the height, which gives round ends: 4px
// for a bar of 8.
QProgressBar* bar(double progress, const QColor& colour, int height, QWidget* parent) {
    auto* line = new QProgressBar(parent);
    line->setRange(0, 1000);
    line->setValue(int(std::lround(std::clamp(progress, 0.0, 1.0) * 1000)));
    line->setTextVisible(false);
    line->setFixedHeight(height);
    // The first arg() fills both places of %1 with the radius, and the second one fills %2 with
    // the colour.
    line->setStyleSheet(u"QProgressBar { background: #E8EDED; border: none; border-radius: %1px; }"
                        " QProgressBar::chunk { background: %2; border-radius: %1px; }"_s.arg(height / 2)
                            .arg(css(colour)));
    return line;
}

QString percentText(int percent) {
    return LangService::withDigitsOf(QString::number(percent), LangService::locale()) + u'%';
}

// `grow` is added to the label's default size in points, so headings scale with the application's
// font instead of having a fixed size.
QLabel* bold(const QString& text, QWidget* parent, int grow = 0) {
    auto* label = new PlainLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + grow);
    label->setFont(font);
    return label;
}

// A bucket's allocation tile: its emoji on a square tinted with its accent, its name, its share of
// the income in bold and its amount, centred in a column. The texts let the mouse through, so a
// tile that is a button takes every click on it.
void fillBucketTile(QWidget* tile, const QString& bucket, const QString& share, const QString& amount,
                    const QString& extra = {}) {
    const QColor accent = BudgetTheme::accentOf(bucket);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(4);
    auto* emoji = new PlainLabel(BudgetTheme::emojiOf(bucket), tile);
    emoji->setAlignment(Qt::AlignCenter);
    emoji->setFixedSize(36, 36);
    QColor tint = accent;
    // An alpha of 31 out of 255 is about 12 percent, a light wash of the accent behind the emoji.
    tint.setAlpha(31);
    emoji->setStyleSheet(
        u"background: %1; border-radius: 10px; font-size: 17px;"_s.arg(StyleColour::rgba(tint)));
    column->addWidget(emoji, 0, Qt::AlignHCenter);
    auto* name = new PlainLabel(LangService::t(BudgetTheme::labelKeyOf(bucket)), tile);
    auto* shareLabel = bold(share, tile, 2);
    shareLabel->setObjectName(u"budgetTileShare_"_s + bucket);
    auto* amountLabel = new PlainLabel(amount, tile);
    QList<QLabel*> texts{static_cast<QLabel*>(name), shareLabel, static_cast<QLabel*>(amountLabel)};
    if (!extra.isEmpty()) {
        auto* edit = new PlainLabel(extra, tile);
        QColor faded = accent;
        faded.setAlphaF(0.6);
        edit->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(StyleColour::rgba(faded)));
        texts << edit;
    }
    for (QLabel* text : texts) {
        text->setAlignment(Qt::AlignCenter);
        // The edit line brought its own faded style and keeps it; the labels without one get the
        // full accent.
        if (text->styleSheet().isEmpty())
            text->setStyleSheet(u"color: %1; background: transparent;"_s.arg(css(accent)));
        column->addWidget(text);
    }
    // This has to come last: it covers the widgets that are in the tile at this moment, and a
    // label added later would swallow the clicks meant for the tile.
    for (QWidget* part : tile->findChildren<QWidget*>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

Budgetpage::Budgetpage(qint64 workspaceId, QWidget* parent)
    : Budgetpage(workspaceId, BudgetService(), parent) {}

// The order of construction matters. The error and empty views take m_stack as their parent, so
// the stack is made before them. buildEmpty also creates m_emptyHistory, which rebuildBody empties
// without a null check, so nothing may call rebuildBody before that. The header comes first
// because showState reaches for m_delete. The body page is not made here; rebuildBody adds it to
// the stack once a budget is there to show.
Budgetpage::Budgetpage(qint64 workspaceId, BudgetService service, QWidget* parent)
    : QWidget(parent)
    , m_workspaceId(workspaceId)
    , m_service(service) {
    setObjectName(u"budgetPage"_s);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, BudgetTheme::page);
    setPalette(shade);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(u"budgetStates"_s);
    // A centred spinner while the budget loads; its words are for screen readers.
    m_loadingView = new QWidget(m_stack);
    m_loadingView->setObjectName(u"budgetLoading"_s);
    auto* loadingColumn = new QVBoxLayout(m_loadingView);
    loadingColumn->addStretch(1);
    auto* spinner = new BusySpinner(36, BudgetTheme::teal, m_loadingView);
    spinner->setObjectName(u"budgetSpinner"_s);
    spinner->setAccessibleName(LangService::t(u"budget_loading"_s));
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    m_stack->addWidget(m_loadingView);
    m_stack->addWidget(buildError());
    m_stack->addWidget(buildEmpty());
    column->addWidget(m_stack, 1);

    // The cards write the currency symbol into their texts while they are built, so a different
    // symbol reaches the screen through a rebuild. No new load is needed for that.
    CurrencyProvider::of(this, [this] { rebuildBody(); });
    // Spending and budgets changed elsewhere (or by this page) reload quietly when next shown.
    m_stale = new StaleReload(this, [this] { startLoad(true); });
    // Records are watched as well as budgets, because the spent figures on this page change with
    // them.
    auto* changes = new TableChanges(m_service.client(), {u"budgets"_s, u"records"_s}, this);
    connect(changes, &TableChanges::changed, m_stale, &StaleReload::markStale);
    startLoad();
}

Budgetpage::~Budgetpage() {
    m_loads.invalidate();
}

QWidget* Budgetpage::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 12, 8);
    QToolButton* back = Navigator::createBackButton(this);
    back->setObjectName(u"budgetBack"_s);
    back->setParent(header);
    row->addWidget(back, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    auto* app = new QLabel(LangService::t(u"budget_header_app_name"_s).toUpper(), header);
    app->setStyleSheet(u"color: %1; letter-spacing: 2px;"_s.arg(css(BudgetTheme::muted)));
    titles->addWidget(app);
    titles->addWidget(bold(LangService::t(u"budget_header_title"_s), header, 6));
    auto* subtitle = new QLabel(LangService::t(u"budget_header_subtitle"_s), header);
    subtitle->setStyleSheet(u"color: %1;"_s.arg(css(BudgetTheme::muted)));
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    m_delete = binButton(header, u"budgetDelete"_s, 20, 4);
    m_delete->hide();
    connect(m_delete, &QToolButton::clicked, this, [this] {
        // The budget is copied into the task. A load may replace m_active while the question is
        // open, and the answer must apply to the budget the user was asked about.
        if (m_active)
            runGuarded(this, [this, budget = *m_active] { return _confirmDelete(budget); }, {});
    });
    row->addWidget(m_delete, 0, Qt::AlignTop);
    return header;
}

QWidget* Budgetpage::buildError() {
    auto* badge = new QLabel(u"⚠️"_s);
    badge->setAlignment(Qt::AlignCenter);
    QFont big = badge->font();
    big.setPointSize(big.pointSize() + 18);
    badge->setFont(big);
    auto* title = bold(LangService::t(u"budget_load_failed"_s), nullptr, 3);
    title->setAlignment(Qt::AlignCenter);
    auto* text = new PlainLabel;
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto* retry = new QPushButton(LangService::t(u"common_retry"_s));
    retry->setObjectName(u"budgetRetry"_s);
    retry->setMinimumSize(160, 44);
    ErrorView::Look look;
    look.textAlignment = Qt::AlignCenter;
    m_errorView = new ErrorView(look, {badge, title, text, text, retry}, m_stack);
    m_errorView->setObjectName(u"budgetError"_s);
    connect(m_errorView, &ErrorView::retryRequested, this, [this] { startLoad(); });
    return m_errorView;
}

QWidget* Budgetpage::buildEmpty() {
    m_emptyView = new QWidget(m_stack);
    m_emptyView->setObjectName(u"budgetEmpty"_s);
    auto* column = new QVBoxLayout(m_emptyView);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    // The savings emoji on a tile tinted with the page's teal.
    auto* badge = new QLabel(u"💰"_s, m_emptyView);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(88, 88);
    QColor tint = BudgetTheme::teal;
    tint.setAlpha(26);
    badge->setStyleSheet(
        u"background: %1; border-radius: 24px; font-size: 40px;"_s.arg(StyleColour::rgba(tint)));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto* title = bold(LangService::t(u"budget_empty_title"_s), m_emptyView, 4);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* text = new QLabel(LangService::t(u"budget_empty_subtitle"_s), m_emptyView);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* create = new QPushButton(LangService::t(u"budget_create"_s), m_emptyView);
    create->setObjectName(u"budgetCreate"_s);
    create->setMinimumHeight(54);
    create->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 14px;"
                          " font-weight: 600; }"_s.arg(css(BudgetTheme::teal)));
    connect(create, &QPushButton::clicked, this, &Budgetpage::_openCreateSheet);
    column->addWidget(create);
    // An empty place for the history list. rebuildBody fills it when there is no active budget and
    // clears it at the start of each rebuild.
    m_emptyHistory = new QVBoxLayout;
    column->addLayout(m_emptyHistory);
    // With one part of stretch above and two below, the content sits a little higher than the
    // middle of the page.
    column->addStretch(2);
    return m_emptyView;
}

// Reached from the switch's chosen() signal and open to other callers. The new mode is stored
// before the switch is told, and setBusiness returns early when it already shows that mode, so a
// click does not start a second animation. The rebuild then swaps the personal cards for the
// business ones without a load, as both sets of figures are in m_active.
void Budgetpage::setMode(Mode mode) {
    if (m_mode == mode)
        return;
    m_mode = mode;
    if (m_modeSwitch)
        m_modeSwitch->setBusiness(mode == Mode::Business);
    rebuildBody();
}

// Moves the lit look from one chip to another and sets the checks to match. The checks have to be
// set here because a click toggles a checkable button by itself: clicking the lit chip again would
// leave it unchecked. The chips are held by QPointer throughout, since a rebuild may delete them
// while the animation still runs.
void Budgetpage::relight(QVariantAnimation& look, const QList<QPointer<QPushButton>>& chips,
                         QPushButton* before, QPushButton* after) {
    // A change cut short by the next one leaves no other chip half lit.
    for (const QPointer<QPushButton>& chip : chips) {
        if (chip && chip != before && chip != after)
            chip->setStyleSheet(chipStyle(0));
        if (chip)
            chip->setChecked(chip == after);
    }
    // When the lit chip is clicked again there is nothing to fade out. `from` is then null, and
    // `to` is drawn fully lit at each step instead of starting again from plain. The same happens
    // if the old chip is deleted on the way.
    QPointer<QPushButton> from(before == after ? nullptr : before);
    QPointer<QPushButton> to(after);
    LookChange::run(
        look, this,
        [from, to](double t) {
            if (from)
                from->setStyleSheet(chipStyle(1 - t));
            if (to)
                to->setStyleSheet(chipStyle(from ? t : 1));
        },
        kLookChange);
}

bool Budgetpage::eventFilter(QObject* watched, QEvent* event) {
    // Going into the income field starts an edit: its confirm button stands beside it.
    if (watched == m_income && event->type() == QEvent::FocusIn && m_incomeConfirm) {
        m_editingIncome = true;
        m_incomeConfirm->show();
    }
    // The event is passed on, so the field still receives its focus as usual.
    return QWidget::eventFilter(watched, event);
}

void Budgetpage::startLoad(bool quiet) {
    runGuarded(this, [this, quiet] { return _loadData(quiet); }, {});
}

// Reads the active budget and then the full list, and shows both together or neither: the members
// are written after both answers are in, so the page does not mix an old list with a new budget. A
// failure of either read ends in the error view, also for a quiet load, while m_active and
// m_allBudgets keep their former values.
QCoro::Task<void> Budgetpage::_loadData(bool quiet) {
    // Taking a new token makes this the current load. If load A is still waiting when load B
    // starts, A's answer is dropped at the check below, whichever of the two arrives first.
    const LoadGeneration::Token token = m_loads.next();
    QPointer<Budgetpage> self(this);
    // A quiet reload keeps what is shown until the answer comes.
    if (!quiet || m_error) {
        m_fadeNext = true;
        m_loading = true;
        m_error.reset();
        showState();
    }
    std::optional<BudgetData> active;
    QList<BudgetData> all;
    std::optional<QString> failure;
    try {
        QCoro::Task<std::optional<BudgetData>> reading = m_service.fetchActiveBudget(m_workspaceId);
        active = co_await std::move(reading);
        // Checked before m_service is used again, because the page may have been closed during the
        // first wait. Whether the load is still current is asked once, after both reads.
        if (!self)
            co_return;
        QCoro::Task<QList<BudgetData>> listing = m_service.fetchAllBudgets(m_workspaceId);
        all = co_await std::move(listing);
    } catch (...) {
        // The failure is kept as text and handled after the check below, so an overtaken load
        // cannot put its error over a newer answer.
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // The order of the two tests matters: m_loads is a member of the page and may be touched only
    // while the page exists.
    if (!self || !m_loads.isCurrent(token))
        co_return;
    m_loading = false;
    if (failure) {
        m_error = failure;
        showState();
        co_return;
    }
    m_active = active;
    m_allBudgets = all;
    // The stored rule replaces the one picked on screen. This is what takes a chip back to its
    // former rule after a change that could not be stored. Without an active budget the last
    // selection stays.
    if (m_active)
        m_selectedRule = m_active->budgetRule();
    rebuildBody();
    // A quiet reload keeps what is shown; only a load the user saw start fades its answer in.
    if (!quiet || m_fadeNext)
        fadeIn();
    m_fadeNext = false;
    // A workspace without an active budget gets the form straight away. m_createOpen keeps a
    // further load that finds none from stacking a second sheet on the first.
    if (!m_active && !m_createOpen)
        _openCreateSheet();
}

// Starts the fade from the beginning, also when an earlier one is still running. The old animation
// is stopped first and its effect removed by hand, because stop() does not emit finished(), which
// is the signal that otherwise removes it. With animations off the method ends there and the page
// stands at full opacity.
void Budgetpage::fadeIn() {
    if (m_fade)
        m_fade->stop();
    m_stack->setGraphicsEffect(nullptr);
    if (!Navigator::animationsEnabled())
        return;
    // The animation is made once and used again for later loads; the effect is new each time.
    if (!m_fade) {
        m_fade = new QPropertyAnimation(this);
        m_fade->setObjectName(u"budgetFade"_s);
        m_fade->setPropertyName("opacity");
        m_fade->setDuration(BudgetTheme::fadeMs);
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        // Painting through an effect costs on every frame: it leaves once the page is fully shown.
        connect(m_fade, &QPropertyAnimation::finished, this, [this] { m_stack->setGraphicsEffect(nullptr); });
    }
    auto* effect = new QGraphicsOpacityEffect(m_stack);
    effect->setOpacity(0);
    m_stack->setGraphicsEffect(effect);
    // The target must be set on each run: setGraphicsEffect deletes the effect it replaces, so the
    // former target is gone.
    m_fade->setTargetObject(effect);
    m_fade->start();
}

// Picks the visible page from the state, in a fixed order: loading hides an error, an error hides
// the empty view, and the body comes last. Callers set the flags and then call this; it changes
// none of them. The header's bin is shown just when an active budget is on screen, so it cannot be
// used during a load or over an error.
void Budgetpage::showState() {
    m_delete->setVisible(!m_loading && !m_error && m_active);
    if (m_loading) {
        m_stack->setCurrentWidget(m_loadingView);
    } else if (m_error) {
        m_errorView->setMessage(*m_error);
        m_stack->setCurrentWidget(m_errorView);
    } else if (!m_active) {
        m_stack->setCurrentWidget(m_emptyView);
    } else if (m_bodyView) {
        m_stack->setCurrentWidget(m_bodyView);
    }
}

// Throws away the body and builds it again from m_active, m_allBudgets and the selection members.
// It reads nothing from the service, so it is cheap enough to call after a change of mode or
// currency. Each call leaves the stack on the right page through showState. Pointers to widgets of
// the old body are invalid afterwards, so code that calls this must not go on using a card or
// field it fetched before.
void Budgetpage::rebuildBody() {
    // The empty state's history lists every budget.
    while (QLayoutItem* item = m_emptyHistory->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    // The same budget shown again keeps where the page was scrolled to, and its mode switch, which
    // may still be drawing a change of mode.
    std::optional<int> keptScroll;
    if (auto* old = qobject_cast<QScrollArea*>(m_bodyView);
        old && m_active && m_shownBudgetId == m_active->id)
        keptScroll = old->verticalScrollBar()->value();
    // The switch is taken out of the old body first, or it would be deleted along with it. Without
    // an active budget no new body takes it in, so it stays and goes with the old one.
    if (m_modeSwitch && m_active)
        m_modeSwitch->setParent(nullptr);
    if (m_bodyView) {
        // Out of the tree at once, so nothing finds the old cards; deleted once the click that may
        // have caused this has returned.
        m_stack->removeWidget(m_bodyView);
        m_bodyView->hide();
        m_bodyView->setParent(nullptr);
        m_bodyView->deleteLater();
        m_bodyView = nullptr;
        // The old widgets still exist until the event loop deletes them, so these pointers would
        // look usable. Clearing them is what lets _onIncomeSubmit, _save, eventFilter and
        // fillCategoryChips see that there is no body. The two chip lists are cleared because
        // ruleCard and categorySection append to them.
        m_income = nullptr;
        m_incomeConfirm = nullptr;
        m_saveButton = nullptr;
        m_ruleChips.clear();
        m_categoryTabs.clear();
        m_categoryChips = nullptr;
    }
    // Remembered for the next rebuild, which keeps the scroll position just when the same budget
    // is shown again. An empty id stands for no budget.
    m_shownBudgetId = m_active ? m_active->id : QString();
    if (!m_active) {
        if (QWidget* list = history(true))
            m_emptyHistory->addWidget(list);
        showState();
        return;
    }
    // A reference into m_active is enough here, as the cards are built without a wait. Handlers
    // that run later copy what they need or read m_active again.
    const BudgetData& budget = *m_active;
    auto* scroller = new QScrollArea(m_stack);
    scroller->setObjectName(u"budgetBody"_s);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(palette());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(14);
    column->addWidget(banner(budget));
    if (!m_modeSwitch) {
        // Made without a parent; adding it to the column below gives it one. The connection is
        // made once, here, so a switch that is kept over a rebuild does not report a click twice.
        m_modeSwitch = new BudgetModeSwitch(m_mode == Mode::Business);
        connect(m_modeSwitch, &BudgetModeSwitch::chosen, this,
                [this](bool business) { setMode(business ? Mode::Business : Mode::Personal); });
    }
    column->addWidget(m_modeSwitch);
    // Changing a widget's parent hides it, so the kept switch has to be shown again.
    m_modeSwitch->show();
    column->addWidget(incomeCard(budget));
    if (m_mode == Mode::Personal) {
        column->addWidget(ruleCard());
        column->addWidget(personalTiles(budget));
        column->addWidget(spendingOverview(budget));
        column->addWidget(categorySection());
        column->addWidget(usage(budget, false));
    } else {
        column->addWidget(businessTiles(budget));
        column->addWidget(usage(budget, true));
    }
    // A list of one holds just the active budget. history(false) leaves that budget out and may
    // still return null, hence the second check.
    if (m_allBudgets.size() > 1) {
        if (QWidget* list = history(false))
            column->addWidget(list);
    }
    m_saveButton = new BusyButton(LangService::t(u"budget_save_plan"_s), {}, content);
    m_saveButton->setObjectName(u"budgetSave"_s);
    m_saveButton->setMinimumHeight(56);
    m_saveButton->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 14px;"
        " font-weight: 600; }"_s.arg(css(BudgetTheme::teal)));
    // A rebuild during a save makes a new button, which has to show the same busy state as the one
    // it replaces.
    m_saveButton->setBusy(m_saving);
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { return _save(); }, {}); });
    column->addWidget(m_saveButton);
    column->addStretch(1);
    scroller->setWidget(content);
    if (keptScroll && *keptScroll > 0) {
        // The new column has its height once it is laid out, which is before it is painted.
        QScrollBar* bar = scroller->verticalScrollBar();
        // The connection fires once, on the first change of range. The bar would cut a larger
        // value off at its current maximum, which is 0 before the layout. If 900 was kept and the
        // new column scrolls just to 700, the page ends up at 700.
        connect(
            bar, &QScrollBar::rangeChanged, bar,
            [bar, to = *keptScroll](int, int maximum) { bar->setValue(std::min(to, maximum)); },
            Qt::SingleShotConnection);
    }
    // Set before showState, which reads m_bodyView to find the page to show.
    m_bodyView = scroller;
    m_stack->addWidget(scroller);
    showState();
}

// Wraps `content` in the page's white frame, under a caption if a key is given. The content may be
// made without a parent: it becomes a child of the frame here and is deleted with it. The returned
// frame has no parent yet and gets one from the layout it is added to.
QWidget* Budgetpage::card(const QString& captionKey, QWidget* content) {
    auto* frame = new QFrame;
    frame->setObjectName(u"budgetCard"_s);
    frame->setStyleSheet(u"QFrame#budgetCard { background: white; border-radius: 20px; }"_s);
    dropSoftShadow(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(18, 18, 18, 18);
    if (!captionKey.isEmpty()) {
        auto* caption = new QLabel(LangService::t(captionKey).toUpper(), frame);
        caption->setStyleSheet(
            u"color: %1; font-weight: 700; letter-spacing: 1px;"_s.arg(css(BudgetTheme::muted)));
        column->addWidget(caption);
    }
    content->setParent(frame);
    column->addWidget(content);
    return frame;
}

QWidget* Budgetpage::banner(const BudgetData& budget) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* name = bold(budget.name.isEmpty() ? LangService::t(u"budget_current"_s) : budget.name, box, 2);
    name->setObjectName(u"budgetBannerName"_s);
    top->addWidget(name, 1);
    auto* chip = new QLabel(LangService::t(u"budget_active"_s), box);
    chip->setStyleSheet(
        u"color: white; background: %1; border-radius: 8px; padding: 2px 8px;"_s.arg(css(BudgetTheme::teal)));
    top->addWidget(chip);
    column->addLayout(top);
    const QString arrow = layoutDirection() == Qt::RightToLeft ? u"  ←  "_s : u"  →  "_s;
    column->addWidget(new PlainLabel(
        BudgetFormat::date(budget.startDate) + arrow + BudgetFormat::date(budget.endDate), box));
    // The day is read from systemClock() when the card is built. For 1 June to 1 July, seen on 11
    // June, the period gives 10 of 30 days and the bar stands at 333 of 1000.
    const BudgetPeriodProgress period =
        BudgetFormat::period(budget.startDate, budget.endDate, systemClock().now().date());
    column->addWidget(bar(period.progress, BudgetTheme::teal, 6, box));
    const QLocale locale = LangService::locale();
    auto* days = new PlainLabel(LangService::withDigitsOf(QString::number(period.elapsed), locale) + u' ' +
                                    LangService::t(u"budget_of"_s) + u' ' +
                                    LangService::withDigitsOf(QString::number(period.total), locale) + u' ' +
                                    LangService::t(u"budget_days_elapsed"_s),
                                box);
    days->setObjectName(u"budgetBannerDays"_s);
    column->addWidget(days);
    QWidget* framed = card({}, box);
    framed->setObjectName(u"budgetBanner"_s);
    return framed;
}

// Builds the field and its confirm button together, since each handler for one also touches the
// other. m_editingIncome decides whether the button is visible from the start, so a rebuild in the
// middle of an edit does not take the button away. The text itself is set anew from the stored
// income, rounded to whole units.
QWidget* Budgetpage::incomeCard(const BudgetData& budget) {
    // One bordered row: the symbol, the field without a frame of its own, and the confirm button.
    auto* box = new QFrame;
    box->setObjectName(u"budgetIncomeRow"_s);
    box->setStyleSheet(
        u"QFrame#budgetIncomeRow { background: white; border: 1px solid %1; border-radius: 12px; }"
        " QFrame#budgetIncomeRow QLineEdit { border: none; background: transparent;"
        " font-size: 18px; font-weight: 600; color: %2; }"
        " QFrame#budgetIncomeRow QLabel { color: %3; font-size: 18px; }"_s.arg(
            css(BudgetTheme::chipBorder), css(BudgetTheme::ink), css(BudgetTheme::muted)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 6, 6, 6);
    row->addWidget(new PlainLabel(CurrencyProvider::of(this).prefs().currencySymbol(), box));
    m_income = new QLineEdit(QString::number(std::llround(budget.income)), box);
    m_income->setObjectName(u"budgetIncomeField"_s);
    m_income->setAccessibleName(LangService::t(u"budget_monthly_income"_s));
    m_income->setValidator(new AmountValidator(LangService::locale(), false, m_income));
    // A line edit has no signal for gaining focus, so the page watches the field's events; see
    // eventFilter.
    m_income->installEventFilter(this);
    row->addWidget(m_income, 1);
    m_incomeConfirm = new QPushButton(box);
    m_incomeConfirm->setObjectName(u"budgetIncomeConfirm"_s);
    m_incomeConfirm->setIcon(IconFont::icon(kCheck, 18, Qt::white));
    m_incomeConfirm->setCursor(Qt::PointingHandCursor);
    m_incomeConfirm->setToolTip(LangService::t(u"budget_income_confirm"_s));
    m_incomeConfirm->setAccessibleName(LangService::t(u"budget_income_confirm"_s));
    m_incomeConfirm->setStyleSheet(
        u"QPushButton { background: %1; border: none; border-radius: 10px; padding: 8px 12px; }"_s.arg(
            css(BudgetTheme::teal)));
    m_incomeConfirm->setVisible(m_editingIncome);
    row->addWidget(m_incomeConfirm);
    // Going into the field or typing in it starts an edit; Enter confirms it.
    connect(m_income, &QLineEdit::textEdited, this, [this] {
        m_editingIncome = true;
        m_incomeConfirm->show();
    });
    // A line edit emits returnPressed just when its validator accepts the text. The button has no
    // such gate, so _onIncomeSubmit reads and checks the text itself.
    connect(m_income, &QLineEdit::returnPressed, this, &Budgetpage::_onIncomeSubmit);
    connect(m_incomeConfirm, &QPushButton::clicked, this, &Budgetpage::_onIncomeSubmit);
    return card(u"budget_monthly_income"_s, box);
}

QWidget* Budgetpage::ruleCard() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    for (const BudgetRule& rule : BudgetRules::all()) {
        auto* chip = new QPushButton(BudgetFormat::ruleLabel(rule.name), box);
        // The name carries the rule's stored name, not its label. _onRuleChange finds the chip by
        // this name, so the two places must build it alike.
        chip->setObjectName(u"budgetRule_"_s + rule.name);
        chip->setCheckable(true);
        chip->setChecked(rule.name == m_selectedRule);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(chipStyle(rule.name == m_selectedRule ? 1 : 0));
        connect(chip, &QPushButton::clicked, this, [this, name = rule.name] { _onRuleChange(name); });
        row->addWidget(chip);
        m_ruleChips.append(chip);
    }
    row->addStretch(1);
    return card(u"budget_rule"_s, box);
}

// The shares are worked out from the stored amounts and the income, not read from the rule's name,
// so they also hold for custom percentages. With an income of 3,000 and 1,500 for needs, the tile
// says 50% and 2K, as fmtK rounds 1.5 thousand up.
QWidget* Budgetpage::personalTiles(const BudgetData& budget) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    const std::pair<QString, double> tiles[] = {{u"needs"_s, budget.needsAmount},
                                                {u"wants"_s, budget.wantsAmount},
                                                {u"savings"_s, budget.savingsAmount}};
    for (const auto& [bucket, amount] : tiles) {
        auto* tile = new QFrame(box);
        tile->setObjectName(u"budgetTile_"_s + bucket);
        // The style is tied to the tile's object name because labels are frames too: a plain
        // QFrame rule would also give each text in the tile a white rounded box.
        tile->setStyleSheet(u"#budgetTile_%1 { background: white; border-radius: 16px; }"_s.arg(bucket));
        dropSoftShadow(tile);
        fillBucketTile(tile, bucket, percentText(BudgetFormat::personalShare(amount, budget.income)),
                       BudgetFormat::money(symbol, BudgetFormat::fmtK(amount)));
        row->addWidget(tile, 1);
    }
    return box;
}

// Shows how much of the income was spent, as a ring with the sum inside. The sum is made of needs,
// wants and savings, the same three values the ring gets, so the figure and the arcs describe the
// same money. Core and growth belong to the business view and are not counted here.
QWidget* Budgetpage::spendingOverview(const BudgetData& budget) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* donut = new BudgetDonut(box);
    donut->setObjectName(u"budgetDonut"_s);
    donut->setValues(budget.spent.needs, budget.spent.wants, budget.spent.savings);
    // The layout is set on the donut itself, so the three texts are its children and are painted
    // on top of the ring, in its middle.
    auto* centre = new QVBoxLayout(donut);
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    auto* spentLabel = new QLabel(LangService::t(u"budget_spent"_s), donut);
    auto* total =
        bold(BudgetFormat::money(
                 symbol, BudgetFormat::fmtK(budget.spent.needs + budget.spent.wants + budget.spent.savings)),
             donut, 4);
    total->setObjectName(u"budgetDonutTotal"_s);
    auto* of = new PlainLabel(LangService::t(u"budget_of"_s) + u' ' +
                                  BudgetFormat::money(symbol, BudgetFormat::fmtK(budget.income)),
                              donut);
    for (QLabel* label : {spentLabel, total, static_cast<QLabel*>(of)}) {
        label->setAlignment(Qt::AlignCenter);
        centre->addWidget(label);
    }
    centre->setAlignment(Qt::AlignCenter);
    column->addWidget(donut, 0, Qt::AlignHCenter);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(20);
    legend->addStretch(1);
    for (const QString& bucket : {u"needs"_s, u"wants"_s, u"savings"_s}) {
        auto* item = new QLabel(u"● "_s + LangService::t(BudgetTheme::labelKeyOf(bucket)), box);
        item->setStyleSheet(u"color: %1;"_s.arg(css(BudgetTheme::accentOf(bucket))));
        legend->addWidget(item);
    }
    legend->addStretch(1);
    column->addLayout(legend);
    return card(u"budget_spending_overview"_s, box);
}

// Builds the two tabs and the examples under them. The choice is kept in m_selectedCategory, so it
// is still there after a rebuild. The tabs' object names end in the same values that
// selectCategory compares with, capital letter included. m_categoryChips has to exist before
// fillCategoryChips is called, which does nothing without it.
QWidget* Budgetpage::categorySection() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QHBoxLayout;
    const auto tab = [&](const QString& value, const QString& key) {
        auto* button = new QPushButton(LangService::t(key), box);
        button->setObjectName(u"budgetCategoryTab_"_s + value);
        button->setCheckable(true);
        button->setChecked(m_selectedCategory == value);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(chipStyle(m_selectedCategory == value ? 1 : 0));
        connect(button, &QPushButton::clicked, this, [this, value] { selectCategory(value); });
        tabs->addWidget(button, 1);
        m_categoryTabs.append(button);
    };
    tab(u"Needs"_s, u"budget_needs"_s);
    tab(u"Wants"_s, u"budget_wants"_s);
    column->addLayout(tabs);
    m_categoryChips = new QWidget(box);
    m_categoryChips->setObjectName(u"budgetCategoryChips"_s);
    fillCategoryChips();
    column->addWidget(m_categoryChips);
    return card({}, box);
}

// Finds the old and the new tab by object name while m_selectedCategory still holds the old value;
// after the assignment the old tab could not be told any more. relight also runs when the chosen
// tab is clicked again, because the click has unchecked it.
void Budgetpage::selectCategory(const QString& value) {
    QPushButton* before = nullptr;
    QPushButton* after = nullptr;
    for (const QPointer<QPushButton>& tab : std::as_const(m_categoryTabs)) {
        if (tab && tab->objectName() == u"budgetCategoryTab_"_s + m_selectedCategory)
            before = tab;
        if (tab && tab->objectName() == u"budgetCategoryTab_"_s + value)
            after = tab;
    }
    const bool changed = value != m_selectedCategory;
    m_selectedCategory = value;
    relight(m_categoryLook, m_categoryTabs, before, after);
    // Only the examples below the tabs change; the page stays where it was.
    if (changed)
        fillCategoryChips();
}

void Budgetpage::fillCategoryChips() {
    if (!m_categoryChips)
        return;
    // Deleted at once and not later: the click that leads here comes from a tab, which is no child
    // of this widget, so no widget is destroyed inside its own signal. findChildren returns a list
    // of its own, which the deletions do not disturb.
    for (QWidget* old : m_categoryChips->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete old;
    // A widget that has a layout does not accept another one, so the old grid must go before the
    // new one is made.
    delete m_categoryChips->layout();
    const bool needs = m_selectedCategory == u"Needs"_s;
    const QList<std::pair<QString, QString>> chips =
        needs ? QList<std::pair<QString, QString>>{{u"🏠"_s, u"budget_cat_rent"_s},
                                                   {u"🛒"_s, u"budget_cat_groceries"_s},
                                                   {u"⚡"_s, u"budget_cat_utilities"_s},
                                                   {u"🚌"_s, u"budget_cat_transport"_s},
                                                   {u"💊"_s, u"budget_cat_health"_s}}
              : QList<std::pair<QString, QString>>{{u"🛍️"_s, u"budget_cat_shopping"_s},
                                                   {u"🍽️"_s, u"budget_cat_dining"_s},
                                                   {u"🎬"_s, u"budget_cat_movies"_s},
                                                   {u"✈️"_s, u"budget_cat_travel"_s},
                                                   {u"🎮"_s, u"budget_cat_gaming"_s}};
    auto* grid = new QGridLayout(m_categoryChips);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    for (qsizetype i = 0; i < chips.size(); ++i) {
        auto* chip =
            new QLabel(chips.at(i).first + u' ' + LangService::t(chips.at(i).second), m_categoryChips);
        chip->setStyleSheet(u"background: #F2F6F5; border-radius: 12px; padding: 6px 10px;"_s);
        // Three chips to a row: the five examples fill the first row and put two in the second,
        // the last one (index 4) in row 1, column 1.
        grid->addWidget(chip, int(i / 3), int(i % 3));
    }
}

// One bucket's spending against its target. Spending exactly the target does not count as over.
// With 1,250 spent of 1,000 the row turns red, the bar is full because bar() clamps 1.25, and the
// extra line names 250.
QWidget* Budgetpage::usageRow(const QString& bucket, double target, double spent) {
    auto* box = new QWidget;
    box->setObjectName(u"budgetUsage_"_s + bucket);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    const bool over = spent > target;
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    auto* line = new QHBoxLayout;
    line->addWidget(bold(LangService::t(BudgetTheme::labelKeyOf(bucket)), box));
    line->addStretch(1);
    auto* figures = new PlainLabel(BudgetFormat::money(symbol, BudgetFormat::fmt(spent)) + u" / "_s +
                                       BudgetFormat::money(symbol, BudgetFormat::fmt(target)),
                                   box);
    figures->setObjectName(u"budgetUsageFigures"_s);
    figures->setStyleSheet(u"color: %1;"_s.arg(css(over ? BudgetTheme::red : BudgetTheme::muted)));
    line->addWidget(figures);
    column->addLayout(line);
    // A target of 0 would divide by zero, so the bar stays empty then. Any spending still counts
    // as over, and the line below gives its full amount.
    column->addWidget(bar(target > 0 ? spent / target : 0,
                          over ? BudgetTheme::red : BudgetTheme::accentOf(bucket), 8, box));
    if (over) {
        auto* exceeded = new PlainLabel(LangService::t(u"budget_exceeded_by"_s) + u' ' +
                                            BudgetFormat::money(symbol, BudgetFormat::fmt(spent - target)),
                                        box);
        exceeded->setObjectName(u"budgetExceeded"_s);
        exceeded->setStyleSheet(u"color: %1;"_s.arg(css(BudgetTheme::red)));
        column->addWidget(exceeded);
    }
    return box;
}

// Savings are read the other way round from the spending rows: reaching the target is good, so
// nothing turns red here. There are three cases. Without a target the tile says so and shows
// neither badge nor rest. With the target reached or passed it shows the badge. Otherwise it shows
// what is left, such as 250 when 150 of 400 is saved.
QWidget* Budgetpage::savingsTile(double spent, double target) {
    auto* box = new QWidget;
    box->setObjectName(u"budgetSavingsTile"_s);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    // The second condition matters for a target of 0, which any amount from 0 on would meet.
    const bool met = spent >= target && target > 0;
    row->addWidget(new QLabel(u"💰"_s, box));
    auto* left = new QVBoxLayout;
    left->addWidget(bold(LangService::t(u"budget_savings"_s), box));
    left->addWidget(new PlainLabel(target > 0 ? LangService::t(u"budget_target"_s) + u": "_s +
                                                    BudgetFormat::money(symbol, BudgetFormat::fmt(target))
                                              : LangService::t(u"budget_no_target"_s),
                                   box));
    row->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    auto* amount = bold(BudgetFormat::money(symbol, BudgetFormat::fmt(spent)), box, 4);
    amount->setStyleSheet(u"color: %1;"_s.arg(css(BudgetTheme::green)));
    right->addWidget(amount, 0, Qt::AlignRight);
    if (met) {
        auto* badge = new QLabel(LangService::t(u"budget_goal_met"_s), box);
        badge->setObjectName(u"budgetGoalMet"_s);
        badge->setStyleSheet(u"color: white; background: %1; border-radius: 8px; padding: 2px 8px;"_s.arg(
            css(BudgetTheme::green)));
        right->addWidget(badge, 0, Qt::AlignRight);
    } else if (target > 0) {
        right->addWidget(new PlainLabel(BudgetFormat::money(symbol, BudgetFormat::fmt(target - spent)) +
                                            u' ' + LangService::t(u"goal_to_go"_s),
                                        box),
                         0, Qt::AlignRight);
    }
    row->addLayout(right);
    return box;
}

// Both views share the savings tile and differ in the two rows above it: core and growth for
// business, needs and wants for personal.
QWidget* Budgetpage::usage(const BudgetData& budget, bool business) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (business) {
        column->addWidget(usageRow(u"core"_s, budget.coreAmount, budget.spent.core));
        column->addWidget(usageRow(u"growth"_s, budget.growthAmount, budget.spent.growth));
    } else {
        column->addWidget(usageRow(u"needs"_s, budget.needsAmount, budget.spent.needs));
        column->addWidget(usageRow(u"wants"_s, budget.wantsAmount, budget.spent.wants));
    }
    column->addWidget(savingsTile(budget.spent.savings, budget.savingsAmount));
    return card(business ? u"budget_business_usage"_s : u"budget_usage"_s, box);
}

// The tiles are buttons here, each opening the editor for its bucket. Their percentages are
// rounded by businessShare, where the personal tiles cut theirs, so the same amount can differ by
// one between the two views.
QWidget* Budgetpage::businessTiles(const BudgetData& budget) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QLabel(LangService::t(u"budget_business_allocation_hint"_s), box);
    hint->setWordWrap(true);
    hint->setStyleSheet(u"color: %1;"_s.arg(css(BudgetTheme::muted)));
    column->addWidget(hint);
    auto* row = new QHBoxLayout;
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    const std::pair<QString, double> tiles[] = {{u"core"_s, budget.coreAmount},
                                                {u"growth"_s, budget.growthAmount},
                                                {u"savings"_s, budget.savingsAmount}};
    for (const auto& [bucket, amount] : tiles) {
        const QString label = LangService::t(BudgetTheme::labelKeyOf(bucket));
        auto* tile = new QPushButton(box);
        tile->setObjectName(u"budgetTile_"_s + bucket);
        tile->setAccessibleName(LangService::t(u"common_edit"_s) + u' ' + label);
        tile->setCursor(Qt::PointingHandCursor);
        tile->setStyleSheet(u"QPushButton { background: #F8FAFA; border: none; border-radius: 16px; }"_s);
        fillBucketTile(tile, bucket, percentText(BudgetFormat::businessShare(amount, budget.income)),
                       BudgetFormat::money(symbol, BudgetFormat::fmtK(amount)),
                       u"✎ "_s + LangService::t(u"common_edit"_s));
        // The button's height is its column's, which a push button does not take on its own.
        tile->setMinimumHeight(tile->layout()->sizeHint().height());
        // The click reads m_active again instead of keeping the budget the tile was built from,
        // and does nothing if there is none by then. The bucket's name is copied, as the loop's
        // variable is gone when the click comes.
        connect(tile, &QPushButton::clicked, this, [this, bucket] {
            if (m_active)
                _editBusinessBucket(*m_active, bucket);
        });
        row->addWidget(tile, 1);
    }
    column->addLayout(row);
    return card(u"budget_business_allocation"_s, box);
}

// Builds the list of past budgets, or returns null when it would be empty, so callers must check
// before adding it to a layout. With `all` set, as in the empty state, each budget is listed;
// otherwise the active one is left out because the page already shows it above.
QWidget* Budgetpage::history(bool all) {
    QList<BudgetData> others;
    for (const BudgetData& budget : m_allBudgets) {
        if (all || !m_active || budget.id != m_active->id)
            others.append(budget);
    }
    if (others.isEmpty())
        return nullptr;
    auto* box = new QWidget;
    box->setObjectName(u"budgetHistory"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(bold(u"🕘 "_s + LangService::t(u"budget_history"_s), box));
    title->addStretch(1);
    auto* count = new PlainLabel(
        LangService::withDigitsOf(QString::number(others.size()), LangService::locale()) + u' ' +
            LangService::t(others.size() == 1 ? u"budget_plan_singular"_s : u"budget_plan_plural"_s),
        box);
    count->setObjectName(u"budgetHistoryCount"_s);
    title->addWidget(count);
    column->addLayout(title);
    // A scrolling row of cards: a workspace's history can grow, the page keeps its height.
    auto* scroller = new QScrollArea(box);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFixedHeight(190);
    scroller->setWidgetResizable(true);
    // The row scrolls sideways alone. Its height is fixed, so a vertical bar would just take room
    // from the cards.
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const BudgetData& budget : others)
        row->addWidget(historySwipe(budget));
    // The stretch takes the spare width, so a few cards stay together at the start of the row.
    row->addStretch(1);
    scroller->setWidget(strip);
    column->addWidget(scroller);
    return box;
}

// Wraps a history card so that it can be swiped away. With confirmation on, a swipe first emits
// dismissRequested, and the row waits for _swipeDelete to answer through resolveDismiss. The
// dismissed signal then removes the budget from the page's own list. The card's bin button takes
// another way, through _confirmDelete and a new load.
QWidget* Budgetpage::historySwipe(const BudgetData& budget) {
    auto* swipe = new SwipeRow(historyCard(budget));
    swipe->setObjectName(u"budgetHistorySwipe"_s);
    swipe->setProperty("budgetId", budget.id);
    swipe->setFixedWidth(210);
    swipe->setDirection(SwipeRow::Direction::EndToStart);
    swipe->setConfirmDismiss(true);
    // Red behind the card, with the bin at the side the card leaves.
    auto* behind = new QFrame;
    behind->setObjectName(u"budgetHistorySwipeBin"_s);
    behind->setStyleSheet(u"QFrame#budgetHistorySwipeBin { background: %1; border-radius: 16px; }"_s.arg(
        css(BudgetTheme::red)));
    auto* line = new QHBoxLayout(behind);
    line->setContentsMargins(16, 0, 16, 0);
    line->addStretch(1);
    auto* bin = new QLabel(IconFont::glyph(kBin), behind);
    bin->setFont(IconFont::font(22));
    bin->setStyleSheet(u"color: white; background: transparent;"_s);
    line->addWidget(bin, 0, Qt::AlignVCenter);
    swipe->setBackground(behind);
    // The task gets a guarded pointer to the row, because a load that ends while the question is
    // open rebuilds the page and deletes the row. The budget is copied for the same reason.
    QPointer<SwipeRow> row(swipe);
    connect(swipe, &SwipeRow::dismissRequested, this, [this, row, budget] {
        runGuarded(this, [this, row, budget] { return _swipeDelete(row, budget); }, {});
    });
    connect(swipe, &SwipeRow::dismissed, this, [this, id = budget.id] {
        // The list is corrected in place and the cards are rebuilt from it, so the page need not
        // wait for a load. The id is captured by value, as the rebuild also removes the row that
        // sent the signal.
        m_allBudgets.removeIf([&id](const BudgetData& kept) { return kept.id == id; });
        rebuildBody();
    });
    return swipe;
}

// The card of one past budget. The progress is clamped to 1, so the percentage stops at 100: 1,500
// spent of 1,000 shows 100%, and the red accent and border tell that it went over. An income of 0
// gives 0%, and any spending then still counts as over.
QWidget* Budgetpage::historyCard(const BudgetData& budget) {
    auto* frame = new QFrame;
    frame->setObjectName(u"budgetHistoryCard"_s);
    frame->setProperty("budgetId", budget.id);
    frame->setFixedWidth(210);
    const double spent = budget.spent.total();
    const bool over = spent > budget.income;
    const double progress = budget.income > 0 ? std::clamp(spent / budget.income, 0.0, 1.0) : 0.0;
    const QColor accent = over ? BudgetTheme::red : BudgetTheme::teal;
    // Sets the state as a property on the frame as well, beside the colours it decides.
    frame->setProperty("over", over);
    frame->setStyleSheet(
        u"QFrame#budgetHistoryCard { background: white; border-radius: 16px; border: 1px solid %1; }"_s.arg(
            over ? u"#F5B7B5"_s : u"#E5E7EB"_s));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 12, 12, 12);
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    auto* top = new QHBoxLayout;
    auto* name = bold(budget.name.isEmpty() ? LangService::t(u"budget_label"_s) : budget.name, frame);
    name->setObjectName(u"budgetHistoryName"_s);
    top->addWidget(name, 1);
    QToolButton* remove = binButton(frame, u"budgetHistoryDelete"_s, 16, 3);
    connect(remove, &QToolButton::clicked, this,
            [this, budget] { runGuarded(this, [this, budget] { return _confirmDelete(budget); }, {}); });
    top->addWidget(remove);
    column->addLayout(top);
    const QString arrow = layoutDirection() == Qt::RightToLeft ? u" ← "_s : u" → "_s;
    column->addWidget(new PlainLabel(
        BudgetFormat::date(budget.startDate) + arrow + BudgetFormat::date(budget.endDate), frame));
    column->addWidget(bold(BudgetFormat::money(symbol, BudgetFormat::fmtK(budget.income)), frame, 2));
    column->addWidget(new QLabel(LangService::t(u"budget_income"_s), frame));
    column->addWidget(bar(progress, accent, 6, frame));
    auto* bottom = new QHBoxLayout;
    auto* spentText = new PlainLabel(LangService::t(u"budget_spent"_s) + u' ' +
                                         BudgetFormat::money(symbol, BudgetFormat::fmtK(spent)),
                                     frame);
    auto* share = new PlainLabel(percentText(int(std::lround(progress * 100))), frame);
    share->setObjectName(u"budgetHistoryShare"_s);
    for (QLabel* label : {static_cast<QLabel*>(spentText), static_cast<QLabel*>(share)})
        label->setStyleSheet(u"color: %1;"_s.arg(css(accent)));
    bottom->addWidget(spentText, 1);
    bottom->addWidget(share);
    column->addLayout(bottom);
    return frame;
}

// Opens the form for a new budget, from the button of the empty view or from a load that found no
// active budget. The form is made without a parent and handed to the sheet. When it reports a
// created budget, a visible load brings the page from the empty state to the new body.
void Budgetpage::_openCreateSheet() {
    auto* form = new BudgetCreateSheet(m_workspaceId, m_service);
    BottomSheet::Options options;
    options.draggable = true;
    options.minFraction = 0.6;
    options.initialFraction = 0.92;
    options.maxFraction = 0.97;
    BottomSheet* sheet = BottomSheet::show(this, form, options);
    // The sheet asks this before it lets typed input go. The form is held by QPointer, so a
    // question that comes after the form is deleted is answered with no.
    sheet->setUnsavedInput([form = QPointer(form)] { return form && form->hasTypedInput(); },
                           {LangService::t(u"common_discard_title"_s),
                            LangService::t(u"common_discard_text"_s), LangService::t(u"common_discard"_s),
                            LangService::t(u"common_keep_editing"_s)});
    m_createOpen = true;
    connect(sheet, &BottomSheet::closed, this, [this] { m_createOpen = false; });
    connect(form, &BudgetCreateSheet::created, this, [this] { startLoad(); });
}

// Checks the typed income and starts storing it. Text that cannot be read, 0 and negative amounts
// change nothing: the field keeps its text and the confirm button stays. For a good value the edit
// is ended first, so the rebuild after the next load does not bring the button back.
void Budgetpage::_onIncomeSubmit() {
    if (!m_active || !m_income)
        return;
    const std::optional<Money> income = AmountValidator::read(m_income->text(), LangService::locale());
    if (!income || income->amount() <= 0)
        return; // the field stays in editing
    m_editingIncome = false;
    m_incomeConfirm->hide();
    m_income->clearFocus();
    // The id and the value are copied into the task, which may outlast both the field and the
    // current m_active.
    runGuarded(this, [this, id = m_active->id, value = income->amount()] { return _changeIncome(id, value); },
               {});
}

// Stores the income and loads again in both outcomes. After a success the load brings the amounts
// the store now holds; after a failure it puts the stored income back in the field. The parameters
// are taken by value because a coroutine goes on after its caller has returned, when references
// could point to nothing.
QCoro::Task<void> Budgetpage::_changeIncome(QString id, double income) {
    QPointer<Budgetpage> self(this);
    bool failed = false;
    try {
        co_await m_service.updateIncome(id, income);
    } catch (...) {
        failed = true;
    }
    // The page may have been closed during the wait. The service call is not undone by that; there
    // is just nobody left to tell.
    if (!self)
        co_return;
    if (failed)
        snack(LangService::t(u"budget_save_failed"_s), true);
    startLoad();
}

// Lights the picked chip before the store has answered, so the click is felt at once. The stored
// rule has the last word: the load at the end of _changeRule sets m_selectedRule from the budget
// it reads, which also takes back a change that failed. Picking the rule that is already lit still
// sends it to the service.
void Budgetpage::_onRuleChange(const QString& rule) {
    if (!m_active)
        return;
    const auto chipOf = [this](const QString& name) -> QPushButton* {
        for (const QPointer<QPushButton>& chip : std::as_const(m_ruleChips))
            if (chip && chip->objectName() == u"budgetRule_"_s + name)
                return chip;
        return nullptr;
    };
    // Looked up before m_selectedRule changes, as the old chip is found through it.
    QPushButton* before = chipOf(m_selectedRule);
    m_selectedRule = rule;
    relight(m_ruleLook, m_ruleChips, before, chipOf(rule));
    // Id and income are copied from m_active now, while it is known to be set; the next load may
    // replace or clear it.
    runGuarded(
        this,
        [this, rule, id = m_active->id, income = m_active->income] { return _changeRule(rule, id, income); },
        {});
}

// Like _changeIncome, it reports a failure and loads in either case, so the chips and the amounts
// come back from the store together. The income goes along with the rule in the call to the
// service.
QCoro::Task<void> Budgetpage::_changeRule(QString rule, QString id, double income) {
    QPointer<Budgetpage> self(this);
    bool failed = false;
    try {
        co_await m_service.updateBudgetRule(rule, id, income);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        snack(LangService::t(u"budget_save_failed"_s), true);
    startLoad();
}

// Saves the plan with the rule shown on the chips and the stored income, not the text still being
// typed in the income field. m_saving blocks a second save while one is running; it belongs to the
// page and not to the button, because a rebuild can replace the button during the wait. The
// service answers with a bool, which picks the message. No load is started from here.
QCoro::Task<void> Budgetpage::_save() {
    if (!m_active || m_saving)
        co_return;
    QPointer<Budgetpage> self(this);
    m_saving = true;
    if (m_saveButton)
        m_saveButton->setBusy(true);
    const bool saved = co_await m_service.saveBudgetPlan(m_active->id, m_selectedRule, m_active->income);
    if (!self)
        co_return;
    m_saving = false;
    // The pointer is read again after the wait: it may now name a new button, or be null if the
    // body is gone.
    if (m_saveButton)
        m_saveButton->setBusy(false);
    snack(LangService::t(saved ? u"budget_save_success"_s : u"budget_save_failed"_s), !saved);
}

// Opens the editor for one business bucket. A name other than core or growth is taken as savings.
// The form starts with both the amount and its share of the income, so 600 of 3,000 comes with 20
// percent; without an income the share is 0.
void Budgetpage::_editBusinessBucket(const BudgetData& budget, const QString& bucket) {
    const double amount = bucket == u"core"_s     ? budget.coreAmount
                          : bucket == u"growth"_s ? budget.growthAmount
                                                  : budget.savingsAmount;
    const double percent = budget.income > 0 ? amount / budget.income * 100.0 : 0.0;
    QPointer<Budgetpage> self(this);
    const QString id = budget.id;
    // The callback has its own copy of the service, so it can store the value even when the page
    // is already closed. Just the load afterwards depends on `self`.
    const BudgetService service = m_service;
    auto* form =
        new BusinessBucketSheet(bucket, budget.income, amount, percent,
                                [self, service, bucket, id](double value, double) -> QCoro::Task<void> {
                                    // A failure is not caught here, so it goes on to whoever
                                    // awaits the task, and the load is skipped. Of the two numbers
                                    // passed in, the amount is stored and the second is left
                                    // unnamed.
                                    co_await service.updateBusinessBucket(bucket, id, value);
                                    if (self)
                                        self->startLoad();
                                });
    BottomSheet::Options options;
    options.maxFraction = 1.0;
    BottomSheet* sheet = BottomSheet::show(this, form, options);
    sheet->setUnsavedInput([form = QPointer(form)] { return form && form->hasTypedInput(); },
                           {LangService::t(u"common_discard_title"_s),
                            LangService::t(u"common_discard_text"_s), LangService::t(u"common_discard"_s),
                            LangService::t(u"common_keep_editing"_s)});
}

// Asks, deletes and reports, for the header's bin and for the one on a history card. The budget
// comes by value and stays the same through both waits, whatever a load does to the page's lists
// meanwhile. A budget without a name is called by a general phrase instead of empty quotes.
QCoro::Task<void> Budgetpage::_confirmDelete(BudgetData budget) {
    QPointer<Budgetpage> self(this);
    const QString name =
        budget.name.isEmpty() ? LangService::t(u"budget_delete_this"_s) : u"\""_s + budget.name + u"\""_s;
    const QString text = LangService::t(u"budget_delete_confirm_prefix"_s) + u' ' + name + u"?\n\n"_s +
                         LangService::t(u"budget_delete_confirm_suffix"_s);
    const bool confirmed = co_await Dialogs::confirmDelete(this, LangService::t(u"budget_delete_title"_s),
                                                           text, LangService::t(u"common_delete"_s),
                                                           LangService::t(u"common_cancel"_s));
    // Closing the page while the question is open ends the task here, before anything is deleted.
    if (!self || !confirmed)
        co_return;
    const bool deleted = co_await m_service.deleteBudget(budget.id);
    if (!self)
        co_return;
    snack(LangService::t(deleted ? u"budget_deleted"_s : u"budget_delete_failed"_s), !deleted);
    // After a failure the page is left as it is. After a success the load decides what to show; if
    // the active budget was the one deleted and no other is active, that is the empty view with
    // the create sheet.
    if (deleted)
        startLoad();
}

// The swipe's version of _confirmDelete. The difference is the row, which stays swiped until it is
// told the outcome, so each path on which the page lives on has to call resolveDismiss if the row
// still exists. A success is not announced in a message, as the card's leaving shows it.
QCoro::Task<void> Budgetpage::_swipeDelete(QPointer<SwipeRow> row, BudgetData budget) {
    QPointer<Budgetpage> self(this);
    const QString name =
        budget.name.isEmpty() ? LangService::t(u"budget_delete_this"_s) : u"\""_s + budget.name + u"\""_s;
    const QString text = LangService::t(u"budget_delete_confirm_prefix"_s) + u' ' + name + u'?';
    const bool confirmed = co_await Dialogs::confirmDelete(this, LangService::t(u"budget_delete_title"_s),
                                                           text, LangService::t(u"common_delete"_s),
                                                           LangService::t(u"common_cancel"_s));
    // The row is a child of the page, so with the page gone there is no row left to answer.
    if (!self)
        co_return;
    if (!confirmed) {
        if (row)
            row->resolveDismiss(false);
        co_return;
    }
    const bool deleted = co_await m_service.deleteBudget(budget.id);
    if (!self)
        co_return;
    // The card goes once the store has let the budget go; otherwise it slides back and stays.
    if (!deleted)
        snack(LangService::t(u"budget_delete_failed"_s), true);
    // With the row alive, its dismissed signal removes the budget from the list; see historySwipe.
    // If a rebuild has deleted the row meanwhile, no such signal can come, and the branch below
    // does the same removal itself.
    if (row)
        row->resolveDismiss(deleted);
    else if (deleted) {
        m_allBudgets.removeIf([&budget](const BudgetData& kept) { return kept.id == budget.id; });
        rebuildBody();
    }
}

// One place for the page's messages, so that success and failure differ in colour alone.
void Budgetpage::snack(const QString& text, bool error) {
    SnackBar::showStyled(this, text, error ? BudgetTheme::snackError : BudgetTheme::teal, Qt::white, 8);
}
