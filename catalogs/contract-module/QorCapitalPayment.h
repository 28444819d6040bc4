#pragma once
// The capital payment voucher: one payment of investment capital under a construction contract.
// The header names the contract and the kind of disbursement (an advance or a payment); the lines
// give, per cost item of the contract, what is paid to the beneficiary and how much of earlier
// advances is deducted. While the voucher is entered the form shows the contract's dates, value
// and project, its outstanding advance balance, and per item its value under the contract and
// what has been paid on it so far. Saving writes the header and replaces its lines whole, in the
// voucher base's one transaction.
#include "framework/QorCustomInvoiceForm.h"
#include "util/QorDecimal.h"

#include <QHash>

#include <memory>

class QGroupBox;
class TQorComboBox;
class TQorCustomCardListForm;
class TQorDateEdit;
class TQorEdit;
class TQorEditBtn;
class TQorEditBtnEditLink;
class TQorItemsGrid;
class TQorQuery;

// The line grid's columns.
enum TCapitalPaymentColumn : int {
    cpLine = 0, cpExpense = 1, cpContractValue = 2, cpPaidSoFar = 3, cpAmount = 4, cpRecovery = 5, cpPayment = 6,
    cpColumnCount = 7
};

class TfrmCapitalPayment : public TfrmCustomInvoice
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmCapitalPayment(QWidget *AParent = nullptr);
    ~TfrmCapitalPayment() override;

    TQorEdit *edtCODE = nullptr;
    TQorDateEdit *dedBILLDATE = nullptr;
    TQorDateEdit *dedPOSTDATE = nullptr;
    TQorEdit *edtDESCRIPTION = nullptr;
    TQorComboBox *ebtDISBURSE_ID = nullptr;
    QGroupBox *grpContract = nullptr;
    TQorEditBtn *ebtCONTRACT_ID = nullptr;
    TQorDateEdit *detDATE_SIGN = nullptr;
    TQorEdit *edtCODE_ACCEPT = nullptr;
    TQorDateEdit *detDATE_ACCEPT = nullptr;
    TQorEdit *edtAMOUNT = nullptr;
    TQorEdit *edtAdvanceBalance = nullptr;
    TQorEdit *edtPROJECTNAME = nullptr;
    TQorEditBtn *ebtCOMPANY_ID = nullptr;
    TQorComboBox *cbbBANKACCOUNT_ID = nullptr;
    TQorItemsGrid *grd = nullptr;
    TQorEdit *edtTotalPayment = nullptr;
    TQorEditBtnEditLink *QorEditBtnEditLink1 = nullptr;
    TQorCustomCardListForm *QorCustomCardListForm1 = nullptr;

    // --- the contract and its cost items -------------------------------------------------------------
    void ebtCONTRACT_IDFound(bool AFound);
    void ebtCONTRACT_IDExit();
    // Reads the chosen contract's cost items with what has been paid and deducted on each so far
    // (the lines of this voucher included); true when the contract has items.
    bool OpenContractExpenses();
    void LoadPaymentLines();
    void UpdatePaymentTotal();

    // --- lines -----------------------------------------------------------------------------------------
    void grdEditCellDone(int ACol, int ARow);
    bool grdCanEditCell(int ARow, int ACol) const;

    // --- voucher steps ---------------------------------------------------------------------------------
    void DoGetFormInfo() override;
    bool DoSetConnectionToCtrls() override;
    void DoUpdateData(qint64 ACardID, bool AIsEdit) override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;

private:
    struct TExpenseSums
    {
        TQorDecimal ContractValue;   // the item's value under the contract
        TQorDecimal Paid;            // paid to the beneficiary on the item so far
    };

    void BuildHeader();
    void BuildGrid();
    void SetupLookups();
    void ContractNotFound();
    void LoadProjectAccounts(qint64 AProjectID);
    void ShowExpenseSums(int ARow, qint64 AExpenseID);
    void RecalcLine(int ARow);
    qint64 LineExpenseID(int ARow) const;
    QString LineNumber(int ACol, int ARow) const;

    QHash<qint64, TExpenseSums> FExpenses;   // the contract's cost items, by item
    qint64 FProjectID = 0;
};

// Registers the capital payment voucher by its class name.
void RegisterCapitalPayment();
