// The header's tax on an invoice taxes the other costs only: the goods lines carry their own VAT
// in their VAT column, transport and insurance bear none. The header's VAT is posted on the tax
// card's accounts (1331 on a purchase, 33311 on a sale) beside the lines' own, in đồng at the
// voucher's rate, turned round on a return. Figures worked out by hand.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "controls/QorEditLabel.h"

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
    // What the voucher AID posts on the account ACode: "debit credit".
    static QString onAccount(qint64 AID, const QString &ACode)
    {
        for (const QString &line : postings(AID).split(QStringLiteral(" | ")))
            if (line.startsWith(ACode + u' '))
                return line.mid(ACode.size() + 1);
        return QStringLiteral("none");
    }
};

// Three lines of goods without a VAT of their own, 4,000,000 + 4,500,000 + 2,500,000 =
// 11,000,000, other costs of 1,000,000 and "Thuế GTGT 10%" typed into the header's tax box: the
// goods bear no VAT, the other costs 1,000,000 × 10 % = 100,000; 11,000,000 + 1,000,000 + 100,000
// = 12,100,000 due. "VAT5" typed on line 2 is its own: 4,500,000 × 5 % = 225,000, VAT 325,000.
// The header at 8 %: 225,000 + 80,000 = 305,000. Saved: line 2's VAT and the header's on 1331;
// 331 owes 11,000,000 + 1,000,000 + 305,000 = 12,305,000.
TEST_F(InvoiceHeaderTaxTest, TheHeadersTaxTypedInTaxesTheOtherCostsOnly)
{
    auto form = voucher(40, kCredit);
    form->resize(1280, 760);
    form->show();
    QApplication::setActiveWindow(form.get());
    lines(*form, {{kSack, "2", "2000000"}, {kSugar, "3", "1500000"}, {kFlour, "1", "2500000"}});
    TQorItemsGrid &grid = *form->grdTK;
    EXPECT_TRUE(!grid.isColumnHidden(icTax) && grid.columnWidth(icTax) > 0) << "the VAT column shows";
    EXPECT_EQ(form->ebtTAX_ID->EditLabel()->Caption(), QStringLiteral("Thuế CP khác:"));
    EXPECT_EQ(form->ebtTAX_ID->toolTip(),
              QStringLiteral("Thuế GTGT của chi phí khác. Thuế GTGT của hàng hóa chọn ở cột THUẾ của từng dòng."));

    const auto typeInto = [&](QWidget *AEdit, const QString &AText) {
        AEdit->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
        // Vietnamese comes through the input method, as a Telex keyboard commits it.
        QInputMethodEvent typed;
        typed.setCommitString(AText);
        QApplication::sendEvent(AEdit, &typed);
        QTest::keyClick(AEdit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    typeInto(form->edtORTHEREXPENSES, QStringLiteral("1000000"));
    EXPECT_EQ(form->edtORTHEREXPENSES->text(), QStringLiteral("1,000,000"));
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("0"));
    typeInto(form->ebtTAX_ID, QStringLiteral("Thuế GTGT 10%"));
    ASSERT_EQ(form->ebtTAX_ID->SQLLookup()->ID(), kTenPercent) << form->ebtTAX_ID->text().toStdString();
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("100,000"));
    EXPECT_EQ(form->edtPayment->text(), QStringLiteral("12,100,000"));
    for (int row = 1; row <= 3; ++row) {
        EXPECT_TRUE(grid.Cells(icTax, row).isEmpty()) << "line " << row;
        EXPECT_TRUE(form->Cell(icTaxAmount, row).IsZero()) << "line " << row;
    }

    ASSERT_TRUE(grid.FocusCell(icTax, 2));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("VAT5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(grid.Cells(icTax, 2), QStringLiteral("VAT5"));
    EXPECT_EQ(form->Cell(icTaxAmount, 2).ToString(), QStringLiteral("225000"));
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("325,000"));

    typeInto(form->ebtTAX_ID, QStringLiteral("Thuế GTGT 8%"));
    ASSERT_EQ(form->ebtTAX_ID->SQLLookup()->ID(), kEightPercent);
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("305,000"));
    EXPECT_EQ(form->edtPayment->text(), QStringLiteral("12,305,000"));
    EXPECT_TRUE(grid.Cells(icTax, 1).isEmpty());

    saved(*form);
    const qint64 id = form->GetCardID();
    EXPECT_EQ(vatLines(id), QStringLiteral("1331 331 225000 1 VAT5 501 | 1331 331 80000 1 VAT8 501"));
    EXPECT_EQ(onAccount(id, QStringLiteral("1331")), QStringLiteral("305000 0"));
    EXPECT_EQ(onAccount(id, QStringLiteral("331")), QStringLiteral("0 12305000"));
}

// Saved vouchers with the header's tax chosen before or after their lines, figures by hand:
// - a sale of 11,000,000 with 500,000 of other costs at 10 %: 50,000 to 33311 against the customer;
// - a dollar purchase of 4 × 100 = 400 dollars with 20 of other costs: 2.00 of VAT on the screen,
//   2 × 25,000 = 50,000 đồng posted;
// - goods whose card names VAT 10 % beside goods with none, the header at 5 % and no other costs:
//   6,000,000 × 10 % = 600,000, the goods without one bear none;
// - transport of 300,000 on the line, the header at 10 %: transport bears no header tax;
// - a sale return of 11,000,000 with -500,000 of other costs: 50,000 taken back, 33311 debited;
// - a purchase of 1,000,000 with 333,333 of other costs at 5 %: 16,666.65 rounded to the đồng,
//   16,667 shown and posted, 1,000,000 + 333,333 + 16,667 = 1,350,000 due.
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
        const char *otherCosts;
        const char *transport;
        const char *shownTax;
        const char *shownPayment;
        const char *vat;
    } cases[] = {
        {"a sale", 45, 1, false, false, kTenPercent, {{kSack, "1", "11000000"}}, "500000", "", "50,000", "11,550,000",
         "131 33311 50000 1 VAT10 501"},
        {"a dollar purchase", 40, kUsd, false, true, kTenPercent, {{kSugar, "4", "100"}}, "20", "", "2.00", "422.00",
         "1331 331 50000 1 VAT10 501"},
        {"goods with their own VAT", 40, 1, false, false, kFivePercent,
         {{kRice, "2", "3000000"}, {kFlour, "1", "5000000"}}, "", "", "600,000", "11,600,000",
         "1331 331 600000 1 VAT10 501"},
        {"transport", 40, 1, false, true, kTenPercent, {{kSack, "1", "11000000"}}, "", "300000", "0", "11,300,000", ""},
        {"a sale return", 45, 1, true, false, kTenPercent, {{kFlour, "1", "11000000"}}, "-500000", "", "-50,000",
         "-11,550,000", "33311 131 50000 -1 VAT10 501"},
        {"other costs that do not divide evenly", 40, 1, false, false, kFivePercent, {{kSack, "1", "1000000"}}, "333333", "",
         "16,667", "1,350,000", "1331 331 16667 1 VAT5 501"},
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
        if (*c.transport)
            typeIn(*form, icTransport, 1, QString::fromLatin1(c.transport));
        if (*c.otherCosts)
            leave(form->edtORTHEREXPENSES, QString::fromLatin1(c.otherCosts));
        if (!c.taxFirst)
            chooseHeaderTax(*form, c.tax);
        EXPECT_EQ(form->edtTax->text(), QString::fromLatin1(c.shownTax));
        EXPECT_EQ(form->edtPayment->text(), QString::fromLatin1(c.shownPayment));
        saved(*form);
        EXPECT_EQ(vatLines(form->GetCardID()), QString::fromLatin1(c.vat));
    }
}

// Goods entered at their catalog price, one of each, nothing else typed, the header at 10 %:
// salt at 11,000,000 without a VAT of its own bears none, pepper at 2,000,000 brings its own 5 %,
// 100,000; 100,000 shown and posted, on a purchase and on a sale.
TEST_F(InvoiceHeaderTaxTest, GoodsAtTheirCatalogPriceBringTheirVatAsTheyAreEntered)
{
    for (int command : {40, 45}) {
        SCOPED_TRACE(command);
        auto form = voucher(command, kCredit);
        chooseHeaderTax(*form, kTenPercent);
        goods(*form, 1, kSalt11m);
        goods(*form, 2, kPepper5);
        EXPECT_TRUE(form->grdTK->Cells(icTax, 1).isEmpty());
        EXPECT_EQ(form->grdTK->Cells(icTax, 2), QStringLiteral("VAT5"));
        EXPECT_EQ(form->edtTax->text(), QStringLiteral("100,000"));
        saved(*form);
        EXPECT_EQ(vatLines(form->GetCardID()), command == 40 ? QStringLiteral("1331 331 100000 1 VAT5 501")
                                                             : QStringLiteral("131 33311 100000 1 VAT5 501"));
    }
}

// A purchase of 11,000,000 at VAT 10 % (1,100,000) with 1,000,000 of other costs at the header's
// 10 % (100,000), saved and opened again: 1,200,000 shown. Its header tax then taken off and the
// voucher saved: the header's VAT line goes, the line's 1,100,000 stays.
TEST_F(InvoiceHeaderTaxTest, AStoredVoucherKeepsItsLinesVatWhenTheHeadersGoes)
{
    auto form = voucher(40, kCredit);
    chooseHeaderTax(*form, kTenPercent);
    lines(*form, {{kRice, "1", "11000000"}});
    leave(form->edtORTHEREXPENSES, QStringLiteral("1000000"));
    EXPECT_EQ(form->edtTax->text(), QStringLiteral("1,200,000"));
    saved(*form);
    const qint64 id = form->GetCardID();
    EXPECT_EQ(vatLines(id), QStringLiteral("1331 331 1100000 1 VAT10 501 | 1331 331 100000 1 VAT10 501"));

    auto stored = voucher(40, 0, id);
    EXPECT_EQ(stored->edtTax->text(), QStringLiteral("1,200,000"));
    chooseHeaderTax(*stored, 0);
    EXPECT_EQ(stored->edtTax->text(), QStringLiteral("1,100,000"));
    saved(*stored);
    EXPECT_EQ(vatLines(id), QStringLiteral("1331 331 1100000 1 VAT10 501"));
    EXPECT_EQ(onAccount(id, QStringLiteral("331")), QStringLiteral("0 13100000"));
}

} // namespace invsave
