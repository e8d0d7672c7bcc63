/*
 * Shows a workspace's goals as one page of a stack: spinner, error, empty notice or list, with a
 * header and an add button around it. Reads go through `load`, which replaces the list, and
 * `loadMore`, which extends it; both check a token from `m_loads` after waiting, so an answer
 * overtaken by a newer load is dropped. `showBody` then picks the page from `m_loading`, `m_error`
 * and the model. Creating, editing and adding money write first and then reload quietly, while a
 * delete takes the row out at once and puts it back if the service fails.
 */
#include "Pages/planning/goals/goals.h"

#include "Pages/planning/goals/goal_card_motion.h"
#include "Pages/planning/goals/goal_sheet.h"
#include "Pages/planning/goals/goals_list_view.h"
#include "Pages/planning/goals/goals_model.h"
#include "Pages/planning/goals/goals_theme.h"
#include "Pages/planning/goals/premium_fab.h"
#include "Pages/planning/goals/tap_scale_card.h"
#include "platform/device/clock.h"
#include "platform/money/money.h"
#include "platform/ui/amount_validator.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/error_view.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/stale_reload.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/table_changes.h"

#include <cmath>

#include <QDialog>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = GoalsTheme;

namespace {

// Style sheets read an eight digit colour as #AARRGGBB, which is what HexArgb writes, so the alpha
// survives: a colour with alpha 0x26 starts with "#26".
QString css(QRgb colour) {
    return QColor::fromRgba(colour).name(QColor::HexArgb);
}

// Plain text format keeps a goal title such as "<b>car</b>" from being drawn as markup. The
// transparent background comes last in the style, and a caller that appends its own background to
// the style sheet overrides it, since the later of two equal declarations wins.
QLabel* text(const QString& value, int size, QRgb colour, bool bold = false, QWidget* parent = nullptr) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(u"color: %1; font-size: %2px; %3 background: transparent;"_s.arg(
        css(colour), QString::number(size), bold ? u"font-weight: 700;"_s : QString()));
    return label;
}

// The style sets no font property here, so the icon font given by `setFont` stays in force. The
// label has no parent until a layout or an owning widget takes it.
QLabel* glyph(char32_t icon, int size, QRgb colour) {
    auto* label = new QLabel(IconFont::glyph(icon));
    label->setFont(IconFont::font(size));
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(css(colour)));
    return label;
}

// Just the count 1 takes the singular word; 0 takes the plural like the larger counts.
QString countText(qint64 count) {
    return LangService::locale().toString(count) + u" "_s +
           LangService::t(count == 1 ? u"goal_singular"_s : u"goal_plural"_s);
}

// The selector names the frame itself, so its border does not spread to labels placed inside. A
// caller that renames the frame must also give it a new style sheet, because the rule no longer
// matches then; `buildSummary` does both.
QFrame* cardFrame(QWidget* parent, bool completed) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(u"goalCardFrame"_s);
    frame->setStyleSheet(
        u"QFrame#goalCardFrame { background: %1; border: %2px solid %3; border-radius: %4px; }"_s.arg(
            css(T::Colour::surface), completed ? u"2"_s : u"1"_s,
            css(completed ? T::Colour::high : T::Colour::border), QString::number(T::Size::cardRadius)));
    return frame;
}

} // namespace

// Fills in the default service and the system clock; the constructor below takes both from the
// caller and does all the building.
Goals::Goals(qint64 workspaceId, QWidget* parent)
    : Goals(workspaceId, GoalsService(), systemClock(), parent) {}

// The order matters: `buildHeader` and `buildSummary` create the labels that `showBody` writes,
// and the model and views have to exist before the currency callback and the first load, which use
// them. That is why `_loadGoals` comes last.
Goals::Goals(qint64 workspaceId, GoalsService service, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_workspaceId(workspaceId)
    , m_service(service)
    , m_clock(clock) {
    setObjectName(u"goalsPage"_s);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgb(T::Colour::page));
    setPalette(background);
    // `resizeEvent` reads this direction to choose the side of the add button.
    setLayoutDirection(LangService::direction(LangService::currentLanguage()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_body = new QStackedWidget(this);
    column->addWidget(m_body, 1);

    m_loadingView = new QWidget(m_body);
    m_loadingView->setObjectName(u"goalsLoading"_s);
    auto* loading = new QVBoxLayout(m_loadingView);
    loading->addStretch(1);
    loading->addWidget(new BusySpinner(32, QColor::fromRgb(T::Colour::primary), m_loadingView), 0,
                       Qt::AlignCenter);
    loading->addWidget(text(LangService::t(u"goal_loading"_s), 14, T::Colour::muted), 0, Qt::AlignCenter);
    loading->addStretch(1);
    m_body->addWidget(m_loadingView);

    auto* retryContent = text(LangService::t(u"common_retry"_s), 15, T::Colour::white, true);
    retryContent->setAlignment(Qt::AlignCenter);
    retryContent->setContentsMargins(24, 10, 24, 10);
    // Appended after the style made by `text`, so this background replaces the transparent one
    // while the colour and size stay.
    retryContent->setStyleSheet(retryContent->styleSheet() +
                                u" background: %1; border-radius: 12px;"_s.arg(css(T::Colour::primary)));
    auto* retry = new TapScaleCard(retryContent, T::Motion::cardPress, T::Motion::cardScale);
    retry->setObjectName(u"goalsRetry"_s);
    retry->setAccessibleName(LangService::t(u"common_retry"_s));
    retry->setAction([this] { _loadGoals(); });
    auto* errorTitle = text(LangService::t(u"error_connection_failed"_s), 18, T::Colour::text, true);
    auto* errorText = text(LangService::t(u"error_check_network"_s), 14, T::Colour::muted);
    errorText->setWordWrap(true);
    errorText->setAlignment(Qt::AlignCenter);
    auto* errorView =
        new ErrorView(ErrorView::Look{.textAlignment = Qt::AlignCenter},
                      ErrorView::Parts{.badge = glyph(T::Icon::noConnection, 48, T::Colour::muted),
                                       .title = errorTitle,
                                       .text = errorText,
                                       .retry = retry},
                      m_body);
    errorView->setObjectName(u"goalsError"_s);
    m_errorView = errorView;
    m_body->addWidget(m_errorView);

    m_emptyView = new QWidget(m_body);
    m_emptyView->setObjectName(u"goalsEmpty"_s);
    auto* empty = new QVBoxLayout(m_emptyView);
    empty->addStretch(1);
    empty->addWidget(glyph(T::Icon::flag, 56, T::Colour::primary), 0, Qt::AlignCenter);
    empty->addWidget(text(LangService::t(u"goal_empty_title"_s), 19, T::Colour::text, true), 0,
                     Qt::AlignCenter);
    auto* emptyText = text(LangService::t(u"goal_empty_subtitle"_s), 14, T::Colour::muted);
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyText);
    auto* createContent = text(IconFont::glyph(T::Icon::plus) + u"  "_s + LangService::t(u"goal_create"_s),
                               15, T::Colour::white, true);
    createContent->setFont(IconFont::font(15));
    createContent->setContentsMargins(24, 12, 24, 12);
    createContent->setStyleSheet(createContent->styleSheet() +
                                 u" background: %1; border-radius: 14px;"_s.arg(css(T::Colour::primary)));
    auto* create = new TapScaleCard(createContent, T::Motion::cardPress, T::Motion::cardScale, m_emptyView);
    create->setObjectName(u"goalsEmptyCreate"_s);
    create->setAccessibleName(LangService::t(u"goal_create"_s));
    create->setAction([this] { _openGoalSheet(); });
    empty->addWidget(create, 0, Qt::AlignCenter);
    empty->addStretch(1);
    m_body->addWidget(m_emptyView);

    auto* listPage = new QWidget(m_body);
    auto* listColumn = new QVBoxLayout(listPage);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    auto* summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(16, 16, 16, 4);
    summaryRow->addWidget(buildSummary());
    listColumn->addLayout(summaryRow);
    // The motion object and the model come before the view because its constructor takes both.
    // They belong to the page, not to the list page inside the stack.
    m_motion = new GoalCardMotion(T::Motion::cardPress, T::Motion::cardScale, T::Motion::bar, this);
    m_model = new GoalsModel(this, this);
    m_model->setToday(m_clock.now().date());
    m_view = new GoalsListView(m_model, m_motion, T::Size::fab + 40, listPage);
    m_view->setObjectName(u"goalsList"_s);
    m_view->setAccessibleName(LangService::t(u"goal_title"_s));
    connect(m_model, &GoalsModel::moreWanted, this, [this] { startGuarded(this, loadMore(), {}); });
    // The view sends an id rather than a goal, as the list may have been replaced since the row
    // was drawn. An id that is no longer in the model gives a null pointer and the request is
    // ignored.
    connect(m_view, &GoalsListView::editRequested, this, [this](const QString& id) {
        if (const Goal* goal = m_model->goalById(id))
            _openGoalSheet(*goal);
    });
    connect(m_view, &GoalsListView::addMoneyRequested, this, [this](const QString& id) {
        if (const Goal* goal = m_model->goalById(id))
            _showAddMoneyDialog(*goal);
    });
    // The row stays swiped open while the question is on screen, so each way out has to reset it:
    // the goal no longer in the model, the answer no and the answer yes.
    connect(m_view, &GoalsListView::deleteRequested, this, [this](const QString& id) {
        const Goal* goal = m_model->goalById(id);
        if (!goal) {
            m_view->resetSwipe(id);
            return;
        }
        // The goal is copied into the callback because a reload can replace the model's list
        // before the user answers, which would leave the pointer from `goalById` dangling. The
        // page may be gone by then too, hence the `QPointer`.
        askToDelete(*goal, [self = QPointer<Goals>(this), goal = *goal](bool confirmed) {
            if (!self)
                return;
            self->m_view->resetSwipe(goal.id());
            if (confirmed)
                self->_deleteGoal(goal);
        });
    });
    m_refresh = new PullToRefresh(m_view, listPage);
    connect(m_refresh, &PullToRefresh::refreshRequested, this, [this] { _loadGoals(); });
    listColumn->addWidget(m_refresh, 1);
    m_listPage = listPage;
    m_body->addWidget(listPage);

    m_fab = new PremiumFab(T::Icon::plus, LangService::t(u"goal_new"_s), this);
    m_fab->setObjectName(u"goalsAdd"_s);
    m_fab->setAction([this] { _openGoalSheet(); });
    // The button is a child of the page but not in its layout, so it floats over the stack and has
    // to be raised above it.
    m_fab->raise();

    // Money text appears in two places, the total in the summary card and the rows of the list;
    // `showBody` rewrites the first and `refreshTexts` is asked for the second.
    CurrencyProvider::of(this, [this] {
        showBody();
        m_model->refreshTexts();
    });
    // A reported change to the goals table goes through `StaleReload`, whose action is a quiet
    // load, so the list stays on screen instead of giving way to the spinner.
    auto* changes = new TableChanges(m_service.client(), {u"goals"_s}, this);
    m_stale = new StaleReload(this, [this] { startGuarded(this, load(true), {}); });
    connect(changes, &TableChanges::changed, m_stale, &StaleReload::markStale);

    _loadGoals();
}

const QList<Goal>& Goals::goals() const {
    return m_model->goals();
}

// Makes the tokens of running loads out of date. Coroutines that resume after this also find their
// `QPointer` empty and return before they touch a member.
Goals::~Goals() {
    m_loads.invalidate();
}

QWidget* Goals::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(u"goalsHeader"_s);
    header->setFixedHeight(T::Size::headerHeight);
    // A plain QWidget does not paint a style sheet background unless this attribute is set, and
    // the gradient would be missing.
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(
        u"QWidget#goalsHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
        " stop:0 %1, stop:1 %2); }"_s.arg(css(T::Colour::headerTop), css(T::Colour::headerBottom)));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(16, 12, 16, 12);
    auto* row = new QHBoxLayout;
    QToolButton* back = Navigator::createBackButton(this);
    back->setParent(header);
    back->setObjectName(u"goalsBack"_s);
    back->setAccessibleName(LangService::t(u"goal_back"_s));
    back->setStyleSheet(u"QToolButton { color: %1; background: transparent; border: none; }"_s.arg(
        css(T::Colour::headerText)));
    row->addWidget(back);
    row->addWidget(text(LangService::t(u"goal_title"_s), 22, T::Colour::headerText, true), 1);
    m_count = text(QString(), 13, T::Colour::headerText, true, header);
    m_count->setObjectName(u"goalsCount"_s);
    m_count->setStyleSheet(m_count->styleSheet() +
                           u" background: %1; border-radius: 10px; padding: 3px 10px;"_s.arg(
                               css(ThemePalette::withAlpha(T::Colour::white, 0x26))));
    // There is no figure to show yet; `showBody` reveals the badge once goals are there.
    m_count->hide();
    row->addWidget(m_count);
    column->addLayout(row);
    auto* line = new QHBoxLayout;
    line->addWidget(text(u"●"_s, 10, T::Colour::headerDot));
    auto* date = text(LangService::locale().toString(m_clock.now().date(), u"ddd, MMM d"_s) + u" · "_s +
                          LangService::t(u"goal_appbar_subtitle"_s),
                      13, T::Colour::headerSubtext);
    date->setObjectName(u"goalsDate"_s);
    line->addWidget(date, 1);
    column->addLayout(line);
    return header;
}

// Places the add button by hand, 20 px from the bottom and from the trailing side. With a page 400
// wide and a button 56 wide, x is 400 - 56 - 20 = 324 from left to right, and 20 from right to
// left.
void Goals::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int margin = 20;
    const int x = layoutDirection() == Qt::RightToLeft ? margin : width() - m_fab->width() - margin;
    m_fab->move(x, height() - m_fab->height() - margin);
    m_fab->raise();
}

// Setting the same id again does nothing. A new id starts a full load, whose fresh token also
// discards an answer still on its way for the previous workspace.
void Goals::setWorkspaceId(qint64 workspaceId) {
    if (workspaceId == m_workspaceId)
        return;
    m_workspaceId = workspaceId;
    _loadGoals();
}

// The full load with spinner, used at the start, on retry, on pull to refresh and on a change of
// workspace.
void Goals::_loadGoals() {
    startGuarded(this, load(false), {});
}

// Reads the goals and their summary and replaces what is shown. A full load shows the spinner
// first and the error page on failure; a quiet one leaves the current page up while it reads and
// keeps it if the read fails.
QCoro::Task<void> Goals::load(bool quiet) {
    QPointer<Goals> self(this);
    // Taking the next token outdates every load and every `loadMore` that is still waiting, so the
    // latest call decides what is shown.
    const LoadGeneration::Token token = m_loads.next();
    if (!quiet) {
        m_loading = true;
        m_error.clear();
        showBody();
    }
    // Copied before the first wait, because the page can be destroyed or get another workspace
    // while the coroutine is suspended; both reads below then still ask for the same workspace.
    const GoalsService service = m_service;
    const qint64 workspace = m_workspaceId;
    // A quiet reload reads again as many goals as are shown, so the list keeps its length.
    const qint64 count =
        quiet ? std::max<qint64>(m_model->goals().size(), GoalsService::pageSize) : GoalsService::pageSize;
    QList<Goal> goals;
    GoalsSummary summary;
    QString failure;
    try {
        // Both reads have to succeed. If the summary fails, the goals already read are dropped as
        // well, so the list and the figures do not come from different loads.
        goals = co_await service.getFirstGoals(workspace, count);
        summary = co_await service.getSummary(workspace);
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // `self` is tested first since `m_loads` is a member of the page. An outdated load leaves
    // without clearing `m_loading` or emitting `settled`; the newer load does that.
    if (!self || !m_loads.isCurrent(token))
        co_return;
    m_loading = false;
    m_refresh->endRefresh();
    // A `loadMore` that this load overtook returns without clearing its fetching mark, so it is
    // cleared here.
    m_model->setFetching(false);
    if (failure.isEmpty()) {
        m_model->setToday(m_clock.now().date());
        // A quiet reload with nothing new keeps the rows (and the focus on them) as they are.
        const bool same = quiet && m_error.isEmpty() && goals == m_model->goals() && summary == m_summary;
        // This comes after `same` is worked out, which still needs the old error and the old
        // summary. With an error on screen `same` is false, so a quiet success fills the model
        // again.
        m_error.clear();
        m_summary = summary;
        if (!same) {
            // The current row is remembered by goal id, because the reload can move the goal to
            // another row. If the goal is gone, `rowOf` gives a negative number and no row is
            // selected.
            const QString current = m_view->currentIndex().data(GoalsModel::GoalIdRole).toString();
            // More pages are expected only when the read came back full and the total is larger.
            // Asking for 20 and getting 20 of 45 means more; 20 of 20 or 19 of 45 ends the list.
            const bool more = goals.size() == count && goals.size() < summary.total;
            m_model->setSummary(summary);
            m_model->setGoals(goals, more);
            if (const int row = m_model->rowOf(current); row >= 0)
                m_view->setCurrentIndex(m_model->index(row));
        }
    } else if (!quiet) {
        m_error = failure;
    }
    showBody();
    // Needs `showBody` to have run, because the entrance animates whichever page is current. Quiet
    // reloads skip it so that the list does not jump under the user.
    if (!quiet && failure.isEmpty())
        playEntrance();
    emit settled();
}

// Reads the page after the last shown goal and appends it. It takes the current token rather than
// a new one, so it never cancels a load, while a load started meanwhile cancels it.
QCoro::Task<void> Goals::loadMore() {
    QPointer<Goals> self(this);
    // A full or quiet load meanwhile replaces the list, and this page with it.
    const LoadGeneration::Token token = m_loads.current();
    m_model->setFetching(true);
    const GoalsService service = m_service;
    // The shown goals set the offset. With pages of 20 and a total of 45, the second page starts
    // at 20 and reaches 40, so more is expected; the third starts at 40, brings 5, is not full and
    // ends the list.
    const qint64 offset = m_model->goals().size();
    QList<Goal> page;
    bool failed = false;
    try {
        page = co_await service.getGoalsPage(m_workspaceId, offset);
    } catch (...) {
        failed = true;
    }
    if (!self || !m_loads.isCurrent(token))
        co_return;
    m_model->setFetching(false);
    // A page that failed is asked again at the next scroll to the end.
    if (!failed)
        m_model->appendGoals(page,
                             page.size() == GoalsService::pageSize && offset + page.size() < m_summary.total);
    emit settled();
}

void Goals::playEntrance() {
    // The loaded body fades in over 600 ms while it rises from 4 % of its height below its place.
    m_entrance.stop();
    // One animation object serves every entrance. Without this the previous lambda would run again
    // with its own `fade`, which may already have been deleted.
    m_entrance.disconnect(this);
    QWidget* const body = m_body->currentWidget();
    if (!Navigator::animationsEnabled() || !body)
        return;
    auto* fade = new QGraphicsOpacityEffect(body);
    fade->setOpacity(0);
    // The widget takes ownership of the effect, and setting another or a null one deletes it. That
    // is why the last step below returns without using `fade` again.
    body->setGraphicsEffect(fade);
    const QPoint place = body->pos();
    // For a body 600 high the rise is 24 px. Halfway through, the opacity is 0.75 and the slide is
    // 1 - 0.875 = 0.125, so the page is 3 px below its place.
    const int rise = int(std::lround(body->height() * 0.04));
    m_entrance.setDuration(600);
    m_entrance.setStartValue(0.0);
    m_entrance.setEndValue(1.0);
    connect(&m_entrance, &QVariantAnimation::valueChanged, this,
            [body, fade, place, rise](const QVariant& value) {
                const double t = value.toDouble();
                if (t >= 1) {
                    body->setGraphicsEffect(nullptr);
                    body->move(place);
                    return;
                }
                fade->setOpacity(QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t));
                const double slide = 1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
                body->move(place + QPoint(0, int(std::lround(rise * slide))));
            });
    m_entrance.start();
}

// Quiet, so the list stays visible while order, figures and paging are read again from the
// service.
void Goals::refreshAfterChange() {
    startGuarded(this, load(true), {});
}

// Chooses the page in a fixed order: loading, then error, then empty, then list. It reads only
// stored state, so it can be called after any change to the model, the summary or the currency.
void Goals::showBody() {
    if (m_loading) {
        m_count->hide();
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    // The count badge needs no hiding here: an error is set only by a full load, and that load hid
    // the badge when it started.
    if (!m_error.isEmpty()) {
        m_body->setCurrentWidget(m_errorView);
        return;
    }
    const bool empty = m_model->goals().isEmpty();
    m_count->setVisible(!empty);
    // Uses the total from the summary, as the model may hold just the first pages. After a delete
    // it therefore keeps the old number until the reload brings a new summary.
    m_count->setText(countText(m_summary.total));
    if (empty) {
        m_body->setCurrentWidget(m_emptyView);
        return;
    }
    const MoneyFormat fmt = CurrencyProvider::of(this).fmt();
    m_activeCount->setText(LangService::locale().toString(m_summary.active()));
    m_completedCount->setText(LangService::locale().toString(m_summary.completed));
    // A summary without a target shows the placeholder instead of a zero amount.
    m_totalTarget->setText(m_summary.target ? fmt.format(m_summary.target->amount()) : MoneyFormat::noAmount);
    m_body->setCurrentWidget(m_listPage);
}

// Builds the card and stores its three figure labels, which stay blank until `showBody` fills
// them.
QWidget* Goals::buildSummary() {
    auto* card = cardFrame(this, false);
    card->setObjectName(u"goalsSummary"_s);
    card->setStyleSheet(
        u"QFrame#goalsSummary { background: %1; border: 1px solid %2; border-radius: %3px; }"_s.arg(
            css(T::Colour::surface), css(T::Colour::border), QString::number(T::Size::cardRadius)));
    card->setMaximumWidth(T::Size::contentMaxWidth);
    auto* row = new QHBoxLayout(card);
    // Adds a column of icon, figure and caption and returns the figure label. The row is empty for
    // the first chip, so three chips get two lines; the equal stretch gives them the same share of
    // the width.
    const auto chip = [&](const QString& name, char32_t icon, QRgb colour, const QString& label) {
        // The chips are parted by thin lines.
        if (row->count() > 0) {
            auto* line = new QFrame(card);
            line->setFixedWidth(1);
            line->setStyleSheet(u"background: %1;"_s.arg(css(T::Colour::border)));
            row->addWidget(line);
        }
        auto* box = new QVBoxLayout;
        box->addWidget(glyph(icon, 20, colour), 0, Qt::AlignCenter);
        QLabel* figure = text(QString(), 17, colour, true);
        figure->setObjectName(name);
        figure->setAlignment(Qt::AlignCenter);
        box->addWidget(figure);
        QLabel* caption = text(label, 12, T::Colour::muted);
        caption->setAlignment(Qt::AlignCenter);
        box->addWidget(caption);
        row->addLayout(box, 1);
        return figure;
    };
    m_activeCount =
        chip(u"goalsActiveCount"_s, T::Icon::activeMark, T::Colour::middle, LangService::t(u"goal_active"_s));
    m_completedCount =
        chip(u"goalsCompletedCount"_s, T::Icon::check, T::Colour::done, LangService::t(u"goal_completed"_s));
    m_totalTarget =
        chip(u"goalsTotalTarget"_s, T::Icon::savings, T::Colour::primary, LangService::t(u"goal_target"_s));
    return card;
}

// Joins the title in by concatenation, so a title containing "%1" stays as typed. The answer goes
// to `done`, and the deleting itself is left to the caller.
void Goals::askToDelete(const Goal& goal, std::function<void(bool)> done) {
    Dialogs::confirmDelete(this, LangService::t(u"goal_delete_confirm_title"_s),
                           LangService::t(u"goal_delete_confirm_body_prefix"_s) + u" \""_s + goal.title() +
                               u"\"? "_s + LangService::t(u"goal_delete_confirm_body_suffix"_s),
                           LangService::t(u"common_delete"_s), LangService::t(u"common_cancel"_s),
                           std::move(done));
}

// Opens the sheet for a new goal when `existing` is empty and for an edit otherwise. Both use the
// same form; only the service call and the delete button differ.
void Goals::_openGoalSheet(std::optional<Goal> existing) {
    QPointer<Goals> self(this);
    // The service and workspace are copied, so the save goes to the workspace the sheet was opened
    // for, even if the page has changed or gone; `self` guards only the refresh. An exception
    // skips the refresh and reaches the sheet. The captures live in the closure, not in the
    // coroutine, so the closure has to stay alive until the task ends.
    GoalSheet::SavedFn onSaved = [self, existing, service = m_service, workspace = m_workspaceId](
                                     QString title, double target,
                                     std::optional<QDate> deadline) -> QCoro::Task<void> {
        if (!existing) {
            const Goal created = co_await service.createGoal(workspace, title, target, deadline);
            if (self)
                self->refreshAfterChange();
            Q_UNUSED(created);
            co_return;
        }
        // The last argument is true when the form has no deadline, which tells a removed deadline
        // apart from one merely left out.
        const Goal stored =
            co_await service.updateGoal(existing->copyWith(title, target, deadline, !deadline));
        if (self)
            self->refreshAfterChange();
        Q_UNUSED(stored);
    };
    // Stays empty for a new goal, which has nothing to delete.
    std::function<void()> onDelete;
    if (existing)
        onDelete = [self, goal = *existing] {
            if (self)
                self->_deleteGoal(goal);
        };
    auto* sheet = new GoalSheet(existing, std::move(onSaved), std::move(onDelete), m_clock.now().date());
    BottomSheetOptions options;
    options.draggable = true;
    options.minFraction = 0.4;
    options.initialFraction = 0.62;
    options.maxFraction = 0.92;
    BottomSheet* shown = BottomSheet::show(this, sheet, options);
    // The sheet is held weakly because this check can be asked after it is gone; the answer is
    // then that nothing would be lost.
    shown->setUnsavedInput([sheet = QPointer<GoalSheet>(sheet)] { return sheet && sheet->hasUnsavedInput(); },
                           BottomSheetDiscardQuestion{LangService::t(u"common_discard_title"_s),
                                                      LangService::t(u"common_discard_text"_s),
                                                      LangService::t(u"common_discard"_s),
                                                      LangService::t(u"common_keep_editing"_s)});
}

// `open` returns at once, so everything the dialog needs later is captured or owned by it. It
// deletes itself on closing, and the field and buttons go with it.
void Goals::_showAddMoneyDialog(const Goal& goal) {
    const MoneyFormat fmt = CurrencyProvider::of(this).fmt();
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"goalAddMoneyDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(LangService::t(u"goal_add_money"_s));
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(glyph(T::Icon::savings, 28, T::Colour::primary), 0, Qt::AlignCenter);
    column->addWidget(text(LangService::t(u"goal_add_money"_s), 18, T::Colour::text, true), 0,
                      Qt::AlignCenter);
    column->addWidget(text(goal.title(), 13, T::Colour::muted), 0, Qt::AlignCenter);
    auto* chips = new QHBoxLayout;
    chips->addWidget(
        text(LangService::t(u"goal_saved"_s).toUpper() + u"\n"_s + fmt.formatExact(goal.currentAmount()), 13,
             T::Colour::done, true));
    chips->addWidget(
        text(LangService::t(u"goal_remaining"_s).toUpper() + u"\n"_s + fmt.formatExact(goal.remaining()), 13,
             T::Colour::middle, true));
    column->addLayout(chips);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(
        text(CurrencyProvider::of(this).prefs().currencySymbol() + u" "_s, 15, T::Colour::text));
    auto* field = new QLineEdit(dialog);
    field->setObjectName(u"goalAddMoneyAmount"_s);
    field->setPlaceholderText(LangService::t(u"goal_amount_hint"_s));
    field->setValidator(new AmountValidator(fmt.locale(), false, field));
    field->setAccessibleName(LangService::t(u"goal_add_money"_s));
    fieldRow->addWidget(field, 1);
    column->addLayout(fieldRow);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(LangService::t(u"common_cancel"_s), dialog);
    cancel->setObjectName(u"goalAddMoneyCancel"_s);
    auto* confirm = new QPushButton(LangService::t(u"goal_add"_s), dialog);
    confirm->setObjectName(u"goalAddMoneyConfirm"_s);
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // Takes a copy of the goal, as the reference passed in points into the model's list and a
    // reload can replace that while the dialog is open. The dialog has already been accepted when
    // the amount is checked, so a bad entry is reported by a snack bar on the page.
    connect(dialog, &QDialog::accepted, this, [this, field, goal] {
        const std::optional<Money> amount =
            AmountValidator::read(field->text().trimmed(), CurrencyProvider::of(this).fmt().locale());
        // Unreadable input gives no amount and is caught first; zero and negative amounts are
        // refused by their cents.
        if (!amount || amount->cents() <= 0) {
            _showSnack(LangService::t(u"error_enter_valid_amount"_s), true);
            return;
        }
        startGuarded(this, addMoney(goal, amount->amount()), {});
    });
    dialog->open();
    field->setFocus();
}

// The goal is taken by value because the coroutine outlives the caller's variable. An empty
// `stored` after the wait marks failure.
QCoro::Task<void> Goals::addMoney(Goal goal, double amount) {
    QPointer<Goals> self(this);
    const GoalsService service = m_service;
    const bool wasCompleted = goal.isCompleted();
    std::optional<Goal> stored;
    QString failure;
    try {
        stored = co_await service.addMoney(goal.id(), amount);
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return;
    // A failure emits `settled` itself since no reload follows; on success the reload emits it.
    if (!stored) {
        _showSnack(LangService::t(u"error_could_not_add_money"_s) + u": "_s + failure, true);
        emit settled();
        co_return;
    }
    // Congratulates only when this payment completed the goal. Adding to a goal that was complete
    // before gives no second notice.
    if (stored->isCompleted() && !wasCompleted)
        _showSnack(u"🎉 \""_s + stored->title() + u"\" "_s + LangService::t(u"goal_completed_exclaim"_s));
    // The goal may move to the other part of the list, and the figures change: read them again.
    refreshAfterChange();
}

// Takes the goal off the list before the service answers. `goal` is still used after `setGoals`
// has replaced the list, so it must not refer into the model; both callers pass their own copy.
void Goals::_deleteGoal(const Goal& goal) {
    QList<Goal> left = m_model->goals();
    left.removeIf([&goal](const Goal& each) { return each.id() == goal.id(); });
    m_model->setGoals(left, m_model->hasMore());
    // Switches to the empty page when the last shown goal was removed.
    showBody();
    startGuarded(this, remove(goal), {});
}

// Deletes in the service. Success reloads quietly to correct the figures; failure puts the goal
// back into the list as it stands now, not as it stood when the delete began.
QCoro::Task<void> Goals::remove(Goal goal) {
    QPointer<Goals> self(this);
    const GoalsService service = m_service;
    bool failed = false;
    try {
        co_await service.deleteGoal(goal.id());
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (!failed) {
        refreshAfterChange();
        co_return;
    }
    // It comes back at the top of its part of the list, where the user looks for it first.
    QList<Goal> goals = m_model->goals();
    // Active goals are expected before completed ones. With two active and two completed goals, a
    // returning active goal goes to index 0 and a completed one to index 2; with no completed
    // goals it goes to the end.
    qsizetype at = 0;
    if (goal.isCompleted()) {
        while (at < goals.size() && !goals.at(at).isCompleted())
            ++at;
    }
    goals.insert(at, goal);
    m_model->setGoals(goals, m_model->hasMore());
    // Brings the list page back if the removal had emptied it.
    showBody();
    _showSnack(LangService::t(u"error_could_not_delete_goal"_s), true);
    emit settled();
}

// Errors and ordinary notices look alike except for the colour of the dot.
void Goals::_showSnack(const QString& message, bool isError) {
    SnackBarOptions options;
    options.duration = T::Motion::notice;
    options.dot = QColor::fromRgb(isError ? T::Colour::low : T::Colour::primary);
    SnackBar::showStyled(this, message, QColor::fromRgb(T::Colour::surface), QColor::fromRgb(T::Colour::text),
                         12, options);
}
