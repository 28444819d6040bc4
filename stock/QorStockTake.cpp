// What the opening stock and the stock count share: the header, the grid's helpers, the object
// lookup, printing, and the save frame (header, lines as a difference, status, recalculation).
#include "stock/QorStockTake.h"
#include "controls/QorCatalogSql.h"
#include "catalogs/vouchers/QorVoucherSearchBar.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "stock/QorMoneyVoucherParts.h"
#include "util/QorMessageTypes.h"

#include "controls/QorDateEdit.h"
#include "controls/QorDateEditLink.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorTransaction.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "shell/QorAccountServices.h"
#include "shell/QorRowProgress.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "shell/QorTransStamps.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "util/SqlGuards.h"
#include "util/QorDateText.h"
#include "util/QorUtilsDates.h"

#include <optional>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>

namespace {

using namespace MsgType;

// The voucher bar's print menu: it prints the voucher as stored when the item is chosen.
class TStockTakePrintNote : public TQorCustomPrintNote
{
public:
    // The form pointer is borrowed: it is kept so the menu items can call back into the form, and
    // nothing here deletes it.
    TStockTakePrintNote(TfrmStockTake *AForm, TQorConnection *ACnn, const TQorReportVars &AVars)
        : TQorCustomPrintNote(AForm, ACnn, AVars), FForm(AForm)
    {
    }
    // Preview, print and design differ just in the action code. PrintFromMenu builds its own
    // report variables, so the ones given to the base class at construction do not decide what
    // these calls print.
    void DoPrintPreview() override { FForm->PrintFromMenu(apPrintPreview); }
    void DoPrint() override { FForm->PrintFromMenu(apPrint); }
    void DoDesign() override { FForm->PrintFromMenu(apDesign); }

private:
    TfrmStockTake *FForm;
};

} // namespace

namespace stockTakeSql {

// Returns an SQL fragment that can follow an equals sign directly, so callers add no quotes and
// need no branch for a missing date.
QString cellDate(const QString &AText)
{
    // Read as the cell shows it (CellDateText): in the program's short date format.
    QDate date;
    // Text that does not parse as a date and the date editor's own null date both end as NULL; a
    // real date is sent with its time set to midnight.
    return TryStrToDate(AText.trimmed(), date) && date != TQorDateEdit::NullDate() ? DateToSqlStr(QDateTime(date, QTime(0, 0)), true)
                                                              : QStringLiteral("NULL");
}

} // namespace stockTakeSql

void RegisterStockTakeForms()
{
    RegisterFormClass(&TfrmOpenInventory::staticMetaObject);
    RegisterFormClass(&TfrmPeriodicCount::staticMetaObject);
}

// Builds the controls, the line grid and the options menu without using a connection. Lookup
// queries, column roles and the print menu come later through ConnectStockTake,
// SetupHeaderLookups, SetupGrid and BuildPrintMenu, so the lookups are not usable yet when this
// returns.
TfrmStockTake::TfrmStockTake(QWidget *AParent, const QString &ATitle, const TVoucherColumnHead *AColumns, int AColumnCount)
    : TfrmCustomInvoice(AParent)
{
    setWindowTitle(ATitle);
    resize(1000, 600);
    QWidget *area = ClientArea();
    lbInvoice = CreateVoucherTitle(this, ATitle, 340);
    // A generic lambda, so each call hands the control back in its own type and the result can go
    // straight into the typed member.
    const auto place = [](auto *control, const QString &name, const QString &caption, QRect geometry) {
        return PlaceVoucherControl(control, name, caption, geometry);
    };
    edtCODE = place(new TQorEdit(area), QStringLiteral("edtCODE"), QStringLiteral("Số CT:"), {470, 6, 120, 24});
    dedBILLDATE = place(new TQorDateEdit(area), QStringLiteral("dedBILLDATE"), QStringLiteral("Ngày CT:"), {680, 6, 110, 24});
    ebtSTOCK_ID = place(new TQorEditBtn(area), QStringLiteral("ebtSTOCK_ID"), QStringLiteral("Kho:"), {110, 38, 120, 24});
    lblStock = new QLabel(area);
    lblStock->setObjectName(QStringLiteral("lblStock"));
    lblStock->setGeometry(236, 38, 230, 24);
    ebtOBJECT_ID = place(new TQorEditBtn(area), QStringLiteral("ebtOBJECT_ID"), QStringLiteral("Đối tượng:"), {110, 66, 356, 24});
    ebtOBJECT_ID->setToolTip(QStringLiteral("Nhập tên đơn vị. Nhấn phím TAB để tìm."));
    memADDRESS = place(new TQorMemo(area), QStringLiteral("memADDRESS"), QStringLiteral("Địa chỉ:"), {560, 66, 430, 24});
    memNAME = place(new TQorMemo(area), QStringLiteral("memNAME"), QStringLiteral("Diễn giải:"), {110, 94, 880, 26});
    // Created without place(), so it gets no caption or position here. Its lookup is still live:
    // SetupHeaderLookups configures it and LoadStoredHead sets its ID.
    ebtDEBITACCOUNT_ID = new TQorEditBtn(area);
    ebtDEBITACCOUNT_ID->setObjectName(QStringLiteral("ebtDEBITACCOUNT_ID"));
    // LayOutVoucherParts starts the grid below this control. If another control becomes the lowest
    // one in the header, this pointer has to move with it or the grid will cover that control.
    FHeaderBottom = memNAME;

    edtTotalQty = new TQorEdit(area);
    edtTotalQty->setObjectName(QStringLiteral("edtTotalQty"));
    edtTotalQty->setToolTip(QStringLiteral("Tổng số lượng chưa quy đổi"));
    edtTotalQty->setReadOnly(true);
    edtTotalQty->setAlignment(Qt::AlignRight);
    edtTotalQty->SetEditType(etFloat);
    edtTotal = new TQorEdit(area);
    edtTotal->setObjectName(QStringLiteral("edtTotal"));
    edtTotal->setReadOnly(true);
    edtTotal->setAlignment(Qt::AlignRight);
    edtTotal->SetEditType(etMoney);
    edtTotal->setToolTip(QStringLiteral("Cộng:"));

    const TVoucherLineGrid parts = CreateVoucherLineGrid(
        this, AColumns, AColumnCount, 1, QStringLiteral("Bạn có muốn xóa dòng hàng không?"), FEnableEvent,
        [this] { UpdateTotals(); }, [this] { UpdateTotals(); });
    grdTK = parts.Grid;
    AddRow = parts.AddRow;
    RemoveRow = parts.RemoveRow;
    // Edits are passed on just while events are enabled, no voucher is loading and the form is not
    // being destroyed. Code that fills cells under TQorEventsOff relies on this to avoid running
    // EditCellDone for its own writes.
    grdTK->OnEditCellDone = [this](int ACol, int ARow) {
        if (FEnableEvent && !IsLoading && !IsDestroying())
            EditCellDone(ACol, ARow);
    };
    // Disabled columns take the button colour so they stand out from the cells that can be edited;
    // the data-row test leaves the heading rows with their own colours.
    grdTK->OnGetCellColor = [this](int ARow, int ACol, QColor &ABackground, QFont &) {
        if (grdTK->IsDataRow(ARow) && grdTK->FDisableCols.test(std::size_t(ACol)))
            ABackground = palette().color(QPalette::Button);
    };

    mnOptions = new QMenu(this);
    // The total boxes are laid out by the amount and quantity columns, which shift when columns
    // are shown or hidden, so the layout has to run again after the dialog.
    connect(mnOptions->addAction(QStringLiteral("Ẩn/ Hiện các cột")), &QAction::triggered, this, [this] {
        VoucherColumnOptions(this, grdTK, FormTypeID);
        LayOutVoucherParts();
    });
    mnOptions->addSeparator();
    AddVoucherSearchBar(mnOptions, grdTK);
    InvoiceButtons()->SetButtonMenu(ibtOptions, mnOptions);
    InvoiceButtons()->OnClickButton = [this](QObject *, int AButton, bool &ADefault) {
        VoucherButtonClick(this, AButton, ADefault, QString(), [this] { PrintFromMenu(apPrint); });
    };
}

TfrmStockTake::~TfrmStockTake() = default;

void TfrmStockTake::DoCreateActions()
{
    TfrmCustomInvoice::DoCreateActions();
    AddActivateGridAction(this, grdTK);
}

void TfrmStockTake::ConnectStockTake(int ATransType)
{
    // The qualified call runs the base class's version, so a derived form can call
    // ConnectStockTake from its own DoSetConnectionToCtrls without calling itself again.
    TfrmCustomInvoice::DoSetConnectionToCtrls();
    TransTypeID = ATransType;
    SetCodeControl(edtCODE);
    Transaction()->CardDetails = CardDetails();
    OpenVoucherSettingsFile(INI);
}

// Reads the row ARow stands on and does not move it. The date control receives the date part
// alone, or an empty date when none is stored, while the caller gets the stored value unchanged,
// in the form RememberStored takes.
QDateTime TfrmStockTake::LoadStoredHead(dac::DataSet &ARow)
{
    edtCODE->setText(ARow.FieldByName(QStringLiteral("CODE")).AsString());
    const QDateTime bill = ARow.FieldByName(QStringLiteral("BILLDATE")).AsDateTime();
    dedBILLDATE->SetValue(bill.isValid() ? bill.date() : QDate());
    ebtDEBITACCOUNT_ID->SQLLookup()->SetID(ARow.FieldByName(QStringLiteral("DEBITACCOUNT_ID")).AsInteger());
    return bill;
}

// AInfo must not be null. The tax details are looked up when the item has a tax ID above 0;
// otherwise the ID is overwritten and the other tax fields keep what they held before.
void TfrmStockTake::ReadItemCostFacts(dac::DataSet &ARow, TQorItemInfo *AInfo)
{
    const auto f = [&ARow](const char *name) { return ARow.FieldByName(QString::fromLatin1(name)); };
    AInfo->CostAccountID = f("COSACCOUNNT_ID").AsInteger();
    AInfo->COS_ID = f("COS_ID").AsInteger();
    AInfo->MIN_IN_STOCK = f("MIN_IN_STOCK").AsFloat();
    AInfo->Tax.TaxID = f("TAX_ID").AsInteger();
    if (AInfo->Tax.TaxID > 0)
        GetTaxInfo(*Connection(), AInfo->Tax);
}

// Needs the connection to be set. It must run before LoadStoredLines, which copies the card
// details of edlInventory, and before the links are handed to SetupGrid, because the cell editors
// are created here.
void TfrmStockTake::SetupHeaderLookups(TQorCardType AAccountType, const QString &AAccountSql)
{
    TQorConnection *cnn = Connection();
    // Two arguments mean "leave as is": ctUnknown keeps the lookup's card type and an empty query
    // keeps its SQL. The lookup is switched on last, once its connection, type and query are in
    // place.
    const auto setup = [cnn](TQorSQLLookup &lookup, TQorCardType type, const QString &sql, bool contains) {
        lookup.SetConnection(cnn);
        if (type != ctUnknown) {
            lookup.SetCardType(type);
            lookup.CardDetails.CardType = type;
        }
        if (!sql.isEmpty())
            lookup.SetSQL(sql);
        if (contains)
            lookup.SearchType = stContains;
        lookup.UpdateItemsLater = true;
        lookup.EnableCheck = true;
        lookup.SetEnableSQLLookup(true);
    };
    setup(*ebtSTOCK_ID->SQLLookup(), ctStock, StoreLookupSql(),
          false);
    ebtSTOCK_ID->SQLLookup()->DisplayFieldIndex = 2;
    ebtSTOCK_ID->SQLLookup()->CardDetails.UserDetails = CardDetails().UserDetails;
    // Rows flagged INDIVIDUAL show LASTNAME and NAME joined by a space, the others NAME alone, and
    // the list is sorted by that result. This is the one lookup here that matches text anywhere in
    // the name. LoadObject may later switch it to another kind of object.
    setup(*ebtOBJECT_ID->SQLLookup(), ctSupplier,
          QStringLiteral("select ID, IF(INDIVIDUAL = 0, NAME, CONCAT(LASTNAME,' ',NAME)) AS NAME,CODE,0 AS `BALANCE` from "
                         "`tblsupplier` order by 2"),
          true);
    setup(*ebtDEBITACCOUNT_ID->SQLLookup(), AAccountType, AAccountSql, false);
    ebtDEBITACCOUNT_ID->SQLLookup()->CodeFieldIndex = 1;
    ebtOBJECT_ID->OnFound = [this](QObject *, bool AFound) { ebtOBJECT_IDFound(AFound); };

    const auto link = [this, setup](TQorEditBtnEditLink *&ALink, TQorCardType AType, const QString &ASql, int ADisplay) {
        // The editor is created on the first call and just configured again on later ones, so the
        // pointers that SetupGrid's handler has copied stay valid.
        if (!ALink)
            ALink = new TQorEditBtnEditLink(this);
        setup(*ALink->SQLLookup(), AType, ASql, false);
        ALink->SQLLookup()->DisplayFieldIndex = ADisplay;
    };
    // Field indexes count from zero. Index 1 is therefore CODE for goods and accounts but NAME for
    // units and locations, which matches the text LoadStoredLines puts in those cells. Reordering
    // the columns of a query changes what the cell shows.
    link(edlInventory, ctInventory, QStringLiteral("select ID,CODE, NAME,0 AS `BALANCE` from `tblinventory` order by 2"), 1);
    edlInventory->SQLLookup()->CodeFieldIndex = 1;
    link(edlUnit, ctUnit, QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE` from `tblunit` order by 2"), 1);
    link(edlDebit, ctAccount,
         QStringLiteral("SELECT tblaccount.ID, tblaccount.CODE, tblaccount.NAME, 0 AS `BALANCE` FROM tblaccount order by "
                        "tblaccount.CODE"),
         1);
    edlDebit->SQLLookup()->CodeFieldIndex = 1;
    link(edlLocation, ctLocation, QStringLiteral("select ID,NAME from `tbllocation` order by 1"), 1);
    if (!edlExpireDate)
        edlExpireDate = new TQorDateEditLink(this);
    // The total shows at least two decimals: a currency set to 0 still gets 2, one set to 3 gets
    // 3. A setting that is not a number reads as 0 and so also gives 2.
    edtTotal->SetPrecision(std::max(2, SessionInfo[lrCurrencyDecimals].toInt()));
    edtTotalQty->SetPrecision(QuantityDecimals);
}

// Column 0 carries the line number and the key column is also the first column of the working
// range. The column lists come from the caller, since the two forms arrange their grids
// differently.
void TfrmStockTake::SetupGrid(int AKeyCol, int AEndCol, const QList<int> &AFloatCols, const QList<int> &ADisabledCols,
                              int AStretchCol, const QHash<int, TQorEditBtnEditLink *> &ALinks, const QList<int> &ADateCols,
                              const QList<int> &AFloatEditorCols)
{
    grdTK->SetOrderColumn(0);
    grdTK->SetKeyColumn(AKeyCol);
    grdTK->SetBeginColumn(AKeyCol);
    grdTK->SetEndColumn(AEndCol);
    SetUpLineGridColumns(grdTK, AFloatCols, ADisabledCols, AStretchCol, QStringLiteral("%2.9m"));
    // The lists are captured by value because the handler outlives this call. They are tried in
    // order: date columns, then lookup links, then float columns; a column in none of them keeps
    // the editor type it came with. A null pointer in ALinks counts as no link, so the links must
    // exist when SetupGrid is called, whereas edlExpireDate is read when a cell is edited.
    grdTK->OnGetEditorType = [this, ALinks, ADateCols, AFloatEditorCols](int ACol, int, grid::EditorType &AEditor) {
        if (ADateCols.contains(ACol)) {
            AEditor = grid::EditorType::Custom;
            grdTK->SetEditLink(edlExpireDate);
        } else if (TQorEditBtnEditLink *editor = ALinks.value(ACol)) {
            AEditor = grid::EditorType::Custom;
            grdTK->SetEditLink(editor);
        } else if (AFloatEditorCols.contains(ACol)) {
            AEditor = grid::EditorType::Float;
        }
    };
}

// The first call creates the print note and attaches its menu to the print button; later calls
// just refresh its variables. It runs again after saving because a new voucher has no ID until its
// header is written.
void TfrmStockTake::BuildPrintMenu(TQorInvoiceKind AKind)
{
    FInvoiceKind = AKind;
    TQorReportVars vars;
    vars.CardDetails = CardDetails();
    vars.InvoiceKind = AKind;
    vars.TransTypeID = TransTypeID;
    vars.InvoiceID = int(GetCardID());
    if (!FPrintNote) {
        FPrintNote = new TStockTakePrintNote(this, Connection(), vars);
        InvoiceButtons()->SetButtonMenu(ibtPrint, FPrintNote->Menu());
    } else {
        FPrintNote->SetRptVars(vars);
    }
}

// Takes number, date, store and total from the controls at the moment of the call. From
// BuildPrintMenu it reuses FInvoiceKind, so that has to have run first. Nothing is printed when
// VoucherPrintable refuses the action.
void TfrmStockTake::PrintFromMenu(int AAction)
{
    if (!VoucherPrintable(this, AAction))
        return;
    TQorReportVars vars;
    vars.CardDetails = CardDetails();
    vars.CardDetails.CODE = edtCODE->text();
    vars.InvoiceKind = FInvoiceKind;
    vars.ActionPrint = TQorActionPrints{static_cast<TQorActionPrint>(AAction)};
    vars.TransTypeID = TransTypeID;
    vars.InvoiceID = int(GetCardID());
    vars.Copies = 1;
    vars.Date1 = VoucherDate();
    vars.StockID = int(ebtSTOCK_ID->SQLLookup()->ID());
    vars.StockName = ebtSTOCK_ID->SQLLookup()->CardDetails.NAME;
    vars.Total = TQorDecimal::FromDouble(edtTotal->FloatValue());
    PrintVoucherRecord(vars);
}

// ------------------------------------------------------------------------------------------------
// Header

void TfrmStockTake::ebtOBJECT_IDFound(bool AFound)
{
    // While a voucher is loading, the object's lookup may resolve too; leaving here keeps the
    // catalogue's address and name from replacing what is being loaded.
    if (IsLoading || IsDestroying())
        return;
    // An unknown object clears the address but leaves the description, which may have been typed
    // by hand.
    if (!AFound) {
        memADDRESS->clear();
        return;
    }
    const TQorCardDetails card = ebtOBJECT_ID->CardDetails();
    const auto rows = ReadVoucherObjectCard(*Connection(), card);
    if (rows->Eof())
        return;
    memADDRESS->setPlainText(rows->FieldByName(QStringLiteral("ADDRESS")).AsString());
    // On a new voucher each object found replaces the description, even one already entered. On a
    // stored voucher the description is filled only when it is empty.
    if (!IsEdit() || memNAME->toPlainText().isEmpty())
        memNAME->setPlainText(rows->FieldByName(QStringLiteral("NAME")).AsString());
}

void TfrmStockTake::LoadObject(int AObjectType, qint64 AObjectID)
{
    TQorSQLLookup &object = *ebtOBJECT_ID->SQLLookup();
    // The lookup is off while its kind and query change and on again before the ID is set, so the
    // ID is not applied to a half-changed lookup.
    object.SetEnableSQLLookup(false);
    // Only the low seven bits name the object type: 0x82 gives 2. WriteVoucher applies the same
    // mask when it stores the type, so both ends must stay alike.
    const TQorCardType kind = ObjectTypeToCardType(static_cast<TQorObjectType>(AObjectType & 0x7F));
    if (kind != ctUnknown && kind != object.CardType()) {
        object.SetCardType(kind);
        object.CardDetails.CardType = kind;
        // Drops the supplier query set by SetupHeaderLookups, since it reads a table that does not
        // fit the new kind of object.
        object.SetSQL(QString());
    }
    object.SetEnableSQLLookup(true);
    object.EnableCheck = true;
    object.SetID(AObjectID);
}

// ------------------------------------------------------------------------------------------------
// Grid helpers

TQorItemInfo *TfrmStockTake::LineInfo(int ARow) const
{
    // The line's record is attached to column 1, the item cell, where LoadStoredLines puts it. The
    // result can be null for a row that has none, so test it before use.
    return grdTK->CellData<TQorItemInfo>(1, ARow);
}

// Stricter than CardID and LineFilled: the card must also be marked as found, not just carry an
// ID.
bool TfrmStockTake::HasCard(int ACol, int ARow) const
{
    const TQorCardDetails *card = grdTK->GetCellCardDetails(ACol, ARow);
    return card && card->ID > 0 && card->Found;
}

int TfrmStockTake::CardID(int ACol, int ARow) const
{
    const TQorCardDetails *card = grdTK->GetCellCardDetails(ACol, ARow);
    return card ? card->ID : 0;
}

// An ID of 0 or less leaves the cell as it was; it does not clear an earlier card.
void TfrmStockTake::PutCard(int ACol, int ARow, TQorGridLookupLink *ALink, qint64 AID)
{
    if (AID > 0)
        grdTK->SetCellCardDetailsID(ACol, ARow, ALink, AID);
}

// Card and text are stored separately in a cell and LineFilled looks at both, so they are set
// together here.
void TfrmStockTake::PutCard(int ACol, int ARow, const TQorCardDetails &ACard, const QString &AText)
{
    grdTK->SetCellCardDetails(ACol, ARow, ACard);
    grdTK->SetCells(ACol, ARow, AText);
}

// A cell that cannot be read as a number counts as 0. Callers need no handler of their own, but
// they cannot tell such a cell from an entered 0.
double TfrmStockTake::Number(int ACol, int ARow) const
{
    try {
        return grdTK->Floats(ACol, ARow);
    } catch (...) {
        return 0;
    }
}

void TfrmStockTake::SetNumber(int ACol, int ARow, double AValue)
{
    grdTK->SetDecimals(ACol, ARow, TQorDecimal::FromDouble(AValue));
}

QString TfrmStockTake::LineText(int ARow) const
{
    return grdTK->Cells(1, ARow).trimmed();
}

// Text alone is not enough: an item code that was typed but not resolved to an ID does not count
// as a filled line.
bool TfrmStockTake::LineFilled(int ARow) const
{
    const TQorCardDetails *card = grdTK->GetCellCardDetails(1, ARow);
    return !LineText(ARow).isEmpty() && card && card->ID > 0;
}

// Gives midnight of the chosen day, or an invalid date-time when the field is empty or holds the
// editor's null date.
QDateTime TfrmStockTake::VoucherDate() const
{
    const QDate date = dedBILLDATE->Value();
    return date.isValid() && date != TQorDateEdit::NullDate() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

// A comma in ListIDs means several stores were picked: "3,7" is returned as a list. A list of one,
// such as "3", has no comma, so the lookup's own ID is used instead. With no store the result is
// empty, and a caller must not put that into an IN clause.
QString TfrmStockTake::StoreIDs() const
{
    const TQorCardDetails &store = ebtSTOCK_ID->SQLLookup()->CardDetails;
    if (!store.ListIDs.isEmpty() && store.ListIDs.contains(u','))
        return SqlIdList(store.ListIDs);
    const qint64 id = ebtSTOCK_ID->SQLLookup()->ID();
    return id > 0 ? QString::number(id) : QString();
}

// Keeps the items and date as they were last stored. WriteVoucher passes them to the
// recalculation, so that an item since removed, or a date since moved, is still covered. An item
// on two lines is listed twice.
void TfrmStockTake::RememberStored(const QDateTime &ADate)
{
    QStringList items;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (LineFilled(row))
            items << QString::number(CardID(1, row));
    FStoredItemIDs = items.join(u',');
    FStoredDate = ADate;
}

// Replaces the grid's contents with the stored lines. AFill is called once per line, after the
// shared cells are set, to add what differs between the forms. The outer joins keep a line whose
// item, unit, account or location can no longer be found.
void TfrmStockTake::LoadStoredLines(const std::function<void(TQorQuery &, int, TQorItemInfo &)> &AFill)
{
    TQorConnection &cnn = *Connection();
    ClearLines();
    const auto rows = ExecuteOrRaise(
        cnn, QStringLiteral("select l.*, i.CODE AS SINVENTORY, i.NAME AS NINVENTORY, u.NAME AS SNAME, i.SPECIFICATION, "
                            "u2.NAME AS NUNIT1, i.COS_ID, i.TAX_ID, i.MIN_IN_STOCK, i.PURCHASEACCOUNT_ID, "
                            "i.COSACCOUNNT_ID, i.INCOMEACCOUNT_ID, i.SALERETURNACCOUNT_ID, d.CODE AS CDEBITACCOUNT, "
                            "c.CODE AS CCREDITACCOUNT, lc.NAME AS LOCATION_NAME from tblstockreceive l LEFT OUTER JOIN "
                            "tblinventory i ON l.ITEM_ID = i.ID LEFT OUTER JOIN tblunit u ON l.UNIT_ID = u.ID LEFT OUTER "
                            "JOIN tblunit u2 ON u2.ID = l.UNIT2_ID LEFT OUTER JOIN tblaccount d ON d.ID = "
                            "l.DEBITACCOUNT_ID LEFT OUTER JOIN tblaccount c ON c.ID = l.CREDITACCOUNT_ID LEFT OUTER JOIN "
                            "tbllocation lc ON lc.ID = l.LOCATION_ID where l.INVOICEHEADER_ID = %1 order by l.LINE, l.ID")
                 .arg(GetCardID()));
    // Stays in force until the method returns, so filling cells does not set off the edit
    // handlers; the totals are therefore updated by an explicit call after the loop.
    TQorEventsOff off(FEnableEvent);
    int row = grdTK->FixedRows();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const auto f = [&rows](const char *name) { return rows->FieldByName(QString::fromLatin1(name)); };
        const int item = f("ITEM_ID").AsInteger();
        // Lines without an item are passed over without using a row, so the grid has no gaps and
        // its numbers may differ from the stored LINE values.
        if (item <= 0)
            continue;
        if (row > grdTK->LastDataRow())
            grdTK->SetRowCount(grdTK->RowCount() + 1);
        // Numbers start at 1 below the fixed rows: with one fixed row, row 3 shows 3 - 1 + 1 = 3.
        grdTK->SetCells(0, row, QString::number(row - grdTK->FixedRows() + 1));
        TQorCardDetails goods = edlInventory->SQLLookup()->CardDetails;
        goods.ID = item;
        goods.CODE = goods.TextDisplay = f("SINVENTORY").AsString();
        goods.NAME = f("NINVENTORY").AsString();
        goods.Found = true;
        PutCard(1, row, goods, goods.CODE);
        TQorItemInfo info;
        // DetailID and ItemID together decide later, in WriteLines, whether this line is updated
        // or inserted.
        info.DetailID = info.OldDetailID = f("ID").AsInteger();
        info.ItemID = info.OldItemID = info.PrevItem = item;
        info.STOCKRECEIVE_ID = f("STOCKRECEIVE_ID").AsInteger();
        info.UNIT_ID = f("UNIT_ID").AsInteger();
        info.UNIT2_ID = f("UNIT2_ID").AsInteger();
        info.COS_ID = f("COS_ID").AsInteger();
        info.MIN_IN_STOCK = f("MIN_IN_STOCK").AsFloat();
        info.Tax.TaxID = f("TAX_ID").AsInteger();
        if (info.Tax.TaxID > 0)
            GetTaxInfo(cnn, info.Tax);
        info.PurchaseAccountID = f("PURCHASEACCOUNT_ID").AsInteger();
        info.CostAccountID = f("COSACCOUNNT_ID").AsInteger();
        info.SalesAccountID = f("INCOMEACCOUNT_ID").AsInteger();
        info.SalesReturnAccountID = f("SALERETURNACCOUNT_ID").AsInteger();
        info.UnitCost = f("UNITCOST").AsFloat();
        // Uses the quantity as stored, before any unit conversion: 12 at 2.5 gives 30.
        info.TotalCost = f("QTY").AsFloat() * info.UnitCost;
        // GetUnitCalcInfo fills UnitCalc, so the two assignments that follow must come after it:
        // QTY_OLD is taken from the quantity it worked out.
        GetUnitCalcInfo(cnn, item, info.UNIT_ID, f("QTY").AsFloat(), info.UnitCalc);
        info.UnitCalc.Unit2_ID = info.UNIT_ID;
        info.QTY_OLD = info.UnitCalc.QTY;
        QString name = f("NINVENTORY").AsString();
        const QString spec = f("SPECIFICATION").AsString();
        // A name "Bolt" with specification "M8" becomes "Bolt - M8"; with no name the
        // specification stands alone, without the dash.
        if ((FStoredNameWithSpec || SessionFlag(lrItemNameAndSpec)) && !spec.isEmpty())
            name += (name.isEmpty() ? QString() : QStringLiteral(" - ")) + spec;
        grdTK->SetCells(2, row, name);
        if (info.UNIT_ID > 0)
            PutCard(FUnitCol, row, FoundCard(ctUnit, info.UNIT_ID, QString(), f("SNAME").AsString()), f("SNAME").AsString());
        // The line's own account: the credit side of a shortage, the debit side otherwise.
        const bool credit = f("ABS").AsInteger() < 0 || f("DEBITACCOUNT_ID").AsInteger() <= 0;
        // The credit side is also used when the line has no debit account, whatever its sign: ABS
        // 1 with DEBITACCOUNT_ID 0 shows the credit account.
        const QString account = f(credit ? "CCREDITACCOUNT" : "CDEBITACCOUNT").AsString();
        PutCard(FAccountCol, row,
                FoundCard(ctAccount, f(credit ? "CREDITACCOUNT_ID" : "DEBITACCOUNT_ID").AsInteger(), account, account), account);
        if (f("LOCATION_ID").AsInteger() > 0)
            PutCard(FLocationCol, row,
                    FoundCard(ctLocation, f("LOCATION_ID").AsInteger(), QString(), f("LOCATION_NAME").AsString()),
                    f("LOCATION_NAME").AsString());
        grdTK->SetCells(FPackageCol, row, f("PACKAGE").AsString());
        const QDateTime expiry = f("EXPIREDDATE").AsDateTime();
        if (expiry.isValid())
            grdTK->SetCells(FExpiryCol, row, CellDateText(expiry.date()));
        grdTK->SetCells(FNoteCol, row, f("NOTEITEM").AsString());
        // AFill receives the record held by the grid and not the local info, so whatever it
        // changes stays with the line.
        TQorItemInfo *stored = grdTK->SetCellData<TQorItemInfo>(1, row, info);
        AFill(*rows, row, *stored);
        ++row;
    }
    UpdateTotals();
    // Leaves an empty row for input. With one fixed row and three lines filling three rows, row
    // ends at 4, past the last data row 3, and one row is added.
    if (row > grdTK->LastDataRow())
        grdTK->SetRowCount(grdTK->RowCount() + 1);
    grdTK->GotoCell(1, grdTK->FixedRows());
    // Comes last because the grid now matches the database. WriteVoucher skips the lines of a grid
    // that is not dirty, so a flag left set here would rewrite them for nothing.
    grdTK->SetIsDirty(false);
}

// Empties the data rows but keeps the heading rows and the row count. The totals are cleared
// directly, since events are off here.
void TfrmStockTake::ClearLines()
{
    TQorEventsOff off(FEnableEvent);
    grdTK->ClearRect(0, grdTK->FixedRows(), grdTK->ColCount() - 1, grdTK->RowCount() - 1);
    edtTotal->clear();
    edtTotalQty->clear();
}

void TfrmStockTake::LayOutVoucherParts()
{
    // The layout can be asked for before the constructor has made the grid and the header, so it
    // does nothing until both exist.
    if (!grdTK || !FHeaderBottom)
        return;
    const int top = FHeaderBottom->y() + FHeaderBottom->height() + 6;
    // Until the client area has a height, one is estimated from the form. For a height of 500 with
    // the header ending at 120, the totals sit at 470, the grid starts at 126 and is 470 - 126 - 5
    // = 339 high; it is not made lower than 80.
    const int bottom = ClientArea()->height() > 0 ? ClientArea()->height() : height() - 160;
    const int totalsTop = bottom - 30;
    grdTK->setGeometry(30, top, ClientArea()->width() - 36, std::max(80, totalsTop - top - 5));
    AddRow->move(4, top + 24);
    RemoveRow->move(4, top + 50);
    edtTotal->setGeometry(edtTotal->x(), totalsTop, 130, 24);
    edtTotalQty->setGeometry(edtTotalQty->x(), totalsTop, 90, 24);
    LayoutVoucherTotals(grdTK, ClientArea()->width(), edtTotal, edtTotalQty, FAmountCol, FQtyCol);
}

// ------------------------------------------------------------------------------------------------
// Saving

bool TfrmStockTake::DoCheckData()
{
    if (!TfrmCustomInvoice::DoCheckData())
        return false;
    return CheckWorkingPeriodOpen(*Connection());
}

// The voucher waits for approval in just one case: approval is switched on and the user may not
// approve this kind of voucher. In the other cases saving approves it at once.
int TfrmStockTake::SavedStatus() const
{
    return !SessionFlag(lrApproveTrans) || CanApprove(CardDetails()) ? tsApproved : tsWaiting;
}

bool TfrmStockTake::DoRecordData()
{
    // No input reaches the form while its rows are written: the transaction stays the form's own.
    setEnabled(false);
    // The guard enables the form again on each way out, including an exception.
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    try {
        return WriteVoucher(HeaderSet());
    } catch (const std::exception &error) {
        // Standard exceptions leave as qor::Error with the same text, so callers handle a single
        // type.
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

// The order matters: the header first, because the lines need the voucher's ID; then the lines;
// then the recalculation, which must see them; the status last. ASet holds the form's own header
// columns and is appended to the shared ones. A false result stops the remaining steps.
bool TfrmStockTake::WriteVoucher(const QStringList &ASet)
{
    TQorConnection &cnn = *Connection();
    // Both conditions are needed: edit mode without an ID is written as a new voucher.
    const bool stored = IsEdit() && GetCardID() > 0;
    qint64 voucher = stored ? GetCardID() : 0;
    InvoiceCODE = edtCODE->text();
    const int objectType = CardTypeToObjectType(ebtOBJECT_ID->SQLLookup()->CardType()) & 0x7F;
    QStringList set{QStringLiteral("NAME = ") + voucherSql::quoted(memNAME->toPlainText()),
                    QStringLiteral("CODE = ") + voucherSql::quoted(edtCODE->text()),
                    QStringLiteral("BILLDATE = ") + DateToSqlStr(VoucherDate(), true),
                    QStringLiteral("POSTEDDATE = ") + DateToSqlStr(VoucherDate(), true),
                    QStringLiteral("STOCK_ID = ") + voucherSql::id(ebtSTOCK_ID->SQLLookup()->ID()),
                    QStringLiteral("CURRENCY_ID = ") + voucherSql::id(SessionInfo[lrCurrencyID].toLongLong()),
                    QStringLiteral("ITEMSAMOUNT = ") + QString::number(edtTotal->FloatValue(), 'f', 4),
                    QStringLiteral("OBJECT_ID = ") + voucherSql::id(ebtOBJECT_ID->SQLLookup()->ID()),
                    QStringLiteral("OBJECTTYPE_ID = ") + voucherSql::id(objectType)};
    set << ASet;
    if (!WriteVoucherHeader(cnn, SqlIdent(CardDetails().TABLENAME), set, stored, voucher,
                            [this](QString &ASql) { DoChangeHeaderSQL(ASql); }))
        return false;
    // A new voucher has its ID only once the header is written, so it is read again before the
    // lines use it.
    voucher = GetCardID();
    SaveHeaderDefaults(!stored);
    // The form itself is disabled while saving, so isEnabled() would be false for the grid here.
    // isEnabledTo(this) leaves the form's own state out and tells whether the grid was disabled on
    // its own account.
    if (grdTK->isEnabledTo(this) && grdTK->IsDirty() && !WriteLines(voucher, !stored))
        return false;
    // Every item the voucher holds or held: its later issues take their cost from this voucher.
    RecalcVoucherItems(cnn, voucher, QStringLiteral("tblstockreceive"), FStoredItemIDs, FStoredDate, VoucherDate());
    SetTransStatus(cnn, CardDetails(), int(voucher), SavedStatus(), true);
    return true;
}

// Works in two passes: the first collects the lines to keep, so dropped ones can be deleted; the
// second updates or inserts each line. Failures after the delete return false or throw, so the
// whole has to run inside the form's transaction.
bool TfrmStockTake::WriteLines(qint64 AVoucher, bool ANew)
{
    TQorConnection &cnn = *Connection();
    const QString table = QStringLiteral("tblstockreceive");
    QStringList items;
    QStringList details;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!LineFilled(row) || !LineWritten(row))
            continue;
        items << QString::number(CardID(1, row));
        const TQorItemInfo *info = LineInfo(row);
        // A line not stored yet contributes 0 and so protects no stored row from the delete.
        details << QString::number(info ? info->DetailID : 0);
    }
    // Suppose rows 11 (item 5) and 12 (item 6) are stored, and the grid now holds row 11 and a new
    // line with item 8. The lists are items 5,8 and IDs 11,0, so row 12 is deleted and row 11
    // stays.
    if (!ANew) {
        // Stored lines no longer written go; a grid without such lines empties the voucher.
        cnn.ExecuteDirect(items.isEmpty()
                              ? QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2").arg(table).arg(AVoucher)
                              : QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2 AND (ITEM_ID NOT IN (%3) OR ID NOT "
                                               "IN (%4))")
                                    .arg(table)
                                    .arg(AVoucher)
                                    .arg(SqlIdList(items.join(u',')), SqlIdList(details.join(u','))));
    }
    // Read after the delete, so it holds rows that still exist. A line is updated when its ID and
    // item both match a stored row; otherwise it is inserted.
    QSet<QPair<int, int>> storedLines;
    if (!ANew && !items.isEmpty()) {
        const auto rows = ExecuteOrRaise(cnn, QStringLiteral("select ID, ITEM_ID from `%1` where INVOICEHEADER_ID=%2 AND "
                                                             "ITEM_ID IN (%3)")
                                                  .arg(table)
                                                  .arg(AVoucher)
                                                  .arg(SqlIdList(items.join(u','))));
        for (rows->First(); !rows->Eof(); rows->Next())
            storedLines.insert({rows->Fields(0).AsInteger(), rows->Fields(1).AsInteger()});
    }
    // The window handles its events between lines: the voucher takes no input until they are in.
    std::optional<TQorRowProgress> progress;
    // DoRecordData has already disabled the form, so the earlier state is restored instead of
    // simply enabling it; otherwise input would be accepted during the recalculation.
    const bool wasEnabled = isEnabled();
    const auto enable = qScopeGuard([this, wasEnabled] { setEnabled(wasEnabled); });
    // Without a prefix there is no progress display and the enabled state is left alone. The step
    // count covers all data rows, skipped ones included: rows 1 to 5 give 5.
    if (const QString prefix = SaveProgressPrefix(); !prefix.isEmpty()) {
        setEnabled(false);
        progress.emplace(QStringLiteral("lưu chứng từ"), prefix, grdTK->LastDataRow() - grdTK->FixedRows() + 1, true);
    }
    int line = 0;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (progress)
            progress->Step(row);
        if (LineText(row).isEmpty() || !grdTK->GetCellCardDetails(1, row) || !LineWritten(row))
            continue;
        TQorItemInfo *info = LineInfo(row);
        if (!info) {
            MsgBox(QStringLiteral("Lỗi tại mã hàng \"%1\". Bạn hãy kiểm tra lại.").arg(LineText(row)), kError);
            return false;
        }
        // Counted after the skips, so empty rows leave no gaps in the line numbers: rows 1, 2 and
        // 4 are written as 1, 2 and 3.
        ++line;
        const bool update = storedLines.contains({info->DetailID, info->ItemID});
        QStringList set;
        if (!LineSet(row, *info, line, AVoucher, ANew, set))
            return false;
        QString sql = VoucherRowSql(table, update, set);
        if (update)
            sql += QStringLiteral("\r\nWHERE INVOICEHEADER_ID=%1 AND ID=%2").arg(AVoucher).arg(info->DetailID);
        // Gets the finished statement, WHERE clause included, as the last chance to change it
        // before it runs.
        DoChangeDetailSQL(int(AVoucher), row, sql);
        // An update that finds its row but changes no value can report 0 changed rows. Taking the
        // matched rows into account lets the hook run for such a line too.
        const int changed = cnn.ExecuteDirect(sql);
        if (std::max(changed, cnn.RowsMatched()) > 0)
            LineWrittenHook(row, *info, ANew);
    }
    return true;
}

// Works out an item's quantity and cost after this line. With 10 in stock at 4, receiving 5 at 7
// gives 15 at (35 + 40) / 15 = 5, and issuing 3 gives 7 at 4. For a voucher that is already
// stored, the base values are returned unchanged.
void TfrmStockTake::RunningBalance(const TQorItemInfo &AInfo, qint64 AVoucher, bool ANew, bool AIn, double ABaseQty,
                                   double ABaseCost, double &AQty, double &ACost)
{
    AQty = ABaseQty;
    ACost = ABaseCost;
    if (!ANew)
        return;
    TCostItemInfoArray layers;
    TQorDecimal total;
    int count = 0;
    GetCostItems(*Connection(), CurrentPeriodID, int(AVoucher), VoucherDate(), 1, AInfo.ItemID,
                 TQorDecimal::FromDouble(ABaseQty), total, count, 0, 0, QString(), layers);
    // With no cost layer there is no earlier balance to combine, so the base quantity and cost
    // stand.
    if (count <= 0 || layers.empty())
        return;
    const double before = layers.front().QTY.ToDouble();
    const double cost = layers.front().COST.ToDouble();
    // An issue lowers the quantity but leaves the unit cost at that of the first layer; ABaseCost
    // plays no part.
    if (!AIn) {
        AQty = before - ABaseQty;
        ACost = cost;
        return;
    }
    AQty = before + ABaseQty;
    // An average over no stock (or less than none) means nothing: the line's own cost stands.
    if (AQty > 0)
        ACost = (ABaseQty * ABaseCost + before * cost) / AQty;
}

// Runs after a save: the grid is clean again, the stored items and date become the starting point
// for the next save, and the print menu gets the ID a new voucher has just received. The base
// class follows once the form's own state is up to date.
void TfrmStockTake::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    grdTK->SetIsDirty(false);
    RememberStored(VoucherDate());
    BuildPrintMenu(FInvoiceKind);
    TfrmCustomInvoice::DoAfterRecord(ASender, ACardDetails);
}
