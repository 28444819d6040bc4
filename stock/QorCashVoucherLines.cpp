// The line grid of the cash voucher: the stored lines read back with their sign, what follows the
// edit of a cell, the tax-included switch and the sums under the grid.
#include "stock/QorCashVoucher.h"
#include "catalogs/vouchers/QorVoucherGridLines.h"

#include "controls/QorCheckBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "shell/QorAccountServices.h"
#include "shell/QorItemInfo.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "util/SqlGuards.h"
#include "util/QorUtilsDates.h"

#include <QLabel>

namespace {

// Rates are percentages, so the tax formulas below work against 100.
const TQorDecimal kHundred = 100;

// The amount before tax of an amount that includes tax at the rate.
TQorDecimal withoutTax(TQorDecimal AAmount, TQorDecimal ARate)
{
    // With a rate of 10, an amount of 110 gives 110 × 100 / 110 = 100. A rate of 0 gives the
    // amount back unchanged.
    return TQorDecimal::MulDiv(AAmount, kHundred, kHundred + ARate);
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Grid helpers

TQorItemInfo *TfrmReceiveDetails::LineInfo(int ARow) const
{
    // The line's record hangs on its account cell. It is null until LoadGridData or the first
    // entry of an account puts one there, which is how grdTKEditCellDone tells a new line.
    return grdTK->CellData<TQorItemInfo>(cvAccount, ARow);
}

// The text decides together with the card: a cell whose text was cleared counts as 0 even while
// its card object is still attached.
int TfrmReceiveDetails::CardID(int ACol, int ARow) const
{
    const TQorCardDetails *card = grdTK->GetCellCardDetails(ACol, ARow);
    return card && !grdTK->Cells(ACol, ARow).trimmed().isEmpty() ? card->ID : 0;
}

TQorDecimal TfrmReceiveDetails::Amount(int ACol, int ARow) const
{
    // Cell text that cannot be read as a number counts as zero, so half-typed input does not break
    // off the totals or the tax calculation.
    try {
        return grdTK->Decimals(ACol, ARow);
    } catch (const std::exception &) {
        return {};
    }
}

// Stricter than the LineText test used by the totals: the account must also have a card attached,
// not just text in its cell.
bool TfrmReceiveDetails::LineFilled(int ARow) const
{
    return !LineText(ARow).isEmpty() && grdTK->GetCellCardDetails(cvAccount, ARow);
}

QString TfrmReceiveDetails::LineText(int ARow) const
{
    return grdTK->Cells(cvAccount, ARow).trimmed();
}

void TfrmReceiveDetails::SetColumnForAllLines(int AKeyCol, int ACol, qint64 AID, TQorEditBtnEditLink *ALink)
{
    // Edit events stay off while the column is written, since grdTKEditCellDone returns at once
    // when FEnableEvent is off.
    TQorEventsOff off(FEnableEvent);
    if (AID > 0) {
        grdTK->SetColumnValue(AKeyCol, ACol, ALink, AID);
        return;
    }
    // Without a card to set, the column is emptied by hand. Both the card object and the text go,
    // and lines whose key column is blank are passed over.
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (grdTK->Cells(AKeyCol, row).trimmed().isEmpty())
            continue;
        grdTK->FreeAndNilCellObject(ACol, row);
        grdTK->SetCells(ACol, row, QString());
    }
    grdTK->SetIsDirty(true);
}

// ------------------------------------------------------------------------------------------------
// Loading

bool TfrmReceiveDetails::LoadGridData()
{
    TQorConnection &cnn = *Connection();
    ClearVoucherLines(grdTK, FEnableEvent);
    // While this flag is set, DoUpdateTotal and grdTKEditCellDone return at once, so filling the
    // cells neither recalculates tax nor sums a half-loaded grid.
    FIsLoadData = true;
    int row = grdTK->FixedRows();
    try {
        // The first arg call fills %1 to %9 in one go and the next two fill %10 and %11, so the
        // order of the calls matters. The account table is joined twice, under its own name for
        // the debit side and as tblaccount_cr for the credit side. LINE > 0 keeps rows without a
        // line number out of the grid.
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT %1.*, %2.NAME AS NACC, %2.CODE AS CACC, %3.NAME AS NTAX, %3.CODE AS CTAX, %4.NAME AS NJOB, "
                "%4.CODE AS CJOB, %5.NAME AS NINV, %5.CODE AS CINV, %6.NAME AS NCUS, %6.CODE AS CCUS , %8.NAME AS NSUP, "
                "%8.CODE AS CSUP, %7.NAME AS NEPL, %7.CODE AS CEPL, %2.CODE AS CDEBITACCOUNT, %2.NAME AS NDEBITACCOUNT, "
                "%9.CODE AS CCREDITACCOUNT, %9.NAME AS NCREDITACCOUNT, %10.CODE AS CEML FROM %1 LEFT OUTER JOIN %2 ON "
                "%2.ID = %1.DEBITACCOUNT_ID LEFT OUTER JOIN tblaccount %9 ON %9.ID = %1.CREDITACCOUNT_ID LEFT OUTER JOIN "
                "%3 ON %1.TAX_ID = %3.ID LEFT OUTER JOIN %4 ON %1.JOB_ID = %4.ID LEFT OUTER JOIN %5 ON "
                "%1.EXPENSESOBJECT_ID = %5.ID LEFT OUTER JOIN %6 ON %1.OBJECT_ID = %6.ID LEFT OUTER JOIN %7 ON "
                "%1.OBJECT_ID = %7.ID LEFT OUTER JOIN %8 ON %1.OBJECT_ID = %8.ID LEFT OUTER JOIN tblemployee %10 ON "
                "%1.EMPLOYEE_ID = %10.ID WHERE %1.INVOICEHEADER_ID = %11 AND LINE > 0 ORDER BY %1.LINE")
                .arg(QStringLiteral("tbljournaldetails"), QStringLiteral("tblaccount"), QStringLiteral("tbltax"),
                     QStringLiteral("tbljob"), QStringLiteral("tblinventory"), QStringLiteral("tblcustomer"),
                     QStringLiteral("tblemployee"), QStringLiteral("tblsupplier"), QStringLiteral("tblaccount_cr"))
                .arg(QStringLiteral("eml"))
                .arg(GetCardID());
        const auto rows = ExecuteOrRaise(cnn, sql);
        const TQorDecimal rate = BookRate();
        int n = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const auto f = [&rows](const char *AName) { return rows->FieldByName(QString::fromLatin1(AName)); };
            // Rows with no account in the key column are skipped before counting, so the shown
            // line numbers run on without gaps and need not equal the stored LINE.
            if (f(FKeyFieldID.toLatin1().constData()).IsNull())
                continue;
            ++n;
            if (row > grdTK->LastDataRow())
                grdTK->SetRowCount(grdTK->RowCount() + 1);
            const int sign = f("ABS").AsInteger();
            grdTK->SetCells(cvLine, row, QString::number(n));
            // The line account stands on the side the sign and the mode give it.
            const bool debitSide = IsReceive() ? sign < 0 : sign > 0;
            // On a receipt, ABS 1 reads the credit account and ABS -1 the debit account; on a
            // payment it is the other way round. The ID, code and name must come from the same
            // side.
            const int account = f(debitSide ? "DEBITACCOUNT_ID" : "CREDITACCOUNT_ID").AsInteger();
            const QString code = f(debitSide ? "CDEBITACCOUNT" : "CCREDITACCOUNT").AsString();
            grdTK->SetCellCardDetails(cvAccount, row,
                                      FoundCard(ctAccount, account, code,
                                                f(debitSide ? "NDEBITACCOUNT" : "NCREDITACCOUNT").AsString()));
            grdTK->SetCells(cvAccount, row, code);
            TQorItemInfo info;
            // Old and current values start out equal, holding the stored row's ID and the account,
            // so a line just loaded carries no change.
            info.DetailID = info.OldDetailID = f("ID").AsInteger();
            info.ItemID = info.OldItemID = account;
            grdTK->SetCellData<TQorItemInfo>(cvAccount, row, info);
            grdTK->SetCells(cvName, row, f("NAME").AsString());
            // Stored amounts are in book currency and the grid shows the voucher's currency:
            // 2,500,000 at a rate of 25,000 becomes 100. The sign is put back when the cell is
            // set, so ABS -1 shows -100.
            const TQorDecimal amount = TQorDecimal::Div(TQorDecimal::FromVariant(f("ITEMSAMOUNT").Value()), rate);
            const TQorDecimal lineTax = TQorDecimal::Div(TQorDecimal::FromVariant(f("TAXAMOUNT").Value()), rate);
            // A line stored before its tax shows with its tax again while the tax is included.
            grdTK->SetDecimals(cvAmount, row, (sign < 0 ? -amount : amount) + (chbISINCLUDETAX->isChecked() ? lineTax : TQorDecimal()));

            const int tax = f("TAX_ID").AsInteger();
            grdTK->SetCellCardDetails(cvTax, row, FoundCard(ctTax, tax, f("CTAX").AsString(), f("NTAX").AsString()));
            grdTK->SetCells(cvTax, row, f("CTAX").AsString());
            // The tax record is attached to the tax cell, where grdTKEditCellDone looks for it
            // when the amount or the tax changes.
            if (tax > 0) {
                TQorTaxInfo taxInfo;
                taxInfo.TaxID = tax;
                GetTaxInfo(cnn, taxInfo);
                grdTK->SetCellData<TQorTaxInfo>(cvTax, row, taxInfo);
            }
            // The tax shown is the stored one, not a fresh calculation from the rate, so an amount
            // typed by hand survives reopening.
            grdTK->SetDecimals(cvTaxAmount, row, lineTax);

            const int objectType = f("OBJECTTYPE_ID").AsInteger();
            const int object = f("OBJECT_ID").AsInteger();
            // OBJECT_ID is joined to customers, suppliers and employees at once, and the same
            // number may exist in more than one of them. The type picks the right pair of columns:
            // 2 reads CSUP and NSUP. Any type outside 1 to 3 leaves the cell empty.
            if (object > 0 && objectType >= 1 && objectType <= 3) {
                const char *prefix = objectType == 1 ? "CUS" : objectType == 2 ? "SUP" : "EPL";
                const QString objectCode = f((QByteArray("C") + prefix).constData()).AsString();
                grdTK->SetCellCardDetails(cvObject, row,
                                          FoundCard(ObjectTypeToCardType(static_cast<TQorObjectType>(objectType)), object,
                                                    objectCode, f((QByteArray("N") + prefix).constData()).AsString()));
                grdTK->SetCells(cvObject, row, objectCode);
            }
            // The query fetches only the employee's code, so the code also serves as the card's
            // name.
            const QString employee = f("CEML").AsString();
            grdTK->SetCellCardDetails(cvEmployee, row,
                                      FoundCard(edlS_P_PERSON_ID->SQLLookup()->CardType(), f("EMPLOYEE_ID").AsInteger(), employee,
                                                employee));
            grdTK->SetCells(cvEmployee, row, employee);
            grdTK->SetCellCardDetails(cvJob, row, FoundCard(ctJob, f("JOB_ID").AsInteger(), f("CJOB").AsString(), f("NJOB").AsString()));
            grdTK->SetCells(cvJob, row, f("CJOB").AsString());
            grdTK->SetCellCardDetails(cvExpenseObject, row, FoundCard(ctInventory, f("EXPENSESOBJECT_ID").AsInteger(),
                                                                      f("CINV").AsString(), f("NINV").AsString()));
            grdTK->SetCells(cvExpenseObject, row, f("CINV").AsString());
            grdTK->SetCells(cvInvoiceCode, row, f("CODE").AsString());
            grdTK->SetCells(cvSymbol, row, f("SYMBOL").AsString());
            const QDateTime invoiceDate = f("BILLDATE").AsDateTime();
            if (invoiceDate.isValid())
                grdTK->SetCells(cvInvoiceDate, row, CellDateText(invoiceDate.date()));
            grdTK->SetCells(cvGoods, row, f("NAME2").AsString());
            grdTK->SetCells(cvNote, row, f("NOTEITEM").AsString());
            ++row;
        }
    } catch (...) {
        // The flag must be dropped before the error travels on, or later edits and totals would be
        // ignored on this form.
        FIsLoadData = false;
        throw;
    }
    grdTK->GotoCell(cvAccount, grdTK->FixedRows());
    // This has to come after the cursor move and before DoUpdateTotal, which does nothing while
    // the flag is set.
    FIsLoadData = false;
    // If the stored lines filled the grid, one blank row is added for the next entry.
    if (row > grdTK->LastDataRow())
        grdTK->SetRowCount(grdTK->RowCount() + 1);
    DoUpdateTotal();
    // Cleared last, so that a voucher just opened does not count as changed.
    grdTK->SetIsDirty(false);
    return true;
}

// ------------------------------------------------------------------------------------------------
// Totals

QHash<int, TQorDecimal> TfrmReceiveDetails::TaxRates() const
{
    // Only lines with an account text and a chosen tax contribute an ID.
    QStringList ids;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (!LineText(row).isEmpty() && CardID(cvTax, row) > 0)
            ids << QString::number(CardID(cvTax, row));
    QHash<int, TQorDecimal> rates;
    // An empty list would produce "IN ()", which is not valid SQL. Callers read a tax missing from
    // the result as rate 0.
    if (ids.isEmpty() || !Connection())
        return rates;
    ids.removeDuplicates();
    const auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("select ID, RATE from tbltax where ID IN (%1)")
                                                        .arg(SqlIdList(ids.join(u','))));
    for (rows->First(); !rows->Eof(); rows->Next())
        rates.insert(rows->Fields(0).AsInteger(), TQorDecimal::FromVariant(rows->Fields(1).Value()));
    return rates;
}

TCashTotals TfrmReceiveDetails::CalcTotals() const
{
    TCashTotals totals;
    const bool included = chbISINCLUDETAX->isChecked();
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (LineText(row).isEmpty())
            continue;
        // With the tax included, the line before tax is what the save writes: the amount less its tax.
        const TQorDecimal tax = Amount(cvTaxAmount, row);
        // With tax included, an amount of 110 with tax 10 adds 100 here and 10 to the tax; without
        // it, 100 and 10 add the same. The total is 110 either way.
        totals.ItemsAmount += included ? Amount(cvAmount, row) - tax : Amount(cvAmount, row);
        totals.TaxAmount += tax;
    }
    return totals;
}

void TfrmReceiveDetails::DoUpdateTotal()
{
    // LoadGridData calls this again once its rows are complete.
    if (FIsLoadData)
        return;
    const TCashTotals totals = CalcTotals();
    const TQorDecimal total = totals.Total();
    edtItemsAmount->SetFloatValue(totals.ItemsAmount.ToDouble());
    edtTaxAmount->SetFloatValue(totals.TaxAmount.ToDouble());
    edtTotal->SetFloatValue(total.ToDouble());
    // The reader is obtained by swapping in an empty one and putting the answer straight back.
    // Both calls are needed, or the program would be left without a reader.
    const TAmountWordsReader reader = SetAmountWordsReader({});
    SetAmountWordsReader(reader);
    lblCurrency->setText(reader ? reader(total.ToDouble(), FCurrInfo.NAME) : QString());
}

void TfrmReceiveDetails::chbISINCLUDETAXClick()
{
    // The rates are fetched once for all lines, before any cell is changed.
    const QHash<int, TQorDecimal> rates = TaxRates();
    const bool included = chbISINCLUDETAX->isChecked();
    {
        TQorEventsOff off(FEnableEvent);
        for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
            if (LineText(row).isEmpty())
                continue;
            // A line without tax gets rate 0, and its amount stays as it is.
            const TQorDecimal rate = rates.value(CardID(cvTax, row));
            const TQorDecimal amount = Amount(cvAmount, row);
            // At a rate of 10, ticking the box turns 100 into 110 and unticking it turns 110 back
            // into 100. The tax column is left alone, because the tax is 10 in both forms.
            grdTK->SetDecimals(cvAmount, row,
                               included ? TQorDecimal::MulDiv(amount, kHundred + rate, kHundred) : withoutTax(amount, rate));
        }
    }
    DoUpdateTotal();
}

// ------------------------------------------------------------------------------------------------
// Line editing

void TfrmReceiveDetails::DoAfterEditCell(TQorItemsGrid *, int, int) {}

void TfrmReceiveDetails::grdTKEditCellDone(int ACol, int ARow)
{
    // A row whose account cell has no card is not a line yet: edits in it neither mark the grid as
    // changed nor touch the totals.
    if (IsLoading || FIsLoadData || IsDestroying() || !FEnableEvent || !grdTK->IsDataRow(ARow) ||
        !grdTK->GetCellCardDetails(cvAccount, ARow))
        return;
    grdTK->SetIsDirty(true);
    if (ACol == cvAccount && !LineText(ARow).isEmpty()) {
        // Loaded lines already have a record, so the cursor jumps to the amount only for a new
        // line. The defaults run in both cases, so changing the account replaces the description
        // too.
        const bool isNew = LineInfo(ARow) == nullptr;
        if (isNew)
            grdTK->SetCellData<TQorItemInfo>(cvAccount, ARow);
        NewLineDefaults(ARow);
        if (isNew)
            grdTK->GotoCell(cvAmount, ARow);
    }
    // The hook runs before the tax and the totals are worked out, so an override that changes the
    // amount has its value counted.
    DoAfterEditCell(grdTK, ACol, ARow);
    if ((ACol == cvAmount || ACol == cvTax) && !LineText(ARow).isEmpty() && grdTK->GetCellCardDetails(cvTax, ARow)) {
        TQorTaxInfo *tax = grdTK->CellData<TQorTaxInfo>(cvTax, ARow);
        if (!tax)
            tax = grdTK->SetCellData<TQorTaxInfo>(cvTax, ARow);
        tax->TaxID = CardID(cvTax, ARow);
        // The record is reused between edits, so the old rate is reset first. Clearing the tax
        // cell then gives rate 0 and a tax amount of 0.
        tax->RATE = 0;
        if (tax->TaxID > 0)
            GetTaxInfo(*Connection(), *tax);
        const TQorDecimal rate = TQorDecimal::FromDouble(tax->RATE);
        const TQorDecimal amount = Amount(cvAmount, ARow);
        TQorEventsOff off(FEnableEvent);
        // At a rate of 10, an included amount of 110 holds 110 × 10 / 110 = 10 of tax, and 100
        // without tax gives 100 × 10 / 100 = 10.
        grdTK->SetDecimals(cvTaxAmount, ARow,
                           chbISINCLUDETAX->isChecked() ? TQorDecimal::MulDiv(amount, rate, kHundred + rate)
                                                        : TQorDecimal::MulDiv(amount, rate, kHundred));
    }
    DoUpdateTotal();
    // A symbol left blank skips the remaining invoice columns and goes to the next line's account,
    // unless this is the last row.
    if (ACol == cvSymbol && grdTK->Cells(cvSymbol, ARow).trimmed().isEmpty() && ARow < grdTK->LastDataRow())
        grdTK->GotoCell(cvAccount, ARow + 1);
}

// A line whose account was just entered: its description, the empty cards of its catalog
// columns, the header's object and employee, and on a new voucher what the line above names.
void TfrmReceiveDetails::NewLineDefaults(int ARow)
{
    TQorEventsOff off(FEnableEvent);
    // The account card must exist here; grdTKEditCellDone has checked it before calling.
    grdTK->SetCells(cvName, ARow, grdTK->GetCellCardDetails(cvAccount, ARow)->NAME);
    const std::pair<int, TQorCardType> empties[] = {
        {cvTax, ctTax}, {cvJob, ctJob}, {cvExpenseObject, ctInventory}, {cvEmployee, ctEmployee}};
    // The empty cards tell each cell its kind and table. The tax one is also required by
    // grdTKEditCellDone, which calculates tax only when the tax cell has a card.
    for (const auto &[column, kind] : empties) {
        if (grdTK->GetCellCardDetails(column, ARow))
            continue;
        TQorCardDetails empty;
        empty.CardType = kind;
        empty.TABLENAME = CardTableNames[kind].toString();
        grdTK->SetCellCardDetails(column, ARow, empty);
    }
    const TQorCardDetails header = ebtOBJECT_ID->CardDetails();
    // With the box unticked the header's object counts as 0 and is not copied into the line.
    const qint64 headerObject = chbSearchInCard->isChecked() ? ebtOBJECT_ID->SQLLookup()->ID() : 0;
    if (CardID(cvObject, ARow) <= 0 && headerObject > 0) {
        TQorSQLLookup &lines = *edlOBJECT->SQLLookup();
        // The cell editor's lookup may still be set to another kind of object. It takes over the
        // header's kind and query first, so that the ID is looked up in the right catalog.
        if (lines.CardType() != header.CardType) {
            lines.SetCardType(header.CardType);
            lines.SetSQL(ebtOBJECT_ID->SQLLookup()->SQL());
            lines.DisplayFieldIndex = 2;
        }
        // An employee as the header's object goes into the employee column, not the object column,
        // and an employee already on the line is kept.
        if (header.CardType == ctEmployee) {
            if (CardID(cvEmployee, ARow) <= 0)
                grdTK->SetCellCardDetailsID(cvEmployee, ARow, edlS_P_PERSON_ID, headerObject);
        } else {
            grdTK->SetCellCardDetailsID(cvObject, ARow, edlOBJECT, headerObject);
        }
    }
    const int above = ARow - 1;
    // Copying from above applies only to new vouchers, and the first line has nothing above it.
    if (IsEdit() || above < grdTK->FixedRows())
        return;
    // This comes after the header's object, so a column already filled from there keeps its value
    // and only the empty ones take what the line above holds.
    for (int column : {int(cvObject), int(cvEmployee), int(cvJob), int(cvExpenseObject)}) {
        const TQorCardDetails *previous = grdTK->GetCellCardDetails(column, above);
        if (CardID(column, ARow) > 0 || !previous || previous->ID <= 0 || grdTK->Cells(column, above).trimmed().isEmpty())
            continue;
        // Card and text are copied together, because CardID reads a card without text as 0.
        grdTK->SetCellCardDetails(column, ARow, *previous);
        grdTK->SetCells(column, ARow, grdTK->Cells(column, above));
    }
}
