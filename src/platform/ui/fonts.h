#pragma once

#include <QString>
#include <QStringList>

// The application's text fonts: Inter, with Noto families filling in the scripts and emoji that
// Inter lacks (Devanagari, Arabic, colour emoji).
class Fonts {
public:
    // The families consulted, in order, for characters the main family does not have.
    static QStringList fallbackFamilies();

    // Sets the application font to Inter (the default sans when Inter is not installed) and
    // registers the fallbacks; returns the family set.
    static QString install();

    // Starts reading the system's font list on a thread of its own, once QApplication exists: it
    // takes milliseconds that the start-up spends opening the store meanwhile.
    static void prepare();
    // install(), after the reading prepare() started has ended; nothing without one.
    static void installPrepared();
};
