#pragma once

#include "Pages/stock/common/palette.h"
#include "platform/device/clock.h"

#include <functional>

#include <QDate>
#include <QLocale>
#include <QWidget>

class QLabel;
class SearchField;
class IconGlyph;
class ToolbarIconButton;
class ToolbarPill;

// The desktop frame's 60 px toolbar: the search box, the quick-add pill, the mail and
// notifications buttons, the theme toggle, today's date beside a sync icon, and the avatar.
// Only the theme toggle acts; the date is read from the clock at each refresh().
class TopToolbar : public QWidget {
    Q_OBJECT

public:
    TopToolbar(const Palette& palette, bool dark, std::function<void()> themeToggle,
               Clock& clock = systemClock(), QWidget* parent = nullptr);

    // Today's date in the shown language, its digits those of `figures`: "Mon, 3 Mar".
    static QString dateText(const QDate& date, const QLocale& figures = QLocale::c());

    void setShopPalette(const Palette& palette);
    // The theme button shows a sun while the dark set is in use, else a moon.
    void setDark(bool dark);
    // Reads the clock again (the frame calls it whenever the shell changes).
    void refresh();
    void setClock(Clock& clock) { m_clock = &clock; }

    SearchField* searchField() const { return m_search; }
    ToolbarPill* quickAdd() const { return m_quickAdd; }
    ToolbarIconButton* mailButton() const { return m_mail; }
    ToolbarIconButton* notificationsButton() const { return m_bell; }
    ToolbarIconButton* themeButton() const { return m_theme; }
    QLabel* dateLabel() const { return m_date; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
    Clock* m_clock;
    SearchField* m_search;
    ToolbarPill* m_quickAdd;
    ToolbarIconButton* m_mail;
    ToolbarIconButton* m_bell;
    ToolbarIconButton* m_theme;
    QWidget* m_divider;
    IconGlyph* m_sync;
    QLabel* m_date;
    QWidget* m_avatar;
};
