#pragma once
// Voucher printing: every voucher form prints its voucher through these entries. They read the
// voucher's header and lines into the report module's data sets (frxDBNX, frxDBNXDetail, and for
// orders qry1), load the template of the voucher type's active report (tblreport by
// TRANSTYPE_ID), set the voucher's variables and run the action once per copy, each copy
// numbered on the page ("Liên: 1", "Liên: 2" ...). Goods vouchers print as stock notes, cash,
// journal, order and opening vouchers as voucher notes; cash receipts and payments that reach the
// stock note print as cash notes (frxDetail).
//
// The printers answer false when they stop before printing: no voucher type, no template, a
// voucher that is no longer there, a template or statement that fails. Each of these is shown in
// the program's message box (and logged, passwords masked); nothing is printed then.
#include "reports/engine/QorTypesApp.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QWidget;
class TQorConnection;
class TfrmQorForm;

// Session slot of the purchaser or seller that the purchase and sale invoice forms write before
// printing.
inline constexpr int lrPurchaserSeller = 67;

// The line table of each voucher kind.
QString InvoiceKindDetailTable(TQorInvoiceKind AKind);

// The report definition (template, title, header row, signatures) of the record's report variant
// when ID is set, else of the voucher type's active report. No row leaves the record as it was.
// A failing query raises.
bool LoadVoucherReport(TQorConnection &ACnn, TQorReportVars &ARptVars, int ATransTypeID, int AReserved = 1);

// Whether a new voucher of the type prints as soon as it is saved (non-zero), and in how many
// copies, for the working company. Only the company's own row of the type's category decides; a
// value it leaves NULL is the category's. Without a company row: 0 and 0 copies. A failing query
// raises.
int GetRecordAndPrint(TQorConnection &ACnn, int ATransTypeID, int &APrintCount);

// The statements of the printers for a record whose defaults are filled: the header of a stock
// note and of a voucher note, and the lines of either.
QString GetStockNoteHeaderSQL(const TQorReportVars &ARptVars);
QString GetVoucherNoteHeaderSQL(const TQorReportVars &ARptVars);
QString GetNoteLinesSQL(const TQorReportVars &ARptVars, bool AStockNote);

// The printers; they run on the report module's connection.
bool DoPrintStockNote(TQorReportVars ARptVars);
bool DoPrintVoucherNote(TQorReportVars ARptVars);
bool DoPrintCashReceiptNote(TQorReportVars ARptVars);
bool DoPrintCashPaymentNote(TQorReportVars ARptVars);

// The voucher's distinct debit and credit account codes, each list comma-joined (a line's account
// wins over the header's); both empty when the statement fails.
void GetVoucherAccountCodes(TQorConnection &ACnn, const QString &AHeaderTable, const QString &ALineTable, int AInvoiceID,
                            QString &ADebitCodes, QString &ACreditCodes);

// The print entries: a fresh record of the voucher (the type's active report) handed to the
// stock note or the voucher note printer. The connection and the last argument are not read.
bool PrintStockNote(TQorConnection *ACnn, const TQorCardDetails &ACardDetails, TQorInvoiceKind AInvoiceKind,
                    TQorActionPrint AAction, int ATransTypeID, int AInvoiceID, bool AItemIsService, int ACopies,
                    int AReserved = 1);
bool PrintVoucherNote(TQorConnection *ACnn, const TQorCardDetails &ACardDetails, TQorInvoiceKind AInvoiceKind,
                      TQorActionPrint AAction, int ATransTypeID, int AInvoiceID, bool AItemIsService, int ACopies,
                      int AReserved = 1);

// The printer of a record that a voucher form filled itself: goods vouchers (kinds whose lines
// are stock lines or order lines) as stock notes, the others as voucher notes.
bool PrintVoucherRecord(const TQorReportVars &ARptVars);

// The day's next bill number: 1 for the first bill of the day, then one more for each bill. The
// number is claimed under a server lock, so two workstations never get one number; the day is
// stored as a whole day number (days since 30 December 1899).
int ClaimBillNumber(TQorConnection &ACnn, const QDate &AToday);
// A stored day number as it reads back: the whole days of the text, whatever decimal sign and
// fraction an older program wrote after them; 0 when the text holds no number.
qint64 ParseBillDay(const QString &AText);

// Called after each copy has run with its number (tests keep each print job); answers the
// previous one.
using TVoucherCopyDone = std::function<void(int ACopy)>;
TVoucherCopyDone SetVoucherCopyDone(TVoucherCopyDone ADone);

// --- the print options card ------------------------------------------------------------------------
// The options card lives with the report forms; the engine reaches it through the form registry
// under this class name and talks to it through this interface.
inline constexpr const char *PrintOptionsFormClass = "TfrmPrintInvoiceOptions";

class IQorPrintOptions
{
public:
    virtual ~IQorPrintOptions() = default;
    // Builds the card over the connection for the voucher's card details.
    virtual void SetupPrintOptions(const TQorCardDetails &ACardDetails, TQorConnection *AConnection) = 0;
    virtual void SetOptionsTransTypeID(int ATransTypeID) = 0;
    virtual void SetReportVars(const TQorReportVars &AVars) = 0;
    virtual TQorReportVars ReportVars() const = 0;
    // Print now, the card staying open; the card passes itself.
    virtual void SetOnPrintAction(std::function<void(IQorPrintOptions &ACard)> AOnPrint) = 0;
    virtual TfrmQorForm *Form() = 0;
};

// Shows the options card modally for the record; AOnPrintAction (when set) prints while the card
// stays open. True with the record the user chose when it closes with OK. A card that is not
// registered is reported as not in this version.
bool ShowPrintOptions(TQorConnection *ACnn, const TQorCardDetails &ACardDetails, TQorReportVars &ARptVars,
                      const std::function<void(const TQorReportVars &)> &AOnPrintAction);

// --- the print menu ------------------------------------------------------------------------------
// The keys of a print menu whose first three items are preview, print and design: F10, F9 (the
// default item) and F2, which work anywhere on the form that shows the menu.
void SetPrintMenuKeys(QMenu *AMenu, QWidget *AForm);

// The print drop-down of a voucher bar: preview (F10), print (F9, the default), design (F2) and the
// options card. Preview and print need a saved voucher; design opens also for a new one.
class TQorCustomPrintNote : public QObject
{
    Q_OBJECT
public:
    explicit TQorCustomPrintNote(QWidget *AOwner, TQorConnection *ACnn = nullptr,
                                 const TQorReportVars &ARptVars = TQorReportVars());
    ~TQorCustomPrintNote() override;

    QMenu *Menu() const { return FMenu; }
    const TQorReportVars &RptVars() const { return FRptVars; }
    void SetRptVars(const TQorReportVars &AVars) { FRptVars = AVars; }
    bool IsEdit = false;

    virtual void DoPrintPreview();
    virtual void DoPrint();
    virtual void DoDesign();
    virtual void DoOptionsLayout();
    virtual void DoPrintBarcode() {}
    // Prints what the open options card holds, the card staying open.
    void DoPrintActionFromForm(IQorPrintOptions &ACard);
    // With the dialog: the options card, and on OK its record printed. Without it nothing is
    // printed: a record without a voucher type has nothing to print.
    void DoPrintInvoiceCustom(bool AHasDialog, TQorActionPrints AActionPrint);

private:
    void PrintAction(TQorActionPrint AAction);

    TQorConnection *Connection() const;

    QMenu *FMenu = nullptr;
    TQorConnection *FCnn = nullptr;
    TQorReportVars FRptVars;
};
