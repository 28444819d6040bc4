#pragma once
// The goods catalog list, which also serves the voucher forms as their goods picker. Besides the
// plain catalog it can show each item's stock in the voucher's stores up to the voucher's date:
// per batch, expiry date and location when the company records those (one row each), else per
// item. In that view an item below its minimum shows red, and a batch past its warning date
// (expiry less the item's warning days) fuchsia; red wins.
//
// A voucher form that opens it as a picker sets the card details' Tag to -1 (purchase side) or
// -2 (sale and issue side: several rows may be chosen; with batches recorded the list opens in
// the stock view), the balance date (SetDate2), the stores (ListStockIDs) and the caption.
#include "framework/QorCustomCardList.h"

#include <QDateTime>

class TQorCheckBox;
class QAction;

class TfrmListInventory : public TfrmCustomCardList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmListInventory(QWidget *AParent = nullptr);

    TQorCheckBox *chkShowOnhand = nullptr;
    QAction *MenuItem1 = nullptr, *inBacodeDMHang = nullptr, *Inphiutnkho1 = nullptr;

    bool ShowOnhand() const { return FShowOnhand; }
    void SetShowOnhand(bool AValue);
    // The balance date, kept as a value: the list never reads the caller's variable afterwards.
    // An invalid date-time means no date bound.
    const QDateTime &Date2() const { return FDate2; }
    void SetDate2(const QDateTime &AValue) { FDate2 = AValue; }
    QString ListStockIDs;

    // The list's text for the view and options of the moment.
    QString ListSQL();

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    bool DoSetConnectionToCtrls() override;
    bool DoRecreateGrid() override;
    int DoSetupGrid() override;
    void DoLoadSearchFields() override;
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    void grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont) override;
    void grdGetFloatFormat(int ACol, int ARow, bool &IsFloat, QString &FloatFormat) override;

    void chkShowOnhandClick();
    // The report dialog of the labels' command over this session's label rows, its filter page
    // hidden, shown modally.
    void Inphiutnkho1Click();
    // Rebuilds the list for the view of the check box, keeping the current item.
    void DoRecreateGridByCheck();

private:
    bool batchesOrLocations() const;

    bool FShowOnhand = false;
    QDateTime FDate2;
};
