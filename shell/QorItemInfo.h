#pragma once
// The facts a voucher grid keeps for one of its lines: the item and its earlier values, its
// accounts and taxes, stock limits, costs and quantities, and the conversion of its unit.
#include "db/QorTypes.h"
#include "shell/QorAccountServices.h"
#include "util/QorDecimal.h"

#include <array>

struct TQorItemInfo
{
    int DetailID = 0;
    int OldDetailID = 0;
    int ItemID = 0;
    int OldItemID = 0;
    int PrevItem = 0;
    int STOCKRECEIVE_ID = 0;
    int CostAccountID = 0;
    int PurchaseAccountID = 0;
    int SalesAccountID = 0;
    int SalesReturnAccountID = 0;
    int COS_ID = 0;
    int UNIT_ID = 0;
    int UNIT2_ID = 0;
    TQorTaxInfo Tax;
    TQorTaxInfo ImportTax;
    TQorTaxInfo ExciseTax;
    double MIN_IN_STOCK = 0;
    double MAX_IN_STOCK = 0;
    double UnitCost = 0;
    double TotalCost = 0;
    double QTY_OLD = 0;
    double QTY_ONHAND = 0;
    double QTY_ONHANDTOTAL = 0;
    double QTY_BALANCE = 0;
    double UnitPrice = 0;
    double OverloadQTY = 0;
    // Goods coming back from a sale they were taken from: UnitCost is what they left with.
    bool CostFromSale = false;
    // A line taken back from a purchase or a sale: the quantity and the line discount it was
    // taken with, signed as the line shows them, so that fewer units take only their share.
    TQorDecimal ReturnedQty;
    TQorDecimal ReturnedDiscount;
    // What the line was taken with besides its goods (transport, insurance, environmental tax,
    // other costs, in the order the voucher lists them): fewer units take their share of each.
    std::array<TQorDecimal, 4> ReturnedCharges{};
    TQorUnitCalcInfo UnitCalc;
};
using PQorItemInfo = TQorItemInfo *;
