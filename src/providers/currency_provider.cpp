/*
 * Hands one shared notifier to every caller, so a single update() reaches all connected screens.
 */
#include "providers/currency_provider.h"

CurrencyNotifier::CurrencyNotifier(QObject* parent)
    : QObject(parent) {}

void CurrencyNotifier::update(const UserPreferences& prefs) {
    // Stored before the signal, so a directly connected slot calling fmt() already gets the new
    // values.
    m_prefs = prefs;
    emit changed();
}

MoneyFormat CurrencyNotifier::fmt() const {
    return MoneyFormat(m_prefs.currencyLocale(), m_prefs.currencySymbol());
}

CurrencyNotifier& CurrencyProvider::notifier() {
    static CurrencyNotifier instance;
    return instance;
}

CurrencyNotifier& CurrencyProvider::of(const QObject* screen) {
    Q_UNUSED(screen) // every screen lies below the root, which holds the one notifier
    return notifier();
}
