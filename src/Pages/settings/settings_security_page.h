#pragma once

#include "platform/ui/bottom_sheet.h"
#include "services/settings/security_settings.h"

#include <optional>

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>
class Clock;
class DevicePreferences;
class QCheckBox;
class QLabel;
class QPushButton;

// Security settings: pushed on the page stack without arguments. The PIN and the two switches are
// kept on this device only; the switches lock nothing yet and say so in their card's title.
class SettingsSecurityPage : public QWidget {
    Q_OBJECT

public:
    // On the application's preferences file (LangService::preferences()).
    explicit SettingsSecurityPage(QWidget* parent = nullptr);
    // On `preferences` (none: every write fails and says so), hashing at `cost`, pausing on `clock`.
    SettingsSecurityPage(DevicePreferences* preferences, SecuritySettings::Cost cost, Clock& clock,
                         QWidget* parent = nullptr);

    // The PIN sheet while it is open.
    BottomSheet* pinSheet() const { return m_sheet; }

    void _openPinSetup();
    void _confirmRemovePin();

private:
    void build();
    void applyState();
    void _load();
    void _toggleLock(bool on);
    void _toggleBiometric(bool on);
    QCoro::Task<void> _storePin(QString pin);
    QCoro::Task<void> _removePin();
    void _snack(const QString& text, bool success);

    std::optional<SecuritySettings> m_settings;
    Clock& m_clock;
    SecuritySettings::State m_state;
    bool m_storing = false;

    QCheckBox* m_lock = nullptr;
    QCheckBox* m_biometric = nullptr;
    QWidget* m_pinSet = nullptr;
    QWidget* m_noPin = nullptr;
    QPushButton* m_setPin = nullptr;
    QPushButton* m_changePin = nullptr;
    QPushButton* m_removePin = nullptr;
    QPointer<BottomSheet> m_sheet;
};
