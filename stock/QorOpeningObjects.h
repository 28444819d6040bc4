#pragma once
// The opening balances of one account split by object, entered the day before the working period
// starts: what each customer owes, what the firm owes each supplier, the employees' advances and
// the balances of jobs and expense objects. The command decides the kind of object; each row
// names an object, a description, its account and a signed amount in the voucher's currency
// (negative for the account's other side), with an optional job, expense object and vehicle.
#include "stock/QorMoneyVoucher.h"
#include "reports/engine/QorTypesApp.h"
#include "stock/QorCashVoucher.h"
#include "util/QorDecimal.h"

class QLabel;
class QMenu;
class QPushButton;
class TQorDateEdit;
class TQorEdit;
class TQorEditBtn;
class TQorEditBtnEditLink;
class TQorItemsGrid;
class TQorMemo;

enum TOpeningObjectColumn : int {
    ooLine = 0, ooObject = 1, ooName = 2, ooAccount = 3, ooAmount = 4, ooJob = 5, ooExpenseObject = 6, ooVehicle = 7,
    ooColumnCount = 8
};

// A row's stored line and the object it was stored for.
struct TObjectLineRow
{
    qint32 LineID = 0;
    qint32 OldLineID = 0;
    qint32 ObjectID = 0;
    qint32 OldObjectID = 0;
};

class TfrmOpeningObjects : public TfrmMoneyVoucher
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmOpeningObjects(QWidget *AParent = nullptr);
    ~TfrmOpeningObjects() override;

    TQorEditBtn *ebtACCOUNT_ID = nullptr;
    QLabel *lbAccount = nullptr;
    TQorEditBtn *ebtStockIssue = nullptr;
    TQorEdit *edtItemsAmount = nullptr;
    TQorEditBtnEditLink *edlOBJECT = nullptr;
    TQorEditBtnEditLink *edlACCOUNT = nullptr;
    TQorEditBtnEditLink *edlJOB = nullptr;
    TQorEditBtnEditLink *edlExpenseObject = nullptr;
    TQorEditBtnEditLink *edlVehicle = nullptr;

    // The line column that holds the row's object, and the account a new row proposes.
    QString FieldObject() const { return FFieldObject; }
    int DefaultAccountID() const { return FAccountID; }
    TQorCardType ObjectCardType() const { return FObjectKind; }

    // Several objects chosen at once: the first goes into row ARow, the next ones below it.
    void PlaceObjects(const QList<qint64> &AIDs, int ARow);
    void grdTKEditCellDone(int ACol, int ARow);
    void UpdateOpeningTotal();
    TQorDecimal Amount(int ACol, int ARow) const;
    int CardID(int ACol, int ARow) const;
    void edtCODEExit();

    void DoGetFormInfo() override;
    bool DoSetConnectionToCtrls() override;
    void DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType) override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;

protected:
    void LayOutVoucherParts() override;
    // Opening balances by object stand against the years before: one side by nature.
    TJournalSides JournalSides() const override { return TJournalSides::None; }

private:
    void BuildHeader();
    void BuildGrid();
    TQorCardType SetupOpeningKind();
    void SetupEditors();
    void SetupPrintAndName();
    void LoadObjectRows();
    bool RowFilled(int ARow) const;
    void AddPrintVars(TQorReportVars &AVars) override;
    // Jobs are the object of kinds 31 and 33: their rows keep the job in the job column too.
    bool ObjectIsJob() const { return FObjectKind == ctJob; }
    bool WriteLines(qint64 AID, bool AStored);

    qint64 FLinkID = 0;
    int FAccountID = 34;
    QString FFieldObject = QStringLiteral("JOB_ID");
    TQorCardType FObjectKind = ctJob;
    QString FsName;
    QString FoldItemIDs;
    const QString ssThisInvoice = QStringLiteral("OPENINGOBJECTS");
};
