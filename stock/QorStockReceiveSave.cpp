// Emptying, loading, checking and saving the stock voucher.
#include "stock/QorStockReceive.h"
#include "catalogs/vouchers/QorVoucherGridLines.h"
#include "catalogs/vouchers/QorVoucherLineStores.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "catalogs/vouchers/QorVoucherSqlValues.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "db/QorCodes.h"
#include "db/QorCostItems.h"
#include "db/QorCostRecalc.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "shell/QorTransStamps.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "catalogs/vouchers/QorVoucherRecord.h"
#include "stock/QorMoneyVoucherParts.h"
#include "util/SqlGuards.h"
#include "util/QorUtilsDates.h"

#include <QHash>
#include <QLabel>
#include <QSet>

namespace {

using voucherSql::id;
using voucherSql::quoted;

using namespace MsgType;

bool option(int ASlot)
{
    return SessionInfo[ASlot].toInt() != 0;
}

// Takes plain character names so that FillLineDetails can build a column name from a prefix.
dac::Field stockLineField(dac::DataSet &ARow, const char *AName)
{
    return ARow.FieldByName(QString::fromLatin1(AName));
}

// The stored lines of ALines matching AWhere with the names of their cards; the lines drive the
// query, so that a line without a unit is shown and kept.
QString stockLinesSql(const QString &ALines, const QString &AWhere)
{
    // The table name replaces each %0 before AWhere is added, so AWhere is not touched by it.
    // Customers, suppliers and employees are all joined on the same OBJECT_ID, so more than one
    // may match by number; FillLineDetails picks by OBJECTTYPE_ID. Ordering by ID after LINE keeps
    // lines with equal numbers in a steady order.
    return QStringLiteral(
               "SELECT DISTINCT %0.*, tblunit.NAME AS NUNIT, tblunit_1.NAME AS NUNIT1, tbljob.CODE AS CJOB, tbljob.NAME AS NJOB, "
               "tblstockessue.CODE AS CSTOCKISSUE, tblstockessue.NAME AS NSTOCKISSUE, tblstock.CODE AS CSTOCK, tblstock.NAME AS "
               "NSTOCK, tblexpense.CODE AS CEXPENSE, tblexpense.NAME AS NEXPENSE, tblinventory.CODE AS CINVENTORY, "
               "tblinventory.NAME AS NINVENTORY, tblinventory.SPECIFICATION, tblinventory.COS_ID, tblinventory.TAX_ID, "
               "tblinventory.IMPORTTAX_ID, tblinventory.EXCISETAX_ID, tblinventory.MIN_IN_STOCK, tblinventory.PURCHASEPRICE, "
               "tblinventory.SALEPRICE AS ISALEPRICE, tblinventory.PURCHASEACCOUNT_ID, tblinventory.COSACCOUNNT_ID, "
               "tblinventory.INCOMEACCOUNT_ID, tblinventory.SALERETURNACCOUNT_ID, tblaccount.CODE AS CDEBITACCOUNT, "
               "tblaccount.NAME AS NDEBITACCOUNT, tblaccount_2.CODE AS CCREDITACCOUNT, tblaccount_2.NAME AS NCREDITACCOUNT, "
               "tblvehicle.CODE AS CVEHICLE, tblvehicle.NAME AS NVEHICLE, lc.NAME AS LOCATION_NAME, uc.RATE, uc2.RATE AS RATE2 , "
               "tblcustomer.NAME AS NCUS, tblcustomer.CODE AS CCUS , tblsupplier.NAME AS NSUP, tblsupplier.CODE AS CSUP, "
               "tblemployee.NAME AS NEMP, tblemployee.CODE AS CEMP FROM %0 LEFT OUTER JOIN tblunit ON tblunit.ID = %0.UNIT_ID "
               "LEFT OUTER JOIN tbljob ON tbljob.ID = %0.JOB_ID LEFT OUTER JOIN tblunit tblunit_1 ON tblunit_1.ID = %0.UNIT2_ID "
               "LEFT OUTER JOIN tblstock tblstock ON tblstock.ID = %0.STOCK_ID LEFT OUTER JOIN tblstock tblstockessue ON "
               "tblstockessue.ID = %0.STOCKISSUE_ID LEFT OUTER JOIN tblinventory tblexpense ON tblexpense.ID = "
               "%0.EXPENSESOBJECT_ID LEFT OUTER JOIN tblinventory ON tblinventory.ID = %0.ITEM_ID LEFT OUTER JOIN tblaccount ON "
               "tblaccount.ID = %0.DEBITACCOUNT_ID LEFT OUTER JOIN tblaccount tblaccount_2 ON tblaccount_2.ID = "
               "%0.CREDITACCOUNT_ID LEFT OUTER JOIN tblvehicle ON tblvehicle.ID = %0.VEHICLE_ID LEFT OUTER JOIN tblunitcalc uc  "
               "ON tblinventory.ID = uc.ITEM_ID AND %0.UNIT_ID = uc.UNIT2_ID  LEFT OUTER JOIN tblunitcalc uc2  ON tblinventory.ID "
               "= uc2.ITEM_ID AND %0.UNIT2_ID = uc2.UNIT2_ID  LEFT OUTER JOIN tbllocation lc ON lc.ID = %0.LOCATION_ID LEFT "
               "OUTER JOIN tblcustomer ON %0.OBJECT_ID = tblcustomer.ID LEFT OUTER JOIN tblsupplier ON %0.OBJECT_ID = "
               "tblsupplier.ID LEFT OUTER JOIN tblemployee ON %0.OBJECT_ID = tblemployee.ID ")
               .replace(QStringLiteral("%0"), ALines) +
           AWhere + QStringLiteral(" ORDER BY %1.LINE, %1.ID;").arg(ALines);
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Emptying and loading

void TfrmStockReceive::DoClear()
{
    // A standard exception raised while emptying the form leaves as qor::Error with the same text,
    // as it does from DoLoadData.
    try {
        // An edited voucher keeps its number. The description below is built from this box, so the
        // code has to be set first.
        if (!IsEdit())
            edtCODE->setText(QStringLiteral("#AutoCode"));
        ebtOrderID->SQLLookup()->SetID(0);
        memNAME->setPlainText(VoucherDescription(FsName, QString(), edtCODE->text(), true));
        edtS_P_PERSON->clear();
        ebtOBJECT_ID->SQLLookup()->SetID(0);
        ebtOBJECT_ID->setToolTip(QStringLiteral("Nhập tên đối tượng. Nhấn phím TAB/F4 để tìm."));
        memOBJECTNAME->clear();
        memADDRESS->clear();
        ebtS_P_PERSON_ID->SQLLookup()->SetID(0);
        edtTotal->clear();
        edtTotalQty->clear();
        ClearVoucherLines(grdTK, FEnableEvent);
        // FComments also holds the comment on the cost column's heading, which belongs to no line.
        // It is read before the clearing and put back after it.
        const QString costComment = CellComment(scUnitCost, 0);
        FComments.clear();
        SetCellComment(scUnitCost, 0, costComment);
        UpdateCodeCountCaption();
        // The lines are gone, so no row may still count as the scanned one.
        FScannedRow = -1;
        GotoFirstVoucherLine(grdTK, scItem);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

bool TfrmStockReceive::DoLoadData()
{
    // Returns false when there is no stored voucher to show. The screen is still arranged for its
    // type, and the values last used are loaded as a starting point.
    if (!IsEdit() || GetCardID() <= 0 || !RowData() || RowData()->IsEmpty()) {
        DoSetupScreenByTransTypeID();
        DoLoadInvoiceInfo();
        DoGetWidthColumns(grdTK, 2);
        ApplyOptionColumns();
        return false;
    }
    try {
        dac::DataSet &row = *RowData();
        const auto text = [&row](const char *name) { return row.FieldByName(QString::fromLatin1(name)).AsString(); };
        const auto integer = [&row](const char *name) { return row.FieldByName(QString::fromLatin1(name)).AsInteger(); };
        // The type is set before the screen is arranged for it, and the widths and optional
        // columns come after that, in the same order as for a new voucher.
        FLinkID = integer("INVOICELINK_ID");
        TransTypeID = integer("TRANSTYPE_ID");
        DoSetupScreenByTransTypeID();
        DoGetWidthColumns(grdTK, 2);
        ApplyOptionColumns();
        // A stored object ID means the object was chosen from the cards. The click handler is
        // called by hand so that the boxes are switched before they are filled.
        chbSearchInCard->setChecked(!row.FieldByName(QStringLiteral("OBJECT_ID")).IsNull());
        chbSearchInCardClick();
        edtCODE->setText(text("CODE"));
        edtCODEDOC->setText(text("CODEDOC"));
        edtSYMBOL->setText(text("SYMBOL"));
        const QDateTime bill = row.FieldByName(QStringLiteral("BILLDATE")).AsDateTime();
        const QDateTime posted = row.FieldByName(QStringLiteral("POSTEDDATE")).AsDateTime();
        dedBILLDATE->SetValue(bill.isValid() ? bill.date() : QDate());
        dedPOSTEDDATE->SetValue(posted.isValid() ? posted.date() : QDate());
        // The posted date, or the bill date where there is none. RecalcVoucherCosts needs it after
        // the user has changed the date: a voucher moved from the 5th to the 20th still has costs
        // to compute from the 5th on.
        FStoredDate = posted.isValid() ? posted : bill;
        edtREF_BILL_TEXT->setText(text("REF_BILL_TEXT"));
        memADDRESS->setPlainText(text("ADDRESS"));
        edtTAXCODE->setText(text("TAXCODE"));
        ebtS_P_PERSON_ID->SQLLookup()->SetID(integer("S_P_PERSON_ID"));
        edtS_P_PERSON->setText(text("S_P_PERSON"));
        ebtStock->SQLLookup()->SetID(integer("STOCK_ID"));
        ebtDepartment->SQLLookup()->SetID(integer("DEPARTMENT_ID"));
        ebtStockIssue->SQLLookup()->SetID(integer("STOCKISSUE_ID"));
        cbbInvoiceType->SQLLookup()->SetID(TransTypeID);

        TQorSQLLookup &object = *ebtOBJECT_ID->SQLLookup();
        const TQorCardType kind = ObjectTypeToCardType(static_cast<TQorObjectType>(integer("OBJECTTYPE_ID")));
        // The lookup must deal with the right kind of card before it gets the ID, since the same
        // number can belong to a customer and to a supplier. The query of the former kind is
        // dropped; an unknown kind leaves the lookup as it is.
        if (kind != ctUnknown && kind != object.CardType()) {
            object.SetCardType(kind);
            object.CardDetails.CardType = kind;
            object.SetSQL(QString());
        }
        object.SetID(integer("OBJECT_ID"));
        memOBJECTNAME->setPlainText(text("OBJECTNAME"));
        FIsInactive = integer("INACTIVE") != 0;
        ebtOrderID->SQLLookup()->SetID(integer("ORDERHEADER_ID"));
        memNAME->setPlainText(text("NAME"));
        // Read back from the box, so that the form and the box agree on the type.
        TransTypeID = int(cbbInvoiceType->SQLLookup()->ID());
        cbInvoiceStatus->SQLLookup()->SetID(integer("STATUS_ID"));
        // Comes after the header boxes because FillLineInfo asks for balances at the voucher's
        // date and in its store, both read from those boxes.
        LoadVoucherLines();
        LockLinkedVoucher(FLinkID > 0, grdTK, ebtOBJECT_ID, chbSearchInCard);
        UpdateCodeCountCaption();
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmStockReceive::DoLoadInvoiceInfo()
{
    // Without a settings store the boxes keep what they hold, and DoSaveInvoiceInfo likewise
    // writes nothing.
    if (!InfoFile)
        return;
    edtCODEDOC->setText(InfoFile->ReadString(ssThisInvoice, QStringLiteral("CODEDOC"), QString()));
    edtSYMBOL->setText(InfoFile->ReadString(ssThisInvoice, QStringLiteral("SYMBOL"), QString()));
    // A new voucher starts on the date last used, else today, like every other voucher.
    dedBILLDATE->SetValue(NewVoucherDate(*InfoFile, ssThisInvoice, QStringLiteral("BILLDATE")));
    dedPOSTEDDATE->SetValue(NewVoucherDate(*InfoFile, ssThisInvoice, QStringLiteral("POSTEDDATE")));
    // The posted date never starts before the bill date: with a bill date on the 10th, a posted
    // date on the 8th becomes the 10th, while the 12th stays.
    if (!(dedPOSTEDDATE->Value() > dedBILLDATE->Value()))
        dedPOSTEDDATE->SetValue(dedBILLDATE->Value());
}

void TfrmStockReceive::DoSaveInvoiceInfo()
{
    // DoRecordData calls this for a new voucher and not for an edited one, so opening and saving
    // an old voucher does not change what the next new one starts with.
    if (!InfoFile)
        return;
    InfoFile->WriteString(ssThisInvoice, QStringLiteral("CODEDOC"), edtCODEDOC->text());
    InfoFile->WriteString(ssThisInvoice, QStringLiteral("SYMBOL"), edtSYMBOL->text());
    InfoFile->WriteFloat(ssThisInvoice, QStringLiteral("BILLDATE"), SettingsDayNumber(dedBILLDATE->Value()));
    InfoFile->WriteFloat(ssThisInvoice, QStringLiteral("POSTEDDATE"), SettingsDayNumber(dedPOSTEDDATE->Value()));
    InfoFile->WriteInteger(ssThisInvoice, QStringLiteral("SEARCHINCARD"), chbSearchInCard->isChecked() ? 1 : 0);
    InfoFile->WriteInteger(ssThisInvoice, QStringLiteral("TRANSTYPE"), int(cbbInvoiceType->SQLLookup()->ID()));
    InfoFile->WriteInteger(ssThisInvoice, QStringLiteral("STOCK"), int(ebtStock->SQLLookup()->ID()));
    InfoFile->WriteInteger(ssThisInvoice, QStringLiteral("STOCKISSUE"), int(ebtStockIssue->SQLLookup()->ID()));
}

bool TfrmStockReceive::LoadVoucherLines()
{
    // A linked voucher shows the lines of the voucher it points to, not lines of its own.
    const qint64 source = FLinkID > 0 ? FLinkID : GetCardID();
    return LoadGridData(QStringLiteral(" WHERE %1.INVOICEHEADER_ID = %2").arg(tblDetail).arg(source), tblDetail, false);
}

bool TfrmStockReceive::LoadGridData(const QString &AWhere, const QString &ATable, bool AAppend)
{
    // Lines taken from an order are new to this voucher, so they get no stored row ID and run
    // through the line rules. The table name decides this, whatever its letter case.
    const bool fromOrder = ATable.compare(QStringLiteral("tblorderdetails"), Qt::CaseInsensitive) == 0;
    int row = grdTK->FixedRows();
    if (AAppend) {
        // Appended lines start right below the last row with goods; otherwise the grid is emptied
        // and filled from the first data row.
        row = grdTK->GetLastRow(scItem) + 1;
    } else {
        ClearVoucherLines(grdTK, FEnableEvent);
    }
    // While this is on RecalcLineAmount returns at once, so the stored amounts are shown as they
    // are. FinishLineLoad turns it off again.
    FIsLoadData = true;
    const QString sql = stockLinesSql(SqlIdent(ATable), AWhere);
    bool result = true;
    try {
        const std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(*Connection(), sql);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const int item = stockLineField(*rows, "ITEM_ID").AsInteger();
            // A stored row without goods takes no grid row, so the lines below it move up.
            if (item <= 0)
                continue;
            if (row > grdTK->LastDataRow())
                grdTK->SetRowCount(grdTK->RowCount() + 1);
            // LoadLine has already turned FIsLoadData off when it returns false, so nothing needs
            // resetting here. The lines loaded so far stay in the grid.
            if (!LoadLine(*rows, item, row, fromOrder))
                return false;
            ++row;
        }
    } catch (...) {
        // If the flag stayed on after a failed load, later edits would no longer update amounts or
        // totals.
        FIsLoadData = false;
        throw;
    }
    FinishLineLoad(row);
    return result;
}

bool TfrmStockReceive::LoadLine(dac::DataSet &ARow, int AItem, int row, bool AFromOrder)
{
    // The number follows the grid position: the first data row is 1, whatever LINE was stored.
    grdTK->SetCells(scLine, row, QString::number(row - grdTK->FixedRows() + 1));
    const TQorCardDetails goods = LineGoodsCard(edlInventory->SQLLookup()->CardDetails, AItem,
                                                stockLineField(ARow, "CINVENTORY").AsString(), stockLineField(ARow, "NINVENTORY").AsString());
    PutCard(scItem, row, goods, goods.CODE);
    // The goods card is already in its cell here, and the info is attached to that same cell. The
    // returned copy gives PutLineCards the accounts of the goods.
    const TQorItemInfo info = FillLineInfo(ARow, AItem, row, AFromOrder);
    QString name = stockLineField(ARow, "NINVENTORY").AsString();
    const QString spec = stockLineField(ARow, "SPECIFICATION").AsString();
    if (!spec.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(" - ")) + spec;
    grdTK->SetCells(scName, row, name);
    PutLineCards(ARow, row, info, AFromOrder);
    grdTK->SetDecimals(scRateQty, row, TQorDecimal::FromVariant(stockLineField(ARow, "RATEQTY").AsFloat()));
    grdTK->SetDecimals(scActQty, row, TQorDecimal::FromDouble(stockLineField(ARow, "ACTQTY").AsFloat()));
    grdTK->SetDecimals(scPrice2, row, TQorDecimal::FromDouble(stockLineField(ARow, "ITEMSAMOUNT2").AsFloat()));
    grdTK->SetDecimals(scQty, row, TQorDecimal::FromDouble(stockLineField(ARow, "QTY").AsFloat()));
    if (AFromOrder) {
        // The flag is turned off so that the rules can compute amounts. Goods come first because
        // their rule sets the units and balances the quantity rule reads; ADisableEvent is true so
        // that the cursor does not jump about during loading.
        FIsLoadData = false;
        if (!EditCellDone(grdTK, scItem, row, true, true) || !EditCellDone(grdTK, scQty, row, true, true))
            return false;
        FIsLoadData = true;
    } else {
        // A stored line shows the cost it was saved with; on a line from an order the rules above
        // have worked the cost out.
        grdTK->SetDecimals(scUnitCost, row, TQorDecimal::FromDouble(stockLineField(ARow, "UNITCOST").AsFloat()));
    }
    // Comes last so that the row's own price, amount, package and dates stand over what the rules
    // put in.
    FillLineDetails(ARow, row);
    return true;
}

TQorItemInfo TfrmStockReceive::FillLineInfo(dac::DataSet &ARow, int AItem, int row, bool AFromOrder)
{
    TQorConnection &cnn = *Connection();
    TQorItemInfo info;
    // With 0 for a line from an order, WriteLine finds no stored row for it and inserts one.
    info.DetailID = info.OldDetailID = AFromOrder ? 0 : stockLineField(ARow, "ID").AsInteger();
    // All three start equal, so entering the same goods again counts as no change in ItemEntered
    // and keeps a nonzero price.
    info.ItemID = info.OldItemID = info.PrevItem = AItem;
    info.STOCKRECEIVE_ID = stockLineField(ARow, "STOCKRECEIVE_ID").AsInteger();
    info.UNIT_ID = stockLineField(ARow, "UNIT_ID").AsInteger();
    info.UNIT2_ID = stockLineField(ARow, "UNIT2_ID").AsInteger();
    ReadLineGoodsFacts(cnn, ARow, info);
    // An order line has no cost yet, so its total is 0 too. A stored line of 4 at 250 gives 1000.
    info.UnitCost = AFromOrder ? 0 : stockLineField(ARow, "UNITCOST").AsFloat();
    info.TotalCost = stockLineField(ARow, "QTY").AsFloat() * info.UnitCost;
    GetUnitCalcInfo(cnn, AItem, stockLineField(ARow, "UNIT_ID").AsInteger(), stockLineField(ARow, "QTY").AsFloat(), info.UnitCalc);
    // Read after GetUnitCalcInfo has filled UnitCalc. It is what the stored line already took,
    // which QuantityChanged and FindShortGroupRow count as available again; an order line took
    // nothing.
    info.QTY_OLD = AFromOrder ? 0 : info.UnitCalc.QTY;
    if (!FStockRecevie && !option(lrAllowNegative)) {
        const QDateTime date = VoucherDate();
        info.QTY_ONHAND = GetItemBalanceQty(cnn, CurrentPeriodID, AItem, date.isValid() ? &date : nullptr,
                                            info.UnitCalc.Unit2_ID, stockLineField(ARow, "PACKAGE").AsString(), HeaderStockIDs());
        ShowStockComment(row, info.QTY_ONHAND);
        // The same comment goes on the quantity cell too, so a negative balance shows where the
        // user would change it.
        if (info.QTY_ONHAND < 0)
            SetCellComment(scQty, row, CellComment(scItem, row));
    }
    // Attached once its fields are filled; from here on LineInfo finds it for this row.
    grdTK->SetCellData<TQorItemInfo>(scItem, row, info);
    return info;
}

void TfrmStockReceive::PutLineCards(dac::DataSet &ARow, int row, const TQorItemInfo &AInfo, bool AFromOrder)
{
    // The card the row's fields AID, ACode and AName name, shown by its code (its name where the
    // row has no code).
    const auto cardOf = [&ARow](TQorCardType AType, const char *AID, const char *ACode, const char *AName) {
        return FoundCard(AType, stockLineField(ARow, AID).AsInteger(), ACode ? stockLineField(ARow, ACode).AsString() : QString(),
                              stockLineField(ARow, AName).AsString());
    };
    // Leaves the cell alone when the row names no card. The accounts and the two stores do not go
    // through here and are put in without that test.
    const auto put = [&](int ACol, TQorCardType AType, const char *AID, const char *ACode, const char *AName) {
        if (stockLineField(ARow, AID).AsInteger() > 0)
            PutCard(ACol, row, cardOf(AType, AID, ACode, AName), stockLineField(ARow, ACode ? ACode : AName).AsString());
    };
    if (AFromOrder) {
        // Orders carry no accounts of this voucher, so they are taken from the goods: a receipt
        // debits the purchase account and credits the cost account, an issue the reverse.
        // PartnerSideAccount may then put the supplier's account on one side.
        PutCard(scDebit, row, edlDebit, PartnerSideAccount(FStockRecevie ? AInfo.PurchaseAccountID : AInfo.CostAccountID, false));
        if (!ReceivesInternally())
            PutCard(scCredit, row, edlCreat, PartnerSideAccount(FStockRecevie ? AInfo.CostAccountID : AInfo.PurchaseAccountID, true));
    } else {
        PutCard(scDebit, row, cardOf(ctAccount, "DEBITACCOUNT_ID", "CDEBITACCOUNT", "NDEBITACCOUNT"),
                stockLineField(ARow, "CDEBITACCOUNT").AsString());
        PutCard(scCredit, row, cardOf(ctAccount, "CREDITACCOUNT_ID", "CCREDITACCOUNT", "NCREDITACCOUNT"),
                stockLineField(ARow, "CCREDITACCOUNT").AsString());
    }
    put(scUnit, ctUnit, "UNIT_ID", nullptr, "NUNIT");
    put(scUnit2, ctUnit, "UNIT2_ID", nullptr, "NUNIT1");
    // STOCK_ID is the voucher's own store and STOCKISSUE_ID the other one, so the columns swap
    // with the direction. LineAssignments writes them by the same rule; change both together, or
    // stores would trade places on each load and save.
    const TQorCardDetails store = cardOf(ctStock, "STOCK_ID", "CSTOCK", "NSTOCK");
    const TQorCardDetails issue = cardOf(ctStock, "STOCKISSUE_ID", "CSTOCKISSUE", "NSTOCKISSUE");
    PutCard(FStockRecevie ? scStock : scStockIssue, row, store, store.CODE);
    PutCard(FStockRecevie ? scStockIssue : scStock, row, issue, issue.CODE);
    put(scJob, ctJob, "JOB_ID", "CJOB", "NJOB");
    put(scExpenseObject, ctInventory, "EXPENSESOBJECT_ID", "CEXPENSE", "NEXPENSE");
    put(scVehicle, ctVehicle, "VEHICLE_ID", "CVEHICLE", "NVEHICLE");
    put(scLocation, ctLocation, "LOCATION_ID", nullptr, "LOCATION_NAME");
}

void TfrmStockReceive::FillLineDetails(dac::DataSet &ARow, int row)
{
    // ITEMSAMOUNT holds the price of one unit and AMOUNT the value of the line, as LineAssignments
    // writes them.
    grdTK->SetDecimals(scPrice, row, TQorDecimal::FromDouble(stockLineField(ARow, "ITEMSAMOUNT").AsFloat()));
    grdTK->SetDecimals(scSalePrice, row, TQorDecimal::FromDouble(stockLineField(ARow, "SALEPRICE").AsFloat()));
    grdTK->SetDecimals(scAmount, row, TQorDecimal::FromDouble(stockLineField(ARow, "AMOUNT").AsFloat()));
    grdTK->SetDecimals(scQtyLoss, row, TQorDecimal::FromDouble(stockLineField(ARow, "QTY_LOSS").AsFloat()));
    const QDateTime lineDate = stockLineField(ARow, "BILLDATE").AsDateTime();
    // A missing date leaves the cell as it is rather than showing an invalid one.
    if (lineDate.isValid())
        grdTK->SetCells(scBillDate, row, CellDateText(lineDate.date()));
    const QDateTime expiry = stockLineField(ARow, "EXPIREDDATE").AsDateTime();
    if (expiry.isValid())
        grdTK->SetCells(scExpiredDate, row, CellDateText(expiry.date()));
    grdTK->SetCells(scPackage, row, stockLineField(ARow, "PACKAGE").AsString());
    grdTK->SetCells(scNote, row, stockLineField(ARow, "NOTEITEM").AsString());
    if (stockLineField(ARow, "ORDERHEADER_ID").AsInteger() > 0)
        PutCard(scOrder, row, edlOrderID, stockLineField(ARow, "ORDERHEADER_ID").AsInteger());
    const int objectType = stockLineField(ARow, "OBJECTTYPE_ID").AsInteger();
    const int objectID = stockLineField(ARow, "OBJECT_ID").AsInteger();
    if (objectID > 0) {
        // The prefix picks the joined card that fits the type: type 2 reads CSUP and NSUP. A type
        // other than 1 or 2 is read as an employee.
        const char *prefix = objectType == 1 ? "CUS" : objectType == 2 ? "SUP" : "EMP";
        const QString code = stockLineField(ARow, (QByteArray("C") + prefix).constData()).AsString();
        PutCard(scObject, row,
                FoundCard(ObjectTypeToCardType(static_cast<TQorObjectType>(objectType)), objectID, code,
                               stockLineField(ARow, (QByteArray("N") + prefix).constData()).AsString()),
                code);
    }
}

// ARow is the next free row, one below the last line loaded.
void TfrmStockReceive::FinishLineLoad(int ARow)
{
    grdTK->GotoCell(scItem, grdTK->FixedRows());
    QStringList items;
    for (int r = grdTK->FixedRows(); r <= grdTK->LastDataRow(); ++r)
        if (CardID(scItem, r) > 0 && !LineText(r).isEmpty())
            items << QString::number(CardID(scItem, r));
    // Remembers the goods the voucher held when loaded. If it held 5 and 8 and the user removes 8,
    // RecalcVoucherCosts still reaches 8 through this list.
    FoldItemIDs = items.join(u',');
    UpdateCodeCountCaption();
    // Must come before RecalcLineAmount below, which does nothing while the flag is on.
    FIsLoadData = false;
    // Leaves an empty row under the lines when they fill the grid.
    if (ARow > grdTK->LastDataRow())
        grdTK->SetRowCount(grdTK->RowCount() + 1);
    // Row 0 is the heading, so no line's amount is recomputed and only the totals are summed.
    RecalcLineAmount(0, true, true);
    // Comes last because the steps before it can mark the grid as changed, and loading is not an
    // edit.
    grdTK->SetIsDirty(false);
}

// Relies on the excess QuantityChanged noted on the line and returns the first such row, or -1.
// With ARecheck the question is put again, but the row is returned whatever the answer, so this
// attempt to save stops.
int TfrmStockReceive::FindOverloadRow(bool ARecheck)
{
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        const TQorItemInfo *info = LineInfo(row);
        if (!info || info->OverloadQTY <= 0)
            continue;
        if (ARecheck) {
            grdTK->GotoCell(scQty, row);
            EditCellDone(grdTK, scQty, row, false, true);
        }
        return row;
    }
    return -1;
}

// Looks at the lines together: with 10 on hand, two lines of 6 pass QuantityChanged one by one
// although they ask for 12. Returns the row found short, or -1.
int TfrmStockReceive::FindShortGroupRow()
{
    TQorConnection &cnn = *Connection();
    std::vector<TIssuedLine> issued;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        const TQorItemInfo *info = LineInfo(row);
        if (!info || info->ItemID <= 0 || LineText(row).isEmpty())
            continue;
        TIssuedLine line;
        line.Row = row;
        line.ItemID = info->ItemID;
        // A lot is named only where lots count, as in RefreshLineStock; otherwise lines of the
        // same goods with different lots share one balance.
        line.Package =
            option(lrPackageMethod) || info->COS_ID == 4 ? grdTK->Cells(scPackage, row).trimmed() : QString();
        // A line may name a store of its own; the header's store serves the lines that name none.
        line.StockIDs = HasCard(scStockIssue, row) ? QString::number(CardID(scStockIssue, row)) : HeaderStockIDs();
        line.Qty = Number(scQty, row);
        TQorUnitCalcInfo unit = info->UnitCalc;
        // Works on a copy with the unit now in the cell, so the line's own info is not changed by
        // a check.
        GetUnitCalcInfo(cnn, info->ItemID, CardID(scUnit, row), line.Qty, unit);
        // Without a known rate the line's unit counts as the base unit.
        line.Rate = unit.RATE != 0 ? unit.RATE : 1;
        line.StoredBase = info->QTY_OLD;
        issued.push_back(line);
    }
    const TShortIssuedLine shortLine = FindShortIssuedLine(cnn, CurrentPeriodID, VoucherDate(), issued);
    // The cursor and the comment show the user which line to change; no message box is opened
    // here.
    if (shortLine.Row >= 0) {
        grdTK->GotoCell(scQty, shortLine.Row);
        SetCellComment(scQty, shortLine.Row, OverIssueComment(shortLine.Over, grdTK->Cells(scUnit, shortLine.Row)));
    }
    return shortLine.Row;
}

// ------------------------------------------------------------------------------------------------
// Checks

bool TfrmStockReceive::DoCheckEmpty()
{
    // True means something required is empty and the save stops. Either a chosen card or a typed
    // name is enough for the object.
    if (ebtOBJECT_ID->SQLLookup()->ID() <= 0 && memOBJECTNAME->toPlainText().trimmed().isEmpty() && ObjectRequiredMissing()) {
        MsgBox(u'"' + lblObject->text() + QStringLiteral("\" không được để trống."), kError);
        if (QWidget *buddy = lblObject->buddy(); buddy && buddy->isEnabled() && buddy->isVisible())
            buddy->setFocus();
        return true;
    }
    return TfrmCustomInvoice::DoCheckEmpty();
}

// Tells whether the object box in use must be filled, not whether it is empty; DoCheckEmpty tests
// that. The search box decides which of the two boxes counts, and a hidden one is never required.
bool TfrmStockReceive::ObjectRequiredMissing() const
{
    if (pnlObject->isHidden())
        return false;
    if (chbSearchInCard->isChecked())
        return !ebtOBJECT_ID->isHidden() && !ebtOBJECT_ID->AllowEmpty();
    return !memOBJECTNAME->isHidden() && !memOBJECTNAME->AllowEmpty();
}

// A transfer moves goods from one store to another: one whose two stores are the same store
// would only write a voucher that moves nothing, so it is refused, naming both boxes.
bool TfrmStockReceive::TransfersIntoItsOwnStore()
{
    const qint64 store = ebtStock->SQLLookup()->ID();
    // A store not yet chosen passes here, since two empty boxes are not the same store.
    if (!MovesBetweenStores() || store <= 0 || ebtStockIssue->SQLLookup()->ID() != store)
        return false;
    const auto caption = [](const TQorEditBtn *ABox) {
        QString text = ABox->LabelCaption().trimmed();
        // A caption ending in a colon would read badly inside the quotes of the message.
        if (text.endsWith(u':'))
            text.chop(1);
        return text;
    };
    MsgBox(QStringLiteral("\"%1\" và \"%2\" không được là cùng một kho. Bạn hãy chọn kho khác.")
               .arg(caption(ebtStock), caption(ebtStockIssue)),
           kError);
    if (ebtStockIssue->isEnabled() && ebtStockIssue->isVisible())
        ebtStockIssue->setFocus();
    return true;
}

bool TfrmStockReceive::DoCheckData()
{
    // The general checks run first and the stock checks last. Those need a changed grid and no
    // permission for negative stock, so editing just the header does not ask about quantities
    // again.
    if (!TfrmCustomInvoice::DoCheckData() ||
        !CheckVoucherPostable(*Connection(), TransTypeID, FIsInactive, edtCODE->text(), dedBILLDATE))
        return false;
    if (TransfersIntoItsOwnStore())
        return false;
    // Each line names the store its goods enter or leave; a transfer's line both.
    std::vector<TLineStoreColumn> stores;
    // A plain receipt needs the store its goods enter, a plain issue the store they leave; a
    // transfer meets both conditions and gets two columns to check.
    if (FStockRecevie || MovesBetweenStores())
        stores.push_back({scStock, QStringLiteral("kho nhập")});
    if (!FStockRecevie || MovesBetweenStores())
        stores.push_back({scStockIssue, QStringLiteral("kho xuất")});
    if (RefuseLineWithoutStore(*grdTK, scItem, stores))
        return false;
    // The over-issue question is asked before the save's transaction opens: the user's answer
    // never keeps rows locked.
    if (!FStockRecevie && !option(lrAllowNegative) && grdTK->IsDirty() &&
        (FindOverloadRow(true) >= 0 || FindShortGroupRow() >= 0))
        return false;
    // The receipt side of a transfer takes its goods out of the other store.
    if (FStockRecevie && MovesBetweenStores() && !option(lrAllowNegative) && grdTK->IsDirty() && FindShortGroupRow() >= 0)
        return false;
    return true;
}

// ------------------------------------------------------------------------------------------------
// Saving

bool TfrmStockReceive::DoRecordData()
{
    // RecordVoucher gets two steps, one writing the header, lines and costs and one setting the
    // status. Both report failure by returning false.
    TQorConnection &cnn = *Connection();
    const auto write = [&](TVoucherRecord &ARecord) {
        // Drawn before the fields are put together, because the code and the description both use
        // the number.
        InvoiceCODE = DrawVoucherNumber(*this, edtCODE->text());
        const int type = TransTypeID;
        // For these types a chosen card, a typed name or text left in the object box is enough;
        // the voucher is refused when all three are missing.
        if ((type == 1 || type == 3 || type == 4 || type == 6) && ebtOBJECT_ID->SQLLookup()->ID() <= 0 &&
            memOBJECTNAME->toPlainText().trimmed().isEmpty() && ebtOBJECT_ID->text().trimmed().isEmpty()) {
            MsgBox(u'"' + lblObject->text() + QStringLiteral("\" không được để trống."), kError);
            if (QWidget *buddy = lblObject->buddy(); buddy && buddy->isEnabled() && buddy->isVisible())
                buddy->setFocus();
            return false;
        }
        const TVoucherObject object = ChosenVoucherObject(chbSearchInCard, ebtOBJECT_ID);
        const QString table = SqlIdent(CardDetails().TABLENAME);
        const qint64 store = ebtStock->SQLLookup()->ID();
        // A hidden or empty second store falls back to the voucher's own, so STOCKISSUE_ID repeats
        // STOCK_ID on a voucher with one store.
        const qint64 second = !ebtStockIssue->isHidden() && ebtStockIssue->SQLLookup()->ID() > 0
                                  ? ebtStockIssue->SQLLookup()->ID()
                                  : store;
        // Kept to compare with the total after costing, when the header has already been written
        // with this one.
        const double total = edtTotal->FloatValue();
        // Gets both the code shown in the box and the number drawn, which differ when the box held
        // the placeholder of a new voucher.
        const QString name = SavedVoucherDescription(FsName, memNAME->toPlainText(), edtCODE->text(), InvoiceCODE);
        const QString objectName = chbSearchInCard->isChecked() ? ebtOBJECT_ID->text() : memOBJECTNAME->toPlainText();
        // Accounts are kept on the lines, so the header's two stay NULL. Amount and payment are
        // written as the same figure, and the update after costing changes them together.
        const QStringList set{
            QStringLiteral("CODEDOC = ") + quoted(edtCODEDOC->text()),
            QStringLiteral("SYMBOL = ") + quoted(edtSYMBOL->text()),
            QStringLiteral("CODE = ") + quoted(InvoiceCODE),
            QStringLiteral("BILLDATE = ") + VoucherSqlDate(dedBILLDATE->Value()),
            QStringLiteral("POSTEDDATE = ") + VoucherSqlDate(dedPOSTEDDATE->Value()),
            QStringLiteral("REF_BILL_TEXT = ") + quoted(edtREF_BILL_TEXT->text()),
            QStringLiteral("NAME = ") + quoted(name),
            QStringLiteral("OBJECTTYPE_ID = ") + id(object.Type),
            QStringLiteral("OBJECT_ID = ") + id(object.ID),
            QStringLiteral("OBJECTNAME = ") + quoted(objectName),
            QStringLiteral("ADDRESS = ") + quoted(memADDRESS->toPlainText()),
            QStringLiteral("TAXCODE = ") + quoted(edtTAXCODE->text()),
            QStringLiteral("S_P_PERSON_ID = ") + id(ebtS_P_PERSON_ID->SQLLookup()->ID()),
            QStringLiteral("S_P_PERSON = ") + quoted(edtS_P_PERSON->text()),
            QStringLiteral("DEPARTMENT_ID = ") + id(ebtDepartment->SQLLookup()->ID()),
            QStringLiteral("STOCK_ID = ") + id(store),
            QStringLiteral("STOCKISSUE_ID = ") + id(second),
            QStringLiteral("ITEMSAMOUNT = ") + VoucherSqlNumber(total),
            QStringLiteral("PAYMENT = ") + VoucherSqlNumber(total),
            QStringLiteral("DEBITACCOUNT_ID = NULL"),
            QStringLiteral("CREDITACCOUNT_ID = NULL"),
            QStringLiteral("TRANSTYPE_ID = ") + id(type),
            QStringLiteral("CURRENCY_ID = ") + id(SessionInfo[lrCurrencyID].toLongLong()),
            QStringLiteral("RATE = 1"),
            QStringLiteral("ORDERHEADER_ID = ") + id(ebtOrderID->SQLLookup()->ID()),
            QStringLiteral("SCREENTYPE_ID = ") + QString::number(ScreenType()),
            QStringLiteral("INVOICELINK_ID = ") + id(FLinkID)};
        // The lambda lets DoChangeHeaderSQL alter the finished statement before it runs.
        if (!WriteVoucherHeader(cnn, table, set, ARecord.Stored, ARecord.ID,
                                [this](QString &ASql) { DoChangeHeaderSQL(ASql); }))
            return false;
        // A voucher another one wrote keeps its lines, and its status stays as stored.
        if (!grdTK->isEnabled()) {
            ARecord.StatusKept = true;
            return true;
        }
        // Taken once the header is written, because the lines and cost rows below are stored under
        // this ID.
        ARecord.ID = GetCardID();
        if (!ARecord.Stored)
            DoSaveInvoiceInfo();
        // An unchanged grid leaves the stored lines alone. A line that cannot be written makes the
        // whole step return false.
        if (grdTK->IsDirty() && !WriteLines(ARecord.ID, !ARecord.Stored))
            return false;
        // A voucher that comes before others of its goods in the engine's order (a receipt
        // dated earlier, or on the same day before the day's issues) changes what they cost, and
        // its own issues cost what every receipt before them gives: the save leaves the costs as
        // a recalculation would.
        if (ARecord.Stored || grdTK->IsDirty())
            RecalcVoucherCosts(ARecord.ID, ARecord.Stored);
        if (CostedAsIssue() && grdTK->IsDirty()) {
            // The issue's (or return's, or transfer's) total follows the costs its lines took,
            // as the recalculation left them.
            if (!ReturnsIssuedGoods())
                TakeStoredCosts(ARecord.ID);
            // Sums the amounts after TakeStoredCosts has updated them line by line without
            // touching the totals.
            RecalcLineAmount(0, true, true);
            // The header already holds the earlier total, so it is updated only when costing
            // changed it, for instance from 500 to 520.
            if (edtTotal->FloatValue() != total)
                cnn.ExecuteDirect(QStringLiteral("UPDATE %1 SET ITEMSAMOUNT = %2, PAYMENT = %2 WHERE ID = %3")
                                      .arg(table, VoucherSqlNumber(edtTotal->FloatValue()))
                                      .arg(ARecord.ID));
        }
        // Just the number of copies is settled here; DoAfterRecord prints them.
        FPrintAfterCommit = CopiesOnSaving(cnn, TransTypeID, ARecord.Stored);
        return true;
    };
    return RecordVoucher(*this, FPrintAfterCommit, FStatusOnlyShown, write, [&](const TVoucherRecord &ARecord) {
        return SetTransStatus(cnn, CardDetails(), int(ARecord.ID), int(cbInvoiceStatus->SQLLookup()->ID()), true);
    });
}

// How one line is costed: its quantity in the base unit and the cost layers an issue takes.
struct TfrmStockReceive::TLineCost
{
    // The quantity as typed, in the line's unit; Unit.QTY holds the same quantity in the base
    // unit.
    double Qty = 0;
    TQorUnitCalcInfo Unit;
    // Base units in one unit of the line. At a rate of 12, a base cost of 5 makes a cost of 60 for
    // the line's unit. It stays 1 when no rate is known, so dividing by it works.
    double Rate = 1;
    // Cost of one unit as the line counts it, not of one base unit.
    double UnitCost = 0;
    // An issue is costed here, at the voucher's date, whatever the line showed when it was
    // typed. A stored voucher's moving-average lines leave its own lines out; its batches
    // taken first in or last in are the recalculation's.
    bool IssueCosted = false;
    // For moving-average goods the front entry is read as the balance and average before this
    // line.
    TCostItemInfoArray Layers;
    // 0 means no layer was found; the front of Layers is read only after this was tested.
    int Count = 0;
};

bool TfrmStockReceive::WriteLines(qint64 AID, bool ANew)
{
    // Both lists come from the grid before anything is written. Removed rows are deleted next and
    // lines written last, because a freshly inserted row has an ID missing from these lists and
    // would be deleted with the removed ones.
    QStringList items;
    QStringList details;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!LineFilled(row) || CardID(scItem, row) <= 0)
            continue;
        items << QString::number(CardID(scItem, row));
        const TQorItemInfo *info = LineInfo(row);
        details << QString::number(info ? info->DetailID : 0);
    }
    if (!ANew)
        DeleteRemovedLines(AID, items, details);
    // Read after the deletion, so a line is updated only if its row is still there with the same
    // goods; otherwise it is inserted.
    QSet<QPair<int, int>> storedLines;
    if (!ANew && !items.isEmpty())
        storedLines = StoredLines(AID, items);
    const QDateTime date = VoucherDate();
    // Counts written lines and not grid rows: with rows 1, 2 and 4 filled the stored numbers are
    // 1, 2 and 3. TakeStoredCosts counts in the same way to find them again.
    int line = 0;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (LineText(row).isEmpty() || !grdTK->GetCellCardDetails(scItem, row))
            continue;
        TQorItemInfo *info = LineInfo(row);
        // A refused line ends the writing at once, and the false result passes up through
        // DoRecordData.
        if (!CheckLineToWrite(info, row))
            return false;
        ++line;
        if (!WriteLine(AID, ANew, *info, row, line, storedLines.contains({info->DetailID, info->ItemID}), date))
            return false;
    }
    return true;
}

void TfrmStockReceive::DeleteRemovedLines(qint64 AID, const QStringList &AItems, const QStringList &ADetails)
{
    TQorConnection &cnn = *Connection();
    // Lines no longer in the grid go, with the costs their issues took; no lines at all
    // empties the voucher.
    const QString gone = AItems.isEmpty() ? QStringLiteral("INVOICEHEADER_ID=%1").arg(AID)
                                          : QStringLiteral("INVOICEHEADER_ID=%1 AND (ITEM_ID NOT IN (%2) OR ID NOT IN (%3))")
                                                .arg(AID)
                                                .arg(SqlIdList(AItems.join(u',')), SqlIdList(ADetails.join(u',')));
    // The cost rows go first because the subquery finds them through the voucher lines, which the
    // next statement deletes.
    cnn.ExecuteDirect(QStringLiteral("DELETE FROM tblcositems WHERE INVOICEHEADER_ID=%1 AND STOCKRECEIVE_ID IN (SELECT ID "
                                     "FROM `%2` WHERE %3)")
                          .arg(AID)
                          .arg(SqlIdent(tblDetail), gone));
    cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE %2").arg(SqlIdent(tblDetail), gone));
}

// The pair matters, not the ID alone: a row counts as stored for a line only if its goods are the
// same too.
QSet<QPair<int, int>> TfrmStockReceive::StoredLines(qint64 AID, const QStringList &AItems) const
{
    QSet<QPair<int, int>> storedLines;
    const auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("select ID, ITEM_ID from `%1` where INVOICEHEADER_ID=%2 AND "
                                                                   "ITEM_ID IN (%3)")
                                                        .arg(SqlIdent(tblDetail))
                                                        .arg(AID)
                                                        .arg(SqlIdList(AItems.join(u','))));
    for (rows->First(); !rows->Eof(); rows->Next())
        storedLines.insert({rows->Fields(0).AsInteger(), rows->Fields(1).AsInteger()});
    return storedLines;
}

// The lines before this one may already be written when it refuses, so WriteLines has to return
// false as well.
bool TfrmStockReceive::CheckLineToWrite(const TQorItemInfo *AInfo, int row)
{
    if (!AInfo) {
        MsgBox(QStringLiteral("Lỗi tại mã hàng \"%1\". Bạn hãy kiểm tra lại.").arg(LineText(row)), kError);
        return false;
    }
    if (option(lrRequestJob) && CardID(scJob, row) <= 0) {
        MsgBox(QStringLiteral("Hệ thống yêu cầu nhập mã vụ việc."), kError);
        return false;
    }
    return true;
}

bool TfrmStockReceive::WriteLine(qint64 AID, bool ANew, TQorItemInfo &AInfo, int row, int ALine, bool AUpdate,
                                 const QDateTime &ADate)
{
    TQorConnection &cnn = *Connection();
    const int item = AInfo.ItemID;
    // Costing comes first because it may write the line's cost, price and amount into the grid,
    // and LineAssignments reads those cells.
    const TLineCost cost = CostLine(AID, ANew, AInfo, row, ADate);
    QString sql = VoucherRowSql(SqlIdent(tblDetail), AUpdate, LineAssignments(AID, AInfo, row, ALine, cost));
    // The balance text starts with a comma, so it has to follow the assignments and precede the
    // WHERE of an update.
    if (AInfo.COS_ID == 1)
        sql += MovingAverageBalance(cost, row);
    if (AUpdate)
        sql += QStringLiteral("\r\nWHERE INVOICEHEADER_ID=%1 AND ID=%2").arg(AID).arg(AInfo.DetailID);
    // The hook sees the finished statement, including the balance and the WHERE part.
    DoChangeDetailSQL(int(AID), row, sql);
    // A line that reaches no row (its stored line gone meanwhile) fails the save: the
    // voucher would otherwise be committed without it.
    const int changed = cnn.ExecuteDirect(sql);
    // An update that sets the values already stored may report no changed row but still match one,
    // so the larger count decides.
    if (std::max(changed, cnn.RowsMatched()) <= 0)
        return false;
    // A transfer's batches are written by the recalculation that follows the save, which also
    // makes them layers of the store the goods go to.
    if (!FStockRecevie && !MovesBetweenStores() && (AInfo.COS_ID == 2 || AInfo.COS_ID == 3) && ANew) {
        // The new row's ID has to be read before another insert replaces it.
        const qint64 lineID = AUpdate ? AInfo.DetailID : GetLastInsertID(cnn);
        InsertCostItems(cnn, int(AID), int(lineID), ADate, item, TQorDecimal::FromDouble(cost.Unit.QTY), cost.Layers,
                        cost.Count, false);
    }
    // A return (from a customer or to the supplier) is no purchase and no sale, and a transfer
    // neither: the goods' prices stay.
    if (ANew && !ReturnsIssuedGoods() && !ReturnsPurchase() && !MovesBetweenStores()) {
        // A new receipt sets the purchase price, and the sale price only where the line gives one;
        // a new issue sets the sale price. Editing a stored voucher does not change the prices of
        // the goods.
        QString price = FStockRecevie ? QStringLiteral("UPDATE tblinventory SET PURCHASEPRICE = ") + VoucherSqlNumber(Number(scPrice, row)) +
                                            (Number(scSalePrice, row) != 0
                                                 ? QStringLiteral(",SALEPRICE = ") + VoucherSqlNumber(Number(scSalePrice, row))
                                                 : QString())
                                      : QStringLiteral("UPDATE tblinventory SET SALEPRICE = ") + VoucherSqlNumber(Number(scPrice, row));
        cnn.ExecuteDirect(price + QStringLiteral(" WHERE ID = ") + QString::number(item));
    }
    return true;
}

TfrmStockReceive::TLineCost TfrmStockReceive::CostLine(qint64 AID, bool ANew, TQorItemInfo &AInfo, int row,
                                                       const QDateTime &ADate)
{
    TQorConnection &cnn = *Connection();
    const int item = AInfo.ItemID;
    TLineCost cost;
    cost.Qty = Number(scQty, row);
    cost.Unit = AInfo.UnitCalc;
    // The typed quantity and the unit now in the cell replace what the info held, so the base
    // quantity and the rate fit the line as it is saved.
    cost.Unit.QTY = cost.Qty;
    GetUnitCalcInfo(cnn, item, CardID(scUnit, row), cost.Qty, cost.Unit);
    cost.Rate = cost.Unit.RATE != 0 ? cost.Unit.RATE : 1;
    // The starting cost, which stays where nothing is looked up below, such as for goods with
    // COS_ID 4.
    cost.UnitCost = AInfo.UnitCost;
    // Goods issued earlier and brought back are costed as an issue is: they come back at what an
    // issue of them costs at this date (no issue is named), never at a purchase price they did
    // not leave with.
    // Goods moved to another store arrive at what they left with, on both sides of a transfer.
    const bool comesBack = ReturnsIssuedGoods() || MovesBetweenStores();
    // Moving-average goods are costed on each save, goods with COS_ID 2 or 3 only on a new
    // voucher, and goods with COS_ID 4 never.
    cost.IssueCosted = (!FStockRecevie || comesBack) && AInfo.COS_ID != 4 && (ANew || AInfo.COS_ID == 1);
    // A new purchase of moving-average goods also comes in, with IssueCosted false: it keeps its
    // own price but needs the balance before it for MovingAverageBalance.
    if ((ANew && AInfo.COS_ID == 1) || cost.IssueCosted) {
        TQorDecimal total;
        // Layers are taken in the store the goods leave (a receipt's own store for goods brought back).
        const int store = int(CardID(FStockRecevie && !MovesBetweenStores() ? scStock : scStockIssue, row));
        GetCostItems(cnn, CurrentPeriodID, int(AID), ADate, AInfo.COS_ID, item, TQorDecimal::FromDouble(cost.Unit.QTY), total,
                     cost.Count, store, 0, QString(), cost.Layers);
        if (cost.IssueCosted && cost.Count > 0) {
            // An average is per base unit, so 5 at a rate of 12 becomes 60. Layers give a total
            // instead: 700 for a quantity of 20 is 35 each. A quantity of 0 takes the total
            // undivided.
            cost.UnitCost = AInfo.COS_ID == 1 ? cost.Layers.front().COST.ToDouble() * cost.Rate
                                              : (cost.Qty != 0 ? total.ToDouble() / cost.Qty : total.ToDouble());
            // Written to the info and to the cell, so that the amount and the stored line use the
            // cost found now and not the one shown while typing.
            AInfo.UnitCost = cost.UnitCost;
            SetNumber(scUnitCost, row, cost.UnitCost);
            // A return's price is its cost: its amount and the running average follow it.
            if (comesBack)
                SetNumber(scPrice, row, cost.UnitCost);
            // Follows the new cost and price, from which the amount is computed. The header's
            // totals wait until every line is written.
            RecalcLineAmount(row, false, false);
        }
    }
    return cost;
}

QStringList TfrmStockReceive::LineAssignments(qint64 AID, const TQorItemInfo &AInfo, int row, int ALine,
                                              const TLineCost &ACost)
{
    const double qty = ACost.Qty;
    QStringList set{QStringLiteral("LINE = ") + QString::number(ALine), QStringLiteral("ITEM_ID = ") + id(AInfo.ItemID),
                    QStringLiteral("NAME = ") + quoted(grdTK->Cells(scName, row).trimmed()),
                    QStringLiteral("UNIT_ID = ") + id(CardID(scUnit, row)), QStringLiteral("QTY = ") + VoucherSqlNumber(qty)};
    // The second unit, its rate and the converted quantity go together; a line without that unit
    // sets none of the three.
    if (HasCard(scUnit2, row))
        set << QStringLiteral("UNIT2_ID = ") + id(CardID(scUnit2, row))
            << QStringLiteral("RATEQTY = ") + VoucherSqlNumber(Number(scRateQty, row))
            << QStringLiteral("ACTQTY = ") + VoucherSqlNumber(Number(scActQty, row));
    // A receipt takes its price as its cost and its amount from the grid. A return at a price has
    // its own set of values. Another issue is stored at its quantity times the cost CostLine
    // settled on.
    if (FStockRecevie)
        set << QStringLiteral("UNITCOST = ") + VoucherSqlNumber(Number(scPrice, row))
            << QStringLiteral("ITEMSAMOUNT = ") + VoucherSqlNumber(Number(scPrice, row))
            << QStringLiteral("ITEMSAMOUNT2 = ") + VoucherSqlNumber(Number(scPrice2, row))
            << QStringLiteral("AMOUNT = ") + VoucherSqlNumber(Number(scAmount, row))
            << QStringLiteral("AMOUNT2 = ") + VoucherSqlNumber(Number(scAmount, row));
    else if (ReturnedAtPrice(row))
        set << ReturnAssignments(AInfo, row, ACost);
    else
        set << QStringLiteral("UNITCOST = ") +
                   VoucherSqlNumber(ACost.IssueCosted && ACost.Count > 0 ? ACost.UnitCost : Number(scUnitCost, row))
            << QStringLiteral("ITEMSAMOUNT = ") + VoucherSqlNumber(Number(scPrice, row))
            << QStringLiteral("AMOUNT = ") + VoucherSqlNumber(qty * ACost.UnitCost)
            << QStringLiteral("AMOUNT2 = ") + VoucherSqlNumber(qty * ACost.UnitCost);
    // Throws instead of returning false, so the message names the goods and the line is not
    // written with half an entry.
    if (!HasCard(scDebit, row) || !HasCard(scCredit, row))
        throw qor::Error(QStringLiteral("Thiếu thông tin tài khoản tại mã hàng \"%1\".").arg(LineText(row)));
    int objectType = 0;
    qint64 objectID = 0;
    // The line's object needs both a card and text, so clearing the text falls back to the
    // header's object. When the header does not search in the cards, type and ID both stay 0.
    if (const TQorCardDetails *object = grdTK->GetCellCardDetails(scObject, row);
        object && object->ID > 0 && !grdTK->Cells(scObject, row).trimmed().isEmpty()) {
        objectType = CardTypeToObjectType(object->CardType);
        objectID = object->ID;
    } else if (chbSearchInCard->isChecked()) {
        objectType = CardTypeToObjectType(ebtOBJECT_ID->SQLLookup()->CardType());
        objectID = ebtOBJECT_ID->SQLLookup()->ID();
    }
    // As with the object, an order whose text was cleared gives way to the header's order.
    const qint64 order = CardID(scOrder, row) > 0 && !grdTK->Cells(scOrder, row).trimmed().isEmpty()
                             ? CardID(scOrder, row)
                             : ebtOrderID->SQLLookup()->ID();
    // The voucher's own store goes to STOCK_ID in either direction: a receipt takes it from
    // scStock, an issue from scStockIssue.
    const int lineStore = CardID(FStockRecevie ? scStock : scStockIssue, row);
    const int lineIssue = CardID(FStockRecevie ? scStockIssue : scStock, row);
    set << QStringLiteral("DEBITACCOUNT_ID = ") + id(CardID(scDebit, row))
        << QStringLiteral("CREDITACCOUNT_ID = ") + id(CardID(scCredit, row))
        << QStringLiteral("DEPARTMENT_ID = ") + id(ebtDepartment->SQLLookup()->ID())
        << QStringLiteral("STOCK_ID = ") + id(lineStore) << QStringLiteral("STOCKISSUE_ID = ") + id(lineIssue)
        << QStringLiteral("VEHICLE_ID = ") + id(CardID(scVehicle, row))
        << QStringLiteral("EMPLOYEE_ID = ") + id(ebtS_P_PERSON_ID->SQLLookup()->ID())
        << QStringLiteral("OBJECTTYPE_ID = ") + id(objectType) << QStringLiteral("OBJECT_ID = ") + id(objectID)
        << QStringLiteral("JOB_ID = ") + id(CardID(scJob, row))
        << QStringLiteral("EXPENSESOBJECT_ID = ") + id(CardID(scExpenseObject, row))
        << QStringLiteral("QTY_LOSS = ") + VoucherSqlNumber(Number(scQtyLoss, row))
        << QStringLiteral("BILLDATE = ") + VoucherSqlCellDate(grdTK->Cells(scBillDate, row))
        << QStringLiteral("PACKAGE = ") + VoucherSqlOptionalText(grdTK->Cells(scPackage, row))
        << QStringLiteral("EXPIREDDATE = ") + VoucherSqlCellDate(grdTK->Cells(scExpiredDate, row))
        << QStringLiteral("LOCATION_ID = ") + id(CardID(scLocation, row))
        << QStringLiteral("NOTEITEM = ") + VoucherSqlOptionalText(grdTK->Cells(scNote, row))
        << QStringLiteral("STOCKRECEIVE_ID = ") + id(AInfo.STOCKRECEIVE_ID)
        << QStringLiteral("ORDERHEADER_ID = ") + id(order) << QStringLiteral("INVOICEHEADER_ID = ") + id(AID);
    return set;
}

bool TfrmStockReceive::ReturnedAtPrice(int ARow) const
{
    // Goods costed by moving average or by layers: the cost engine values what they take; goods
    // costed by their own lot keep the cost of the lot.
    const TQorItemInfo *info = LineInfo(ARow);
    // A price of 0 means the return goes at cost like another issue. RecalcLineAmount asks this
    // too, so the amount shown and the values stored follow the same rule.
    return ReturnsPurchase() && info && info->COS_ID >= 1 && info->COS_ID <= 3 && Number(scPrice, ARow) != 0;
}

QStringList TfrmStockReceive::ReturnAssignments(const TQorItemInfo &AInfo, int row, const TLineCost &ACost) const
{
    // The line debits the supplier and credits the goods with the price; the cost engine posts
    // the goods' cost less that to the cost of goods sold. Moving-average goods leave the stock
    // at the price, as a purchase invoice's return leaves it at what its units came in at.
    const double amount = Number(scAmount, row);
    // For moving-average goods the cost is what the amount makes per unit, so a loss lowers it: 10
    // at 100 with a loss of 1 gives 900, or 90 each. Without a quantity the price itself is used,
    // which avoids dividing by 0.
    const double unitCost = AInfo.COS_ID == 1 ? (ACost.Qty != 0 ? amount / ACost.Qty : Number(scPrice, row))
                                              : (ACost.IssueCosted && ACost.Count > 0 ? ACost.UnitCost : Number(scUnitCost, row));
    return {QStringLiteral("UNITCOST = ") + VoucherSqlNumber(unitCost),
            QStringLiteral("ITEMSAMOUNT = ") + VoucherSqlNumber(Number(scPrice, row)),
            QStringLiteral("AMOUNT = ") + VoucherSqlNumber(amount), QStringLiteral("AMOUNT2 = ") + VoucherSqlNumber(amount)};
}

QString TfrmStockReceive::MovingAverageBalance(const TLineCost &ACost, int row) const
{
    // The running balance of a moving-average item after this line.
    const double qty = ACost.Qty;
    // With nothing before it the line itself is the balance. The price is brought to the base
    // unit: 60 at a rate of 12 gives 5.
    double q = ACost.Unit.QTY;
    double c = Number(scPrice, row) / ACost.Rate;
    if (MovesBetweenStores()) {
        // Goods that change stores leave the company's stock and its average as they were.
        q = c = 0;
        // Repeats the balance found before this line, or leaves 0 for both where none was found.
        if (ACost.Count > 0) {
            q = ACost.Layers.front().QTY.ToDouble();
            c = ACost.Layers.front().COST.ToDouble();
        }
    } else if (ACost.Count > 0) {
        const TCostItemInfo &last = ACost.Layers.front();
        if (FStockRecevie) {
            // Weighs the new goods against the old: 100 at 5 and then 10 boxes of 10 at 70 gives
            // (700 + 500) / 200 = 6. Price and quantity are both per box, so their product needs
            // no rate.
            q = last.QTY.ToDouble() + ACost.Unit.QTY;
            c = q != 0 ? (Number(scPrice, row) * qty + last.QTY.ToDouble() * last.COST.ToDouble()) / q : Number(scPrice, row);
        } else {
            // An issue lowers the quantity and leaves the average as it was.
            q = last.QTY.ToDouble() - ACost.Unit.QTY;
            c = last.COST.ToDouble();
        }
    }
    return QStringLiteral(",QTY_BALANCE = ") + VoucherSqlNumber(q) + QStringLiteral(",COST_BALANCE = ") + VoucherSqlNumber(c);
}

void TfrmStockReceive::TakeStoredCosts(qint64 AID)
{
    // Lines are stored numbered 1, 2, ... in the grid's order of filled lines.
    QHash<int, double> costs;
    const auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT LINE, UNITCOST FROM `%1` WHERE INVOICEHEADER_ID = %2")
                                                        .arg(SqlIdent(tblDetail))
                                                        .arg(AID));
    for (rows->First(); !rows->Eof(); rows->Next())
        costs.insert(rows->Fields(0).AsInteger(), rows->Fields(1).AsFloat());
    int line = 0;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        // Has to be the same test as in WriteLines, or the count would drift and lines would take
        // each other's costs.
        if (LineText(row).isEmpty() || !grdTK->GetCellCardDetails(scItem, row))
            continue;
        ++line;
        TQorItemInfo *info = LineInfo(row);
        // Stands after the count, so a skipped line still uses up its number. Goods with COS_ID 4
        // keep the cost of their lot.
        if (!info || info->COS_ID == 4 || !costs.contains(line))
            continue;
        info->UnitCost = costs.value(line);
        SetNumber(scUnitCost, row, info->UnitCost);
        // The receipt side of a transfer is valued at its cost.
        if (FStockRecevie)
            SetNumber(scPrice, row, info->UnitCost);
        // Updates this line's amount only; DoRecordData sums the totals once afterwards.
        RecalcLineAmount(row, false, false);
    }
}

// A new voucher passes no earlier goods and no earlier date. For a stored one that held 5 and 8
// and now holds 5 and 9, the goods costed again are 5, 8 and 9.
void TfrmStockReceive::RecalcVoucherCosts(qint64 AID, bool AStored)
{
    // What a return at a price leaves between its price and its goods' cost is the cost engine's
    // to post again below: a line removed, no longer priced or no longer a return keeps none.
    Connection()->ExecuteDirect(
        QStringLiteral("DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID = %1 AND SERVICE_ID = 8").arg(AID));
    // Every item the voucher held before or holds now: their costs from the earlier of the two
    // dates on are computed again, also those of the later issues.
    RecalcVoucherItems(*Connection(), AID, tblDetail, AStored ? FoldItemIDs : QString(),
                       AStored ? FStoredDate : QDateTime(), VoucherDate());
}

void TfrmStockReceive::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    // The lines now match what is stored, so saving again without an edit does not write them
    // again.
    grdTK->SetIsDirty(false);
    // Printing follows the commit: a failed print never takes the voucher back.
    VoucherAfterCommit(FStatusOnlyShown, cbInvoiceStatus->Text(), FPrintAfterCommit, [this](int ACopies) {
        TQorReportVars vars;
        vars.Copies = ACopies;
        vars.ActionPrint = TQorActionPrints{apPrint};
        PrintStockVoucher(vars);
    });
    // Cleared only now, because RecalcVoucherCosts still needed the former goods during the save.
    FoldItemIDs.clear();
    TfrmCustomInvoice::DoAfterRecord(ASender, ACardDetails);
}
