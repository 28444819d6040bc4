#pragma once
// The ledger of an account (or of several): the balance brought forward on the debit or the
// credit side, then each voucher of the period that touches the account, per reciprocal account,
// with its debit, its credit and the running balance on the account's own side.
#include "reports/engine/QorTypesApp.h"
#include "shell/QorAccountServices.h"

#include <QString>

// The opening query (AIsOpening: one row, TDNO and TDCO, 0 without lines) or the lines query (ID,
// STT, BILLDATE, CODE, BILLDATE again, NAME, RECIPORCALACCOUNT, TKNO, TKCO, BALANCE, SCREENTYPE,
// TRANSTYPE_ID, POSTEDDATE), one row per voucher and reciprocal account in posting order. The
// balance starts at AOpeningBalance (an exact decimal text) and runs as debits minus credits for
// an account of the debit rule, else as credits minus debits. The account is Account when it
// holds one, else CardDetails2; none matches nothing.
QString GetLedgerSQL(const TQorReportVars &AVars, bool AIsOpening, const QString &AOpeningBalance = QString(),
                     TQorAccountRule ARule = acrDebit);

// The ledger printed (command 81): the opening row as "qry1", the lines as "qry" with their running
// balance from 0 (the template adds the balance brought forward), the variables Title3 (the
// account), OBJECT and OPENING (the balance brought forward on the account's side).
void RunLedgerReport(const TQorReportVars &AVars);
