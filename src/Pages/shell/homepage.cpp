#include "Pages/shell/homepage.h"

#include "Home/home.h"
#include "Pages/planning/tasks/tasks_page.h"
#include "Pages/records/records_page.h"
#include "Pages/reports/reports_page.h"
#include "Pages/shell/finance_nav_bar.h"
#include "Pages/shell/shell_tab_theme.h"
#include "Pages/shell/tab_placeholder.h"
#include "Pages/stock/shell/home_stock_page.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/snack_bar.h"
#include "services/lang_service.h"
#include "services/workspace_service.h"

#include <algorithm>

#include <QDebug>
#include <QPointer>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
namespace T = ShellTheme::Shell;

namespace {

// The six tab pages, in bar order. Each area replaces its placeholder here when it lands.
QWidget* makeTab(int index) {
    const NavItem& item = FinanceNavBar::allItems().at(index);
    switch (index) {
    case 0:
        return new Home;
    case homepage::kTasksTab:
        return new TasksPage(0, false);
    case 2:
        return new RecordsPage(0, false);
    case homepage::kReportsTab:
        return new ReportsPage(0);
    case homepage::kShopTab:
        return new HomeStockPage;
    default:
        return new TabPlaceholder(item.labelKey, item.icon);
    }
}

} // namespace

homepage::homepage(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
    , m_navBar(new FinanceNavBar(this)) {
    setObjectName(u"homepage"_s);
    setAutoFillBackground(true);
    QPalette light = palette();
    light.setColor(QPalette::Window, QColor::fromRgba(T::background));
    setPalette(light);
    m_stack->setObjectName(u"homepageStack"_s);

    // Every page is built now and kept: each starts its first load when the shell is first shown,
    // whatever tab is selected, and keeps its state while hidden.
    for (int i = 0; i < kTabCount; ++i) {
        QWidget* page = makeTab(i);
        m_pages.append(page);
        m_stack->addWidget(page);
        wireTab(i);
    }
    connect(m_navBar, &FinanceNavBar::tapped, this, &homepage::_changePage);
    m_navBar->raise();
    applyState();
    connect(&LangService::langNotifier(), &LangNotifier::changed, this, &homepage::retranslate);

    runGuarded(this, [this] { return _loadWorkspaces(); }, {});
}

homepage::~homepage() = default;

QWidget* homepage::page(int index) const {
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

QCoro::Task<void> homepage::_loadWorkspaces() {
    QPointer<homepage> self(this);
    QString error;
    try {
        const QList<Workspace> workspaces = co_await WorkspaceService().getWorkspaces();
        const QMap<QString, qint64> ids = WorkspaceService::getWorkspaceIds(workspaces);
        if (!self)
            co_return;
        m_personalWorkspaceId = ids.value(u"personal"_s);
        m_businessWorkspaceId = ids.value(u"business"_s);
        m_activeWorkspaceId = m_businessWorkspaceId;
        m_isBusiness = true;
        m_loadingWorkspaces = false;
        applyState();
        emit workspacesLoaded();
        co_return;
    } catch (...) {
        error = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return;
    // No retry: the ids stay 0 on the personal side.
    m_loadingWorkspaces = false;
    applyState();
    qDebug().noquote() << u"❌ "_s + loadFailedPrefix + error;
    if (SnackBar* bar = SnackBar::show(this, loadFailedPrefix + error)) {
        QPalette red = bar->palette();
        red.setColor(QPalette::Window, QColor::fromRgba(T::errorSnack));
        red.setColor(QPalette::WindowText, QColor::fromRgba(T::errorSnackText));
        bar->setPalette(red);
    }
    emit workspacesLoaded();
}

void homepage::_switchWorkspace(bool business) {
    // selection-click haptic: no such feedback on the desktop
    m_isBusiness = business;
    m_activeWorkspaceId = business ? m_businessWorkspaceId : m_personalWorkspaceId;
    if (!business && m_currentIndex == kShopTab)
        m_currentIndex = 0;
    applyState();
}

void homepage::_changePage(int index) {
    // light-impact haptic: no such feedback on the desktop
    if (index < 0 || index >= kTabCount)
        return;
    m_currentIndex = index;
    applyState();
}

void homepage::applyState() {
    // Each page built per workspace reloads only when the id it is handed changes.
    for (QWidget* page : std::as_const(m_pages)) {
        if (auto* home = qobject_cast<Home*>(page))
            home->setWorkspace(m_activeWorkspaceId, m_isBusiness, m_loadingWorkspaces);
        else if (auto* placeholder = qobject_cast<TabPlaceholder*>(page))
            placeholder->setWorkspace(m_activeWorkspaceId, m_isBusiness, m_loadingWorkspaces);
        else if (auto* tasks = qobject_cast<TasksPage*>(page))
            tasks->setWorkspace(m_activeWorkspaceId, m_isBusiness);
        else if (auto* records = qobject_cast<RecordsPage*>(page))
            records->setWorkspace(m_activeWorkspaceId, m_isBusiness);
        else if (auto* reports = qobject_cast<ReportsPage*>(page))
            reports->setWorkspaceId(m_activeWorkspaceId);
    }
    m_stack->setCurrentIndex(m_currentIndex);
    m_navBar->setBusiness(m_isBusiness);
    m_navBar->setCurrentIndex(m_currentIndex);
}

void homepage::wireTab(int index) {
    if (auto* home = qobject_cast<Home*>(m_pages.at(index))) {
        connect(home, &Home::switchWorkspace, this, &homepage::_switchWorkspace);
        connect(home, &Home::openReports, this, [this] { _changePage(kReportsTab); });
        connect(home, &Home::openTasks, this, [this] { _changePage(kTasksTab); });
        connect(home, &Home::openRecords, this, [this] { _changePage(2); });
    }
}

void homepage::retranslate() {
    for (int i = 0; i < kTabCount; ++i) {
        if (i == kShopTab)
            continue;
        QWidget* old = m_pages.at(i);
        QWidget* page = makeTab(i);
        m_pages[i] = page;
        m_stack->insertWidget(i, page);
        m_stack->removeWidget(old);
        wireTab(i);
        old->hide();
        // Later, not now: the old page may be inside a call of its own.
        old->deleteLater();
    }
    // The new pages take the workspace state and start their loads from it.
    applyState();
}

void homepage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBar();
}

void homepage::placeBar() {
    // The body ends above the floating bar: a page's last row, its profile card or status bar
    // never sits under it.
    const int margin = FinanceNavBar::shadowMargin;
    const int barHeight = m_navBar->sizeHint().height();
    const int barTop = height() - T::barBottomMargin - barHeight + margin;
    m_stack->setGeometry(0, 0, width(), std::max(0, barTop - T::bodyGapAboveBar));
    m_navBar->setGeometry(T::barSideMargin - margin, barTop, width() - 2 * T::barSideMargin + 2 * margin,
                          barHeight);
    m_navBar->raise();
}
