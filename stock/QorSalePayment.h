#pragma once
// The payment against invoices: a customer pays its open sale invoices (a cash receipt) or the
// firm pays its open purchase invoices to a supplier (a cash payment). Once the object is chosen,
// each grid row picks one of its invoices of the working period, which shows what the invoice
// amounts to, what has been paid on it and what is still owed; the user enters the payment and
// an optional discount per invoice.
//
// Saving writes one payment line per row, keyed by the invoice it pays, and one extra line per
// discounted row on the discount account; amounts are stored in book currency (× the voucher's
// rate), the sign of a negative payment in ABS with the account sides turned round.
#include "reports/engine/QorTypesApp.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorMoneyVoucher.h"
#include "util/QorDecimal.h"

class QLabel;
class QMenu;
class QPushButton;
class TQorCheckBox;
class TQorComboBox;
class TQorDateEdit;
class TQorEdit;
class TQorEditBtn;
class TQorEditBtnEditLink;
class TQorItemsGrid;
class TQorMemo;

// The grid's columns.
enum TSalePaymentColumn : int {
    spLine = 0, spInvoice = 1, spDate = 2, spAmount = 3, spDiscount = 4, spBalance = 5, spPayment = 6, spNote = 7,
    spColumnCount = 8
};

// What a row knows of its invoice and of its stored payment line.
struct TInvoicePaymentRow
{
    qint32 LineID = 0;          // the stored payment line; 0 for a new row
    qint32 OldLineID = 0;
    qint32 InvoiceID = 0;
    qint32 OldInvoiceID = 0;
    QDate BillDate;
    // In the book currency, as stored; the grid shows them in the voucher's currency.
    TQorDecimal Amount;         // what the invoice amounts to on the object's debt accounts
    TQorDecimal Balance;        // still owed when the invoice was picked
    TQorDecimal Paid;           // paid on it by other payments of the period
    // The currency the invoice was made out in and the rate it was booked at.
    qint64 CurrencyID = 0;
    TQorDecimal Rate;
    // What the invoice owes in its own currency when it is not the book's (below 0: paid beyond
    // it), by other payments of the period; it differs from Balance / Rate once an advance was
    // paid at another rate.
    TQorDecimal CurrencyBalance;
};

class TfrmSalePayment : public TfrmObjectMoneyVoucher
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmSalePayment(QWidget *AParent = nullptr);
    ~TfrmSalePayment() override;

    // --- header ------------------------------------------------------------------------------------
    TQorEditBtn *ebtAccountPayment_ID = nullptr;
    TQorEditBtn *ebtAccountDebt_ID = nullptr;
    TQorEditBtn *ebtAccountDiscount_ID = nullptr;
    TQorEdit *edtDiscountAmount = nullptr;
    TQorEdit *edtPaymentAmount = nullptr;
    // The in-cell chooser of the object's invoices.
    TQorEditBtnEditLink *edlACCOUNT = nullptr;

    // --- modes -------------------------------------------------------------------------------------
    bool IsReceive() const { return FIsReceive; }
    QString CurrentSQL() const { return FCurrentSQL; }
    void SetupMode();

    // The invoices of the chosen object in the working period with what they amount to, what is
    // paid on them and what is owed. AID 0: those that still owe; AID > 0 without AOwnLines: that
    // invoice; with AOwnLines: the invoices the stored voucher AID pays, joined to its payment
    // lines, in their line order. A stored voucher counts none of its own lines as paid.
    QString GetInvoiceListSQL(qint64 AID, bool AOwnLines);

    // --- handlers ----------------------------------------------------------------------------------
    void ebtOBJECT_IDFound(bool AFound);
    void ebtCURRENCY_IDFound(bool AFound);
    void ebtAccountPayment_IDFound(bool AFound);
    // A new rate shows the rows' invoice amounts, balances and proposed payments again.
    bool edtRATEExit() override;
    void grdTKEditCellDone(int ACol, int ARow);
    void UpdateTotals();
    TInvoicePaymentRow *RowRecord(int ARow) const;
    TQorDecimal Amount(int ACol, int ARow) const;

    // --- voucher steps -----------------------------------------------------------------------------
    void DoGetFormInfo() override;
    bool DoSetConnectionToCtrls() override;
    void DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType) override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoCheckEmpty() override;
    bool DoRecordData() override;
    void DoAfterCommit(QObject *ASender, const TQorCardDetails &ACardDetails) override;
    void DoGetNewCode(const QString &AFieldName, QString &ACode) override;

protected:
    void LayOutVoucherParts() override;

private:
    void BuildHeader();
    void BuildGrid();
    void SetupLookups();
    void LoadSettings();
    void SaveSettings();
    void LoadInvoiceRows();
    bool RowFilled(int ARow) const;
    // A book-currency amount in the voucher's currency, to its decimals.
    TQorDecimal InVoucherCurrency(const TQorDecimal &ABookAmount) const;
    // True when the voucher pays an invoice made out in another currency in that same currency:
    // the invoice owes in it, and each payment closes the debt at the invoice's own rate.
    bool PaysInInvoiceCurrency(const TInvoicePaymentRow &ARow) const;
    // A row's book-currency amount as the row shows it: at the invoice's rate when the voucher
    // pays in the invoice's currency, else at the voucher's rate.
    TQorDecimal RowInVoucherCurrency(const TInvoicePaymentRow &ARow, const TQorDecimal &ABookAmount) const;
    // What the row's invoice still owes in the voucher's currency: its own currency's balance when
    // the voucher pays in it, else its book balance at the voucher's rate.
    TQorDecimal RowBalance(const TInvoicePaymentRow &ARow) const;
    // The invoice's currency and rate; paid in that currency, what it owes in it and in đồng as
    // one of the partner's open items (DebtPartner).
    void ReadInvoiceCurrency(TInvoicePaymentRow &ARow);
    QString InvoiceCurrencySQL(qint64 AInvoice);
    // The chosen object's debt in the voucher's currency, this voucher not counted.
    TDebtPartner DebtPartner();
    // The chooser's list: the object's invoices with their amount, what is paid and what is owed
    // in the voucher's currency, each as its row shows it once chosen.
    QString ChooserListSQL();
    // The chooser reads the object's invoices again, at the voucher's currency and rate.
    void RefreshChooser();
    // A new voucher takes the currency the chosen customer or supplier is kept in.
    void ProposeObjectCurrency(TQorCardType AKind, qint64 AObjectID);
    // Every row's invoice amount and balance shown again in the voucher's currency, and its
    // payment when it is still the balance proposed.
    void ShowRowAmounts();
    // The numbering series the voucher shares with the cash receipts or payments.
    int NumberingType() const { return FIsReceive ? 7 : 8; }
    template <class F>
    void WithNumberingType(F AStep);
    bool WriteLines(qint64 AID, bool AStored, int AObjectType, qint64 AObjectID);
    // A row paying, refunding or granting a discount in its invoice's own currency: the discount,
    // then the money, spread over the partner's open items by SettleDebt, the row's invoice named
    // first (AItems: the items as the rows above left them). The numbered line names the invoice,
    // a line without a number each further item and each item's discount.
    void WriteSettledRow(qint64 AID, int ALine, int ARow, QList<TDebtItem> &AItems, const QString &AObject,
                         const QString &ALineID, bool AUpdate);
    // The book-currency debt a row's payment and discount move on its invoice (below 0: a refund
    // that opens it again): the part that settles what is owed at the rate the debt is carried
    // at, what is paid beyond it as an advance at the voucher's rate, and a refund of an advance
    // at the advance's rate before the debt is opened again at the invoice's.
    TQorDecimal DebtMoved(const TInvoicePaymentRow &ARow, const TQorDecimal &ASettled) const;
    // How much more book-currency money the row moves than the debt it moves (below 0: less),
    // payments and refunds alike; 0 when the voucher's rate makes no difference.
    TQorDecimal RateDifference(const TInvoicePaymentRow &ARow, const TQorDecimal &APayment, const TQorDecimal &ADiscount) const;
    // The line that books that difference of a payment or of a refund (ARefund) as an exchange
    // gain or loss; it has no line number, so every save writes it again with the discount lines.
    void WriteRateDifference(qint64 AID, int AInvoice, const TQorDecimal &ADifference, bool ARefund, const QString &AObject,
                             qint64 AStore);
    // What a row pays beyond what its invoice owes, in the voucher's currency (0 when nothing).
    TQorDecimal Advance(const TInvoicePaymentRow &ARow, const TQorDecimal &ASettled) const;
    // The word to the user on such an advance: what invoice AInvoice still owed (AOwed) and what
    // was paid beyond it (AAdvance), at which rate it is kept.
    QString AdvanceNote(const QString &AInvoice, const TQorDecimal &AOwed, const TQorDecimal &AAdvance) const;
    // A voucher that would post nothing, or names an invoice that is not the object's, is refused
    // with a word before anything is written: true then.
    bool RefuseNothingToPost();
    // The advances the save paid, said once it is committed.
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;
    QStringList FAdvanceNotes;
    void AddPrintVars(TQorReportVars &AVars) override;

    bool FIsReceive = true;
    qint64 FPrevObjectID = 0;
    QString FoldItemIDs;
    QString FsAccountHeader = QStringLiteral("DEBITACCOUNT_ID");
    QString FsAccountDetails = QStringLiteral("CREDITACCOUNT_ID");
    const QString ssThisInvoice = QStringLiteral("SALEPAYMENT");
    QString FsName;
    QString FCurrentSQL;
};

// Registers the payment against invoices, the opening balances by object and of accounts, and the
// general journal, and hands the invoices' save the rule that sets a partner's advances against
// a later invoice.
void RegisterPaymentForms();
