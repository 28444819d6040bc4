#pragma once
// The card of one entered row of the construction-contract module: an amount booked under one of
// the module's operations against a contract, with its bid package, parties and cost item. The
// row's number is the operation's code and a counter, free within the working period and company;
// choosing a contract takes over its side and its parties. Clearing for the next entry keeps all
// but the number, the amounts and the cost item, so that consecutive entries of one operation and
// contract need only the amounts.
#include "catalogs/contract-module/QorModuleCard.h"

class TfrmDATADetails : public TfrmModuleCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDATADetails(QWidget *AParent = nullptr);

    // True while the chosen contract is made with a supplier or a staff member.
    bool SupplierSide() const { return FLoaiHD_GK; }

    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoCheckEmpty() override;
    QString GetNextCode() override;

    // An operation was chosen: a new number and the operation's name as the description.
    void ebtMA_NVFound(bool AFound);
    // A contract was chosen: its side and, unless the row is being opened, its parties.
    void edtHOP_DONGFound(bool AFound);

private:
    QString FPrevCode;
    QString FPrevMANV;
    bool FLoaiHD_GK = false;
};
