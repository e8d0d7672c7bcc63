/*
 * Shows a workspace's tasks under a small hub of planning cards, and lets the user add, edit,
 * tick, delete and reload them. The constructor builds the widgets once and then starts two
 * independent reads, one for the task list and one for the goals summary; the apply methods copy
 * the resulting state into the widgets. The model holds the rows and the store's open and
 * completed counts, and edits reach it as a whole new list through replaceList. Ticks and
 * deletions change the list before the service answers and are undone if the write fails, while a
 * create or edit waits for the stored task. Every coroutine that resumes after an await first
 * checks that the page still exists, and the reads also check that no newer read has replaced
 * them.
 */
#include "Pages/planning/tasks/tasks_page.h"

#include "Pages/planning/planning_routes.h"
#include "Pages/planning/tasks/task_list_model.h"
#include "Pages/planning/tasks/task_list_view.h"
#include "Pages/planning/tasks/task_motion.h"
#include "Pages/planning/tasks/task_sheet.h"
#include "Pages/planning/tasks/tasks_theme.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/navigator.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/stale_reload.h"
#include "services/lang_service.h"
#include "services/table_changes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = TasksTheme;

namespace {

// Plain int values, so a hub row can store one and openPlanningPage can take it. That method tests
// for Goals and Bills and sends every other value to budgets, so a new entry needs its own branch
// there.
enum PlanningPage { Goals, Bills, Budget };

// The unreachable co_return is what makes this a coroutine. Without it the exception would be
// thrown at the call itself; with it the exception is kept in the returned task and reaches
// whoever awaits it, like a failed save.
QCoro::Task<void> pageGone() {
    throw std::runtime_error(CoroutineGuard::unknownErrorMessage().toStdString());
    co_return;
}

// Plain text format keeps a value that happens to contain markup from being rendered as rich text.
// Wrapping is on by default, so callers that need a single line turn it off afterwards.
QLabel* text(const QString& value, QRgb colour, int pixels, bool bold, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: %1; font-size: %2px; font-weight: %3; background: transparent;"_s.arg(
        T::css(colour), QString::number(pixels), bold ? u"700"_s : u"400"_s));
    return label;
}

// The glyph is drawn at half the tile's side. A round tile gets half its side as the corner
// radius, so a 72 pixel tile has a 36 pixel glyph and a radius of 36, which makes a circle; other
// tiles use a radius of 12.
QLabel* tile(char32_t icon, QRgb fore, QRgb back, int size, QWidget* parent, bool round = false) {
    auto* label = new QLabel(IconFont::glyph(icon), parent);
    label->setFont(IconFont::font(size / 2));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(size, size);
    label->setStyleSheet(u"color: %1; background: %2; border-radius: %3px;"_s.arg(
        T::css(fore), T::css(back), QString::number(round ? size / 2 : 12)));
    return label;
}

// The label starts without text; applyGoals fills it once there are figures to show.
QLabel* pill(QRgb fore, QRgb back, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(u"color: %1; background: %2; border-radius: 8px; padding: 2px 9px; font-size: 12px;"
                         " font-weight: 600;"_s.arg(T::css(fore), T::css(back)));
    return label;
}

// The rules select by object name, so the border and background stay on the card and do not spread
// to the labels inside it. The card must therefore carry exactly this name. The name placeholder
// stands twice and one argument fills both.
QString cardSheet(const QString& name) {
    return u"#%1 { background: %2; border: 1px solid %3; border-radius: 16px; text-align: left; }"
           "#%1:focus { border: 2px solid %4; }"_s.arg(name, T::css(T::Colour::surface),
                                                       T::css(T::Colour::border), T::css(T::Colour::teal));
}

} // namespace

// Delegates with a default-made service; the other constructor takes the service from the caller.
TasksPage::TasksPage(qint64 workspaceId, bool isBusiness, QWidget* parent)
    : TasksPage(workspaceId, isBusiness, TaskService(), parent) {}

// Order matters here: the widgets the apply methods write to must all exist before applyState
// runs, and the loads start last because they call applyState themselves.
TasksPage::TasksPage(qint64 workspaceId, bool isBusiness, TaskService service, QWidget* parent)
    : QWidget(parent)
    , m_workspaceId(workspaceId)
    , m_isBusiness(isBusiness)
    , m_service(service) {
    setObjectName(u"tasksPage"_s);
    // The page colour comes from the palette rather than a style sheet, so it is not inherited as
    // a sheet rule by the children, which carry their own sheets.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgba(T::Colour::page));
    setPalette(background);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    m_body = new QStackedWidget(this);
    m_loadingView = new QWidget(m_body);
    m_loadingView->setObjectName(u"tasksLoading"_s);
    auto* loadingColumn = new QVBoxLayout(m_loadingView);
    loadingColumn->addWidget(new BusySpinner(36, QColor::fromRgba(T::Colour::teal), m_loadingView), 0,
                             Qt::AlignCenter);
    m_body->addWidget(m_loadingView);
    m_errorView = buildError();
    m_body->addWidget(m_errorView);
    // Both must exist before buildContent, because buildList hands them to the list view and
    // connects to the model's signals.
    m_motion = new TaskMotion(this);
    m_model = new TaskListModel(this);
    m_contentPage = buildContent();
    m_body->addWidget(m_contentPage);
    column->addWidget(m_body, 1);

    // The button is a child of the page and sits in no layout, so that it can float over the list;
    // placeAddButton positions it on every resize.
    m_add = new QToolButton(this);
    m_add->setObjectName(u"tasksAddButton"_s);
    m_add->setText(IconFont::glyph(T::Icon::plus));
    m_add->setFont(IconFont::font(24));
    m_add->setFixedSize(T::Size::fabSize, T::Size::fabSize);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setAccessibleName(LangService::t(u"task_empty_cta"_s));
    m_add->setToolTip(LangService::t(u"task_empty_cta"_s));
    // Has to come after setText: setting a button's text also resets its shortcut to whatever
    // mnemonic the text holds.
    m_add->setShortcut(QKeySequence::New);
    m_add->setStyleSheet(u"QToolButton { color: %1; background: %2; border: none; border-radius: %3px; }"
                         "QToolButton:focus { border: 2px solid %4; }"_s.arg(
                             T::css(T::Colour::white), T::css(T::Colour::fab),
                             QString::number(T::Size::fabSize / 2), T::css(T::Colour::teal)));
    // A medium haptic impulse on a phone; the desktop has none.
    connect(m_add, &QToolButton::clicked, this, [this] { openTaskSheet(std::nullopt); });

    // A change in either table marks the page stale. The reload given here is the quiet one, so a
    // list already on screen is not swapped for the spinner.
    m_stale = new StaleReload(this, [this] { startLoads(true); });
    auto* changes = new TableChanges(m_service.client(), {u"tasks"_s, u"goals"_s}, this);
    connect(changes, &TableChanges::changed, m_stale, &StaleReload::markStale);

    applyHeader();
    applyState();
    // Comes last because a load works on the widgets and the model as soon as it starts, before
    // its first answer.
    startLoads();
}

TasksPage::~TasksPage() = default;

// Builds the fixed parts of the header. The date and the pending count are left empty and kept as
// members for applyHeader.
QWidget* TasksPage::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(u"tasksHeader"_s);
    // Has the style paint the sheet's gradient behind this otherwise plain widget.
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(T::Size::headerHeight);
    header->setStyleSheet(
        u"#tasksHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); }"_s.arg(
            T::css(T::Colour::headerTop), T::css(T::Colour::headerBottom)));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(text(LangService::t(u"task_page_title"_s), T::Colour::headerText, 22, true, header));
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    auto* dot = new QLabel(header);
    dot->setFixedSize(7, 7);
    dot->setStyleSheet(u"background: %1; border-radius: 3px;"_s.arg(T::css(T::Colour::headerDot)));
    line->addWidget(dot);
    m_headerDate = text(QString(), T::Colour::headerSubtext, 13, false, header);
    m_headerDate->setObjectName(u"tasksHeaderDate"_s);
    line->addWidget(m_headerDate, 1);
    texts->addLayout(line);
    row->addLayout(texts, 1);
    m_pendingPill = text(QString(), T::Colour::white, 13, true, header);
    m_pendingPill->setObjectName(u"tasksPendingPill"_s);
    m_pendingPill->setWordWrap(false);
    m_pendingPill->setStyleSheet(
        m_pendingPill->styleSheet() +
        u"QLabel { background: rgba(255,255,255,40); border-radius: 12px; padding: 4px 10px; }"_s);
    row->addWidget(m_pendingPill, 0, Qt::AlignVCenter);
    return header;
}

// The message line is empty until applyState puts the load's failure into it.
QWidget* TasksPage::buildError() {
    auto* view = new QWidget(this);
    view->setObjectName(u"tasksError"_s);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(tile(T::Icon::noConnection, T::Colour::red, T::Colour::rose, 72, view, true), 0,
                      Qt::AlignCenter);
    auto* title = text(LangService::t(u"error_connection_failed"_s), T::Colour::text, 18, true, view);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    m_errorText = text(QString(), T::Colour::muted, 14, false, view);
    m_errorText->setObjectName(u"tasksErrorText"_s);
    m_errorText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_errorText);
    auto* retry = new QPushButton(
        IconFont::glyph(T::Icon::refresh) + u"  "_s + LangService::t(u"common_retry"_s), view);
    retry->setObjectName(u"tasksRetry"_s);
    retry->setCursor(Qt::PointingHandCursor);
    retry->setMinimumSize(160, 44);
    retry->setStyleSheet(
        u"QPushButton { color: %1; background: %2; border: none; border-radius: 12px; padding: 0 20px; }"
        "QPushButton:focus { border: 2px solid %3; }"_s.arg(T::css(T::Colour::white), T::css(T::Colour::teal),
                                                            T::css(T::Colour::text)));
    // Reads the tasks again but not the goals. Since m_error is set while this view is up,
    // _loadTasks treats the list as not shown and goes back to the spinner.
    connect(retry, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { return _loadTasks(); }, {}); });
    column->addWidget(retry, 0, Qt::AlignCenter);
    column->addStretch(2);
    return view;
}

// The card is a push button with a layout of labels inside, so the whole surface is one
// keyboard-focusable target. Its changing parts are kept as members and filled by applyGoals, and
// fitGoalsCard gives it its height.
QWidget* TasksPage::buildGoalsCard(QWidget* parent) {
    auto* card = new QPushButton(parent);
    card->setObjectName(u"tasksGoalsCard"_s);
    card->setCursor(Qt::PointingHandCursor);
    card->setAccessibleName(LangService::t(u"task_goals_title"_s));
    card->setStyleSheet(cardSheet(card->objectName()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_goalsIcon = tile(T::Icon::flag, T::Colour::amber, T::Colour::orangeSoft, T::Size::goalTile, card);
    m_goalsIcon->setObjectName(u"tasksGoalsIcon"_s);
    row->addWidget(m_goalsIcon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(text(LangService::t(u"task_goals_title"_s), T::Colour::text, 15, true, card));
    m_goalsSubtitle = text(QString(), T::Colour::muted, 13, false, card);
    m_goalsSubtitle->setObjectName(u"tasksGoalsSubtitle"_s);
    texts->addWidget(m_goalsSubtitle);
    row->addLayout(texts, 1);
    // text() turns wrapping on, and this turns it off for the labels made so far. A label created
    // further down is not reached and has to do it itself, as m_goalsPills does.
    for (QLabel* label : card->findChildren<QLabel*>())
        label->setWordWrap(false);
    m_goalsPercent = pill(T::Colour::teal, T::Colour::tealSoft, card);
    m_goalsPercent->setObjectName(u"tasksGoalsPercent"_s);
    row->addWidget(m_goalsPercent, 0, Qt::AlignVCenter);
    row->addWidget(new IconGlyph(T::Icon::caretEnd, QColor::fromRgb(T::Colour::muted),
                                 {.iconSize = 16, .side = 20}, card),
                   0, Qt::AlignVCenter);
    column->addLayout(row);

    // The average progress, drawn in from nothing when the goals arrive.
    m_goalsBar = new QProgressBar(card);
    m_goalsBar->setObjectName(u"tasksGoalsBar"_s);
    // The bar counts in thousandths, so an average of 0.375 becomes 375 and the fill moves in
    // finer steps than whole percents would allow.
    m_goalsBar->setRange(0, 1000);
    m_goalsBar->setTextVisible(false);
    m_goalsBar->setFixedHeight(5);
    m_goalsBar->setStyleSheet(u"QProgressBar { background: %1; border: none; border-radius: 2px; }"
                              " QProgressBar::chunk { background: %2; border-radius: 2px; }"_s.arg(
                                  T::css(T::Colour::border), T::css(T::Colour::amber)));
    column->addWidget(m_goalsBar);
    // One animation object is kept and reused for the bar; applyGoals stops it before giving it a
    // new end value.
    m_goalsBarFill = new QPropertyAnimation(m_goalsBar, "value", this);
    m_goalsBarFill->setDuration(800);
    m_goalsBarFill->setEasingCurve(QEasingCurve::OutCubic);

    // This row and m_goalsPills below take turns: the row shows when there are goals, the text
    // line when the workspace has none.
    m_goalsPillRow = new QWidget(card);
    auto* pills = new QHBoxLayout(m_goalsPillRow);
    pills->setContentsMargins(0, 0, 0, 0);
    pills->setSpacing(8);
    m_goalsActive = pill(T::Colour::amber, T::Colour::orangeSoft, m_goalsPillRow);
    m_goalsActive->setObjectName(u"tasksGoalsActive"_s);
    pills->addWidget(m_goalsActive);
    m_goalsDone = pill(T::Colour::teal, T::Colour::tealSoft, m_goalsPillRow);
    m_goalsDone->setObjectName(u"tasksGoalsDone"_s);
    pills->addWidget(m_goalsDone);
    pills->addStretch(1);
    pills->addWidget(
        text(LangService::t(u"task_goals_view_all"_s), T::Colour::teal, 12, true, m_goalsPillRow));
    column->addWidget(m_goalsPillRow);
    m_goalsPills = text(QString(), T::Colour::slate, 12, false, card);
    m_goalsPills->setObjectName(u"tasksGoalsPills"_s);
    m_goalsPills->setWordWrap(false);
    column->addWidget(m_goalsPills);
    // Lets clicks on the labels, the bar and the pill row fall through to the button. It must run
    // after the last child is added, since it reaches just the children that exist at this point.
    for (QWidget* part : card->findChildren<QWidget*>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(card, &QPushButton::clicked, this, [this] { openPlanningPage(Goals); });
    return card;
}

QWidget* TasksPage::buildHubCard(QWidget* parent) {
    // One card of two rows parted by a thin rule; each row is its own button.
    auto* card = new QFrame(parent);
    card->setObjectName(u"tasksHubCard"_s);
    card->setStyleSheet(u"#tasksHubCard { background: %1; border: 1px solid %2; border-radius: 16px; }"_s.arg(
        T::css(T::Colour::surface), T::css(T::Colour::border)));
    auto* column = new QVBoxLayout(card);
    // The one pixel margin keeps the row buttons off the card's border. Their corner radius of 15
    // is the card's 16 less that pixel, so the focus ring follows the corner.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    // Describes one row. The strings are UTF-16 literals: name becomes the object name, while
    // title and subtitle are keys that go through LangService.
    struct Row {
        const char16_t* name;
        char32_t icon;
        QRgb fore;
        QRgb back;
        const char16_t* title;
        const char16_t* subtitle;
        int page;
    };
    const Row rows[] = {
        {u"tasksBillsRow", T::Icon::books, T::Colour::purple, T::Colour::purpleSoft, u"task_nav_bills_title",
         u"task_nav_bills_subtitle", Bills},
        {u"tasksBudgetRow", T::Icon::donut, T::Colour::teal, T::Colour::tealSoft, u"task_nav_budget_title",
         u"task_nav_budget_subtitle", Budget},
    };
    bool first = true;
    for (const Row& r : rows) {
        // The rule is added before each row except the first, so none is left hanging above or
        // below the group.
        if (!first) {
            auto* rule = new QFrame(card);
            rule->setFixedHeight(1);
            rule->setStyleSheet(u"background: %1; margin: 0 14px;"_s.arg(T::css(T::Colour::border)));
            column->addWidget(rule);
        }
        first = false;
        auto* button = new QPushButton(card);
        button->setObjectName(QString::fromUtf16(r.name));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(
            u"#%1 { background: transparent; border: none; border-radius: 15px; }"
            " #%1:focus { border: 2px solid %2; }"_s.arg(button->objectName(), T::css(T::Colour::teal)));
        button->setMinimumHeight(62);
        const QString title = LangService::t(QString::fromUtf16(r.title));
        button->setAccessibleName(title);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(12);
        row->addWidget(tile(r.icon, r.fore, r.back, T::Size::hubTile, button));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(text(title, T::Colour::text, 15, true, button));
        texts->addWidget(
            text(LangService::t(QString::fromUtf16(r.subtitle)), T::Colour::muted, 12, false, button));
        row->addLayout(texts, 1);
        row->addWidget(new IconGlyph(T::Icon::caretEnd, QColor::fromRgb(T::Colour::muted),
                                     {.iconSize = 16, .side = 20}, button),
                       0, Qt::AlignVCenter);
        // Runs once the row's labels and caret are in place, so that a click on any of them
        // presses the button.
        for (QWidget* part : button->findChildren<QWidget*>())
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Copied out of the table so the click handler holds the number itself; the table is local
        // and is gone when this method returns.
        const int page = r.page;
        connect(button, &QPushButton::clicked, this, [this, page] { openPlanningPage(page); });
        column->addWidget(button);
    }
    return card;
}

// Shown in place of the list when the workspace has no tasks at all; applyList decides that. Its
// button opens the same blank sheet as the floating one.
QWidget* TasksPage::buildEmpty(QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setObjectName(u"tasksEmpty"_s);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(8);
    column->addWidget(tile(T::Icon::checkCircle, T::Colour::teal, T::Colour::tealSoft, 72, view, true), 0,
                      Qt::AlignCenter);
    auto* title = text(LangService::t(u"task_empty_title"_s), T::Colour::text, 17, true, view);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* subtitle = text(LangService::t(u"task_empty_subtitle"_s), T::Colour::muted, 13, false, view);
    subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(subtitle);
    auto* add =
        new QPushButton(IconFont::glyph(T::Icon::plus) + u"  "_s + LangService::t(u"task_empty_cta"_s), view);
    add->setObjectName(u"tasksEmptyAdd"_s);
    add->setCursor(Qt::PointingHandCursor);
    add->setMinimumHeight(40);
    add->setStyleSheet(
        u"QPushButton { color: %1; background: %2; border: none; border-radius: 20px; padding: 0 18px; }"_s
            .arg(T::css(T::Colour::white), T::css(T::Colour::teal)));
    connect(add, &QPushButton::clicked, this, [this] { openTaskSheet(std::nullopt); });
    column->addWidget(add, 0, Qt::AlignCenter);
    return view;
}

// Stacks the hub over a second stack that holds either the empty view or the list.
QWidget* TasksPage::buildContent() {
    auto* page = new QWidget(m_body);
    page->setObjectName(u"tasksContentPage"_s);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, T::Size::pagePadding, 0, 0);
    column->setSpacing(12);
    // The hub sits above the list in the page's centred column; the list scrolls below it, and
    // folds the hub away while it is scrolled, so a short window still shows a screen of tasks.
    auto* hub = new QWidget(page);
    hub->setObjectName(u"tasksHub"_s);
    m_hub = hub;
    auto* centre = new QHBoxLayout(hub);
    centre->setContentsMargins(T::Size::pagePadding, 0, T::Size::pagePadding, 0);
    auto* inner = new QWidget(hub);
    inner->setMaximumWidth(T::Size::contentMaxWidth);
    auto* cards = new QVBoxLayout(inner);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    cards->addWidget(buildGoalsCard(inner));
    cards->addWidget(buildHubCard(inner));
    centre->addWidget(inner, 1);
    column->addWidget(hub);

    // The order of the two pages is fixed: the empty view is index 0 and the list index 1, and
    // applyList selects them by number.
    m_listStack = new QStackedWidget(page);
    m_empty = buildEmpty(m_listStack);
    // The wrapper page lets the stretch below take the spare height, which keeps the empty view at
    // the top of the area.
    auto* emptyPage = new QWidget(m_listStack);
    auto* emptyColumn = new QVBoxLayout(emptyPage);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch(1);
    m_listStack->addWidget(emptyPage);
    m_listStack->addWidget(buildList(m_listStack));
    column->addWidget(m_listStack, 1);
    // Must follow buildList, which creates m_view.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &TasksPage::foldHub);
    return page;
}

// Runs on every change of the list's scroll value. The hub comes back only at exactly zero, not on
// each upward scroll.
void TasksPage::foldHub(int scrolled) {
    if (scrolled == 0) {
        m_hub->show();
        return;
    }
    // Only while the list keeps something to scroll with the hub's room added, so folding can never
    // bring the list back to its top and unfold the hub again.
    if (m_hub->isVisible() && m_view->verticalScrollBar()->maximum() > m_hub->height())
        m_hub->hide();
}

// Creates the view and wires it to the page. The view's signals carry a task id rather than a row,
// so each handler looks the task up in the model as it is at that moment.
QWidget* TasksPage::buildList(QWidget* parent) {
    // The last card scrolls clear of the floating add button.
    m_view = new TaskListView(m_model, m_motion, T::Size::bottomSpace);
    m_view->setObjectName(u"tasksList"_s);
    m_view->setAccessibleName(LangService::t(u"task_page_title"_s));
    connect(m_model, &TaskListModel::moreWanted, this,
            [this] { runGuarded(this, [this] { return _loadMore(); }, {}); });
    connect(m_view, &TaskListView::toggleRequested, this, &TasksPage::pressTick);
    connect(m_view, &TaskListView::openRequested, this, [this](const QString& id) {
        const int row = m_model->rowOf(id);
        // The pointer leads into the model's list, so the sheet is given a copy that stays valid
        // when the list is replaced behind it. An id that is no longer there opens nothing.
        if (const Task* task = m_model->taskAt(row))
            openTaskSheet(*task);
    });
    connect(m_view, &TaskListView::deleteRequested, this, &TasksPage::askToDelete);
    m_content = new PullToRefresh(m_view, parent);
    m_content->setObjectName(u"tasksContent"_s);
    // Pulling also reads the goals again. The indicator is ended by _loadTasks, not here.
    connect(m_content, &PullToRefresh::refreshRequested, this, [this] { startLoads(true); });
    return m_content;
}

// The add button and the goals card both need this by hand: one is in no layout, and the other
// does not follow the height of its own layout.
void TasksPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAddButton();
    fitGoalsCard();
}

// Keeps the button in the bottom corner on the trailing side, which is the left in a right-to-left
// layout. Raising it keeps it above the page's stacked views.
void TasksPage::placeAddButton() {
    const int x = layoutDirection() == Qt::RightToLeft ? T::Size::fabMargin
                                                       : width() - T::Size::fabMargin - T::Size::fabSize;
    m_add->move(x, height() - T::Size::fabMargin - T::Size::fabSize);
    m_add->raise();
}

// Both members are set before the loads start, since those read m_workspaceId. With the same id
// only the business flag changes, and nothing is reread; the flag travels on to the planning
// pages.
void TasksPage::setWorkspace(qint64 workspaceId, bool isBusiness) {
    const bool reload = workspaceId != m_workspaceId;
    m_workspaceId = workspaceId;
    m_isBusiness = isBusiness;
    if (reload)
        startLoads();
}

// The two reads run side by side and fail separately, so a goals failure never puts up the error
// view. Quiet matters to the tasks alone.
void TasksPage::startLoads(bool quiet) {
    runGuarded(this, [this, quiet] { return _loadTasks(quiet); }, {});
    runGuarded(this, [this] { return _loadGoals(); }, {});
}

QCoro::Task<void> TasksPage::_loadTasks(bool quiet) {
    // Taking a token makes any earlier read's answer out of date. _loadMore draws from the same
    // counter, so a page for an old list cannot be appended to a newer one.
    const LoadGeneration::Token token = m_taskLoads.next();
    QPointer<TasksPage> self(this);
    // A quiet reload over a shown list keeps it until the answer comes, and reads as many rows as
    // it holds, so what was scrolled to is still there.
    const bool shown = !m_loading && !m_error;
    // A quiet call with nothing on screen, because of a first load or an error, is treated as a
    // loud one and shows the spinner.
    if (!quiet || !shown) {
        m_loading = true;
        m_error.reset();
        applyState();
    }
    // If m_pageSize were 50, a list of 120 rows would ask for 120, an empty one for 50 and one of
    // 1400 for 1000. A load that is not quiet asks for a single page.
    const qint64 rows = quiet && shown
                            ? qBound(qint64(m_pageSize), qint64(m_model->tasks().size()), qint64(1000))
                            : m_pageSize;
    m_model->setFetching(true);
    std::optional<TaskPage> page;
    std::optional<QString> failure;
    try {
        QCoro::Task<TaskPage> loading = m_service.getTaskPage(m_workspaceId, 0, rows);
        page = co_await std::move(loading);
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // The first test must come before any member is touched. An outdated read leaves without
    // clearing the flags, because they now belong to the read that replaced it.
    if (!self || !m_taskLoads.isCurrent(token))
        co_return;
    m_model->setFetching(false);
    m_loading = false;
    // Read before endRefresh is called below. A reload nobody asked for swaps the rows without the
    // fade; a first load or a pull plays it.
    const bool fade = !shown || m_content->isRefreshing();
    if (failure) {
        // A quiet reload that fails keeps the list it has.
        if (!shown)
            m_error = failure;
        else
            qWarning("tasks: the list could not be read again: %s", qPrintable(*failure));
    } else {
        // The day is taken afresh with each successful read, so a page left open past midnight
        // moves on to the new date.
        m_model->setToday(QDate::currentDate());
        replaceList(std::move(page->tasks), page->open, page->completed, page->hasMore);
        if (fade)
            m_motion->showList();
    }
    // Called after success and failure alike, so a pull whose read fails does not leave the
    // indicator running.
    m_content->endRefresh();
    applyState();
}

QCoro::Task<void> TasksPage::_loadMore() {
    // The m_loading test also protects the first load: taking a token here would discard that
    // load's answer and leave its spinner up.
    if (m_loading || m_error || !m_model->hasMore())
        co_return;
    const LoadGeneration::Token token = m_taskLoads.next();
    QPointer<TasksPage> self(this);
    m_model->setFetching(true);
    std::optional<TaskPage> page;
    try {
        // The number of rows held serves as the offset, so with 50 rows in the model the next page
        // starts at offset 50.
        QCoro::Task<TaskPage> loading =
            m_service.getTaskPage(m_workspaceId, m_model->tasks().size(), m_pageSize);
        page = co_await std::move(loading);
    } catch (...) {
        // A failure here is only logged; the rows already shown stay, and no error view replaces
        // them.
        qWarning("tasks: the next page could not be read: %s",
                 qPrintable(CoroutineGuard::describe(std::current_exception())));
    }
    if (!self || !m_taskLoads.isCurrent(token))
        co_return;
    // Cleared before the test for a page, so a failed read does not leave the model marked as
    // fetching.
    m_model->setFetching(false);
    if (!page)
        co_return;
    // The counts are the store's and do not change with a page.
    m_model->appendPage(page->tasks, page->hasMore);
    applyHeader();
}

// Uses its own counter, so goals and task reads never cancel each other.
QCoro::Task<void> TasksPage::_loadGoals() {
    const LoadGeneration::Token token = m_goalLoads.next();
    QPointer<TasksPage> self(this);
    std::optional<TaskGoalsSummary> summary;
    try {
        QCoro::Task<TaskGoalsSummary> loading = m_service.getGoalsSummary(m_workspaceId);
        summary = co_await std::move(loading);
    } catch (...) {
        // Silent: the card keeps what it showed.
    }
    if (!self || !m_goalLoads.isCurrent(token))
        co_return;
    // Cleared on failure too, otherwise the card would keep its loading text after a failed first
    // read.
    m_goalsLoading = false;
    if (summary)
        m_goals = *summary;
    applyGoals();
}

// This is the model's own list, not a snapshot; the methods below that change tasks copy it first
// and hand the copy to replaceList.
const QList<Task>& TasksPage::tasks() const {
    return m_model->tasks();
}

// The pending figure is the store's open count, not the number of rows loaded, so it can exceed
// what the list holds. It is hidden while loading and at zero. The date is worked out again on
// each call.
void TasksPage::applyHeader() {
    const QString date = LangService::locale().toString(QDate::currentDate(), u"MMM d"_s);
    m_headerDate->setText(LangService::t(u"task_today_prefix"_s) + u" — "_s + date);
    const qint64 open = m_model->openCount();
    m_pendingPill->setText(LangService::locale().toString(open) + u' ' +
                           LangService::t(u"task_pending_label"_s));
    m_pendingPill->setVisible(!m_loading && open > 0);
}

// Brings every part of the page in line with the current state; call it after changing m_loading,
// m_error or the tasks. Loading wins over an error, and an error over the content. The add button
// is hidden only while loading, so it remains on the error view.
void TasksPage::applyState() {
    if (m_loading) {
        m_body->setCurrentWidget(m_loadingView);
    } else if (m_error) {
        m_errorText->setText(*m_error);
        m_body->setCurrentWidget(m_errorView);
    } else {
        m_body->setCurrentWidget(m_contentPage);
    }
    m_add->setVisible(!m_loading);
    applyHeader();
    applyGoals();
    applyList();
}

// Rewrites the card from m_goals and m_goalsLoading. Loading is tested first, so the default
// summary's figures are not shown as if they had been read.
void TasksPage::applyGoals() {
    const QLocale figures = LangService::locale();
    const TaskGoalsSummary& g = m_goals;
    const bool allDone = g.allDone();
    m_goalsIcon->setText(IconFont::glyph(allDone ? T::Icon::trophy : T::Icon::flag));
    m_goalsIcon->setProperty("glyph", allDone ? u"trophy"_s : u"flag"_s);
    if (m_goalsLoading)
        m_goalsSubtitle->setText(LangService::t(u"task_goals_loading"_s));
    else if (allDone)
        m_goalsSubtitle->setText(LangService::t(u"task_goals_all_done_prefix"_s) + u' ' +
                                 figures.toString(g.total) + u' ' +
                                 LangService::t(u"task_goals_all_done_suffix"_s));
    else
        m_goalsSubtitle->setText(figures.toString(g.completed) + u' ' + LangService::t(u"task_goals_of"_s) +
                                 u' ' + figures.toString(g.total) + u' ' +
                                 LangService::t(u"task_goals_completed"_s));
    // The percent, the bar and the pills need at least one goal; without any they would show empty
    // figures.
    const bool some = !m_goalsLoading && g.total > 0;
    m_goalsPercent->setVisible(some);
    // An average of 0.376 reads as 38 percent here, while the bar below gets 376 of its 1000
    // steps.
    m_goalsPercent->setText(figures.toString(qRound(g.averageProgress * 100)) + figures.percent());
    m_goalsBar->setVisible(some);
    m_goalsPillRow->setVisible(some);
    if (some) {
        // With 5 goals of which 2 are completed, this reads 3 active and the next pill 2 done.
        m_goalsActive->setText(figures.toString(g.total - g.completed) + u' ' +
                               LangService::t(u"task_goals_active"_s));
        m_goalsDone->setText(figures.toString(g.completed) + u' ' + LangService::t(u"task_goals_done"_s));
        const int target = int(std::lround(std::clamp(g.averageProgress, 0.0, 1.0) * 1000));
        // Stopped in both cases: a fill still running would otherwise overwrite the value set
        // directly when animations are off.
        m_goalsBarFill->stop();
        if (Navigator::animationsEnabled()) {
            m_goalsBarFill->setStartValue(0);
            m_goalsBarFill->setEndValue(target);
            m_goalsBarFill->start();
        } else {
            m_goalsBar->setValue(target);
        }
    }
    // Has text only when loading is over and there are no goals; its visibility then follows from
    // whether it has text.
    m_goalsPills->setText(some || m_goalsLoading ? QString() : LangService::t(u"task_goals_empty"_s));
    m_goalsPills->setVisible(!m_goalsPills->text().isEmpty());
    // Comes after the visibility changes, because hidden parts do not count towards the layout's
    // height.
    fitGoalsCard();
}

void TasksPage::fitGoalsCard() {
    // A push button does not take its height from the layout it holds; the card asks for it. Its
    // texts keep to one line each, so the height does not hang on the width.
    QWidget* const card = m_goalsIcon->parentWidget();
    // Drops the layout's cached size, so the hint below reflects the texts and hidden parts as
    // they are now.
    card->layout()->invalidate();
    card->setMinimumHeight(card->layout()->sizeHint().height());
}

void TasksPage::applyList() {
    // Having no rows is not enough: if the loaded rows are all deleted while the store still
    // counts 3 completed tasks, the list stays up instead of claiming there are none.
    const bool none = m_model->tasks().isEmpty() && m_model->openCount() + m_model->completedCount() == 0;
    m_listStack->setCurrentIndex(none ? 0 : 1);
}

// Swaps in a whole new list without losing the user's place. The counts are passed separately
// because the list may be just part of what the store has, and they are held at zero or above, so
// an open count of 0 less 1 stays 0.
void TasksPage::replaceList(QList<Task> tasks, qint64 open, qint64 completed, bool hasMore) {
    // The scroll position and the current task are read before the model changes, as the new rows
    // may reset both.
    const int scrolled = m_view->verticalScrollBar()->value();
    const QString current = m_view->currentTaskId();
    m_model->setTasks(std::move(tasks), qMax<qint64>(0, open), qMax<qint64>(0, completed), hasMore);
    // The rows are laid out now, so the old scroll position can be set again.
    m_view->doItemsLayout();
    m_view->setCurrentTask(current);
    // The scroll bar limits the value to its range, so a list that became shorter ends up at its
    // bottom.
    m_view->verticalScrollBar()->setValue(scrolled);
}

void TasksPage::pressTick(const QString& id) {
    // The press plays out first; a second press before it ends drops the first one's tick.
    m_motion->press(id, [this, id] {
        // Looked up again when the animation ends, since the list may have been replaced
        // meanwhile; a task that has gone is not ticked. The copy keeps the coroutine independent
        // of the model.
        const int row = m_model->rowOf(id);
        if (const Task* task = m_model->taskAt(row)) {
            const Task ticked = *task;
            runGuarded(this, [this, ticked] { return _toggleTask(ticked); }, {});
        }
    });
}

void TasksPage::askToDelete(const QString& id) {
    const Task* found = m_model->taskAt(m_model->rowOf(id));
    if (!found)
        return;
    // Copied because the dialog is awaited, and a reload in that time would leave a pointer into
    // the model dangling.
    const Task task = *found;
    // The coroutine reads task from the lambda's captures, which live in the lambda object and not
    // in the coroutine, so runGuarded has to keep the lambda until the coroutine ends.
    runGuarded(this,
               [this, task]() -> QCoro::Task<void> {
                   QPointer<TasksPage> self(this);
                   const QString body = LangService::t(u"task_delete_confirm_body_prefix"_s) + u" \""_s +
                                        task.title() + u"\"? "_s +
                                        LangService::t(u"task_delete_confirm_body_suffix"_s);
                   const bool yes = co_await Dialogs::confirmDelete(
                       this, LangService::t(u"task_delete_confirm_title"_s), body,
                       LangService::t(u"common_delete"_s), LangService::t(u"common_cancel"_s));
                   if (!self)
                       co_return;
                   if (!yes) {
                       // Declining returns the swiped row to its place.
                       m_motion->springBack(task.id());
                       co_return;
                   }
                   // The offset is kept by task id, so it is cleared first; if the deletion fails
                   // and the row returns, it does not come back swiped aside.
                   m_motion->setSwipe(task.id(), 0);
                   co_await _deleteTask(task);
               },
               {});
}

void TasksPage::openPlanningPage(int which) {
    Navigator* navigator = Navigator::of(this);
    // Without a navigator above the page there is nowhere to push to, and the press does nothing.
    if (!navigator)
        return;
    const PlanningPageArgs args{m_workspaceId, m_isBusiness};
    QWidget* page = which == Goals   ? PlanningRoutes::goals(args)
                    : which == Bills ? PlanningRoutes::bills(args)
                                     : PlanningRoutes::budgets(args);
    navigator->push(page);
}

void TasksPage::openTaskSheet(std::optional<Task> existing) {
    // The sheet can outlive this page, so its callbacks hold a guarded pointer and test it when
    // they are called.
    QPointer<TasksPage> self(this);
    TaskSheet::Submit submit = [self, existing](QString title, std::optional<QString> description,
                                                std::optional<QDateTime> due) {
        // Answers with a task that fails, so the sheet takes it for a failed save and keeps the
        // input instead of closing as if it had been stored.
        if (!self)
            return pageGone();
        return self->_submit(existing, std::move(title), std::move(description), std::move(due));
    };
    // Stays an empty function for a new task, which has nothing to delete.
    TaskSheet::Delete remove;
    if (existing) {
        const Task task = *existing;
        remove = [self, task] {
            if (self)
                runGuarded(self, [self, task] { return self->_deleteTask(task); }, {});
        };
    }
    // The moves are fine only here, after submit and remove have taken their own copies of the
    // task.
    TaskSheet::open(this, std::move(existing), std::move(submit), std::move(remove));
}

QCoro::Task<void> TasksPage::_submit(std::optional<Task> existing, QString title,
                                     std::optional<QString> description, std::optional<QDateTime> dueDate) {
    QPointer<TasksPage> self(this);
    // Remembered because the user may switch workspace during the await; the task is still created
    // in the one where the sheet was submitted.
    const qint64 workspace = m_workspaceId;
    // A failure is not caught here: the sheet reports it and stays open.
    if (!existing) {
        QCoro::Task<Task> creating = m_service.createTask(title, description, dueDate, workspace);
        const Task stored = co_await std::move(creating);
        // After a switch the list belongs to another workspace, so the new task is not put into
        // it.
        if (!self || m_workspaceId != workspace)
            co_return;
        // At the top until the list is read again (the change reloads it).
        QList<Task> tasks = m_model->tasks();
        tasks.prepend(stored);
        replaceList(std::move(tasks), m_model->openCount() + 1, m_model->completedCount(),
                    m_model->hasMore());
    } else {
        // No due date by itself would mean leaving the old one, so the last argument is true when
        // dueDate is empty and clears it. The completion is passed as none and stays as it was.
        const Task edited =
            existing->copyWith(title, description, dueDate, std::nullopt, !dueDate.has_value());
        QCoro::Task<Task> updating = m_service.updateTask(edited);
        const Task stored = co_await std::move(updating);
        if (!self)
            co_return;
        // The stored version replaces the row with the same id. If the workspace has changed
        // meanwhile no id matches, so no separate check is needed. The counts stay, since an edit
        // does not tick.
        QList<Task> tasks = m_model->tasks();
        for (Task& task : tasks) {
            if (task.id() == stored.id())
                task = stored;
        }
        replaceList(std::move(tasks), m_model->openCount(), m_model->completedCount(), m_model->hasMore());
    }
    applyState();
}

QCoro::Task<void> TasksPage::_toggleTask(Task task) {
    QPointer<TasksPage> self(this);
    const bool value = !task.isCompleted();
    // Moved between the sections at once, the counts with it; the reload the change brings puts
    // it in its place.
    const auto retick = [this, &task](bool completed) {
        QList<Task> tasks = m_model->tasks();
        bool found = false;
        for (Task& entry : tasks) {
            if (entry.id() == task.id()) {
                // True only if a row really changes state. If the row is gone or already has the
                // wanted state, perhaps from a reload, nothing moves and the counts are not
                // shifted twice.
                found = found || entry.isCompleted() != completed;
                entry = entry.copyWith(std::nullopt, std::nullopt, std::nullopt, completed);
            }
        }
        if (!found)
            return;
        // With 5 open and 2 completed, ticking gives 4 and 3; undoing it shifts by -1 and gives 5
        // and 2 again.
        const qint64 shift = completed ? 1 : -1;
        replaceList(std::move(tasks), m_model->openCount() - shift, m_model->completedCount() + shift,
                    m_model->hasMore());
        m_motion->completionChanged(task.id(), completed);
        applyState();
    };
    retick(value);
    bool failed = false;
    try {
        QCoro::Task<void> writing = m_service.toggleTask(task.id(), value);
        co_await std::move(writing);
    } catch (...) {
        failed = true;
    }
    // On success nothing is left to do, as the list already shows the new state.
    if (!self || !failed)
        co_return;
    // Goes back to the state the task had at the press. After a workspace change the row is not
    // found and nothing moves, but the message still appears.
    retick(task.isCompleted());
    _snack(LangService::t(u"task_update_error"_s));
}

QCoro::Task<void> TasksPage::_deleteTask(Task task) {
    QPointer<TasksPage> self(this);
    const qint64 workspace = m_workspaceId;
    QList<Task> tasks = m_model->tasks();
    const qsizetype before = tasks.size();
    tasks.removeIf([&](const Task& entry) { return entry.id() == task.id(); });
    // The counts drop only if a row was actually removed. Removing an open task from 5 open and 2
    // completed gives 4 and 2; a task not held leaves both alone.
    const bool held = tasks.size() != before;
    const qint64 open = m_model->openCount() - (held && !task.isCompleted() ? 1 : 0);
    const qint64 completed = m_model->completedCount() - (held && task.isCompleted() ? 1 : 0);
    replaceList(std::move(tasks), open, completed, m_model->hasMore());
    applyState();
    bool failed = false;
    try {
        QCoro::Task<void> deleting = m_service.deleteTask(task.id());
        co_await std::move(deleting);
    } catch (...) {
        failed = true;
    }
    if (!self || !failed)
        co_return;
    // Back at the top: the user sees at once that it is still there.
    if (m_workspaceId == workspace) {
        QList<Task> back = m_model->tasks();
        back.prepend(task);
        replaceList(std::move(back), m_model->openCount() + (task.isCompleted() ? 0 : 1),
                    m_model->completedCount() + (task.isCompleted() ? 1 : 0), m_model->hasMore());
        applyState();
    }
    _snack(LangService::t(u"task_delete_error"_s));
}

// Used for a failed tick or deletion, which the page had already shown as done. A failed save is
// reported in the sheet instead.
void TasksPage::_snack(const QString& message) {
    SnackBar::showStyled(this, message, QColor::fromRgba(T::Colour::red), QColor::fromRgba(T::Colour::white),
                         12);
}
