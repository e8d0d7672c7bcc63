#pragma once

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class FinanceNavBar;
class QStackedWidget;

// The signed-in application: six tab pages kept alive in one stack under a floating bottom bar.
// It loads the user's two workspace ids once, makes the business workspace the active one and
// hands the active id to the pages built per workspace.
//
// A language change builds the tab pages anew in the new language, keeping the selected tab and
// the workspace state; the shop (which rebuilds its own tabs and keeps its cart) and the bar follow
// the language themselves.
class homepage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTabCount = 6;
    static constexpr int kTasksTab = 1;
    static constexpr int kReportsTab = 3;
    static constexpr int kShopTab = 5;
    static inline const QString loadFailedPrefix = QStringLiteral("Failed to load workspaces: ");

    explicit homepage(QWidget* parent = nullptr);
    ~homepage() override;

    int currentIndex() const { return m_currentIndex; }
    qint64 personalWorkspaceId() const { return m_personalWorkspaceId; }
    qint64 businessWorkspaceId() const { return m_businessWorkspaceId; }
    qint64 activeWorkspaceId() const { return m_activeWorkspaceId; }
    bool isBusiness() const { return m_isBusiness; }
    bool loadingWorkspaces() const { return m_loadingWorkspaces; }

    // The tab page at `index` (0 to 5), created with the shell and kept alive.
    QWidget* page(int index) const;
    FinanceNavBar* navBar() const { return m_navBar; }

    // Makes the business (true) or the personal (false) workspace active; the personal one moves
    // the shop tab's selection to the dashboard. The dashboard's workspace switch calls it.
    void _switchWorkspace(bool business);
    // Selects a tab; the bar's taps and the dashboard's reports action call it.
    void _changePage(int index);

signals:
    // The workspace load has ended, with or without the ids.
    void workspacesLoaded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> _loadWorkspaces();
    // Hands the current state to the pages and the bar (the shell's rebuild).
    void applyState();
    // Connects the shell to what the page of tab `index` asks of it.
    void wireTab(int index);
    // Builds the tab pages again in the language now shown.
    void retranslate();
    void placeBar();

    int m_currentIndex = 0;
    qint64 m_personalWorkspaceId = 0;
    qint64 m_businessWorkspaceId = 0;
    qint64 m_activeWorkspaceId = 0;
    bool m_isBusiness = false;
    bool m_loadingWorkspaces = true;

    QStackedWidget* m_stack = nullptr;
    QList<QWidget*> m_pages;
    FinanceNavBar* m_navBar = nullptr;
};
