#pragma once
// The last check of a voucher's save, run inside its transaction once its lines are written: no
// journal line may reach the ledgers without its other side, or the trial balance stops balancing
// with no word to anyone. A refusal raises the program's error naming the line and the account it
// lacks; the caller rolls the save back, so nothing is written.
#include <QtGlobal>

class TQorConnection;

enum class TJournalSides {
    // Lines that post nothing to the ledgers of their own (orders, opening balances, which stand
    // against the years before them): nothing is checked.
    None,
    // Every line that posts an amount carries both its debit and its credit account (invoices,
    // stock, cash and payment vouchers).
    EachLine,
    // Each line posts one side; the voucher's debits and credits must be equal (the accounting
    // voucher).
    Balanced,
};

// Checks the lines posted under voucher AVoucherID and the stock and cash vouchers made with it
// (their header's INVOICELINK_ID). Lines set aside from the ledgers (FLAT) are left out.
void RefuseOneSidedJournal(TQorConnection &AConnection, qint64 AVoucherID, TJournalSides ASides);
