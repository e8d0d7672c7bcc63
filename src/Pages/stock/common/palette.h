#pragma once

#include <QColor>

// The shop's colour set, read by role: the light and dark sets of the one colour table
// (platform/ui/theme_palette.h) as QColors. The shell hands the one that matches its dark flag to
// the desktop frame, the dashboard and the placeholder tab.
//
// Teal is `primary` and indigo is `accent` everywhere in the shop: the selected-tile gradient runs
// from `primary` to `accent`.
struct Palette {
    bool isDark = false;

    QColor background;    // screen background of the desktop frame, loading and error views
    QColor surface;       // cards, panels, sidebar; the ring around notification dots
    QColor surfaceAlt;    // hover fill of tiles and toolbar buttons, small chips
    QColor border;        // borders, the track of progress rings
    QColor textPrimary;   // main text
    QColor textSecondary; // secondary text, idle icons
    QColor textMuted;     // tertiary text; ranks from 4 on
    QColor primary;       // teal: buttons, spinners, section marks, gradient start
    QColor primaryDark;   // a deeper teal for pressed and strong marks
    QColor accent;        // indigo: gradient end, second accent
    QColor accentStrong;  // the insights panel's icon
    QColor success;       // rising figures, progress ring end, online dot
    QColor successSoft;   // behind success marks
    QColor warning;
    QColor warningSoft; // behind warnings
    QColor danger;      // falling figures, errors, notification dots
    QColor dangerSoft;  // behind danger marks
    QColor gold;        // rank 1
    QColor silver;      // rank 2
    QColor bronze;      // rank 3

    static const Palette& light();
    static const Palette& dark();
    // dark() when `isDark`, else light().
    static const Palette& forDark(bool isDark);

    friend bool operator==(const Palette&, const Palette&) = default;
};
