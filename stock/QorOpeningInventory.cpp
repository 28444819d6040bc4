// The opening stock voucher: the goods each store holds the day before the working period starts,
// with their prices. Its lines of moving-average goods carry the item's running balance, and a
// new voucher writes its prices back to the goods catalog.
#include "stock/QorStockTake.h"
#include "catalogs/vouchers/QorVoucherGridLines.h"
#include "catalogs/vouchers/QorVoucherSqlValues.h"
#include "util/QorMessageTypes.h"

#include "controls/QorDateEdit.h"
#include "controls/QorDateEditLink.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "db/QorCodes.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "framework/QorTransaction.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "shell/QorUnitRateGrid.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"

#include <QLabel>

namespace {

using voucherSql::id;
using voucherSql::quoted;
using stockTakeSql::cellDate;

using namespace MsgType;
// Section of the settings file shared by DoSetConnectionToCtrls, which reads the header defaults,
// and SaveHeaderDefaults, which writes them; the key names in both must stay the same.
const QString kSection = QStringLiteral("OpeningInventory");

// Headings and widths matched to the tc column constants by position. The array is sized by
// tcColumnCount, so a heading forgotten after a new constant compiles and leaves an empty entry at
// the end.
const TVoucherColumnHead kColumns[tcColumnCount] = {
    {"STT", 32},       {"MÃ", 90},       {"DIỄN GIẢI", 220}, {"ĐƠN VỊ", 60},  {"SỐ LƯỢNG", 80},   {"ĐƠN GIÁ KHO", 100},
    {"ĐƠN GIÁ BÁN", 90}, {"ĐVT QĐ", 60}, {"HỆ SỐ QĐ", 60},   {"SLG QĐ", 70},  {"ĐƠN GIÁ QĐ", 80}, {"THÀNH TIỀN", 110},
    {"TÀI KHOẢN", 70}, {"LÔ", 70},       {"HẠN SD", 90},     {"VỊ TRÍ", 70},  {"GHI CHÚ", 120}};

} // namespace

// Adds to the stock-take form the two lookups and the label this voucher needs besides the base's
// own controls. They are bare controls here: connection, card type and query are given in
// DoSetConnectionToCtrls.
TfrmOpenInventory::TfrmOpenInventory(QWidget *AParent)
    : TfrmStockTake(AParent, QStringLiteral("TỒN ĐẦU KHO"), kColumns, tcColumnCount)
{
    setObjectName(QStringLiteral("frmOpenInventory"));
    QWidget *area = ClientArea();
    ebtS_P_PERSON_ID = new TQorEditBtn(area);
    ebtS_P_PERSON_ID->setObjectName(QStringLiteral("ebtS_P_PERSON_ID"));
    ebtS_P_PERSON_ID->setGeometry(560, 38, 110, 24);
    ebtS_P_PERSON_ID->SetLabelCaption(QStringLiteral("Mã nhân viên:"));
    lblEmployee = new QLabel(area);
    lblEmployee->setObjectName(QStringLiteral("lblEmployee"));
    lblEmployee->setGeometry(676, 38, 160, 24);
    ebtJob_ID = new TQorEditBtn(area);
    ebtJob_ID->setObjectName(QStringLiteral("ebtJob_ID"));
    ebtJob_ID->setGeometry(900, 38, 90, 24);
    ebtJob_ID->SetLabelCaption(QStringLiteral("Vụ việc:"));
    // Hidden but still in use: the account it holds is read from the settings, stored in the
    // header by HeaderSet and taken by LineSet for a line without an account of its own.
    ebtDEBITACCOUNT_ID->hide();
    // Column numbers under general names, for grid code that does not know this voucher's tc
    // constants.
    FAmountCol = tcAmount;
    FQtyCol = tcQty;
    FAccountCol = tcAccount;
    FLocationCol = tcLocation;
    FPackageCol = tcPackage;
    FExpiryCol = tcExpiredDate;
    FNoteCol = tcNote;
}

void TfrmOpenInventory::DoGetFormInfo()
{
    FormTypeID = 6;
    // The chained arg calls fill the lowest marker first, so the text becomes "1,2,3,4,5,11".
    DefaultColumnIDs = QStringLiteral("%1,%2,%3,%4,%5,%6").arg(1).arg(2).arg(3).arg(4).arg(5).arg(11);
}

// Binds the lookups to the database, sets up the grid and its display handlers, then fills the
// header defaults. The handlers are assigned before the IDs are set, so a lookup that finds its
// card can already report it. Any standard exception leaves as qor::Error with the same text.
bool TfrmOpenInventory::DoSetConnectionToCtrls()
{
    try {
        ConnectStockTake(9);
        SetupHeaderLookups(ctUnknown, QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from `tblaccount` order by 2"));
        TQorConnection *cnn = Connection();
        // The employee and the job differ only in card type and query, so one loop sets them up
        // alike. For a person, where INDIVIDUAL is not 0, the shown name is LASTNAME, a space and
        // NAME; otherwise it is NAME alone.
        for (auto [edit, type, sql] : {std::tuple{ebtS_P_PERSON_ID, ctEmployee,
                                                  QStringLiteral("select ID, IF(INDIVIDUAL = 0, NAME, CONCAT(LASTNAME,' ',"
                                                                 "NAME)) AS NAME,CODE,0 AS `BALANCE` from `tblemployee` "
                                                                 "order by 2")},
                                       std::tuple{ebtJob_ID, ctJob,
                                                  QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbljob` order by 2")}}) {
            TQorSQLLookup &lookup = *edit->SQLLookup();
            lookup.SetConnection(cnn);
            lookup.SetCardType(type);
            lookup.CardDetails.CardType = type;
            lookup.SetSQL(sql);
            lookup.UpdateItemsLater = true;
            lookup.EnableCheck = true;
            // Switched on last, once connection, card type and query are in place.
            lookup.SetEnableSQLLookup(true);
        }
        ebtS_P_PERSON_ID->SQLLookup()->SearchType = stContains;
        // Field 1 is the built name, counting from ID as 0, so the employee box shows the name
        // rather than the code.
        ebtS_P_PERSON_ID->SQLLookup()->DisplayFieldIndex = 1;
        // The job may stay empty unless the session asks for one on its vouchers.
        ebtJob_ID->SetAllowEmpty(!SessionFlag(lrRequestJob));
        ebtS_P_PERSON_ID->OnFound = [this](QObject *, bool) {
            lblEmployee->setText(ebtS_P_PERSON_ID->SQLLookup()->CardDetails.NAME);
        };
        ebtJob_ID->OnFound = ebtS_P_PERSON_ID->OnFound;
        ebtSTOCK_ID->OnFound = [this](QObject *, bool AFound) { ebtSTOCK_IDFound(AFound); };
        edlUnit2 = new TQorEditBtnEditLink(this);
        TQorSQLLookup &unit2 = *edlUnit2->SQLLookup();
        unit2.SetConnection(cnn);
        unit2.SetCardType(ctUnit);
        unit2.SetSQL(QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE` from `tblunit` order by 2"));
        unit2.DisplayFieldIndex = 1;
        unit2.SetEnableSQLLookup(true);
        edlInventory->OnFound = [this](QObject *, bool AFound) { edlInventoryFound(AFound); };

        SetupGrid(tcItem, tcExpiredDate, {tcQty, tcSalePrice, tcAmount}, {tcLine}, tcName,
                  {{tcItem, edlInventory}, {tcUnit, edlUnit}, {tcUnit2, edlUnit2}, {tcAccount, edlDebit},
                   {tcLocation, edlLocation}},
                  {tcExpiredDate}, {tcQty, tcUnitCost, tcSalePrice, tcActQty, tcPrice2, tcAmount});
        // In petrol mode the two quantities get their own headings, and EditCellDone no longer
        // works out tcActQty from the quantity after a quantity edit.
        if (SessionFlag(lrPetrol)) {
            grdTK->SetCells(tcQty, 0, QStringLiteral("Slg TT"));
            grdTK->SetCells(tcActQty, 0, QStringLiteral("Slg 15"));
        }
        grdTK->OnGetAlignment = [this](int ARow, int ACol, Qt::Alignment &AAlignment) {
            if (!grdTK->IsDataRow(ARow))
                return;
            // Prices are tested first and go to the right; the listed columns and those after the
            // amount are centred. Columns in neither test keep the alignment the grid passed in.
            if (ACol == tcUnitCost || ACol == tcSalePrice)
                AAlignment = Qt::AlignRight | Qt::AlignVCenter;
            else if (ACol == tcItem || ACol == tcUnit || ACol == tcQty || ACol == tcUnit2 || ACol == tcActQty || ACol > tcAmount)
                AAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        };
        grdTK->OnGetCellColor = [this](int ARow, int ACol, QColor &ABackground, QFont &) {
            // Tints the block of conversion columns. The range test relies on tcUnit2 to tcPrice2
            // standing side by side in the column order.
            if (grdTK->IsDataRow(ARow) && ACol >= tcUnit2 && ACol <= tcPrice2)
                ABackground = QColor(0xFF, 0xFF, 0xE1);
        };
        // Chosen once and captured by value in the handler below: a currency with up to 2 decimals
        // uses the fixed pattern, one with more follows CurrencyFormatStr. A change of the session
        // setting reaches the grid when this method runs again.
        const QString money = SessionInfo[lrCurrencyDecimals].toInt() <= 2 ? QStringLiteral("%2.2m") : CurrencyFormatStr(true);
        grdTK->OnGetFloatFormat = [this, money](int ACol, int ARow, bool &AIsFloat, QString &AFormat) {
            // tcUnit2 lies inside the numeric range but holds a unit name, so it is left out.
            if (!grdTK->IsDataRow(ARow) || ACol < tcQty || ACol > tcAmount || ACol == tcUnit2)
                return;
            AIsFloat = true;
            // The unit cost shows four decimals because it may come from a division in
            // EditCellDone: an amount of 100 for 3 units shows as 33.3333.
            AFormat = ACol == tcQty || ACol == tcActQty ? FloatFormatStr(QuantityDecimals, false)
                      : ACol == tcUnitCost             ? QStringLiteral("%2.4m")
                                                       : money;
        };

        // The voucher stands before every voucher of the period.
        const QDate start = SessionInfo[lrPeriodStart].toDate();
        // A period that starts on 1 January gives 31 December of the year before. Without a valid
        // period start the date stays empty, and the user cannot fill it because the box is
        // read-only.
        dedBILLDATE->SetValue(start.isValid() ? start.addDays(-1) : QDate());
        dedBILLDATE->setReadOnly(true);
        if (INI) {
            const int account = INI->ReadInteger(kSection, QStringLiteral("DEBITACCOUNT_ID"), 0);
            // A missing, zero or negative stored account falls back to ID 6; the person and the
            // store fall back to 0, which means none chosen.
            ebtDEBITACCOUNT_ID->SQLLookup()->SetID(account > 0 ? account : 6);
            ebtS_P_PERSON_ID->SQLLookup()->SetID(INI->ReadInteger(kSection, QStringLiteral("S_P_PERSON_ID"), 0));
            ebtSTOCK_ID->SQLLookup()->SetID(INI->ReadInteger(kSection, QStringLiteral("STOCK_ID"), 0));
        }
        lblStock->setText(ebtSTOCK_ID->SQLLookup()->CardDetails.NAME);
        grdTK->GotoCell(tcItem, grdTK->FixedRows());
        BuildPrintMenu(ikOpeningItems);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

// Remembers the account, person and store as defaults for the next voucher. A voucher opened for
// editing is skipped, so changing an old one does not move the defaults, and without a settings
// file nothing happens.
void TfrmOpenInventory::SaveHeaderDefaults(bool ANew)
{
    if (!ANew || !INI)
        return;
    INI->WriteInteger(kSection, QStringLiteral("DEBITACCOUNT_ID"), int(ebtDEBITACCOUNT_ID->SQLLookup()->ID()));
    INI->WriteInteger(kSection, QStringLiteral("S_P_PERSON_ID"), int(ebtS_P_PERSON_ID->SQLLookup()->ID()));
    INI->WriteInteger(kSection, QStringLiteral("STOCK_ID"), int(ebtSTOCK_ID->SQLLookup()->ID()));
}

// Builds the proposed description from the number box and the store, for example "Tồn đầu kho:
// [0001] - Kho A". Without a store the text ends after the dash. The number must be in edtCODE
// before the call.
QString TfrmOpenInventory::DefaultName() const
{
    // The store's name as the catalog holds it: the description is stored as shown.
    const qint64 store = ebtSTOCK_ID->SQLLookup()->ID();
    const QString name =
        store > 0 ? GetSqlValue(*Connection(), QStringLiteral("SELECT NAME FROM tblstock WHERE ID=%1").arg(store)).toString()
                  : QString();
    return QStringLiteral("Tồn đầu kho: [") + edtCODE->text() + QStringLiteral("] - ") + name;
}

// Goes by the lookup's ID and not by the found flag, so clearing the store also clears its label.
// The description is proposed again here, except while the form is loading.
void TfrmOpenInventory::ebtSTOCK_IDFound(bool)
{
    const qint64 store = ebtSTOCK_ID->SQLLookup()->ID();
    lblStock->setText(store > 0 ? GetSqlValue(*Connection(), QStringLiteral("SELECT NAME FROM tblstock WHERE ID=%1").arg(store))
                                      .toString()
                                : QString());
    if (!IsLoading)
        memNAME->setPlainText(DefaultName());
}

// Empties the form for a new entry. The number comes first because DefaultName reads it from the
// box; a voucher being edited keeps the number it has. The chosen store is left as it was.
void TfrmOpenInventory::DoClear()
{
    try {
        if (!IsEdit())
            edtCODE->setText(GetNewVoucherCode(*Connection(), CurrentPeriodID, 9, QStringLiteral("tblinvoiceheader"), QString(),
                                               QStringLiteral("CODE"), QString(), 8));
        memNAME->setPlainText(DefaultName());
        ebtDEBITACCOUNT_ID->SQLLookup()->SetID(0);
        ebtS_P_PERSON_ID->SQLLookup()->SetID(0);
        lblEmployee->clear();
        ClearLines();
        GotoFirstVoucherLine(grdTK, tcItem);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

// Answers true when a stored voucher was put on the form. A new voucher, or one without a row,
// gets just its column widths and print menu and answers false.
bool TfrmOpenInventory::DoLoadData()
{
    if (!IsEdit() || GetCardID() <= 0 || !RowData() || RowData()->IsEmpty()) {
        // The qualified call runs the TfrmCustomInvoice version itself, whatever override the form
        // has.
        VoucherColumnWidths(grdTK, [this] { TfrmCustomInvoice::DoGetWidthColumns(grdTK, 6); });
        BuildPrintMenu(ikOpeningItems);
        return false;
    }
    try {
        dac::DataSet &row = *RowData();
        const auto integer = [&row](const char *name) { return row.FieldByName(QString::fromLatin1(name)).AsInteger(); };
        const QDateTime bill = LoadStoredHead(row);
        ebtS_P_PERSON_ID->SQLLookup()->SetID(integer("S_P_PERSON_ID"));
        ebtSTOCK_ID->SQLLookup()->SetID(integer("STOCK_ID"));
        ebtJob_ID->SQLLookup()->SetID(integer("JOB_ID"));
        // Called by hand so that the label shows the store's name even if setting the ID raised no
        // event.
        ebtSTOCK_IDFound(true);
        TransTypeID = integer("TRANSTYPE_ID");
        LoadObject(integer("OBJECTTYPE_ID"), integer("OBJECT_ID"));
        // Set after ebtSTOCK_IDFound, which may propose the default description; in the other
        // order the stored text could be lost.
        memNAME->setPlainText(row.FieldByName(QStringLiteral("NAME")).AsString());
        VoucherColumnWidths(grdTK, [this] { TfrmCustomInvoice::DoGetWidthColumns(grdTK, 6); });
        LoadGridData();
        // The total shown is the one stored in the header. UpdateTotals adds up the lines again
        // after an edit of quantity, price or amount.
        edtTotal->SetFloatValue(row.FieldByName(QStringLiteral("ITEMSAMOUNT")).AsFloat());
        RememberStored(bill);
        BuildPrintMenu(ikOpeningItems);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmOpenInventory::LoadGridData()
{
    // LoadStoredLines walks the stored lines and calls back with the grid row for each; the
    // callback fills the columns particular to this voucher. It must name the same database
    // columns that LineSet writes.
    LoadStoredLines([this](TQorQuery &ALines, int ARow, TQorItemInfo &AInfo) {
        const auto f = [&ALines](const char *name) { return ALines.FieldByName(QString::fromLatin1(name)); };
        SetNumber(tcQty, ARow, f("QTY").AsFloat());
        // Lines without a second unit leave the cell without a card, and LineSet later tests for
        // that card.
        if (AInfo.UNIT2_ID > 0)
            PutCard(tcUnit2, ARow, FoundCard(ctUnit, AInfo.UNIT2_ID, QString(), f("NUNIT1").AsString()), f("NUNIT1").AsString());
        SetNumber(tcRateQty, ARow, f("RATEQTY").AsFloat());
        SetNumber(tcActQty, ARow, f("ACTQTY").AsFloat());
        SetNumber(tcPrice2, ARow, f("ITEMSAMOUNT2").AsFloat());
        // ITEMSAMOUNT holds the unit price on these lines, not a sum: LineSet writes the price to
        // both UNITCOST and ITEMSAMOUNT.
        SetNumber(tcUnitCost, ARow, f("ITEMSAMOUNT").AsFloat());
        SetNumber(tcAmount, ARow, f("AMOUNT").AsFloat());
        SetNumber(tcSalePrice, ARow, f("SALEPRICE").AsFloat());
    });
}

// ------------------------------------------------------------------------------------------------
// Line rules

void TfrmOpenInventory::edlInventoryFound(bool AFound)
{
    const TQorCardDetails &chosen = edlInventory->SQLLookup()->CardDetails;
    // A list with a comma means several goods were picked; a single good takes the ordinary path
    // through EditCellDone.
    if (!AFound || !chosen.ListIDs.contains(u','))
        return;
    // Several goods picked at once: one line each from the current line on.
    const QStringList ids = chosen.ListIDs.split(u',', Qt::SkipEmptyParts);
    // The caret may stand on a heading row, so the first target is at least the first data row.
    const int first = std::max(grdTK->Row(), grdTK->FixedRows());
    for (int i = 0; i < ids.size(); ++i) {
        const int row = first + i;
        // One added row per step is enough as the target moves down one at a time. With the caret
        // on row 5, the last data row 6 and three goods, rows 5 and 6 are reused and row 7 is
        // added. Goods already on reused rows are replaced.
        if (row > grdTK->LastDataRow())
            grdTK->SetRowCount(grdTK->RowCount() + 1);
        grdTK->SetCellCardDetailsID(tcItem, row, edlInventory, ids.at(i).toLongLong());
        // Runs the same steps as a typed good, so each line gets its unit, price, account and
        // location.
        EditCellDone(tcItem, row);
    }
    grdTK->ReOrderValue(-1);
}

// Applies the line rules after a cell is entered: a good fills its line, a unit updates the
// conversion, and quantity, price and amount keep one another in step. Heading rows and lines
// without a good are ignored.
void TfrmOpenInventory::EditCellDone(int ACol, int ARow)
{
    if (!grdTK->IsDataRow(ARow) || !grdTK->GetCellCardDetails(tcItem, ARow))
        return;
    TQorItemInfo *info = LineInfo(ARow);
    TQorConnection &cnn = *Connection();
    grdTK->SetIsDirty(true);
    // Holds the grid's events back until the method ends; otherwise the cells written below could
    // start this handler again.
    TQorEventsOff off(FEnableEvent);
    switch (ACol) {
    case tcItem:
        if (!LineText(ARow).isEmpty()) {
            // A line without a record is new. ItemEntered must know it, because the previous good
            // in a fresh record means nothing.
            const bool isNew = info == nullptr;
            if (isNew)
                info = grdTK->SetCellData<TQorItemInfo>(tcItem, ARow);
            ItemEntered(ARow, info, isNew);
        }
        break;
    case tcUnit:
    case tcUnit2:
        if (!info)
            return;
        // Without a conversion for the unit the caret goes back to it and nothing is recomputed.
        if (UpdateGridUnitRate(cnn, grdTK, info, tcUnit, tcUnit2, tcQty, tcRateQty, tcActQty, ARow, true) == 0)
            return;
        // Remembers the chosen unit; ItemEntered converts the catalog price to it when the same
        // good is entered again.
        if (HasCard(tcUnit, ARow))
            info->UnitCalc.Unit2_ID = CardID(tcUnit, ARow);
        break;
    case tcQty:
    case tcUnitCost:
        // Either factor gives the amount: 12 at 2,500 makes 30,000.
        SetNumber(tcAmount, ARow, Number(tcQty, ARow) * Number(tcUnitCost, ARow));
        break;
    case tcAmount:
        // The other way round: 30,000 for 12 gives a price of 2,500. With a quantity of zero the
        // price stays as it is, which avoids a division by zero.
        if (Number(tcQty, ARow) != 0) {
            SetNumber(tcUnitCost, ARow, Number(tcAmount, ARow) / Number(tcQty, ARow));
            grdTK->GotoCell(tcPackage, ARow);
        }
        break;
    case tcPackage:
        // Without a lot number the caret passes over the expiry date and goes on to the location.
        if (grdTK->Cells(tcPackage, ARow).trimmed().isEmpty())
            grdTK->GotoCell(tcLocation, ARow);
        break;
    default:
        break;
    }
    // A missing rate counts as 1, so the converted quantity equals the typed one; with a rate of
    // 24, 5 units become 120.
    if (ACol == tcQty && !SessionFlag(lrPetrol)) {
        if (Number(tcRateQty, ARow) == 0)
            SetNumber(tcRateQty, ARow, 1);
        SetNumber(tcActQty, ARow, Number(tcQty, ARow) * Number(tcRateQty, ARow));
    }
    if (ACol == tcQty || ACol == tcUnitCost || ACol == tcAmount)
        UpdateTotals();
}

// Fills a line from the catalog once its good is known: cost facts, name, units, location, account
// and price. Entering the same good again keeps the units chosen on the line but takes the price
// from the catalog anew.
void TfrmOpenInventory::ItemEntered(int ARow, TQorItemInfo *AInfo, bool ANew)
{
    TQorConnection &cnn = *Connection();
    const int item = CardID(tcItem, ARow);
    // One query brings the good with its units, account and location. The outer joins keep the
    // good in the result when any of these is not set; a good that no longer exists gives no row
    // and the line is left unchanged.
    const auto rows = ExecuteOrRaise(
        cnn, QStringLiteral("SELECT tblinventory.NAME , SPECIFICATION, tblinventory.CODE , COS_ID, MIN_IN_STOCK, TAX_ID, "
                            "tblinventory.PURCHASEPRICE, tblinventory.PURCHASEUNIT_ID, SALEPRICE, PURCHASEACCOUNT_ID, "
                            "COSACCOUNNT_ID, INCOMEACCOUNT_ID, SALERETURNACCOUNT_ID, tblunit.NAME AS NUNIT , tblunit.ID AS "
                            "IUNIT , tblunit2.NAME AS NUNIT2 , tblunit2.ID AS IUNIT2 , tblaccount.ID AS IDEBIT, "
                            "tblaccount.CODE AS NDEBIT , tblinventory.LOCATION_ID, lc.NAME AS LOCATION_NAME FROM "
                            "tblinventory  LEFT OUTER JOIN tblunit   ON tblinventory.PURCHASEUNIT_ID = tblunit.ID  LEFT "
                            "OUTER JOIN tblunit tblunit2   ON tblinventory.UNIT2_ID = tblunit2.ID  LEFT OUTER JOIN "
                            "tblaccount   ON tblinventory.PURCHASEACCOUNT_ID = tblaccount.ID LEFT OUTER JOIN tbllocation lc "
                            "  ON tblinventory.LOCATION_ID = lc.ID WHERE tblinventory.ID = %1")
                 .arg(item));
    if (rows->Eof())
        return;
    const auto f = [&rows](const char *name) { return rows->FieldByName(QString::fromLatin1(name)); };
    const bool sameItem = !ANew && item == AInfo->PrevItem;
    if (!sameItem) {
        // Must run before ItemID is overwritten below, or the former good would be lost.
        AInfo->OldItemID = AInfo->ItemID;
        ReadItemCostFacts(*rows, AInfo);
        AInfo->UnitCalc.Unit2_ID = f("PURCHASEUNIT_ID").AsInteger();
        AInfo->UnitCost = AInfo->TotalCost = 0;
    }
    AInfo->ItemID = item;
    if (IsEdit())
        AInfo->DetailID = item == AInfo->OldItemID ? AInfo->OldDetailID : 0;
    // The lookup's name counts only while the lookup still stands on this good. When several goods
    // are placed in a row it may stand on another, and then the catalog's name is used.
    QString name = edlInventory->SQLLookup()->CardDetails.ID == item ? edlInventory->SQLLookup()->CardDetails.NAME
                                                                     : f("NAME").AsString();
    if (name.isEmpty())
        name = f("NAME").AsString();
    const QString spec = f("SPECIFICATION").AsString();
    // With the session flag set, "Sơn" with the specification "5L" becomes "Sơn - 5L".
    if (SessionFlag(lrItemNameAndSpec) && !spec.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(" - ")) + spec;
    grdTK->SetCells(tcName, ARow, name);
    if (!(HasCard(tcUnit, ARow) && sameItem))
        PutCard(tcUnit, ARow, edlUnit, f("IUNIT").AsInteger());
    if (!(HasCard(tcUnit2, ARow) && sameItem))
        PutCard(tcUnit2, ARow, edlUnit2, f("IUNIT2").AsInteger());
    // Without a usable conversion the method ends before the price and PrevItem are set, so the
    // next entry of this good is treated as a change of good again.
    if (UpdateGridUnitRate(cnn, grdTK, AInfo, tcUnit, tcUnit2, tcQty, tcRateQty, tcActQty, ARow, true) == 0)
        return;
    // Location and account are proposed just for empty cells, so values already on the line
    // survive a change of good.
    if (!HasCard(tcLocation, ARow))
        PutCard(tcLocation, ARow, edlLocation, f("LOCATION_ID").AsInteger());
    if (!HasCard(tcAccount, ARow))
        PutCard(tcAccount, ARow, edlDebit, f("PURCHASEACCOUNT_ID").AsInteger());
    // The catalog price is per purchase unit and is converted to the line's unit.
    AInfo->UnitCost = ConvertByUnitRate(cnn, item, AInfo->UnitCalc.Unit2_ID, f("PURCHASEPRICE").AsFloat(), true);
    SetNumber(tcUnitCost, ARow, AInfo->UnitCost);
    grdTK->GotoCell(tcQty, ARow);
    AInfo->PrevItem = item;
}

// Adds up filled lines in exact decimals and converts to double once at the end. Adding ten times
// 0.1 in doubles would already miss 1 by a rounding error.
void TfrmOpenInventory::UpdateTotals()
{
    TQorDecimal total;
    TQorDecimal qty;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!LineFilled(row))
            continue;
        total += grdTK->Decimals(tcAmount, row);
        qty += grdTK->Decimals(tcQty, row);
    }
    edtTotal->SetFloatValue(total.ToDouble());
    edtTotalQty->SetFloatValue(qty.ToDouble());
}

// ------------------------------------------------------------------------------------------------
// Saving

QStringList TfrmOpenInventory::HeaderSet()
{
    // An opening stock has a debit side alone, hence the empty credit account. Type 9 is also the
    // number DoClear passes when it asks for a voucher code, so the two must change together.
    return {QStringLiteral("DEBITACCOUNT_ID = ") + id(ebtDEBITACCOUNT_ID->SQLLookup()->ID()),
            QStringLiteral("CREDITACCOUNT_ID = NULL"),
            QStringLiteral("S_P_PERSON_ID = ") + id(ebtS_P_PERSON_ID->SQLLookup()->ID()),
            QStringLiteral("JOB_ID = ") + id(ebtJob_ID->SQLLookup()->ID()),
            QStringLiteral("TRANSTYPE_ID = 9"),
            QStringLiteral("SCREENTYPE_ID = 8")};
}

// Appends one line's column assignments to ASet and runs no statement for the line itself. Answers
// false, after a message, when no account can be found, and the line must then not be written.
bool TfrmOpenInventory::LineSet(int ARow, TQorItemInfo &AInfo, int ALine, qint64 AVoucher, bool ANew, QStringList &ASet)
{
    TQorConnection &cnn = *Connection();
    qint64 account = CardID(tcAccount, ARow);
    // The line's own account comes first, then the hidden one of the header.
    if (account <= 0)
        account = ebtDEBITACCOUNT_ID->SQLLookup()->ID();
    if (account <= 0) {
        MsgBox(QStringLiteral("Thiếu mã tài khoản tại mã hàng \"%1\". Bạn hãy kiểm tra lại.").arg(LineText(ARow)), kError);
        return false;
    }
    const double qty = Number(tcQty, ARow);
    const double price = Number(tcUnitCost, ARow);
    // Works on a copy, so the conversion made for saving does not change the record kept with the
    // grid line.
    TQorUnitCalcInfo unit = AInfo.UnitCalc;
    unit.QTY = qty;
    GetUnitCalcInfo(cnn, AInfo.ItemID, CardID(tcUnit, ARow), qty, unit);
    // A rate of zero or less counts as 1, which keeps the division of the price below defined.
    const double rate = unit.RATE > 0 ? unit.RATE : 1;
    const qint64 object = ebtOBJECT_ID->SQLLookup()->ID();
    // The mask keeps the low seven bits, so the stored type lies between 0 and 127.
    const int objectType = CardTypeToObjectType(ebtOBJECT_ID->SQLLookup()->CardType()) & 0x7F;
    ASet << QStringLiteral("LINE = ") + QString::number(ALine) << QStringLiteral("ITEM_ID = ") + id(AInfo.ItemID)
         << QStringLiteral("NAME = ") + quoted(grdTK->Cells(tcName, ARow).trimmed())
         << QStringLiteral("UNIT_ID = ") + id(CardID(tcUnit, ARow)) << QStringLiteral("QTY = ") + VoucherSqlNumber(qty);
    // The second unit, its rate and its quantity go together, and are written when the line has a
    // second unit.
    if (HasCard(tcUnit2, ARow))
        ASet << QStringLiteral("UNIT2_ID = ") + id(CardID(tcUnit2, ARow))
             << QStringLiteral("RATEQTY = ") + VoucherSqlNumber(Number(tcRateQty, ARow))
             << QStringLiteral("ACTQTY = ") + VoucherSqlNumber(Number(tcActQty, ARow));
    // The price goes under two names and so does the amount; LoadGridData reads the price back
    // from ITEMSAMOUNT.
    ASet << QStringLiteral("UNITCOST = ") + VoucherSqlNumber(price) << QStringLiteral("ITEMSAMOUNT = ") + VoucherSqlNumber(price)
         << QStringLiteral("AMOUNT = ") + VoucherSqlNumber(Number(tcAmount, ARow))
         << QStringLiteral("AMOUNT2 = ") + VoucherSqlNumber(Number(tcAmount, ARow))
         << QStringLiteral("SALEPRICE = ") + VoucherSqlNumber(Number(tcSalePrice, ARow))
         << QStringLiteral("DEBITACCOUNT_ID = ") + id(account)
         << QStringLiteral("PACKAGE = ") + VoucherSqlOptionalText(grdTK->Cells(tcPackage, ARow))
         << QStringLiteral("EXPIREDDATE = ") + cellDate(grdTK->Cells(tcExpiredDate, ARow))
         << QStringLiteral("LOCATION_ID = ") + id(CardID(tcLocation, ARow))
         << QStringLiteral("NOTEITEM = ") + VoucherSqlOptionalText(grdTK->Cells(tcNote, ARow))
         << QStringLiteral("CREDITACCOUNT_ID = NULL")
         << QStringLiteral("STOCK_ID = ") + id(ebtSTOCK_ID->SQLLookup()->ID())
         << QStringLiteral("JOB_ID = ") + id(ebtJob_ID->SQLLookup()->ID()) << QStringLiteral("OBJECT_ID = ") + id(object)
         << QStringLiteral("OBJECTTYPE_ID = ") + id(objectType) << QStringLiteral("INVOICEHEADER_ID = ") + id(AVoucher);
    // Goods with COS_ID 1 carry the running quantity and cost after this line. The price is
    // brought to the converted unit first: 240,000 at a rate of 24 is passed on as 10,000.
    if (AInfo.COS_ID == 1) {
        double q = 0;
        double c = 0;
        RunningBalance(AInfo, AVoucher, ANew, true, unit.QTY, price / rate, q, c);
        ASet << QStringLiteral("QTY_BALANCE = ") + VoucherSqlNumber(q) << QStringLiteral("COST_BALANCE = ") + VoucherSqlNumber(c);
    }
    return true;
}

// Carries the prices of a new entry to the goods catalog, where ItemEntered will propose the
// purchase price next time. Later edits leave the catalog alone. If one good stands on several
// lines, the line written last decides.
void TfrmOpenInventory::LineWrittenHook(int ARow, const TQorItemInfo &AInfo, bool ANew)
{
    if (!ANew)
        return;
    // A sale price of 0 means none was given, and the catalog keeps its own; the purchase price is
    // written in either case.
    const double sale = Number(tcSalePrice, ARow);
    Connection()->ExecuteDirect(QStringLiteral("UPDATE tblinventory SET PURCHASEPRICE = ") + VoucherSqlNumber(Number(tcUnitCost, ARow)) +
                                (sale != 0 ? QStringLiteral(",SALEPRICE = ") + VoucherSqlNumber(sale) : QString()) +
                                QStringLiteral(" WHERE ID = ") + QString::number(AInfo.ItemID));
}
