#pragma once
// Which columns of a voucher's line grid are shown and which are read-only, per transaction type
// and user group. The card lists the columns of one voucher layout with the settings of the
// user's own group and writes the settings shown for every group checked; a voucher form opens it
// from its column menu (ShowInvoiceColumnOptions) and lays its grid out again afterwards.
#include "framework/QorCustomCardForm.h"

#include <QSet>

class QTableWidget;
class TQorCheckListEdit;
class TQorStringGrid;
class TfrmCustomInvoice;

class TfrmInvoiceColumnOption : public TfrmCustomCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmInvoiceColumnOption(QWidget *AParent = nullptr);
    ~TfrmInvoiceColumnOption() override;

    static constexpr int colNode = 0, colGroup = 1, colName = 2, colColumnID = 3, colView = 4, colReadOnly = 5;

    int FormTypeID() const { return FFormTypeID; }
    void SetFormTypeID(int AValue) { FFormTypeID = AValue; }
    // Lists the columns of the layout with the settings of the user's own group. A group that
    // keeps no shown column for the type sees its voucher's default layout: the columns
    // AShownColumns (those the voucher shows now) start ticked, so that ticking one more and
    // saving hides none of them.
    void SetupGridColumns(const QSet<int> &AShownColumns = {});
    // The columns a voucher's grid shows now (not hidden, of some width).
    static QSet<int> ShownColumns(const TQorStringGrid *AGrid);

    void DoDirty(QObject *ASender, bool AIsDirty) override;
    bool DoLoadData() override { return true; }
    bool DoRecordData() override;
    bool DoSetConnectionToCtrls() override;
    void DoUpdateData(qint64 ACardID, bool AIsEdit) override;

    // Switches the check boxes of a whole column, as its header does.
    void ClickHeader(int AColumn);

    QTableWidget *QorStringGrid1 = nullptr;
    TQorCheckListEdit *chlGroup = nullptr;

private:
    int FFormTypeID = 0;
    // The card's number: a transaction type, never a row this card inserts.
    qint64 FTransTypeID = 0;
    bool FFilling = false;
};

// The column menu of a voucher form: opens the settings of the voucher's transaction type for
// its layout AFormType, when the user holds the rights of the column settings command, then lays
// the grid out again.
void ShowInvoiceColumnOptions(TfrmCustomInvoice &AVoucher, TQorStringGrid *AGrid, int AFormType);
