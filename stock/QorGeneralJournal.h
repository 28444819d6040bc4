#pragma once
// The accounting voucher: free journal lines, each posting one amount to one account on the debit
// side or on the credit side, with an optional tax, object, job, expense object and invoice
// reference. The totals show whether debits and credits balance; an unbalanced voucher still
// saves. Lines are stored single-sided, in book currency (× the voucher's rate), as a difference
// against the stored rows keyed by account and row.
#include "reports/engine/QorTypesApp.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorMoneyVoucher.h"
#include "util/QorDecimal.h"

#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class TQorComboBox;
class TQorDateEdit;
class TQorDateEditLink;
class TQorEdit;
class TQorEditBtn;
class TQorEditBtnEditLink;
class TQorItemsGrid;
class TQorMemo;
struct TQorItemInfo;
namespace dac {
class DataSet;
}

enum TJournalColumn : int {
    gjLine = 0, gjAccount = 1, gjName = 2, gjDebit = 3, gjCredit = 4, gjTax = 5, gjObject = 6, gjJob = 7,
    gjExpenseObject = 8, gjSymbol = 9, gjInvoiceCode = 10, gjInvoiceDate = 11, gjGoods = 12, gjNote = 13,
    gjColumnCount = 14
};

// A stored journal row as a line: its account (the credit one when it has one) and its side.
struct TQorGeneralJournal
{
    int DetailID = 0;
    int ID = 0;
    int AccountID = 0;
    TQorDecimal DebitAmount;
    TQorDecimal CreditAmount;
    QString CODE;
    QString NAME;
};
// The line of a row of the lines' query; none for a row without an account.
std::optional<TQorGeneralJournal> ReadGeneralJournalLine(dac::DataSet &AQuery);

class TfrmGeneralJournal : public TfrmMoneyVoucher
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmGeneralJournal(QWidget *AParent = nullptr);
    ~TfrmGeneralJournal() override;

    TQorEdit *edtSYMBOL = nullptr;
    TQorDateEdit *dedPOSTEDDATE = nullptr;
    TQorEdit *edtDebit = nullptr;
    TQorEdit *edtCredit = nullptr;
    TQorEdit *edtTotal = nullptr;
    TQorEditBtnEditLink *edlDEBIT = nullptr;
    TQorEditBtnEditLink *edlTAX = nullptr;
    TQorEditBtnEditLink *edlOBJECT = nullptr;
    TQorEditBtnEditLink *edlJOB = nullptr;
    TQorEditBtnEditLink *edlExpenseObject = nullptr;
    TQorDateEditLink *edlInvoiceDate = nullptr;

    TQorDecimal Amount(int ACol, int ARow) const;
    int CardID(int ACol, int ARow) const;
    TQorItemInfo *LineInfo(int ARow) const;
    // A line holds only its account until it has one, and a debit or a credit, never both.
    bool CellEditable(int ACol, int ARow) const;
    void grdTKEditCellDone(int ACol, int ARow);
    void DoUpdateTotal();
    // The debits and credits of the lines with an account, as the totals under the grid show them.
    void Totals(TQorDecimal &ADebit, TQorDecimal &ACredit) const;
    void ApplyJobColumn();

    void DoGetFormInfo() override;
    bool DoSetConnectionToCtrls() override;
    void DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType) override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;

protected:
    void LayOutVoucherParts() override;
    // Each line posts one side: the voucher's debits must equal its credits.
    TJournalSides JournalSides() const override { return TJournalSides::Balanced; }

    // What the opening balances of accounts do otherwise than this voucher.
    // A new line proposes the balancing amount; without it the caret goes to the account's side.
    virtual bool BalancesNewLine() const { return true; }
    // Read-only lines shown before the voucher's own (line record DetailID -1), never saved;
    // answers how many were put into the grid from its first data row.
    virtual int LoadLeadingLines() { return 0; }
    // The header's columns; ADebit is the debit total as shown.
    virtual QStringList HeaderAssignments(const TQorDecimal &ADebit);
    // The columns a line writes besides accounts, amounts, tax, object, job and expense object.
    virtual QStringList LineExtras(int ARow);
    virtual int StatusToSave();
    virtual bool PrintsOnSaving() const { return true; }
    virtual void DoLoadInvoiceInfo();
    virtual void DoSaveInvoiceInfo();
    void LoadGridData();
    bool IsComputedLine(int ARow) const;

    QString ssThisInvoice = QStringLiteral("GENERALJOURNAL");
    QString FsName = QStringLiteral("Phiếu kế toán");

private:
    void BuildHeader();
    void BuildGrid();
    void SetupEditors();
    bool WriteLines(qint64 AID, bool AStored);

    std::vector<TQorGeneralJournal> FListOriginalRecords;
};
