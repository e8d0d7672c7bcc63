#pragma once

#include "Pages/stock/common/palette.h"
#include "platform/device/clock.h"

#include <functional>

#include <QList>
#include <QWidget>

class ActivityPreviewCard;
class MiniCalendar;
class MiniStatRow;
class QLabel;
class QPushButton;

// The desktop frame's 300 px panel beside the dashboard: today's summary rows (labels only),
// the recent-activity heading with its "view all" link, the activity hint and the month calendar
// of the day the clock gives at each refresh().
class RightPanel : public QWidget {
    Q_OBJECT

public:
    RightPanel(const Palette& palette, std::function<void(int)> onNav, Clock& clock = systemClock(),
               QWidget* parent = nullptr);

    void setShopPalette(const Palette& palette);
    void refresh();
    void setClock(Clock& clock) { m_clock = &clock; }

    MiniStatRow* statRow(int index) const { return m_rows.value(index); }
    QPushButton* viewAllLink() const { return m_viewAll; }
    MiniCalendar* calendar() const { return m_calendar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
    Clock* m_clock;
    QList<QLabel*> m_headings;
    QList<MiniStatRow*> m_rows;
    QPushButton* m_viewAll;
    ActivityPreviewCard* m_activity;
    MiniCalendar* m_calendar;
};
