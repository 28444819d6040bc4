// The opening balances of accounts in a period that already holds opening balances by object: the
// per-account totals of those shown first, read-only, the voucher's own lines after them, and a
// save that writes the own lines alone.
#include "StockFixture.h"

#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "stock/QorOpeningAccounts.h"

using namespace stocktest;

namespace {

// These are row IDs in tblaccount, not account codes: the reopened grid shows 1 as 111 and 19 as
// 411, and the literals 3 and 4 in SetUp's SQL appear there as 131 and 331.
enum : int { kCash = 1, kReceivable = 3, kPayable = 4, kCapital = 19 };

class OpeningAccountsTest : public StockFixture
{
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        SessionInfo[lrCurrencyID] = 1;
        // The by-object vouchers are dated the day before the period starts yet carry the current
        // PERIOD_ID, the same date the form gives its own voucher.
        const QString day = periodStart.addDays(-1).toString(Qt::ISODate);
        // Customers owe 300 000 and are owed 50 000; the firm owes a supplier 200 000.
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, PERIOD_ID, TRANSTYPE_ID, SCREENTYPE_ID) VALUES"
                            " (2001, 'TD01', '%1', %2, 28, 19), (2002, 'TD02', '%1', %2, 29, 19);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, LINE, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT,"
                            " OBJECTTYPE_ID, OBJECT_ID) VALUES (2001, 1, 3, NULL, 300000, 1, 501),"
                            " (2001, 2, NULL, 3, 50000, 1, 501), (2002, 1, NULL, 4, 200000, 2, 501);")
                 .arg(day)
                 .arg(CurrentPeriodID));
    }
    void TearDown() override
    {
        // Whole tables are emptied, not just 2001 and 2002, because the vouchers saved through the
        // form get IDs that are not known here.
        Exec(QStringLiteral("DELETE FROM tbljournaldetails; DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader;"));
        StockFixture::TearDown();
    }
    // Sets the account by ID as a finished cell edit. EditCellDone must follow, since the form's
    // reaction to the edit, such as moving the caret, is what the test checks. edlDEBIT serves
    // both sides; the column the amount is typed in decides debit or credit.
    static void account(TfrmOpeningAccounts &AForm, int ARow, int AAccount)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(gjAccount, ARow, AForm.edlDEBIT, AAccount);
        AForm.grdTK->EditCellDone(gjAccount, ARow);
    }
    static void type(TfrmOpeningAccounts &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    // A question raised by the save is answered from the sink, so sink.answer has to be called
    // before this.
    static void save(TfrmOpeningAccounts &AForm) { AForm.InvoiceRecord()->RecordButton()->click(); }
    // One string of the five fields that matter in each seeded line, ordered by ID so that two
    // snapshots compare directly. CONCAT_WS skips NULLs, so the '-' keeps a debit line distinct
    // from a credit line.
    static QString byObjectRows()
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', ID, LINE, IFNULL(DEBITACCOUNT_ID, '-'), "
                                     "IFNULL(CREDITACCOUNT_ID, '-'), ROUND(AMOUNT)) ORDER BY ID) FROM tbljournaldetails WHERE "
                                     "INVOICEHEADER_ID IN (2001, 2002)"))
            .toString();
    }
};

} // namespace

TEST_F(OpeningAccountsTest, TheBalanceSheetShowsTheObjectTotalsAndSavesItsOwnLines)
{
    const QString objects = byObjectRows();
    auto form = open<TfrmOpeningAccounts>(73);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TỒN ĐẦU TÀI KHOẢN - CÂN ĐỐI ĐẦU KỲ"));
    EXPECT_EQ(form->TransTypeID, 34);
    EXPECT_EQ(form->dedBILLDATE->Value(), periodStart.addDays(-1));
    EXPECT_TRUE(form->dedBILLDATE->isReadOnly());
    // Asserted rather than expected because the next check builds its text from this number.
    ASSERT_FALSE(form->edtCODE->text().isEmpty()) << "the number is taken as the voucher starts";
    EXPECT_EQ(form->memNAME->toPlainText(), QStringLiteral("Tồn đầu tài khoản Số : [%1]").arg(form->edtCODE->text()));
    EXPECT_TRUE(form->grdTK->Cells(gjAccount, 1).isEmpty()) << "a new voucher shows no object balances";
    form->ebtStockIssue->SQLLookup()->SetID(kStore);
    // The caret goes to the account's side; nothing is proposed.
    account(*form, 1, kCash);
    EXPECT_EQ(form->grdTK->Col(), int(gjDebit));
    type(*form, gjDebit, 1, QStringLiteral("1000000"));
    account(*form, 2, kCapital);
    EXPECT_EQ(form->grdTK->Col(), int(gjCredit));
    EXPECT_TRUE(form->Amount(gjCredit, 2).IsZero());
    type(*form, gjCredit, 2, QStringLiteral("1050000"));
    // A new voucher shows its own lines alone, 50,000 apart (1,050,000 − 1,000,000): the user is
    // told so and saves on the answer Yes.
    sink.answer(6);
    save(*form);
    ASSERT_EQ(texts(), QStringList{QStringLiteral("Số dư đầu kỳ đang lệch 50,000: tổng Nợ 1,000,000, tổng Có 1,050,000. "
                                                  "Bạn vẫn muốn lưu chứng từ này?")});
    // Emptied so that the check after the second save sees only that save's messages.
    sink.clear();
    const qint64 v = lastVoucher();

    auto stored = open<TfrmOpeningAccounts>(73, v);
    QStringList shown;
    // Five rows are the three by-object balances followed by the voucher's two own lines; whether
    // the name cell can be edited tells them apart.
    for (int row = 1; row <= 5; ++row)
        shown << QStringList{stored->grdTK->Cells(gjLine, row), stored->grdTK->Cells(gjAccount, row),
                             stored->Amount(gjDebit, row).ToString(), stored->Amount(gjCredit, row).ToString(),
                             stored->CellEditable(gjName, row) ? QStringLiteral("own") : QStringLiteral("grey")}
                     .join(u' ');
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1 131 300000 0 grey"), QStringLiteral("2 131 0 50000 grey"),
                                  QStringLiteral("3 331 0 200000 grey"), QStringLiteral("4 111 1000000 0 own"),
                                  QStringLiteral("5 411 0 1050000 own")}));
    // Debits are 300,000 + 1,000,000 and credits 50,000 + 200,000 + 1,050,000, both 1,300,000. The
    // object balances close the 50,000 gap of the own lines, so the save below asks nothing.
    EXPECT_DOUBLE_EQ(stored->edtDebit->FloatValue(), 1300000);
    EXPECT_DOUBLE_EQ(stored->edtCredit->FloatValue(), 1300000);
    EXPECT_EQ(stored->edtTotal->LabelCaption(), QStringLiteral("Cân đối:"));
    // Row 4 is the first own line. The quotes and the final backslash would break or alter an SQL
    // literal if they were not escaped, and the name is read back below.
    type(*stored, gjName, 4, QStringLiteral("Tiền mặt 'đầu kỳ' \\"));
    save(*stored);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', LINE, IFNULL(DEBITACCOUNT_ID, '-'), "
                                    "IFNULL(CREDITACCOUNT_ID, '-'), ROUND(AMOUNT), STOCK_ID) ORDER BY LINE SEPARATOR '|') FROM "
                                    "tbljournaldetails WHERE INVOICEHEADER_ID=%1")
                         .arg(v))
                  .toString(),
              QStringLiteral("1 1 - 1000000 501|2 - 19 1050000 501"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', TRANSTYPE_ID, SCREENTYPE_ID, ROUND(RATE), CURRENCY_ID, STATUS_ID) "
                                    "FROM tblinvoiceheader WHERE ID=%1")
                         .arg(v))
                  .toString(),
              QStringLiteral("34|12|1|1|3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND LINE=1").arg(v)).toString(),
              QStringLiteral("Tiền mặt 'đầu kỳ' \\"));
    EXPECT_EQ(byObjectRows(), objects) << "the opening balances by object are untouched";
}

TEST_F(OpeningAccountsTest, ADateAfterThePeriodIsRefused)
{
    auto form = open<TfrmOpeningAccounts>(73);
    form->ebtStockIssue->SQLLookup()->SetID(kStore);
    account(*form, 1, kCash);
    type(*form, gjDebit, 1, QStringLiteral("10"));
    // One day past the end is the first date outside the range, as the message counts both ends
    // in. The date is set from code because the field is read-only to the user.
    form->dedBILLDATE->SetValue(SessionInfo[lrPeriodEnd].toDate().addDays(1));
    const QString before = savedRows();
    save(*form);
    // The lone debit of 10 is also out of balance, yet the date message must be the only one: the
    // question about the difference is not asked.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Ngày chứng từ phải >= ngày đầu kỳ (%1) và <= ngày cuối kỳ (%2).")
                                       .arg(periodStart.toString(QStringLiteral("dd/MM/yyyy")),
                                            SessionInfo[lrPeriodEnd].toDate().toString(QStringLiteral("dd/MM/yyyy")))});
    EXPECT_EQ(savedRows(), before);
}
