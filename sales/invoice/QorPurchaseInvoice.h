#pragma once
// The purchase and sale voucher: one form for purchase and sale invoices, orders and quotes from
// suppliers and to customers, service invoices and returns of goods. The voucher type, from the
// command that opened the form or the stored voucher, decides the side, the kind, the line
// table, the captions and which parts of the screen show; an invoice also makes a stock voucher
// and a cash voucher with itself, shown on the second page of the header.
//
// The header reacts to what the user chooses: the partner fills its name, tax code and address
// and, on a new voucher, its currency and rate; the payment kind decides whether the voucher is
// paid at once or on credit and gives the lines their payment account, the stock goes to the
// lines, the header's tax to the lines without a VAT of their own (and to the other costs), the
// other costs are spread over the lines by unit price, and the totals follow every change.
#include "catalogs/vouchers/QorVoucherCurrency.h"
#include "framework/QorCustomInvoiceForm.h"
#include "reports/engine/QorTypesApp.h"
#include "sales/invoice/QorInvoiceCalc.h"
#include "sales/invoice/QorInvoiceKinds.h"
#include "catalogs/vouchers/QorVoucherLines.h"
#include "shell/QorItemInfo.h"

#include "platform/ini/IniFile.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QVector>

// The partner box's hint while it names no partner.
inline const QString kPartnerHint = QStringLiteral("Nhập tên đối tượng. Nhấn phím TAB/F4 để tìm.");

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TQorCheckBox;
class TQorComboBox;
class TQorDateEdit;
class TQorDateEditLink;
class TQorEdit;
class TQorEditBtn;
class TQorEditBtnEditLink;
class TQorItemsGrid;
class TQorMemo;
class TQorSQLLookup;
class TVoucherSearchBar;
class TInvoiceJournalWriter;
class TfrmCoreCardList;
class TfrmQorForm;
class TQorDBGrid;
struct TInvLoadJournal;
struct TInvStoredLine;
namespace dac {
class DataSet;
}

class TfrmPurchaseInvoice : public TfrmCustomInvoice
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmPurchaseInvoice(QWidget *AParent = nullptr);
    ~TfrmPurchaseInvoice() override;

    // --- header ------------------------------------------------------------------------------------
    QLabel *lbInvoice = nullptr;
    QTabWidget *pcInvoice = nullptr;
    QWidget *tstProfile = nullptr;
    QWidget *tabInvoiceAuto = nullptr;
    TQorEditBtn *ebtInvoiceType = nullptr;
    TQorEdit *edtCODE = nullptr;
    TQorEdit *edtSYMBOL = nullptr;
    TQorEdit *edtCODEDOC = nullptr;
    TQorDateEdit *dedBILLDATE = nullptr;
    TQorDateEdit *dedPOSTEDDATE = nullptr;
    QLabel *lblObject = nullptr;
    TQorCheckBox *chbSearchInCard = nullptr;
    TQorEditBtn *ebtOBJECT_ID = nullptr;
    TQorMemo *memOBJECTNAME = nullptr;
    TQorEdit *edtTAXCODE = nullptr;
    TQorMemo *memADDRESS = nullptr;
    TQorEdit *edtTel = nullptr;
    TQorMemo *edtOrderAddress = nullptr;
    TQorEditBtn *ebtCURRENCY_ID = nullptr;
    TQorEdit *edtRATE = nullptr;
    TQorEditBtn *ebtS_P_PERSON_ID = nullptr;
    TQorEdit *edtS_P_PERSON = nullptr;
    TQorEditBtn *ebtTAX_ID = nullptr;
    TQorCheckBox *chbISINCLUDETAX = nullptr;
    TQorEditBtn *ebtPAYMENTKIND_ID = nullptr;
    TQorEditBtn *ebtPAYMENTKIND2_ID = nullptr;
    TQorDateEdit *dedPROMISEDATE = nullptr;
    TQorEditBtn *ebtStockIssue = nullptr;
    QLabel *lblStockIssue = nullptr;
    TQorEditBtn *ebtOrderID = nullptr;
    TQorEditBtn *ebtContract = nullptr;
    TQorMemo *memNAME = nullptr;
    TQorComboBox *cbInvoiceStatus = nullptr;
    TQorEditBtn *ebtInvBarcode = nullptr;
    QLabel *lbInvName = nullptr;

    // --- amounts -----------------------------------------------------------------------------------
    QWidget *pnAmounts = nullptr;
    QWidget *pnOtherAmounts = nullptr;
    TQorEdit *edtORTHEREXPENSES = nullptr;
    TQorEdit *edtINSURANCE = nullptr;
    TQorEdit *edtEXCISETAX = nullptr;
    TQorEdit *edtTRANSPORTAMOUNT = nullptr;
    TQorEdit *edtENVIRONMENTALTAX = nullptr;
    TQorEdit *edtDISCOUNTING = nullptr;
    TQorEdit *edtPaymented = nullptr;
    TQorEdit *edtItemsAmount = nullptr;
    TQorEdit *edtImportTax = nullptr;
    TQorEdit *edtTax = nullptr;
    TQorEdit *edtPayment = nullptr;
    TQorEdit *edtTotal = nullptr;
    TQorEdit *edtTotalCOS = nullptr;
    TQorEdit *edtTotalQty = nullptr;
    QLabel *lblCurrency = nullptr;
    QPushButton *cmdTransferDiscount = nullptr;

    // --- the linked vouchers' page ------------------------------------------------------------------
    QGroupBox *grImportIssue = nullptr;
    TQorEdit *edtImportIssueCODE = nullptr;
    TQorMemo *mmImportIssueDesc = nullptr;
    TQorEdit *edtImportIssueDoc = nullptr;
    TQorEdit *edtImportIssueSymbol = nullptr;
    QGroupBox *grReceivePayment = nullptr;
    TQorEdit *edtReceivePaymentCODE = nullptr;
    TQorMemo *mmReceivePaymentDesc = nullptr;
    TQorEdit *edtReceivePaymentDoc = nullptr;

    // --- lines -------------------------------------------------------------------------------------
    TQorItemsGrid *grdTK = nullptr;
    QPushButton *AddRow = nullptr;
    QPushButton *RemoveRow = nullptr;
    QMenu *mnOptions = nullptr;
    QMenu *mnPrints = nullptr;
    QAction *mnSearch = nullptr;
    TVoucherSearchBar *SearchBar = nullptr;
    TQorEditBtnEditLink *edlInventory = nullptr;
    TQorEditBtnEditLink *edlUnit = nullptr;
    TQorEditBtnEditLink *edlTax = nullptr;
    TQorEditBtnEditLink *edlImportTax = nullptr;
    TQorEditBtnEditLink *edlDebit = nullptr;
    TQorEditBtnEditLink *edlCreat = nullptr;
    TQorEditBtnEditLink *edlStock = nullptr;
    TQorEditBtnEditLink *edlstockissue = nullptr;
    TQorEditBtnEditLink *edlJob = nullptr;
    TQorEditBtnEditLink *edlVehicle = nullptr;
    TQorEditBtnEditLink *edlExpenseObject = nullptr;
    TQorEditBtnEditLink *edlLocation = nullptr;
    TQorEditBtnEditLink *edlOBJECT = nullptr;
    TQorEditBtnEditLink *edlOrderID = nullptr;
    TQorDateEditLink *edlExpireDate = nullptr;

    // --- the voucher's kind ------------------------------------------------------------------------
    bool IsPurchase() const { return FKind.IsPurchase; }
    bool IsReturn() const;
    bool IsService() const { return FIsService; }
    bool IsOrder() const { return FIsOrder; }
    bool IsQuote() const { return FIsQuote; }
    bool IsMoney() const { return FIsMoney; }
    bool IsCredit() const { return FIsCredit; }
    bool IsAdvancePayment() const { return FIsAdvancePayment; }
    int PaymentAccountID() const { return FPaymentAccountID; }
    int PaymentAccountID2() const { return FPaymentAccountID2; }
    TQorInvoiceKind InvoiceKind() const { return FInvoiceKind; }
    const TInvoiceKindInfo &Kind() const { return FKind; }
    QString DetailTable() const { return tblDetail; }
    QString DefaultName() const { return FsName; }
    const TCurrInfo &CurrInfo() const { return FCurrInfo; }
    // The voucher's rate to the book currency (1 when none is set), and a screen amount in the
    // book currency, as every stored money value is.
    TQorDecimal BookRate() const { return FCurrInfo.RATE.IsZero() ? TQorDecimal(1) : FCurrInfo.RATE; }
    TQorDecimal InBook(const TQorDecimal &AValue) const { return TQorDecimal::Mul(AValue, BookRate()); }
    int InvoiceTypeID() const;
    void SetInvoiceTypeID(int AValue);
    QColor QuoteColor() const { return FQuoteColor; }
    QColor OrderColor() const { return FOrderColor; }
    QColor ReturnColor() const { return FReturnColor; }
    QColor InvoiceColor() const { return FInvoiceColor; }
    void SetQuoteColor(const QColor &AValue);
    void SetOrderColor(const QColor &AValue);
    void SetReturnColor(const QColor &AValue);
    void SetInvoiceColor(const QColor &AValue);
    // The grid's background, as the voucher's kind paints it.
    QColor GridColor() const;

    // --- screen ------------------------------------------------------------------------------------
    virtual void ShowHideInvoiceAuto();
    virtual void DoSetupScreenByTransTypeID();
    virtual void DoGetSearchText(const TQorSQLLookup *ASender, QString &AText);
    virtual void DoUpdateTotal();
    // A line's part of the header discount, in proportion to its amount among the lines' amounts
    // (AAmounts when the caller has summed them already).
    TQorDecimal HeaderDiscountShare(int ARow, const TQorDecimal *AAmounts = nullptr) const;
    TQorDecimal LineAmounts() const;
    void AddRowClick();
    // The key column's heading counts the lines that hold an item.
    void DoUpdateCountCodes();

    // --- lines --------------------------------------------------------------------------------------
    // The line rules of column ACol for row ARow (ADisableEvent: the program made the change, no
    // navigation); false only when the user cancels an over-issue.
    bool EditCellDone(QObject *ASender, int ACol, int ARow, bool ADisableEvent);
    // The line's amounts after column ACol changed.
    virtual void DoUpdateGrid(int ACol, int ARow, bool AUpdateTotal);
    TQorItemInfo *LineInfo(int ARow) const;
    // Barcode entry: "code" or "code-batch" adds the goods as a line, or one more of them.
    void ebtInvBarcodeFound(bool AFound);
    void ebtInvBarcodeKeyEnter();
    // A new line of the goods after the last line, with the batch of the last scan; its row.
    int PutCode(int AItemID, double AQty);
    QString Package() const { return FPackage; }
    void CanEditCell(int ARow, int ACol, bool &ACanEdit) const;
    // Stock messages as message boxes, else as cell comments (off while lines are copied).
    void SetDisplayAlert(bool AValue) { FDisplayAlert = AValue; }

    // --- header events -----------------------------------------------------------------------------
    void ebtInvoiceTypeFound(bool AFound);
    void ebtOBJECT_IDFound(bool AFound);
    void ebtCURRENCY_IDFound(bool AFound);
    void edtRATEExit();
    // The header's tax: the VAT of the other costs, never of the goods lines.
    void ebtTAX_IDFound(bool AFound);
    void ebtPAYMENTKIND_IDFound(bool AFound);
    void ebtPAYMENTKIND2_IDFound(bool AFound);
    // The stock (AStockChosen) or the contract was chosen.
    void ebtStockIssueFound(bool AFound, bool AStockChosen = true);
    void edtCODEExit();
    void edtDISCOUNTINGExit();
    // Each taxed line's VAT worked out again on its amount less its part of the header discount.
    void TaxAfterHeaderDiscount();
    void edtORTHEREXPENSESExit();
    void edtPaymentedChange();
    void edtPaymentedDblClick();
    void edtPaymentedExit();
    void chbISINCLUDETAXClick();
    void chbSearchInCardClick();

    // --- commands and printing ---------------------------------------------------------------------
    // Preview, print or design of the stored voucher from the print menu (design also unsaved).
    void PrintFromMenu(TQorActionPrint AAction);
    // The voucher printed by its type's active report, or through the print options card.
    virtual void DoPrintInvoiceCustom(bool AHasDialog, TQorActionPrints AActionPrint);
    virtual bool DoPrintInvoice(TQorReportVars ARptVars);
    void mnPrintBarCodeClick();
    void mnColumnOptionClick();
    void mnImportPDAClick();
    // Whether the device's file (a workbook or CSV) can be read for the import; false after
    // saying why not.
    bool OpenDBsource(const QString &ADatabase);
    // The header discount spread over the lines that hold an item.
    void cmdTransferDiscountClick();
    // The columns the company options need shown.
    void ShowColsByVars();
    void memNAMEExit();
    void memOBJECTNAMEExit();
    // The goods list's chosen row (a batch in stock) kept for the line whose goods editor chose it.
    void edlInventoryFound(bool AFound);

    // --- voucher steps -----------------------------------------------------------------------------
    void DoGetFormInfo() override;
    bool DoSetConnectionToCtrls() override;
    void DoGetWidthColumns(TQorStringGrid *AGrid, int AFormType) override;
    void DoCreateActions() override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoCheckEmpty() override;
    bool DoRecordData() override;

    // --- loading, saving and journal lines (QorInvoiceLoad, QorInvoiceSave, QorInvoiceJournal) ----
    bool DoCheckData() override;
    void CheckCanEdit(bool &AllowEdit) override;
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;
    // The settings sections the kind remembers its header values in.
    void CreateInvoieName();
    void DoLoadInvoiceInfo();
    void DoSaveInvoiceInfo();
    // The stock and cash vouchers saved with the invoice.
    int GetInvoiceLinks();
    // The voucher's own lines; lines of ATable matching AWhere ("%0:s" the table) put on the grid,
    // after the lines there (AAppend), or the latest one into row ARow; AItemIsReturn negates them.
    virtual int LoadGridData();
    virtual int LoadGridDataCustom(const QString &AWhere, const QString &ATable, bool AAppend, int ARow,
                                   bool AItemIsReturn);
    // The lines of the order, quote or (for a return) invoice chosen in the source lookup.
    void ebtOrderIDFound(bool AFound);
    // A source number typed in its box is taken once it is confirmed (Enter, Tab, leaving the
    // box, the catalog list), never on each key while the completion runs.
    void ConfirmTypedSource();
    // The voucher holds lines taken from the source ASource already.
    bool HoldsLinesOf(qint64 ASource) const;
    // The returned goods' latest line taken into row ARow (the current row when -1).
    void DoUpdateItemReturned(QObject *ASender, int ARow = -1);
    // The goods and quantities of a scanner's file (text in UTF-8 or the Windows code page, or a
    // workbook) as lines, after the last line (AAppend) or in place of them; false when nothing came.
    bool DoImport(bool AAppend, const QString &AFileName);
    // Several goods ticked in the goods list: each becomes a line from the caret's line on.
    void DoAfterSelect(TfrmCoreCardList *AList);
    // The first line whose goods would go below zero stock, selected when ASelect; -1 for none.
    int FindFirstShortRow(bool ASelect);
    // The unit cost a purchase line is saved with.
    double GetCostAmount(const TQorItemInfo &AInfo, int ARow) const;
    // The journal amount kind of a grid column (0 for none).
    static int GetServiceID(int ACol);
    // The accounts of a row amount in column ACol, or of the header amount kind AServiceID.
    void GetJournalAccounts(int ARow, int ACol, int AServiceID, int &ADebit, int &ACredit) const;
    // A journal amount of a stored line as it was loaded (0 when it had none).
    TQorDecimal OldJournalAmount(int ADetailID, int ACol) const;
    // A purchase line of goods with an import tax: its VAT is owed to customs, not the supplier.
    bool ImportLine(int ARow) const;
    int ImportVatAccount() const;
    // The line's VAT in the book currency. On an import in another currency it is worked out on
    // the customs value in the book currency ((amount + import and excise tax) × rate, then the
    // VAT's percent, rounded once), not rounded in the voucher currency first.
    TQorDecimal TaxInBook(int ARow) const;
    // The voucher's VAT in the book currency: the header's, with each import line's VAT as above.
    TQorDecimal HeaderTaxInBook() const;
    // Whether the header discount is a trade discount on goods bought, lowering their cost (a
    // purchase of goods that brings them into stock), rather than an amount of its own account.
    bool GoodsDiscountOnCost() const;
    // The line's share of that discount in the book currency, by its amount, rounded to the
    // currency's decimals; the last line with an amount takes what rounding left, so that the
    // shares add up to the discount. 0 where the discount is not on the goods' cost.
    TQorDecimal CostDiscountInBook(int ARow) const;
    // Goods given back take their invoice's header discount back with them, to a supplier as from
    // a customer: a return whose lines name the invoices they come from (purchases or sales, as
    // the return is) carries, line by line, the line's amount times its invoice's discount over
    // that invoice's line amounts (rounded to the currency's decimals), and its discount box
    // shows their sum.
    bool TakesSourceDiscount() const;
    TQorDecimal SourceDiscountShare(int ARow) const;
    // The stored line of grid row ARow: the one the save under way wrote, else the one loaded
    // (0 when there is none yet).
    qint64 SavedLineID(int ARow) const;
    int ImportIssueVoucherID() const { return ImportIssueID; }
    int ReceivePaymentVoucherID() const { return ReceivePaymentID; }

    // A number cell of the line grid, exact (0 when the cell holds no number).
    TQorDecimal Cell(int ACol, int ARow) const;
    // Writes a number to a cell, rounded to the column's decimals.
    // A value the form works out, rounded to its column's decimals.
    void SetCell(int ACol, int ARow, TQorDecimal AValue);
    // A stored value (quantity, price, amount) as it was stored, every decimal kept: a price
    // of 30,000.5 comes back as 30,000.5, not as the 30,001 of the currency's whole đồng.
    void SetStoredCell(int ACol, int ARow, TQorDecimal AValue);
    TInvoiceDecimals Decimals() const;
    // Whether the line holds an item code.
    bool LineFilled(int ARow) const;
    // The comment shown on a cell (a heading's hint, the stock on hand); empty for none.
    QString CellComment(int ACol, int ARow) const { return FComments.value({ACol, ARow}); }
    void SetCellComment(int ACol, int ARow, const QString &AText);

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void BuildHeader();
    void BuildAmounts();
    void BuildLinkedPage();
    void BuildGrid();
    void BuildMenus();
    // The chosen row of the goods list applied to a sale's line; whether the line had one.
    bool TakePickedRow(int ARow, TQorItemInfo *AInfo);
    // What a new line of a new voucher takes from the line above it.
    void RowAboveDefaults(int ARow);
    int FPickedRow = -1;
    QStringList FPickedValues;
    void ConnectHeaderExits();
    void SetupLookups();
    void SetupGridEditors();
    void SetupBarcodeBox();
    void LayoutForm();
    void PaintGrid(const QColor &AColor);
    // The rate of a tax (0 when there is none or it is gone).
    TQorDecimal TaxRate(qint64 ATaxID) const;
    // Gives every line with an item code the card AID in column ACol through the editor ALink.
    void SetColumnCard(int ACol, TQorEditBtnEditLink *ALink, qint64 AID);
    // The line's tax record read again from its tax cell.
    void ReadLineTax(int ARow, TQorItemInfo *AInfo);
    QString NextCashNumber() const;
    // The account of the payment kind on the voucher's side (0 for none).
    int PaymentKindAccount(qint64 AKindID) const;
    TQorDecimal Amount(const TQorEdit *AEdit) const;
    // Line rules.
    bool HasCard(int ACol, int ARow) const;
    int CardID(int ACol, int ARow) const;
    TVoucherLineEngine &Lines();
    QDateTime VoucherDate() const;
    // The stock on hand of the line's goods in the line's unit: of the lot it names, or of every
    // lot with AAnyLot.
    double ItemBalance(TQorItemInfo *AInfo, int ARow, bool AAnyLot = false);
    // The lot line ARow names, as its stock and cost read it: the lot cell when the company keeps
    // lots or the goods are costed by lot, else nothing.
    QString LineLot(int ARow, const TQorItemInfo *AInfo) const;
    // Why line ARow cannot leave the store: its goods (and lot), the quantity, what the lot and the
    // store hold in the line's unit.
    QString ShortLineText(int ARow);
    // Some goods of the catalog are costed by lot.
    bool CompanyHasLotGoods() const;
    bool GoodsInvoice() const;
    void ItemEntered(int ARow, bool ANewInfo, bool ADisableEvent, TQorItemInfo *AInfo);
    void RefreshSaleRow(int ARow, TQorItemInfo *AInfo, bool AItemUnchanged);
    void UpdateRowCost(int ARow, TQorItemInfo *AInfo);
    // How a sale line of goods costed by lot stands with the lot it names.
    enum class TLotCosting { NoLot, Missing, Short, Covered };
    // The line's cost in its unit and its expiry from the lot it names (Missing: the lot has
    // nothing in the store, and nothing changes); with AOnlyWhenCovered only when the lot holds
    // the line's quantity.
    TLotCosting CostFromNamedLot(int ARow, TQorItemInfo *AInfo, bool AOnlyWhenCovered);
    // The unit cost a sale line is saved at: for goods costed by lot, that of the lot it names as
    // the store holds it now; else, or when the lot has nothing left, AShown.
    double SavedLotCost(int ARow, TQorItemInfo &AInfo, double AShown);
    // The store a line's goods leave: its own, else the voucher's.
    int LineStore(int ARow) const;
    bool QuantityChanged(int ARow, bool ADisableEvent, TQorItemInfo *AInfo);
    TInvoiceRowRules RowRules(const TQorItemInfo *AInfo) const;
    TInvoiceRow ReadRow(int ARow, const TQorItemInfo *AInfo) const;
    void SetAmount(TQorEdit *AEdit, TQorDecimal AValue) const;

    TInvoiceKindInfo FKind;
    TQorInvoiceKind FInvoiceKind = ikInvoiceItem;
    bool FIsOrder = false;
    bool FIsQuote = false;
    bool FIsService = false;
    bool FIsCredit = true;
    bool FIsMoney = false;
    bool FIsAdvancePayment = false;
    bool FIsInactive = false;
    bool FIsLoadData = false;
    // The lines' VAT was last worked out after a header discount (to be worked out again when
    // the discount goes).
    bool FTaxDiscounted = false;
    bool FEnableEvents = true;
    bool FDisplayAlert = true;
    bool FSelectInForm = false;
    int FIndex = 0;
    int FPaymentAccountID = 0;
    int FPaymentAccountID2 = 0;
    QString tblDetail = QStringLiteral("tblstockreceive");
    QString FsName;
    QString FPackage;
    QString FFirstCaption;
    TCurrInfo FCurrInfo;
    QColor FQuoteColor;
    QColor FOrderColor;
    QColor FReturnColor;
    QColor FInvoiceColor;
    QColor FGridColor;
    int ImportIssueID = 0;
    int ReceivePaymentID = 0;
    // The save under way deleted the cash voucher: once committed, the form forgets its ID.
    bool FReceivePaymentDeleted = false;
    QString ImportIssueOldCode;
    QString ReceivePaymentOldCode;
    QString ssThisInvoice;
    QString ssImportIssue;
    QString ssReceivePayment;
    QHash<QPair<int, int>, QString> FComments;
    std::unique_ptr<TVoucherLineEngine> FLines;
    // Loading and saving.
    std::unique_ptr<TIniFile> InfoFile;
    qint64 FLinkID = 0;
    QString FoldItemIDs;
    QDateTime FStoredDate;
    int FStoredFlat = 0;
    int FPrintAfterCommit = 0;
    bool FStatusOnlyShown = false;
    // The journal amounts of each stored line as loaded, by line ID and grid column: they tell
    // the save which journal lines exist, whatever the number of lines.
    QHash<int, QHash<int, TQorDecimal>> FOldJournal;
    // Lines written by a save not yet committed: grid row and line ID.
    QVector<QPair<int, int>> FSavedLineIDs;
    // Typed into the source box since it was last confirmed.
    bool FSourceTyped = false;
    // The source whose lines the box brought last (0 after a clear).
    qint64 FSourceTaken = 0;
    // The invoices a return's lines take back: their header discount and line amounts, by ID.
    QHash<qint64, QPair<TQorDecimal, TQorDecimal>> FSourceDiscounts;
    // The invoice grid row ARow takes back (0 when none): the line's own, else the voucher's.
    qint64 ReturnedInvoice(int ARow) const;
    // Reads the discount of each invoice the lines take back and puts its shares' sum in the
    // discount box.
    void TakeSourceDiscount();
    // A line taken back to the supplier proposes no more than the store still holds of its goods
    // (and lot): a purchase partly sold sends back what is left.
    void ProposeWhatIsLeft(int ARow);
    // What the invoices' shares add up to on the return's lines.
    TQorDecimal ProposedReturnDiscount() const;
    // The return's lines take their invoices' discount shares: the user typed no other discount.
    bool TakesSourceShares() const;
    // The discount left by the user on a return: his own when it differs from the shares proposed.
    void ReturnDiscountTyped();
    bool FReturnDiscountTyped = false;
    // A return relieves the invoices it takes back at their book rates and takes their goods back
    // at what they cost: one in another currency or at another rate than an invoice its lines
    // name is refused in words before anything is written (true then).
    bool RefuseReturnAtAnotherRate();
    // Keeps row ARow's journal amounts as those its stored line holds.
    void KeepJournalAmounts(int ARow);
    void InstallGoodsPicker();
    void PrepareGoodsPicker(TfrmQorForm *AList);
    void GetCheckRow(TQorDBGrid *AGrid, int ARow);
    int FPickStart = 0;
    QStringList HeaderSet(int APass, qint64 AInvoiceID, const QString &ACode, const QString &AInvoiceCode, int AObjectType,
                          int AFlat) const;
    bool WriteInvoiceHeaders(bool AStored, bool AStatusOnly, QString &AInvoiceCode, bool &AStatusShown);
    bool WriteInvoiceLines(qint64 AID, bool ANew, int AFlat, TInvoiceJournalWriter &AJournal, int &ALastLine);
    // Writing lines, step by step: the removed lines deleted, the stored ones read to compare
    // against, then each line checked, costed, written, and its catalog prices and journal rows.
    struct TLineWrite;
    struct TLineCost;
    struct TLineObject
    {
        int Type = 0;
        qint64 ID = 0;
    };
    TLineWrite LineWriteOf(qint64 AID, bool ANew, int AFlat) const;
    // The goods and stored line IDs of the filled lines.
    void ListGridLines(QStringList &AItems, QStringList &ADetails) const;
    void DeleteRemovedLines(const TLineWrite &AWrite, bool AEmptied, const QString &AItemList, const QString &ADetailList);
    QHash<QPair<int, int>, TInvStoredLine> ReadStoredLines(const TLineWrite &AWrite, const QString &AItemList) const;
    bool CheckLineToWrite(const TQorItemInfo *AInfo, int ARow);
    bool WriteInvoiceLine(const TLineWrite &AWrite, TQorItemInfo &AInfo, int row, int ALine, TInvoiceJournalWriter &AJournal);
    // The line's accounts into ADebit and ACredit, turned round for a negative amount; answers its sign.
    int LineAccountsToWrite(const TLineWrite &AWrite, const TQorItemInfo &AInfo, int row, int &ADebit, int &ACredit) const;
    TLineCost CostLine(const TLineWrite &AWrite, TQorItemInfo &AInfo, int row, bool AUpdate, bool AChanged, int ASign);
    QStringList LineAssignments(const TLineWrite &AWrite, const TQorItemInfo &AInfo, int row, int ALine, const TLineCost &ACost,
                                int ADebit, int ACredit, int ASign, TLineObject &AObject);
    QStringList LineAmountAssignments(const TLineWrite &AWrite, const TQorItemInfo &AInfo, int row, const TLineCost &ACost,
                                      int ASign);
    // The goods card's prices still 0 take the line's.
    void FillEmptyCatalogPrices(int AItem, int row);

    // Loading lines, step by step: what the load reads, the grid made ready, the query, and each
    // row read into its cells.
    struct TLineLoad;
    struct TLineAccounts;
    TLineLoad LineLoadOf(const QString &ATable, bool AAppend, int ARow, bool AItemIsReturn) const;
    // Clears the grid for a load of the voucher's own lines; answers the lines before the first loaded.
    int StartLineLoad(const TLineLoad &ALoad, bool AAppend, int ARow);
    QString LineLoadSql(const TLineLoad &ALoad, const QString &AWhere, int ARow) const;
    // One row of the query into grid row r; false when a line taken from an order is refused.
    bool LoadLine(const TLineLoad &ALoad, dac::DataSet &ARow, const TInvLoadJournal &AJournal, int AItem, int ACounter,
                  int r);
    void FillLineAmounts(const TLineLoad &ALoad, dac::DataSet &ARow, const TInvLoadJournal &AJournal, int r);
    TLineAccounts ReadLineAccounts(const TLineLoad &ALoad, dac::DataSet &ARow, const TInvLoadJournal &AJournal, int r,
                                   const TQorDecimal &ALineSign) const;
    TQorItemInfo FillLineInfo(const TLineLoad &ALoad, dac::DataSet &ARow, int AItem, int ACounter, int r,
                              const TQorDecimal &ALineSign);
    void FillLineGoods(dac::DataSet &ARow, int AItem, int r);
    // The card AID of AType in cell (ACol, r) showing AText; an empty cell for none.
    void PutLineCard(int ACol, int r, TQorCardType AType, int AID, const QString &ACode, const QString &AName,
                     const QString &AText);
    void PutLineAccounts(const TLineLoad &ALoad, const TLineAccounts &AAccounts, const TQorItemInfo &AInfo, int r);
    void PutLineCards(const TLineLoad &ALoad, dac::DataSet &ARow, int r, const TQorDecimal &AQtySign);
    void FillLinePrices(const TLineLoad &ALoad, dac::DataSet &ARow, int r, const TQorDecimal &AQtySign);
    void PutLineOrderAndObject(const TLineLoad &ALoad, dac::DataSet &ARow, int r);
    // The loaded goods remembered, a spare row, the totals.
    void FinishLineLoad(int ACounter, int ARow);
    bool NumberTaken(TQorEdit *AEdit, const QString &AOldCode, int ATransType);
};

// Registers the invoice form, which the purchase and sale commands open.
void RegisterSalesInvoiceForms();
