#pragma once
// How much of an item is in stock, and how many base units a quantity makes. Stock is never
// stored: it is computed from the stock lines of the working company's vouchers of one period.
// A line is a receipt when its debit account belongs to an inventory account category (23 to
// 26) and an issue when its credit account does; lines with a FLAT mark never count; while
// approval is on (UseTransApproval) only approved vouchers (status 3) count. Quantities are
// summed in the item's base unit through tblunitcalc, a line without a conversion row counting
// at rate 1.
//
// The SQL builders answer text that the callers open in their own queries or wrap in their own
// SELECTs, reading the result columns by name. Every outside value (lot texts, ID lists) passes
// the SQL guards on its way in. Server errors reach the caller.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QDateTime>
#include <QString>

// "F IN (23,24,25,26)" for the field F: the inventory account categories.
QString GetInventoryAccountCatSQL(const QString &AField);
bool IsInventoryAccountCat(int ACatID);

// Closing quantities of the period APeriodID up to ADate (when given), per item (and lot, and
// with AByStock per stock), in base units rounded to QuantityDecimals: columns ITEM_ID,
// [PACKAGE], QTY_BALANCE, and with AByStock STOCK_ID and STOCK_CODE (both the stock's CODE).
// AItemID > 0 limits to one item; APackage (with the lot method on) to one lot; AStockIDs (an
// ID list; empty: the user's stocks) to those stocks. With AUnitID > 0 the balance is given in
// that unit, and only items that have a conversion row for it come back.
QString GetItemBalanceSQL(TQorConnection &AConnection, int APeriodID, int AItemID, const QDateTime *ADate,
                          int AUnitID, const QString &APackage, const QString &AStockIDs, bool AByStock);

// QTY_BALANCE of the first row of GetItemBalanceSQL (not by stock); 0 when there is none.
double GetItemBalanceQty(TQorConnection &AConnection, int APeriodID, int AItemID, const QDateTime *ADate,
                         int AUnitID, const QString &APackage, const QString &AStockIDs);

// Balances of the working period per item, lot (lot method on), stock and location (locations
// on), kept where the balance is not 0, with a unit cost and sale price per base unit taken
// from one of the group's receipt lines: columns ITEM_ID, PACKAGE, EXPIREDDATE, LOCATION_ID,
// LOCATION, UNIT_ID (the base unit), STOCK_ID, STOCK_CODE, SALEPRICE, QTY_BALANCE, UNITCOST. A
// group with issues but no receipt in the period does not appear. APeriodID is not consulted:
// the text always covers the working period.
QString GetStockBalanceSQL(TQorConnection &AConnection, int APeriodID, int AItemID, const QDateTime *ADate,
                           const QString &AStockIDs, const QString &APackage);

// A derived table, named AAlias, of the stock lines of the working company's vouchers of the
// period, quantities and amounts per base unit; AKind 1 keeps issues, 2 receipts, any other
// value all lines.
QString GetStockLinesSQL(int APeriodID, const QString &AAlias, int AKind);

// The WHERE text that selects the stock lines of a returned item: the lines of AIDs when given
// (an ID list), else the item's lines narrowed by each of header, stock, object and lot that is
// given. AAlias names the lines' table.
QString GetReturnedItemWhere(int AItemID, int AInvoiceHeaderID, int AStockID, int AObjectID,
                             const QString &APackage, const QString &AAlias, const QString &AIDs);

// ---------------------------------------------------------------------------------------------
// Unit conversion
// ---------------------------------------------------------------------------------------------

// The rate of the item's unit AUnitID (base units per one of it; a NULL rate reads 0) and the
// conversion row's ID; 0 and 0 when the item has no such row.
double GetUnitCalcRate(TQorConnection &AConnection, int AItemID, int AUnitID, int &AUnitCalcID);

// AQty in base units (or, with ADivide, base units back into AUnitID). A quantity of 0 answers 0
// without asking the server; no conversion row, or a rate of 0, answers AQty.
double ConvertByUnitRate(TQorConnection &AConnection, int AItemID, int AUnitID, double AQty, bool ADivide);

// The same with the flag the other way round: AMultiply multiplies, else divides.
double ConvertByUnitRateChecked(TQorConnection &AConnection, int AItemID, int AUnitID, double AQty,
                                bool AMultiply);

// Fills AInfo with the conversion of AQty of the item's unit AUnitID: the quantity enters with
// two decimals. True when a conversion row exists; otherwise AInfo keeps rate 1, the quantity
// unconverted and base unit 0.
bool GetUnitCalcInfo(TQorConnection &AConnection, int AItemID, int AUnitID, double AQty, TQorUnitCalcInfo &AInfo);

// Numbers the item's conversion rows 1, 2, 3 ... in the display order INDEX, the largest rate
// first (equal rates by ID); answers the rows changed.
int RenumberUnitCalc(TQorConnection &AConnection, int AItemID);
