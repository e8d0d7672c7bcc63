#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class DevicePreferences;

// The security choices kept on this device only: a 4-digit PIN, held as an Argon2id hash with its
// own random salt, and the app-lock and biometric switches. Every write reports whether it reached
// the preferences file, so the page shows success only for what was kept.
class SecuritySettings {
public:
    static inline const QString kAppLockKey = QStringLiteral("sec_app_lock");
    static inline const QString kBiometricKey = QStringLiteral("sec_biometric");
    static inline const QString kPinKey = QStringLiteral("sec_pin");

    enum class Cost { Interactive, Minimal };
    enum class LockResult { Stored, NeedsPin, NotStored };

    struct State {
        bool appLock = false;
        bool biometric = false;
        bool hasPin = false;
    };

    // `cost` Minimal is for tests only.
    explicit SecuritySettings(DevicePreferences& preferences, Cost cost = Cost::Interactive);

    State load() const;

    // The lock needs a PIN first; without one nothing is stored.
    LockResult setAppLock(bool on);
    bool setBiometric(bool on);
    // Hashes `pin` away from the UI thread and stores the hash; false for anything but four digits
    // or when the file could not be written.
    QCoro::Task<bool> setPin(QString pin);
    // Removes the PIN and turns the lock off; the biometric choice stays. False when either write
    // failed.
    bool removePin();

    // Four ASCII digits; a leading zero is kept, the PIN is never a number.
    static bool isPin(const QString& text);
    static QByteArray hashPin(const QString& pin, Cost cost);
    static bool verifyPin(const QString& stored, const QString& pin);

private:
    DevicePreferences* m_preferences;
    Cost m_cost;
};
