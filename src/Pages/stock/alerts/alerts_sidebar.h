#pragma once

#include "Pages/stock/alerts/alerts_theme.h"

#include <array>
#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QList>

class QVariantAnimation;

// `_SidebarItem`: one section of the wide sidebar. Selected, it is filled in pale teal with its
// icon and bold label in teal; otherwise unfilled with a grey icon and a dark label. The fill
// fades over 150 ms. A count above 0 shows in a pill in the item's colour on that colour at 12 %.
class AlertsSidebarItem : public QAbstractButton {
    Q_OBJECT

public:
    AlertsSidebarItem(int section, AlertsTheme::Icon icon, const QString& label, std::optional<QRgb> colour,
                      const AlertsTheme::Colours& colours, QWidget* parent = nullptr);

    int section() const { return m_section; }
    bool isSelected() const { return m_selected; }
    // Empty when no pill shows.
    QString countText() const;

    void setSelected(bool selected);
    // None for the items without a count; a count of 0 shows no pill.
    void setCount(std::optional<qint64> count);
    void setColours(const AlertsTheme::Colours& colours);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_section;
    AlertsTheme::Icon m_icon;
    QString m_label;
    QColor m_pillColour;
    AlertsTheme::Colours m_colours;
    std::optional<qint64> m_count;
    bool m_selected = false;
    qreal m_fill = 0; // 0 idle, 1 selected
    QVariantAnimation* m_fade;
};

// `_DesktopSidebar`: the wide layout's column 220 wide with a right border: the fixed label
// "Sections", the items of sections 0 to 4, a divider, the fixed label "Actions" and the items of
// sections 5 and 6. A click on an item runs the select action with its section.
class AlertsSidebar : public QWidget {
    Q_OBJECT

public:
    AlertsSidebar(int selected, const std::array<qint64, 5>& counts, std::function<void(int)> onSelect,
                  const AlertsTheme::Colours& colours = AlertsTheme::Colours::light(),
                  QWidget* parent = nullptr);

    AlertsSidebarItem* item(int section) const { return m_items.value(section); }

    void setSelected(int section);
    // The sizes of the lists of sections 1 to 5.
    void setCounts(const std::array<qint64, 5>& counts);
    void setColours(const AlertsTheme::Colours& colours);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<AlertsSidebarItem*> m_items;
    QList<QWidget*> m_labels;
    QWidget* m_divider = nullptr;
    AlertsTheme::Colours m_colours;
};
