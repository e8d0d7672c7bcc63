#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Stands in for a tab page whose area has not landed yet. It takes what the real page will take
// from the shell (the active workspace, its kind, whether the workspaces are still loading) and
// shows the tab's title.
class TabPlaceholder : public QWidget {
    Q_OBJECT

public:
    TabPlaceholder(const QString& labelKey, char32_t icon, QWidget* parent = nullptr);

    void setWorkspace(qint64 workspaceId, bool isBusiness, bool workspaceLoading);
    qint64 workspaceId() const { return m_workspaceId; }
    bool isBusiness() const { return m_isBusiness; }
    bool workspaceLoading() const { return m_loading; }
    // How often the workspace id changed, i.e. how often a real page would have loaded again.
    int workspaceChanges() const { return m_workspaceChanges; }

protected:
    QWidget* card() const { return m_card; }
    virtual void workspaceChanged() {}

private:
    QWidget* m_card = nullptr;
    qint64 m_workspaceId = 0;
    bool m_isBusiness = false;
    bool m_loading = true;
    int m_workspaceChanges = 0;
};

// The dashboard's stand-in: besides the title, the workspace switch and the way to the reports.
class HomePlaceholder : public TabPlaceholder {
    Q_OBJECT

public:
    explicit HomePlaceholder(QWidget* parent = nullptr);

Q_SIGNALS:
    // true for the business workspace, false for the personal one.
    void switchWorkspace(bool business);
    void openReports();

protected:
    void workspaceChanged() override;

private:
    QPushButton* m_personal;
    QPushButton* m_business;
    QLabel* m_status;
};
