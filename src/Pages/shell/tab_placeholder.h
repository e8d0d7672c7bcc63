#pragma once

#include <QPalette>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The stand-in pages' common build: a card of centred lines in the middle of a plain page.
namespace PlaceholderLayout {
void setColour(QWidget* widget, QPalette::ColorRole role, QRgb value);
// A centred, wrapping line of text in the given size and colour.
QLabel* label(const QString& name, const QString& text, int pixelSize, bool bold, QRgb colour,
              QWidget* parent = nullptr);
// The card's column, with the card's padding and line spacing.
QVBoxLayout* cardColumn(QWidget* card);
// Centres card on page, vertically and across a twelve-to-one share of the width.
void centre(QWidget* page, QWidget* card, int bottomMargin);
} // namespace PlaceholderLayout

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

signals:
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
