#pragma once
// The stock voucher: one form for goods that move into or out of a store (purchase and internal
// receipts, returns, sale and internal issues, transfers between stores, losses). The command
// that opens it, or the type of the stored voucher, decides whether the screen receives or
// issues goods; the header names the object, the stores, the person and the order, and the line
// grid holds the goods, their units and conversions, prices, costs, accounts and batches.
//
// Each edited cell runs the line rules (EditCellDone): an item entered loads its defaults, units
// convert, issues read the stock on hand and take their cost from the cost engine, and the line
// amount and the totals follow. Saving writes the header, the lines as a difference against the
// stored ones, the issue costs of a new voucher and its approval status, all in the voucher base's
// one transaction; a stored voucher saved again has the costs from its date recalculated.
#include "framework/QorCustomInvoiceForm.h"
#include "reports/engine/QorTypesApp.h"
#include "catalogs/vouchers/QorVoucherLines.h"
#include "db/QorStoreSides.h"
#include "shell/QorItemInfo.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <functional>

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class TQorCheckBox;
class TQorComboBox;
class TQorDateEdit;
class TQorDateEditLink;
class TQorEdit;
class TQorEditBtn;
class TQorEditBtnEditLink;
class TQorImage;
class TQorGridLookupLink;
class TQorItemsGrid;
class TQorMemo;
class TQorQuery;
class TQorSQLLookup;
class TQorDBGrid;
class TfrmCoreCardList;
struct TDeviceFile;
namespace dac {
class DataSet;
}

// The line grid's columns.
enum TStockColumn : int {
    scLine = 0, scItem = 1, scName = 2, scUnit = 3, scQty = 4, scUnitCost = 5, scPrice = 6, scSalePrice = 7,
    scUnit2 = 8, scRateQty = 9, scActQty = 10, scPrice2 = 11, scDiscountPercent = 12, scDiscount = 13, scTax = 14,
    scImportTax = 15, scDebit = 16, scCredit = 17, scAmount = 18, scImportTaxAmount = 19, scTaxAmount = 20,
    scStock = 21, scStockIssue = 22, scVehicle = 23, scJob = 24, scOtherCost = 25, scExpenseObject = 26,
    scQtyLoss = 27, scBillDate = 28, scPackage = 29, scExpiredDate = 30, scLocation = 31, scObject = 32,
    scOrder = 33, scNote = 34, scColumnCount = 35
};

class TfrmStockReceive : public TfrmCustomInvoice
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmStockReceive(QWidget *AParent = nullptr);
    ~TfrmStockReceive() override;

    // --- header ------------------------------------------------------------------------------------
    QLabel *lbInvoice = nullptr;
    TQorEdit *edtCODE = nullptr;
    TQorDateEdit *dedBILLDATE = nullptr;
    TQorDateEdit *dedPOSTEDDATE = nullptr;
    TQorEdit *edtCODEDOC = nullptr;
    TQorEdit *edtSYMBOL = nullptr;
    TQorEdit *edtREF_BILL_TEXT = nullptr;
    TQorMemo *memNAME = nullptr;
    QWidget *pnlObject = nullptr;
    QLabel *lblObject = nullptr;
    TQorCheckBox *chbSearchInCard = nullptr;
    TQorEditBtn *ebtOBJECT_ID = nullptr;
    TQorMemo *memOBJECTNAME = nullptr;
    TQorMemo *memADDRESS = nullptr;
    TQorEdit *edtTAXCODE = nullptr;
    QWidget *pnlStock = nullptr;
    TQorEditBtn *ebtS_P_PERSON_ID = nullptr;
    TQorEdit *edtS_P_PERSON = nullptr;
    TQorEditBtn *ebtStock = nullptr;
    QLabel *lblStock = nullptr;
    TQorEditBtn *ebtStockIssue = nullptr;
    QLabel *lblStockIssue = nullptr;
    TQorEditBtn *ebtDepartment = nullptr;
    TQorEditBtn *ebtOrderID = nullptr;
    TQorComboBox *cbbInvoiceType = nullptr;
    TQorComboBox *cbInvoiceStatus = nullptr;
    TQorEdit *edtTotal = nullptr;
    TQorEdit *edtTotalQty = nullptr;
    TQorItemsGrid *grdTK = nullptr;
    QPushButton *AddRow = nullptr;
    QPushButton *RemoveRow = nullptr;
    QMenu *mnOptions = nullptr;
    QMenu *mnPrints = nullptr;
    QAction *mnSearch = nullptr;
    // The barcode box: a scanned code adds its goods as a line, or one more of them.
    TQorEditBtn *ebtInvBarcode = nullptr;
    QLabel *lbInvName = nullptr;
    // The picture box: the program's title as a QR code.
    TQorImage *QorImage1 = nullptr;

    // --- in-cell editors ---------------------------------------------------------------------------
    TQorEditBtnEditLink *edlInventory = nullptr;
    TQorEditBtnEditLink *edlUnit = nullptr;
    TQorEditBtnEditLink *edlDebit = nullptr;
    TQorEditBtnEditLink *edlCreat = nullptr;
    TQorEditBtnEditLink *edlStock = nullptr;
    TQorEditBtnEditLink *edlJob = nullptr;
    TQorEditBtnEditLink *edlExpenseObject = nullptr;
    TQorEditBtnEditLink *edlTax = nullptr;
    TQorEditBtnEditLink *edlImportTax = nullptr;
    TQorEditBtnEditLink *edlVehicle = nullptr;
    TQorEditBtnEditLink *edlLocation = nullptr;
    TQorEditBtnEditLink *edlOBJECT = nullptr;
    TQorEditBtnEditLink *edlOrderID = nullptr;
    TQorDateEditLink *edlExpireDate = nullptr;

    // --- modes -------------------------------------------------------------------------------------
    bool IsStockRecevie() const { return FStockRecevie; }
    bool IsInternal() const { return FIsInternal; }
    int ScreenType() const { return FStockRecevie ? 2 : 6; }
    // A receipt of goods issued earlier and brought back ("Nhập - Hàng xuất bị trả lại").
    bool ReturnsIssuedGoods() const { return FStockRecevie && TransTypeID == 6; }
    // Goods received from inside the firm (made, found in a count, brought from a job) come from
    // an account that only the user knows: the goods' cost account is no answer, so the line
    // proposes no credit account and the save asks for one.
    bool ReceivesInternally() const { return FStockRecevie && TransTypeID == 2; }
    // Goods bought ("Nhập kho - Mua"): their receipt is owed to the supplier.
    bool ReceivesPurchase() const { return FStockRecevie && TransTypeID == 1; }
    // Goods given back to their supplier ("Hàng mua trả lại"): the supplier owes them back.
    bool ReturnsPurchase() const { return !FStockRecevie && TransTypeID == 3; }
    // A line of such a return with a price: the supplier is debited the price, the goods leave
    // the stock at their cost, and the difference goes to their cost of goods sold account.
    bool ReturnedAtPrice(int ARow) const;
    // A store transfer, on either of its sides: goods moved from one store to another.
    bool MovesBetweenStores() const { return IsStoreTransferType(TransTypeID); }
    // Lines valued at what an issue of their goods costs, not at a price typed: issues, goods
    // brought back and transfers.
    bool CostedAsIssue() const { return !FStockRecevie || ReturnsIssuedGoods() || MovesBetweenStores(); }
    TQorInvoiceKind InvoiceKind() const { return FInvoiceKind; }
    QString DefaultName() const { return FsName; }
    // Applies the mode of TransTypeID (receipt or issue, internal, captions, the type box).
    void DoSetupScreenByTransTypeID();
    // The type box found (or lost) its type: the layout, colours and object kind of that type.
    void cbbInvoiceTypeFound(bool AFound);
    void ApplyOptionColumns();

    // --- lines -------------------------------------------------------------------------------------
    // The line rules of column ACol for row ARow; false only when the user cancels an over-issue.
    bool EditCellDone(QObject *ASender, int ACol, int ARow, bool ADisableEvent, bool AUpdateTotal);
    void RecalcLineAmount(int ARow, bool AUpdateTotal, bool AKeepAmount);
    void UpdateCodeCountCaption();
    // The first line that issues more than the stock holds (-1: none); with ARecheck its
    // quantity rules run again, which brings the message up.
    int FindOverloadRow(bool ARecheck);
    // The first line that, with the earlier lines of its goods, batch and store, issues more than
    // the store holds: selected, its quantity cell saying by how much; -1 when none.
    int FindShortGroupRow();
    // Fills lines from the stock lines (or an order's lines, "tblorderdetails") matching the
    // WHERE text; appended after the last line or replacing them.
    bool LoadGridData(const QString &AWhere, const QString &ATable, bool AAppend);
    bool LoadVoucherLines();
    TQorItemInfo *LineInfo(int ARow) const;
    // The comment shown on a cell (the stock on hand, an over-issue); empty for none.
    QString CellComment(int ACol, int ARow) const { return FComments.value({ACol, ARow}); }
    void SetCellComment(int ACol, int ARow, const QString &AText);

    // --- lines added in bulk ----------------------------------------------------------------------
    // The barcode box: the scanned text is cut at "-" into the code searched for and the batch;
    // the label names the goods found; Enter adds the goods (or one more of them).
    void ebtInvBarcodeBeforeFind(QString &AFindText);
    void ebtInvBarcodeFound(bool AFound);
    void ebtInvBarcodeKeyEnter();
    // F3 in the barcode box: the quantity of the line the last scan counted, in edit mode.
    void EditScannedQuantity();
    // A new line of the item after the last line, with the batch of the last scan; its row.
    int PutCode(int AItemID, double AQty);
    // The goods list handed back several ticked goods: one line each (its batch, stock on hand,
    // location and unit on issue screens that keep batches).
    void DoPickGoodsFromList(TfrmCoreCardList *AList);
    // The goods list the line's goods editor opens: the sale or purchase side's picker over the
    // voucher's store up to its posting date, captioned with the store; several goods chosen
    // there come in through DoPickGoodsFromList.
    void PrepareGoodsPicker(TfrmQorForm *AList);
    void InstallGoodsPicker();
    void AddPickedLine(TQorDBGrid *AGrid, int ARow);
    // The in-cell goods editor chose several goods: the cell shows the code.
    void edlInventoryFound(bool AFound);
    // The scanner's file: chosen in the file dialog, read, checked, then appended.
    void mnImportPDAClick();
    bool OpenDeviceFile(const QString &AFileName);
    void ImportDeviceFileLines(bool AAppend);
    // "Nhập phiếu từ Excel": the voucher's header and lines from a workbook template, AFileName
    // (empty: asked for) of the voucher's screen type; a failure is shown.
    void ImportFromWorkbook(const QString &AFileName = QString());
    // The batch the last scan carried.
    QString Package() const { return FPackage; }

    // --- header lookups ----------------------------------------------------------------------------
    void ebtOBJECT_IDFound(bool AFound);
    void ebtStockFound(bool AFound);
    void ebtStockIssueFound(bool AFound);
    void ebtDepartmentFound(bool AFound);
    void ebtS_P_PERSON_IDFound(bool AFound);
    void ebtOrderIDFound(bool AFound);
    void chbSearchInCardClick();
    void edtCODEExit();
    // Barcode labels of the voucher's lines.
    void mnPrintBarCodeClick();
    void SetLineStocks();
    void SetLineStocksOf(int ARow);
    // A transfer's line debits and credits its goods' own stock account: the goods stay stock.
    void PutTransferAccounts(int ARow);
    // The account a line proposes on its partner's side (ACredit: the credit side): the
    // supplier's payable account for goods bought or given back to the supplier, else
    // AGoodsDefault (the goods' own proposal).
    int PartnerSideAccount(int AGoodsDefault, bool ACredit);

    // --- printing ----------------------------------------------------------------------------------
    void DoPrintInvoiceCustom(bool AWithDialog, TQorActionPrints AAction);
    void PrintStockVoucher(TQorReportVars ARptVars);
    void PrintFromMenu(TQorActionPrint AAction);

    // --- voucher steps -----------------------------------------------------------------------------
    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void FormCreate();
    // The goods lookups of an issue screen where batches are kept (set-up, then the end of Create).
    void SetupBatchLookups(bool ASetUp);
    // The search text the goods editor hands its list: the line's code, with its batch where the
    // issue keeps batches.
    virtual void DoGetSearchText(const TQorSQLLookup *ASender, QString &ASearchText);
    void DoGetFormInfo() override;
    bool DoSetConnectionToCtrls() override;
    void DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType) override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoCheckEmpty() override;
    bool DoCheckData() override;
    // A new voucher of a locked working period is refused by DoCheckData, naming the period.
    bool ChecksWorkingPeriodLock() const override { return true; }
    bool DoRecordData() override;
    void CheckCanEdit(bool &AllowEdit) override;
    void DoCreateActions() override;
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;
    void DoLoadInvoiceInfo();
    void DoSaveInvoiceInfo();
    void FormResize();
    // The voucher was activated: the barcode box, emptied, takes the caret (also acActiveBarcode).
    void FormActivate();
    QAction *acActiveBarcode = nullptr;

    int LinkID() const { return int(FLinkID); }
    // The form's switch for its grid's events, which an import turns off while it writes cells.
    bool &EnableEvents() { return FEnableEvent; }
    bool DisplayAlert = true;            // stock messages as message boxes, else as cell comments

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void BuildHeader();
    void BuildGrid();
    void BuildMenus();
    void SetupLookups();
    void SetupGridEditors();
    void LayoutPanels(bool AObjectShown);
    void SetupBarcodeBox();
    int ScannedLineRow(int AItemID) const;

    // Line rules by column (EditCellDone's steps).
    bool ItemEntered(int ARow, bool ANewInfo, bool ADisableEvent, TQorItemInfo *AInfo);
    bool QuantityChanged(int ARow, TQorItemInfo *AInfo);
    void LoadLineItemInfo(int ARow, bool ANewInfo, TQorItemInfo *AInfo, TQorQuery &AQuery);
    // The values of a row chosen in the goods list (batch, expiry, location, sale price, stock,
    // cost of a specific-cost item) put on the line.
    void ApplyPickedRow(int ARow, TQorItemInfo *AInfo, const QStringList &AValues);
    void LoadLineBatchInfo(int ARow, const QString &APackage, bool ANewInfo, bool APicked, TQorItemInfo *AInfo);
    void RefreshLineStock(int ARow, TQorItemInfo *AInfo);
    double CalcLineIssueCost(int ARow, int AMethod, TQorItemInfo *AInfo, bool AUpdateTotal);
    void ShowStockComment(int ARow, double AQty, const QString &AText = QString());
    double ItemBalance(TQorItemInfo *AInfo, const QString &APackage, bool AByPackage);

    // Helpers of the grid.
    bool HasCard(int ACol, int ARow) const;
    int CardID(int ACol, int ARow) const;
    void PutCard(int ACol, int ARow, TQorGridLookupLink *ALink, qint64 AID);
    void PutCard(int ACol, int ARow, const TQorCardDetails &ACard, const QString &AText);
    void SetNumber(int ACol, int ARow, double AValue);
    double Number(int ACol, int ARow) const;
    QDateTime VoucherDate() const;
    QString HeaderStockIDs() const;
    bool LineFilled(int ARow) const;
    QString LineText(int ARow) const;

    // Saving.
    // Loading lines, step by step: each row of the query read into its cells, then the loaded goods
    // remembered and the totals.
    bool LoadLine(dac::DataSet &ARow, int AItem, int row, bool AFromOrder);
    TQorItemInfo FillLineInfo(dac::DataSet &ARow, int AItem, int row, bool AFromOrder);
    void PutLineCards(dac::DataSet &ARow, int row, const TQorItemInfo &AInfo, bool AFromOrder);
    // Prices, dates, batch, note, order and object of the line.
    void FillLineDetails(dac::DataSet &ARow, int row);
    void FinishLineLoad(int ARow);
    // Writing lines, step by step: the removed lines deleted, the stored ones found, then each
    // line checked, costed and written with its catalog prices.
    struct TLineCost;
    bool WriteLines(qint64 AID, bool ANew);
    void DeleteRemovedLines(qint64 AID, const QStringList &AItems, const QStringList &ADetails);
    // The stored lines among AItems, by line ID and goods.
    QSet<QPair<int, int>> StoredLines(qint64 AID, const QStringList &AItems) const;
    bool CheckLineToWrite(const TQorItemInfo *AInfo, int row);
    bool WriteLine(qint64 AID, bool ANew, TQorItemInfo &AInfo, int row, int ALine, bool AUpdate, const QDateTime &ADate);
    TLineCost CostLine(qint64 AID, bool ANew, TQorItemInfo &AInfo, int row, const QDateTime &ADate);
    QStringList LineAssignments(qint64 AID, const TQorItemInfo &AInfo, int row, int ALine, const TLineCost &ACost);
    QString MovingAverageBalance(const TLineCost &ACost, int row) const;
    // The values of a line given back to the supplier at a price (ReturnedAtPrice).
    QStringList ReturnAssignments(const TQorItemInfo &AInfo, int row, const TLineCost &ACost) const;
    // The costs of the voucher's goods from its date on (from its stored date when earlier),
    // computed again by the engine's rule, the voucher's own lines and the later ones included.
    void RecalcVoucherCosts(qint64 AID, bool AStored);
    // The unit costs the save and the recalculation stored for the voucher's lines, shown on them.
    void TakeStoredCosts(qint64 AID);
    bool ObjectRequiredMissing() const;
    // Shows why and answers true when a transfer names the same store in both boxes.
    bool TransfersIntoItsOwnStore();

    bool FStockRecevie = true;
    bool FIsInternal = false;
    bool FIsInactive = false;
    bool FIsLoadData = false;
    bool FSelectInForm = false;
    bool FEnableEvent = true;
    QString FsName;
    int FColPriceToCalc = 6;
    QString FoldItemIDs;
    QString tblDetail = QStringLiteral("tblstockreceive");
    QString ssThisInvoice = QStringLiteral("STOCKRECEIVE");
    qint64 FLinkID = 0;
    TQorInvoiceKind FInvoiceKind = ikInvoiceItem;
    std::unique_ptr<TIniFile> InfoFile;
    QDateTime FStoredDate;               // the posting date as loaded (a stored voucher)
    QHash<QPair<int, int>, QString> FComments;
    QColor FPanelColor;
    int FPrintAfterCommit = 0;          // copies to print once the save is committed
    bool FStatusOnlyShown = false;      // only the approval status was saved
    QString FPackage;                   // the batch of the last scanned text
    QString FPickedPackage;             // the batch of the row chosen in the barcode box's list
    int FPickedRow = -1;                // the line whose goods editor chose a row in the goods list
    QStringList FPickedValues;          // that row's values ("NAME=value")
    int FScannedRow = -1;               // the line the last scan counted
    int FIndex = 0;                     // the row the next picked goods go to
    int FPickStart = 0;                 // the row the first picked goods went to
    std::unique_ptr<TDeviceFile> FDeviceFile;   // the scanner's file read by OpenDeviceFile
    QString FDeviceFileName;
    std::unique_ptr<TVoucherLineEngine> FLines;   // the line rules shared with the other goods vouchers
};

// The printer of stock vouchers: the report engine's voucher printing when it is in place; the
// form hands it the report variables of the voucher. Answers the previous printer.
using TStockVoucherPrinter = std::function<void(const TQorReportVars &)>;
TStockVoucherPrinter SetStockVoucherPrinter(TStockVoucherPrinter APrinter);


// Registers the stock voucher form, which the commands of stock receipts and issues open.
void RegisterStockForms();
