// The accounting voucher over a company database made from the template: the balancing amount a
// new line proposes, the rate its lines are stored at, and what a save does to the stored rows of
// lines kept, re-pointed, added without an amount and removed.
#include "StockFixture.h"
#include "support/VietnameseMarks.h"

#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "shell/QorItemInfo.h"
#include "stock/QorGeneralJournal.h"
#include "stock/QorOpeningAccounts.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace stocktest;

namespace {

enum : int { kCash = 1, kReceivable = 3, kAdminCost = 8, kOtherIncome = 27, kDollar = 501 };

class GeneralJournalTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblcurrency (ID, NAME, CODE, RATE, `DEC`) VALUES (501, 'đô la Mỹ', 'USD', 23000, 2)"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        SessionInfo[lrCurrencyID] = 1;
    }
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tbljournaldetails; DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader;"));
        StockFixture::TearDown();
    }

    std::unique_ptr<TfrmGeneralJournal> openJournal(qint64 AID = 0)
    {
        auto form = open<TfrmGeneralJournal>(97, AID);
        if (AID == 0) {
            form->dedBILLDATE->SetValue(periodStart.addDays(4));
            form->dedPOSTEDDATE->SetValue(periodStart.addDays(4));
        }
        return form;
    }
    static void account(TfrmGeneralJournal &AForm, int ARow, int AAccount)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(gjAccount, ARow, AForm.edlDEBIT, AAccount);
        AForm.grdTK->EditCellDone(gjAccount, ARow);
    }
    static void type(TfrmGeneralJournal &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    static void save(TfrmGeneralJournal &AForm) { AForm.InvoiceRecord()->RecordButton()->click(); }
    // The voucher's rows in line order: "ID LINE debit/credit amount object".
    static QStringList rows(qint64 AVoucher)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', ID, LINE, CONCAT(IFNULL(DEBITACCOUNT_ID, '-'), '/', "
                                     "IFNULL(CREDITACCOUNT_ID, '-')), ROUND(AMOUNT), IFNULL(OBJECT_ID, '-')) ORDER BY LINE "
                                     "SEPARATOR ' | ') FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1")
                          .arg(AVoucher))
            .toString()
            .split(QStringLiteral(" | "), Qt::SkipEmptyParts);
    }
};

} // namespace

// A new line proposes what balances the voucher; with nothing to balance the caret goes to the
// side of the account's nature.
TEST_F(GeneralJournalTest, ANewLineProposesTheBalancingAmount)
{
    struct Case
    {
        const char *name;
        int firstAccount;
        int firstColumn;
        int newAccount;
        int debit;
        int credit;
        int caret;
    };
    const Case cases[] = {{"debit excess", kAdminCost, gjDebit, kCash, 0, 1000, gjTax},
                          {"credit excess", kOtherIncome, gjCredit, kAdminCost, 1000, 0, gjTax},
                          {"balanced, debit nature", 0, 0, kAdminCost, 0, 0, gjDebit},
                          {"balanced, credit nature", 0, 0, kOtherIncome, 0, 0, gjCredit}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto form = openJournal();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("CHỨNG TỪ KHÁC"));
        int row = 1;
        if (c.firstAccount > 0) {
            account(*form, row, c.firstAccount);
            type(*form, c.firstColumn, row, QStringLiteral("1000"));
            ++row;
        }
        account(*form, row, c.newAccount);
        EXPECT_EQ(form->Amount(gjDebit, row), TQorDecimal(c.debit));
        EXPECT_EQ(form->Amount(gjCredit, row), TQorDecimal(c.credit));
        EXPECT_EQ(form->grdTK->Col(), c.caret);
        EXPECT_EQ(form->edtTotal->LabelCaption(), QStringLiteral("Cân đối:"));
        // A line holds one side: the other side of a line with an amount is closed.
        if (c.debit > 0)
            EXPECT_FALSE(form->CellEditable(gjCredit, row));
        if (c.credit > 0)
            EXPECT_FALSE(form->CellEditable(gjDebit, row));
        EXPECT_FALSE(form->CellEditable(gjName, row + 1)) << "a line without an account takes only its account";
    }
    auto unbalanced = openJournal();
    account(*unbalanced, 1, kAdminCost);
    type(*unbalanced, gjDebit, 1, QStringLiteral("10"));
    EXPECT_EQ(unbalanced->edtTotal->LabelCaption(), QStringLiteral("Lệch:"));
    // A debit without its credit would leave the trial balance unequal: refused, nothing written.
    const QString before = savedRows();
    save(*unbalanced);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts().first(), QStringLiteral("Tổng Nợ 10 khác tổng Có 0 (lệch 10). Dòng 1 \"%1\" 10 ghi Nợ 642 nhưng thiếu "
                                              "tài khoản Có đối ứng. Chứng từ chưa được lưu.")
                                   .arg(unbalanced->grdTK->Cells(gjName, 1)));
    EXPECT_EQ(savedRows(), before);
    sink.clear();
    account(*unbalanced, 2, kOtherIncome);
    EXPECT_EQ(unbalanced->edtTotal->LabelCaption(), QStringLiteral("Cân đối:"));
    save(*unbalanced);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(rows(lastVoucher()).size(), 2);
}

// Typed as the user types: an account code and Enter lands on the amount of the account's side
// (642 a debit, 711 a credit), the amount and Enter goes on; the balancing second line, which
// already holds its amount, goes on to its tax.
TEST_F(GeneralJournalTest, EnterAfterTheAccountLandsOnTheAmountOfItsSide)
{
    const struct
    {
        const char *code;
        int caret;
    } cases[] = {{"642", gjDebit}, {"711", gjCredit}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        auto form = openJournal();
        form->resize(1100, 640);
        form->show();
        QApplication::setActiveWindow(form.get());
        TQorItemsGrid *grid = form->grdTK;
        QApplication::processEvents();
        const auto editCell = [&](int ARow) {
            grid->EditCell(gjAccount, ARow);
            QApplication::processEvents();
        };
        const auto typeAndEnter = [&](const QString &AText) {
            QWidget *editor = QApplication::focusWidget();
            ASSERT_TRUE(editor && editor != grid && grid->isAncestorOf(editor));
            QTest::keyClicks(editor, AText);
            // The account's search list shows its match after the typing pause; Enter takes it.
            QTest::qWait(400);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
        };
        editCell(1);
        typeAndEnter(QString::fromLatin1(c.code));
        EXPECT_EQ(grid->Cells(gjAccount, 1), QString::fromLatin1(c.code));
        EXPECT_EQ(grid->Row(), 1);
        EXPECT_EQ(grid->Col(), c.caret) << "the amount of the account's side";
        typeAndEnter(QStringLiteral("1000"));
        EXPECT_EQ(form->Amount(c.caret, 1), TQorDecimal(1000));
        editCell(2);
        typeAndEnter(QStringLiteral("111"));
        EXPECT_EQ(grid->Col(), gjTax) << "the balancing line holds its amount already";
        EXPECT_EQ(form->Amount(c.caret == gjDebit ? gjCredit : gjDebit, 2), TQorDecimal(1000));
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
}

// An account code typed into the account cell and Enter at once, before the search list has
// had its pause to open, is the account of the line, in the accounting voucher and in the
// accounts' opening balances alike.
TEST_F(GeneralJournalTest, AnAccountCodeTypedAndEnteredAtOnceIsTaken)
{
    const struct
    {
        const char *what;
        int command;
        const char *code;
        int caret;
    } cases[] = {{"Chứng từ khác", 97, "642", gjDebit}, {"Tồn đầu tài khoản", 73, "331", gjCredit}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TfrmGeneralJournal> form;
        if (c.command == 73)
            form = open<TfrmOpeningAccounts>(73);
        else
            form = openJournal();
        form->resize(1100, 640);
        form->show();
        QApplication::setActiveWindow(form.get());
        TQorItemsGrid *grid = form->grdTK;
        QApplication::processEvents();
        grid->EditCell(gjAccount, 1);
        QApplication::processEvents();
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != grid && grid->isAncestorOf(editor));
        QTest::keyClicks(editor, QString::fromLatin1(c.code));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        const qint64 expected =
            Scalar(QStringLiteral("SELECT ID FROM tblaccount WHERE CODE = '%1'").arg(QString::fromLatin1(c.code))).toLongLong();
        ASSERT_NE(grid->GetCellCardDetails(gjAccount, 1), nullptr);
        EXPECT_EQ(grid->GetCellCardDetails(gjAccount, 1)->ID, expected);
        EXPECT_EQ(grid->Cells(gjAccount, 1), QString::fromLatin1(c.code));
        EXPECT_EQ(grid->Col(), c.caret) << "the amount of the account's side";
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        sink.clear();
    }
}

// At 23 000 a dollar the lines are stored in book currency while the header keeps the debit total
// as typed; a rate typed and saved at once is the rate of the header and of the lines.
TEST_F(GeneralJournalTest, LinesAreStoredAtTheRateTheHeaderShows)
{
    const struct
    {
        const char *rate;
        const char *headerRate;
        int line;
    } cases[] = {{nullptr, "23000", 230000}, {"23,500", "23500", 235000}};
    for (const auto &c : cases) {
        auto form = openJournal();
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
        EXPECT_EQ(form->CurrInfo().RATE, TQorDecimal(23000));
        account(*form, 1, kAdminCost);
        type(*form, gjDebit, 1, QStringLiteral("10"));
        account(*form, 2, kCash);
        if (c.rate)
            form->edtRATE->setText(QString::fromLatin1(c.rate));
        save(*form);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        const qint64 v = lastVoucher();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', TRANSTYPE_ID, SCREENTYPE_ID, ROUND(RATE), ROUND(ITEMSAMOUNT)) FROM "
                                        "tblinvoiceheader WHERE ID=%1")
                             .arg(v))
                      .toString(),
                  QStringLiteral("17/7/%1/10").arg(QString::fromLatin1(c.headerRate)));
        const QStringList stored = rows(v);
        ASSERT_EQ(stored.size(), 2);
        EXPECT_TRUE(stored[0].endsWith(QStringLiteral(" 1 8/- %1 -").arg(c.line))) << stored[0].toStdString();
        EXPECT_TRUE(stored[1].endsWith(QStringLiteral(" 2 -/1 %1 -").arg(c.line))) << stored[1].toStdString();
    }
}

// On a Vietnamese desktop (decimal ",", thousands "."): the rate "23.500,5" left (its box shows it
// again with the user's marks) and read again by the save is 23,500.5, so 10 dollars are
// 10 × 23,500.5 = 235,005 đồng; opened and saved unchanged, rate and lines stay.
TEST_F(GeneralJournalTest, UnderTheVietnameseMarksTheRateTypedIsTheRateSaved)
{
    const qortest::VietnameseMarks desktop;
    auto form = openJournal();
    form->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
    account(*form, 1, kAdminCost);
    type(*form, gjDebit, 1, QStringLiteral("10"));
    account(*form, 2, kCash);
    form->edtRATE->setText(QStringLiteral("23.500,5"));
    ASSERT_TRUE(form->edtRATEExit());
    EXPECT_EQ(form->edtRATE->text(), QStringLiteral("23.500,5"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 v = lastVoucher();
    const QString rate = QStringLiteral("SELECT RATE FROM tblinvoiceheader WHERE ID=%1").arg(v);
    EXPECT_EQ(Scalar(rate).toString(), QStringLiteral("23500.5000"));
    const QStringList stored = rows(v);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(stored[0].endsWith(QStringLiteral(" 1 8/- 235005 -"))) << stored[0].toStdString();

    auto again = openJournal(v);
    EXPECT_EQ(again->edtRATE->text(), QStringLiteral("23.500,5"));
    again->grdTK->SetIsDirty(true);
    save(*again);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(rate).toString(), QStringLiteral("23500.5000"));
    EXPECT_EQ(rows(v), stored);
}

// A stored voucher saved again: a line whose account changed gets a new row, a kept line keeps its
// row, a line without an amount is stored without an account and is gone when read again, a
// removed line loses its row, and a voucher without lines keeps none. Texts keep their quotes.
TEST_F(GeneralJournalTest, SavingAStoredVoucherRewritesOnlyWhatChanged)
{
    auto form = openJournal();
    form->edtCODE->setText(QStringLiteral("#AUTOCODE"));
    account(*form, 1, kReceivable);
    form->grdTK->SetCellCardDetailsID(gjObject, 1, form->edlOBJECT, kCustomer);
    type(*form, gjDebit, 1, QStringLiteral("100"));
    account(*form, 2, kReceivable);
    EXPECT_EQ(form->grdTK->Cells(gjObject, 2), QStringLiteral("KH01")) << "the line above's object, same account";
    EXPECT_EQ(form->Amount(gjCredit, 2), TQorDecimal(100));
    const QString description = QStringLiteral("Bù trừ 'công nợ' \\ \"KH01\"");
    form->memNAME->setPlainText(description);
    type(*form, gjName, 2, QStringLiteral("Dòng 'hai' \\"));
    type(*form, gjInvoiceCode, 2, QStringLiteral("HĐ'9\\"));
    type(*form, gjNote, 2, QStringLiteral("ghi \"chú\" 'x'"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 v = lastVoucher();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', NAME, LEFT(CODE, 2)) FROM tblinvoiceheader WHERE ID=%1").arg(v)).toString(),
              description + QStringLiteral("|KT"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', NAME, CODE, NOTEITEM, DATE(BILLDATE)) FROM tbljournaldetails WHERE "
                                    "INVOICEHEADER_ID=%1 AND LINE=2")
                         .arg(v))
                  .toString(),
              QStringLiteral("Dòng 'hai' \\|HĐ'9\\|ghi \"chú\" 'x'|%1").arg(periodStart.addDays(4).toString(Qt::ISODate)));
    const QStringList first = rows(v);
    ASSERT_EQ(first.size(), 2);
    const QString keptID = first[1].section(u' ', 0, 0);

    {
        auto stored = openJournal(v);
        account(*stored, 1, kAdminCost);
        type(*stored, gjDebit, 1, QStringLiteral("100"));
        account(*stored, 3, kOtherIncome);
        EXPECT_TRUE(stored->Amount(gjDebit, 3).IsZero() && stored->Amount(gjCredit, 3).IsZero());
        save(*stored);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    const QStringList second = rows(v);
    ASSERT_EQ(second.size(), 3);
    EXPECT_NE(second[0].section(u' ', 0, 0), first[0].section(u' ', 0, 0)) << "a new row for the new account";
    EXPECT_TRUE(second[0].endsWith(QStringLiteral(" 1 8/- 100 501"))) << second[0].toStdString();
    EXPECT_EQ(second[1], keptID + QStringLiteral(" 2 -/3 100 501")) << "the kept line keeps its row";
    EXPECT_TRUE(second[2].endsWith(QStringLiteral(" 3 -/- 0 -"))) << second[2].toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbljournaldetails WHERE ID=%1").arg(first[0].section(u' ', 0, 0))).toInt(),
              0);

    {
        auto stored = openJournal(v);
        EXPECT_TRUE(stored->grdTK->Cells(gjAccount, 3).isEmpty()) << "a row without an account is no line";
        EXPECT_EQ(stored->grdTK->Cells(gjNote, 2), QStringLiteral("ghi \"chú\" 'x'"));
        stored->grdTK->GotoCell(gjAccount, 1);
        sink.answer(6);
        stored->RemoveRow->click();
        sink.clear();
        // The removed debit comes back on a new line after the kept one: the voucher stays balanced.
        account(*stored, 2, kAdminCost);
        type(*stored, gjDebit, 2, QStringLiteral("100"));
        save(*stored);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    const QStringList third = rows(v);
    ASSERT_EQ(third.size(), 2);
    EXPECT_EQ(third[0], keptID + QStringLiteral(" 1 -/3 100 501"));
    EXPECT_TRUE(third[1].endsWith(QStringLiteral(" 2 8/- 100 -"))) << third[1].toStdString();
    {
        auto stored = openJournal(v);
        for (int removed = 0; removed < 2; ++removed) {
            stored->grdTK->GotoCell(gjAccount, 1);
            sink.answer(6);
            stored->RemoveRow->click();
        }
        sink.clear();
        save(*stored);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    EXPECT_TRUE(rows(v).isEmpty());
}

// The posting date follows the voucher date each time the voucher date is left: typed 10 days in,
// the posting date shows it; the posting date typed 12 days in and the voucher date left again
// unchanged, the posting date is 10 days in again; saved, the voucher is posted on that day.
TEST_F(GeneralJournalTest, ThePostingDateFollowsTheVoucherDateEachTimeItIsLeft)
{
    auto form = openJournal();
    form->resize(1100, 600);
    form->show();
    QApplication::setActiveWindow(form.get());
    const auto typeDate = [](TQorDateEdit *AEdit, const QDate &ADate) {
        AEdit->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        AEdit->selectAll();
        QTest::keyClicks(AEdit, ADate.toString(QStringLiteral("dd/MM/yyyy")));
        QTest::keyClick(AEdit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    typeDate(form->dedBILLDATE, periodStart.addDays(9));
    EXPECT_EQ(form->dedPOSTEDDATE->Value(), periodStart.addDays(9));
    typeDate(form->dedPOSTEDDATE, periodStart.addDays(11));
    EXPECT_EQ(form->dedPOSTEDDATE->Value(), periodStart.addDays(11));
    form->dedBILLDATE->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClick(form->dedBILLDATE, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->dedPOSTEDDATE->Value(), periodStart.addDays(9));

    account(*form, 1, kAdminCost);
    type(*form, gjDebit, 1, QStringLiteral("1000"));
    account(*form, 2, kCash);
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DATE(POSTEDDATE) FROM tblinvoiceheader WHERE ID = %1").arg(form->GetCardID())).toDate(),
              periodStart.addDays(9));
}
