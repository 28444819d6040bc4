// The periodic stock count: the goods counted in a store on a day. Each line holds the book
// quantity of the stock lines up to the count date, the count, their difference and a unit price;
// a surplus is saved as a receipt-side line, a shortage as an issue-side line, and a line without
// a difference is not kept.
#include "stock/QorStockTake.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "catalogs/vouchers/QorVoucherSqlValues.h"
#include "util/QorMessageTypes.h"

#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "db/QorCodes.h"
#include "db/QorCostItems.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "framework/QorTransaction.h"
#include "framework/QorCoreCardList.h"
#include "platform/core/QorError.h"
#include "controls/QorDBGrid2.h"
#include "platform/ini/IniFile.h"
#include "catalogs/vouchers/QorListInventory.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "shell/QorUnitRateGrid.h"
#include "stock/QorMoneyVoucherParts.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"
#include "util/QorUtilsDates.h"

#include <QLabel>
#include <QPushButton>

namespace {

using voucherSql::id;
using voucherSql::quoted;
using stockTakeSql::cellDate;

using namespace MsgType;
// INI section shared by SaveHeaderDefaults, which writes the two accounts and the store, and
// DoSetConnectionToCtrls, which reads them back. Changing the text drops the choices users already
// have stored.
const QString kSection = QStringLiteral("PeriodicCount");

// Captions and starting widths, one entry per kc column in the order of the column constants, so a
// new column must be added at the same position in both. Batch, expiry date and location start at
// width 0 and stay hidden until ShowOptionalColumns widens them.
const TVoucherColumnHead kColumns[kcColumnCount] = {
    {"STT", 32},    {"MÃ", 90},       {"DIỄN GIẢI", 220}, {"ĐƠN VỊ", 60},   {"LÔ", 0},          {"HẠN SD", 0},   {"VỊ TRÍ", 0},
    {"S. SÁCH", 80}, {"KIỂM KÊ", 80}, {"C. LỆCH", 80},    {"ĐƠN GIÁ", 100}, {"THÀNH TIỀN", 110}, {"TÀI KHOẢN", 70}, {"LÝ DO", 120}};

// The difference of a count line (counted less the books) and its amount. A count cell left
// empty is a line not counted yet, not one found empty on the shelf: it has no difference, and
// the save records nothing for it, so its stock stays as the books hold it.
void UpdateDifference(TQorItemsGrid &AGrid, int ARow)
{
    if (AGrid.Cells(kcCountQty, ARow).trimmed().isEmpty()) {
        AGrid.SetCells(kcDifference, ARow, QString());
        AGrid.SetCells(kcAmount, ARow, QString());
        return;
    }
    // Both results keep their sign: books 10, count 8 and price 5000 give a difference of -2 and
    // an amount of -10000. A typed 0 passes the test above and is a real count, so books of 10
    // then give -10. The sign later decides the side the line is booked on in LineSet.
    const TQorDecimal difference = AGrid.Decimals(kcCountQty, ARow) - AGrid.Decimals(kcBookQty, ARow);
    AGrid.SetDecimals(kcDifference, ARow, difference);
    AGrid.SetDecimals(kcAmount, ARow, TQorDecimal::Mul(difference, AGrid.Decimals(kcPrice, ARow)));
}

} // namespace

// The base form receives the title and the column table. This constructor then adds the credit
// account edit and the button that takes over stock, moves the inherited debit account edit beside
// them, and points the inherited column indices at this grid.
TfrmPeriodicCount::TfrmPeriodicCount(QWidget *AParent)
    : TfrmStockTake(AParent, QStringLiteral("TỒN CUỐI - KIỂM KÊ"), kColumns, kcColumnCount)
{
    setObjectName(QStringLiteral("frmPeriodicCount"));
    QWidget *area = ClientArea();
    ebtCREDITACCOUNT_ID = new TQorEditBtn(area);
    ebtCREDITACCOUNT_ID->setObjectName(QStringLiteral("ebtCREDITACCOUNT_ID"));
    ebtCREDITACCOUNT_ID->setGeometry(620, 38, 90, 24);
    ebtCREDITACCOUNT_ID->SetLabelCaption(QStringLiteral("Tài khoản phải thu:"));
    ebtCREDITACCOUNT_ID->setToolTip(QStringLiteral("Đối ứng với tài khoản hàng tồn kho"));
    ebtDEBITACCOUNT_ID->setGeometry(900, 38, 90, 24);
    ebtDEBITACCOUNT_ID->SetLabelCaption(QStringLiteral("Tài khoản phải trả:"));
    ebtDEBITACCOUNT_ID->setToolTip(QStringLiteral("Đối ứng với tài khoản hàng tồn kho"));
    cmdRequire = new QPushButton(QStringLiteral("Nhận hàng tồn"), area);
    cmdRequire->setObjectName(QStringLiteral("cmdRequire"));
    cmdRequire->setToolTip(QStringLiteral("Lấy từ danh sách hàng cần mua"));
    cmdRequire->setGeometry(870, 6, 120, 26);
    connect(cmdRequire, &QPushButton::clicked, this, [this] { cmdRequireClick(); });
    // The inherited column indices are mapped to this layout. The quantity column is the
    // difference and not the count, because the difference is what a line stores as its quantity.
    FAmountCol = kcAmount;
    FQtyCol = kcDifference;
    FAccountCol = kcAccount;
    FLocationCol = kcLocation;
    FPackageCol = kcPackage;
    FExpiryCol = kcExpiredDate;
    FNoteCol = kcNote;
    // ItemEntered has already joined the specification to the name in the cell, and LineSet stores
    // that cell as it stands.
    FStoredNameWithSpec = false;
}

// The form type is the same number that DoLoadData passes on when it asks for the column widths,
// so the two have to change together.
void TfrmPeriodicCount::DoGetFormInfo()
{
    FormTypeID = 10;
    DefaultColumnIDs = QStringLiteral("1,2,3,7,8,9,10,11,13");
}

// Wires the form in a fixed order: lookups and their queries first, then the handlers and the
// grid, and the default date, accounts and store last, because setting an ID needs a lookup that
// already has its connection and query. A standard exception on the way leaves as qor::Error with
// the same text.
bool TfrmPeriodicCount::DoSetConnectionToCtrls()
{
    try {
        ConnectStockTake(16);
        const QString accounts = QStringLiteral("select ID,CODE,NAME,0 AS `BALANCE` from `tblaccount` order by CODE");
        SetupHeaderLookups(ctAccount, accounts);
        // The amounts total reads as the lines' amounts do, in the book's money format.
        SetMoneyTotalsPrecision({edtTotal});
        // The credit edit is created by this form, so its lookup is set up by hand here, with the
        // same account query that SetupHeaderLookups receives. CodeFieldIndex counts from 0: in
        // ID, CODE, NAME, BALANCE the code is field 1.
        TQorSQLLookup &credit = *ebtCREDITACCOUNT_ID->SQLLookup();
        credit.SetConnection(Connection());
        credit.SetCardType(ctAccount);
        credit.CardDetails.CardType = ctAccount;
        credit.SetSQL(accounts);
        credit.CodeFieldIndex = 1;
        credit.UpdateItemsLater = true;
        credit.EnableCheck = true;
        credit.SetEnableSQLLookup(true);
        // Both a lookup result and leaving the edit refresh the store's name. The handler ignores
        // its argument and reads the current ID from the lookup, so running twice for one choice
        // gives the same result.
        ebtSTOCK_ID->OnFound = [this](QObject *, bool AFound) { ebtSTOCK_IDFound(AFound); };
        connect(ebtSTOCK_ID, &QLineEdit::editingFinished, this, [this] { ebtSTOCK_IDFound(true); });
        ebtDEBITACCOUNT_ID->OnFound = [this](QObject *, bool) {
            ebtDEBITACCOUNT_ID->setPlaceholderText(ebtDEBITACCOUNT_ID->SQLLookup()->CardDetails.NAME);
        };
        ebtCREDITACCOUNT_ID->OnFound = ebtDEBITACCOUNT_ID->OnFound;

        SetupGrid(kcItem, kcAmount, {kcBookQty, kcCountQty, kcDifference, kcAmount},
                  {kcLine, kcPackage, kcExpiredDate, kcLocation, kcBookQty, kcDifference, kcAmount}, kcName,
                  {{kcItem, edlInventory}, {kcUnit, edlUnit}, {kcLocation, edlLocation}, {kcAccount, edlDebit}},
                  {kcExpiredDate}, {kcBookQty, kcCountQty, kcDifference, kcPrice, kcAmount});
        // Header rows keep the grid's own alignment. Price and amount are tested first and go
        // right; codes, units, quantities, account and note are centred; the line number and the
        // description match neither test and keep the default.
        grdTK->OnGetAlignment = [this](int ARow, int ACol, Qt::Alignment &AAlignment) {
            if (!grdTK->IsDataRow(ARow))
                return;
            if (ACol == kcPrice || ACol == kcAmount)
                AAlignment = Qt::AlignRight | Qt::AlignVCenter;
            else if (ACol == kcItem || (ACol >= kcUnit && ACol <= kcDifference) || ACol > kcAmount)
                AAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        };
        // The range tests rely on book quantity, count, difference, price and amount standing next
        // to each other in that order. The first three use the quantity decimals, the last two the
        // currency format; a column moved into or out of this run changes its format.
        grdTK->OnGetFloatFormat = [this](int ACol, int ARow, bool &AIsFloat, QString &AFormat) {
            if (!grdTK->IsDataRow(ARow) || ACol < kcBookQty || ACol > kcAmount)
                return;
            AIsFloat = true;
            AFormat = ACol <= kcDifference ? FloatFormatStr(QuantityDecimals, false) : CurrencyFormatStr(true);
        };

        dedBILLDATE->SetValue(NewVoucherDate(QDate::currentDate()));
        // Stored choices from the last use, if there is an INI file. An account that is missing or
        // 0 falls back to a fixed ID, 43 for debit and 48 for credit. The store has no fallback: 0
        // leaves it unchosen, and cmdRequireClick then asks for one.
        const int debit = INI ? INI->ReadInteger(kSection, QStringLiteral("DEBITACCOUNT_ID"), 0) : 0;
        const int creditID = INI ? INI->ReadInteger(kSection, QStringLiteral("CREDITACCOUNT_ID"), 0) : 0;
        ebtDEBITACCOUNT_ID->SQLLookup()->SetID(debit > 0 ? debit : 43);
        ebtCREDITACCOUNT_ID->SQLLookup()->SetID(creditID > 0 ? creditID : 48);
        ebtSTOCK_ID->SQLLookup()->SetID(INI ? INI->ReadInteger(kSection, QStringLiteral("STOCK_ID"), 0) : 0);
        grdTK->GotoCell(kcItem, grdTK->FixedRows());
        BuildPrintMenu(ikPeriodicCount);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

// Remembers the accounts and the store so that the next form opens with them. The argument plays
// no part, and without an INI file nothing is kept.
void TfrmPeriodicCount::SaveHeaderDefaults(bool)
{
    if (!INI)
        return;
    INI->WriteInteger(kSection, QStringLiteral("DEBITACCOUNT_ID"), int(ebtDEBITACCOUNT_ID->SQLLookup()->ID()));
    INI->WriteInteger(kSection, QStringLiteral("CREDITACCOUNT_ID"), int(ebtCREDITACCOUNT_ID->SQLLookup()->ID()));
    INI->WriteInteger(kSection, QStringLiteral("STOCK_ID"), int(ebtSTOCK_ID->SQLLookup()->ID()));
}

// Shows the chosen store's name and puts its code into the caption of the goods list. Both texts
// start empty, so clearing the store, or an ID with no row in tblstock, wipes the previous store's
// name instead of leaving it on screen.
void TfrmPeriodicCount::ebtSTOCK_IDFound(bool)
{
    const qint64 store = ebtSTOCK_ID->SQLLookup()->ID();
    QString name;
    QString code;
    if (store > 0) {
        const auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT NAME, CODE FROM tblstock WHERE ID=%1").arg(store));
        if (!rows->Eof()) {
            name = rows->Fields(0).AsString();
            code = rows->Fields(1).AsString();
        }
    }
    lblStock->setText(name);
    edlInventory->SQLLookup()->CardDetails.CardListCaption =
        QStringLiteral("DANH MỤC V. LIỆU S. PHẨM H. HÓA - [KHO: %1]").arg(code);
}

// A new voucher gets a fresh code, while one being edited keeps its own. The description is built
// from the code edit, so the code has to be set before it.
void TfrmPeriodicCount::DoClear()
{
    try {
        if (!IsEdit())
            edtCODE->setText(GetNewVoucherCode(*Connection(), CurrentPeriodID, 16, QStringLiteral("tblinvoiceheader"),
                                               QString(), QStringLiteral("CODE"), QString(), 8));
        memNAME->setPlainText(QStringLiteral("Kiểm kê kho: [") + edtCODE->text() + u']');
        ClearLines();
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

// Opens the columns that depend on session settings: batch and expiry date go together under the
// batch setting, location under its own. It runs after the column widths are applied, so that it
// can judge the widths the grid really ended up with.
void TfrmPeriodicCount::ShowOptionalColumns()
{
    const auto show = [this](int ACol) {
        // A column that already has a width keeps it; one still at 0 gets 70. The disable mark is
        // cleared in either case, since a visible column could otherwise remain closed to the
        // cursor.
        if (grdTK->columnWidth(ACol) <= 0)
            grdTK->SetColWidths(ACol, 70);
        grdTK->FDisableCols.reset(std::size_t(ACol));
    };
    if (SessionFlag(lrPackageMethod)) {
        show(kcPackage);
        show(kcExpiredDate);
    }
    if (SessionFlag(lrAllowLocation))
        show(kcLocation);
}

// Returns false for a new voucher or when there is no stored row, but still applies the widths and
// optional columns so the empty grid is ready for use. For a stored voucher it fills the header,
// then the lines, and hands the stored bill date to RememberStored at the end.
bool TfrmPeriodicCount::DoLoadData()
{
    const auto widths = [this] { VoucherColumnWidths(grdTK, [this] { TfrmCustomInvoice::DoGetWidthColumns(grdTK, 10); }); };
    if (!IsEdit() || GetCardID() <= 0 || !RowData() || RowData()->IsEmpty()) {
        widths();
        ShowOptionalColumns();
        return false;
    }
    try {
        dac::DataSet &row = *RowData();
        const auto integer = [&row](const char *name) { return row.FieldByName(QString::fromLatin1(name)).AsInteger(); };
        TransTypeID = integer("TRANSTYPE_ID");
        const QDateTime bill = LoadStoredHead(row);
        ebtCREDITACCOUNT_ID->SQLLookup()->SetID(integer("CREDITACCOUNT_ID"));
        ebtSTOCK_ID->SQLLookup()->SetID(integer("STOCK_ID"));
        // Called directly so that the store's name and the list caption match the loaded store
        // without depending on the ID assignment to raise the lookup's event.
        ebtSTOCK_IDFound(true);
        LoadObject(integer("OBJECTTYPE_ID"), integer("OBJECT_ID"));
        memNAME->setPlainText(row.FieldByName(QStringLiteral("NAME")).AsString());
        widths();
        ShowOptionalColumns();
        LoadGridData();
        RememberStored(bill);
        BuildPrintMenu(ikPeriodicCount);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmPeriodicCount::LoadGridData()
{
    LoadStoredLines([this](TQorQuery &ALines, int ARow, TQorItemInfo &) {
        // The book quantity is what the count and its difference leave.
        const int sign = ALines.FieldByName(QStringLiteral("ABS")).AsInteger() < 0 ? -1 : 1;
        // LineSet stores the quantity without its sign and keeps the sign in ABS, so the two are
        // multiplied again here. A count of 8 with QTY 2 and ABS -1 gives a difference of -2 and a
        // book quantity of 8 - (-2) = 10. This is the book quantity as of the save; it is read
        // anew when the item, unit, batch or location is edited.
        const TQorDecimal counted = TQorDecimal::FromDouble(ALines.FieldByName(QStringLiteral("QTY_COUNT")).AsFloat());
        const TQorDecimal difference = TQorDecimal::FromDouble(sign * ALines.FieldByName(QStringLiteral("QTY")).AsFloat());
        grdTK->SetDecimals(kcBookQty, ARow, counted - difference);
        grdTK->SetDecimals(kcCountQty, ARow, counted);
        grdTK->SetDecimals(kcDifference, ARow, difference);
        // The price comes back from ITEMSAMOUNT, where LineSet writes the unit price, not a line
        // total.
        SetNumber(kcPrice, ARow, ALines.FieldByName(QStringLiteral("ITEMSAMOUNT")).AsFloat());
    });
}

// ------------------------------------------------------------------------------------------------
// Line rules

void TfrmPeriodicCount::EditCellDone(int ACol, int ARow)
{
    // Applies the rules of one finished cell. Rows without an item card are ignored, so code that
    // fills a row must set the item's card before calling this. The line's info can still be null
    // on a row just given its item; the item case creates it, and the cases for unit, batch and
    // location give up without it.
    if (!grdTK->IsDataRow(ARow) || !grdTK->GetCellCardDetails(kcItem, ARow))
        return;
    TQorItemInfo *info = LineInfo(ARow);
    grdTK->SetIsDirty(true);
    TQorEventsOff off(FEnableEvent);
    // Finishing the unit price moves on to the next line (not from the first line).
    if (ACol == kcPrice && ARow != grdTK->FixedRows()) {
        // The cursor is about to go to ARow + 1, so a row is added first when it stands on the
        // last one.
        if (grdTK->Row() == grdTK->LastDataRow())
            grdTK->SetRowCount(grdTK->RowCount() + 1);
        grdTK->GotoCell(kcItem, ARow + 1);
    }
    switch (ACol) {
    case kcItem:
        if (!LineText(ARow).isEmpty()) {
            // A line without info gets one here, and the flag tells LoadCountItemInfo not to trust
            // its remembered previous item.
            const bool isNew = info == nullptr;
            if (isNew)
                info = grdTK->SetCellData<TQorItemInfo>(kcItem, ARow);
            ItemEntered(ARow, info, isNew);
        }
        break;
    case kcUnit:
        if (!info)
            return;
        if (HasCard(kcUnit, ARow)) {
            info->UnitCalc.Unit2_ID = CardID(kcUnit, ARow);
            int unitCalcID = 0;
            // A unit the item has no conversion for is asked for; without one nothing is recomputed.
            if (GetUnitCalcRate(*Connection(), info->ItemID, info->UnitCalc.Unit2_ID, unitCalcID) == 0 &&
                ShowUnitCalcCard(*Connection(), info->ItemID, info->UnitCalc.Unit_ID, info->UnitCalc.Unit2_ID) == 0) {
                // Returning here skips the recalculation at the end, so the quantities and the
                // amount keep their former values while the unit cell is open again.
                grdTK->EditCell(kcUnit, ARow);
                return;
            }
        }
        LoadBookQty(ARow, info);
        SetNumber(kcBookQty, ARow, info->QTY_ONHAND);
        break;
    case kcPackage:
    case kcLocation:
        if (!info)
            return;
        // The batch step comes first because it can rewrite the batch cell, which LoadBookQty then
        // uses to pick the stock it adds up. It also sets the unit cost that LoadBookQty turns
        // into the price for cost method 4.
        LoadCountBatchInfo(ARow, info);
        LoadBookQty(ARow, info);
        SetNumber(kcBookQty, ARow, info->QTY_ONHAND);
        grdTK->GotoCell(kcCountQty, ARow);
        break;
    case kcDifference:
        // Under methods other than 1 and 4 the cost is worked out for the quantity of the
        // difference, so a changed difference needs a new price. Method 1 takes a cost per unit
        // and method 4 the cost of the stock line, neither of which depends on it.
        if (info && info->COS_ID != 1 && info->COS_ID != 4)
            LoadCountLineCost(ARow, info, info->COS_ID);
        break;
    default:
        break;
    }
    // Columns whose change alters the difference or the amount. The amount is among them, so a
    // figure typed there is replaced by difference times price, or cleared if the line has no
    // count yet.
    static const QList<int> recalc{kcItem, kcUnit, kcPackage, kcLocation, kcCountQty, kcPrice, kcAmount};
    if (recalc.contains(ACol) && !LineText(ARow).isEmpty()) {
        UpdateDifference(*grdTK, ARow);
        UpdateTotals();
    }
}

// Fills a line from its item, and the steps build on each other: the item's facts give the unit
// and cost method, the unit cell must be set before the book quantity is read in that unit, and
// the batch step can supply the batch that narrows that quantity. The cursor ends on the count,
// the figure the user has to enter.
void TfrmPeriodicCount::ItemEntered(int ARow, TQorItemInfo *AInfo, bool ANew)
{
    LoadCountItemInfo(ARow, AInfo, ANew);
    PutCard(kcUnit, ARow, edlUnit, AInfo->UnitCalc.Unit_ID);
    LoadCountBatchInfo(ARow, AInfo);
    LoadBookQty(ARow, AInfo);
    SetNumber(kcBookQty, ARow, AInfo->QTY_ONHAND);
    // Going back to the item the line was stored with restores its detail ID. Another item gets 0,
    // so the stored line's ID is not carried over to different goods.
    if (IsEdit())
        AInfo->DetailID = AInfo->ItemID == AInfo->OldItemID ? AInfo->OldDetailID : 0;
    const auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT NAME, SPECIFICATION, LOCATION_ID, PURCHASEACCOUNT_ID "
                                                                   "FROM tblinventory WHERE ID = %1")
                                                        .arg(AInfo->ItemID));
    if (!rows->Eof()) {
        QString name = rows->Fields(0).AsString();
        const QString spec = rows->Fields(1).AsString();
        // A name "Steel" with specification "D10" becomes "Steel - D10"; without a name the
        // specification stands alone, with no leading dash.
        if (!spec.isEmpty())
            name += (name.isEmpty() ? QString() : QStringLiteral(" - ")) + spec;
        grdTK->SetCells(kcName, ARow, name);
        // The item's own location and account are proposals: a location taken from the stock line
        // or the list, and an account already chosen, stay.
        if (!HasCard(kcLocation, ARow))
            PutCard(kcLocation, ARow, edlLocation, rows->Fields(2).AsInteger());
        if (!HasCard(kcAccount, ARow))
            PutCard(kcAccount, ARow, edlDebit, rows->Fields(3).AsInteger());
    }
    // Costs the line when method 1 is used or no cost is known yet. Method 4 is left out because
    // its cost comes from the stock line in LoadCountBatchInfo.
    if ((AInfo->COS_ID == 1 || AInfo->UnitCost == 0) && AInfo->COS_ID != 4)
        LoadCountLineCost(ARow, AInfo, AInfo->COS_ID);
    grdTK->GotoCell(kcCountQty, ARow);
    AInfo->PrevItem = AInfo->ItemID;
}

// Reads the item's cost method and units. Confirming the same item again returns early and so
// keeps the costs and units already on the line; a new line or another item reads them afresh. An
// item not found in tblinventory leaves the old facts in place apart from the item ID.
void TfrmPeriodicCount::LoadCountItemInfo(int ARow, TQorItemInfo *AInfo, bool ANew)
{
    const int item = CardID(kcItem, ARow);
    const bool same = !ANew && item == AInfo->PrevItem;
    AInfo->ItemID = item;
    if (same)
        return;
    // The outer join keeps an item that has no conversion between its stock and purchase units.
    // The code that computes with the rate takes a value not above 0 as 1.
    const auto rows = ExecuteOrRaise(
        *Connection(), QStringLiteral("SELECT i.COS_ID, i.MIN_IN_STOCK, i.TAX_ID, i.COSACCOUNNT_ID, i.UNIT_ID, "
                                      "i.PURCHASEUNIT_ID, uc.RATE FROM tblinventory i LEFT OUTER JOIN tblunitcalc uc ON "
                                      "i.ID = uc.ITEM_ID AND i.UNIT_ID = uc.UNIT_ID AND i.PURCHASEUNIT_ID = uc.UNIT2_ID "
                                      "WHERE i.ID = %1")
                           .arg(item));
    if (rows->Eof())
        return;
    const auto f = [&rows](const char *name) { return rows->FieldByName(QString::fromLatin1(name)); };
    ReadItemCostFacts(*rows, AInfo);
    AInfo->UnitCalc.Item_ID = item;
    AInfo->UnitCalc.RATE = f("RATE").AsFloat();
    AInfo->UnitCalc.Unit_ID = f("UNIT_ID").AsInteger();
    AInfo->UnitCalc.Unit2_ID = f("PURCHASEUNIT_ID").AsInteger();
    // The previous item's costs are wiped, which also makes the zero test in ItemEntered ask for a
    // new cost.
    AInfo->UnitCost = AInfo->TotalCost = AInfo->QTY_OLD = 0;
}

// Proposes batch, expiry date, location and price from the first matching stock line. With a batch
// typed, the search is limited to it; without one, the order by expiry date decides which batch
// comes first.
void TfrmPeriodicCount::LoadCountBatchInfo(int ARow, TQorItemInfo *AInfo)
{
    TQorConnection &cnn = *Connection();
    const QString batch = grdTK->Cells(kcPackage, ARow).trimmed();
    const QDateTime date = VoucherDate();
    const QString balances = GetStockBalanceSQL(cnn, CurrentPeriodID, AInfo->ItemID, date.isValid() ? &date : nullptr,
                                                StoreIDs(), batch);
    // The batch is a value of the query, escaped once: a quote or a percent sign in it is text.
    const QString sql = QStringLiteral("SELECT IB.PACKAGE, IB.EXPIREDDATE, IB.LOCATION_ID, IB.SALEPRICE, IB.UNITCOST FROM "
                                       "tblinventory RIGHT JOIN (%1) AS IB ON tblinventory.ID = IB.ITEM_ID WHERE IB.ITEM_ID = "
                                       "%2%3 ORDER BY tblinventory.NAME,IB.EXPIREDDATE,IB.PACKAGE")
                            .arg(balances, QString::number(AInfo->ItemID),
                                 batch.isEmpty() ? QString() : QStringLiteral(" AND IB.PACKAGE='%1'").arg(SqlEscape(batch)));
    const auto rows = ExecuteOrRaise(cnn, sql);
    // Goods with no stock line keep whatever the row already shows.
    if (rows->Eof())
        return;
    const int unit = AInfo->UnitCalc.Unit2_ID;
    // For method 4 the stock line's own cost is kept in UnitCost. The callers run LoadBookQty
    // next, and it writes the price from this cost over the sale price set below.
    if (AInfo->COS_ID == 4) {
        AInfo->UnitCalc.RATE = 1;
        AInfo->UnitCost = rows->Fields(4).AsFloat();
        SetNumber(kcPrice, ARow, ConvertByUnitRateChecked(cnn, AInfo->ItemID, unit, AInfo->UnitCost, true));
    }
    AInfo->UnitPrice = rows->Fields(3).AsFloat();
    SetNumber(kcPrice, ARow, ConvertByUnitRateChecked(cnn, AInfo->ItemID, unit, AInfo->UnitPrice, true));
    if (SessionFlag(lrPackageMethod)) {
        grdTK->SetCells(kcPackage, ARow, rows->Fields(0).AsString());
        const QDateTime expiry = rows->Fields(1).AsDateTime();
        grdTK->SetCells(kcExpiredDate, ARow, CellDateText(expiry.date()));
    }
    if (SessionFlag(lrAllowLocation))
        PutCard(kcLocation, ARow, edlLocation, rows->Fields(2).AsInteger());
}

// Works out the stock on hand in the line's unit and leaves it in QTY_ONHAND; writing it to the
// book cell is left to the caller. It also renews the price, since unit and batch affect that as
// well. A unit chosen in the cell takes precedence over the one remembered from the item.
void TfrmPeriodicCount::LoadBookQty(int ARow, TQorItemInfo *AInfo)
{
    TQorConnection &cnn = *Connection();
    if (HasCard(kcUnit, ARow))
        AInfo->UnitCalc.Unit2_ID = CardID(kcUnit, ARow);
    const QDateTime date = VoucherDate();
    AInfo->QTY_ONHAND = GetItemBalanceQty(cnn, CurrentPeriodID, AInfo->ItemID, date.isValid() ? &date : nullptr,
                                          AInfo->UnitCalc.Unit2_ID,
                                          SessionFlag(lrPackageMethod) ? grdTK->Cells(kcPackage, ARow).trimmed() : QString(),
                                          StoreIDs());
    if (IsEdit() && GetCardID() > 0) {
        // The books of a stored count hold the count's own differences: they are no part of
        // what the books said before it.
        QString own = QStringLiteral("SELECT SUM(l.`ABS` * l.QTY * IFNULL(uc.RATE, 1)) FROM tblstockreceive l LEFT JOIN "
                                     "tblunitcalc uc ON uc.ITEM_ID = l.ITEM_ID AND uc.UNIT2_ID = l.UNIT_ID WHERE "
                                     "l.INVOICEHEADER_ID = %1 AND l.ITEM_ID = %2")
                          .arg(GetCardID())
                          .arg(AInfo->ItemID);
        const QString batch = grdTK->Cells(kcPackage, ARow).trimmed();
        if (SessionFlag(lrPackageMethod) && !batch.isEmpty())
            own += QStringLiteral(" AND l.PACKAGE = '%1'").arg(SqlEscape(batch));
        // The sum is signed and in the base unit: a stored shortage of 2 with a rate of 12 counts
        // as -1 * 2 * 12 = -24. Subtracting that negative figure, once converted to the line's
        // unit, raises the quantity back to what it was before the count. An item with no stored
        // line gives 0 and nothing is corrected.
        const double base = GetSqlValue(cnn, own).toDouble();
        if (base != 0)
            AInfo->QTY_ONHAND -= ConvertByUnitRate(cnn, AInfo->ItemID, AInfo->UnitCalc.Unit2_ID, base, true);
    }
    if (AInfo->COS_ID == 4)
        SetNumber(kcPrice, ARow, ConvertByUnitRateChecked(cnn, AInfo->ItemID, AInfo->UnitCalc.Unit2_ID, AInfo->UnitCost, true));
    else
        LoadCountLineCost(ARow, AInfo, AInfo->COS_ID);
}

// Prices the line from the cost records for the size of its difference. Surplus and shortage are
// treated alike, through the absolute value. When no cost is found, the price already in the cell
// stays.
void TfrmPeriodicCount::LoadCountLineCost(int ARow, TQorItemInfo *AInfo, int AMethod)
{
    TQorConnection &cnn = *Connection();
    const double difference = std::abs(Number(kcDifference, ARow));
    AInfo->UnitCalc.QTY = difference;
    GetUnitCalcInfo(cnn, AInfo->ItemID, CardID(kcUnit, ARow), difference, AInfo->UnitCalc);
    if (AInfo->COS_ID == 4)
        return;
    TCostItemInfoArray layers;
    TQorDecimal total;
    int count = 0;
    GetCostItems(cnn, AMethod == 1 ? CurrentPeriodID : 0, IsEdit() ? int(GetCardID()) : 0, VoucherDate(), AMethod,
                 AInfo->ItemID, TQorDecimal::FromDouble(AInfo->UnitCalc.QTY), total, count, 0, 0, QString(), layers);
    if (count <= 0 || total.ToDouble() <= 0 || layers.empty())
        return;
    // Method 1 takes the first layer's cost and scales it to the line's unit: a cost of 5000 with
    // a rate of 12 gives 60000. A missing rate counts as 1.
    if (AMethod == 1) {
        const double rate = AInfo->UnitCalc.RATE > 0 ? AInfo->UnitCalc.RATE : 1;
        AInfo->UnitCost = layers.front().COST.ToDouble() * rate;
        AInfo->QTY_BALANCE = layers.front().QTY.ToDouble();
        SetNumber(kcPrice, ARow, AInfo->UnitCost);
    } else if (AInfo->UnitCost == 0 || !IsEdit()) {
        // The other methods spread the total over the difference: 30000 for 4 units gives 7500
        // each. With no difference the total itself is used, which avoids dividing by zero. On a
        // stored voucher this happens only while the line has no cost, so an existing one is kept.
        AInfo->UnitCost = difference != 0 ? total.ToDouble() / difference : total.ToDouble();
        AInfo->TotalCost = total.ToDouble();
        SetNumber(kcPrice, ARow, AInfo->UnitCost);
    }
}

// Sums are signed, so surpluses and shortages offset each other: +3 and -2 at a price of 100 give
// a quantity of 1 and an amount of 100. The product is added rather than the amount cell, which is
// rewritten only when price and difference are both non-zero.
void TfrmPeriodicCount::UpdateTotals()
{
    TQorDecimal total;
    TQorDecimal qty;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!LineFilled(row))
            continue;
        const TQorDecimal difference = grdTK->Decimals(kcDifference, row);
        const TQorDecimal value = TQorDecimal::Mul(difference, grdTK->Decimals(kcPrice, row));
        if (Number(kcPrice, row) != 0 && Number(kcDifference, row) != 0)
            grdTK->SetDecimals(kcAmount, row, value);
        total += value;
        qty += difference;
    }
    edtTotal->SetFloatValue(total.ToDouble());
    edtTotalQty->SetFloatValue(qty.ToDouble());
}

// ------------------------------------------------------------------------------------------------
// Taking the stock on hand

void TfrmPeriodicCount::cmdRequireClick()
{
    if (ebtSTOCK_ID->SQLLookup()->ID() <= 0) {
        MsgBox(QStringLiteral("Bạn phải chỉ định kho trước khi chạy lệnh này."), kError);
        ebtSTOCK_ID->setFocus();
        return;
    }
    // The list works on a copy of the lookup's details, so the check-all mark and the cleared
    // table name do not change how the item column looks up goods.
    TQorCardDetails details = edlInventory->SQLLookup()->CardDetails;
    details.IsCheckAll = true;
    details.TABLENAME.clear();
    auto list = std::make_unique<TfrmListInventory>();
    list->construct(this, details, Connection());
    list->ListStockIDs = StoreIDs();
    // The end of the day is used so that stock movements entered at any hour of the count date are
    // included.
    list->SetDate2(QDateTime(dedBILLDATE->Value(), QTime(23, 59, 59)));
    list->SetShowCheckCol(true);
    list->SetShowOnhand(true);
    list->DoRecreateGridByCheck();
    if (list->ShowModal() != mrOk)
        return;
    // An empty grid is filled without a question. Otherwise only a yes clears the present lines;
    // another answer adds to them.
    bool replace = true;
    const int last = grdTK->GetLastRow(kcItem);
    if (grdTK->IsDataRow(last))
        replace = MsgBox(QStringLiteral("Bạn có muốn xóa các mặt hàng đã có trong phiếu/chứng từ không?"), kYesNoQuestion) == kYes;
    FillFromList(list.get(), replace);
}

void TfrmPeriodicCount::FillFromList(TfrmCoreCardList *AList, bool AReplace)
{
    FAppend = !AReplace;
    if (AReplace) {
        ClearLines();
        // Starts one row above the data because AddCountRowFromList moves on before it writes:
        // with one header row it starts at 0 and the first item lands in row 1. When appending,
        // each item finds its own row instead.
        FIndex = grdTK->FixedRows() - 1;
    }
    const int added = AList->DoEnumGridRows(
        true, [this](QObject *, TQorDBGrid *AGrid, int ARow, bool) { AddCountRowFromList(AGrid, ARow); }, {});
    // The totals are worked out again after the last row, because AddCountRowFromList still
    // changes the price and difference after EditCellDone has added them up.
    if (added > 0) {
        grdTK->SetIsDirty(true);
        UpdateTotals();
    }
}

// Finds the line an appended item belongs to, or -1. Batch and location count only when the
// session uses them. The batch is compared without regard to case or outer spaces, and a line with
// no location yet matches any location.
int TfrmPeriodicCount::FindCountRow(int AItemID, const QString &APackage, int ALocationID) const
{
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (CardID(kcItem, row) != AItemID || LineText(row).isEmpty())
            continue;
        if (SessionFlag(lrPackageMethod) &&
            grdTK->Cells(kcPackage, row).trimmed().compare(APackage.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        if (SessionFlag(lrAllowLocation) && HasCard(kcLocation, row) && CardID(kcLocation, row) != ALocationID)
            continue;
        return row;
    }
    return -1;
}

void TfrmPeriodicCount::AddCountRowFromList(TQorDBGrid *AGrid, int ARow)
{
    // A column the list does not have yields an empty value, which reads as 0, an empty text or no
    // date below.
    const auto value = [AGrid, ARow](const char *AField) {
        const int col = AGrid->ColOfField(QString::fromLatin1(AField));
        return col >= 0 ? AGrid->CellValue(col, ARow) : QVariant();
    };
    const int item = value("ID").toInt();
    const bool batches = SessionFlag(lrPackageMethod) || SessionFlag(lrAllowLocation);
    const QString batch = batches ? value("PACKAGE").toString() : QString();
    const QDate expiry = batches ? value("EXPIREDDATE").toDate() : QDate();
    const int location = SessionFlag(lrAllowLocation) ? value("LOCATION_ID").toInt() : 0;
    if (!FAppend) {
        ++FIndex;
    } else {
        // An item already in the grid is refreshed in its own row, so appending does not count the
        // same stock twice. Otherwise it goes below the last row that has an item.
        const int found = FindCountRow(item, batch, location);
        FIndex = found >= 0 ? found : grdTK->GetLastRow(kcItem) + 1;
    }
    FIndex = std::max(FIndex, grdTK->FixedRows());
    while (grdTK->LastDataRow() < FIndex)
        grdTK->SetRowCount(grdTK->RowCount() + 1);
    grdTK->SetCells(kcLine, FIndex, QString::number(FIndex));
    grdTK->SetCellCardDetailsID(kcItem, FIndex, edlInventory, item);
    grdTK->SetCells(kcName, FIndex, value("NAME").toString());
    if (SessionFlag(lrPackageMethod)) {
        grdTK->SetCells(kcPackage, FIndex, batch);
        grdTK->SetCells(kcExpiredDate, FIndex, CellDateText(expiry));
    }
    if (location > 0)
        PutCard(kcLocation, FIndex, edlLocation, location);
    // The item's card, batch and location are already in the row, so the item rule can work with
    // them. Unit, book quantity and price follow afterwards because that rule writes those cells
    // itself and would replace the list's values.
    EditCellDone(kcItem, FIndex);
    PutCard(kcUnit, FIndex, edlUnit, value("UNIT_ID").toInt());
    // The list's stock on hand and cost stand until the count is typed; a list without costs
    // leaves the item rule's price.
    SetNumber(kcBookQty, FIndex, value("BALANCE").toDouble());
    if (AGrid->ColOfField(QStringLiteral("UNITCOST")) >= 0)
        SetNumber(kcPrice, FIndex, value("UNITCOST").toDouble());
    // The book quantity and price have changed since the item rule ran. A row found while
    // appending may already hold a count, and this compares it with the new figures.
    UpdateDifference(*grdTK, FIndex);
}

// ------------------------------------------------------------------------------------------------
// Saving

QStringList TfrmPeriodicCount::HeaderSet()
{
    // The voucher type 16 is the number used for the new code in DoClear and in ConnectStockTake;
    // they must stay equal for the form to number and store the same kind of voucher.
    return {QStringLiteral("DEBITACCOUNT_ID = ") + id(ebtDEBITACCOUNT_ID->SQLLookup()->ID()),
            QStringLiteral("CREDITACCOUNT_ID = ") + id(ebtCREDITACCOUNT_ID->SQLLookup()->ID()),
            QStringLiteral("TRANSTYPE_ID = 16"), QStringLiteral("SCREENTYPE_ID = 16")};
}

bool TfrmPeriodicCount::LineWritten(int ARow) const
{
    // A line that agrees with the books records nothing; a stored one is removed.
    return Number(kcDifference, ARow) != 0;
}

// Adds the column assignments for one stored line. It returns false, with a message naming the
// item and nothing added to ASet, when either the line's account or the header account for its
// side is missing.
bool TfrmPeriodicCount::LineSet(int ARow, TQorItemInfo &AInfo, int ALine, qint64 AVoucher, bool ANew, QStringList &ASet)
{
    const double difference = Number(kcDifference, ARow);
    const bool surplus = difference > 0;
    const qint64 account = CardID(kcAccount, ARow);
    // A surplus is booked against the header's credit account, a shortage against its debit one.
    const qint64 header = surplus ? ebtCREDITACCOUNT_ID->SQLLookup()->ID() : ebtDEBITACCOUNT_ID->SQLLookup()->ID();
    if (account <= 0 || header <= 0) {
        MsgBox(QStringLiteral("Thiếu mã tài khoản tại mã hàng \"%1\". Bạn hãy kiểm tra lại.").arg(LineText(ARow)), kError);
        return false;
    }
    const double size = std::abs(difference);
    const double price = Number(kcPrice, ARow);
    // A copy, so that converting the quantity for the save leaves the line's own unit facts alone.
    TQorUnitCalcInfo unit = AInfo.UnitCalc;
    unit.QTY = size;
    GetUnitCalcInfo(*Connection(), AInfo.ItemID, CardID(kcUnit, ARow), size, unit);
    const double rate = unit.RATE > 0 ? unit.RATE : 1;
    // A surplus is stored with the amount shown in its cell, a shortage with difference times
    // price; both are stored as positive figures.
    const double amount = surplus ? std::abs(Number(kcAmount, ARow)) : std::abs(difference * price);
    const qint64 object = ebtOBJECT_ID->SQLLookup()->ID();
    const int objectType = CardTypeToObjectType(ebtOBJECT_ID->SQLLookup()->CardType()) & 0x7F;
    // A shortage of 2 at 5000 becomes ABS -1, QTY 2 and AMOUNT 10000, debiting the header's debit
    // account and crediting the line's account. A surplus of 2 has ABS 1, debits the line's
    // account and credits the header's credit account. LoadGridData rebuilds the row from
    // QTY_COUNT, ABS, QTY and ITEMSAMOUNT, so these must keep their meaning.
    ASet << QStringLiteral("LINE = ") + QString::number(ALine) << QStringLiteral("ITEM_ID = ") + id(AInfo.ItemID)
         << QStringLiteral("NAME = ") + quoted(grdTK->Cells(kcName, ARow).trimmed())
         << QStringLiteral("UNIT_ID = ") + id(CardID(kcUnit, ARow))
         << QStringLiteral("QTY_COUNT = ") + VoucherSqlNumber(Number(kcCountQty, ARow))
         << QStringLiteral("ABS = ") + (surplus ? QStringLiteral("1") : QStringLiteral("-1"))
         << QStringLiteral("QTY = ") + VoucherSqlNumber(size) << QStringLiteral("UNITCOST = ") + VoucherSqlNumber(price)
         << QStringLiteral("ITEMSAMOUNT = ") + VoucherSqlNumber(price) << QStringLiteral("AMOUNT = ") + VoucherSqlNumber(amount)
         << QStringLiteral("AMOUNT2 = ") + VoucherSqlNumber(amount)
         << QStringLiteral("DEBITACCOUNT_ID = ") + id(surplus ? account : header)
         << QStringLiteral("CREDITACCOUNT_ID = ") + id(surplus ? header : account)
         << QStringLiteral("STOCK_ID = ") + id(ebtSTOCK_ID->SQLLookup()->ID())
         << QStringLiteral("PACKAGE = ") + VoucherSqlOptionalText(grdTK->Cells(kcPackage, ARow))
         << QStringLiteral("EXPIREDDATE = ") + cellDate(grdTK->Cells(kcExpiredDate, ARow))
         << QStringLiteral("LOCATION_ID = ") + id(CardID(kcLocation, ARow))
         << QStringLiteral("NOTEITEM = ") + VoucherSqlOptionalText(grdTK->Cells(kcNote, ARow))
         << QStringLiteral("OBJECT_ID = ") + id(object) << QStringLiteral("OBJECTTYPE_ID = ") + id(objectType)
         << QStringLiteral("INVOICEHEADER_ID = ") + id(AVoucher);
    // Method 1 lines also store the quantity and cost balance that RunningBalance returns. The
    // price is divided by the rate first: 60000 for a unit of 12 is passed as 5000.
    if (AInfo.COS_ID == 1) {
        double q = 0;
        double c = 0;
        RunningBalance(AInfo, AVoucher, ANew, surplus, unit.QTY, price / rate, q, c);
        ASet << QStringLiteral("QTY_BALANCE = ") + VoucherSqlNumber(q) << QStringLiteral("COST_BALANCE = ") + VoucherSqlNumber(c);
    }
    return true;
}
