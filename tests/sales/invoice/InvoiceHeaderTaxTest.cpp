// The header's tax on an invoice: goods without a VAT of their own are taxed at it, a line's own
// VAT still wins, lines that carry the header's tax follow it when it changes, and the VAT is
// posted on the tax card's accounts (1331 on a purchase, 33311 on a sale), in đồng at the
// voucher's rate, after the header discount, turned round on a return. A stored voucher keeps
// the taxes its lines were saved with. Figures worked out by hand.
#include "sales/invoice/InvoiceSaveFixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace invsave {

namespace {

// Goods whose cards name no VAT, and a second store.
enum : int {
    kSack = 751, kSugar = 752, kFlour = 753, kSalt11m = 754, kPepper5 = 755, kStore2 = 502, kFivePercent = 3,
    kEightPercent = 4
};

} // namespace

class InvoiceHeaderTaxTest : public InvoiceSaveTest
{
public:
    static void SetUpTestSuite()
    {
        InvoiceSaveTest::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (751, 'BAO', 'Bao gạo 50kg', 1, 2, 501, 501, 501, 6, 10, 17, 0, 0),"
            " (752, 'DUONG', 'Đường cát trắng', 1, 2, 501, 501, 501, 6, 10, 17, 0, 0),"
            " (753, 'BOT', 'Bột mì Bình Đông', 1, 2, 501, 501, 501, 6, 10, 17, 0, 0),"
            " (754, 'MUOI', 'Muối hột Bạc Liêu', 1, 2, 501, 501, 501, 6, 10, 17, 11000000, 11000000);"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (755, 'TIEU', 'Tiêu đen Phú Quốc', 1, 2, 501, 501, 501, 3, 6, 10, 17, 2000000, 2000000);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES"
            " (751, 501, 501, 1, 1), (752, 501, 501, 1, 1), (753, 501, 501, 1, 1), (754, 501, 501, 1, 1),"
            " (755, 501, 501, 1, 1);"
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (502, 'KHO2', 'Kho Gò Vấp');"));
    }

protected:
    // The VAT journal lines of the voucher: debit and credit account, amount, sign, tax code and
    // store, by line.
    static QString vatLines(qint64 AID)
    {
        return rows(QStringLiteral("SELECT d.CODE, c.CODE, 0+j.AMOUNT, j.`ABS`, t.CODE, IFNULL(j.STOCK_ID, '-') FROM "
                                   "tbljournaldetails j LEFT JOIN tblaccount d ON d.ID = j.DEBITACCOUNT_ID LEFT JOIN "
                                   "tblaccount c ON c.ID = j.CREDITACCOUNT_ID LEFT JOIN tbltax t ON t.ID = j.TAX_ID "
                                   "WHERE j.INVOICEHEADER_ID = %1 AND j.SERVICE_ID = 5 ORDER BY j.LINE, j.ID")
                        .arg(AID));
    }
    static void chooseHeaderTax(Form &AForm, int ATax)
    {
        AForm.ebtTAX_ID->SQLLookup()->SetID(ATax);
    }
};

// Three lines of goods without a VAT of their own, 4,000,000 + 4,500,000 + 2,500,000 =
// 11,000,000, the last in the second store; "Thuế GTGT 10%" typed into the header's tax box:
// 400,000 + 450,000 + 250,000 = 1,100,000 of VAT and 12,100,000 due. "VAT5" typed on line 2 is
// its own: 4,500,000 × 5 % = 225,000, VAT 875,000. The header at 8 % moves lines 1 and 3 only:
// 320,000 + 225,000 + 200,000 = 745,000; back at 10 %, 875,000 again. Saved: each line's VAT on
// 1331 against the supplier, with its tax and its store; 331 owes 11,000,000 + 875,000.
TEST_F(InvoiceHeaderTaxTest, TheHeadersTaxTypedInTaxesTheGoodsWithoutTheirOwn)
{
    auto form = voucher(40, kCredit);
    form->resize(1280, 760);
    form->show();
    QApplication::setActiveWindow(form.get());
    lines(*form, {{kSack, "2", "2000000"}, {kSugar, "3", "1500000"}, {kFlour, "1", "2500000"}});
    TQorItemsGrid &grid = *form->grdTK;
    grid.SetCellCardDetailsID(icStock, 3, form->edlStock, kStore2);
    EXPECT_TRUE(!grid.isColumnHidden(icTax) && grid.columnWidth(icTax) > 0) << "the VAT column shows";
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("0"));

    const auto typeHeaderTax = [&](const QString &AText) {
        form->ebtTAX_ID->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        form->ebtTAX_ID->selectAll();
        // Vietnamese comes through the input method, as a Telex keyboard commits it.
        QInputMethodEvent typed;
        typed.setCommitString(AText);
        QApplication::sendEvent(form->ebtTAX_ID, &typed);
        QTest::keyClick(form->ebtTAX_ID, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    typeHeaderTax(QStringLiteral("Thuế GTGT 10%"));
    ASSERT_EQ(form->ebtTAX_ID->SQLLookup()->ID(), kTenPercent) << form->ebtTAX_ID->text().toStdString();
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("1,100,000"));
    EXPECT_EQ(form->edtPayment->text(), QStringLiteral("12,100,000"));
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(grid.Cells(icTax, row), QStringLiteral("VAT10")) << "line " << row;

    ASSERT_TRUE(grid.FocusCell(icTax, 2));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("VAT5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(grid.Cells(icTax, 2), QStringLiteral("VAT5"));
    EXPECT_EQ(form->Cell(icTaxAmount, 2).ToString(), QStringLiteral("225000"));
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("875,000"));

    typeHeaderTax(QStringLiteral("Thuế GTGT 8%"));
    ASSERT_EQ(form->ebtTAX_ID->SQLLookup()->ID(), kEightPercent);
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("745,000"));
    EXPECT_EQ(grid.Cells(icTax, 2), QStringLiteral("VAT5"));
    typeHeaderTax(QStringLiteral("Thuế GTGT 10%"));
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("875,000"));

    saved(*form);
    const qint64 id = form->GetCardID();
    EXPECT_EQ(vatLines(id), QStringLiteral("1331 331 400000 1 VAT10 501 | 1331 331 225000 1 VAT5 501 | "
                                           "1331 331 250000 1 VAT10 502"));
    EXPECT_EQ(postings(id), QStringLiteral("1331 875000 0 | 1561 11000000 0 | 331 0 11875000"));
}

// Saved vouchers with the header's tax chosen before or after their lines, figures by hand:
// - a sale of 11,000,000: 1,100,000 to 33311 against the customer;
// - a dollar purchase of 4 × 100 = 400 dollars at 25,000: 40.00 of VAT on the screen,
//   1,000,000 đồng posted;
// - goods whose card names VAT 10 % beside goods with none, the header at 5 %: 6,000,000 × 10 %
//   = 600,000 and 5,000,000 × 5 % = 250,000;
// - a header discount of 1,100,000 over 6,000,000 and 5,000,000 (shares 600,000 and 500,000):
//   VAT on what is left, 540,000 + 450,000 = 990,000, and 11,000,000 + 990,000 − 1,100,000 =
//   10,890,000 due;
// - a sale return of 11,000,000: 1,100,000 taken back, 33311 debited against the customer.
TEST_F(InvoiceHeaderTaxTest, TheHeadersTaxIsPostedOnTheTaxCardsAccounts)
{
    const struct
    {
        const char *what;
        int command;
        int currency;
        bool isReturn;
        bool taxFirst;  // the header's tax chosen before the lines
        int tax;
        std::initializer_list<TLine> goods;
        const char *discount;
        const char *shownTax;
        const char *shownPayment;
        const char *vat;
    } cases[] = {
        {"a sale", 45, 1, false, false, kTenPercent, {{kSack, "1", "11000000"}}, "", "1,100,000", "12,100,000",
         "131 33311 1100000 1 VAT10 501"},
        {"a dollar purchase", 40, kUsd, false, true, kTenPercent, {{kSugar, "4", "100"}}, "", "40.00", "440.00",
         "1331 331 1000000 1 VAT10 501"},
        {"goods with their own VAT", 40, 1, false, false, kFivePercent,
         {{kRice, "2", "3000000"}, {kFlour, "1", "5000000"}}, "", "850,000", "11,850,000",
         "1331 331 600000 1 VAT10 501 | 1331 331 250000 1 VAT5 501"},
        {"a header discount", 40, 1, false, true, kTenPercent, {{kSack, "2", "3000000"}, {kSugar, "1", "5000000"}},
         "1100000", "990,000", "10,890,000", "1331 331 540000 1 VAT10 501 | 1331 331 450000 1 VAT10 501"},
        {"a sale return", 45, 1, true, false, kTenPercent, {{kFlour, "1", "11000000"}}, "", "-1,100,000",
         "-12,100,000", "33311 131 1100000 -1 VAT10 501"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sink.clear();
        auto form = voucher(c.command, kCredit);
        if (c.isReturn) {
            form->SetInvoiceTypeID(kReturnInvoiceType);
            form->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
        }
        form->ebtCURRENCY_ID->SQLLookup()->SetID(c.currency);
        if (c.taxFirst)
            chooseHeaderTax(*form, c.tax);
        lines(*form, c.goods);
        if (!c.taxFirst)
            chooseHeaderTax(*form, c.tax);
        if (*c.discount)
            leave(form->edtDISCOUNTING, QString::fromLatin1(c.discount));
        EXPECT_EQ(form->edtTax->text(), QString::fromLatin1(c.shownTax));
        EXPECT_EQ(form->edtPayment->text(), QString::fromLatin1(c.shownPayment));
        saved(*form);
        EXPECT_EQ(vatLines(form->GetCardID()), QString::fromLatin1(c.vat));
    }
}

// Goods entered at their catalog price, one of each, nothing else typed, the header at 10 %:
// salt at 11,000,000 without a VAT of its own is taxed 1,100,000, pepper at 2,000,000 keeps its
// own 5 %, 100,000; 1,200,000 shown and posted, on a purchase and on a sale.
TEST_F(InvoiceHeaderTaxTest, GoodsAtTheirCatalogPriceBringTheirVatAsTheyAreEntered)
{
    for (int command : {40, 45}) {
        SCOPED_TRACE(command);
        auto form = voucher(command, kCredit);
        chooseHeaderTax(*form, kTenPercent);
        goods(*form, 1, kSalt11m);
        goods(*form, 2, kPepper5);
        EXPECT_EQ(form->edtTax->text(), QStringLiteral("1,200,000"));
        saved(*form);
        EXPECT_EQ(vatLines(form->GetCardID()), command == 40
                                                   ? QStringLiteral("1331 331 1100000 1 VAT10 501 | 1331 331 100000 1 VAT5 501")
                                                   : QStringLiteral("131 33311 1100000 1 VAT10 501 | 131 33311 100000 1 VAT5 501"));
    }
}

// A purchase of 11,000,000 saved without a header tax, whose header was given 10 % since (as
// older vouchers may have been): reopened, its line keeps no VAT and the screen shows none. Its
// header tax chosen again by the user then taxes it: 1,100,000.
TEST_F(InvoiceHeaderTaxTest, AStoredVouchersLinesKeepTheTaxesTheyWereSavedWith)
{
    auto form = voucher(40, kCredit);
    lines(*form, {{kSack, "1", "11000000"}});
    saved(*form);
    const qint64 id = form->GetCardID();
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET TAX_ID = %1 WHERE ID = %2").arg(kTenPercent).arg(id));
    auto stored = voucher(40, 0, id);
    EXPECT_EQ(stored->ebtTAX_ID->SQLLookup()->ID(), kTenPercent);
    EXPECT_EQ(stored->edtTax->text(), QStringLiteral("0"));
    EXPECT_TRUE(stored->grdTK->Cells(icTax, 1).isEmpty());
    chooseHeaderTax(*stored, 0);
    chooseHeaderTax(*stored, kTenPercent);
    EXPECT_EQ(stored->edtTax->text(), QStringLiteral("1,100,000"));
}

} // namespace invsave
