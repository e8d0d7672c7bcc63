#pragma once

#include "providers/money_format.h"
#include "services/user_preferences.h"

#include <QObject>

// Holds the current preferences for the whole application; screens read `prefs()` and rebuild
// their money texts on `changed`.
class CurrencyNotifier : public QObject {
    Q_OBJECT
public:
    explicit CurrencyNotifier(QObject* parent = nullptr);

    const UserPreferences& prefs() const { return m_prefs; }
    // Replaces the preferences and emits changed(), also when the value is the same.
    void update(const UserPreferences& prefs);
    // A money format for the current preferences.
    MoneyFormat fmt() const;

signals:
    void changed();

private:
    UserPreferences m_prefs;
};

// The one notifier above every screen of the application.
class CurrencyProvider {
public:
    CurrencyProvider() = delete;

    // The process-wide notifier; starts with the default preferences.
    static CurrencyNotifier& notifier();

    // The notifier for a screen (every screen lies below the application's root).
    static CurrencyNotifier& of(const QObject* screen);
    // The same, and calls `rebuild` on every update for as long as `screen` lives. Call it once
    // per screen (for example in its constructor): each call adds a connection.
    template <class Rebuild>
    static CurrencyNotifier& of(const QObject* screen, Rebuild rebuild) {
        CurrencyNotifier& current = of(screen);
        QObject::connect(&current, &CurrencyNotifier::changed, screen, std::move(rebuild));
        return current;
    }
};
