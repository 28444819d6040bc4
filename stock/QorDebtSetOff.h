#pragma once
// What a partner paid ahead in a currency is set against the debt a later invoice raises in it,
// and what a return leaves paid ahead against the invoices still open, when that invoice or
// return is saved: so that nothing owed in the currency leaves nothing on 131 or 331 in đồng.
#include <QtGlobal>

class TQorConnection;

// Sets the partner's open items in the voucher AVoucher's currency (a sale or purchase invoice or
// return made out in another currency than the book's) against the voucher's own item: an item
// that owes against those paid ahead, oldest first, or one paid ahead against those that owe;
// each relieved at its own book rate, as much as both hold. On AVoucher, for each item met: a line
// on the debt account on both sides that moves the voucher's part onto that item, naming it, and
// the difference of the two book rates on 515 or 635, naming it too. The voucher's earlier set-off
// lines go first, so that a save again sets off anew what stands then. Inside the caller's
// transaction.
void SetOffOpenItems(TQorConnection &AConnection, qint64 AVoucher);
