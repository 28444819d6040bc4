#pragma once
// The cash voucher: money received (the cash receipt) or paid (the cash payment and the two bank
// notes). Its mode, receipt or payment, comes from the voucher type and decides the captions,
// which header column holds the cash account and on which side each line's account stands.
//
// Each line names a counter-account and a signed amount in the voucher's currency, an optional
// tax with its amount, the object, employee, job and expense object it concerns and an invoice it
// refers to. Saving writes the header, the lines as a difference against the stored ones and one
// extra row for each taxed line, all in book currency (amount × the voucher's rate), with the
// account sides swapped for a negative amount; reopening reads the sign back from the stored rows.
#include "stock/QorInvoiceDebt.h"
#include "stock/QorMoneyVoucher.h"
#include "reports/engine/QorTypesApp.h"
#include "util/QorDecimal.h"

#include <QHash>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class TQorCheckBox;
class TQorComboBox;
class TQorDateEdit;
class TQorDateEditLink;
class TQorEdit;
class TQorEditBtn;
class TQorEditBtnEditLink;
class TQorItemsGrid;
class TQorMemo;
struct TQorItemInfo;

// The line grid's columns.
enum TCashColumn : int {
    cvLine = 0, cvAccount = 1, cvName = 2, cvAmount = 3, cvTax = 4, cvTaxAmount = 5, cvObject = 6, cvEmployee = 7,
    cvJob = 8, cvExpenseObject = 9, cvSymbol = 10, cvInvoiceCode = 11, cvInvoiceDate = 12, cvGoods = 13, cvNote = 14,
    cvColumnCount = 15
};

// The sums under the grid, in the voucher's currency.
struct TCashTotals
{
    TQorDecimal ItemsAmount;             // the amounts before tax
    TQorDecimal TaxAmount;
    TQorDecimal Total() const { return ItemsAmount + TaxAmount; }
};

class TfrmReceiveDetails : public TfrmObjectMoneyVoucher
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmReceiveDetails(QWidget *AParent = nullptr);
    ~TfrmReceiveDetails() override;

    // --- header ------------------------------------------------------------------------------------
    TQorEditBtn *ebtDEBITACCOUNT_ID = nullptr;
    TQorCheckBox *chbISINCLUDETAX = nullptr;
    TQorEdit *edtTaxAmount = nullptr;
    TQorEdit *edtTotal = nullptr;

    // --- in-cell editors ---------------------------------------------------------------------------
    TQorEditBtnEditLink *edlACCOUNT = nullptr;
    TQorEditBtnEditLink *edlTAX = nullptr;
    TQorEditBtnEditLink *edlOBJECT = nullptr;
    TQorEditBtnEditLink *edlS_P_PERSON_ID = nullptr;
    TQorEditBtnEditLink *edlJOB = nullptr;
    TQorEditBtnEditLink *edlExpenseObject = nullptr;
    TQorDateEditLink *edlInvoiceDate = nullptr;

    // --- modes -------------------------------------------------------------------------------------
    // Receipts (types 7 and 35) receive; every other type pays.
    virtual bool GetIsReceive() const;
    bool IsReceive() const { return GetIsReceive(); }
    QString DefaultName() const { return FsName; }
    // The reason a new voucher starts with: the kind, and the number once there is one (a number
    // still to be drawn is never shown).
    QString PresetReason() const;
    // The header column of the cash account and the line column of a line's account.
    QString AccountHeaderField() const { return FsAccountHeader; }
    QString KeyField() const { return FKeyFieldID; }
    int LinkID() const { return int(FLinkID); }
    // Applies the mode of TransTypeID: captions, account sides, object kind, description.
    virtual void DoSetupScreenByTransTypeID();

    // --- header lookups ----------------------------------------------------------------------------
    void ebtOBJECT_IDFound(bool AFound);
    void ebtS_P_PERSON_IDFound(bool AFound);
    void ebtCURRENCY_IDFound(bool AFound);
    void ebtDEBITACCOUNT_IDFound(bool AFound);
    void edtCODEExit();
    bool edtRATEExit() override;

    // --- lines -------------------------------------------------------------------------------------
    virtual bool LoadGridData();
    virtual void DoUpdateTotal();
    // The sums of the lines as they stand (the tax-included switch applied).
    TCashTotals CalcTotals() const;
    void grdTKEditCellDone(int ACol, int ARow);
    // An empty hook, called after each cell edit.
    virtual void DoAfterEditCell(TQorItemsGrid *AGrid, int ACol, int ARow);
    void chbISINCLUDETAXClick();
    // Puts the card of that ID (0: none) into column ACol of every line.
    void SetColumnForAllLines(int AKeyCol, int ACol, qint64 AID, TQorEditBtnEditLink *ALink);
    void ApplyJobColumn();
    TQorItemInfo *LineInfo(int ARow) const;
    int CardID(int ACol, int ARow) const;
    TQorDecimal Amount(int ACol, int ARow) const;

    // --- printing ----------------------------------------------------------------------------------
    virtual void DoPrintInvoiceCustom(TQorReportVars ARptVars);
    // The voucher with its lines' totals, printed once.
    void PrintFromMenu(TQorActionPrint AAction) override;
    // "Chọn mẫu in - Thiết lập mẫu": the print options card, printing what the form shows.
    void DoPrintOptionsLayout();

    // --- voucher steps -----------------------------------------------------------------------------
    void DoGetFormInfo() override;
    bool DoSetConnectionToCtrls() override;
    void DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType) override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;
    virtual void DoSaveInvoiceInfo();
    virtual void DoLoadInvoiceInfo();

protected:
    void LayOutVoucherParts() override;
    // Printing after the commit goes through DoPrintInvoiceCustom.
    void AfterCommitPrint() override;

private:
    void BuildHeader();
    void BuildGrid();
    void BuildMenus();
    void SetupLookups();
    void SetupGridEditors();
    void SetObjectKind(TQorCardType AKind);
    void ShowObjectKindCaption(TQorCardType AKind);
    void FocusGrid();

    // The rates of the taxes the lines name, by tax ID.
    QHash<int, TQorDecimal> TaxRates() const;
    bool LineFilled(int ARow) const;
    QString LineText(int ARow) const;
    void NewLineDefaults(int ARow);

    // Saving: the header's object and person as they are written (an employee chosen as the
    // object is the person; a customer or supplier chosen as the person is the object).
    struct THeaderObject
    {
        int Type = 0;
        qint64 ID = 0;
        qint64 Person = 0;
    };
    THeaderObject ResolveHeaderObject() const;
    bool WriteLines(qint64 AID, bool ANew, const THeaderObject &AHeader);
    // Money in another currency on a partner's debt account (a receivable or a payable), paid
    // towards the debt or given back: spread over the partner's open items in that currency by
    // SettleDebt, the items read once per partner and save (AItems) so that each line meets what
    // the lines above it left. False for any other line.
    bool DebtOfLine(int ARow, qint64 AAccount, bool ACashOnDebit, const TQorDecimal &AMoney, qint64 AID,
                    const THeaderObject &AHeader, QHash<QString, QList<TDebtItem>> &AItems, TDebtSettlement &ASettlement);
    // The line without a number that takes a rate's difference to 515 or 635: money beyond the
    // debt moved (AMoreMoney) on the cash account, else on the debt account naming the item AItem
    // whose debt it moves; every save writes it again.
    void WriteRateDifference(qint64 AID, qint64 AItem, const TQorDecimal &AAmount, bool AMoreMoney, qint64 AAccount,
                             bool ACashOnDebit, const QString &AObjectPair, qint64 AStore);
    // A line on a customers' receivable whose partner is a supplier, or on a suppliers' payable
    // whose partner is a customer, is refused in words naming the line; nothing is written.
    bool RefusePartnerOfAnotherKind(const THeaderObject &AHeader);
    // A new rate; the lines of a stored voucher are written again in book currency.
    void SetRate(const TQorDecimal &ARate);

    QString FsAccountHeader = QStringLiteral("DEBITACCOUNT_ID");
    QString FKeyFieldID = QStringLiteral("CREDITACCOUNT_ID");
    QString ssThisInvoice = QStringLiteral("RECEIVEDETAILS");
    QString FsName = QStringLiteral("Phiếu thu");
};

// The reader of amounts in Vietnamese words (the report engine's, set by the program when it
// registers its forms); the voucher hands it the total and the currency's name. Answers the
// previous reader.
using TAmountWordsReader = std::function<QString(double AAmount, const QString &AUnit)>;
TAmountWordsReader SetAmountWordsReader(TAmountWordsReader AReader);

// Registers the cash voucher form, which the commands of cash receipts and payments open.
void RegisterCashForms();
