#pragma once

#include <QString>

class QObject;

namespace Shop {

// The shop's money text: the application's standard money format (the user's locale and symbol,
// no fraction digits, a minus in front of a negative amount), read through the currency provider
// of `context`. A view that shows it follows currency changes by registering with
// CurrencyProvider::of(this, rebuild) once and calling this again in its rebuild.
QString _tzs(const QObject* context, double amount);

} // namespace Shop
