#pragma once
// The journal of one account, optionally for one object: the balance brought forward split into
// debit and credit, then one row per voucher and reciprocal account of the period with its debit,
// its credit and the balance after it (debits minus credits, whatever the account's nature),
// split again into debit and credit. It counts every voucher entered, approved or not (even when
// the company approves vouchers), but no FLAT line, which the ledgers never count, and only what
// the user's own limits let him see.
#include "reports/engine/QorTypesApp.h"

#include <QString>

// The account is the ID of CardDetails2 (0 matches nothing); the object CardDetails1 when it holds
// an ID of a customer, supplier or other object kind.
// AIsOpening: one row TD (debits minus credits before Date1; NULL without lines), TDNO, TDCO.
// Else the lines STT, POSTEDDATE, CODE, BILLDATE, NAME, ID, SCREENTYPE, RECIPORCALACCOUNT, TKNO,
// TKCO, TON (running from AOpeningBalance, an exact decimal text), TCNO, TCCO in posting order.
QString GetAccountJournalSQL(const TQorReportVars &AVars, bool AIsOpening, const QString &AOpeningBalance = QString());

// The account journal printed (command 138): the opening row as "qry1", the lines as "qry", the
// variables Title3 (the account) and OBJECT.
void RunAccountJournalReport(const TQorReportVars &AVars);

// The report variables Title3 and OBJECT that the account reports print above their rows.
void SetAccountReportTitles(const TQorReportVars &AVars);
