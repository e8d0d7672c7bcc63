#pragma once

#include "Pages/stock/common/palette.h"

#include <functional>

#include <QList>
#include <QString>

class QObject;
class QWidget;

// One entry of the shop's tab table: its icon (a Phosphor code point) and its label key.
struct ShopTabEntry {
    char32_t icon = 0;
    QString labelKey;
};

namespace ShopTabs {
inline constexpr int count = 8;
// Tab indices, in the order of the sidebar and the chips.
inline constexpr int dashboard = 0;
inline constexpr int products = 1;
inline constexpr int newSale = 2;
inline constexpr int history = 3;
inline constexpr int alerts = 4;
inline constexpr int calculator = 5;
inline constexpr int reports = 6;
inline constexpr int ai = 7;

// The fixed table of the eight tabs, in tab order.
const QList<ShopTabEntry>& entries();
} // namespace ShopTabs

// What a shop tab may take from the shell when it is created. A tab is created once and lives as
// long as the shell; it follows theme changes through `followPalette`.
struct ShopTabContext {
    // The shell's one way to change tabs (HomeStockPage::_onNav).
    std::function<void(int)> onNav;
    // The palette in use when the tab is created, and whether it is the dark one.
    Palette palette = Palette::light();
    bool dark = false;
    // Registers `apply` to run with the new palette on every theme change, for as long as
    // `receiver` lives. Empty when nothing changes the theme (a tab built alone in a test).
    std::function<void(QObject* receiver, std::function<void(const Palette&)> apply)> followPalette;

    void nav(int index) const {
        if (onNav) {
            onNav(index);
        }
    }
    void follow(QObject* receiver, std::function<void(const Palette&)> apply) const {
        if (followPalette) {
            followPalette(receiver, std::move(apply));
        }
    }
};
