#pragma once

#include "platform/ui/spinner_look.h"

#include <QColor>
#include <QIcon>
#include <QPushButton>

class BusySpinner;

// A push button that runs a wait itself: busy, it is disabled and shows a centred spinner in
// place of its label and icon; done, it gets them back. Screens style it as any push button and
// keep their own object names (the spinner's included).
class BusyButton : public QPushButton {
    Q_OBJECT

public:
    struct Look {
        int spinnerDiameter = 22;
        QColor spinnerColour = Qt::white;
        SpinnerLook spinner = {};
        // The spinner's row fills the button; off, it keeps the style's layout margins, which also
        // set the button's least size while the spinner shows.
        bool spinnerFlush = true;
    };

    BusyButton(const QString& text, const Look& look, QWidget* parent = nullptr);

    // Busy disables the button; done enables it again, so an owner with its own conditions sets
    // them after this call.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    BusySpinner* spinner() const { return m_spinner; }

private:
    BusySpinner* m_spinner;
    bool m_busy = false;
    // What the wait took away.
    QString m_idleText;
    QIcon m_idleIcon;
};
