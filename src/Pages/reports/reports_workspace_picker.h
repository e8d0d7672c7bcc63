#pragma once

#include "services/reports/workspace_info.h"

#include <QComboBox>

// The reports page's own choice of workspace: a drop-down as wide as the page. A choice changes
// only what the page shows.
class ReportsWorkspacePicker : public QComboBox {
    Q_OBJECT

public:
    explicit ReportsWorkspacePicker(QWidget* parent = nullptr);

    // The entries in the given order; the one whose id is `selectedId` is selected, else the first.
    void setWorkspaces(const QList<WorkspaceInfo>& workspaces, qint64 selectedId);
    qint64 selectedId() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user chose an entry (also the one already selected).
    void workspaceChosen(qint64 id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<WorkspaceInfo> m_workspaces;
};
