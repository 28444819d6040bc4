#pragma once
// Pieces that the stock reports over voucher lines share: the fill values of their texts (which
// line receives, which issues, the decimals, the quantity column, the FROM part over the stock
// lines), the sum of a value under a condition, the usual WHERE part, the sort question and the
// rounding of exact totals.
#include "reports/engine/QorTypesApp.h"
#include "util/QorDecimal.h"
#include "util/QorDecimalData.h"

#include <QString>
#include <QStringList>

#include <memory>

#include <functional>

namespace dac {
class DataSet;
}
namespace rpt {
class Report;
}

struct TStockReportArgs
{
    QString receipt;     // a line that receives into stock (its debit account holds goods)
    QString issue;       // a line that issues from stock (its credit account holds goods)
    QString receivedHere; // " AND " + the goods come into a store the report is kept to; empty for all stores
    QString issuedHere;   // " AND " + the goods leave a store the report is kept to; empty for all stores
    QString money;       // money decimals: the company currency's, at least 2
    QString qtyDec;      // quantity decimals of the settings
    QString qty;         // the quantity column: the actual quantity for petrol in a converted unit
    QString lines;       // the stock lines, in base units or in the chosen unit
    QString from;        // FROM part over the stock lines
    QString journalFrom; // FROM part over the journal lines
};

// The frame of a report with one data set: the rows of the query bound under the user name and
// on their first row, the template, the common variables, then the report's own (ASetVariables,
// which sees the rows), then the action asked for.
void RunOneDataSetReport(const TQorReportVars &AVars, const QString &ASQL, const QString &AUserName,
                         const std::function<void(rpt::Report &, const dac::DataSet &)> &ASetVariables = {});

// The money decimals of the stock reports: the company currency's, at least 2.
int StockMoneyDecimals();

// ASide is handed to the stock-line builders (which line side a report reads).
TStockReportArgs MakeStockReportArgs(const TQorReportVars &AVars, int ASide = 0);

// sum(CASE WHEN <when> THEN <value> ELSE 0 END)
QString SumWhen(const QString &AWhen, const QString &AValue);

// The usual conditions of a stock report over HD and PD: the dates (from Date1 when asked), the
// user's limits, flat lines left out.
QString StockReportWhere(const TQorReportVars &AVars, bool AWithDate1);
// The same with the stores met on either side of a line, for reports that count a line's
// receipt and issue by the receipt and issue of their TStockReportArgs: a transfer shows in both
// of its stores.
QString StockMovesWhere(const TQorReportVars &AVars, bool AWithDate1);
// The report's record without its own store condition, for a WHERE part that adds
// StoresOnEitherSide instead.
TQorReportVars WithoutStoreCondition(const TQorReportVars &AVars);
// " AND " + the stores the report is kept to met on either side of a line; empty for all stores.
QString StoresOnEitherSide(const TQorReportVars &AVars);

// Each item's last running cost up to the report's end, in the working period (ITEM_ID,
// COST_BALANCE).
QString LastCostBalanceSQL(const TQorReportVars &AVars);

// "Lựa chọn cách sắp xếp:" with the buttons "Tên đối tượng" (true: by name) and "Mã đối tượng";
// the message box's captions are given back whatever happens.
bool AskSortByName();
// A yes/no question with its two buttons captioned for this one message (yes: true).
bool AskSortQuestion(const QString &AText, const QString &AYes, const QString &ANo);


// A copy of the rows whose fields are named by ANames, in field order (an empty name keeps the
// field's own); a name met twice gets the suffix "_1", "_2" ... Characters that would end a field
// name inside a template expression (quotes, brackets, angle brackets) become "_". Column names
// that come from catalog texts are given this way, after the query, so that the texts never
// reach the SQL.
std::unique_ptr<dac::DataSet> WithFieldNames(const dac::DataSet &ARows, const QStringList &ANames);
