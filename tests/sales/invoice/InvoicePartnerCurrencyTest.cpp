// A supplier kept in dollars starts its purchase in dollars at the currency's rate; a supplier
// without a currency of its own, a sale and a stored purchase keep what they show.
#include "sales/invoice/InvoiceSaveFixture.h"

namespace invsave {

using InvoicePartnerCurrencyTest = InvoiceSaveTest;

TEST_F(InvoicePartnerCurrencyTest, ANewPurchaseStartsInTheSuppliersCurrency)
{
    const struct
    {
        const char *what;
        int partnerCurrency;
        int command;
        qint64 currency;
        double rate;
    } cases[] = {{"a supplier kept in dollars", kUsd, 40, kUsd, 25000},
                 {"a supplier without a currency", 0, 40, 1, 1},
                 {"a customer kept in dollars: a sale", kUsd, 45, 1, 1}};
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
    }
}

} // namespace invsave
