// The line rules of the warehouse order: what follows a finished cell (the goods and their
// defaults, units, quantities and prices, the object's address, the vehicle's receiver and
// compartments), the totals and the count of lines, and the lines taken in bulk from orders, the
// reorder list and the goods list.
#include "sales/QorStockOrder.h"
#include "util/QorMessageTypes.h"
#include "util/QorDecimal.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorDBGrid2.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorLookupCellEditor.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardListForm.h"
#include "catalogs/vouchers/QorListInventory.h"
#include "shell/QorAccountServices.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorListLaunchers.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "shell/QorUnitRateGrid.h"
#include "util/SqlGuards.h"

#include <QScopeGuard>

namespace {

using namespace MsgType;

// The values of a row a list handed back, "NAME=value" each, by name in capitals.
QHash<QString, QString> pairValues(const QStringList &APairs)
{
    // The text is cut at the first equals sign, so "NOTE=a=b" gives NOTE the value "a=b". A name
    // that comes twice keeps its last value, and a text without the sign gives an empty value.
    QHash<QString, QString> values;
    for (const QString &pair : APairs)
        values.insert(pair.section(u'=', 0, 0).trimmed().toUpper(), pair.section(u'=', 1).trimmed());
    return values;
}

// A number of a list's chosen row, as its data set holds it ("1500", "0.5"); ok false for any
// other text. The user's marks play no part: the text is the data set's own.
double numberOf(const QString &AText, bool *AOk)
{
    TQorDecimal value;
    *AOk = TQorDecimal::TryParse(AText, value);
    return value.ToDouble();
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Grid helpers

TQorItemInfo *TfrmStockOrder::LineInfo(int ARow) const
{
    // Null means the line has had no goods entered yet; EditCellDone creates the info on the first
    // goods entry and tells a new line by it.
    return grdTK->CellData<TQorItemInfo>(ocItem, ARow);
}

int TfrmStockOrder::CardID(int ACol, int ARow) const
{
    return LineCardID(grdTK, ACol, ARow);
}

bool TfrmStockOrder::HasCard(int ACol, int ARow) const
{
    // Stricter than a positive CardID: the card must also be marked as found.
    const TQorCardDetails *card = grdTK->GetCellCardDetails(ACol, ARow);
    return card && card->ID > 0 && card->Found;
}

double TfrmStockOrder::Number(int ACol, int ARow) const
{
    return LineNumber(grdTK, ACol, ARow);
}

void TfrmStockOrder::SetNumber(int ACol, int ARow, double AValue)
{
    SetLineNumber(grdTK, ACol, ARow, AValue);
}

void TfrmStockOrder::PutCard(int ACol, int ARow, TQorEditBtnEditLink *ALink, qint64 AID)
{
    grdTK->SetCellCardDetailsID(ACol, ARow, ALink, AID);
}

// Card and text are passed apart, so a line can take over a neighbour's card together with the
// very text shown there.
void TfrmStockOrder::PutCard(int ACol, int ARow, const TQorCardDetails &ACard, const QString &AText)
{
    grdTK->SetCellCardDetails(ACol, ARow, ACard);
    grdTK->SetCells(ACol, ARow, AText);
}

QString TfrmStockOrder::LineText(int ARow) const
{
    return grdTK->Cells(ocItem, ARow).trimmed();
}

void TfrmStockOrder::DoUpdateCountCodes()
{
    grdTK->SetCells(grdTK->KeyColumn(), 0, QStringLiteral("MÃ HÀNG[%1]").arg(grdTK->CountValues()));
}

// ------------------------------------------------------------------------------------------------
// The line rules

void TfrmStockOrder::EditCellDone(QObject *, int ACol, int ARow, bool ADisableEvent, bool AUpdateTotal)
{
    // Nothing runs while the form loads or closes, as cells written then hold stored values that
    // the rules would overwrite with defaults.
    if (IsLoading || IsDestroying() || FIsLoadData || !grdTK->IsDataRow(ARow) || !grdTK->GetCellCardDetails(ocItem, ARow))
        return;
    TQorItemInfo *info = LineInfo(ARow);
    // Without an info the line has no goods, and the other columns' rules have nothing to work on.
    if (!info && ACol != ocItem)
        return;
    TQorConnection &cnn = *Connection();
    try {
        switch (ACol) {
        case ocItem:
            if (!LineText(ARow).isEmpty()) {
                // Noted before SetCellData creates the info, since afterwards a new line could not
                // be told from an old one.
                const bool isNew = info == nullptr;
                if (isNew)
                    info = grdTK->SetCellData<TQorItemInfo>(ocItem, ARow);
                ItemEntered(ARow, isNew, ADisableEvent, info);
                if (AUpdateTotal)
                    DoUpdateCountCodes();
                // Set after ItemEntered, which compares the goods with the previous ones. If it
                // throws, the old value stays and the next entry counts as a change of goods.
                info->PrevItem = info->ItemID;
            }
            break;
        case ocUnit:
        case ocUnit2:
            if (SessionFlag(lrAllowUnitCalc))
                UpdateGridUnitRate(cnn, grdTK, info, ocUnit, ocUnit2, ocQty, ocRateQty, ocActQty, ARow, true);
            break;
        case ocQty:
            // An empty rate counts as 1: quantity 5 then gives an actual quantity of 5, while a
            // rate of 12 gives 60.
            if (Number(ocRateQty, ARow) == 0)
                SetNumber(ocRateQty, ARow, 1);
            SetNumber(ocActQty, ARow, Number(ocQty, ARow) * Number(ocRateQty, ARow));
            break;
        case ocRateQty:
            SetNumber(ocActQty, ARow, Number(ocQty, ARow) * Number(ocRateQty, ARow));
            break;
        case ocPrice:
            // The two prices exclude each other: a price other than 0 clears the other one, and
            // entering 0 leaves it. UpdateRowAmountAndTotals relies on this to choose its formula.
            if (Number(ocPrice, ARow) != 0)
                SetNumber(ocPrice2, ARow, 0);
            break;
        case ocPrice2:
            if (Number(ocPrice2, ARow) != 0)
                SetNumber(ocPrice, ARow, 0);
            break;
        case ocObject:
            // Only an empty note takes the address, so a note typed by the user is not lost.
            if (HasCard(ocObject, ARow) && grdTK->Cells(ocNote, ARow).trimmed().isEmpty()) {
                // The address of the object's own catalog: suppliers on receipt orders,
                // customers on issue orders.
                const TQorCardDetails &object = *grdTK->GetCellCardDetails(ocObject, ARow);
                const QString table = object.CardType == ctSupplier   ? QStringLiteral("tblsupplier")
                                      : object.CardType == ctEmployee ? QStringLiteral("tblemployee")
                                                                      : QStringLiteral("tblcustomer");
                const QVariant address = GetSqlValue(
                    cnn, QStringLiteral("SELECT ADDRESS FROM %1 WHERE ID=%2").arg(table).arg(object.ID));
                if (address.isValid() && !address.isNull())
                    grdTK->SetCells(ocNote, ARow, address.toString());
            }
            break;
        case ocVehicle:
            VehicleEntered(ARow, ADisableEvent);
            break;
        case ocPackage:
            // An empty batch sends the caret straight on to the location, unless the caller wants
            // the caret left alone.
            if (grdTK->Cells(ocPackage, ARow).trimmed().isEmpty() && !ADisableEvent)
                grdTK->GotoCell(ocLocation, ARow);
            break;
        default:
            break;
        }
    } catch (const std::exception &error) {
        // A rule that fails leaves the line as far as it got; the save checks the line again.
        qWarning("Warehouse order line %d, column %d: %s", ARow, ACol, error.what());
        // Leaves before the amount is worked out, so a half-finished rule does not change the
        // totals.
        return;
    }
    static const QList<int> amountColumns{ocItem, ocQty, ocPrice, ocRateQty, ocActQty, ocPrice2};
    if (amountColumns.contains(ACol) && AUpdateTotal && !LineText(ARow).isEmpty())
        UpdateRowAmountAndTotals(ARow);
}

// Reads the goods' catalog row once, then fills the line's info, its name, units, store and
// location, and at last takes what is still empty from the line above. The order matters: the
// later steps test which cells the earlier ones have left empty.
void TfrmStockOrder::ItemEntered(int ARow, bool ANewInfo, bool ADisableEvent, TQorItemInfo *AInfo)
{
    TQorConnection &cnn = *Connection();
    const int itemID = CardID(ocItem, ARow);
    // Entering the same goods again must not undo units the user chose on the line. A new info has
    // no previous goods to compare with, so it never counts as the same.
    const bool sameItem = !ANewInfo && itemID == AInfo->PrevItem;
    // Receipt and issue mirror each other: the purchase account is the debit side of a receipt and
    // the credit side of an issue.
    const QString debit = FStockRecevie ? QStringLiteral("PURCHASEACCOUNT_ID") : QStringLiteral("COSACCOUNNT_ID");
    const QString credit = FStockRecevie ? QStringLiteral("COSACCOUNNT_ID") : QStringLiteral("PURCHASEACCOUNT_ID");
    const QString unit2 = FStockRecevie ? QStringLiteral("PURCHASEUNIT_ID") : QStringLiteral("SALEUNIT_ID");
    TQorQuery query;
    query.SetSQLConnection(&cnn);
    // The three texts go in by number and not by position, so %3 may stand before %1. The outer
    // joins keep the goods row even when its unit, accounts or unit rate are missing.
    query.SQL = QStringLiteral(
                    "SELECT tblinventory.NAME , SPECIFICATION, POSITION, tblinventory.CODE, tblunit.ID AS IUNIT, tblunit.NAME "
                    "AS NUNIT, COS_ID, MIN_IN_STOCK, TAX_ID, IMPORTTAX_ID, EXCISETAX_ID, tblinventory.PURCHASEPRICE, "
                    "SALEPRICE, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, SALERETURNACCOUNT_ID, tblaccount_1.ID "
                    "AS ICREDIT, tblaccount.ID AS IDEBIT, tblaccount.CODE AS NDEBIT, tblaccount_1.CODE AS NCREDIT, "
                    "tblinventory.UNIT_ID, tblinventory.UNIT2_ID, tblinventory.LOCATION_ID, uc.RATE, tblinventory.%3 FROM "
                    "tblinventory LEFT OUTER JOIN tblunit ON tblinventory.PURCHASEUNIT_ID = tblunit.ID LEFT OUTER JOIN "
                    "tblaccount ON tblinventory.%1 = tblaccount.ID LEFT OUTER JOIN tblaccount tblaccount_1 ON "
                    "tblinventory.%2 = tblaccount_1.ID LEFT OUTER JOIN tblunitcalc uc ON tblinventory.ID = uc.ITEM_ID AND "
                    "tblinventory.UNIT_ID = uc.UNIT_ID AND tblinventory.UNIT2_ID = uc.UNIT2_ID WHERE tblinventory.ID = ")
                    .arg(debit, credit, unit2)
                + IntToSqlStr(quint32(itemID), false);
    // Stays false when the query fails or finds no goods. The helpers below then give empty text
    // and 0, so the line is still completed instead of being left in the middle.
    bool queried = false;
    try {
        query.Open();
        queried = !query.Eof();
    } catch (const std::exception &error) {
        MsgBox(QString::fromUtf8(error.what()), kError);
    }
    const auto text = [&](const char *AName) {
        return queried ? query.FieldByName(QString::fromLatin1(AName)).AsString() : QString();
    };
    const auto integer = [&](const char *AName) {
        return queried ? query.FieldByName(QString::fromLatin1(AName)).AsInteger() : 0;
    };

    AInfo->ItemID = itemID;
    if (ANewInfo || itemID != AInfo->PrevItem) {
        if (queried) {
            ReadLineGoodsFacts(cnn, query, *AInfo);
        } else {
            // With no catalog row, the accounts, minimum stock and taxes of the goods that stood
            // here before are wiped, so they cannot cling to the new goods.
            AInfo->COS_ID = 0;
            AInfo->PurchaseAccountID = AInfo->CostAccountID = AInfo->SalesAccountID = AInfo->SalesReturnAccountID = 0;
            AInfo->MIN_IN_STOCK = 0;
            AInfo->Tax = AInfo->ImportTax = AInfo->ExciseTax = TQorTaxInfo();
        }
        AInfo->UNIT_ID = integer("UNIT_ID");
        AInfo->UNIT2_ID = integer("UNIT2_ID");
        AInfo->UnitCalc.Item_ID = itemID;
        AInfo->UnitCalc.Unit_ID = AInfo->UNIT_ID;
        AInfo->UnitCalc.Unit2_ID = integer(FStockRecevie ? "PURCHASEUNIT_ID" : "SALEUNIT_ID");
        AInfo->UnitCalc.RATE = queried ? query.FieldByName(QStringLiteral("RATE")).AsFloat() : 0;
        AInfo->UnitCost = 0;
        AInfo->TotalCost = 0;
    }
    // A line whose goods were replaced is saved as a new line; its old row goes.
    if (IsEdit())
        AInfo->DetailID = itemID == AInfo->OldItemID ? AInfo->OldDetailID : 0;
    // The catalog's unit is put in unless the goods are unchanged and the line already has a found
    // unit; the first unit below follows the same rule.
    if (!(HasCard(ocUnit2, ARow) && sameItem))
        PutCard(ocUnit2, ARow, edlUnit, AInfo->UNIT2_ID);
    QString name = text("NAME");
    const QString spec = text("SPECIFICATION");
    // Name and specification are joined with a dash, as in "Pipe - 20 mm"; when the name is empty,
    // the specification stands alone.
    if (!spec.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(" - ")) + spec;
    if (queried)
        grdTK->SetCells(ocName, ARow, name);
    if (!(HasCard(ocUnit, ARow) && sameItem))
        PutCard(ocUnit, ARow, edlUnit, integer("IUNIT"));
    // Works on both unit columns, so it has to come after both unit cards are in place.
    if (SessionFlag(lrAllowUnitCalc))
        UpdateGridUnitRate(cnn, grdTK, AInfo, ocUnit, ocUnit2, ocQty, ocRateQty, ocActQty, ARow, true);
    // A store already on the line is kept; otherwise the line gets the header's store.
    if (!HasCard(ocStock, ARow))
        PutCard(ocStock, ARow, edlStock, ebtStock->SQLLookup()->ID());
    // Unlike the store, the location is not tested first: entering the goods again puts back the
    // goods' own location.
    PutCard(ocLocation, ARow, edlLocation, integer("LOCATION_ID"));
    if (ANewInfo && !ADisableEvent)
        grdTK->GotoCell(ocQty, ARow);

    // Every catalog column of the line holds a card, empty until chosen.
    const std::pair<int, TQorEditBtnEditLink *> empties[] = {{ocJob, edlJob},       {ocObject, edlOBJECT},
                                                             {ocDept, edlDept},     {ocEmployee, edlEmployee},
                                                             {ocVehicle, edlVehicle}, {ocExpenseObject, edlExpenseObject}};
    for (const auto &[col, link] : empties) {
        if (grdTK->GetCellCardDetails(col, ARow))
            continue;
        // Copied from the column's lookup so that the empty card keeps that lookup's other
        // settings, such as its card type; the identity, texts and results are then cleared.
        TQorCardDetails empty = link->SQLLookup()->CardDetails;
        empty.ID = 0;
        empty.CODE.clear();
        empty.NAME.clear();
        empty.TextDisplay.clear();
        empty.Found = false;
        empty.HasArrayResult = false;
        empty.ArrayResult.clear();
        grdTK->SetCellCardDetails(col, ARow, empty);
    }
    // A line below another takes what it leaves empty from the line above.
    if (ARow > grdTK->FixedRows()) {
        // The first data row has no line above it, which is why the row was tested against the
        // fixed rows first.
        const int above = ARow - 1;
        const std::pair<int, TQorEditBtnEditLink *> inherited[] = {{ocObject, edlOBJECT},
                                                                   {ocJob, edlJob},
                                                                   {ocDept, edlDept},
                                                                   {ocExpenseObject, edlExpenseObject},
                                                                   {ocEmployee, edlEmployee}};
        // A value is taken over only when this line has none and the line above has one, so an
        // employee chosen here stays even if the line above names another.
        for (const auto &[col, link] : inherited)
            if (CardID(col, ARow) == 0 && CardID(col, above) > 0) {
                const TQorCardDetails *card = grdTK->GetCellCardDetails(col, above);
                PutCard(col, ARow, *card, grdTK->Cells(col, above));
            }
        if (grdTK->Cells(ocNote, ARow).trimmed().isEmpty())
            grdTK->SetCells(ocNote, ARow, grdTK->Cells(ocNote, above));
        if (!HasCard(ocVehicle, ARow) && CardID(ocVehicle, above) > 0) {
            // The copy drops the picked compartment's values. Otherwise VehicleEntered would read
            // them on this line too and write the same capacity a second time.
            TQorCardDetails vehicle = *grdTK->GetCellCardDetails(ocVehicle, above);
            vehicle.HasArrayResult = false;
            vehicle.ArrayResult.clear();
            PutCard(ocVehicle, ARow, vehicle, grdTK->Cells(ocVehicle, above));
        }
    }
}

// Works in two ways: a compartment picked in the vehicle list fills this line alone, while a
// vehicle chosen without one is spread over as many lines as it has compartments.
void TfrmStockOrder::VehicleEntered(int ARow, bool ADisableEvent)
{
    TQorCardDetails *vehicle = grdTK->GetCellCardDetails(ocVehicle, ARow);
    if (!vehicle || vehicle->ID < 1)
        return;
    TQorConnection &cnn = *Connection();
    // The vehicle's driver is a default here and does not replace an employee already on the line.
    if (CardID(ocEmployee, ARow) <= 0) {
        const QVariant driver = GetSqlValue(
            cnn, QStringLiteral("SELECT EMPLOYEE_ID, CAPACITY FROM tblvehicle WHERE ID=%1").arg(vehicle->ID),
            QStringLiteral("EMPLOYEE_ID"));
        if (driver.isValid() && !driver.isNull())
            PutCard(ocEmployee, ARow, edlEmployee, driver.toLongLong());
    }
    if (vehicle->HasArrayResult && !vehicle->ArrayResult.isEmpty()) {
        // A compartment picked in the vehicle list: its capacity and the vehicle's driver.
        const QHash<QString, QString> values = pairValues(vehicle->ArrayResult);
        // The values are used up by this entry. Finishing the cell again takes the compartment
        // path below, which leaves a line with a quantity alone.
        vehicle->ArrayResult.clear();
        vehicle->HasArrayResult = false;
        bool ok = false;
        const double capacity = numberOf(values.value(QStringLiteral("CAPACITY")), &ok);
        // A capacity that is no number leaves the line as it is.
        if (!ok)
            return;
        // A capacity of 0 does not wipe a quantity: 10 stays 10 when the capacity is 0, but
        // becomes 5000 when the capacity is 5000.
        if (!(Number(ocQty, ARow) != 0 && capacity == 0)) {
            SetNumber(ocQty, ARow, capacity);
            if (SessionFlag(lrPetrol))
                SetNumber(ocActQty, ARow, capacity);
        }
        bool driverOk = false;
        // The picked row's driver replaces the line's employee, also the one set above; a text
        // that is no number puts in 0.
        const qint64 driver = values.value(QStringLiteral("EMPLOYEE_ID")).toLongLong(&driverOk);
        PutCard(ocEmployee, ARow, edlEmployee, driverOk ? driver : 0);
        return;
    }
    // The total is 0 when the line already had a quantity, and then the caret does not move.
    const double total = LoadVehicleCompartments(ARow);
    if (total > 0 && SessionFlag(lrPetrol) && !grdTK->isColumnHidden(ocActQty) && !ADisableEvent)
        grdTK->GotoCell(ocActQty, ARow);
}

double TfrmStockOrder::LoadVehicleCompartments(int ARow)
{
    // Protects a quantity already entered, and keeps a vehicle cell finished twice from adding its
    // compartment lines twice.
    if (Number(ocQty, ARow) != 0)
        return 0;
    // The outer join gives a vehicle without compartments one row, and ifnull then takes the
    // vehicle's own capacity. Compartments of 4000, 6000 and 5000 entered in row 3 fill rows 3 to
    // 5 and return 15000.
    const std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(
        *Connection(), QStringLiteral("SELECT vh.EMPLOYEE_ID,vh.UNIT_ID,ifnull(vc.CAPACITY,vh.CAPACITY) AS CAPACITY FROM "
                                      "tblvehicle vh LEFT JOIN tblvehiclecapacity vc ON vh.ID=vc.VEHICLE_ID WHERE vh.ID=")
                           + IntToSqlStr(quint32(CardID(ocVehicle, ARow)), false));
    const bool petrol = SessionFlag(lrPetrol);
    double total = 0;
    int k = 0;
    for (rows->First(); !rows->Eof(); rows->Next(), ++k) {
        const int row = ARow + k;
        // The copy carries the goods, prices and other cards to the further lines. Its source
        // already holds the first compartment's values, so quantity, employee and amount are
        // written anew below.
        if (k > 0)
            grdTK->CopyRow(ARow, row, true);
        const double capacity = rows->FieldByName(QStringLiteral("CAPACITY")).AsFloat();
        SetNumber(ocQty, row, capacity);
        PutCard(ocEmployee, row, edlEmployee, rows->FieldByName(QStringLiteral("EMPLOYEE_ID")).AsInteger());
        if (petrol) {
            SetNumber(ocRateQty, row, 1);
            SetNumber(ocActQty, row, capacity);
        }
        // Each compartment's line is priced as a line typed by hand.
        const double price2 = Number(ocPrice2, row);
        SetNumber(ocAmount, row, price2 == 0 ? Number(ocPrice, row) * capacity : price2 * Number(ocActQty, row));
        total += capacity;
    }
    // More than one row read means lines were added, so line numbers and the count in the heading
    // have to be renewed.
    if (k > 1) {
        grdTK->ReOrderValue(-1);
        DoUpdateCountCodes();
    }
    // The loop has set the amounts of the added lines; this call brings the totals up to date,
    // also when the query gave no row.
    UpdateRowAmountAndTotals(ARow);
    return total;
}

void TfrmStockOrder::UpdateRowAmountAndTotals(int ARow)
{
    if (FIsLoadData)
        return;
    try {
        // Callers that pass no row mean the caret's row, and row 0 or above is taken as given.
        const int row = ARow >= 0 ? ARow : grdTK->Row();
        if (grdTK->IsDataRow(row) && grdTK->GetCellCardDetails(ocItem, row) && !LineText(row).isEmpty()) {
            // A second price, when not 0, goes with the actual quantity. Price 100 and quantity 5
            // give 500; second price 10 and actual quantity 60 give 600.
            const double price2 = Number(ocPrice2, row);
            SetNumber(ocAmount, row,
                      price2 == 0 ? Number(ocPrice, row) * Number(ocQty, row) : price2 * Number(ocActQty, row));
        }
        // The totals follow every change, also one that leaves the caret on an empty row.
        TQorDecimal total;
        // Both sums are kept as decimals and turned into doubles just for display, so rounding
        // does not build up from line to line.
        TQorDecimal qty;
        for (int r = grdTK->FixedRows(); r <= grdTK->LastDataRow(); ++r) {
            if (LineText(r).isEmpty() || !grdTK->GetCellCardDetails(ocItem, r))
                continue;
            total += grdTK->Decimals(ocAmount, r);
            qty += grdTK->Decimals(ocQty, r);
        }
        edtTotal->SetFloatValue(total.ToDouble());
        edtTotalQty->SetFloatValue(qty.ToDouble());
    } catch (...) {
        // A cell that holds no number leaves the totals as they were.
    }
}

// ------------------------------------------------------------------------------------------------
// Lines in bulk

bool TfrmStockOrder::ReplaceExistingLines()
{
    // An empty grid counts as replaced without a question.
    bool replace = true;
    if (grdTK->CountValues() > 0) {
        // With the events off, the message box taking the focus cannot set off the rules of a cell
        // still being edited.
        TQorEventsOff off(FEnableEvents);
        replace = MsgBox(QStringLiteral("Bạn có muốn xóa các mặt hàng đã có trong phiếu/chứng từ không?"), kYesNoQuestion)
                  == kYes;
    }
    if (replace) {
        TQorEventsOff off(FEnableEvents);
        grdTK->ClearRect(0, grdTK->FixedRows(), grdTK->ColCount() - 1, grdTK->RowCount() - 1);
    }
    // Must follow the clearing: FIndex becomes the last row with goods, and AddReorderLine steps
    // on from it, whichever answer was given.
    FIndex = grdTK->GetLastRow(ocItem);
    return replace;
}

bool TfrmStockOrder::RunBulkList(const char *AClass, const TQorCardDetails &ACard,
                                 const std::function<void(TfrmCoreCardList *)> &ATake)
{
    const TQorFormClass cls = FindFormClass(QString::fromLatin1(AClass));
    // A list class that is not registered gives a message and false, and ATake is not called.
    if (!cls) {
        MsgBox(NotAvailableMessage(), kError | 48);
        return false;
    }
    TQorCustomCardListForm launcher(this);
    launcher.GetParams(this, ACard, Connection());
    SetupListLauncher(launcher, false);
    launcher.OnGetFormClass = [cls](QObject *, TQorFormClass &AClassOut) { AClassOut = cls; };
    bool taken = false;
    // The rows have to be read here, while the list form still exists. The captured references
    // hold because the launcher and the modal run both end inside this method.
    launcher.OnBeforeFreeForm = [&](TfrmQorForm *AList, bool &) {
        auto *list = qobject_cast<TfrmCoreCardList *>(AList);
        // A list closed in another way than with OK hands over nothing, and the method returns
        // false.
        if (!list || list->ModalResult() != mrOk)
            return;
        taken = true;
        ATake(list);
    };
    launcher.Execute(this, QString(), true);
    return taken;
}

void TfrmStockOrder::cmdOrderClick()
{
    // A copy, so changing its command and clearing its ID and list does not touch the order's own
    // card.
    TQorCardDetails card = CardDetails();
    // Purchase orders for a receipt, customers' orders for an issue.
    card.CommandInfo.COMMAND_ID = FStockRecevie ? 38 : 43;
    card.Tag = card.CommandInfo.COMMAND_ID;
    card.ID = 0;
    card.ListIDs.clear();
    RunBulkList("TfrmTransList", card, [this](TfrmCoreCardList *AList) {
        const TQorCardDetails &chosen = AList->CardDetails();
        // Ticked orders come as a list such as "12,15"; with none ticked, the single chosen order
        // 12 becomes "12".
        const QString ids = chosen.ListIDs.isEmpty() && chosen.ID > 0 ? QString::number(chosen.ID) : chosen.ListIDs;
        // Needed because LoadOrderLines takes an empty list to mean this order's own lines.
        if (ids.isEmpty())
            return;
        const bool replace = ReplaceExistingLines();
        LoadOrderLines(ids, !replace);
        grdTK->SetIsDirty(true);
    });
}

void TfrmStockOrder::cmdRequireClick()
{
    // Tells edlInventoryFound to fill the lines itself when several goods are chosen at once;
    // PickedItemsSelected takes the mark back.
    FItemMustBuy = true;
    TQorCardDetails card = CardDetails();
    card.IsCheckAll = true;
    card.ID = 0;
    card.ListIDs.clear();
    RunBulkList("TfrmListItemOrder", card, [this](TfrmCoreCardList *AList) {
        // The answer is not needed, since FIndex already marks where the new lines go on.
        ReplaceExistingLines();
        const int added = AList->DoEnumGridRows(
            true, [this](QObject *, TQorDBGrid *AGrid, int ARow, bool) { AddReorderLine(AGrid, ARow); }, {});
        if (added > 0) {
            UpdateRowAmountAndTotals();
            DoUpdateCountCodes();
        }
    });
}

void TfrmStockOrder::AddReorderLine(TQorDBGrid *AGrid, int ARow)
{
    ++FIndex;
    // Grows the grid by exactly what is lacking: with the last data row 5 and FIndex 6, one row is
    // added.
    if (grdTK->LastDataRow() < FIndex)
        grdTK->SetRowCount(grdTK->RowCount() + FIndex - grdTK->LastDataRow());
    grdTK->SetCells(ocLine, FIndex, QString::number(FIndex - grdTK->FixedRows() + 1));
    PutCard(ocItem, FIndex, edlInventory, AGrid->CellValue(1, ARow).toLongLong());
    // The goods rules come first because they fill in catalog units and values from the line
    // above; the object, unit, quantity, price and amount of the list then overwrite them.
    EditCellDone(grdTK, ocItem, FIndex, true, true);
    // The lookup serves suppliers and customers alike, so its type has to fit the order's kind
    // before the object's ID is put in.
    edlOBJECT->SQLLookup()->SetCardType(FStockRecevie ? ctSupplier : ctCustomer);
    PutCard(ocObject, FIndex, edlOBJECT, AGrid->CellValue(9, ARow).toLongLong());
    PutCard(ocUnit, FIndex, edlUnit, AGrid->CellValue(10, ARow).toLongLong());
    // These values go in as decimals after the goods rules have run, so cmdRequireClick renews the
    // totals once the last row is added.
    grdTK->SetDecimals(ocQty, FIndex, TQorDecimal::FromVariant(AGrid->CellValue(5, ARow)));
    grdTK->SetDecimals(ocPrice, FIndex, TQorDecimal::FromVariant(AGrid->CellValue(6, ARow)));
    grdTK->SetDecimals(ocAmount, FIndex, TQorDecimal::FromVariant(AGrid->CellValue(7, ARow)));
}

void TfrmStockOrder::PickedItemsSelected(TfrmCoreCardList *AList)
{
    // A single chosen item has no comma in its list and is left to the normal entry of the cell.
    if (!AList || !AList->CardDetails().ListIDs.contains(u','))
        return;
    FItemMustBuy = false;
    // The first goods take the caret's line; the others come below it without covering a filled
    // line.
    int pickStart = 0;
    bool selecting = false;
    // Captures pickStart by reference, so a line being put sees the value it has at that moment
    // and not the 0 it began with.
    const auto put = [this, &pickStart](TQorDBGrid *AGrid, int ARow) { AddPickedItemLine(AGrid, ARow, pickStart); };
    if (PutTickedGoods(AList, grdTK, FIndex, pickStart, selecting, put) > 0) {
        DoUpdateCountCodes();
        UpdateRowAmountAndTotals();
    }
}

void TfrmStockOrder::AddPickedItemLine(TQorDBGrid *AGrid, int ARow, int APickStart)
{
    PutPickedGoodsLine(grdTK, AGrid, ARow, FIndex, APickStart, ocLine, ocItem, ocName, edlInventory, FEnableEvents);
    // Needs the goods card that the call above has put in, and leaves the caret where it is, as
    // more lines may follow.
    EditCellDone(grdTK, ocItem, FIndex, true, true);
    SetNumber(ocQty, FIndex, 1);
}

void TfrmStockOrder::edlInventoryFound(bool AFound)
{
    TQorSQLLookup *lookup = edlInventory->EditLookup();
    // Covers a failed search, an editor without a lookup and a single chosen item; none of these
    // needs more than the normal cell entry.
    if (!AFound || !lookup || !lookup->CardDetails.ListIDs.contains(u','))
        return;
    TQorCardDetails &card = lookup->CardDetails;
    if (FItemMustBuy) {
        // Every chosen goods item fills a line, from the caret's line down.
        int row = grdTK->Row();
        // Empty parts are skipped, so "12,,15," fills two lines.
        for (const QString &id : card.ListIDs.split(u',', Qt::SkipEmptyParts)) {
            // A row is added just when the fill runs past the last data row; until then it uses
            // the lines already there.
            if (row > grdTK->LastDataRow())
                grdTK->SetRowCount(grdTK->RowCount() + 1);
            // The card comes before the rules, because EditCellDone does nothing on a row whose
            // goods cell has no card.
            PutCard(ocItem, row, edlInventory, id.trimmed().toLongLong());
            EditCellDone(grdTK, ocItem, row, true, true);
            ++row;
        }
        return;
    }
    // Several goods chosen at once are lines already (the list's choice put them there).
    KeepLineUnderGoodsEditor(edlInventory, grdTK, ocItem);
}
