#pragma once

#include "services/stock/alert_item.h"

#include <QList>
#include <QtGlobal>

// The product lists of the stock alerts, each read in pages.
enum class AlertList { Low, Out, Fast, Dead, Reorder };

// One page of an alert list and how many rows the whole list holds.
struct AlertPage {
    QList<AlertItem> items;
    qint64 total = 0;

    friend bool operator==(const AlertPage&, const AlertPage&) = default;
};

// The first pages of the fast-selling and reorder lists, read together from one grouping of the
// week's sales.
struct SellingPages {
    AlertPage fast;
    AlertPage reorder;

    friend bool operator==(const SellingPages&, const SellingPages&) = default;
};
