/*
 * Keeps the PIN hash and the two security switches in the device's preferences. The presence of
 * the PIN key is what counts as having a PIN: load() reports it and setAppLock() requires it.
 * Hashing is the slow step, so setPin() runs it on another thread and writes only after it is
 * done.
 */
#include "services/settings/security_settings.h"

#include "platform/auth/password_hasher.h"
#include "platform/device/device_preferences.h"
#include "platform/work/off_thread.h"

using namespace Qt::StringLiterals;

namespace {

PasswordHasher hasherFor(SecuritySettings::Cost cost) {
    return PasswordHasher(cost == SecuritySettings::Cost::Minimal ? PasswordHasher::Cost::Minimal
                                                                  : PasswordHasher::Cost::Interactive);
}

} // namespace

SecuritySettings::SecuritySettings(DevicePreferences& preferences, Cost cost)
    : m_preferences(&preferences)
    , m_cost(cost) {}

SecuritySettings::State SecuritySettings::load() const {
    return State{.appLock = m_preferences->boolean(kAppLockKey),
                 .biometric = m_preferences->boolean(kBiometricKey),
                 .hasPin = m_preferences->contains(kPinKey)};
}

SecuritySettings::LockResult SecuritySettings::setAppLock(bool on) {
    // This holds for switching off as well: without a PIN, setAppLock(false) answers NeedsPin and
    // writes nothing.
    if (!m_preferences->contains(kPinKey))
        return LockResult::NeedsPin;
    return m_preferences->setBool(kAppLockKey, on) ? LockResult::Stored : LockResult::NotStored;
}

bool SecuritySettings::setBiometric(bool on) {
    return m_preferences->setBool(kBiometricKey, on);
}

QCoro::Task<bool> SecuritySettings::setPin(QString pin) {
    if (!isPin(pin))
        co_return false;
    // Copied so that nothing after the wait goes through `this`. The preferences object itself
    // must still exist when the hash is ready.
    DevicePreferences* preferences = m_preferences;
    // Named before the wait: GCC 12 destroys the captures of a lambda built inside a co_await
    // twice, which would free the caller's copy of the PIN text.
    auto work = [pin, cost = m_cost] { return hashPin(pin, cost); };
    const QByteArray hash = co_await offThread(std::move(work));
    co_return preferences->setString(kPinKey, QString::fromLatin1(hash));
}

bool SecuritySettings::removePin() {
    // Both writes run before their results are joined. Joining the calls themselves with && would
    // leave the lock on whenever the removal failed.
    const bool removed = m_preferences->remove(kPinKey);
    const bool unlocked = m_preferences->setBool(kAppLockKey, false);
    return removed && unlocked;
}

bool SecuritySettings::isPin(const QString& text) {
    if (text.size() != 4)
        return false;
    for (const QChar c : text) {
        // A plain range check, since QChar::isDigit() also accepts digits of other scripts, which
        // toLatin1() could not carry into the hash.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QByteArray SecuritySettings::hashPin(const QString& pin, Cost cost) {
    PasswordHasher::initialize();
    // libsodium's string form carries the algorithm, its limits and a fresh random salt.
    return hasherFor(cost).hash(pin.toLatin1());
}

bool SecuritySettings::verifyPin(const QString& stored, const QString& pin) {
    PasswordHasher::initialize();
    // The stored text names its own limits, so a hash made at either cost can be checked without
    // knowing which was used.
    return PasswordHasher().verify(stored.toLatin1(), pin.toLatin1());
}
