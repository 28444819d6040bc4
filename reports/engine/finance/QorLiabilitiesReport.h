#pragma once
// The liabilities details of customers, suppliers or employees: each voucher that moves their
// receivable or payable accounts, per reciprocal account, with the debit and credit movements and
// the running balance split into a debit and a credit balance.
#include "reports/engine/QorTypesApp.h"
#include "shell/QorAccountServices.h"

#include <QString>

// The balance direction of the report: the chosen account's rule when accounts are chosen (given
// by the caller, who reads it), else credit for suppliers and debit otherwise.
TQorAccountRule LiabilitiesRule(const TQorReportVars &AVars, TQorAccountRule AChosenAccountRule);

// The opening query (AIsOpening: one row, TDNO and TDCO) or the lines query by posted date (ID,
// STT, POSTEDDATE, CODE, BILLDATE, NAME, RECIPORCALACCOUNT, TKNO, TKCO, SODUNO, SODUCO,
// SCREENTYPE, TRANSTYPE_ID) or, without AByPostedDate, by bill date (ID, STT, BILLDATE, CODE,
// BILLDATE, NAME, RECIPORCALACCOUNT, the movement that raises the balance, the one that lowers it
// (TKCO then TKNO with the credit rule), TON, SODUNO, SODUCO, SCREENTYPE, TRANSTYPE_ID). The
// balance brought forward AOpeningBalance is debit minus credit, an exact decimal text; with the
// credit rule the running balance TON is credits minus debits.
QString GetDetailsLiabilitiesSQL(const TQorReportVars &AVars, bool AIsOpening, TQorAccountRule ARule,
                                 const QString &AOpeningBalance = QString(), bool AByPostedDate = true);

// The liabilities details printed (commands 148, 149, 183-185, 191): the opening row as "qry1",
// the lines as "qry", with the variables ACCOUNT, OBJECT and, for one customer or supplier,
// CURRENCYDEBT: what it owes or has paid ahead in other currencies (CurrencyDebtsText).
void RunDetailsLiabilitiesReport(const TQorReportVars &AVars);
