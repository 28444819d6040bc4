// A supplier or a customer kept in dollars starts its purchase or sale in dollars at the
// currency's rate; a partner kept in đồng, or in no currency of its own, brings the voucher back
// to đồng; a stored voucher keeps what it shows.
#include "sales/invoice/InvoiceSaveFixture.h"

namespace invsave {

using InvoicePartnerCurrencyTest = InvoiceSaveTest;

namespace {

enum : int { kDollarCustomer = 551, kDongCustomer = 552 };

} // namespace

TEST_F(InvoicePartnerCurrencyTest, ANewVoucherStartsInThePartnersCurrency)
{
    const qint64 dong = SessionInfo[lrCurrencyID].toLongLong();
    ASSERT_GT(dong, 0);
    const struct
    {
        const char *what;
        int partnerCurrency; // 0: none of its own
        int command;
        qint64 currency;
        double rate;
    } cases[] = {{"a supplier kept in dollars", kUsd, 40, kUsd, 25000},
                 {"a supplier without a currency", 0, 40, dong, 1},
                 {"a supplier kept in đồng", int(dong), 40, dong, 1},
                 {"a customer kept in dollars", kUsd, 45, kUsd, 25000},
                 {"a customer without a currency", 0, 45, dong, 1},
                 {"a customer kept in đồng", int(dong), 45, dong, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Exec(QStringLiteral("UPDATE tblsupplier SET CURRENCY_ID = %1 WHERE ID = %2; UPDATE tblcustomer SET CURRENCY_ID = %1 "
                            "WHERE ID = %3")
                 .arg(c.partnerCurrency > 0 ? QString::number(c.partnerCurrency) : QStringLiteral("NULL"))
                 .arg(kSupplier)
                 .arg(kCustomer));
        auto form = voucher(c.command, kCredit);
        EXPECT_EQ(form->ebtCURRENCY_ID->SQLLookup()->ID(), c.currency);
        EXPECT_EQ(form->edtRATE->FloatValue(), c.rate);
        // Chosen after a partner in the other currency, the partner's currency comes back.
        form->ebtOBJECT_ID->SQLLookup()->SetID(0);
        form->ebtCURRENCY_ID->SQLLookup()->SetID(c.currency == kUsd ? dong : kUsd);
        form->ebtOBJECT_ID->SQLLookup()->SetID(form->IsPurchase() ? kSupplier : kCustomer);
        EXPECT_EQ(form->ebtCURRENCY_ID->SQLLookup()->ID(), c.currency);
        EXPECT_EQ(form->edtRATE->FloatValue(), c.rate);
    }
    Exec(QStringLiteral("UPDATE tblsupplier SET CURRENCY_ID = NULL; UPDATE tblcustomer SET CURRENCY_ID = NULL"));
}

// A sale of 4 × 100 with VAT 10 % to a customer kept in dollars starts in dollars at 25,000 and
// posts 4 × 100 × 25,000 = 10,000,000 of revenue (the goods' income account, 211 here) and
// 1,000,000 of VAT, 11,000,000 owed on 131, the goods leaving at no cost;
// the same sale to a customer kept in đồng, typed at 2,500,000, posts the same đồng. Once a line
// is typed, another customer leaves the currency as it is.
TEST_F(InvoicePartnerCurrencyTest, ASaleToADollarCustomerIsPostedAtItsRate)
{
    const qint64 dong = SessionInfo[lrCurrencyID].toLongLong();
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL, CURRENCY_ID) VALUES "
                        "(551, 'KHUSD', 'Công ty Pacific Star', 0, %1), (552, 'KHVND', 'Cửa hàng Minh Tâm', 0, %2)")
             .arg(kUsd)
             .arg(dong));
    const struct
    {
        int customer;
        qint64 currency;
        const char *price;
        const char *payment;
    } cases[] = {{kDollarCustomer, kUsd, "100", "440.00"}, {kDongCustomer, dong, "2500000", "11,000,000"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.customer);
        auto form = voucher(45, kCredit);
        form->ebtOBJECT_ID->SQLLookup()->SetID(c.customer);
        EXPECT_EQ(form->ebtCURRENCY_ID->SQLLookup()->ID(), c.currency);
        lines(*form, {{kRice, "4", c.price}});
        form->ebtOBJECT_ID->SQLLookup()->SetID(c.customer == kDollarCustomer ? kDongCustomer : kDollarCustomer);
        EXPECT_EQ(form->ebtCURRENCY_ID->SQLLookup()->ID(), c.currency) << "the lines are typed";
        form->ebtOBJECT_ID->SQLLookup()->SetID(c.customer);
        EXPECT_EQ(form->edtPayment->text(), QString::fromLatin1(c.payment));
        saved(*form);
        const qint64 id = form->GetCardID();
        EXPECT_EQ(postings(id), QStringLiteral("131 11000000 0 | 1561 0 0 | 211 0 10000000 | 33311 0 1000000 | 632 0 0"));
        EXPECT_EQ(rows(QStringLiteral("SELECT CURRENCY_ID, 0+RATE FROM tblinvoiceheader WHERE ID = %1").arg(id)),
                  QStringLiteral("%1 %2").arg(c.currency).arg(c.currency == kUsd ? 25000 : 1));
    }
}

} // namespace invsave
