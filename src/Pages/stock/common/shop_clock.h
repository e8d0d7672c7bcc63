#pragma once

#include <functional>

#include <QDateTime>

// Where the shop frame reads "now" from: the local clock in the application, a fixed instant in
// tests.
using ShopClock = std::function<QDateTime()>;

inline ShopClock localShopClock() {
    return [] { return QDateTime::currentDateTime(); };
}
