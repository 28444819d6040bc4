#pragma once
// What the cash book and the ledger build alike: the object filter over the voucher lines, and
// the journal lines and the stock lines of the report's filter, each with its header's columns
// under the alias DT.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// " AND DT.OBJECT_ID IN (...) AND DT.OBJECTTYPE_ID = n " for customers and suppliers,
// " AND DT.EMPLOYEE_ID IN (...) " for employees; empty without an object. The object is Objects
// when it holds one, else CardDetails1; a single ID counts when the card was found.
QString FinanceObjectCondition(const TQorReportVars &AVars);

// The two line subqueries joined by UNION ALL. AWhereHead comes before the shared conditions
// (ending in " AND " when not empty), AWhereTail after them; AWithDates keeps the period only.
// ALedger selects the line's own description (the voucher's for a line without one: a sale's
// revenue and tax lines carry none) and the voucher type, and the stock lines as stored; else the
// header's description and the base-unit stock lines. Each line carries its STOCK_ID and
// STOCKISSUE_ID, and a store filter keeps a line where either store it moves goods in or out of
// is one of the report's (AccountSides then counts each side for its own store).
QString FinanceLineUnion(const TQorReportVars &AVars, const QString &AWhereHead, const QString &AWhereTail,
                         bool AWithDates, bool ALedger);

// "SELECT TDNO, TDCO" of an opening row: the balance (debits minus credits) on the debit side when
// above 0, else on the credit side; no lines give 0 in both.
QString SplitBalanceColumns(const QString &ADebits, const QString &ACredits);

// The conditions and sums over the lines that touch a list of accounts (a checked ID list), over
// the lines of FinanceLineUnion. With a store filter each side counts for its own store: a debit
// where the goods come into one of the report's stores, a credit where they leave one.
struct TAccountSides
{
    QString Debit, Credit;      // "DT.DEBITACCOUNT_ID IN (...)", "DT.CREDITACCOUNT_ID IN (...)", with the stores
    QString Touches;            // either side, in brackets
    QString AccountsTouched;    // either account, whatever the stores: the lines' own condition
    QString Debits, Credits;    // the sums of the amounts on each side
};
TAccountSides AccountSides(const QString &AList, const TQorReportVars &AVars);

// " FROM (<lines>) DT WHERE <touches> AND DT.POSTEDDATE < Date1": the lines before the period,
// for the balance brought forward. AObject ends the WHERE head of the lines (an object condition).
QString AccountLinesBeforeSQL(const TQorReportVars &AVars, const TAccountSides &ASides, const QString &AObject,
                              bool ALedger);

// "(SELECT ...)" one row per voucher and reciprocal account of the period: POSTEDDATE, CODE,
// BILLDATE, NAME, ID, SCREENTYPE, TRANSTYPE_ID, RECIPORCALACCOUNT (the other side's code), TKNO
// (debits) and TKCO (credits). Grouped by the voucher's ID, so two vouchers that share a code stay
// apart.
QString AccountMovementsSQL(const TQorReportVars &AVars, const TAccountSides &ASides, const QString &AObject,
                            bool ALedger);

// The order of those rows in the books: posting date, code, voucher, reciprocal account.
extern const QString AccountPostingOrder;
