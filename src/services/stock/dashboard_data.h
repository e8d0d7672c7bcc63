#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The stock dashboard's figures, computed on the device by StockDashboardService. Plain values:
// the panels only read them.

// A product that needs reordering: low or out of stock (product::stockStatus).
struct LowStockItem {
    QString name; // "Unknown" when the product has none
    qint64 stockQuantity = 0;
    qint64 reorderLevel = 0;

    friend bool operator==(const LowStockItem&, const LowStockItem&) = default;
};

// One of the five best sellers of all time, by units sold.
struct TopProduct {
    int rank = 0;  // 1 for the best seller
    QString name;  // "Unknown" when the product is gone
    QString emoji; // chosen from the name
    qint64 unitsSold = 0;
    double revenue = 0;

    friend bool operator==(const TopProduct&, const TopProduct&) = default;
};

// One of the five newest sales.
struct RecentSale {
    QString timeLabel;   // "Just now", "5 min ago", "3 h ago" or the clock time, as "3:07 PM"
    QString productName; // "Unknown" when the product is gone
    qint64 quantity = 0;
    double totalAmount = 0;

    friend bool operator==(const RecentSale&, const RecentSale&) = default;
};

// One written insight: an emoji and a fixed English sentence with its figures filled in.
struct AiInsight {
    QString icon;
    QString text;

    friend bool operator==(const AiInsight&, const AiInsight&) = default;
};

struct DashboardData {
    double revenueToday = 0;           // sum of today's `total_amount`
    double profitToday = 0;            // sum of today's saleProfit()
    qint64 totalProducts = 0;          // the user's products
    double inventoryValue = 0;         // sum of buying price × stock
    qint64 productsSoldToday = 0;      // sum of today's quantities
    qint64 lowStockCount = 0;          // products low in stock (product::stockStatus), all of them
    qint64 outOfStockCount = 0;        // products out of stock (product::stockStatus), all of them
    double inventoryHealth = 100;      // 0 to 100; 100 without products
    QList<LowStockItem> lowStockItems; // low or out, at most 10, lowest stock first
    QList<TopProduct> topProducts;     // at most 5, best first
    QList<RecentSale> recentSales;     // at most 5, newest first
    QList<AiInsight> insights;         // 0 to 4, in rule order

    // Every number 0 but the health (100), and no entries: what a signed-out user sees.
    static DashboardData empty() { return {}; }

    friend bool operator==(const DashboardData&, const DashboardData&) = default;
};
