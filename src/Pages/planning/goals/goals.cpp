#include "Pages/planning/goals/goals.h"

#include "Pages/planning/goals/goal_sheet.h"
#include "Pages/planning/goals/goals_theme.h"
#include "Pages/planning/goals/gradient_progress_bar.h"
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
#include "platform/ui/swipe_row.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/table_changes.h"

#include <cmath>

#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = GoalsTheme;

namespace {

QString css(QRgb colour) {
    return QColor::fromRgba(colour).name(QColor::HexArgb);
}

QLabel* text(const QString& value, int size, QRgb colour, bool bold = false, QWidget* parent = nullptr) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(u"color: %1; font-size: %2px; %3 background: transparent;"_s.arg(
        css(colour), QString::number(size), bold ? u"font-weight: 700;"_s : QString()));
    return label;
}

QLabel* glyph(char32_t icon, int size, QRgb colour) {
    auto* label = new QLabel(IconFont::glyph(icon));
    label->setFont(IconFont::font(size));
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(css(colour)));
    return label;
}

QRgb bandColour(Goal::Band band) {
    switch (band) {
    case Goal::Band::Low:
        return T::Colour::low;
    case Goal::Band::Middle:
        return T::Colour::middle;
    case Goal::Band::High:
        break;
    }
    return T::Colour::high;
}

QRgb dueColour(const Goal& goal, const QDate& today) {
    if (goal.isCompleted())
        return T::Colour::done;
    switch (goal.dueOn(today)) {
    case Goal::Due::None:
        return T::Colour::dueNone;
    case Goal::Due::Overdue:
        return T::Colour::low;
    case Goal::Due::Soon:
        return T::Colour::middle;
    case Goal::Due::Later:
        break;
    }
    return T::Colour::dueLater;
}

QString countText(qsizetype count) {
    return QString::number(count) + u" "_s +
           LangService::t(count == 1 ? u"goal_singular"_s : u"goal_plural"_s);
}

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

Goals::Goals(qint64 workspaceId, QWidget* parent)
    : Goals(workspaceId, GoalsService(), systemClock(), parent) {}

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

    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"goalsList"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listContent = new QWidget;
    m_listContent->setStyleSheet(u"background: transparent;"_s);
    m_listLayout = new QVBoxLayout(m_listContent);
    // Room below the last card, so the floating button never covers it.
    m_listLayout->setContentsMargins(16, 16, 16, T::Size::fab + 40);
    m_listLayout->setSpacing(16);
    scroll->setWidget(m_listContent);
    m_refresh = new PullToRefresh(scroll, m_body);
    connect(m_refresh, &PullToRefresh::refreshRequested, this, [this] { _loadGoals(); });
    m_body->addWidget(m_refresh);

    m_fab = new PremiumFab(T::Icon::plus, LangService::t(u"goal_new"_s), this);
    m_fab->setObjectName(u"goalsAdd"_s);
    m_fab->setAction([this] { _openGoalSheet(); });
    m_fab->raise();

    CurrencyProvider::of(this, [this] { showBody(); });
    auto* changes = new TableChanges(m_service.client(), {u"goals"_s}, this);
    m_stale = new StaleReload(this, [this] { startGuarded(this, load(true), {}); });
    connect(changes, &TableChanges::changed, m_stale, &StaleReload::markStale);

    _loadGoals();
}

Goals::~Goals() {
    m_loads.invalidate();
}

QWidget* Goals::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(u"goalsHeader"_s);
    header->setFixedHeight(T::Size::headerHeight);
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
    back->setArrowType(Qt::NoArrow);
    back->setText(IconFont::glyph(T::Icon::back));
    back->setFont(IconFont::font(20));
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

void Goals::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int margin = 20;
    const int x = layoutDirection() == Qt::RightToLeft ? margin : width() - m_fab->width() - margin;
    m_fab->move(x, height() - m_fab->height() - margin);
    m_fab->raise();
}

void Goals::setWorkspaceId(qint64 workspaceId) {
    if (workspaceId == m_workspaceId)
        return;
    m_workspaceId = workspaceId;
    _loadGoals();
}

void Goals::_loadGoals() {
    startGuarded(this, load(false), {});
}

QCoro::Task<void> Goals::load(bool quiet) {
    QPointer<Goals> self(this);
    const LoadGeneration::Token token = m_loads.next();
    if (!quiet) {
        m_loading = true;
        m_error.clear();
        showBody();
    }
    const GoalsService service = m_service;
    const qint64 workspace = m_workspaceId;
    QList<Goal> goals;
    QString failure;
    try {
        goals = co_await service.getGoals(workspace);
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self || !m_loads.isCurrent(token))
        co_return;
    m_loading = false;
    m_refresh->endRefresh();
    if (failure.isEmpty()) {
        m_goals = goals;
        m_error.clear();
    } else if (!quiet) {
        m_error = failure;
    }
    showBody();
    emit settled();
}

void Goals::showBody() {
    if (m_loading) {
        m_count->hide();
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    if (!m_error.isEmpty()) {
        m_body->setCurrentWidget(m_errorView);
        return;
    }
    m_count->setVisible(!m_goals.isEmpty());
    m_count->setText(countText(m_goals.size()));
    if (m_goals.isEmpty()) {
        m_body->setCurrentWidget(m_emptyView);
        return;
    }
    rebuildList();
    m_body->setCurrentWidget(m_refresh);
}

void Goals::rebuildList() {
    // Bars of goals shown before go on from where they were.
    m_shownFractions.clear();
    for (auto it = m_bars.begin(); it != m_bars.end(); ++it) {
        if (it.value())
            m_shownFractions.insert(it.key(), it.value()->fraction());
    }
    m_bars.clear();
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QList<Goal> active;
    QList<Goal> completed;
    for (const Goal& goal : m_goals)
        (goal.isCompleted() ? completed : active).append(goal);
    m_listLayout->addWidget(buildSummary());
    if (!active.isEmpty())
        m_listLayout->addWidget(buildSection(false, active));
    if (!completed.isEmpty())
        m_listLayout->addWidget(buildSection(true, completed));
    m_listLayout->addStretch(1);
}

QWidget* Goals::buildSummary() {
    const MoneyFormat fmt = CurrencyProvider::of(this).fmt();
    qsizetype activeCount = 0;
    Money total;
    bool totalFits = true;
    for (const Goal& goal : m_goals) {
        activeCount += goal.isCompleted() ? 0 : 1;
        const std::optional<Money> target = Money::tryFromAmount(goal.targetAmount());
        const std::optional<Money> sum = target ? total.checkedAdd(*target) : std::nullopt;
        if (!sum)
            totalFits = false;
        else
            total = *sum;
    }
    auto* card = cardFrame(m_listContent, false);
    card->setObjectName(u"goalsSummary"_s);
    card->setStyleSheet(
        u"QFrame#goalsSummary { background: %1; border: 1px solid %2; border-radius: %3px; }"_s.arg(
            css(T::Colour::surface), css(T::Colour::border), QString::number(T::Size::cardRadius)));
    auto* row = new QHBoxLayout(card);
    const auto chip = [&](const QString& name, char32_t icon, QRgb colour, const QString& value,
                          const QString& label) {
        auto* box = new QVBoxLayout;
        box->addWidget(glyph(icon, 20, colour), 0, Qt::AlignCenter);
        QLabel* figure = text(value, 17, colour, true);
        figure->setObjectName(name);
        figure->setAlignment(Qt::AlignCenter);
        box->addWidget(figure);
        QLabel* caption = text(label, 12, T::Colour::muted);
        caption->setAlignment(Qt::AlignCenter);
        box->addWidget(caption);
        row->addLayout(box, 1);
    };
    chip(u"goalsActiveCount"_s, T::Icon::activeMark, T::Colour::middle,
         LangService::locale().toString(qint64(activeCount)), LangService::t(u"goal_active"_s));
    chip(u"goalsCompletedCount"_s, T::Icon::check, T::Colour::done,
         LangService::locale().toString(qint64(m_goals.size() - activeCount)),
         LangService::t(u"goal_completed"_s));
    chip(u"goalsTotalTarget"_s, T::Icon::savings, T::Colour::primary,
         totalFits ? fmt.format(total.amount()) : MoneyFormat::noAmount, LangService::t(u"goal_target"_s));
    return card;
}

QWidget* Goals::buildSection(bool completed, const QList<Goal>& goals) {
    auto* section = new QWidget(m_listContent);
    section->setObjectName(completed ? u"goalsCompletedSection"_s : u"goalsActiveSection"_s);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* title = new QHBoxLayout;
    title->addWidget(glyph(completed ? T::Icon::trophy : T::Icon::flag, 20,
                           completed ? T::Colour::done : T::Colour::primary));
    title->addWidget(text(LangService::t(completed ? u"goal_completed"_s : u"goal_active_goals"_s), 17,
                          T::Colour::text, true),
                     1);
    title->addWidget(text(countText(goals.size()), 12, T::Colour::muted));
    column->addLayout(title);
    if (!completed) {
        QLabel* hint = text(LangService::t(u"goal_active_hint"_s), 12, T::Colour::muted);
        hint->setWordWrap(true);
        column->addWidget(hint);
    }
    column->addWidget(text(LangService::t(completed ? u"goal_achieved"_s : u"goal_in_progress"_s).toUpper(),
                           11, T::Colour::muted, true));
    for (const Goal& goal : goals)
        column->addWidget(goalCard(goal));
    return section;
}

QWidget* Goals::goalCard(const Goal& goal) {
    const MoneyFormat fmt = CurrencyProvider::of(this).fmt();
    const QDate today = m_clock.now().date();
    const bool completed = goal.isCompleted();
    const QRgb progressColour = bandColour(goal.band());

    QFrame* frame = cardFrame(nullptr, completed);
    auto* frameColumn = new QVBoxLayout(frame);
    frameColumn->setContentsMargins(T::Size::cardRadius / 2, 12, T::Size::cardRadius / 2, 12);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(6, 0, 6, 0);
    auto* first = new QHBoxLayout;
    first->addWidget(
        glyph(completed ? T::Icon::trophy : T::Icon::flag, 22, completed ? T::Colour::high : progressColour));
    auto* titles = new QVBoxLayout;
    titles->addWidget(text(goal.title(), 16, completed ? T::Colour::done : T::Colour::text, true));
    if (goal.deadline()) {
        QLabel* due =
            text(IconFont::glyph(T::Icon::clock) + u" "_s + goal.dueLabel(today), 12, dueColour(goal, today));
        due->setObjectName(u"goalDue"_s);
        due->setProperty("dueColour", QColor::fromRgb(dueColour(goal, today)));
        titles->addWidget(due);
    }
    first->addLayout(titles, 1);
    if (completed) {
        QLabel* done = text(IconFont::glyph(T::Icon::check) + u" "_s + LangService::t(u"goal_done"_s), 12,
                            T::Colour::done, true);
        done->setObjectName(u"goalDone"_s);
        first->addWidget(done);
    }
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    auto* amounts = new QVBoxLayout;
    amounts->addWidget(text(LangService::t(u"goal_saved"_s), 12, T::Colour::muted));
    QLabel* saved =
        text(fmt.formatExact(goal.currentAmount()), 20, completed ? T::Colour::done : T::Colour::text, true);
    saved->setObjectName(u"goalSaved"_s);
    amounts->addWidget(saved);
    QLabel* of = text(LangService::t(u"goal_of"_s) + u" "_s + fmt.formatExact(goal.targetAmount()), 12,
                      T::Colour::muted);
    of->setObjectName(u"goalTarget"_s);
    amounts->addWidget(of);
    second->addLayout(amounts, 1);
    QLabel* percent = text(LangService::locale().toString(qint64(std::lround(goal.percentage()))) + u"%"_s,
                           13, progressColour, true);
    percent->setObjectName(u"goalPercent"_s);
    percent->setProperty("bandColour", QColor::fromRgb(progressColour));
    second->addWidget(percent, 0, Qt::AlignBottom);
    column->addLayout(second);

    auto* bar = new GradientProgressBar(goal.progress(), QColor::fromRgb(progressColour),
                                        m_shownFractions.value(goal.id(), 0.0));
    bar->setObjectName(u"goalProgress"_s);
    column->addWidget(bar);

    auto* card = new TapScaleCard(body, T::Motion::cardPress, T::Motion::cardScale);
    card->setObjectName(u"goalCard"_s);
    card->setProperty("goalId", goal.id());
    card->setAccessibleName(goal.title());
    // The row takes the mouse, so a drag can swipe it; a click reaches the card through tapped().
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    card->setAction([this, id = goal.id()] {
        for (const Goal& each : m_goals) {
            if (each.id() == id) {
                _openGoalSheet(each);
                return;
            }
        }
    });
    card->installEventFilter(this);
    frameColumn->addWidget(card);

    if (!completed) {
        auto* last = new QHBoxLayout;
        if (goal.remaining() > 0) {
            QLabel* left =
                text(IconFont::glyph(T::Icon::arrowUp) + u" "_s + fmt.formatExact(goal.remaining()) + u" "_s +
                         LangService::t(u"goal_to_go"_s),
                     12, T::Colour::muted);
            left->setObjectName(u"goalRemaining"_s);
            last->addWidget(left, 1);
        } else {
            last->addStretch(1);
        }
        QLabel* addContent =
            text(IconFont::glyph(T::Icon::plus) + u" "_s + LangService::t(u"goal_add_money"_s), 13,
                 T::Colour::white, true);
        addContent->setContentsMargins(12, 6, 12, 6);
        addContent->setStyleSheet(addContent->styleSheet() +
                                  u" background: %1; border-radius: 10px;"_s.arg(css(T::Colour::primary)));
        auto* add = new TapScaleCard(addContent, T::Motion::cardPress, T::Motion::cardScale, frame);
        add->setObjectName(u"goalAddMoney"_s);
        add->setProperty("goalId", goal.id());
        add->setAccessibleName(LangService::t(u"goal_add_money"_s) + u": "_s + goal.title());
        add->setAction([this, id = goal.id()] {
            for (const Goal& each : m_goals) {
                if (each.id() == id) {
                    _showAddMoneyDialog(each);
                    return;
                }
            }
        });
        last->addWidget(add);
        frameColumn->addLayout(last);
    }

    auto* row = new SwipeRow(frame, m_listContent);
    row->setObjectName(u"goalRow"_s);
    row->setProperty("goalId", goal.id());
    row->setDirection(SwipeRow::Direction::EndToStart);
    row->setConfirmDismiss(true);
    QLabel* strip = text(IconFont::glyph(T::Icon::trash) + u" "_s + LangService::t(u"common_delete"_s), 14,
                         T::Colour::white, true);
    strip->setAlignment(Qt::AlignVCenter | Qt::AlignTrailing);
    strip->setContentsMargins(0, 0, 20, 0);
    strip->setStyleSheet(strip->styleSheet() +
                         u" background: %1; border-radius: %2px;"_s.arg(
                             css(T::Colour::low), QString::number(T::Size::cardRadius)));
    row->setBackground(strip);
    if (completed) {
        auto* faded = new QGraphicsOpacityEffect(frame);
        faded->setOpacity(0.8);
        frame->setGraphicsEffect(faded);
    }
    connect(row, &SwipeRow::tapped, card, &QAbstractButton::click);
    QPointer<SwipeRow> guard(row);
    connect(row, &SwipeRow::dismissRequested, this, [this, guard, goal] {
        askToDelete(goal, [guard](bool confirmed) {
            if (guard)
                guard->resolveDismiss(confirmed);
        });
    });
    connect(row, &SwipeRow::dismissed, this, [this, goal] { _deleteGoal(goal); });
    m_bars.insert(goal.id(), bar);
    return row;
}

bool Goals::eventFilter(QObject* watched, QEvent* event) {
    // Delete on a focused card asks as the swipe does.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const QString id = watched->property("goalId").toString();
        for (SwipeRow* row : m_listContent->findChildren<SwipeRow*>(u"goalRow"_s)) {
            if (row->property("goalId").toString() == id) {
                row->requestDismiss();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Goals::askToDelete(const Goal& goal, std::function<void(bool)> done) {
    Dialogs::confirm(this, LangService::t(u"goal_delete_confirm_title"_s),
                     LangService::t(u"goal_delete_confirm_body_prefix"_s) + u" \""_s + goal.title() +
                         u"\"? "_s + LangService::t(u"goal_delete_confirm_body_suffix"_s),
                     LangService::t(u"common_delete"_s), LangService::t(u"common_cancel"_s), std::move(done));
}

void Goals::replace(const Goal& stored) {
    for (Goal& goal : m_goals) {
        if (goal.id() == stored.id()) {
            goal = stored;
            break;
        }
    }
    showBody();
}

void Goals::_openGoalSheet(std::optional<Goal> existing) {
    QPointer<Goals> self(this);
    GoalSheet::SavedFn onSaved = [self, existing, service = m_service, workspace = m_workspaceId](
                                     QString title, double target,
                                     std::optional<QDate> deadline) -> QCoro::Task<void> {
        if (!existing) {
            const Goal created = co_await service.createGoal(workspace, title, target, deadline);
            if (self) {
                self->m_goals.prepend(created);
                self->showBody();
            }
            co_return;
        }
        const Goal stored =
            co_await service.updateGoal(existing->copyWith(title, target, deadline, !deadline));
        if (self)
            self->replace(stored);
    };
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
    shown->setUnsavedInput([sheet = QPointer<GoalSheet>(sheet)] { return sheet && sheet->hasUnsavedInput(); },
                           BottomSheetDiscardQuestion{LangService::t(u"common_discard_title"_s),
                                                      LangService::t(u"common_discard_text"_s),
                                                      LangService::t(u"common_discard"_s),
                                                      LangService::t(u"common_keep_editing"_s)});
}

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
    connect(dialog, &QDialog::accepted, this, [this, field, goal] {
        const std::optional<Money> amount =
            AmountValidator::read(field->text().trimmed(), CurrencyProvider::of(this).fmt().locale());
        if (!amount || amount->cents() <= 0) {
            _showSnack(LangService::t(u"error_enter_valid_amount"_s), true);
            return;
        }
        startGuarded(this, addMoney(goal, amount->amount()), {});
    });
    dialog->open();
    field->setFocus();
}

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
    if (!stored) {
        _showSnack(LangService::t(u"error_could_not_add_money"_s) + u": "_s + failure, true);
        emit settled();
        co_return;
    }
    replace(*stored);
    if (stored->isCompleted() && !wasCompleted)
        _showSnack(u"🎉 \""_s + stored->title() + u"\" "_s + LangService::t(u"goal_completed_exclaim"_s));
    emit settled();
}

void Goals::_deleteGoal(const Goal& goal) {
    m_goals.removeIf([&goal](const Goal& each) { return each.id() == goal.id(); });
    // The row being swiped away is still animating; rebuild once it has gone.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<Goals>(this)] {
            if (self)
                self->showBody();
        },
        Qt::QueuedConnection);
    startGuarded(this, remove(goal), {});
}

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
    if (failed) {
        m_goals.prepend(goal);
        showBody();
        _showSnack(LangService::t(u"error_could_not_delete_goal"_s), true);
    }
    emit settled();
}

void Goals::_showSnack(const QString& message, bool isError) {
    SnackBarOptions options;
    options.duration = T::Motion::notice;
    SnackBar::showStyled(this, message, QColor::fromRgb(T::Colour::surface),
                         QColor::fromRgb(isError ? T::Colour::low : T::Colour::primary), 12, options);
}
