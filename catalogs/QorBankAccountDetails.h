#pragma once
// The card of a bank account: the bank, the owner of a chosen kind (customer, supplier, employee,
// person or company), the currency, and the account's balance for the working year, kept as one
// row a year.
#include "catalogs/QorDescribedCard.h"

class QLabel;
class TQorEdit;

class TfrmBankAccountDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmBankAccountDetails(QWidget *AParent = nullptr);

    TQorEdit *edtBALANCE = nullptr;
    QLabel *lbBankFullName = nullptr;

    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;

    // The owner lookup searches the catalog of the chosen owner kind.
    void ApplyOwnerKind();
    // The working year: that of the working period's start.
    static int WorkingYear();

private:
    void ShowBankName();
    void TakeOwnerName();
};
