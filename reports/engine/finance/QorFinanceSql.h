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
// ALedger selects the line's own description and the voucher type, and the stock lines as
// stored; else the header's description and the base-unit stock lines.
QString FinanceLineUnion(const TQorReportVars &AVars, const QString &AWhereHead, const QString &AWhereTail,
                         bool AWithDates, bool ALedger);

// "SELECT TDNO, TDCO" of an opening row: the balance (debits minus credits) on the debit side when
// above 0, else on the credit side; no lines give 0 in both.
QString SplitBalanceColumns(const QString &ADebits, const QString &ACredits);
