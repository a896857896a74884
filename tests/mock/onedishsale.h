#pragma once
// An order of one dish, the smallest sale the window and board tests build their shop around.
#include "store/records.h"

#include <QString>

// Order `orderNo` of `date` (yyyymmdd) with one `dish` at `yen`; times, customer and status are
// left for the test to set.
inline SalesRecord OneDishSale(const QString &date, int orderNo, const QString &dish, int yen)
{
    SalesRecord sale;
    sale.OrderDate = date;
    sale.OrderNo = orderNo;
    sale.ItemName[1] = dish;
    sale.ItemQty[1] = 1;
    sale.ItemPrice[1] = YenToCurrency(yen);
    return sale;
}
