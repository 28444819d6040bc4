#pragma once
// The two stock vouchers that state what a store holds rather than what moves: the opening stock
// of a working period (what each store holds the day before the period starts) and the periodic
// stock count (what was found on the shelves on a day, against what the books say).
//
// Both share one header (number, date, store, description, object, totals), a line grid of goods
// with units, batches and locations, and one way of saving: the header row, then the lines as a
// difference against the stored ones, the running balance of moving-average goods, the approval
// status, and the costs of every item the voucher holds or held computed again from the earlier of
// its old and new date, all in the voucher base's one transaction. Each form says which lines it
// writes and what each line's row holds.
#include "framework/QorCustomInvoiceForm.h"
#include "framework/QorCoreCardList.h"
#include "reports/engine/QorTypesApp.h"
#include "shell/QorItemInfo.h"

#include <QDateTime>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class TQorDateEdit;
class TQorDateEditLink;
class TQorEdit;
class TQorEditBtn;
class TQorEditBtnEditLink;
class TQorGridLookupLink;
class TQorItemsGrid;
class TQorMemo;
class TQorQuery;
class TQorDBGrid;
class TQorCustomPrintNote;
struct TVoucherColumnHead;

class TfrmStockTake : public TfrmCustomInvoice
{
    Q_OBJECT
public:
    explicit TfrmStockTake(QWidget *AParent, const QString &ATitle, const TVoucherColumnHead *AColumns, int AColumnCount);
    ~TfrmStockTake() override;

    QLabel *lbInvoice = nullptr;
    TQorEdit *edtCODE = nullptr;
    TQorDateEdit *dedBILLDATE = nullptr;
    TQorEditBtn *ebtSTOCK_ID = nullptr;
    QLabel *lblStock = nullptr;
    TQorMemo *memNAME = nullptr;
    TQorEditBtn *ebtDEBITACCOUNT_ID = nullptr;
    TQorEditBtn *ebtOBJECT_ID = nullptr;
    TQorMemo *memADDRESS = nullptr;
    TQorEdit *edtTotal = nullptr;
    TQorEdit *edtTotalQty = nullptr;
    TQorItemsGrid *grdTK = nullptr;
    QPushButton *AddRow = nullptr;
    QPushButton *RemoveRow = nullptr;
    QMenu *mnOptions = nullptr;

    TQorEditBtnEditLink *edlInventory = nullptr;
    TQorEditBtnEditLink *edlUnit = nullptr;
    TQorEditBtnEditLink *edlDebit = nullptr;
    TQorEditBtnEditLink *edlLocation = nullptr;
    TQorDateEditLink *edlExpireDate = nullptr;

    TQorItemInfo *LineInfo(int ARow) const;
    double Number(int ACol, int ARow) const;
    // The status a save gives: approved, unless vouchers need approval and the user may not give it.
    int SavedStatus() const;
    // Prints the voucher as it is stored now (its ID taken when printing, so a voucher saved for
    // the first time in this form prints too).
    void PrintFromMenu(int AAction);

    bool DoCheckData() override;
    bool ChecksWorkingPeriodLock() const override { return true; }
    bool DoRecordData() override;
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;
    void DoCreateActions() override;

protected:
    // The line rules of column ACol for row ARow.
    virtual void EditCellDone(int ACol, int ARow) = 0;
    virtual void UpdateTotals() = 0;
    // The header's SET items besides those every voucher of both kinds writes.
    virtual QStringList HeaderSet() = 0;
    // Whether row ARow, which holds goods, is written (and so kept) at all.
    virtual bool LineWritten(int ARow) const = 0;
    // The SET items of row ARow, numbered ALine; false (after its message) refuses the save.
    virtual bool LineSet(int ARow, TQorItemInfo &AInfo, int ALine, qint64 AVoucher, bool ANew, QStringList &ASet) = 0;
    // After row ARow's statement wrote its row.
    virtual void LineWrittenHook(int ARow, const TQorItemInfo &AInfo, bool ANew) { Q_UNUSED(ARow); Q_UNUSED(AInfo); Q_UNUSED(ANew); }
    // The remembered header values, written after the header was saved.
    virtual void SaveHeaderDefaults(bool ANew) = 0;
    // The status bar's text while the lines are written; none shows no progress.
    virtual QString SaveProgressPrefix() const { return {}; }
    // The grid's float columns and editors (column → link); the date columns use the date editor.
    void SetupGrid(int AKeyCol, int AEndCol, const QList<int> &AFloatCols, const QList<int> &ADisabledCols, int AStretchCol,
                   const QHash<int, TQorEditBtnEditLink *> &ALinks, const QList<int> &ADateCols,
                   const QList<int> &AFloatEditorCols);
    void SetupHeaderLookups(TQorCardType AAccountType, const QString &AAccountSql);
    // The base's controls connected, the voucher type ATransType, the number control and the
    // settings file opened.
    void ConnectStockTake(int ATransType);
    // The stored number, date and debit account of ARow into the header; answers the stored date.
    QDateTime LoadStoredHead(dac::DataSet &ARow);
    // The costing facts of a goods item from ARow (its cost account, costing method, minimum stock
    // and tax, the tax read in full).
    void ReadItemCostFacts(dac::DataSet &ARow, TQorItemInfo *AInfo);
    void BuildPrintMenu(TQorInvoiceKind AKind);
    // The object's address, and on a new voucher (or an empty description) its name as description.
    void ebtOBJECT_IDFound(bool AFound);
    void LoadObject(int AObjectType, qint64 AObjectID);
    // The header row's common part and the lines, the status and the recalculation.
    bool WriteVoucher(const QStringList &ASet);
    bool WriteLines(qint64 AVoucher, bool ANew);
    // The running balance of a moving-average item after a line of ABaseQty base units at
    // ABaseCost each, taken in (AIn) or out of the balance before the voucher (none on a stored
    // voucher, whose balances the recalculation after the save rewrites).
    void RunningBalance(const TQorItemInfo &AInfo, qint64 AVoucher, bool ANew, bool AIn, double ABaseQty,
                        double ABaseCost, double &AQty, double &ACost);

    bool HasCard(int ACol, int ARow) const;
    int CardID(int ACol, int ARow) const;
    void PutCard(int ACol, int ARow, TQorGridLookupLink *ALink, qint64 AID);
    void PutCard(int ACol, int ARow, const TQorCardDetails &ACard, const QString &AText);
    void SetNumber(int ACol, int ARow, double AValue);
    QString LineText(int ARow) const;
    bool LineFilled(int ARow) const;
    QDateTime VoucherDate() const;
    QString StoreIDs() const;
    // The grid of a stored voucher: every stored line with goods becomes a row, its goods, line
    // record, unit, account (the line's own side), location, batch, expiry and note put on it;
    // AFill puts what the form shows besides.
    void LoadStoredLines(const std::function<void(TQorQuery &ALines, int ARow, TQorItemInfo &AInfo)> &AFill);
    // The items of the stored lines and the date as loaded, for the recalculation after a save.
    void RememberStored(const QDateTime &ADate);
    void ClearLines();
    void LayOutVoucherParts() override;

    bool FEnableEvent = true;
    // Where the forms' grids differ.
    int FUnitCol = 3;
    int FAccountCol = 0;
    int FLocationCol = 0;
    int FPackageCol = 0;
    int FExpiryCol = 0;
    int FNoteCol = 0;
    bool FStoredNameWithSpec = true;   // a stored line's name with the item's specification, whatever the option
    int FAmountCol = 0;
    int FQtyCol = 0;
    TQorInvoiceKind FInvoiceKind = ikInvoiceItem;
    QString FStoredItemIDs;
    QDateTime FStoredDate;
    QWidget *FHeaderBottom = nullptr;      // the lowest header control: the grid starts below it
    TQorCustomPrintNote *FPrintNote = nullptr;
};

// Opening stock: what each store holds the day before the working period starts.
enum TOpeningColumn : int {
    tcLine = 0, tcItem = 1, tcName = 2, tcUnit = 3, tcQty = 4, tcUnitCost = 5, tcSalePrice = 6, tcUnit2 = 7,
    tcRateQty = 8, tcActQty = 9, tcPrice2 = 10, tcAmount = 11, tcAccount = 12, tcPackage = 13, tcExpiredDate = 14,
    tcLocation = 15, tcNote = 16, tcColumnCount = 17
};

class TfrmOpenInventory : public TfrmStockTake
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmOpenInventory(QWidget *AParent = nullptr);

    TQorEditBtn *ebtS_P_PERSON_ID = nullptr;
    QLabel *lblEmployee = nullptr;
    TQorEditBtn *ebtJob_ID = nullptr;
    TQorEditBtnEditLink *edlUnit2 = nullptr;

    void DoGetFormInfo() override;
    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    void EditCellDone(int ACol, int ARow) override;
    void UpdateTotals() override;
    // The description of a new voucher: its number and the store's own name.
    QString DefaultName() const;

protected:
    // Opening stock stands against the years before: its lines post the stock side alone.
    TJournalSides JournalSides() const override { return TJournalSides::None; }
    QStringList HeaderSet() override;
    bool LineWritten(int ARow) const override { Q_UNUSED(ARow); return true; }
    bool LineSet(int ARow, TQorItemInfo &AInfo, int ALine, qint64 AVoucher, bool ANew, QStringList &ASet) override;
    void LineWrittenHook(int ARow, const TQorItemInfo &AInfo, bool ANew) override;
    void SaveHeaderDefaults(bool ANew) override;
    // A long opening stock shows its lines being written.
    QString SaveProgressPrefix() const override { return QStringLiteral("Đang thực hiện... "); }

private:
    void ItemEntered(int ARow, TQorItemInfo *AInfo, bool ANew);
    void LoadGridData();
    void ebtSTOCK_IDFound(bool AFound);
    void edlInventoryFound(bool AFound);
};

// Periodic stock count: the goods counted in a store on a day, against the book quantity.
enum TCountColumn : int {
    kcLine = 0, kcItem = 1, kcName = 2, kcUnit = 3, kcPackage = 4, kcExpiredDate = 5, kcLocation = 6, kcBookQty = 7,
    kcCountQty = 8, kcDifference = 9, kcPrice = 10, kcAmount = 11, kcAccount = 12, kcNote = 13, kcColumnCount = 14
};

class TfrmPeriodicCount : public TfrmStockTake
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmPeriodicCount(QWidget *AParent = nullptr);

    TQorEditBtn *ebtCREDITACCOUNT_ID = nullptr;
    QPushButton *cmdRequire = nullptr;

    void DoGetFormInfo() override;
    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    void EditCellDone(int ACol, int ARow) override;
    void UpdateTotals() override;

    // "Nhận hàng tồn": the goods list with the stock on hand of the store at the count date; the
    // rows checked there become count lines.
    void cmdRequireClick();
    // The checked rows of AList into the grid; AReplace empties it first.
    void FillFromList(TfrmCoreCardList *AList, bool AReplace);
    void AddCountRowFromList(TQorDBGrid *AGrid, int ARow);
    // The line that already holds the item with the batch (any case) and, where the line has
    // one, the location; -1 for none.
    int FindCountRow(int AItemID, const QString &APackage, int ALocationID) const;

protected:
    QStringList HeaderSet() override;
    bool LineWritten(int ARow) const override;
    bool LineSet(int ARow, TQorItemInfo &AInfo, int ALine, qint64 AVoucher, bool ANew, QStringList &ASet) override;
    void SaveHeaderDefaults(bool ANew) override;

private:
    void ItemEntered(int ARow, TQorItemInfo *AInfo, bool ANew);
    void LoadCountItemInfo(int ARow, TQorItemInfo *AInfo, bool ANew);
    void LoadCountBatchInfo(int ARow, TQorItemInfo *AInfo);
    void LoadBookQty(int ARow, TQorItemInfo *AInfo);
    void LoadCountLineCost(int ARow, TQorItemInfo *AInfo, int AMethod);
    void LoadGridData();
    void ShowOptionalColumns();
    void ebtSTOCK_IDFound(bool AFound);

    int FIndex = 0;
    bool FAppend = false;
};

// The values of these vouchers' line statements.
namespace stockTakeSql {
// A line's date (dd/MM/yyyy) as a date-time; NULL when empty or unreadable.
QString cellDate(const QString &AText);
} // namespace stockTakeSql

// Registers the opening stock and stock count forms.
void RegisterStockTakeForms();
