// Emptying, loading, checking and saving the warehouse order.
#include "sales/QorStockOrder.h"
#include "catalogs/vouchers/QorVoucherGridLines.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "catalogs/vouchers/QorVoucherSqlValues.h"
#include "catalogs/vouchers/QorVoucherRecord.h"
#include "util/QorMessageTypes.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "reports/engine/sql/QorOrderDeliveredSql.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "shell/QorTransStamps.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"
#include "util/QorUtilsDates.h"

#include <QScopeGuard>
#include <QSet>

namespace {

using voucherSql::id;
using voucherSql::quoted;

using namespace MsgType;

// Gives the SQL value for a date typed in a grid cell. A blank or whitespace-only cell becomes the
// bare word NULL, which must stay unquoted because the result is joined straight into the SET
// list.
QString cellDate(const QString &AText)
{
    return AText.trimmed().isEmpty() ? QStringLiteral("NULL") : StrDateToSqlStr(AText.trimmed(), false);
}

// The order's lines with the names of their cards and what stock vouchers have delivered of
// them; %1 is the list of orders.
QString orderLinesSql(const QString &ADelivered)
{
    // ADelivered is joined in as the subquery OD, so it has to return ORDERHEADER_ID, ITEM_ID and
    // QTY. It goes in before the caller's .arg, so any %1 inside it would be replaced by the order
    // ids too. OBJECT_ID is joined to customers, suppliers and employees at once; the loader picks
    // the right pair of columns by OBJECTTYPE_ID.
    return QStringLiteral(
               "SELECT DISTINCT tblorderdetails.*, tblunit.NAME AS NUNIT, tblunit_1.NAME AS NUNIT1, tbljob.CODE AS CJOB, "
               "tbljob.NAME AS NJOB, tblstock.CODE AS CSTOCK, tblstock.NAME AS NSTOCK, tblstock_2.CODE AS CSTOCKISSUE, "
               "tblstock_2.NAME AS NSTOCKISSUE, tblexpense.CODE AS CEXPENSE, tblexpense.NAME AS NEXPENSE, "
               "tblinventory.CODE AS CINVENTORY, tblinventory.NAME AS NINVENTORY, tblinventory.SPECIFICATION, "
               "tblinventory.COS_ID, tblinventory.TAX_ID, tblinventory.IMPORTTAX_ID, tblinventory.EXCISETAX_ID, "
               "tblinventory.MIN_IN_STOCK, tblinventory.PURCHASEPRICE, tblinventory.SALEPRICE AS ISALEPRICE, "
               "tblinventory.PURCHASEACCOUNT_ID, tblinventory.COSACCOUNNT_ID, tblinventory.INCOMEACCOUNT_ID, "
               "tblinventory.SALERETURNACCOUNT_ID, tblaccount.CODE AS CDEBITACCOUNT, tblaccount.NAME AS NDEBITACCOUNT, "
               "tblaccount_2.CODE AS CCREDITACCOUNT, tblaccount_2.NAME AS NCREDITACCOUNT, tblvehicle.CODE AS CVEHICLE, "
               "tblvehicle.NAME AS NVEHICLE, TRIM(CONCAT(IFNULL(tblemployee.LASTNAME,''),' ',IFNULL(tblemployee.NAME,''))) "
               "AS NEMP, tblemployee.CODE AS CEMP, tblcustomer.NAME AS NCUS, tblcustomer.CODE AS CCUS, tblsupplier.NAME AS "
               "NSUP, tblsupplier.CODE AS CSUP, TRIM(CONCAT(IFNULL(tblemployee_2.LASTNAME,''),' ',IFNULL(tblemployee_2.NAME,"
               "''))) AS NEPL, tblemployee_2.CODE AS CEPL, tbldepartment.NAME AS NDEPT, tbldepartment.CODE AS CDEPT, "
               "oh.SHIPADDRESS, lc.NAME AS LOCATION_NAME, uc.RATE, uc2.RATE AS RATE2, OD.QTY AS QTY2 "
               "FROM tblorderdetails "
               "LEFT OUTER JOIN tblunit ON tblunit.ID = tblorderdetails.UNIT_ID "
               "LEFT OUTER JOIN tblunit tblunit_1 ON tblunit_1.ID = tblorderdetails.UNIT2_ID "
               "LEFT OUTER JOIN tbljob ON tbljob.ID = tblorderdetails.JOB_ID "
               "LEFT OUTER JOIN tblstock ON tblstock.ID = tblorderdetails.STOCK_ID "
               "LEFT OUTER JOIN tblstock tblstock_2 ON tblstock_2.ID = tblorderdetails.STOCK_ID "
               "LEFT OUTER JOIN tblinventory tblexpense ON tblexpense.ID = tblorderdetails.EXPENSESOBJECT_ID "
               "LEFT OUTER JOIN tblinventory ON tblinventory.ID = tblorderdetails.ITEM_ID "
               "LEFT OUTER JOIN tblaccount ON tblaccount.ID = tblorderdetails.DEBITACCOUNT_ID "
               "LEFT OUTER JOIN tblaccount tblaccount_2 ON tblaccount_2.ID = tblorderdetails.CREDITACCOUNT_ID "
               "LEFT OUTER JOIN tblvehicle ON tblvehicle.ID = tblorderdetails.VEHICLE_ID "
               "LEFT OUTER JOIN tblemployee ON tblemployee.ID = tblorderdetails.EMPLOYEE_ID "
               "LEFT OUTER JOIN tblcustomer ON tblcustomer.ID = tblorderdetails.OBJECT_ID "
               "LEFT OUTER JOIN tblsupplier ON tblsupplier.ID = tblorderdetails.OBJECT_ID "
               "LEFT OUTER JOIN tblemployee tblemployee_2 ON tblemployee_2.ID = tblorderdetails.OBJECT_ID "
               "LEFT OUTER JOIN tbldepartment ON tbldepartment.ID = tblorderdetails.DEPARTMENT_ID "
               "LEFT OUTER JOIN tblorderheader oh ON oh.ID = tblorderdetails.INVOICEHEADER_ID "
               "LEFT OUTER JOIN tbllocation lc ON lc.ID = tblorderdetails.LOCATION_ID "
               "LEFT OUTER JOIN tblunitcalc uc ON uc.ITEM_ID = tblorderdetails.ITEM_ID AND uc.UNIT2_ID = tblorderdetails.UNIT_ID "
               "LEFT OUTER JOIN tblunitcalc uc2 ON uc2.ITEM_ID = tblorderdetails.ITEM_ID AND uc2.UNIT2_ID = "
               "tblorderdetails.UNIT2_ID "
               "LEFT JOIN (")
        + ADelivered
        + QStringLiteral(") OD ON OD.ORDERHEADER_ID = oh.ID AND tblorderdetails.ITEM_ID = OD.ITEM_ID "
                         "WHERE tblorderdetails.INVOICEHEADER_ID IN (%1) ORDER BY tblorderdetails.LINE");
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Emptying and loading

void TfrmStockOrder::DoClear()
{
    try {
        // An order being edited keeps its number; a new one gets the placeholder, which is the
        // text DoRecordData later hands to DrawVoucherNumber.
        if (!IsEdit())
            edtCODE->setText(QStringLiteral("#AutoCode"));
        memNAME->setPlainText(FsName);
        edtTotal->clear();
        edtTotalQty->clear();
        ClearVoucherLines(grdTK, FEnableEvents);
        // Runs after the lines are cleared, so that the count is taken from the emptied grid.
        DoUpdateCountCodes();
        grdTK->GotoCell(ocItem, grdTK->FixedRows());
    } catch (const std::exception &error) {
        // The error is raised again as qor::Error with just its message; the original exception
        // type is lost to callers.
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

void TfrmStockOrder::DoLoadLastDate()
{
    // A new order starts on the remembered day, else today, as the other vouchers do: an empty
    // date only stops the save.
    dedBILLDATE->SetValue(InfoFile ? NewVoucherDate(*InfoFile, ssThisInvoice, QStringLiteral("BILLDATE"))
                                   : NewVoucherDate(QDate::currentDate()));
    // DoLoadData makes the same call for a stored order, so both ways of opening the form set the
    // column widths.
    DoGetWidthColumns(grdTK, 5);
}

// Remembers the date and the stock for the next order. Without a settings file nothing is kept.
// The date goes in as a day number under the section and key that DoLoadLastDate reads, so the two
// must change together.
void TfrmStockOrder::DoSaveLastValues()
{
    if (!InfoFile)
        return;
    InfoFile->WriteFloat(ssThisInvoice, QStringLiteral("BILLDATE"), SettingsDayNumber(dedBILLDATE->Value()));
    InfoFile->WriteInteger(ssThisInvoice, QStringLiteral("STOCK"), int(ebtStock->SQLLookup()->ID()));
}

// Returns true only when a stored order has been put on the form; false means the form was set up
// for a new one. A failure while reading leaves as an exception, not as false.
bool TfrmStockOrder::DoLoadData()
{
    // The order of the tests matters: RowData() is checked for null before IsEmpty() is called on
    // it.
    if (!IsEdit() || GetCardID() <= 0 || !RowData() || RowData()->IsEmpty()) {
        DoSetupOrderScreen();
        DoLoadLastDate();
        return false;
    }
    try {
        dac::DataSet &row = *RowData();
        const auto field = [&row](const char *AName) { return row.FieldByName(QString::fromLatin1(AName)); };
        // The link must be known before LoadOrderLines runs, because a value above 0 makes that
        // method read the linked document's lines instead of this order's own.
        FLinkID = field("INVOICELINK_ID").AsInteger();
        TransTypeID = field("TRANSTYPE_ID").AsInteger();
        DoSetupOrderScreen();
        DoGetWidthColumns(grdTK, 5);
        edtCODE->setText(field("CODE").AsString());
        // A missing date is shown as an empty one, and DoRecordData turns an empty date back into
        // NULL.
        const QDateTime bill = field("BILLDATE").AsDateTime();
        dedBILLDATE->SetValue(bill.isValid() ? bill.date() : QDate());
        ebtStock->SQLLookup()->SetID(field("STOCK_ID").AsInteger());
        FIsInactive = field("INACTIVE").AsInteger() != 0;
        cbInvoiceStatus->SQLLookup()->SetID(field("STATUS_ID").AsInteger());
        memNAME->setPlainText(field("NAME").AsString());
        // The blank list stands for the order itself or its link, and false replaces what the grid
        // holds.
        LoadOrderLines(QString(), false);
        // A linked order shows its voucher's lines and never writes them.
        grdTK->setEnabled(FLinkID == 0);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

// Fills the grid from the lines of one or more orders. A blank AIDs means the linked document if
// there is one, else this order. With AAppend the lines already in the grid stay and the new ones
// follow them; otherwise the grid is cleared first.
void TfrmStockOrder::LoadOrderLines(const QString &AIDs, bool AAppend)
{
    TQorConnection &cnn = *Connection();
    // With FLinkID 40 and card 12 the lines of 40 are read; with FLinkID 0 those of 12.
    const qint64 own = FLinkID > 0 ? FLinkID : GetCardID();
    const QString ids = SqlIdList(AIDs.trimmed().isEmpty() ? QString::number(own) : AIDs);
    // Leaves before the grid is touched, so an unusable list keeps the present lines; an empty IN
    // () would not be valid SQL either.
    if (ids.isEmpty())
        return;
    TQorReportVars vars;
    // The delivered quantities are asked for the same orders as the lines, so that the join in
    // orderLinesSql can match them.
    vars.ORDERHEADER_ID.ListIDs = ids;
    int row = grdTK->FixedRows();
    if (AAppend) {
        // Appending starts below the last row that has goods: if that is row 3, the first new line
        // goes into row 4.
        row = grdTK->GetLastRow(ocItem) + 1;
    } else {
        ClearVoucherLines(grdTK, FEnableEvents);
    }
    // Marks the filling as a load, not as typing by the user. The guard below takes the mark away
    // even when the query raises.
    FIsLoadData = true;
    grdTK->SetFloatFormat(QStringLiteral("%2.4n"));
    // Runs when the method ends, also by an exception. The currency format therefore comes back
    // only after the totals at the end have been worked out.
    const auto restore = qScopeGuard([this] {
        FIsLoadData = false;
        grdTK->SetFloatFormat(CurrencyFormatStr(true));
    });
    const std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(
        cnn, orderLinesSql(GetOrderDeliveredQtySQL(vars, 0, QStringLiteral("HD3"), QStringLiteral("PD3"))).arg(ids));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const auto f = [&rows](const char *AName) { return rows->FieldByName(QString::fromLatin1(AName)); };
        const int item = f("ITEM_ID").AsInteger();
        // A line without goods is passed over and row does not move on, so no gap appears in the
        // grid.
        if (item <= 0)
            continue;
        // Adds just the rows that are short: with row 11 and a last data row of 10, RowCount grows
        // by 1.
        if (row > grdTK->LastDataRow())
            grdTK->SetRowCount(grdTK->RowCount() + row - grdTK->LastDataRow());
        // The number shown comes from the grid position, not from the stored LINE, so appended
        // lines go on counting from those above them.
        grdTK->SetCells(ocLine, row, QString::number(row - grdTK->FixedRows() + 1));
        const TQorCardDetails goods = LineGoodsCard(edlInventory->SQLLookup()->CardDetails, item,
                                                    f("CINVENTORY").AsString(), f("NINVENTORY").AsString());
        PutCard(ocItem, row, goods, goods.CODE);

        TQorItemInfo info;
        // DetailID ties the grid row to its stored line: WriteLines updates a line when this ID
        // and the goods are both found in the order being saved. A line brought in from another
        // order is not among those rows and is inserted.
        info.DetailID = info.OldDetailID = f("ID").AsInteger();
        info.ItemID = info.OldItemID = info.PrevItem = item;
        info.UNIT_ID = f("UNIT_ID").AsInteger();
        info.UNIT2_ID = f("UNIT2_ID").AsInteger();
        ReadLineGoodsFacts(cnn, *rows, info);
        // Set after ReadLineGoodsFacts, so the cost stored on the line stands whatever that call
        // left there. For a quantity of 3 at 2.5 the total cost is 7.5.
        info.UnitCost = f("UNITCOST").AsFloat();
        info.TotalCost = f("QTY").AsFloat() * info.UnitCost;
        info.QTY_OLD = f("QTY").AsFloat();
        info.UnitCalc.Item_ID = item;
        info.UnitCalc.Unit_ID = info.UNIT_ID;
        info.UnitCalc.Unit2_ID = info.UNIT2_ID;
        info.UnitCalc.RATE = f("RATE").AsFloat();
        grdTK->SetCellData<TQorItemInfo>(ocItem, row, info);

        // Built from the goods card and its specification, not from the NAME stored on the line.
        // "Pipe" with "10 mm" gives "Pipe - 10 mm"; without a name the specification stands alone,
        // with no dash.
        QString name = f("NINVENTORY").AsString();
        const QString spec = f("SPECIFICATION").AsString();
        if (!spec.isEmpty())
            name += (name.isEmpty() ? QString() : QStringLiteral(" - ")) + spec;
        grdTK->SetCells(ocName, row, name);

        const int objectType = f("OBJECTTYPE_ID").AsInteger();
        const int objectID = f("OBJECT_ID").AsInteger();
        // The same OBJECT_ID may match a customer, a supplier and an employee in the query, so the
        // type decides which columns count: type 2 reads CSUP and NSUP. For other types the cell
        // is left alone.
        if (objectID > 0 && objectType >= 1 && objectType <= 3) {
            const char *suffix = objectType == 1 ? "CUS" : objectType == 2 ? "SUP" : "EPL";
            const QString code = f((QByteArray("C") + suffix).constData()).AsString();
            const QString text = f((QByteArray("N") + suffix).constData()).AsString();
            PutCard(ocObject, row,
                    FoundCard(ObjectTypeToCardType(static_cast<TQorObjectType>(objectType)), objectID, code, text), text);
        }
        // Puts one card into the current row. An ID of 0 or less leaves the cell as it is. ACode
        // is null for units and locations, for which the query brings no code, and AShowName
        // chooses whether the name or the code is displayed.
        const auto card = [&](int ACol, TQorCardType AType, const char *AID, const char *ACode, const char *AName,
                              bool AShowName) {
            const int cardID = f(AID).AsInteger();
            if (cardID <= 0)
                return;
            const TQorCardDetails found =
                FoundCard(AType, cardID, ACode ? f(ACode).AsString() : QString(), f(AName).AsString());
            PutCard(ACol, row, found, AShowName ? found.NAME : found.CODE);
        };
        card(ocDept, ctDepartment, "DEPARTMENT_ID", "CDEPT", "NDEPT", false);
        card(ocEmployee, ctEmployee, "EMPLOYEE_ID", "CEMP", "NEMP", true);
        card(ocUnit, ctUnit, "UNIT_ID", nullptr, "NUNIT", true);
        card(ocUnit2, ctUnit, "UNIT2_ID", nullptr, "NUNIT1", true);
        card(ocStock, ctStock, "STOCK_ID", "CSTOCK", "NSTOCK", false);
        card(ocJob, ctJob, "JOB_ID", "CJOB", "NJOB", false);
        card(ocExpenseObject, ctInventory, "EXPENSESOBJECT_ID", "CEXPENSE", "NEXPENSE", false);
        card(ocVehicle, ctVehicle, "VEHICLE_ID", "CVEHICLE", "NVEHICLE", false);
        card(ocLocation, ctLocation, "LOCATION_ID", nullptr, "LOCATION_NAME", true);
        const auto number = [&](int ACol, const char *AName) {
            grdTK->SetDecimals(ACol, row, TQorDecimal::FromDouble(f(AName).AsFloat()));
        };
        // These pairs of grid column and table field are written back by WriteLines; a change to
        // one side needs the same change on the other.
        number(ocRateQty, "RATEQTY");
        number(ocActQty, "ACTQTY");
        number(ocPrice2, "ITEMSAMOUNT2");
        number(ocQty, "QTY");
        number(ocPrice, "ITEMSAMOUNT");
        number(ocAmount, "AMOUNT");
        number(ocQtyLoss, "QTY_LOSS");
        grdTK->SetCells(ocPackage, row, f("PACKAGE").AsString());
        // Without an expiry date the cell is not filled, and cellDate later stores an empty cell
        // as NULL.
        const QDateTime expiry = f("EXPIREDDATE").AsDateTime();
        if (expiry.isValid())
            grdTK->SetCells(ocExpiredDate, row, CellDateText(expiry.date()));
        const QString note = f("NOTEITEM").AsString();
        // A line without its own note shows the order's shipping address. From then on it is
        // ordinary cell text, so the next writing of the lines stores it as NOTEITEM.
        grdTK->SetCells(ocNote, row, note.isEmpty() ? f("SHIPADDRESS").AsString() : note);
        // Ordered less delivered: 10 ordered and 4 delivered leave 6. Nothing holds the result at
        // zero, so 12 delivered against 10 gives -2. Subtracting as decimals avoids binary
        // rounding remainders.
        grdTK->SetDecimals(ocUndelivered, row,
                           TQorDecimal::FromDouble(f("QTY").AsFloat()) - TQorDecimal::FromDouble(f("QTY2").AsFloat()));
        ++row;
    }
    grdTK->GotoCell(ocItem, grdTK->FixedRows());
    // After the loop row points just past the last loaded line. If that is beyond the grid, one
    // more row is added, so an empty line remains for typing.
    if (row > grdTK->LastDataRow())
        grdTK->SetRowCount(grdTK->RowCount() + 1);
    // Cleared here and not left to the guard, so that the totals and the count are worked out with
    // loading already over.
    FIsLoadData = false;
    UpdateRowAmountAndTotals();
    DoUpdateCountCodes();
}

// ------------------------------------------------------------------------------------------------
// Checks

bool TfrmStockOrder::DoCheckData()
{
    // The general voucher checks come first; the posting check runs only if they pass.
    return TfrmCustomInvoice::DoCheckData() &&
           CheckVoucherPostable(*Connection(), TransTypeID, FIsInactive, edtCODE->text(), dedBILLDATE);
}

// ------------------------------------------------------------------------------------------------
// Saving

int TfrmStockOrder::StoredStatus(qint64 AID) const
{
    // Asks the database, not the loaded row, so a status changed since the form was opened is
    // seen. A missing order and a NULL status both count as 0.
    const QVariant status = GetSqlValue(*Connection(), QStringLiteral("SELECT STATUS_ID FROM `%1` WHERE ID=%2")
                                                           .arg(SqlIdent(CardDetails().TABLENAME))
                                                           .arg(AID));
    return status.isValid() && !status.isNull() ? status.toInt() : 0;
}

// Hands RecordVoucher two steps: write stores the header and then the lines, and the second
// callback sets the status. A false from write means that the header or the lines could not be
// stored.
bool TfrmStockOrder::DoRecordData()
{
    TQorConnection &cnn = *Connection();
    const auto write = [&](TVoucherRecord &ARecord) {
        // The number is drawn first because both the CODE column and the default name need it.
        InvoiceCODE = DrawVoucherNumber(*this, edtCODE->text());
        QString name = memNAME->toPlainText();
        // An empty description is made from the kind of order and its number: a receiving order
        // numbered N5 becomes "Lệnh nhập số: [N5]".
        if (name.isEmpty())
            name = (FStockRecevie ? QStringLiteral("Lệnh nhập số: [") : QStringLiteral("Lệnh xuất số: [")) + InvoiceCODE
                + u']';
        // An invalid date and the editor's own null date both become NULL. The one value serves
        // BILLDATE and POSTEDDATE alike.
        const QDate day = dedBILLDATE->Value();
        const QString date = day.isValid() && day != TQorDateEdit::NullDate()
                                 ? DateToSqlStr(QDateTime(day, QTime(0, 0)), false)
                                 : QStringLiteral("NULL");
        // ITEMSAMOUNT is taken from the total shown on the form, not summed again from the lines,
        // so the total must be up to date before saving. The currency is the session's, with a
        // fixed rate of 1.
        const QStringList set{QStringLiteral("CODE = ") + quoted(InvoiceCODE),
                              QStringLiteral("BILLDATE = ") + date,
                              QStringLiteral("POSTEDDATE = ") + date,
                              QStringLiteral("NAME = ") + quoted(name),
                              QStringLiteral("STOCK_ID = ") + id(ebtStock->SQLLookup()->ID()),
                              QStringLiteral("TRANSTYPE_ID = ") + id(TransTypeID),
                              QStringLiteral("CURRENCY_ID = ") + id(SessionInfo[lrCurrencyID].toLongLong()),
                              QStringLiteral("RATE = 1"),
                              QStringLiteral("ITEMSAMOUNT = ") + VoucherSqlNumber(edtTotal->FloatValue()),
                              QStringLiteral("SCREENTYPE_ID = ") + QString::number(FStockRecevie ? 17 : 18),
                              QStringLiteral("INVOICELINK_ID = ") + id(FLinkID)};
        // The header goes before the lines, which need ARecord.ID as their INVOICEHEADER_ID.
        // DoChangeHeaderSQL gets the statement by reference and may alter it.
        if (!WriteRecordedHeader(
                *this, SqlIdent(CardDetails().TABLENAME), set, ARecord, [this](QString &ASql) { DoChangeHeaderSQL(ASql); },
                [this] { DoSaveLastValues(); }))
            return false;
        // Untouched lines are not rewritten when only the header changed. A linked order has its
        // grid disabled by DoLoadData, so its lines are passed over here even if marked as
        // changed.
        if (grdTK->isEnabled() && grdTK->IsDirty()) {
            if (!WriteLines(ARecord.ID, !ARecord.Stored))
                return false;
            FPrintAfterCommit = CopiesOnSaving(cnn, TransTypeID, ARecord.Stored);
        }
        return true;
    };
    // The status is written only when it changes: choosing the same one again leaves the order
    // and its history as they are.
    return RecordVoucher(*this, FPrintAfterCommit, FStatusOnlyShown, write, [&](const TVoucherRecord &ARecord) {
        const int status = int(cbInvoiceStatus->SQLLookup()->ID());
        // A new order goes straight to setting the status, without asking for a stored one. For a
        // stored order with status 3, choosing 3 again ends here with false and SetTransStatus is
        // not called.
        return (!ARecord.Stored || StoredStatus(ARecord.ID) != status) &&
               SetTransStatus(cnn, CardDetails(), int(ARecord.ID), status, false);
    });
}

// Brings the stored lines into step with the grid: first deletes those that are gone, then updates
// or inserts the rest in grid order. False can come after lines were already deleted or written,
// so the caller must then give up the whole save.
bool TfrmStockOrder::WriteLines(qint64 AID, bool ANew)
{
    TQorConnection &cnn = *Connection();
    const QString table = QStringLiteral("tblorderdetails");
    QStringList items;
    QStringList details;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        const TQorItemInfo *info = LineInfo(row);
        // Only rows with text and real goods count as kept. A row without line data is listed with
        // detail 0.
        if (LineText(row).isEmpty() || CardID(ocItem, row) <= 0)
            continue;
        items << QString::number(CardID(ocItem, row));
        details << QString::number(info ? info->DetailID : 0);
    }
    if (!ANew) {
        // Lines no longer in the grid go; a grid without goods empties the order.
        cnn.ExecuteDirect(items.isEmpty()
                              ? QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2").arg(table).arg(AID)
                              : QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2 AND (ITEM_ID NOT IN (%3) OR ID NOT "
                                               "IN (%4))")
                                    .arg(table)
                                    .arg(AID)
                                    .arg(SqlIdList(items.join(u',')), SqlIdList(details.join(u','))));
    }
    // Read after the deletion, so it holds just the lines that survived it. For a new order it
    // stays empty and every line is inserted.
    QSet<QPair<int, int>> storedLines;
    if (!ANew && !items.isEmpty()) {
        const auto rows = ExecuteOrRaise(cnn, QStringLiteral("select * from `%1` where INVOICEHEADER_ID=%2 AND ITEM_ID IN (%3)")
                                                  .arg(table)
                                                  .arg(AID)
                                                  .arg(SqlIdList(items.join(u','))));
        for (rows->First(); !rows->Eof(); rows->Next())
            storedLines.insert({rows->FieldByName(QStringLiteral("ID")).AsInteger(),
                                rows->FieldByName(QStringLiteral("ITEM_ID")).AsInteger()});
    }
    int line = 0;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (LineText(row).isEmpty() || !grdTK->GetCellCardDetails(ocItem, row))
            continue;
        const TQorItemInfo *info = LineInfo(row);
        // A code that names no goods is refused here: the line would be stored without its goods.
        if (!info || info->ItemID <= 0 || CardID(ocItem, row) <= 0) {
            MsgBox(QStringLiteral("Lỗi tại mã hàng \"%1\". Bạn hãy kiểm tra lại.").arg(LineText(row)), kError);
            return false;
        }
        ++line;
        const bool update = storedLines.contains({info->DetailID, info->ItemID});
        QStringList set{QStringLiteral("LINE = ") + QString::number(line),
                        QStringLiteral("ITEM_ID = ") + id(info->ItemID),
                        QStringLiteral("NAME = ") + quoted(grdTK->Cells(ocName, row).trimmed()),
                        QStringLiteral("UNIT_ID = ") + id(CardID(ocUnit, row)),
                        QStringLiteral("QTY = ") + VoucherSqlNumber(Number(ocQty, row)),
                        QStringLiteral("ITEMSAMOUNT = ") + VoucherSqlNumber(Number(ocPrice, row)),
                        QStringLiteral("ITEMSAMOUNT2 = ") + VoucherSqlNumber(Number(ocPrice2, row)),
                        QStringLiteral("AMOUNT = ") + VoucherSqlNumber(Number(ocAmount, row))};
        if (grdTK->GetCellCardDetails(ocUnit2, row))
            set << QStringLiteral("UNIT2_ID = ") + id(CardID(ocUnit2, row))
                << QStringLiteral("RATEQTY = ") + VoucherSqlNumber(Number(ocRateQty, row))
                << QStringLiteral("ACTQTY = ") + VoucherSqlNumber(Number(ocActQty, row));
        // The type is taken from the card in the cell, so it always belongs to the ID stored
        // beside it. An empty cell gives ID 0, and the test on objectID keeps the null pointer
        // from being read.
        const TQorCardDetails *object = grdTK->GetCellCardDetails(ocObject, row);
        const int objectID = object ? object->ID : 0;
        set << QStringLiteral("DEPARTMENT_ID = ") + id(CardID(ocDept, row))
            << QStringLiteral("STOCK_ID = ") + id(CardID(ocStock, row))
            << QStringLiteral("VEHICLE_ID = ") + id(CardID(ocVehicle, row))
            << QStringLiteral("EMPLOYEE_ID = ") + id(CardID(ocEmployee, row))
            << QStringLiteral("OBJECTTYPE_ID = ") + id(objectID > 0 ? CardTypeToObjectType(object->CardType) : 0)
            << QStringLiteral("OBJECT_ID = ") + id(objectID)
            << QStringLiteral("JOB_ID = ") + id(CardID(ocJob, row))
            << QStringLiteral("EXPENSESOBJECT_ID = ") + id(CardID(ocExpenseObject, row))
            << QStringLiteral("QTY_LOSS = ") + VoucherSqlNumber(Number(ocQtyLoss, row))
            << QStringLiteral("PACKAGE = ") + VoucherSqlOptionalText(grdTK->Cells(ocPackage, row))
            << QStringLiteral("EXPIREDDATE = ") + cellDate(grdTK->Cells(ocExpiredDate, row))
            << QStringLiteral("LOCATION_ID = ") + id(CardID(ocLocation, row))
            << QStringLiteral("NOTEITEM = ") + VoucherSqlOptionalText(grdTK->Cells(ocNote, row))
            << QStringLiteral("INVOICEHEADER_ID = ") + QString::number(AID);
        QString sql = VoucherRowSql(table, update, set) + QStringLiteral("\r\n");
        // Naming the order as well as the line keeps an update from reaching a line of another
        // order. An insert has no WHERE part.
        if (update)
            sql += QStringLiteral("WHERE INVOICEHEADER_ID=%1 AND ID=%2").arg(AID).arg(info->DetailID);
        // Called once the statement is complete, WHERE part included, and just before it is run.
        DoChangeDetailSQL(int(AID), row, sql);
        // A line that reaches no row (its stored line gone meanwhile) fails the save: the order
        // would otherwise be committed without it.
        const int changed = cnn.ExecuteDirect(sql);
        if (std::max(changed, cnn.RowsMatched()) <= 0)
            return false;
    }
    return true;
}

void TfrmStockOrder::DoAfterCommit(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    // The renumbering looks among the orders of this kind.
    const int type = TransTypeID;
    // The type is lent to the base method for this one call, 25 for receiving and 26 for issuing.
    // The order's own type must come back afterwards, since saving and printing use it.
    TransTypeID = FStockRecevie ? 25 : 26;
    TfrmCustomInvoice::DoAfterCommit(ASender, ACardDetails);
    TransTypeID = type;
}

void TfrmStockOrder::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    // The lines are now stored, so another save without changes in the grid will leave them alone.
    grdTK->SetIsDirty(false);
    // The ID is copied into the printing callback, so the copies are of the order just saved.
    const int order = int(GetCardID());
    // Printing follows the commit: a failed print never takes the order back.
    VoucherAfterCommit(FStatusOnlyShown, cbInvoiceStatus->Text(), FPrintAfterCommit, [this, order](int ACopies) {
        PrintVoucherNote(Connection(), CardDetails(), FInvoiceKind, apPrint, TransTypeID, order, false, ACopies);
    });
    TfrmCustomInvoice::DoAfterRecord(ASender, ACardDetails);
}
