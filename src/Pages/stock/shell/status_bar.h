#pragma once

#include "Pages/stock/common/palette.h"
#include "platform/device/clock.h"

#include <QList>
#include <QLocale>
#include <QTime>
#include <QWidget>

class QLabel;
class IconGlyph;

// The desktop frame's 26 px bottom line: "database online" beside a green dot, the owner, the
// store, the time of the last refresh() as "last sync" and the version label. None of it reflects
// a real connection or synchronisation.
class StatusBar : public QWidget {
    Q_OBJECT

public:
    explicit StatusBar(const Palette& palette, Clock& clock = systemClock(), QWidget* parent = nullptr);

    // The time of day on the 12-hour clock in the shown language, its digits those of `figures`:
    // "12:05 AM", "1:30 PM".
    static QString timeText(const QTime& time, const QLocale& figures = QLocale::c());

    void setShopPalette(const Palette& palette);
    void refresh();
    void setClock(Clock& clock) { m_clock = &clock; }
    QLabel* syncLabel() const { return m_sync; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
    Clock* m_clock;
    QWidget* m_dot;
    QList<IconGlyph*> m_icons;
    QList<QLabel*> m_labels;
    QLabel* m_sync;
};
