#pragma once

#include "Pages/stock/common/shop_tabs.h"

class QWidget;

// Creates the page of shop tab `index` (0 to 7); the shell takes ownership.
QWidget* makeShopTab(int index, const ShopTabContext& context);
