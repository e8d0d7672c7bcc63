#pragma once

#include "Pages/stock/common/palette.h"
#include "Pages/stock/dashboard/dashboard_box.h"

#include <functional>
#include <optional>

class DashboardButton;
class QLabel;

// The frame of the wide dashboard's panels: a card on the surface with a border and a faint
// shadow, a header with the title and, when an action label is given, a link at the far right that
// runs `action`; the body below.
class DashboardPanelCard : public DashboardBox {
    Q_OBJECT

public:
    DashboardPanelCard(const Palette& palette, const QString& title,
                       const std::optional<QString>& actionLabel, std::function<void()> action, QWidget* body,
                       QWidget* parent = nullptr);

    QString title() const;
    // Null without an action label.
    DashboardButton* link() const { return m_link; }
    QWidget* body() const { return m_body; }

private:
    QLabel* m_title;
    DashboardButton* m_link = nullptr;
    QWidget* m_body;
};

// The message of an empty panel: the text centred in the secondary text colour with room above
// and below.
QWidget* dashboardEmptyState(const Palette& palette, const QString& text, QWidget* parent = nullptr);
