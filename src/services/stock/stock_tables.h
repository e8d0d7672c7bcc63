#pragma once

#include <QStringList>

namespace StockTables {

// The tables the stock pages read: a change to any of them can change a figure they show.
inline QStringList shown() {
    return {QStringLiteral("products"), QStringLiteral("sales"), QStringLiteral("stock_movements"),
            QStringLiteral("categories"), QStringLiteral("suppliers")};
}

} // namespace StockTables
