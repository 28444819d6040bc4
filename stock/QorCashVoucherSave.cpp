// Emptying, loading, checking and saving the cash voucher.
#include "stock/QorCashVoucher.h"
#include "catalogs/vouchers/QorVoucherGridLines.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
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
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "shell/QorAccountServices.h"
#include "shell/QorItemInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "stock/QorExchangeAccounts.h"
#include "stock/QorInvoiceDebt.h"
#include "stock/QorMoneyVoucherParts.h"
#include "stock/QorStockReceive.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "catalogs/vouchers/QorVoucherRecord.h"
#include "util/SqlGuards.h"

#include <QLabel>
#include <QSet>

namespace {

using voucherSql::id;
using voucherSql::quoted;

using namespace MsgType;
// One table takes the numbered lines as well as the tax rows, the further parts of a debt and the
// exchange differences written below. INVOICEHEADER_ID ties them all to their voucher, so a delete
// on that column reaches every kind of row, not just the lines typed in the grid.
const QString kLines = QStringLiteral("tbljournaldetails");

// The text goes into the SQL unquoted, so it has to be a plain numeric literal.
QString number(const TQorDecimal &AValue)
{
    return AValue.ToString();
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Emptying and loading

void TfrmReceiveDetails::DoClear()
{
    // Any standard exception from the controls or lookups leaves here as qor::Error, with its text
    // read as UTF-8. DoLoadData does the same.
    try {
        edtCODE->clear();
        // A new voucher shows the placeholder, while one being edited is left with an empty code
        // box.
        if (!IsEdit())
            edtCODE->setText(QStringLiteral("#AutoCode"));
        memNAME->setPlainText(PresetReason());
        ebtOBJECT_ID->SQLLookup()->SetID(0);
        ebtOBJECT_ID->setToolTip(QStringLiteral("Nhập tên đối tượng. Nhấn phím TAB/F4 để tìm."));
        memOBJECTNAME->clear();
        edtTAXCODE->clear();
        memADDRESS->clear();
        edtS_P_PERSON->clear();
        ClearVoucherLines(grdTK, FEnableEvent);
        edtItemsAmount->clear();
        edtTaxAmount->clear();
        edtTotal->clear();
        lblCurrency->clear();
        // The cash account stays for the next voucher, and so does its name.
        if (ebtDEBITACCOUNT_ID->SQLLookup()->ID() <= 0)
            lblDebitAccout->clear();
        GotoFirstVoucherLine(grdTK, cvAccount);
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

// Returns true when a stored voucher was put on the screen and false when the form was prepared
// for a new one. Both ways set up the screen, the column widths and the job column; they differ in
// whether the values come from the row or from the saved settings.
bool TfrmReceiveDetails::DoLoadData()
{
    try {
        // Opened before the two cases part, because the settings are read for a new voucher and
        // written back by DoSaveInvoiceInfo for either kind.
        OpenVoucherSettingsFile(InfoFile);
        // Edit mode alone is not enough: without a positive ID and a row that holds data, the form
        // falls back to a new voucher.
        if (!IsEdit() || GetCardID() <= 0 || !RowData() || RowData()->IsEmpty()) {
            DoSetupScreenByTransTypeID();
            DoLoadInvoiceInfo();
            // A new voucher is in the company's book currency, whatever was used last.
            ebtCURRENCY_ID->SQLLookup()->SetID(SessionInfo[lrCurrencyID].toLongLong());
            DoGetWidthColumns(grdTK, 3);
            ApplyJobColumn();
            return false;
        }
        dac::DataSet &row = *RowData();
        const auto integer = [&row](const QString &AName) { return row.FieldByName(AName).AsInteger(); };
        // The link and the transaction type are taken from the row before the screen setup runs,
        // so the setup finds the stored type and not the one left from before.
        FLinkID = integer(QStringLiteral("INVOICELINK_ID"));
        TransTypeID = integer(QStringLiteral("TRANSTYPE_ID"));
        DoSetupScreenByTransTypeID();
        DoGetWidthColumns(grdTK, 3);
        ApplyJobColumn();
        LoadObjectVoucherHead(row);
        // A stored voucher without an object keeps the mode's kind of object to choose from.
        const TQorCardType kind =
            ObjectTypeToCardType(static_cast<TQorObjectType>(integer(QStringLiteral("OBJECTTYPE_ID"))));
        if (kind != ctUnknown)
            SetObjectKind(kind);
        // An object ID means something only together with its kind, so the ID is set after
        // SetObjectKind has chosen the kind to look in.
        ebtOBJECT_ID->SQLLookup()->SetID(integer(QStringLiteral("OBJECT_ID")));
        ebtS_P_PERSON_ID->SQLLookup()->SetID(integer(QStringLiteral("S_P_PERSON_ID")));
        // The reverse of ResolveHeaderObject. When the object box is hidden, a partner picked in
        // the person box is stored as the object: partner 12 is saved as OBJECT_ID 12 with
        // S_P_PERSON_ID 0. Here that pair goes back into the person box, its kind first and then
        // its ID. A stored person other than 0 is left as it is.
        if (ebtOBJECT_ID->isHidden() && !ebtS_P_PERSON_ID->isHidden() && integer(QStringLiteral("S_P_PERSON_ID")) == 0 &&
            kind != ctUnknown) {
            TQorSQLLookup &person = *ebtS_P_PERSON_ID->SQLLookup();
            person.SetCardType(kind);
            person.SetID(integer(QStringLiteral("OBJECT_ID")));
        }
        LoadObjectVoucherParties(row);
        ebtDEBITACCOUNT_ID->SQLLookup()->SetID(integer(FsAccountHeader));
        ebtCURRENCY_ID->SQLLookup()->SetID(integer(QStringLiteral("CURRENCY_ID")));
        // The stored rate goes in after the currency, so the voucher keeps the rate it was saved
        // with whatever choosing the currency does to the rate.
        SetRate(StoredRate(row));
        chbISINCLUDETAX->setChecked(integer(QStringLiteral("ISINCLUDETAX")) != 0);
        FIsInactive = integer(QStringLiteral("INACTIVE")) != 0;
        cbInvoiceStatus->SQLLookup()->SetID(integer(QStringLiteral("STATUS_ID")));
        LoadGridData();
        // Locking comes last, once the header and the grid hold the stored values.
        LockIfLinked();
    } catch (const std::exception &error) {
        throw qor::Error(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmReceiveDetails::DoLoadInvoiceInfo()
{
    // The defaults for a new voucher come from the section that DoSaveInvoiceInfo writes. If there
    // is no settings file, the tax box keeps its state and the steps after it still run.
    LoadObjectVoucherSettings(ssThisInvoice, ebtDEBITACCOUNT_ID);
    if (InfoFile)
        chbISINCLUDETAX->setChecked(InfoFile->ReadBool(ssThisInvoice, QStringLiteral("ISINCLUDETAX"), false));
    // Called directly so that the handler's effect matches the box even if no click took place.
    chbSearchInCardClick();
    ebtS_P_PERSON_ID->SQLLookup()->SetID(SessionInfo[lrEmployeeID].toLongLong());
    grdTK->GotoCell(cvAccount, grdTK->FixedRows());
}

void TfrmReceiveDetails::DoSaveInvoiceInfo()
{
    // Without a settings file there is nothing to remember, and the save goes on.
    // WriteMoneyVoucherHeader receives this method as a callback and so decides when it runs.
    if (!InfoFile)
        return;
    SaveObjectVoucherSettings(ssThisInvoice, ebtDEBITACCOUNT_ID);
    InfoFile->WriteBool(ssThisInvoice, QStringLiteral("ISINCLUDETAX"), chbISINCLUDETAX->isChecked());
    InfoFile->WriteBool(ssThisInvoice, QStringLiteral("SEARCHINCARD"), chbSearchInCard->isChecked());
}

// ------------------------------------------------------------------------------------------------
// Saving

TfrmReceiveDetails::THeaderObject TfrmReceiveDetails::ResolveHeaderObject() const
{
    // Works out which object and which person the header stores, from two boxes that can each hold
    // either. The steps build on one another: the object box first, then an employee moved to the
    // person, then a partner from the person box, which overrides both.
    THeaderObject header;
    header.Person = ebtS_P_PERSON_ID->SQLLookup()->ID();
    // isHidden tells whether the box itself was hidden by the screen setup. isVisible would also
    // be false while the form around it is not shown.
    if (!ebtOBJECT_ID->isHidden()) {
        header.Type = CardTypeToObjectType(ebtOBJECT_ID->SQLLookup()->CardType());
        header.ID = ebtOBJECT_ID->SQLLookup()->ID();
    }
    // An employee is stored as the person and never as the object: employee 7 picked in the object
    // box gives Person 7, Type 0 and ID 0.
    if (header.Type == otEmployee) {
        header.Person = header.ID;
        header.Type = 0;
        header.ID = 0;
    }
    // A visible person box set to a kind other than employee holds the voucher's partner. Its ID
    // moves to the object and the person becomes 0, so one ID is not stored under two meanings.
    const TQorCardType personKind = ebtS_P_PERSON_ID->SQLLookup()->CardType();
    if (!ebtS_P_PERSON_ID->isHidden() && personKind != ctEmployee && ebtS_P_PERSON_ID->SQLLookup()->ID() > 0) {
        header.Type = CardTypeToObjectType(personKind);
        header.ID = ebtS_P_PERSON_ID->SQLLookup()->ID();
        header.Person = 0;
    }
    // A kind without an ID would point at nothing, so both are cleared together.
    if (header.ID <= 0)
        header.Type = 0;
    return header;
}

// Hands RecordVoucher two steps, one that writes the voucher and one that sets its status, and
// returns its answer. The lambdas capture locals by reference, so they must not outlive this call.
bool TfrmReceiveDetails::DoRecordData()
{
    TQorConnection &cnn = *Connection();
    // Returns false to stop the save. The checks on the rate, the object and the partners come
    // before the header is written, and the header before the lines, because the lines need its
    // ID.
    const auto write = [&](TVoucherRecord &ARecord) {
        // Runs the rate box's exit step, as a save can start while the cursor is still in that
        // box. The totals and the lines below multiply by FCurrInfo.RATE.
        if (!edtRATEExit())
            return false;
        InvoiceCODE = DrawMoneyVoucherCode(IsReceive() ? 7 : 8);
        if (!ebtOBJECT_ID->AllowEmpty() && RefuseEmptyVoucherObject(lblObject, chbSearchInCard, ebtOBJECT_ID, memOBJECTNAME))
            return false;
        // Resolved once and then used for the check, the header and the lines, so that all three
        // speak of the same partner.
        const THeaderObject header = ResolveHeaderObject();
        if (RefusePartnerOfAnotherKind(header))
            return false;
        // The totals are in the voucher's currency and the header stores them multiplied by the
        // rate: a total of 100 at a rate of 25000 is written as 2500000, both in ITEMSAMOUNT and
        // in PAYMENTED.
        const TCashTotals totals = CalcTotals();
        const TQorDecimal rate = FCurrInfo.RATE;
        const QString name = SavedVoucherDescription(FsName, memNAME->toPlainText(), edtCODE->text(), InvoiceCODE,
                                                     QStringLiteral(" Số : ["));
        const QDate date = dedBILLDATE->Value();
        const QString when = DateToSqlStr(QDateTime(date, QTime(0, 0)), true);
        const qint64 store = ebtStockIssue->SQLLookup()->ID();
        const QStringList set = MoneyVoucherHeadSet(name, InvoiceCODE, edtCODEDOC->text(), when) + QStringList{
            QStringLiteral("OBJECTTYPE_ID = ") + id(header.Type),
            QStringLiteral("OBJECT_ID = ") + id(header.ID),
            QStringLiteral("S_P_PERSON_ID = ") + id(header.Person),
            QStringLiteral("OBJECTNAME = ") + quoted(memOBJECTNAME->toPlainText()),
            QStringLiteral("TAXCODE = ") + quoted(edtTAXCODE->text()),
            QStringLiteral("ADDRESS = ") + quoted(memADDRESS->toPlainText()),
            FsAccountHeader + QStringLiteral(" = ") + id(ebtDEBITACCOUNT_ID->SQLLookup()->ID()),
            QStringLiteral("CURRENCY_ID = ") + id(ebtCURRENCY_ID->SQLLookup()->ID()),
            QStringLiteral("RATE = ") + number(rate),
            QStringLiteral("ITEMSAMOUNT = ") + number(TQorDecimal::Mul(totals.Total(), rate)),
            QStringLiteral("PAYMENTED = ") + number(TQorDecimal::Mul(totals.Total(), rate)),
            QStringLiteral("TAXAMOUNT = ") + number(TQorDecimal::Mul(totals.TaxAmount, rate)),
            QStringLiteral("ISINCLUDETAX = ") + (chbISINCLUDETAX->isChecked() ? u'1' : u'0'),
            QStringLiteral("TRANSTYPE_ID = ") + id(TransTypeID),
            QStringLiteral("SCREENTYPE_ID = ") + (IsReceive() ? u'3' : u'4'),
            QStringLiteral("STOCK_ID = ") + id(store),
            QStringLiteral("STOCKISSUE_ID = ") + id(store),
            QStringLiteral("S_P_PERSON = ") + quoted(edtS_P_PERSON->text())};
        // Must succeed before any line is written: ARecord.ID becomes the INVOICEHEADER_ID of the
        // lines, and ARecord.Stored tells WriteLines whether older rows can exist.
        if (!WriteMoneyVoucherHeader(set, ARecord, [this] { DoSaveInvoiceInfo(); }))
            return false;
        // A linked voucher, or one whose grid was explicitly disabled, saves its header and leaves
        // the stored lines alone. An unchanged grid is skipped in the same way.
        const bool linked = FLinkID > 0 || grdTK->testAttribute(Qt::WA_ForceDisabled);
        if (!linked && grdTK->IsDirty()) {
            if (!WriteLines(ARecord.ID, !ARecord.Stored, header))
                return false;
            TakeCopiesOnSaving(ARecord.Stored);
        }
        return true;
    };
    return RecordVoucher(*this, FPrintAfterCommit, FStatusOnlyShown, write, [&](const TVoucherRecord &ARecord) {
        return SetTransStatus(cnn, CardDetails(), int(ARecord.ID), int(cbInvoiceStatus->SQLLookup()->ID()), true);
    });
}

// Brings the stored rows in line with the grid: drops what is gone, updates or inserts the
// numbered lines, then inserts the rows derived from them. Returns false when a line cannot be
// written, by which time earlier lines may already have been sent, so the caller must treat the
// whole save as failed.
bool TfrmReceiveDetails::WriteLines(qint64 AID, bool ANew, const THeaderObject &AHeader)
{
    TQorConnection &cnn = *Connection();
    // Lines are matched to the stored rows by their row ID alone: a line whose account changed
    // to one another line also uses is still the same line. Stored rows no longer in the grid
    // go, and with them the tax rows, which every save writes anew.
    QStringList kept;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (LineFilled(row) && CardID(cvAccount, row) > 0 && LineInfo(row) && LineInfo(row)->DetailID > 0)
            kept << QString::number(LineInfo(row)->DetailID);
    QSet<int> storedLines;
    // A new voucher has no rows yet, so storedLines stays empty and every line is inserted.
    if (!ANew) {
        // SQL does not accept an empty NOT IN list, hence the separate statement when no line is
        // kept. With rows 11, 12 and 13 stored and 11 and 12 kept, row 13 is deleted.
        cnn.ExecuteDirect(kept.isEmpty() ? QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2").arg(kLines).arg(AID)
                                         : QStringLiteral("DELETE FROM `%1` WHERE INVOICEHEADER_ID=%2 AND ID NOT IN (%3)")
                                               .arg(kLines)
                                               .arg(AID)
                                               .arg(SqlIdList(kept.join(u','))));
        // Read back after the delete, so that only rows really present are updated. A line whose
        // remembered row has vanished in the meantime is inserted again instead of updating
        // nothing.
        const auto rows = ExecuteOrRaise(cnn, QStringLiteral("select ID from `%1` where INVOICEHEADER_ID=%2").arg(kLines).arg(AID));
        for (rows->First(); !rows->Eof(); rows->Next())
            storedLines.insert(rows->Fields(0).AsInteger());
    }
    const TQorDecimal rate = FCurrInfo.RATE;
    const qint64 cash = ebtDEBITACCOUNT_ID->SQLLookup()->ID();
    const qint64 store = ebtStockIssue->SQLLookup()->ID();
    const QString date = DateToSqlStr(QDateTime(dedBILLDATE->Value(), QTime(0, 0)), true);
    // Shared by all lines of this save, so that several lines on one partner work on the same list
    // of open items and the list is loaded once.
    QHash<QString, QList<TDebtItem>> debtItems;
    int line = 0;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!LineFilled(row))
            continue;
        const TQorItemInfo *info = LineInfo(row);
        if (!info) {
            MsgBox(QStringLiteral("Lỗi tại mã hàng \"%1\". Bạn hãy kiểm tra lại.").arg(LineText(row)), kError);
            return false;
        }
        // Counts written lines and not grid rows: with rows 1 and 3 filled and row 2 empty, LINE
        // becomes 1 and 2.
        ++line;
        const bool update = storedLines.contains(info->DetailID);
        // With the tax included the amount typed holds the tax, which its own row posts: the line
        // itself is written before tax, so that the cash moves by the amount typed, once.
        const TQorDecimal amount = chbISINCLUDETAX->isChecked() ? Amount(cvAmount, row) - Amount(cvTaxAmount, row)
                                                                : Amount(cvAmount, row);
        const bool negative = Amount(cvAmount, row) < TQorDecimal();
        // A receipt debits the cash account, a payment credits it; a negative amount turns the
        // sides round.
        const bool cashOnDebit = IsReceive() != negative;
        const qint64 account = CardID(cvAccount, row);
        // Amounts are posted without a sign, since the sides and the ABS column already carry it.
        // The tax below keeps its sign, for TAXAMOUNT.
        const TQorDecimal money = AbsoluteAmount(TQorDecimal::Mul(amount, rate));
        const TQorDecimal tax = TQorDecimal::Mul(Amount(cvTaxAmount, row), rate);
        const int taxID = CardID(cvTax, row);
        QString objectPair;
        const qint64 lineObject = CardID(cvObject, row);
        // A line's own object wins over the one in the header. Kind and ID are taken from the same
        // source, as neither means anything alone.
        if (lineObject > 0)
            objectPair = QStringLiteral("OBJECT_ID = ") + id(lineObject) + QStringLiteral(",OBJECTTYPE_ID = ") +
                         id(CardTypeToObjectType(grdTK->GetCellCardDetails(cvObject, row)->CardType));
        else
            objectPair = QStringLiteral("OBJECTTYPE_ID = ") + id(AHeader.Type) + QStringLiteral(",OBJECT_ID = ") + id(AHeader.ID);
        const QString sign = negative ? QStringLiteral("-1") : QStringLiteral("1");
        const QString description = quoted(grdTK->Cells(cvName, row).trimmed());
        const QString invoice = QStringLiteral("CODE = ") + quoted(grdTK->Cells(cvInvoiceCode, row).trimmed()) +
                                QStringLiteral(",SYMBOL = ") + quoted(grdTK->Cells(cvSymbol, row).trimmed()) +
                                QStringLiteral(",NAME2 = ") + quoted(grdTK->Cells(cvGoods, row).trimmed()) +
                                QStringLiteral(",BILLDATE = ") + date;
        // Money in another currency on a partner's debt moves its open items at their book rates;
        // the numbered line names the first it relieves, a row without a number each further one.
        TDebtSettlement settlement;
        const bool onDebt = DebtOfLine(row, account, cashOnDebit, money, AID, AHeader, debtItems, settlement);
        // first() may not be called on an empty list, so it is asked for only when DebtOfLine
        // returned true, which must therefore mean at least one part.
        const TDebtPart first = onDebt ? settlement.Parts.first() : TDebtPart{};
        // Builds the columns for the numbered line and for each further part of a debt. Only the
        // numbered line is passed with ATaxed set; otherwise the tax would be repeated on every
        // part.
        const auto rowSet = [&](const QString &ALine, const TQorDecimal &APosted, const TQorDecimal &AMoney, qint64 AItem,
                                bool ATaxed) {
            return QStringList{
                QStringLiteral("LINE = ") + ALine,
                QStringLiteral("DEBITACCOUNT_ID = ") + id(cashOnDebit ? cash : account),
                QStringLiteral("CREDITACCOUNT_ID = ") + id(cashOnDebit ? account : cash),
                QStringLiteral("ABS = ") + sign,
                QStringLiteral("NAME = ") + description,
                QStringLiteral("ITEMSAMOUNT = ") + number(AMoney),
                QStringLiteral("AMOUNT = ") + number(APosted),
                QStringLiteral("AMOUNT2 = ") + number(APosted),
                QStringLiteral("INVOICEHEADER2_ID = ") + id(AItem),
                QStringLiteral("STOCK_ID = ") + id(store),
                QStringLiteral("STOCKISSUE_ID = ") + id(store),
                QStringLiteral("TAX_ID = ") + id(ATaxed ? taxID : 0),
                QStringLiteral("TAXAMOUNT = ") + number(ATaxed ? tax : TQorDecimal()),
                objectPair,
                QStringLiteral("EMPLOYEE_ID = ") + id(CardID(cvEmployee, row)),
                QStringLiteral("JOB_ID = ") + id(CardID(cvJob, row)),
                QStringLiteral("EXPENSESOBJECT_ID = ") + id(CardID(cvExpenseObject, row)),
                invoice,
                QStringLiteral("NOTEITEM = ") + StrToSqlStr(grdTK->Cells(cvNote, row), true),
                QStringLiteral("INVOICEHEADER_ID = ") + id(AID)};
        };
        // ITEMSAMOUNT keeps the whole money of the line, while AMOUNT takes what the first part
        // posts. Off a debt the two are equal.
        const QStringList set = rowSet(QString::number(line), onDebt ? first.Posted : money, money, first.Item, true);
        QString sql = VoucherRowSql(kLines, update, set);
        // The update needs this condition, or it would change every row of the table. Naming the
        // voucher besides the row keeps it within this voucher.
        if (update)
            sql += QStringLiteral("\r\nWHERE INVOICEHEADER_ID=%1 AND ID=%2").arg(AID).arg(info->DetailID);
        DoChangeDetailSQL(int(AID), row, sql);
        const int changed = cnn.ExecuteDirect(sql);
        if (onDebt) {
            // Starts at 1 because part 0 is already in the numbered line.
            for (int i = 1; i < settlement.Parts.size(); ++i) {
                const TDebtPart &part = settlement.Parts.at(i);
                cnn.ExecuteDirect(QStringLiteral("INSERT INTO `%1` SET ").arg(kLines) +
                                  rowSet(QStringLiteral("NULL"), part.Posted, part.Posted, part.Item, false).join(u','));
            }
            // The shortfall is written part by part against its own item and moves the debt
            // account. The excess is written once, against the first item, and moves the cash
            // account.
            for (const TDebtPart &part : std::as_const(settlement.Parts))
                if (part.Cut > TQorDecimal())
                    WriteRateDifference(AID, part.Item, part.Cut, false, account, cashOnDebit, objectPair, store);
            if (settlement.Excess > TQorDecimal())
                WriteRateDifference(AID, first.Item, settlement.Excess, true, account, cashOnDebit, objectPair, store);
        }
        // A line saved again unchanged is still there and needs its tax row back.
        if (std::max(changed, cnn.RowsMatched()) <= 0 || taxID <= 0 || tax.IsZero())
            continue;
        TQorTaxInfo taxInfo;
        taxInfo.TaxID = taxID;
        GetTaxInfo(cnn, taxInfo);
        // The tax code carries an account for sales and one for purchases; a receipt uses the
        // first and a payment the second.
        const qint64 taxAccount = IsReceive() ? taxInfo.SALEACCOUNT_ID : taxInfo.PURCHASEACCOUNT_ID;
        const qint64 employee = CardID(cvEmployee, row) > 0 ? CardID(cvEmployee, row) : AHeader.Person;
        // The tax row uses the same cash side as its line, so both move the cash the same way. It
        // has no LINE, and since it is always inserted it relies on the delete above having
        // removed the earlier one.
        const QStringList taxSet{
            QStringLiteral("DEBITACCOUNT_ID = ") + id(cashOnDebit ? cash : taxAccount),
            QStringLiteral("CREDITACCOUNT_ID = ") + id(cashOnDebit ? taxAccount : cash),
            QStringLiteral("ABS = ") + sign,
            QStringLiteral("NAME = ") + description,
            QStringLiteral("ITEMSAMOUNT = ") + number(AbsoluteAmount(tax)),
            QStringLiteral("TAX_ID = ") + id(taxID),
            QStringLiteral("TAXAMOUNT = ") + number(tax),
            QStringLiteral("AMOUNT = ") + number(AbsoluteAmount(tax)),
            QStringLiteral("AMOUNT2 = ") + number(AbsoluteAmount(tax)),
            objectPair,
            QStringLiteral("EMPLOYEE_ID = ") + id(employee),
            QStringLiteral("JOB_ID = ") + id(CardID(cvJob, row)),
            QStringLiteral("EXPENSESOBJECT_ID = ") + id(CardID(cvExpenseObject, row)),
            invoice,
            QStringLiteral("INVOICEHEADER_ID = ") + id(AID)};
        cnn.ExecuteDirect(QStringLiteral("INSERT INTO `%1` SET ").arg(kLines) + taxSet.join(u','));
    }
    return true;
}

namespace {

// The kinds of debt account a partner's line stands on: the chart's categories of receivables
// and of payables.
bool receivableCategory(int ACategory)
{
    return ACategory == 10 || ACategory == 13 || ACategory == 15;
}

bool payableCategory(int ACategory)
{
    return ACategory == 9 || ACategory == 14 || ACategory == 16;
}

} // namespace

// Tells whether the line moves a partner's debt in a foreign currency and, if so, fills
// ASettlement with how the money is spread over the open items. On false ASettlement is left
// untouched and the line is posted as plain money.
bool TfrmReceiveDetails::DebtOfLine(int ARow, qint64 AAccount, bool ACashOnDebit, const TQorDecimal &AMoney, qint64 AID,
                                    const THeaderObject &AHeader, QHash<QString, QList<TDebtItem>> &AItems,
                                    TDebtSettlement &ASettlement)
{
    const qint64 currency = ebtCURRENCY_ID->SQLLookup()->ID();
    if (currency <= 0 || currency == SessionInfo[lrCurrencyID].toLongLong() || AMoney.IsZero())
        return false;
    const int category = GetAccountCatID(*Connection(), int(AAccount));
    const bool receivable = receivableCategory(category);
    if (!receivable && !payableCategory(category))
        return false;
    // Money coming in on a receivable, or going out on a payable, pays towards the debt; the
    // other way round it gives money back.
    const bool pays = receivable == ACashOnDebit;
    TDebtPartner partner;
    partner.Receivable = receivable;
    partner.ObjectType = AHeader.Type;
    partner.Object = AHeader.ID;
    // The same precedence as in WriteLines: the object on the line replaces the one from the
    // header, ID and kind together.
    if (CardID(cvObject, ARow) > 0) {
        partner.Object = CardID(cvObject, ARow);
        partner.ObjectType = CardTypeToObjectType(grdTK->GetCellCardDetails(cvObject, ARow)->CardType);
    }
    if (partner.Object <= 0 || (partner.ObjectType != otCustomer && partner.ObjectType != otSupplier))
        return false;
    partner.Currency = currency;
    partner.OwnVoucher = AID;
    partner.Period = CurrentPeriodID;
    // Currency, period and voucher are the same for all lines of one save and need no place in the
    // key. Side, kind and ID do: customer 5 and supplier 5 are different partners.
    const QString key = QStringLiteral("%1/%2/%3").arg(int(receivable)).arg(partner.ObjectType).arg(partner.Object);
    if (!AItems.contains(key))
        AItems.insert(key, OpenDebtItems(*Connection(), partner, FCurrInfo.DEC));
    // AMoney arrives already multiplied by the rate, so it is divided back into the voucher's
    // currency: 2500000 at a book rate of 25000 settles 100. A negative setting for the decimals
    // counts as 0.
    ASettlement = SettleDebt(AItems[key], 0, TQorDecimal::Div(AMoney, BookRate()), pays, BookRate(),
                             std::max(0, SessionInfo[lrCurrencyDecimals].toInt()), AID);
    return true;
}

// Returns true to refuse the save, at the first line where a customer stands on category 9 or a
// supplier on category 10. The other debt categories that DebtOfLine accepts are not checked here.
bool TfrmReceiveDetails::RefusePartnerOfAnotherKind(const THeaderObject &AHeader)
{
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        const qint64 account = CardID(cvAccount, row);
        if (!LineFilled(row) || account <= 0)
            continue;
        const bool lineObject = CardID(cvObject, row) > 0;
        const int objectType =
            lineObject ? CardTypeToObjectType(grdTK->GetCellCardDetails(cvObject, row)->CardType) : AHeader.Type;
        // Lines with no partner, or with another kind of object, pass without a query for the
        // account's category.
        if (objectType != otCustomer && objectType != otSupplier)
            continue;
        const int category = GetAccountCatID(*Connection(), int(account));
        const bool customersDebt = category == 10;
        const bool suppliersDebt = category == 9;
        if (!(customersDebt && objectType == otSupplier) && !(suppliersDebt && objectType == otCustomer))
            continue;
        const QString code = GetSqlValue(*Connection(), QStringLiteral("SELECT CODE FROM tblaccount WHERE ID = %1").arg(account))
                                 .toString();
        MsgBox((customersDebt
                    ? QStringLiteral("Dòng %1: tài khoản %2 là công nợ phải thu khách hàng nhưng đối tượng của dòng là một nhà cung "
                                    "cấp. Hãy chọn khách hàng ở cột đối tượng của dòng, hoặc một tài khoản phải trả người bán. "
                                    "Chứng từ chưa được lưu.")
                   : QStringLiteral("Dòng %1: tài khoản %2 là công nợ phải trả người bán nhưng đối tượng của dòng là một khách "
                                    "hàng. Hãy chọn nhà cung cấp ở cột đối tượng của dòng, hoặc một tài khoản phải thu khách hàng. "
                                    "Chứng từ chưa được lưu."))
                   .arg(row)
                   .arg(code),
               kError);
        // The cursor goes to the cell that caused the clash: the object if the line names its own,
        // otherwise the account, as the partner then came from the header.
        grdTK->GotoCell(lineObject ? cvObject : cvAccount, row);
        return true;
    }
    return false;
}

void TfrmReceiveDetails::WriteRateDifference(qint64 AID, qint64 AItem, const TQorDecimal &AAmount, bool AMoreMoney,
                                             qint64 AAccount, bool ACashOnDebit, const QString &AObjectPair, qint64 AStore)
{
    // More money than the debt it moves: the surplus moves the cash account; less: the shortfall
    // moves the debt. Less money going out, or more coming in, is a gain (515), else a loss (635).
    const bool gain = AMoreMoney == ACashOnDebit;
    const qint64 side = AMoreMoney ? ebtDEBITACCOUNT_ID->SQLLookup()->ID() : AAccount;
    const qint64 exchange = ExchangeDifferenceAccount(*Connection(), gain);
    const QString amount = number(AbsoluteAmount(AAmount));
    // The sides already express gain or loss, so the amount is written without a sign and ABS
    // stays 1. No LINE is set, as the row belongs to no grid line of its own.
    const QStringList set{
        QStringLiteral("DEBITACCOUNT_ID = ") + id(gain ? side : exchange),
        QStringLiteral("CREDITACCOUNT_ID = ") + id(gain ? exchange : side),
        QStringLiteral("ABS = 1"),
        QStringLiteral("NAME = ") + quoted(gain ? QStringLiteral("Lãi chênh lệch tỷ giá") : QStringLiteral("Lỗ chênh lệch tỷ giá")),
        QStringLiteral("ITEMSAMOUNT = ") + amount,
        QStringLiteral("AMOUNT = ") + amount,
        QStringLiteral("AMOUNT2 = ") + amount,
        QStringLiteral("INVOICEHEADER2_ID = ") + id(AItem),
        QStringLiteral("STOCK_ID = ") + id(AStore),
        QStringLiteral("STOCKISSUE_ID = ") + id(AStore),
        AObjectPair,
        QStringLiteral("INVOICEHEADER_ID = ") + id(AID)};
    Connection()->ExecuteDirect(QStringLiteral("INSERT INTO `%1` SET ").arg(kLines) + set.join(u','));
}

void TfrmReceiveDetails::AfterCommitPrint()
{
    // Printing follows the commit: a failed print never takes the voucher back.
    VoucherAfterCommit(FStatusOnlyShown, cbInvoiceStatus->Text(), FPrintAfterCommit, [this](int ACopies) {
        TQorReportVars vars;
        vars.CardDetails = CardDetails();
        vars.InvoiceKind = FInvoiceKind;
        vars.Copies = ACopies;
        vars.ActionPrint = TQorActionPrints{apPrint};
        DoPrintInvoiceCustom(vars);
    });
}
