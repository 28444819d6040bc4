// What an import purchase owes its supplier: the goods alone. 300 dollars of goods at 25,400
// đồng the dollar, import tax 10 % (30 dollars) to 3333 and VAT 10 % of goods and import tax
// (33 dollars) to customs on 33312: the form, the stored header, the unpaid remainder, what a
// purchase paid at once pays and the purchase list's total all say 300 dollars, 300 × 25,400 =
// 7,620,000 đồng.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "sales/invoice/ListedTotal.h"

#include "controls/QorItemsGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace invsave {

// A sewing machine whose goods card names the import tax (771); spare parts whose card names none (772).
enum : int { kSewingMachine = 771, kSpareParts = 772 };

class InvoiceImportTest : public InvoiceSaveTest
{
public:
    static void SetUpTestSuite()
    {
        InvoiceSaveTest::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tbltax (ID, NAME, CODE, RATE, TAXCAT_ID, PURCHASEACCOUNT_ID, SALEACCOUNT_ID) VALUES"
            " (771, 'Thuế nhập khẩu 10%', 'NK10', 10, 2, 26, 26);"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " IMPORTTAX_ID, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
            " (771, 'MAYKHAU', 'Máy khâu gia đình', 1, 1, 501, 501, 501, 5, 771, 6, 10, 17),"
            " (772, 'PHUTUNG', 'Phụ tùng máy khâu', 1, 1, 501, 501, 501, 5, NULL, 6, 10, 17);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (771, 501, 501, 1, 1),"
            " (772, 501, 501, 1, 1)"));
    }

protected:
    void SetUp() override
    {
        InvoiceSaveTest::SetUp();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }
    // A purchase in dollars at 25,400 of the lines given, paid by the payment kind APaymentKind.
    std::unique_ptr<Form> inDollars(int APaymentKind, std::initializer_list<TLine> ALines)
    {
        auto form = voucher(40, APaymentKind);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(kUsd);
        leave(form->edtRATE, QStringLiteral("25400"));
        lines(*form, ALines);
        return form;
    }
    // The stored header's payment, amount paid and remainder (negated), in đồng.
    static QString header(qint64 AID)
    {
        return rows(QStringLiteral("SELECT 0+PAYMENT, 0+PAYMENTED, 0+REFUND FROM tblinvoiceheader WHERE ID = %1").arg(AID));
    }
    // The total the purchase list shows for the voucher AID, in đồng.
    QString listedTotal(qint64 AID) { return ListedTotal(details(40), cnn(), periodStart, AID); }
    // The unpaid remainder a voucher paid at once posts.
    static QString remainder(qint64 AID)
    {
        return rows(QStringLiteral("SELECT 0+AMOUNT FROM tbljournaldetails WHERE INVOICEHEADER_ID = %1 AND SERVICE_ID = 11")
                        .arg(AID));
    }
};

TEST_F(InvoiceImportTest, AnImportOnCreditOwesTheSupplierTheGoodsAlone)
{
    auto form = inDollars(kCredit, {{kSewingMachine, "1", "300"}});
    EXPECT_EQ(form->edtImportTax->text(), QStringLiteral("30.00"));
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("33.00"));
    EXPECT_EQ(form->edtPayment->text(), QStringLiteral("300.00"));
    EXPECT_EQ(form->edtTotal->text(), QStringLiteral("300.00"));
    saved(*form);
    const qint64 id = form->GetCardID();
    EXPECT_EQ(header(id), QStringLiteral("7620000 0 -7620000"));
    // Goods 7,620,000 + import tax 762,000 into 1561; VAT 10 % of 8,382,000 = 838,200 to customs.
    EXPECT_EQ(postings(id), QStringLiteral("1331 838200 0 | 1561 8382000 0 | 331 0 7620000 | 33312 0 838200 | 3333 0 762000"));
    EXPECT_EQ(remainder(id), QString());
    EXPECT_EQ(listedTotal(id), QStringLiteral("7620000")) << "the list's total is what the form owes, not 8,458,200";

    auto again = voucher(40, 0, id);
    EXPECT_EQ(again->edtTotal->text(), QStringLiteral("300.00")) << "a stored import opens with what it owes";
}

// Paid at once in cash: the supplier is paid 300 dollars, 7,620,000 from 111, and nothing of the
// 33 dollars of VAT, which stays owed to customs on 33312; the supplier is owed nothing after.
TEST_F(InvoiceImportTest, AnImportPaidAtOncePaysTheSupplierTheGoodsAlone)
{
    auto form = inDollars(kPaidInCash, {{kSewingMachine, "1", "300"}});
    EXPECT_EQ(form->edtPaymented->text(), QStringLiteral("300.00"));
    EXPECT_EQ(form->edtTotal->text(), QStringLiteral("0.00"));
    saved(*form);
    const qint64 id = form->GetCardID();
    EXPECT_EQ(header(id), QStringLiteral("7620000 7620000 0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+ITEMSAMOUNT, 0+PAYMENTED FROM tblinvoiceheader WHERE INVOICELINK_ID = %1 "
                                  "AND TRANSTYPE_ID = 36")
                       .arg(id)),
              QStringLiteral("7620000 7620000"))
        << "the cash voucher pays the supplier the goods";
    EXPECT_EQ(postings(id), QStringLiteral("111 0 7620000 | 1331 838200 0 | 1561 8382000 0 | 33312 0 838200 | 3333 0 762000"));
    EXPECT_EQ(remainder(id), QString());
}

// Paid at once with nothing paid yet: the unpaid remainder is the supplier's 300 dollars,
// 7,620,000, not 333 dollars = 8,458,200.
TEST_F(InvoiceImportTest, TheUnpaidRemainderOfAnImportIsTheSuppliersPart)
{
    auto form = inDollars(kPaidInCash, {{kSewingMachine, "1", "300"}});
    leave(form->edtPaymented, QStringLiteral("0"));
    EXPECT_EQ(form->edtTotal->text(), QStringLiteral("300.00"));
    saved(*form);
    const qint64 id = form->GetCardID();
    EXPECT_EQ(header(id), QStringLiteral("7620000 0 -7620000"));
    EXPECT_EQ(remainder(id), QStringLiteral("7620000"));
}

// Only an import line's VAT leaves what the supplier is owed: an ordinary line's VAT stays in it,
// in đồng as in dollars, alone or beside an import.
TEST_F(InvoiceImportTest, OnlyAnImportLinesVatStaysOutOfWhatTheSupplierIsOwed)
{
    const struct
    {
        const char *name;
        bool dollars;
        std::initializer_list<TLine> lines;
        const char *shown, *stored, *posted, *listed;
    } cases[] = {
        // 10 × 100,000 + VAT 10 % 100,000 = 1,100,000.
        {"đồng, no import", false, {{kRice, "10", "100000"}}, "1,100,000", "1100000 0 -1100000",
         "1331 100000 0 | 1561 1000000 0 | 331 0 1100000", "1100000"},
        // 300 (import, its VAT 33 to customs) + 100 + VAT 10 = 410 dollars; × 25,400 = 10,414,000
        // = 7,620,000 + 2,540,000 + 254,000 to 331. 1331: 838,200 + 254,000 = 1,092,200; 1561:
        // 7,620,000 + 762,000 + 2,540,000 = 10,922,000.
        {"dollars, an import and an ordinary line", true, {{kSewingMachine, "1", "300"}, {kRice, "1", "100"}}, "410.00",
         "10414000 0 -10414000",
         "1331 1092200 0 | 1561 10922000 0 | 331 0 10414000 | 33312 0 838200 | 3333 0 762000", "10414000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto form = c.dollars ? inDollars(kCredit, c.lines) : voucher(40, kCredit);
        if (!c.dollars)
            lines(*form, c.lines);
        EXPECT_EQ(form->edtTotal->text(), QString::fromUtf8(c.shown));
        saved(*form);
        EXPECT_EQ(header(form->GetCardID()), QString::fromLatin1(c.stored));
        EXPECT_EQ(postings(form->GetCardID()), QString::fromLatin1(c.posted));
        EXPECT_EQ(listedTotal(form->GetCardID()), QString::fromLatin1(c.listed));
    }
}

// The import tax is chosen and typed on the purchase's lines, in columns a goods purchase shows:
// spare parts of 200 and 100 dollars, "NK10" typed into the import-tax column of each line gives
// 20 and 10; 25 typed over the first line's 20 makes its VAT 10 % of 225 = 22.50, and the totals
// and the journal follow.
TEST_F(InvoiceImportTest, TheImportTaxIsChosenAndTypedOnThePurchasesLines)
{
    auto form = inDollars(kCredit, {{kSpareParts, "1", "200"}, {kSpareParts, "1", "100"}});
    form->resize(1280, 760);
    form->show();
    QApplication::setActiveWindow(form.get());
    TQorItemsGrid &grid = *form->grdTK;
    for (int col : {icImportTax, icImportTaxAmount})
        EXPECT_TRUE(!grid.isColumnHidden(col) && grid.columnWidth(col) > 0) << "column " << col << " shows";
    const auto type = [&](int ACol, int ARow, const QString &AText) {
        ASSERT_TRUE(grid.FocusCell(ACol, ARow)) << "column " << ACol << " line " << ARow;
        QTest::keyClicks(QApplication::focusWidget(), AText);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    type(icImportTax, 1, QStringLiteral("NK10"));
    type(icImportTax, 2, QStringLiteral("NK10"));
    EXPECT_EQ(grid.Cells(icImportTax, 1), QStringLiteral("NK10"));
    EXPECT_EQ(form->Cell(icImportTaxAmount, 1).ToString(), QStringLiteral("20"));
    EXPECT_EQ(form->Cell(icImportTaxAmount, 2).ToString(), QStringLiteral("10"));
    EXPECT_EQ(form->edtImportTax->text(), QStringLiteral("30.00"));

    grid.FocusCell(icImportTaxAmount, 1);
    if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        edit->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form->Cell(icImportTaxAmount, 1).ToString(), QStringLiteral("25"));
    EXPECT_EQ(form->Cell(icTaxAmount, 1).ToString(), QStringLiteral("22.5"));
    // Import tax 25 + 10 = 35; VAT 22.50 + 11 = 33.50, all of it owed to customs.
    EXPECT_EQ(form->edtImportTax->text(), QStringLiteral("35.00"));
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("33.50"));
    EXPECT_EQ(form->edtTotal->text(), QStringLiteral("300.00"));
    saved(*form);
    // 3333: 35 × 25,400 = 889,000. VAT on the đồng values: (5,080,000 + 635,000) × 10 % = 571,500
    // and (2,540,000 + 254,000) × 10 % = 279,400, 850,900 in all. 1561: 7,620,000 + 889,000.
    EXPECT_EQ(postings(form->GetCardID()),
              QStringLiteral("1331 850900 0 | 1561 8509000 0 | 331 0 7620000 | 33312 0 850900 | 3333 0 889000"));
}

// A sale shows no import-tax columns; a purchase shows them only where the user's groups chose
// no columns of their own: a saved choice without them keeps them hidden.
TEST_F(InvoiceImportTest, TheImportTaxColumnsFollowTheSideAndTheUsersChoice)
{
    const auto shown = [](Form &AForm) {
        QString out;
        for (int col : {icImportTax, icImportTaxAmount})
            out += !AForm.grdTK->isColumnHidden(col) && AForm.grdTK->columnWidth(col) > 0 ? u'+' : u'-';
        return out;
    };
    EXPECT_EQ(shown(*voucher(45, kCredit)), QStringLiteral("--")) << "a sale";
    EXPECT_EQ(shown(*voucher(40, kCredit)), QStringLiteral("++")) << "a purchase, no choice saved";
    Exec(QStringLiteral("INSERT INTO tbltranstypecolumns (TRANSTYPE_ID, COLUMN_ID, VIEW, READONLY, GROUP_ID) VALUES"
                        " (11, 1, 1, 0, %1), (11, 2, 1, 0, %1), (11, 4, 1, 0, %1), (11, 20, 1, 0, %1)")
             .arg(UserDetails.GroupID));
    EXPECT_EQ(shown(*voucher(40, kCredit)), QStringLiteral("--")) << "a purchase, the group's choice saved";
    Exec(QStringLiteral("DELETE FROM tbltranstypecolumns WHERE TRANSTYPE_ID = 11 AND GROUP_ID = %1").arg(UserDetails.GroupID));
}

// A sale of goods whose card names an import tax owes no import tax: 1 × 9,500,000 with VAT 10 %
// = 950,000 (not 10 % of 9,500,000 + 950,000 import tax = 1,045,000), 10,450,000 in all, debited
// to the customer, and nothing posted to the import tax's account.
TEST_F(InvoiceImportTest, ASaleTakesNoImportTaxFromTheGoodsCard)
{
    auto form = voucher(45, kCredit);
    lines(*form, {{kSewingMachine, "1", "9500000"}});
    EXPECT_TRUE(form->Cell(icImportTaxAmount, 1).IsZero());
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("950,000"));
    EXPECT_EQ(form->edtPayment->text(), QStringLiteral("10,450,000"));
    saved(*form);
    const QString posted = postings(form->GetCardID());
    EXPECT_TRUE(posted.contains(QStringLiteral("131 10450000 0"))) << posted.toStdString();
    EXPECT_FALSE(posted.contains(QStringLiteral("3333"))) << posted.toStdString();
}

// The sale hides the purchase's import-tax total, and the totals below it close up: each total
// sits one row below the one before it, as on the purchase.
TEST_F(InvoiceImportTest, TheTotalsCloseUpWhereTheImportTaxIsHidden)
{
    const auto rows = [](Form &AForm) {
        QStringList out;
        for (TQorEdit *edit : {AForm.edtItemsAmount, AForm.edtImportTax, AForm.edtTax, AForm.edtPayment, AForm.edtTotal})
            if (!edit->isHidden())
                out << QString::number(edit->y());
        return out.join(u' ');
    };
    EXPECT_EQ(rows(*voucher(40, kCredit)), QStringLiteral("0 28 56 84 112"));
    EXPECT_EQ(rows(*voucher(45, kCredit)), QStringLiteral("0 28 56 84"));
    EXPECT_EQ(rows(*voucher(96, kCredit)), QStringLiteral("0 28 56 84")) << "a service";
}

} // namespace invsave
