// The header lookups of the stock voucher: what follows when the object, a store, the
// department, the person or the order is found, and the registration of the form.
#include "stock/QorStockReceive.h"
#include "stock/QorMoneyVoucherParts.h"
#include "util/QorMessageTypes.h"
#include "stock/QorImportCards.h"
#include "stock/QorImportData.h"
#include "stock/QorStockTake.h"
#include "stock/QorDebtBalances.h"

#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "framework/QorFormRegistry.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "util/SqlGuards.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

using namespace MsgType;

} // namespace

// Also runs the registration of the stock-take, import, import card and debt balance forms, so one
// call makes this whole group known to the form registry.
void RegisterStockForms()
{
    RegisterFormClass(&TfrmStockReceive::staticMetaObject);
    RegisterStockTakeForms();
    RegisterImportForms();
    RegisterImportCardForms();
    RegisterDebtBalances();
}

// Fills the header's name, address and tax code from the object's card, then hands the object down
// to the lines. A lost object clears those three texts.
void TfrmStockReceive::ebtOBJECT_IDFound(bool AFound)
{
    // During loading the three texts are left as they are and no line is touched; only the tooltip
    // is reset.
    if (!AFound || IsLoading) {
        ebtOBJECT_ID->setToolTip(QStringLiteral("Nhập tên đối tượng. Nhấn phím TAB/F4 để tìm."));
        if (!IsLoading) {
            memOBJECTNAME->clear();
            memADDRESS->clear();
            edtTAXCODE->clear();
        }
        return;
    }
    if (IsDestroying())
        return;
    const TQorCardDetails card = ebtOBJECT_ID->CardDetails();
    const auto rows = ReadVoucherObjectCard(*Connection(), card);
    memOBJECTNAME->setPlainText(card.TextDisplay.isEmpty() ? card.NAME : card.TextDisplay);
    if (!rows->Eof()) {
        edtTAXCODE->setText(rows->FieldByName(QStringLiteral("TAXCODE")).AsString());
        memADDRESS->setPlainText(rows->FieldByName(QStringLiteral("ADDRESS")).AsString());
        // In edit mode a text already in memNAME is kept; otherwise each newly found object
        // replaces it.
        if (!IsEdit() || memNAME->toPlainText().isEmpty())
            memNAME->setPlainText(rows->FieldByName(QStringLiteral("NAME")).AsString());
    }
    // The lines' object follows the header's.
    TQorSQLLookup &lines = *edlOBJECT->SQLLookup();
    // The line editor must have the header's card type and SQL before the loop below, because
    // PutCard gets a bare ID and the same number can belong to another object in another card
    // type.
    lines.SetCardType(card.CardType);
    lines.CardDetails.CardType = card.CardType;
    lines.SetSQL(ebtOBJECT_ID->SQLLookup()->SQL());
    // Every filled line is overwritten, including one whose object was chosen separately.
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (LineFilled(row))
            PutCard(scObject, row, edlOBJECT, card.ID);
    ebtOBJECT_ID->setToolTip(card.TextDisplay);
}

// Losing the store empties the label but leaves the lines' stores alone. Loading skips the lines
// too, so a load doesn't replace their stores with the header's.
void TfrmStockReceive::ebtStockFound(bool AFound)
{
    lblStock->setText(AFound ? ebtStock->SQLLookup()->CardDetails.NAME : QString());
    if (AFound && !IsLoading && !IsDestroying())
        SetLineStocks();
}

void TfrmStockReceive::ebtStockIssueFound(bool AFound)
{
    lblStockIssue->setText(AFound ? ebtStockIssue->SQLLookup()->CardDetails.NAME : QString());
    if (AFound && !IsLoading && !IsDestroying())
        SetLineStocks();
}

// Copies the header's stores to every filled line. Both columns go through edlStock, the one store
// editor.
void TfrmStockReceive::SetLineStocks()
{
    const qint64 type = cbbInvoiceType->SQLLookup()->ID();
    const qint64 store = ebtStock->SQLLookup()->ID();
    const qint64 second = ebtStockIssue->SQLLookup()->ID();
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!LineFilled(row))
            continue;
        // Types 10 and 15 use both boxes, swapped by direction. With 3 in ebtStock and 7 in
        // ebtStockIssue, a receipt puts 3 in scStock and 7 in scStockIssue, an issue 7 and 3.
        // Other types put 3 in both columns and ignore the second box.
        if (type == 10 || type == 15) {
            PutCard(scStock, row, edlStock, FStockRecevie ? store : second);
            PutCard(scStockIssue, row, edlStock, FStockRecevie ? second : store);
        } else {
            PutCard(scStock, row, edlStock, store);
            PutCard(scStockIssue, row, edlStock, store);
        }
    }
}

// Replaces whatever memNAME holds, even in edit mode, unlike the object and person lookups.
void TfrmStockReceive::ebtDepartmentFound(bool AFound)
{
    if (AFound && !IsLoading && !IsDestroying())
        memNAME->setPlainText(ebtDepartment->SQLLookup()->CardDetails.NAME);
}

void TfrmStockReceive::ebtS_P_PERSON_IDFound(bool AFound)
{
    if (!AFound || IsLoading || IsDestroying())
        return;
    // A department already chosen is kept. Only when there is none is it taken from the employee's
    // card, and only then can memNAME take the person's text.
    if (ebtDepartment->SQLLookup()->ID() <= 0) {
        const auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("select * from %1 where ID = %2")
                                                            .arg(SqlIdent(CardTableNames[ctEmployee].toString()))
                                                            .arg(ebtS_P_PERSON_ID->SQLLookup()->ID()));
        if (!rows->Eof()) {
            ebtDepartment->SQLLookup()->SetID(rows->FieldByName(QStringLiteral("DEPARTMENT_ID")).AsInteger());
            if (!IsEdit() || memNAME->toPlainText().isEmpty())
                memNAME->setPlainText(ebtS_P_PERSON_ID->text());
        }
    }
    edtS_P_PERSON->setText(ebtS_P_PERSON_ID->text());
}

// Takes the object and store from the chosen order, then loads its matching detail lines into the
// grid.
void TfrmStockReceive::ebtOrderIDFound(bool AFound)
{
    TQorCardDetails &order = ebtOrderID->SQLLookup()->CardDetails;
    // Works only from the "NAME=value" pairs of a chosen row; without them nothing is loaded.
    if (!order.HasArrayResult || order.ArrayResult.isEmpty() || IsLoading || IsDestroying())
        return;
    QHash<QString, QString> values;
    // Cuts at the first "=" only, so "NOTE=a=b" gives the value "a=b". Keys are upper-cased to
    // match the names looked up below.
    for (const QString &pair : order.ArrayResult)
        values.insert(pair.section(u'=', 0, 0).toUpper(), pair.section(u'=', 1));
    const QStringList picked = order.ArrayResult;
    // order refers to the lookup's own details, so clearing the pairs here keeps a later event
    // from loading the same choice again.
    order.ArrayResult.clear();
    if (AFound) {
        const int objectType = values.value(QStringLiteral("OBJECTTYPE_ID")).toInt();
        TQorSQLLookup &object = *ebtOBJECT_ID->SQLLookup();
        const TQorCardType kind = ObjectTypeToCardType(static_cast<TQorObjectType>(objectType));
        // The card type is switched before SetID so that the ID is looked up among objects of the
        // order's kind.
        if (kind != ctUnknown && kind != object.CardType()) {
            object.SetCardType(kind);
            object.CardDetails.CardType = kind;
        }
        object.SetID(values.value(QStringLiteral("OBJECT_ID")).toLongLong());
        ebtStock->SQLLookup()->SetID(values.value(QStringLiteral("STOCK_ID")).toLongLong());
        const auto sqlID = [](qint64 AValue) { return IntToSqlStr(quint32(AValue), false); };
        const QString table = QStringLiteral("tblorderdetails");
        // Types 2 and 5 match the order's lines by order and store alone; the others must also
        // match object, object kind and vehicle.
        QString where = TransTypeID == 2 || TransTypeID == 5
                            ? QStringLiteral(" WHERE %1.INVOICEHEADER_ID=%2 AND %1.STOCK_ID=%3 ")
                                  .arg(table)
                                  .arg(order.ID)
                                  .arg(sqlID(ebtStock->SQLLookup()->ID()))
                            : QStringLiteral(" WHERE %1.INVOICEHEADER_ID=%2 AND %1.OBJECT_ID=%3 AND %1.OBJECTTYPE_ID=%4 AND "
                                             "%1.STOCK_ID=%5 AND %1.VEHICLE_ID=%6")
                                  .arg(table)
                                  .arg(order.ID)
                                  .arg(sqlID(object.ID()), sqlID(objectType), sqlID(ebtStock->SQLLookup()->ID()),
                                       sqlID(values.value(QStringLiteral("VEHICLE_ID")).toLongLong()));
        // In SQL a comparison with "=NULL" is never true, so "VEHICLE_ID=NULL" becomes "VEHICLE_ID
        // IS NULL" and lines without a vehicle can match.
        static const QRegularExpression isNull(QStringLiteral("=NULL"), QRegularExpression::CaseInsensitiveOption);
        where.replace(isNull, QStringLiteral(" IS NULL"));
        bool replace = true;
        // An empty grid is filled without asking. Otherwise Yes removes the present goods and No
        // appends after them; the grid's events are off only while the question is open.
        if (grdTK->CountValues() > 0) {
            TQorEventsOff off(FEnableEvent);
            replace = MsgBox(QStringLiteral("Bạn có muốn xóa các mặt hàng đã có trong phiếu/chứng từ không?"), kYesNoQuestion) == kYes;
        }
        // Stock messages become cell comments during the load instead of one box per line. The
        // flag is restored on the exception path too, or later edits would stay without message
        // boxes.
        DisplayAlert = false;
        try {
            LoadGridData(where, table, !replace);
        } catch (...) {
            DisplayAlert = true;
            throw;
        }
        DisplayAlert = true;
    }
    // Must follow the restored DisplayAlert: the first over-issued line has its quantity rules run
    // again, now with a message box. Skipped for receipts and where negative stock is allowed.
    if (!FStockRecevie && SessionInfo[lrAllowNegative].toInt() == 0)
        FindOverloadRow(true);
    Q_UNUSED(picked);
}
