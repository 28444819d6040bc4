#pragma once
// The warehouse order: the instruction to a store to take goods in (the receipt order) or to send
// them out (the issue order). It names the store, a date and a description, and lists goods lines
// that also say who brings or receives the goods, with which vehicle, for which job, department
// and cost object, from which batch and at which location. It posts nothing to stock or accounts;
// stock vouchers are later made against it, and each line shows how much of it is not yet
// delivered.
//
// The opening command, or the type of the stored order, decides the kind. Saving writes the
// header, the lines as a difference against the stored ones and the approval status in the
// voucher base's one transaction; an order linked to another voucher shows that voucher's lines
// and saves only its header and status.
#include "framework/QorCustomInvoiceForm.h"
#include "reports/engine/QorTypesApp.h"
#include "shell/QorItemInfo.h"

class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class TQorComboBox;
class TQorDateEdit;
class TQorDateEditLink;
class TQorDBGrid;
class TQorEdit;
class TQorEditBtn;
class TQorEditBtnEditLink;
class TQorItemsGrid;
class TQorMemo;
class TQorCustomCardListForm;
class TQorCustomPrintNote;
class TfrmCoreCardList;

// The line grid's columns.
enum TOrderColumn : int {
    ocLine = 0, ocItem = 1, ocName = 2, ocUnit = 3, ocQty = 4, ocPrice = 5, ocUnit2 = 6, ocRateQty = 7,
    ocActQty = 8, ocPrice2 = 9, ocAmount = 10, ocAmount2 = 11, ocObject = 12, ocVehicle = 13, ocEmployee = 14,
    ocDept = 15, ocJob = 16, ocExpenseObject = 17, ocQtyLoss = 18, ocStock = 19, ocPackage = 20, ocExpiredDate = 21,
    ocLocation = 22, ocNote = 23, ocChoose = 24, ocUndelivered = 25, ocColumnCount = 26
};

class TfrmStockOrder : public TfrmCustomInvoice
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmStockOrder(QWidget *AParent = nullptr);
    ~TfrmStockOrder() override;

    // --- header ------------------------------------------------------------------------------------
    QLabel *lbInvoice = nullptr;
    QTabWidget *pclDetails = nullptr;
    QWidget *tstProfile = nullptr;
    TQorEdit *edtCODE = nullptr;
    TQorDateEdit *dedBILLDATE = nullptr;
    TQorEditBtn *ebtStock = nullptr;
    QLabel *lblStock = nullptr;
    TQorMemo *memNAME = nullptr;
    TQorComboBox *cbInvoiceStatus = nullptr;
    TQorEdit *edtTotal = nullptr;
    TQorEdit *edtTotalQty = nullptr;
    QPushButton *cmdOrder = nullptr;
    QPushButton *cmdRequire = nullptr;
    TQorItemsGrid *grdTK = nullptr;
    QPushButton *AddRow = nullptr;
    QPushButton *RemoveRow = nullptr;
    QMenu *mnOptions = nullptr;
    QAction *mnSearch = nullptr;

    // --- in-cell editors ---------------------------------------------------------------------------
    TQorEditBtnEditLink *edlInventory = nullptr;
    TQorEditBtnEditLink *edlUnit = nullptr;
    TQorEditBtnEditLink *edlOBJECT = nullptr;
    TQorEditBtnEditLink *edlVehicle = nullptr;
    TQorEditBtnEditLink *edlEmployee = nullptr;
    TQorEditBtnEditLink *edlDept = nullptr;
    TQorEditBtnEditLink *edlJob = nullptr;
    TQorEditBtnEditLink *edlExpenseObject = nullptr;
    TQorEditBtnEditLink *edlStock = nullptr;
    TQorEditBtnEditLink *edlLocation = nullptr;
    TQorDateEditLink *edlExpireDate = nullptr;

    // --- modes -------------------------------------------------------------------------------------
    bool IsStockRecevie() const { return FStockRecevie; }
    QString DefaultName() const { return FsName; }
    qint64 LinkID() const { return FLinkID; }
    // The screen type of the stock voucher workbooks an order is read from: 2 receipt, 6 issue.
    int GetImportScreenType() const { return FStockRecevie ? 2 : 6; }
    TQorCustomPrintNote *PrintNote() const { return FPrintNote; }
    // The form's switch for its grid's events, which an import turns off while it writes cells.
    bool &EnableEvents() { return FEnableEvents; }

    // --- lines -------------------------------------------------------------------------------------
    // The rules that follow a finished cell; ADisableEvent keeps the caret where it is,
    // AUpdateTotal refreshes the count of lines and the totals.
    void EditCellDone(QObject *ASender, int ACol, int ARow, bool ADisableEvent, bool AUpdateTotal);
    // The amount of row ARow (-1: the caret's row) from its price, then the totals of all lines.
    void UpdateRowAmountAndTotals(int ARow = -1);
    void DoUpdateCountCodes();
    // One row per compartment of the row's vehicle while its quantity is 0; the quantity written.
    double LoadVehicleCompartments(int ARow);
    // The lines of the orders AIDs (empty: this order's own, or its linked voucher's), appended
    // after the last line or replacing them; the column of what is not yet delivered follows.
    void LoadOrderLines(const QString &AIDs, bool AAppend);
    TQorItemInfo *LineInfo(int ARow) const;

    // --- lines added in bulk ----------------------------------------------------------------------
    void cmdOrderClick();
    void cmdRequireClick();
    void AddReorderLine(TQorDBGrid *AGrid, int ARow);
    void AddPickedItemLine(TQorDBGrid *AGrid, int ARow, int APickStart);
    // The goods list handed back several ticked goods.
    void PickedItemsSelected(TfrmCoreCardList *AList);
    void edlInventoryFound(bool AFound);
    // "Nhập phiếu từ Excel": the order's header and lines from a workbook template, AFileName
    // (empty: asked for) of the order's screen type; a failure is shown.
    void ImportFromExcel(const QString &AFileName = QString());

    // --- voucher steps -----------------------------------------------------------------------------
    void DoGetFormInfo() override;
    bool DoSetConnectionToCtrls() override;
    void DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType) override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoCheckData() override;
    bool ChecksWorkingPeriodLock() const override { return true; }
    bool DoRecordData() override;
    void CheckCanEdit(bool &AllowEdit) override;
    void DoAfterCommit(QObject *ASender, const TQorCardDetails &ACardDetails) override;
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;
    void DoCreateActions() override;
    void DoSetupOrderScreen();
    void DoSaveLastValues();
    void DoLoadLastDate();
    void ebtStockFound(bool AFound);
    void edtCODEExit();
    void FormResize();

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void BuildHeader();
    void BuildGrid();
    void BuildMenus();
    void SetupLookups();
    void ItemEntered(int ARow, bool ANewInfo, bool ADisableEvent, TQorItemInfo *AInfo);
    void VehicleEntered(int ARow, bool ADisableEvent);
    void LayoutForm();
    // Opens a list of AClass for ACard modally; ATake enumerates its ticked rows before it goes.
    bool RunBulkList(const char *AClass, const TQorCardDetails &ACard, const std::function<void(TfrmCoreCardList *)> &ATake);
    // Asked before a bulk fill of a grid with lines: whether they go (Yes) or stay (No).
    bool ReplaceExistingLines();
    bool WriteLines(qint64 AID, bool ANew);
    int StoredStatus(qint64 AID) const;

    int CardID(int ACol, int ARow) const;
    bool HasCard(int ACol, int ARow) const;
    double Number(int ACol, int ARow) const;
    void SetNumber(int ACol, int ARow, double AValue);
    void PutCard(int ACol, int ARow, TQorEditBtnEditLink *ALink, qint64 AID);
    void PutCard(int ACol, int ARow, const TQorCardDetails &ACard, const QString &AText);
    QString LineText(int ARow) const;

    bool FIsLoadData = false;
    bool FStockRecevie = true;
    bool FIsInactive = false;
    bool FEnableEvents = true;
    QString FsName;
    QString ssThisInvoice = QStringLiteral("STOCKORDERRECEIVE");
    int FIndex = 0;
    bool FItemMustBuy = false;
    TQorInvoiceKind FInvoiceKind = ikInvoiceOrder;
    TQorCustomPrintNote *FPrintNote = nullptr;
    qint64 FLinkID = 0;
    std::unique_ptr<TIniFile> InfoFile;
    TQorCustomCardListForm *FBulkList = nullptr;
    int FPrintAfterCommit = 0;
    bool FStatusOnlyShown = false;
};

// Registers the warehouse order form, which the receipt and issue order commands open.
void RegisterStockOrderForms();
