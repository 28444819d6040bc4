// Emptying, loading, checking and saving the stock voucher.
#include "stock/QorStockReceive.h"
#include "sales/QorVoucherLines.h"
#include "sales/QorVoucherSettingsFile.h"
#include "sales/QorVoucherSqlValues.h"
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
#include "sales/QorVoucherRecord.h"
#include "stock/QorMoneyVoucherParts.h"
#include "util/SqlGuards.h"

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

} // namespace

// ------------------------------------------------------------------------------------------------
// Emptying and loading

void TfrmStockReceive::DoClear()
{
    try {
        if (!IsEdit())
            edtCODE->setText(QStringLiteral("#AutoCode"));
        ebtOrderID->SQLLookup()->SetID(0);
        memNAME->setPlainText(FsName + QStringLiteral(" Số: [") + edtCODE->text() + u']');
        edtS_P_PERSON->clear();
        ebtOBJECT_ID->SQLLookup()->SetID(0);
        ebtOBJECT_ID->setToolTip(QStringLiteral("Nhập tên đối tượng. Nhấn phím TAB/F4 để tìm."));
        memOBJECTNAME->clear();
        memADDRESS->clear();
        ebtS_P_PERSON_ID->SQLLookup()->SetID(0);
        edtTotal->clear();
        edtTotalQty->clear();
        ClearVoucherLines(grdTK, FEnableEvent);
        const QString costComment = CellComment(scUnitCost, 0);
        FComments.clear();
        SetCellComment(scUnitCost, 0, costComment);
        UpdateCodeCountCaption();
        FScannedRow = -1;
        GotoFirstVoucherLine(grdTK, scItem);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

bool TfrmStockReceive::DoLoadData()
{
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
        FLinkID = integer("INVOICELINK_ID");
        TransTypeID = integer("TRANSTYPE_ID");
        DoSetupScreenByTransTypeID();
        DoGetWidthColumns(grdTK, 2);
        ApplyOptionColumns();
        chbSearchInCard->setChecked(!row.FieldByName(QStringLiteral("OBJECT_ID")).IsNull());
        chbSearchInCardClick();
        edtCODE->setText(text("CODE"));
        edtCODEDOC->setText(text("CODEDOC"));
        edtSYMBOL->setText(text("SYMBOL"));
        const QDateTime bill = row.FieldByName(QStringLiteral("BILLDATE")).AsDateTime();
        const QDateTime posted = row.FieldByName(QStringLiteral("POSTEDDATE")).AsDateTime();
        dedBILLDATE->SetValue(bill.isValid() ? bill.date() : QDate());
        dedPOSTEDDATE->SetValue(posted.isValid() ? posted.date() : QDate());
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
        TransTypeID = int(cbbInvoiceType->SQLLookup()->ID());
        cbInvoiceStatus->SQLLookup()->SetID(integer("STATUS_ID"));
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
    if (!InfoFile)
        return;
    edtCODEDOC->setText(InfoFile->ReadString(ssThisInvoice, QStringLiteral("CODEDOC"), QString()));
    edtSYMBOL->setText(InfoFile->ReadString(ssThisInvoice, QStringLiteral("SYMBOL"), QString()));
    // A new voucher starts on the date last used, else today, like every other voucher.
    dedBILLDATE->SetValue(SettingsDate(InfoFile->ReadFloat(ssThisInvoice, QStringLiteral("BILLDATE"), 0), QDate::currentDate()));
    dedPOSTEDDATE->SetValue(SettingsDate(InfoFile->ReadFloat(ssThisInvoice, QStringLiteral("POSTEDDATE"), 0), QDate::currentDate()));
    if (!(dedPOSTEDDATE->Value() > dedBILLDATE->Value()))
        dedPOSTEDDATE->SetValue(dedBILLDATE->Value());
}

void TfrmStockReceive::DoSaveInvoiceInfo()
{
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
    const qint64 source = FLinkID > 0 ? FLinkID : GetCardID();
    return LoadGridData(QStringLiteral(" WHERE %1.INVOICEHEADER_ID = %2").arg(tblDetail).arg(source), tblDetail, false);
}

bool TfrmStockReceive::LoadGridData(const QString &AWhere, const QString &ATable, bool AAppend)
{
    TQorConnection &cnn = *Connection();
    const bool fromOrder = ATable.compare(QStringLiteral("tblorderdetails"), Qt::CaseInsensitive) == 0;
    int row = grdTK->FixedRows();
    if (AAppend) {
        row = grdTK->GetLastRow(scItem) + 1;
    } else {
        ClearVoucherLines(grdTK, FEnableEvent);
    }
    FIsLoadData = true;
    const QString lines = SqlIdent(ATable);
    // The lines drive the query, so that a line without a unit is shown and kept.
    const QString sql =
        QStringLiteral(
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
            .replace(QStringLiteral("%0"), lines) +
        AWhere + QStringLiteral(" ORDER BY %1.LINE, %1.ID;").arg(lines);
    bool result = true;
    try {
        const std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(cnn, sql);
        const auto card = [](TQorCardType AType, int AID, const QString &ACode, const QString &AName) {
            TQorCardDetails d;
            d.CardType = AType;
            d.ID = AID;
            d.CODE = ACode;
            d.NAME = AName;
            d.TextDisplay = ACode;
            d.Found = AID > 0;
            return d;
        };
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const auto f = [&rows](const char *name) { return rows->FieldByName(QString::fromLatin1(name)); };
            const int item = f("ITEM_ID").AsInteger();
            if (item <= 0)
                continue;
            if (row > grdTK->LastDataRow())
                grdTK->SetRowCount(grdTK->RowCount() + 1);
            grdTK->SetCells(scLine, row, QString::number(row - grdTK->FixedRows() + 1));
            const TQorCardDetails goods = LineGoodsCard(edlInventory->SQLLookup()->CardDetails, item,
                                                        f("CINVENTORY").AsString(), f("NINVENTORY").AsString());
            PutCard(scItem, row, goods, goods.CODE);

            TQorItemInfo info;
            info.DetailID = info.OldDetailID = fromOrder ? 0 : f("ID").AsInteger();
            info.ItemID = info.OldItemID = info.PrevItem = item;
            info.STOCKRECEIVE_ID = f("STOCKRECEIVE_ID").AsInteger();
            info.UNIT_ID = f("UNIT_ID").AsInteger();
            info.UNIT2_ID = f("UNIT2_ID").AsInteger();
            ReadLineGoodsFacts(cnn, *rows, info);
            info.UnitCost = fromOrder ? 0 : f("UNITCOST").AsFloat();
            info.TotalCost = f("QTY").AsFloat() * info.UnitCost;
            GetUnitCalcInfo(cnn, item, f("UNIT_ID").AsInteger(), f("QTY").AsFloat(), info.UnitCalc);
            info.QTY_OLD = fromOrder ? 0 : info.UnitCalc.QTY;
            if (!FStockRecevie && !option(lrAllowNegative)) {
                const QDateTime date = VoucherDate();
                info.QTY_ONHAND = GetItemBalanceQty(cnn, CurrentPeriodID, item, date.isValid() ? &date : nullptr,
                                                    info.UnitCalc.Unit2_ID, f("PACKAGE").AsString(), HeaderStockIDs());
                ShowStockComment(row, info.QTY_ONHAND);
                if (info.QTY_ONHAND < 0)
                    SetCellComment(scQty, row, CellComment(scItem, row));
            }
            grdTK->SetCellData<TQorItemInfo>(scItem, row, info);
            QString name = f("NINVENTORY").AsString();
            const QString spec = f("SPECIFICATION").AsString();
            if (!spec.isEmpty())
                name += (name.isEmpty() ? QString() : QStringLiteral(" - ")) + spec;
            grdTK->SetCells(scName, row, name);

            if (fromOrder) {
                PutCard(scDebit, row, edlDebit, FStockRecevie ? info.PurchaseAccountID : info.CostAccountID);
                PutCard(scCredit, row, edlCreat, FStockRecevie ? info.CostAccountID : info.PurchaseAccountID);
            } else {
                PutCard(scDebit, row, card(ctAccount, f("DEBITACCOUNT_ID").AsInteger(), f("CDEBITACCOUNT").AsString(),
                                           f("NDEBITACCOUNT").AsString()),
                        f("CDEBITACCOUNT").AsString());
                PutCard(scCredit, row, card(ctAccount, f("CREDITACCOUNT_ID").AsInteger(), f("CCREDITACCOUNT").AsString(),
                                            f("NCREDITACCOUNT").AsString()),
                        f("CCREDITACCOUNT").AsString());
            }
            if (f("UNIT_ID").AsInteger() > 0)
                PutCard(scUnit, row, card(ctUnit, f("UNIT_ID").AsInteger(), QString(), f("NUNIT").AsString()), f("NUNIT").AsString());
            if (f("UNIT2_ID").AsInteger() > 0)
                PutCard(scUnit2, row, card(ctUnit, f("UNIT2_ID").AsInteger(), QString(), f("NUNIT1").AsString()),
                        f("NUNIT1").AsString());
            const TQorCardDetails store = card(ctStock, f("STOCK_ID").AsInteger(), f("CSTOCK").AsString(), f("NSTOCK").AsString());
            const TQorCardDetails issue = card(ctStock, f("STOCKISSUE_ID").AsInteger(), f("CSTOCKISSUE").AsString(),
                                               f("NSTOCKISSUE").AsString());
            PutCard(FStockRecevie ? scStock : scStockIssue, row, store, store.CODE);
            PutCard(FStockRecevie ? scStockIssue : scStock, row, issue, issue.CODE);
            if (f("JOB_ID").AsInteger() > 0)
                PutCard(scJob, row, card(ctJob, f("JOB_ID").AsInteger(), f("CJOB").AsString(), f("NJOB").AsString()), f("CJOB").AsString());
            if (f("EXPENSESOBJECT_ID").AsInteger() > 0)
                PutCard(scExpenseObject, row,
                        card(ctInventory, f("EXPENSESOBJECT_ID").AsInteger(), f("CEXPENSE").AsString(), f("NEXPENSE").AsString()),
                        f("CEXPENSE").AsString());
            if (f("VEHICLE_ID").AsInteger() > 0)
                PutCard(scVehicle, row,
                        card(ctVehicle, f("VEHICLE_ID").AsInteger(), f("CVEHICLE").AsString(), f("NVEHICLE").AsString()),
                        f("CVEHICLE").AsString());
            if (f("LOCATION_ID").AsInteger() > 0)
                PutCard(scLocation, row,
                        card(ctLocation, f("LOCATION_ID").AsInteger(), QString(), f("LOCATION_NAME").AsString()),
                        f("LOCATION_NAME").AsString());
            grdTK->SetDecimals(scRateQty, row, TQorDecimal::FromVariant(f("RATEQTY").AsFloat()));
            grdTK->SetDecimals(scActQty, row, TQorDecimal::FromDouble(f("ACTQTY").AsFloat()));
            grdTK->SetDecimals(scPrice2, row, TQorDecimal::FromDouble(f("ITEMSAMOUNT2").AsFloat()));
            grdTK->SetDecimals(scQty, row, TQorDecimal::FromDouble(f("QTY").AsFloat()));
            if (fromOrder) {
                FIsLoadData = false;
                if (!EditCellDone(grdTK, scItem, row, true, true) || !EditCellDone(grdTK, scQty, row, true, true))
                    return false;
                FIsLoadData = true;
            } else {
                grdTK->SetDecimals(scUnitCost, row, TQorDecimal::FromDouble(f("UNITCOST").AsFloat()));
            }
            grdTK->SetDecimals(scPrice, row, TQorDecimal::FromDouble(f("ITEMSAMOUNT").AsFloat()));
            grdTK->SetDecimals(scSalePrice, row, TQorDecimal::FromDouble(f("SALEPRICE").AsFloat()));
            grdTK->SetDecimals(scAmount, row, TQorDecimal::FromDouble(f("AMOUNT").AsFloat()));
            grdTK->SetDecimals(scQtyLoss, row, TQorDecimal::FromDouble(f("QTY_LOSS").AsFloat()));
            const QDateTime lineDate = f("BILLDATE").AsDateTime();
            if (lineDate.isValid())
                grdTK->SetCells(scBillDate, row, lineDate.date().toString(QStringLiteral("dd/MM/yyyy")));
            const QDateTime expiry = f("EXPIREDDATE").AsDateTime();
            if (expiry.isValid())
                grdTK->SetCells(scExpiredDate, row, expiry.date().toString(QStringLiteral("dd/MM/yyyy")));
            grdTK->SetCells(scPackage, row, f("PACKAGE").AsString());
            grdTK->SetCells(scNote, row, f("NOTEITEM").AsString());
            if (f("ORDERHEADER_ID").AsInteger() > 0)
                PutCard(scOrder, row, edlOrderID, f("ORDERHEADER_ID").AsInteger());
            const int objectType = f("OBJECTTYPE_ID").AsInteger();
            const int objectID = f("OBJECT_ID").AsInteger();
            if (objectID > 0) {
                const char *prefix = objectType == 1 ? "CUS" : objectType == 2 ? "SUP" : "EMP";
                const QString code = f((QByteArray("C") + prefix).constData()).AsString();
                PutCard(scObject, row,
                        card(ObjectTypeToCardType(static_cast<TQorObjectType>(objectType)), objectID, code, f((QByteArray("N") + prefix).constData()).AsString()),
                        code);
            }
            ++row;
        }
    } catch (...) {
        FIsLoadData = false;
        throw;
    }
    grdTK->GotoCell(scItem, grdTK->FixedRows());
    QStringList items;
    for (int r = grdTK->FixedRows(); r <= grdTK->LastDataRow(); ++r)
        if (CardID(scItem, r) > 0 && !LineText(r).isEmpty())
            items << QString::number(CardID(scItem, r));
    FoldItemIDs = items.join(u',');
    UpdateCodeCountCaption();
    FIsLoadData = false;
    if (row > grdTK->LastDataRow())
        grdTK->SetRowCount(grdTK->RowCount() + 1);
    RecalcLineAmount(0, true, true);
    grdTK->SetIsDirty(false);
    return result;
}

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
        line.Package = option(lrPackageMethod) ? grdTK->Cells(scPackage, row).trimmed() : QString();
        line.StockIDs = HasCard(scStockIssue, row) ? QString::number(CardID(scStockIssue, row)) : HeaderStockIDs();
        line.Qty = Number(scQty, row);
        TQorUnitCalcInfo unit = info->UnitCalc;
        GetUnitCalcInfo(cnn, info->ItemID, CardID(scUnit, row), line.Qty, unit);
        line.Rate = unit.RATE != 0 ? unit.RATE : 1;
        line.StoredBase = info->QTY_OLD;
        issued.push_back(line);
    }
    const TShortIssuedLine shortLine = FindShortIssuedLine(cnn, CurrentPeriodID, VoucherDate(), issued);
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
    if (ebtOBJECT_ID->SQLLookup()->ID() <= 0 && memOBJECTNAME->toPlainText().trimmed().isEmpty() && ObjectRequiredMissing()) {
        MsgBox(u'"' + lblObject->text() + QStringLiteral("\" không được để trống."), kError);
        if (QWidget *buddy = lblObject->buddy(); buddy && buddy->isEnabled() && buddy->isVisible())
            buddy->setFocus();
        return true;
    }
    return TfrmCustomInvoice::DoCheckEmpty();
}

bool TfrmStockReceive::ObjectRequiredMissing() const
{
    if (pnlObject->isHidden())
        return false;
    if (chbSearchInCard->isChecked())
        return !ebtOBJECT_ID->isHidden() && !ebtOBJECT_ID->AllowEmpty();
    return !memOBJECTNAME->isHidden() && !memOBJECTNAME->AllowEmpty();
}

bool TfrmStockReceive::DoCheckData()
{
    if (!TfrmCustomInvoice::DoCheckData() ||
        !CheckVoucherPostable(*Connection(), TransTypeID, FIsInactive, edtCODE->text(), dedBILLDATE))
        return false;
    // The over-issue question is asked before the save's transaction opens: the user's answer
    // never keeps rows locked.
    if (!FStockRecevie && !option(lrAllowNegative) && grdTK->IsDirty() &&
        (FindOverloadRow(true) >= 0 || FindShortGroupRow() >= 0))
        return false;
    return true;
}

// ------------------------------------------------------------------------------------------------
// Saving

bool TfrmStockReceive::DoRecordData()
{
    TQorConnection &cnn = *Connection();
    const auto write = [&](TVoucherRecord &ARecord) {
        InvoiceCODE = DrawVoucherNumber(*this, edtCODE->text());
        const int type = TransTypeID;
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
        const qint64 second = !ebtStockIssue->isHidden() && ebtStockIssue->SQLLookup()->ID() > 0
                                  ? ebtStockIssue->SQLLookup()->ID()
                                  : store;
        const double total = edtTotal->FloatValue();
        QString name = memNAME->toPlainText();
        name.replace(QStringLiteral("#AutoCode"), InvoiceCODE, Qt::CaseInsensitive);
        const QString objectName = chbSearchInCard->isChecked() ? ebtOBJECT_ID->text() : memOBJECTNAME->toPlainText();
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
        if (!WriteVoucherHeader(cnn, table, set, ARecord.Stored, ARecord.ID,
                                [this](QString &ASql) { DoChangeHeaderSQL(ASql); }))
            return false;
        // A voucher another one wrote keeps its lines, and its status stays as stored.
        if (!grdTK->isEnabled()) {
            ARecord.StatusKept = true;
            return true;
        }
        ARecord.ID = GetCardID();
        if (!ARecord.Stored)
            DoSaveInvoiceInfo();
        if (grdTK->IsDirty() && !WriteLines(ARecord.ID, !ARecord.Stored))
            return false;
        if (ARecord.Stored)
            RecalcStoredVoucher(ARecord.ID);
        if ((!FStockRecevie || ReturnsIssuedGoods()) && grdTK->IsDirty()) {
            // The issue's (or return's) total follows the costs its lines took, those the
            // recalculation gave a stored issue's lines included.
            if (ARecord.Stored && !FStockRecevie)
                TakeStoredCosts(ARecord.ID);
            RecalcLineAmount(0, true, true);
            if (edtTotal->FloatValue() != total)
                cnn.ExecuteDirect(QStringLiteral("UPDATE %1 SET ITEMSAMOUNT = %2, PAYMENT = %2 WHERE ID = %3")
                                      .arg(table, VoucherSqlNumber(edtTotal->FloatValue()))
                                      .arg(ARecord.ID));
        }
        FPrintAfterCommit = CopiesOnSaving(cnn, TransTypeID, ARecord.Stored);
        return true;
    };
    return RecordVoucher(*this, FPrintAfterCommit, FStatusOnlyShown, write, [&](const TVoucherRecord &ARecord) {
        return SetTransStatus(cnn, CardDetails(), int(ARecord.ID), int(cbInvoiceStatus->SQLLookup()->ID()), true);
    });
}

bool TfrmStockReceive::WriteLines(qint64 AID, bool ANew)
{
    TQorConnection &cnn = *Connection();
    QStringList items;
    QStringList details;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!LineFilled(row) || CardID(scItem, row) <= 0)
            continue;
        items << QString::number(CardID(scItem, row));
        const TQorItemInfo *info = LineInfo(row);
        details << QString::number(info ? info->DetailID : 0);
    }
    if (!ANew) {
        // Lines no longer in the grid go, with the costs their issues took; no lines at all
        // empties the voucher.
        const QString gone = items.isEmpty()
                                 ? QStringLiteral("INVOICEHEADER_ID=%1").arg(AID)
                                 : QStringLiteral("INVOICEHEADER_ID=%1 AND (ITEM_ID NOT IN (%2) OR ID NOT IN (%3))")
                                       .arg(AID)
                                       .arg(SqlIdList(items.join(u',')), SqlIdList(details.join(u',')));
        cnn.ExecuteDirect(QStringLiteral("DELETE FROM tblcositems WHERE INVOICEHEADER_ID=%1 AND STOCKRECEIVE_ID IN (SELECT ID "
                                         "FROM `%2` WHERE %3)")
                              .arg(AID)
                              .arg(SqlIdent(tblDetail), gone));
        cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE %2").arg(SqlIdent(tblDetail), gone));
    }
    QSet<QPair<int, int>> storedLines;
    if (!ANew && !items.isEmpty()) {
        const auto rows = ExecuteOrRaise(cnn, QStringLiteral("select ID, ITEM_ID from `%1` where INVOICEHEADER_ID=%2 AND "
                                                             "ITEM_ID IN (%3)")
                                                  .arg(SqlIdent(tblDetail))
                                                  .arg(AID)
                                                  .arg(SqlIdList(items.join(u','))));
        for (rows->First(); !rows->Eof(); rows->Next())
            storedLines.insert({rows->Fields(0).AsInteger(), rows->Fields(1).AsInteger()});
    }
    const QDateTime date = VoucherDate();
    int line = 0;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (LineText(row).isEmpty() || !grdTK->GetCellCardDetails(scItem, row))
            continue;
        TQorItemInfo *info = LineInfo(row);
        if (!info) {
            MsgBox(QStringLiteral("Lỗi tại mã hàng \"%1\". Bạn hãy kiểm tra lại.").arg(LineText(row)), kError);
            return false;
        }
        if (option(lrRequestJob) && CardID(scJob, row) <= 0) {
            MsgBox(QStringLiteral("Hệ thống yêu cầu nhập mã vụ việc."), kError);
            return false;
        }
        ++line;
        const int item = info->ItemID;
        const bool update = storedLines.contains({info->DetailID, item});
        const double qty = Number(scQty, row);
        TQorUnitCalcInfo unit = info->UnitCalc;
        unit.QTY = qty;
        GetUnitCalcInfo(cnn, item, CardID(scUnit, row), qty, unit);
        const double rate = unit.RATE != 0 ? unit.RATE : 1;

        TCostItemInfoArray layers;
        int count = 0;
        double unitCost = info->UnitCost;
        // An issue is costed here, at the voucher's date, whatever the line showed when it was
        // typed. A stored voucher's moving-average lines leave its own lines out; its batches
        // taken first in or last in are the recalculation's. Goods issued earlier and brought
        // back are costed alike: they come back at what an issue of them costs at this date (no
        // issue is named), never at a purchase price they did not leave with.
        const bool comesBack = ReturnsIssuedGoods();
        const bool issueCosted = (!FStockRecevie || comesBack) && info->COS_ID != 4 && (ANew || info->COS_ID == 1);
        if ((ANew && info->COS_ID == 1) || issueCosted) {
            TQorDecimal total;
            GetCostItems(cnn, CurrentPeriodID, int(AID), date, info->COS_ID, item, TQorDecimal::FromDouble(unit.QTY), total,
                         count, 0, 0, QString(), layers);
            if (issueCosted && count > 0) {
                unitCost = info->COS_ID == 1 ? layers.front().COST.ToDouble() * rate
                                             : (qty != 0 ? total.ToDouble() / qty : total.ToDouble());
                info->UnitCost = unitCost;
                SetNumber(scUnitCost, row, unitCost);
                // A return's price is its cost: its amount and the running average follow it.
                if (comesBack)
                    SetNumber(scPrice, row, unitCost);
                RecalcLineAmount(row, false, false);
            }
        }
        QStringList set{QStringLiteral("LINE = ") + QString::number(line), QStringLiteral("ITEM_ID = ") + id(item),
                        QStringLiteral("NAME = ") + quoted(grdTK->Cells(scName, row).trimmed()),
                        QStringLiteral("UNIT_ID = ") + id(CardID(scUnit, row)), QStringLiteral("QTY = ") + VoucherSqlNumber(qty)};
        if (HasCard(scUnit2, row))
            set << QStringLiteral("UNIT2_ID = ") + id(CardID(scUnit2, row))
                << QStringLiteral("RATEQTY = ") + VoucherSqlNumber(Number(scRateQty, row))
                << QStringLiteral("ACTQTY = ") + VoucherSqlNumber(Number(scActQty, row));
        if (FStockRecevie)
            set << QStringLiteral("UNITCOST = ") + VoucherSqlNumber(Number(scPrice, row))
                << QStringLiteral("ITEMSAMOUNT = ") + VoucherSqlNumber(Number(scPrice, row))
                << QStringLiteral("ITEMSAMOUNT2 = ") + VoucherSqlNumber(Number(scPrice2, row))
                << QStringLiteral("AMOUNT = ") + VoucherSqlNumber(Number(scAmount, row))
                << QStringLiteral("AMOUNT2 = ") + VoucherSqlNumber(Number(scAmount, row));
        else
            set << QStringLiteral("UNITCOST = ") + VoucherSqlNumber(issueCosted && count > 0 ? unitCost : Number(scUnitCost, row))
                << QStringLiteral("ITEMSAMOUNT = ") + VoucherSqlNumber(Number(scPrice, row))
                << QStringLiteral("AMOUNT = ") + VoucherSqlNumber(qty * unitCost)
                << QStringLiteral("AMOUNT2 = ") + VoucherSqlNumber(qty * unitCost);
        if (!HasCard(scDebit, row) || !HasCard(scCredit, row))
            throw qor::Error(QStringLiteral("Thiếu thông tin tài khoản tại mã hàng \"%1\".").arg(LineText(row)));
        int objectType = 0;
        qint64 objectID = 0;
        if (const TQorCardDetails *object = grdTK->GetCellCardDetails(scObject, row);
            object && object->ID > 0 && !grdTK->Cells(scObject, row).trimmed().isEmpty()) {
            objectType = CardTypeToObjectType(object->CardType);
            objectID = object->ID;
        } else if (chbSearchInCard->isChecked()) {
            objectType = CardTypeToObjectType(ebtOBJECT_ID->SQLLookup()->CardType());
            objectID = ebtOBJECT_ID->SQLLookup()->ID();
        }
        const qint64 order = CardID(scOrder, row) > 0 && !grdTK->Cells(scOrder, row).trimmed().isEmpty()
                                 ? CardID(scOrder, row)
                                 : ebtOrderID->SQLLookup()->ID();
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
            << QStringLiteral("STOCKRECEIVE_ID = ") + id(info->STOCKRECEIVE_ID)
            << QStringLiteral("ORDERHEADER_ID = ") + id(order) << QStringLiteral("INVOICEHEADER_ID = ") + id(AID);
        QString sql = VoucherRowSql(SqlIdent(tblDetail), update, set);
        if (info->COS_ID == 1) {
            // The running balance of a moving-average item after this line.
            double q = unit.QTY;
            double c = Number(scPrice, row) / rate;
            if (count > 0) {
                const TCostItemInfo &last = layers.front();
                if (FStockRecevie) {
                    q = last.QTY.ToDouble() + unit.QTY;
                    c = q != 0 ? (Number(scPrice, row) * qty + last.QTY.ToDouble() * last.COST.ToDouble()) / q
                               : Number(scPrice, row);
                } else {
                    q = last.QTY.ToDouble() - unit.QTY;
                    c = last.COST.ToDouble();
                }
            }
            sql += QStringLiteral(",QTY_BALANCE = ") + VoucherSqlNumber(q) + QStringLiteral(",COST_BALANCE = ") + VoucherSqlNumber(c);
        }
        if (update)
            sql += QStringLiteral("\r\nWHERE INVOICEHEADER_ID=%1 AND ID=%2").arg(AID).arg(info->DetailID);
        DoChangeDetailSQL(int(AID), row, sql);
        // A line that reaches no row (its stored line gone meanwhile) fails the save: the
        // voucher would otherwise be committed without it.
        const int changed = cnn.ExecuteDirect(sql);
        if (std::max(changed, cnn.RowsMatched()) <= 0)
            return false;
        if (!FStockRecevie && (info->COS_ID == 2 || info->COS_ID == 3) && ANew) {
            const qint64 lineID = update ? info->DetailID : GetLastInsertID(cnn);
            InsertCostItems(cnn, int(AID), int(lineID), date, item, TQorDecimal::FromDouble(unit.QTY), layers, count, false);
        }
        // A return is no purchase: the goods' purchase price stays as it is.
        if (ANew && !comesBack) {
            QString price = FStockRecevie ? QStringLiteral("UPDATE tblinventory SET PURCHASEPRICE = ") + VoucherSqlNumber(Number(scPrice, row)) +
                                                (Number(scSalePrice, row) != 0
                                                     ? QStringLiteral(",SALEPRICE = ") + VoucherSqlNumber(Number(scSalePrice, row))
                                                     : QString())
                                          : QStringLiteral("UPDATE tblinventory SET SALEPRICE = ") + VoucherSqlNumber(Number(scPrice, row));
            cnn.ExecuteDirect(price + QStringLiteral(" WHERE ID = ") + QString::number(item));
        }
    }
    return true;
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
        if (LineText(row).isEmpty() || !grdTK->GetCellCardDetails(scItem, row))
            continue;
        ++line;
        TQorItemInfo *info = LineInfo(row);
        if (!info || info->COS_ID == 4 || !costs.contains(line))
            continue;
        info->UnitCost = costs.value(line);
        SetNumber(scUnitCost, row, info->UnitCost);
        RecalcLineAmount(row, false, false);
    }
}

void TfrmStockReceive::RecalcStoredVoucher(qint64 AID)
{
    // Every item the voucher held before or holds now: their costs from the earlier of the two
    // dates on are computed again, also those of the later issues.
    RecalcVoucherItems(*Connection(), AID, tblDetail, FoldItemIDs, FStoredDate, VoucherDate());
}

void TfrmStockReceive::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    grdTK->SetIsDirty(false);
    // Printing follows the commit: a failed print never takes the voucher back.
    VoucherAfterCommit(FStatusOnlyShown, cbInvoiceStatus->Text(), FPrintAfterCommit, [this](int ACopies) {
        TQorReportVars vars;
        vars.Copies = ACopies;
        vars.ActionPrint = TQorActionPrints{apPrint};
        PrintStockVoucher(vars);
    });
    FoldItemIDs.clear();
    TfrmCustomInvoice::DoAfterRecord(ASender, ACardDetails);
}
