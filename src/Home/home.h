#pragma once

#include "platform/device/clock.h"
#include "platform/ui/load_generation.h"
#include "services/home/home_figures.h"
#include "services/home/home_service.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BottomSheet;
class ProfileDrawer;
class PullToRefresh;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;
class StaleReload;

// The first tab of the shell: today's figures of the active workspace, quick entries, previews of
// goals, tasks and records, and the ways to the other areas. It keeps the last good load's data
// and reloads when the shell hands it another workspace, on pull-to-refresh (F5), on retry, after
// a quick sale or task, and quietly (keeping what it shows) when its tables changed elsewhere.
//
// Object names: "homeGreeting", "homeName", "homeDate", "homeAvatar", "homeWorkspacePill"; the
// body "homeBody" with "homeNoWorkspace", "homeError" ("homeRetry"), "homeSkeleton", "homeContent".
class Home : public QWidget {
    Q_OBJECT

public:
    enum class Body { NoWorkspace, Error, Loading, Content };

    explicit Home(QWidget* parent = nullptr);
    Home(HomeService service, Clock& clock, QWidget* parent = nullptr);
    ~Home() override;

    // What the shell hands over at each of its changes; only a new id starts a load.
    void setWorkspace(qint64 workspaceId, bool isBusiness, bool workspaceLoading);
    qint64 workspaceId() const { return m_workspaceId; }
    bool isBusiness() const { return m_isBusiness; }

    bool isLoading() const { return m_loading; }
    bool hasError() const { return m_hasError; }
    Body body() const;
    const HomeDashboardData& data() const { return m_data; }
    HomeFigures figures() const;

    // Loads the current workspace's data; without `force` only when it is not the loaded one.
    // Never fails: a failure shows the error view. A quiet load keeps the shown content until the
    // answer is in.
    QCoro::Task<void> _loadAll(bool force = false, bool quiet = false);

    BottomSheet* _openSaleSheet();
    BottomSheet* _openExpenseSheet();
    BottomSheet* _openTaskSheet();
    ProfileDrawer* openDrawer();

    // The greeting's key for a local hour.
    static QString greetingKey(int hour);

signals:
    void switchWorkspace(bool business);
    void openReports();
    // The shell's own tabs for "see all" of the tasks and the records.
    void openTasks();
    void openRecords();
    // A load has ended (shown, failed or dropped as superseded).
    void loadEnded();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildError();
    QWidget* buildSkeleton();
    void applyHeader();
    void applyBody();
    void rebuildContent();
    // Four quick actions in one row where they fit, else two by two.
    void placeActionTiles();
    void startLoad(bool force, bool quiet = false);
    void snack(const QString& text, QRgb dot);
    // The community is not built yet: a page that says so, with a way back.
    void openCommunity();
    void openDrawerPage(bool settings);
    QCoro::Task<void> signOut();

    HomeService m_service;
    Clock* m_clock;
    qint64 m_workspaceId = 0;
    bool m_isBusiness = false;
    bool m_workspaceLoading = true;
    qint64 m_loadedWorkspaceId = -1;
    bool m_loading = true;
    bool m_hasError = false;
    bool m_notificationsStarted = false;
    HomeDashboardData m_data;
    LoadGeneration m_loads;

    QLabel* m_greeting = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_date = nullptr;
    QToolButton* m_pill = nullptr;
    QStackedWidget* m_body = nullptr;
    PullToRefresh* m_refresh = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentColumn = nullptr;
    QPointer<QWidget> m_actions;
    QList<QToolButton*> m_actionTiles;
    int m_actionColumns = 0;
    QVariantAnimation* m_fade = nullptr;
    QPointer<ProfileDrawer> m_drawer;
    StaleReload* m_stale = nullptr;
};
