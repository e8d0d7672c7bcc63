#pragma once

#include <QLocale>
#include <QString>

class QObject;

namespace Shop {

// The shop's money text: the application's standard money format (the user's locale and symbol,
// no fraction digits, a minus in front of a negative amount), read through the currency provider
// of `context`. A view that shows it follows currency changes by registering with
// CurrencyProvider::of(this, rebuild) once and calling this again in its rebuild.
QString _tzs(const QObject* context, double amount);

// The locale whose digits every figure of the shop's screens takes: the money format's, so a
// count or a date never shows "0" beside "٠ ر.س.".
QLocale figures(const QObject* context);
// `text` with its digits written as the money beside it writes them.
QString digits(const QObject* context, const QString& text);
// A whole count in those digits, with the separators that go with them (LangService::count).
QString count(const QObject* context, qint64 value);

} // namespace Shop
