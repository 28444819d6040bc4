#pragma once
// The card of a purchase or sale contract: its header, the counterparties of the contract (page
// "THÔNG TIN CHUNG") and its value split into service items (page "GIÁ TRỊ HỢP ĐỒNG"). The side is
// fixed when the card opens: by the command for a new contract (6 purchase, any other sale), by
// the stored type for a stored one. Both lists are replaced as a whole on every save.
#include "catalogs/QorDescribedCard.h"

class TQorComboBox;
class TQorEdit;
class TQorEditBtnEditLink;
class TQorItemsGrid;

class TfrmContractDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmContractDetails(QWidget *AParent = nullptr);

    enum { colOrder = 0, colCard = 1, colAmount = 2 };

    TQorComboBox *cbContractType = nullptr;
    TQorComboBox *chbSTATUS_ID = nullptr;
    TQorItemsGrid *grdSupplier = nullptr;
    TQorItemsGrid *grdExpense = nullptr;
    TQorEdit *edtTotalPayment = nullptr;
    TQorEditBtnEditLink *edlObject = nullptr;
    TQorEditBtnEditLink *edlService = nullptr;

    bool IsPurchase() const { return FIsPurchase; }

    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;
    void GetRecordSQL(QString &ASQL) override;

    // The sum of the value grid's amounts, whether or not a row names its service.
    void UpdateTotalPayment();

protected:
    QString ExtraAssignments() const override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void SetupContractTypeLookups();
    void LoadContractGrids();
    void SetupGrid(TQorItemsGrid *AGrid, const QStringList &AHeadings);
    void ProjectFound(bool AFound);
    // The last row whose key cell is filled.
    static int LastLine(TQorItemsGrid *AGrid);
    bool FIsPurchase = false;
};
