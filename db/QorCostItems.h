#pragma once
// The cost of goods that leave the stock. For one item and one quantity GetCostItems finds the
// batches that cover the issue, by the item's costing method (tblinventory.COS_ID):
//   1 moving average: the running balance stored on the item's last stock line;
//   2 first in, first out: receipt lines with quantity left, oldest first;
//   3 last in, first out: the same, newest first;
//   4 by package and expiry date: batches of the same item, package, stock and location,
//     earliest expiry first.
// Any other method finds nothing. What an issue line took is recorded as cost items
// (tblcositems), which InsertCostItems writes and DeleteCostItems removes.
//
// Quantities and costs are in the item's base unit: a line's QTY times the RATE of its unit in
// tblunitcalc (1 when the unit has no row); a line's UNITCOST divided by that rate. A line is a
// receipt when its debit account, an issue when its credit account, is an inventory account
// (categories 23 to 26). Lines whose FLAT is set never count; only the working company's
// vouchers count, and only approved ones (STATUS_ID 3) while UseTransApproval is on.
//
// A save and a later recalculation, whoever asks, see the same stock. The batches are taken by
// these rules:
// - methods 2 and 3 take the layers of the store the issue takes its goods from: its receipts
//   and what transfers brought there, at the cost it left the other store with (a transfer's
//   cost items, one layer each); those posted on or before the issue in the method's order, what
//   is still short from those posted after it, in date order (db/QorCostLayers.h);
// - what earlier issues took is recorded per receipt voucher; it is laid on the voucher's lines
//   in the order the method takes them, so a voucher with several lines of the item is not
//   counted as taken once per line;
// - only batches with quantity left count, never more than is left of them (stock may go
//   negative; the part of an issue that no batch covers has no cost);
// - a transfer between stores (a line whose debit and credit accounts are both inventory
//   accounts) takes its batches from the store the goods leave, and they become layers of the
//   store they go to;
// - under method 4 a receipt without package is the batch of the issues without package; a lot
//   received on several lines has their weighted cost; lots without expiry go last.
// Money and quantities are exact decimals (util/QorDecimal.h): a batch's amount is its quantity
// times the receipt's line cost divided by the rate, rounded once.
#include "db/QorDatabase.h"
#include "util/QorDecimal.h"

#include <QDateTime>
#include <QString>

#include <vector>

// Only approved vouchers (STATUS_ID 3) count in costs and balances. Set from the company's
// setting APPROVETRANS when a company is loaded.
extern bool UseTransApproval;
// Decimals of quantities (settings file, FORMAT/QUANTITYDECIMALS); the batches by package and
// expiry are rounded to it.
extern int QuantityDecimals;

// One batch that covers part of an issue. Quantities and costs in base units.
struct TCostItemInfo
{
    int FROM_INVOICEHEADER_ID = 0; // the voucher of the receipt the batch comes from
    int ITEM_ID = 0;
    TQorDecimal QTY;               // taken from this batch for the issue
    TQorDecimal ONHAND;            // what the batch had left
    TQorDecimal COST;              // per base unit
    TQorDecimal SALEPRICE;
    QString PACKAGE;
    QDateTime EXPIREDATE;
    int LOCATION_ID = 0;
    int TABLEDETAIL_ID = 0;        // left 0; for the caller's use
    int UNIT_ID = 0;               // left 0; for the caller's use
};
using TCostItemInfoArray = std::vector<TCostItemInfo>;

// Finds the batches that cover AQty base units of the item issued on APostedDate. APeriodID > 0
// limits to that period; AInvoiceID (> 0) is the issuing voucher, whose own and later-entered
// lines method 1 leaves out; AStockID (0 = any) is the store the goods leave, whose layers methods
// 2 and 3 take and whose lots method 4 takes; ALocationID (0 = any) and APackage ('' = any; a
// LIKE pattern) narrow the lots of method 4; method 1 costs over all the company's stores.
// Out: ATotal the cost of what the batches cover, ACount the number of batches, AItems the
// batches. A quantity of 0 (or less) hands back the first batch with QTY 0
// and ATotal its cost per base unit. Method 1 hands back at most one batch: the running balance
// (QTY, COST), and ATotal = QTY × COST when QTY > 0, else COST. Server errors raise.
void GetCostItems(TQorConnection &AConnection, int APeriodID, int AInvoiceID, const QDateTime &APostedDate,
                  int ACostMethod, int AItemID, const TQorDecimal &AQty, TQorDecimal &ATotal, int &ACount,
                  int AStockID, int ALocationID, const QString &APackage, TCostItemInfoArray &AItems);

// Records the first ACount batches as the cost items of the issue line ALineID of voucher
// AInvoiceID (a batch of QTY 0 is written with ADefaultQty). With ADeleteFirst and a line ID
// the line's older cost items go first (DeleteCostItems). Answers the rows inserted.
int InsertCostItems(TQorConnection &AConnection, int AInvoiceID, int ALineID, const QDateTime &APostedDate,
                    int AItemID, const TQorDecimal &ADefaultQty, const TCostItemInfoArray &AItems, int ACount,
                    bool ADeleteFirst);

// Removes the cost items of the item for the issuing vouchers from AInvoiceID on (by ID),
// posted on or after the date, and from the issue line ALineID on (by ID; 0 = every line). An
// item ID of 0 deletes nothing. Answers the rows deleted.
int DeleteCostItems(TQorConnection &AConnection, int AInvoiceID, int AItemID, const QDateTime &APostedDate,
                    int ALineID);

// The text of a query of each item's last running cost balance up to the date (receipts only,
// the last by bill date, voucher ID and line ID), with the columns ITEM_ID, QTY_BALANCE,
// COST_BALANCE and MIXID; the stock reports embed it as a derived table. Runs nothing.
QString GetLastCostBalance(TQorConnection &AConnection, int APeriodID, const QDateTime &APostedDate, int AItemID);
