#pragma once
// The card of one construction contract with its appendices. The contract's type decides its
// side: the types GK, LD, MB and DV are made with a supplier or an employee, every other type
// with a customer. The appendices are the rows of the grid on the second page; every save
// replaces the contract's stored appendices by the filled rows of the grid, in grid order, in the
// same transaction as the contract. The rates are shown as percentages and stored as fractions.
#include "catalogs/contract-module/QorModuleCard.h"
#include "util/QorDecimal.h"

class QPushButton;
class TQorItemsGrid;

class TfrmDMHDDetails : public TfrmModuleCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmDMHDDetails(QWidget *AParent = nullptr);

    enum TColumn { colNo = 0, colContent = 1, colAmount = 2 };

    TQorItemsGrid *grdExpense = nullptr;
    TQorEdit *edtTotalPayment = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdAddPL = nullptr;

    // True while the contract is made with a supplier or an employee.
    bool SupplierSide() const { return FLoaiHD_GK; }
    // The contract code read when the stored contract was opened (upper-cased).
    const QString &OldCode() const { return FOldHD; }

    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;
    bool DoCheckEmpty() override;
    QString ModuleValue(const TQorCardField &AField) const override;

    // Fills the grid with the stored appendices of the contract opened.
    void LoadAppendices();
    // The appendix sum into the total, the appendix value and the contract's total value.
    void UpdateAppendixTotals();
    // The type's side: supplier and employee, or customer.
    void edtLOAI_HDFound();
    void edtGT_HDChange();
    // Shows the appendix page.
    void ShowAppendices();
    void cmdAddClick();
    void cmdDelClick();

protected:
    // A double click on the appendix value, or Ctrl+Enter released in it, opens the appendix page.
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    static bool IsRate(const TQorCardField &AField);
    void BuildAppendixPage();
    void SetMoney(const QString &AName, const TQorDecimal &AValue);
    TQorDecimal Money(const QString &AName) const;

    QString FOldHD;
    bool FLoaiHD_GK = true;
};
