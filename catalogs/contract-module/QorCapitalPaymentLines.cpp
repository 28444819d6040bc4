// The capital payment voucher's contract figures and its lines.
#include "catalogs/contract-module/QorCapitalPayment.h"

#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "util/QorFormat.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"

namespace {

// The sums that every capital payment line of the contract gives its cost item. A contract keeps
// its cost items in SERVICE_ID (the column's index is named for the cost items).
QString paidOnItem(const QString &AColumn, const QString &AAlias)
{
    // The subquery is tied to the outer row through the alias ct, so it works only inside a query
    // that names tblcontractdetails ct. SUM over no rows is NULL, and IFNULL turns that into 0 for
    // an item without payments. AColumn goes into the SQL as it stands and must be a column name
    // from the code, never entered text.
    return QStringLiteral("IFNULL((SELECT SUM(tblcapitalpaymentdetails.%1) AS %2\r\n"
                          "    FROM tblcapitalpaymentdetails\r\n"
                          "    INNER JOIN tblcapitalpayment\r\n"
                          "      ON tblcapitalpaymentdetails.CAPITALPAYMENT_ID = tblcapitalpayment.ID\r\n"
                          "    WHERE tblcapitalpayment.CONTRACT_ID = ct.CONTRACT_ID\r\n"
                          "      AND tblcapitalpaymentdetails.EXPENSE_ID = ct.SERVICE_ID), 0)")
        .arg(AColumn, AAlias);
}

void showMoney(TQorEdit *AEdit, const TQorDecimal &AValue)
{
    AEdit->setText(FormatMoney(false, AValue.ToDouble()));
}

} // namespace

// ------------------------------------------------------------------------------------------------
// The contract

void TfrmCapitalPayment::ContractNotFound()
{
    // An invalid QDate is how the date fields are emptied.
    for (TQorDateEdit *date : {detDATE_SIGN, detDATE_ACCEPT})
        date->SetValue(QDate());
    for (TQorEdit *edit : {edtCODE_ACCEPT, edtAMOUNT, edtPROJECTNAME, edtDESCRIPTION, edtAdvanceBalance})
        edit->clear();
    cbbBANKACCOUNT_ID->clear();
    // The cached items and the project belong to the contract that was just dropped. If they
    // stayed, ShowExpenseSums could put the former contract's figures on a new line.
    FExpenses.clear();
    FProjectID = 0;
    grd->setEnabled(false);
}

// Fills the form from the chosen contract: its dates and value, a proposed description, the
// advance balance, the project's accounts and the cost items, and finally opens the grid. It runs
// when the user picks a contract and again from DoLoadData, which afterwards puts the stored
// description and account back.
void TfrmCapitalPayment::ebtCONTRACT_IDFound(bool AFound)
{
    // The lookup can still report while the form is being torn down, when the controls may no
    // longer be usable.
    if (IsDestroying())
        return;
    if (!AFound) {
        ContractNotFound();
        return;
    }
    TQorConnection &cnn = *Connection();
    TQorSQLLookup &lookup = *ebtCONTRACT_ID->SQLLookup();
    const qint64 contractID = lookup.ID();
    // The lookup's own table name is preferred, with the contract card's table as the fallback
    // when it is empty.
    const QString table =
        SqlIdent(lookup.CardDetails.TABLENAME.isEmpty() ? CardTableNames[ctContract].toString() : lookup.CardDetails.TABLENAME);
    const QString project = QStringLiteral("tblproject");
    const QString items = QStringLiteral("tblcontractdetails");
    // The project is joined with a left join, so a contract without one still gives a row. The
    // cost items use an inner join and are summed, so items of 300 and 200 make a contract value
    // of 500.
    QString sql = QStringLiteral(
        "select %0:s.DATE_SIGN,%0:s.DATE_ACCEPT,%0:s.CODE_ACCEPT, %1:s.ID AS PID, %1:s.NAME AS PJNAME, "
        "SUM(%3:s.AMOUNT) AS AMOUNT from %0:s left join %1:s  on (%0:s.PROJECT_ID = %1:s.ID) inner join %3:s on "
        "(%0:s.ID = %3:s.CONTRACT_ID) where %0:s.ID=%2:s GROUP BY %0:s.DATE_SIGN,%0:s.DATE_ACCEPT,%0:s.CODE_ACCEPT,"
        "PJNAME");
    sql.replace(QStringLiteral("%0:s"), table)
        .replace(QStringLiteral("%1:s"), project)
        .replace(QStringLiteral("%2:s"), QString::number(contractID))
        .replace(QStringLiteral("%3:s"), items);
    const std::unique_ptr<TQorQuery> contract = ExecuteOrRaise(cnn, sql);
    // A contract without cost items leaves the form as it was.
    if (contract->Eof())
        return;
    detDATE_SIGN->SetValue(contract->FieldByName(QStringLiteral("DATE_SIGN")).AsDate());
    detDATE_ACCEPT->SetValue(contract->FieldByName(QStringLiteral("DATE_ACCEPT")).AsDate());
    edtCODE_ACCEPT->setText(contract->FieldByName(QStringLiteral("CODE_ACCEPT")).AsString());
    showMoney(edtAMOUNT, TQorDecimal::FromVariant(contract->FieldByName(QStringLiteral("AMOUNT")).Value()));
    edtPROJECTNAME->setText(contract->FieldByName(QStringLiteral("PJNAME")).AsString());
    // The description is proposed from the form's caption and the contract number shown in the
    // lookup, and the window title steps in when there is no first caption.
    const QString caption = FirstCaption().isEmpty() ? windowTitle() : FirstCaption();
    edtDESCRIPTION->setText(caption + QStringLiteral(" [HĐ: ") + ebtCONTRACT_ID->text() + QStringLiteral("]"));
    FProjectID = contract->FieldByName(QStringLiteral("PID")).AsLargeInt();

    // The advances paid under the contract less the advances its payments deducted.
    const std::unique_ptr<TQorQuery> advance = ExecuteOrRaise(
        cnn, FormatSql(QStringLiteral(
                           "SELECT\r\n  tblcapitalpayment.CONTRACT_ID,\r\nSUM(IF(tblcapitalpayment.DISBURSE_ID = %d, "
                           "tblcapitalpaymentdetails.RECOVERYOFADVANCE,0)) AS expr1,\r\nSUM(IF(tblcapitalpayment."
                           "DISBURSE_ID = %d, tblcapitalpaymentdetails.AMOUNT,0)) AS expr2\r\nFROM\r\n  "
                           "tblcapitalpaymentdetails\r\n  INNER JOIN tblcapitalpayment\r\n    ON "
                           "tblcapitalpaymentdetails.CAPITALPAYMENT_ID = tblcapitalpayment.ID\r\nWHERE\r\n  "
                           "tblcapitalpayment.CONTRACT_ID = %d\r\nGROUP BY\r\n  tblcapitalpayment.CONTRACT_ID"),
                       {2, 1, QVariant(contractID)}));
    // The query returns no row for a contract without payment lines, and the balance then stays at
    // the zero it starts with. Otherwise, advances of 500 with 200 deducted since then leave 300.
    // Saved lines of the voucher being edited are counted too.
    TQorDecimal balance;
    if (!advance->Eof())
        balance = TQorDecimal::FromVariant(advance->FieldByName(QStringLiteral("expr2")).Value())
            - TQorDecimal::FromVariant(advance->FieldByName(QStringLiteral("expr1")).Value());
    showMoney(edtAdvanceBalance, balance);

    LoadProjectAccounts(FProjectID);
    OpenContractExpenses();
    // Enabled last, so that lines can be entered only once the cost items are in FExpenses.
    grd->setEnabled(true);
}

// Replaces the account list with the codes of the project's accounts and selects the first.
// DoLoadData relies on this having run before it looks for the stored account.
void TfrmCapitalPayment::LoadProjectAccounts(qint64 AProjectID)
{
    const std::unique_ptr<TQorQuery> accounts = ExecuteOrRaise(
        *Connection(),
        QStringLiteral("SELECT\r\n  tblprojectaccount.CODE,\r\n  tblcapitalsource.NAME,\r\n  tblcontract.PROJECT_ID\r\n"
                       "FROM\r\n  tblcontract\r\n  INNER JOIN tblprojectaccount\r\n    ON tblcontract.PROJECT_ID = "
                       "tblprojectaccount.PROJECT_ID\r\n  INNER JOIN tblcapitalsource\r\n    ON "
                       "tblprojectaccount.CAPITALSOURCE_ID = tblcapitalsource.ID\r\nWHERE\r\n  tblcontract.PROJECT_ID=")
            + QString::number(AProjectID));
    cbbBANKACCOUNT_ID->clear();
    // The query gives each account once per contract of the project: each is offered once.
    for (accounts->First(); !accounts->Eof(); accounts->Next()) {
        const QString code = accounts->FieldByName(QStringLiteral("CODE")).AsString();
        // With two accounts and three contracts in the project the query gives six rows, and this
        // test cuts them down to two entries.
        if (cbbBANKACCOUNT_ID->findText(code) < 0)
            cbbBANKACCOUNT_ID->addItem(code);
    }
    if (cbbBANKACCOUNT_ID->count() > 0)
        cbbBANKACCOUNT_ID->setCurrentIndex(0);
}

// Leaving the contract field leads straight into the lines. A disabled grid means that no contract
// has been loaded, and the focus is then left to move on as usual.
void TfrmCapitalPayment::ebtCONTRACT_IDExit()
{
    if (ebtCONTRACT_ID->SQLLookup()->ID() <= 0 || !grd->isEnabled())
        return;
    grd->setFocus();
    grd->EditCell(grd->Col(), grd->Row());
}

// Refills FExpenses, the cache from which ShowExpenseSums serves each line without another query.
// The map is emptied before the checks, so a missing contract or connection leaves it empty and
// not holding the previous contract's items.
bool TfrmCapitalPayment::OpenContractExpenses()
{
    FExpenses.clear();
    const qint64 contractID = ebtCONTRACT_ID->SQLLookup()->ID();
    if (contractID <= 0 || !Connection())
        return false;
    const std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(
        *Connection(), QStringLiteral("SELECT\r\n  ct.CONTRACT_ID,\r\n  ct.SERVICE_ID AS EXPENSE_ID, \r\n  ")
                           + paidOnItem(QStringLiteral("RECOVERYOFADVANCE"), QStringLiteral("expr1"))
                           + QStringLiteral(" AS RECOVERYOFADVANCE,\r\n  ")
                           + paidOnItem(QStringLiteral("AMOUNT"), QStringLiteral("expr2"))
                           + QStringLiteral(" AS AMOUNT,\r\n  ct.AMOUNT AS AMOUNTEXPENSE\r\nFROM\r\n  "
                                            "tblcontractdetails ct\r\nWHERE\r\n  ct.CONTRACT_ID = ")
                           + QString::number(contractID));
    // The braces fill TExpenseSums by position: the item's value under the contract first, then
    // the amount paid. Reordering the struct's fields would swap the two without an error, as both
    // are decimals.
    for (rows->First(); !rows->Eof(); rows->Next())
        FExpenses.insert(rows->FieldByName(QStringLiteral("EXPENSE_ID")).AsLargeInt(),
                         {TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("AMOUNTEXPENSE")).Value()),
                          TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("AMOUNT")).Value())});
    return !FExpenses.isEmpty();
}

// ------------------------------------------------------------------------------------------------
// Lines

qint64 TfrmCapitalPayment::LineExpenseID(int ARow) const
{
    const TQorCardDetails *card = grd->GetCellCardDetails(cpExpense, ARow);
    // A cell without card details gives 0, which sqlIdOrNull later stores as NULL and
    // grdEditCellDone takes as no item.
    return card ? card->ID : 0;
}

QString TfrmCapitalPayment::LineNumber(int ACol, int ARow) const
{
    // Goes through the cell's decimal value, not its text, so the display format's separators
    // never reach the SQL.
    return grd->Decimals(ACol, ARow).ToString();
}

void TfrmCapitalPayment::ShowExpenseSums(int ARow, qint64 AExpenseID)
{
    const auto found = FExpenses.constFind(AExpenseID);
    // An item outside the contract has no figures to show, so nothing is written. On loading, the
    // two cells are then blank, because LoadPaymentLines has cleared the rows beforehand.
    if (found == FExpenses.constEnd())
        return;
    grd->SetDecimals(cpContractValue, ARow, found->ContractValue);
    grd->SetDecimals(cpPaidSoFar, ARow, found->Paid);
}

// The payment is what goes to the beneficiary plus the advance deducted: 70 paid and 30 recovered
// give 100.
void TfrmCapitalPayment::RecalcLine(int ARow)
{
    if (!grd->IsDataRow(ARow))
        return;
    // With both amounts empty the payment is blanked too, so that an untouched line doesn't show a
    // zero.
    if (grd->Cells(cpAmount, ARow).isEmpty() && grd->Cells(cpRecovery, ARow).isEmpty()) {
        grd->SetCells(cpPayment, ARow, QString());
        return;
    }
    grd->SetDecimals(cpPayment, ARow, grd->Decimals(cpAmount, ARow) + grd->Decimals(cpRecovery, ARow));
}

// Adds up the payment column as it stands in the grid. A changed line therefore has to go through
// RecalcLine first, or the total still counts its old payment.
void TfrmCapitalPayment::UpdatePaymentTotal()
{
    TQorDecimal total;
    for (int r = grd->FixedRows(); r <= grd->LastDataRow(); ++r)
        total += grd->Decimals(cpPayment, r);
    showMoney(edtTotalPayment, total);
}

// Amounts can be entered only after the line has an expense, because DoRecordData skips lines
// without one and the figures would be lost. Other columns are let through here, and the grid's
// FDisableCols covers the ones that are read-only.
bool TfrmCapitalPayment::grdCanEditCell(int ARow, int ACol) const
{
    if (ACol == cpAmount || ACol == cpRecovery)
        return !grd->Cells(cpExpense, ARow).trimmed().isEmpty();
    return true;
}

void TfrmCapitalPayment::grdEditCellDone(int ACol, int ARow)
{
    if (!grd->IsDataRow(ARow))
        return;
    // An amount changes the line's payment, so the line is worked out before the total that sums
    // it.
    if (ACol == cpAmount || ACol == cpRecovery || ACol == cpPayment) {
        RecalcLine(ARow);
        UpdatePaymentTotal();
    } else if (ACol == cpExpense) {
        // Choosing an item brings up its contract value and the sum paid so far, and the cursor
        // then moves on to the amount, the next cell to fill in.
        if (!FExpenses.isEmpty() && LineExpenseID(ARow) > 0)
            ShowExpenseSums(ARow, LineExpenseID(ARow));
        grd->FocusCell(cpAmount, ARow);
    }
}

// Rebuilds the grid from the stored lines. The cost items are read first, even though
// ebtCONTRACT_IDFound may have done so already, because each row looks up its figures in that map.
void TfrmCapitalPayment::LoadPaymentLines()
{
    OpenContractExpenses();
    grd->ClearRect(0, grd->FixedRows(), grd->ColCount() - 1, grd->LastDataRow());
    // The first arg call fills %1 and %2 together and leaves %3 for the voucher's ID. The select
    // list puts the item's NAME ahead of the line's own NAME, which holds the voucher's
    // description.
    const std::unique_ptr<TQorQuery> lines = ExecuteOrRaise(
        *Connection(), QStringLiteral("select %2.ID, %2.NAME, %1.* from %1 inner join %2  ON (%1.EXPENSE_ID=%2.ID) "
                                      "where CAPITALPAYMENT_ID = %3 order by LINE")
                           .arg(QStringLiteral("tblcapitalpaymentdetails"), CardTableNames[ctExpense].toString())
                           .arg(GetCardID()));
    // The grid only grows here. With one title row and no footer, ten lines against eight data
    // rows set the row count to 11; with fewer lines the spare rows stay for further entry.
    const int count = int(lines->RecordCount());
    if (count > grd->LastDataRow() - grd->FixedRows() + 1)
        grd->SetRowCount(grd->FixedRows() + count + grd->FixedFooters());
    int row = grd->FixedRows();
    for (lines->First(); !lines->Eof(); lines->Next(), ++row) {
        const qint64 expenseID = lines->FieldByName(QStringLiteral("EXPENSE_ID")).AsLargeInt();
        const QString name = lines->FieldByName(QStringLiteral("NAME")).AsString();
        // Numbered from 1 by position, so gaps in the stored LINE values disappear: 1, 2 and 4 are
        // shown as 1, 2 and 3.
        grd->SetCells(cpLine, row, QString::number(row - grd->FixedRows() + 1));
        TQorCardDetails item;
        item.CardType = ctExpense;
        item.ID = int(expenseID);
        item.NAME = name;
        item.TextDisplay = name;
        item.Found = true;
        // The card details carry the expense's ID, which LineExpenseID reads back on saving. With
        // the name alone the line would be stored without its item.
        grd->SetCellCardDetails(cpExpense, row, item);
        grd->SetCells(cpExpense, row, name);
        const TQorDecimal amount = TQorDecimal::FromVariant(lines->FieldByName(QStringLiteral("AMOUNT")).Value());
        const TQorDecimal recovery =
            TQorDecimal::FromVariant(lines->FieldByName(QStringLiteral("RECOVERYOFADVANCE")).Value());
        grd->SetDecimals(cpAmount, row, amount);
        grd->SetDecimals(cpRecovery, row, recovery);
        grd->SetDecimals(cpPayment, row, amount + recovery);
        if (!FExpenses.isEmpty())
            ShowExpenseSums(row, expenseID);
    }
    // The rows were filled directly and not through grdEditCellDone, so the total has to be
    // brought up to date here, once for all lines.
    UpdatePaymentTotal();
}
