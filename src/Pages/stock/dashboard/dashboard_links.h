#pragma once

#include <functional>

// Where the dashboard's links and actions lead: the shop shell's tab change, and the supplier
// directory, which is pushed over the shop.
struct DashboardLinks {
    std::function<void(int)> onNav;
    std::function<void()> openSuppliers;

    void nav(int index) const {
        if (onNav) {
            onNav(index);
        }
    }
    void suppliers() const {
        if (openSuppliers) {
            openSuppliers();
        }
    }
};
