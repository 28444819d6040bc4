#pragma once
// The cash book: for the chosen cash and bank accounts (or every account of categories 11 and
// 12), each voucher of the period that moves money in or out, per reciprocal account, with the
// receipt, the payment and the running balance from the balance brought forward. A transfer
// between two such accounts counts as both a receipt and a payment.
#include "reports/engine/QorTypesApp.h"

#include <QString>

#include <functional>

// The opening query (AIsOpening: one row, TD = receipts minus payments before Date1, NULL without
// lines) or the lines query (ID, STT, POSTEDDATE, CODE, BILLDATE, NAME, RECIPORCALACCOUNT, THU,
// CHI, TON, SCREENTYPE, TRANSTYPE_ID) whose running balance starts at AOpeningBalance, an exact
// decimal text. One row per voucher and reciprocal account, in posting order (date, code,
// voucher, reciprocal account).
QString GetCashBookSQL(const TQorReportVars &AVars, bool AIsOpening, const QString &AOpeningBalance = QString());

// The cash book printed (command 84): the opening row as "qry1", the lines as "qry".
void RunCashBookReport(const TQorReportVars &AVars);

// The runner frame of the books that run from a balance brought forward: the opening query
// (ABuilder(true, "")) as "qry1", its TD (0 without lines) handed to the lines query as "qry",
// the template, AVariables to set the report's own variables, and the action.
void RunFromOpeningBalance(const TQorReportVars &AVars,
                           const std::function<QString(bool AIsOpening, const QString &AOpening)> &ABuilder,
                           const std::function<void()> &AVariables = {});

// Registers the runners of the financial reports with the report dispatcher.
void RegisterFinanceReportRunners();
