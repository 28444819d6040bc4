#pragma once
// The base of the money vouchers (the cash voucher, the payment against invoices, the opening
// balances by object and the accounting voucher): the header and grid controls they all have,
// the currency and rate, and what they do alike around a save. A form's own steps stay in the
// form; what differs here is data (the print kind, an opening voucher's date rule, the lead of
// the status-only note) or a small override.
#include "catalogs/vouchers/QorVoucherCurrency.h"
#include "framework/QorCustomInvoiceForm.h"
#include "reports/engine/QorTypesApp.h"
#include "util/QorDecimal.h"

#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class TIniFile;
class TQorCheckBox;
class TQorComboBox;
class TQorDateEdit;
class TQorEdit;
class TQorEditBtn;
class TQorItemsGrid;
class TQorMemo;
struct TVoucherRecord;
namespace dac {
class DataSet;
}

class TfrmMoneyVoucher : public TfrmCustomInvoice
{
    Q_OBJECT
public:
    // AKind: what the voucher prints as until its mode says otherwise.
    TfrmMoneyVoucher(QWidget *AParent, TQorInvoiceKind AKind);
    ~TfrmMoneyVoucher() override;

    QLabel *lbInvoice = nullptr;
    TQorEdit *edtCODEDOC = nullptr;
    TQorEdit *edtCODE = nullptr;
    TQorDateEdit *dedBILLDATE = nullptr;
    // None on the opening balances by object, which save no approval status.
    TQorComboBox *cbInvoiceStatus = nullptr;
    TQorMemo *memNAME = nullptr;
    TQorEditBtn *ebtCURRENCY_ID = nullptr;
    TQorEdit *edtRATE = nullptr;
    TQorItemsGrid *grdTK = nullptr;
    QPushButton *AddRow = nullptr;
    QPushButton *RemoveRow = nullptr;
    QMenu *mnOptions = nullptr;
    QMenu *mnPrints = nullptr;

    TQorInvoiceKind InvoiceKind() const { return FInvoiceKind; }
    const TCurrInfo &CurrInfo() const { return FCurrInfo; }

    // The rate as typed becomes the voucher's (see ApplyTypedRate); false when it is refused.
    virtual bool edtRATEExit();
    // The bar's print menu: a saved voucher printed once.
    virtual void PrintFromMenu(TQorActionPrint AAction);

    bool DoCheckData() override;
    bool ChecksWorkingPeriodLock() const override { return true; }
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;
    // An approver may change the status of a voucher the user may not edit.
    void CheckCanEdit(bool &AllowEdit) override;
    void DoCreateActions() override;

protected:
    // The bar's options and print menus; AFormType as SetUpMoneyVoucherBar takes it, AAfterColumns
    // after the column options changed (the layout when empty).
    void SetUpBar(int AFormType, const std::function<void()> &AAfterColumns = {});
    // The voucher's number as typed, or the next of the numbering of voucher type ANumbering when
    // it asks for one ("#AutoCode").
    QString DrawMoneyVoucherCode(int ANumbering);
    // The rate a stored voucher row holds (1 when it holds 0).
    static TQorDecimal StoredRate(dac::DataSet &ARow);
    // That rate made the voucher's and shown.
    void LoadStoredRate(dac::DataSet &ARow);
    // The book currency per unit of the voucher's (1 while it has no rate).
    TQorDecimal BookRate() const { return FCurrInfo.RATE.IsZero() ? TQorDecimal(1) : FCurrInfo.RATE; }
    // The save's header row ASet, into the form's own table; ARemember keeps the choices of a new
    // voucher for the next one. False when no row was written.
    bool WriteMoneyVoucherHeader(const QStringList &ASet, TVoucherRecord &ARecord, const std::function<void()> &ARemember);
    // The copies the voucher type prints once the save is committed.
    void TakeCopiesOnSaving(bool AStored);

    // Prints the voucher the form shows AAction, ACopies times.
    virtual void PrintVoucher(TQorActionPrint AAction, int ACopies);
    // What the form adds to the report variables of the voucher it prints.
    virtual void AddPrintVars(TQorReportVars &AVars) { Q_UNUSED(AVars); }
    // Once the save is committed: the status-only note and the copies to print.
    virtual void AfterCommitPrint();

    bool FIsLoadData = false;
    bool FEnableEvent = true;
    bool FIsInactive = false;
    TQorInvoiceKind FInvoiceKind;
    TCurrInfo FCurrInfo;
    std::unique_ptr<TIniFile> InfoFile;
    int FPrintAfterCommit = 0;          // copies to print once the save is committed
    bool FStatusOnlyShown = false;      // only the approval status was saved
    // An opening voucher, dated before the working period, is refused only after its end.
    bool FOpeningVoucher = false;
    // The note's lead when only the status was saved (the usual one when empty).
    QString FStatusOnlyLead;
};

// A money voucher with an object in its header (the cash voucher and the payment against
// invoices): the object row, who hands or takes the money, the store, and the voucher another
// one wrote.
class TfrmObjectMoneyVoucher : public TfrmMoneyVoucher
{
    Q_OBJECT
public:
    using TfrmMoneyVoucher::TfrmMoneyVoucher;
    ~TfrmObjectMoneyVoucher() override;

    QLabel *lblObject = nullptr;
    TQorCheckBox *chbSearchInCard = nullptr;
    TQorEditBtn *ebtOBJECT_ID = nullptr;
    TQorMemo *memOBJECTNAME = nullptr;
    TQorEdit *edtTAXCODE = nullptr;
    TQorMemo *memADDRESS = nullptr;
    TQorEdit *edtS_P_PERSON = nullptr;
    TQorEditBtn *ebtS_P_PERSON_ID = nullptr;
    QLabel *lblDebitAccout = nullptr;
    TQorEditBtn *ebtStockIssue = nullptr;
    TQorEdit *edtItemsAmount = nullptr;
    QLabel *lblCurrency = nullptr;

    // The box the search switch picks shown, the other hidden.
    void chbSearchInCardClick();

protected:
    // A stored voucher ARow's description, object name, number, number book and date.
    void LoadObjectVoucherHead(dac::DataSet &ARow);
    // Its store, the object's tax code and address, and who handed or took the money.
    void LoadObjectVoucherParties(dac::DataSet &ARow);
    // A voucher another one wrote keeps its lines and its object.
    void LockIfLinked();
    // The rate taken when it is typed, the object's box following the search switch.
    void ConnectObjectRow();
    // The choices a new voucher takes over from the last one, by settings section ASection, with
    // the money account AAccount.
    void LoadObjectVoucherSettings(const QString &ASection, TQorEditBtn *AAccount);
    void SaveObjectVoucherSettings(const QString &ASection, TQorEditBtn *AAccount);

    qint64 FLinkID = 0;
};
