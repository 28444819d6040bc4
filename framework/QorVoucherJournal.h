#pragma once
// The voucher bar's "Sổ nhật ký": the entries a saved voucher posted, its account lines and then
// its stock lines, each with its debit and credit account, amount and description, in a modal
// list. A voucher not saved yet has none.
#include <QString>

class QWidget;
class TQorConnection;

QString VoucherJournalSQL(qint64 AVoucherID);
void ShowVoucherJournal(QWidget *AParent, TQorConnection &AConnection, qint64 AVoucherID);
