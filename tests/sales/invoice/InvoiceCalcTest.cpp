// The invoice's arithmetic without a screen or a server: line amounts, totals, other costs
// spread by price, prices with VAT, and the payment mode of an account category. Amounts are in
// VND (no decimals) unless a case says otherwise; expected values are worked by hand.
#include "sales/invoice/QorInvoiceCalc.h"

#include <gtest/gtest.h>

namespace {

TQorDecimal d(const char *AText)
{
    return TQorDecimal::Parse(QString::fromLatin1(AText));
}

std::string s(TQorDecimal AValue)
{
    return AValue.ToString().toStdString();
}

TInvoiceRowRules vnd()
{
    TInvoiceRowRules r;
    r.Decimals.Quantity = 2;
    r.Decimals.Money = 0;
    return r;
}

TEST(InvoiceCalc, RoundsHalfAwayFromZero)
{
    const struct
    {
        const char *value;
        int places;
        const char *rounded;
    } cases[] = {{"2848.5", 0, "2849"}, {"-2848.5", 0, "-2849"}, {"499.75", 0, "500"}, {"0.125", 2, "0.13"},
                 {"-0.125", 2, "-0.13"}, {"1.004999", 2, "1"}, {"7.123456789", 9, "7.123456789"}};
    for (const auto &c : cases)
        EXPECT_EQ(s(RoundDecimal(d(c.value), c.places)), c.rounded) << c.value << " to " << c.places;
}

// One table: each line typed as quantity, price, discount percent and VAT, then its amounts.
TEST(InvoiceCalc, LineAmountsFromQuantityPriceDiscountAndTax)
{
    const struct
    {
        const char *qty, *price, *percent, *taxRate;
        bool includeTax;
        const char *discountUnit, *discount, *amount, *tax;
    } cases[] = {
        {"10", "120000", "5", "10", false, "6000", "60000", "1140000", "114000"},
        {"4", "35500", "5", "10", false, "1775", "7100", "134900", "13490"},
        // 499.75 a unit rounds to 500 before it is multiplied; VAT 2,848.5 rounds up.
        {"3", "9995", "5", "10", false, "500", "1500", "28485", "2849"},
        // A price that includes VAT: the amount is net of it.
        {"2", "110000", "0", "10", true, "0", "0", "200000", "20000"},
    };
    for (const auto &c : cases) {
        TInvoiceRow row;
        row.HasTax = true;
        row.TaxRate = d(c.taxRate);
        row[icQty] = d(c.qty);
        row[icPrice] = d(c.price);
        row[icDiscountPercent] = d(c.percent);
        TInvoiceRowRules rules = vnd();
        rules.PricesIncludeTax = c.includeTax;
        UpdateInvoiceRow(row, icDiscountPercent, rules);
        SCOPED_TRACE(c.price);
        EXPECT_EQ(s(row[icDiscountUnit]), c.discountUnit);
        EXPECT_EQ(s(row[icDiscount]), c.discount);
        EXPECT_EQ(s(row[icAmount]), c.amount);
        EXPECT_EQ(s(row[icTaxAmount]), c.tax);
    }
}

// The VAT base holds the import and excise taxes; those two are computed on a new voucher or a
// replaced item, while a stored line keeps a typed import tax unless it is 0.
TEST(InvoiceCalc, ImportAndExciseTaxesEnterTheVatBase)
{
    TInvoiceRow row;
    row.HasTax = row.HasImportTax = true;
    row.TaxRate = d("10");
    row.ImportTaxRate = d("5");
    row.ExciseTaxRate = d("20");
    row[icQty] = d("2");
    row[icPrice] = d("50000");
    TInvoiceRowRules rules = vnd();
    UpdateInvoiceRow(row, icQty, rules);
    EXPECT_EQ(s(row[icAmount]), "100000");
    EXPECT_EQ(s(row[icImportTaxAmount]), "5000");
    EXPECT_EQ(s(row[icExciseTax]), "20000");
    EXPECT_EQ(s(row[icTaxAmount]), "12500");

    rules.IsNew = false;
    row[icImportTaxAmount] = d("4321");
    row[icExciseTax] = d("7");
    row[icQty] = d("3");
    UpdateInvoiceRow(row, icQty, rules);
    EXPECT_EQ(s(row[icAmount]), "150000");
    EXPECT_EQ(s(row[icImportTaxAmount]), "4321") << "typed on a stored line, kept";
    EXPECT_EQ(s(row[icExciseTax]), "7");
    EXPECT_EQ(s(row[icTaxAmount]), "15433") << "(150,000 + 4,321 + 7) x 10 %";
    row.ItemReplaced = true;
    UpdateInvoiceRow(row, icQty, rules);
    EXPECT_EQ(s(row[icImportTaxAmount]), "7500");
    EXPECT_EQ(s(row[icExciseTax]), "30000");
}

// A typed amount moves the unit price, over the quantity net of the loss, and survives the
// next recomputation of the line.
TEST(InvoiceCalc, ATypedAmountSetsThePrice)
{
    TInvoiceRowRules rules = vnd();
    TInvoiceRow row;
    row[icQty] = d("10");
    row[icQtyLoss] = d("2");
    row[icPrice] = d("1");
    row[icAmount] = d("1000000");
    PriceFromTypedAmount(row, rules);
    EXPECT_EQ(s(row[icPrice]), "125000");
    UpdateInvoiceRow(row, icAmount, rules);
    EXPECT_EQ(s(row[icAmount]), "1000000");
    UpdateInvoiceRow(row, icQtyLoss, rules);
    EXPECT_EQ(s(row[icAmount]), "1000000");

    // The discount is added back to the amount before the division.
    TInvoiceRow discounted;
    discounted[icQty] = d("4");
    discounted[icPrice] = d("1");
    discounted[icDiscount] = d("20000");
    discounted[icAmount] = d("380000");
    PriceFromTypedAmount(discounted, rules);
    EXPECT_EQ(s(discounted[icPrice]), "100000");

    // No quantity, or nothing left after the loss: the price stays.
    TInvoiceRow empty;
    empty[icPrice] = d("7");
    empty[icAmount] = d("500");
    PriceFromTypedAmount(empty, rules);
    EXPECT_EQ(s(empty[icPrice]), "7");
    empty[icQty] = d("2");
    empty[icQtyLoss] = d("2");
    PriceFromTypedAmount(empty, rules);
    EXPECT_EQ(s(empty[icPrice]), "7");
}

// The second unit's price takes over the line's amount when it is set.
TEST(InvoiceCalc, TheSecondUnitsPriceDrivesTheAmount)
{
    TInvoiceRow row;
    row[icQty] = d("24");
    row[icActQty] = d("2");
    row[icPrice2] = d("240000");
    UpdateInvoiceRow(row, icPrice2, vnd());
    EXPECT_EQ(s(row[icAmount]), "480000");
    EXPECT_EQ(s(row[icAmount2]), "480000");
}

TInvoiceRow line(const char *AAmount, const char *ATax, const char *APrice)
{
    TInvoiceRow row;
    row[icAmount] = d(AAmount);
    row[icTaxAmount] = d(ATax);
    row[icPrice] = d(APrice);
    return row;
}

// Three lines with other costs spread by price, a header tax, a header discount, paid in cash or
// on credit.
TEST(InvoiceCalc, TotalsOfThreeLines)
{
    std::vector<TInvoiceRow> rows{line("1140000", "114000", "120000"), line("134900", "13490", "35500"),
                                  line("28485", "2849", "9995")};
    std::vector<std::pair<TQorDecimal, bool>> prices;
    for (const TInvoiceRow &r : rows)
        prices.push_back({r[icPrice], true});
    const auto spread = SpreadOtherCosts(prices, d("1000"), 0);
    ASSERT_EQ(spread.size(), 3u);
    EXPECT_EQ(s(*spread[0]), "725");
    EXPECT_EQ(s(*spread[1]), "215");
    EXPECT_EQ(s(*spread[2]), "60");
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i][icOtherCosts] = *spread[i];

    TInvoiceTotalsInput in;
    in.Rows = rows;
    in.HeaderTaxRate = d("10");
    in.Discount = d("50000");
    in.IsCredit = false;
    TInvoiceTotals cash = InvoiceTotals(in);
    EXPECT_EQ(s(cash.ItemsAmount), "1303385");
    EXPECT_EQ(s(cash.OtherCosts), "1000");
    EXPECT_EQ(s(cash.Tax), "130439");
    EXPECT_EQ(s(cash.Payment), "1384824");
    EXPECT_EQ(s(cash.Paid), "1384824");
    EXPECT_EQ(s(cash.Remaining), "0");

    in.IsCredit = true;
    in.Paid = d("400000");
    const TInvoiceTotals credit = InvoiceTotals(in);
    EXPECT_EQ(s(credit.Paid), "400000");
    EXPECT_EQ(s(credit.Remaining), "984824");
    // More paid than owed on credit leaves a negative remainder.
    in.Paid = d("1500000");
    EXPECT_EQ(s(InvoiceTotals(in).Remaining), "-115176");
}

TEST(InvoiceCalc, OtherCostsAndTaxesThatStayOutOfThePayment)
{
    // 1,000 over prices 100 and 300; a line without an item counts in the sum but takes nothing.
    const auto spread = SpreadOtherCosts({{d("100"), true}, {d("300"), true}, {d("0"), false}}, d("1000"), 0);
    EXPECT_EQ(s(*spread[0]), "250");
    EXPECT_EQ(s(*spread[1]), "750");
    EXPECT_FALSE(spread[2].has_value());
    const auto partial = SpreadOtherCosts({{d("100"), true}, {d("300"), false}}, d("1000"), 0);
    EXPECT_EQ(s(*partial[0]), "250");
    // 1,000 over three lines of one price: 333.33 each would round to 999; the rounding is made
    // up on the way (333, 667 - 333 = 334, 1,000 - 667 = 333), and the lines keep the 1,000 typed.
    // A line without goods ahead of them still counts its price: 1,000 x 100 / 400 = 250 each.
    const auto thirds = SpreadOtherCosts({{d("50"), true}, {d("50"), true}, {d("50"), true}}, d("1000"), 0);
    EXPECT_EQ(s(*thirds[0]) + ' ' + s(*thirds[1]) + ' ' + s(*thirds[2]), "333 334 333");
    const auto afterEmpty = SpreadOtherCosts({{d("100"), false}, {d("100"), true}, {d("200"), true}}, d("1000"), 0);
    EXPECT_FALSE(afterEmpty[0].has_value());
    EXPECT_EQ(s(*afterEmpty[1]) + ' ' + s(*afterEmpty[2]), "250 500");
    // All prices 0: nothing is spread.
    for (const auto &v : SpreadOtherCosts({{d("0"), true}, {d("0"), true}}, d("1000"), 0))
        EXPECT_FALSE(v.has_value());

    // Import and excise tax are shown but never paid; transport, insurance and the environmental
    // tax are paid without the header tax.
    TInvoiceRow row = line("1000000", "100000", "1000000");
    row[icImportTaxAmount] = d("50000");
    row[icExciseTax] = d("70000");
    row[icTransport] = d("30000");
    row[icInsurance] = d("20000");
    row[icEnvironmentTax] = d("10000");
    TInvoiceTotalsInput in;
    in.Rows = {row};
    in.HeaderTaxRate = d("10");
    const TInvoiceTotals t = InvoiceTotals(in);
    EXPECT_EQ(s(t.ImportTax), "50000");
    EXPECT_EQ(s(t.ExciseTax), "70000");
    EXPECT_EQ(s(t.Tax), "100000");
    EXPECT_EQ(s(t.Payment), "1160000");
    EXPECT_EQ(s(t.Remaining), "1160000") << "on credit, nothing paid";
}

// Ticking and unticking "prices include VAT" ten times brings the prices back at their decimals.
TEST(InvoiceCalc, PricesWithTaxComeBack)
{
    const struct
    {
        const char *price, *rate;
        int decimals;
        const char *included;
    } cases[] = {{"9995", "10", 0, "10995"}, {"35500", "10", 0, "39050"}, {"120000", "0", 0, "120000"},
                 {"12.34", "8", 2, "13.33"}};
    for (const auto &c : cases) {
        EXPECT_EQ(s(PriceWithTax(d(c.price), d(c.rate), true, c.decimals)), c.included) << c.price;
        TQorDecimal price = d(c.price);
        for (int i = 0; i < 10; ++i)
            price = PriceWithTax(PriceWithTax(price, d(c.rate), true, c.decimals), d(c.rate), false, c.decimals);
        EXPECT_EQ(s(price), s(d(c.price))) << c.price;
    }
}

TEST(InvoiceCalc, PaymentModeOfTheAccountCategory)
{
    const struct
    {
        int category;
        bool credit, money, advance;
    } cases[] = {{11, false, true, false}, {12, false, false, false}, {27, false, false, true},
                 {10, true, false, false}, {0, true, false, false}};
    for (const auto &c : cases) {
        const TPaymentMode m = PaymentModeOfCategory(c.category);
        EXPECT_EQ(m.IsCredit, c.credit) << c.category;
        EXPECT_EQ(m.IsMoney, c.money) << c.category;
        EXPECT_EQ(m.IsAdvancePayment, c.advance) << c.category;
    }
}

} // namespace
