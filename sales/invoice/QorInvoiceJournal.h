#pragma once
// The journal lines an invoice posts besides its goods lines: each line's taxes, insurance,
// transport, other costs and (on a sale) revenue, and the header's discount, unpaid remainder and
// payment. Each carries its amount kind in SERVICE_ID. On a stored voucher only the difference
// to what was loaded is written: new amounts inserted, vanished ones deleted, changed ones
// updated. Inserts and row deletions are gathered and run once at the end of the save.
#include "util/QorDecimal.h"

#include <QString>
#include <QStringList>

class TfrmPurchaseInvoice;
class TQorConnection;

class TInvoiceJournalWriter
{
public:
    TInvoiceJournalWriter(TfrmPurchaseInvoice &AForm, TQorConnection &AConnection, qint64 AInvoiceID, bool ANew);

    // The row amounts of grid row ARow, saved as line ALineID (line number ALine) with the
    // partner AObjectType/AObjectID. ANewLine: the line was inserted by this save.
    void AddRow(int ARow, qint64 ALineID, int ALine, int AObjectType, qint64 AObjectID, bool ANewLine);
    // One header amount of kind AKind under header AHeaderID (the invoice, or its cash voucher),
    // AAmount as the screen shows it; every journal amount is written in the book currency.
    void AddHeader(int AKind, TQorDecimal AAmount, qint64 AHeaderID, int ALine);
    // The header discount of a goods purchase, line by line: each line's share credits the
    // line's goods account and debits the payment account, under the invoice AHeaderID and on
    // the line it belongs to.
    void AddGoodsDiscount(qint64 AHeaderID, int ALine);
    // The header tax's VAT on the other costs, AAmount as the screen shows it, on the accounts of
    // the tax ATaxID: without it the partner would be owed a VAT that no ledger holds.
    void AddOtherCostsTax(int ATaxID, TQorDecimal AAmount, qint64 AHeaderID, int ALine);
    // Deletes the header's own VAT line (the lines' VAT stays).
    void DeleteOtherCostsTax(qint64 AHeaderID);
    // Deletes the lines of one header amount kind at once; the rows deleted.
    int DeleteHeaderKind(qint64 AHeaderID, int AKind);
    // Runs the gathered deletions, then the gathered inserts.
    void Flush();

private:
    QString Tuple(int ARow, qint64 AHeaderID, qint64 ALineID, int ADebit, int ACredit, TQorDecimal AAmount, int AKind,
                  int ALine, int ATaxID, int AObjectType, qint64 AObjectID) const;
    QString UpdateSql(int ARow, qint64 ALineID, int ADebit, int ACredit, TQorDecimal AAmount, int AKind, int ALine,
                      int ATaxID, int AObjectType, qint64 AObjectID) const;

    TfrmPurchaseInvoice &FForm;
    TQorConnection &FConnection;
    qint64 FInvoiceID;
    bool FNew;
    bool FService;
    QStringList FInserts;
    QStringList FDeletes;
};
