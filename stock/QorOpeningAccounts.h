#pragma once
// The opening balances of accounts at the start of the working period: each line gives an account
// a debit or a credit balance, in the company's currency. A stored voucher also shows, read-only
// and in grey before its own lines, the per-account totals of the period's opening balances by
// object, so that the totals under the grid are those of the whole opening balance sheet; those
// lines are never saved.
#include "stock/QorGeneralJournal.h"

class TQorEditBtn;

class TfrmOpeningAccounts : public TfrmGeneralJournal
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmOpeningAccounts(QWidget *AParent = nullptr);
    ~TfrmOpeningAccounts() override;

    TQorEditBtn *ebtStockIssue = nullptr;

    void DoGetFormInfo() override;
    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoCheckData() override;
    void DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType) override;
    // Every opening voucher is saved whole: there is no saving of the status alone.
    void CheckCanEdit(bool &AllowEdit) override { Q_UNUSED(AllowEdit); }

protected:
    // Opening balances stand against the years before: one side by nature. A difference between
    // debits and credits is shown to the user before the save (DoCheckData) instead.
    TJournalSides JournalSides() const override { return TJournalSides::None; }
    bool BalancesNewLine() const override { return false; }
    int LoadLeadingLines() override;
    QStringList HeaderAssignments(const TQorDecimal &ADebit) override;
    QStringList LineExtras(int ARow) override;
    int StatusToSave() override;
    bool PrintsOnSaving() const override { return false; }
    void DoLoadInvoiceInfo() override;
    void DoSaveInvoiceInfo() override;
};
