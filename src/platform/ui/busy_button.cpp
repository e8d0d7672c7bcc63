/*
 * Swaps a button's label and icon for a spinner laid out inside it, and puts them back when the
 * wait ends.
 */
#include "platform/ui/busy_button.h"

#include "platform/ui/busy_spinner.h"

#include <QBoxLayout>

BusyButton::BusyButton(const QString& text, const Look& look, QWidget* parent)
    : QPushButton(text, parent)
    , m_spinner(new BusySpinner(look.spinnerDiameter, look.spinnerColour, look.spinner, this)) {
    auto* inside = new QHBoxLayout(this);
    if (look.spinnerFlush)
        inside->setContentsMargins(0, 0, 0, 0);
    m_spinner->hide();
    inside->addWidget(m_spinner, 0, Qt::AlignCenter);
}

void BusyButton::setBusy(bool busy) {
    setEnabled(!busy);
    // A second busy call stops here; otherwise the already emptied text and icon would be saved as
    // the idle ones.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        m_idleText = text();
        m_idleIcon = icon();
        setText({});
        setIcon({});
    } else {
        setText(m_idleText);
        setIcon(m_idleIcon);
    }
    m_spinner->setVisible(busy);
}
