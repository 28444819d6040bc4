#pragma once
// Balances per object over a period: what each customer, supplier, employee, job or account
// carried in, the debit and credit movements of the period and what it carries out, grouped by
// the object's group. Also the limit that keeps such queries to the vouchers the signed-in user
// may see.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// The user's view limit over the line alias (%0) and the user alias (%1), added to AWhere after
// " AND "; with AWithCompanyPeriod AWhere first becomes the working company and period. A user
// of no group or no stock sees no other voucher (the lists are never empty in the text).
void GetUserViewWhereSQL(const TQorCardDetails &ACardDetails, bool AWithCompanyPeriod, const QString &ALineAlias,
                         const QString &AUserAlias, QString &AWhere);

// Customers (Objects.CardType ctCustomer), suppliers (ctSupplier), employees (ctEmployee, in
// Objects or CardDetails), jobs (ctJob or command 181) or accounts (ctAccount or command 182).
// Jobs and accounts are counted over the chosen account list. An empty line table takes every
// voucher line. ASplitSides gives TD_NO/TD_CO and TC_NO/TC_CO, else the signed TD and TC.
QString GetTotalObjectsSQL(const TQorReportVars &AVars, const QString &ALineTable, bool ASplitSides);

// Commands 174-176, 181 and 182, and 250-253 (the same report on other templates). Without an
// object kind, or a job or account report without accounts, "Hãy chọn loại đối tượng." and
// nothing runs.
void RunTotalObjectsReport(const TQorReportVars &AVars);
void RunSalesGroupTotalReport(const TQorReportVars &AVars);
