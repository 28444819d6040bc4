/*
 * Works out an invoice's figures from plain values, with no screen or database access.
 * UpdateInvoiceRow is the main entry for one line: it takes the column just changed and
 * recalculates the cells that depend on it in place, ending with the VAT. PriceFromTypedAmount
 * goes the other way, from amount to price. InvoiceTotals then sums the finished lines without
 * recalculating them, so the lines must be up to date first.
 */
#include "sales/invoice/QorInvoiceCalc.h"

#include "shell/QorAccountServices.h"

#include <algorithm>

namespace {

const TQorDecimal kHundred(100);

bool oneOf(int AValue, std::initializer_list<int> AList)
{
    return std::find(AList.begin(), AList.end(), AValue) != AList.end();
}

} // namespace

int TInvoiceDecimals::Of(int ACol) const
{
    if (oneOf(ACol, {icQty, icActQty, icQtyLoss}))
        return Quantity;
    if (oneOf(ACol, {icPrice, icSalePrice, icPrice2, icAmount2, icDiscountUnit, icDiscount, icAmount, icImportTaxAmount,
                     icExciseTax, icEnvironmentTax, icInsurance, icTaxAmount, icTransport, icOtherCosts}))
        return Money;
    // Percentages, rates and the unit cost end here, so Round leaves them exact.
    return -1;
}

TQorDecimal TInvoiceDecimals::Round(int ACol, TQorDecimal AValue) const
{
    const int places = Of(ACol);
    return places < 0 ? AValue : RoundDecimal(AValue, places);
}

void UpdateInvoiceRowTax(TInvoiceRow &ARow, const TInvoiceRowRules &ARules)
{
    // The VAT amount already in the cell stays; it is not set to zero.
    if (!ARow.HasTax)
        return;
    const TQorDecimal base = ARow[icAmount] + ARow[icImportTaxAmount] + ARow[icExciseTax] - ARow.HeaderDiscountShare;
    ARow[icTaxAmount] = ARules.Decimals.Round(icTaxAmount, TQorDecimal::MulDiv(base, ARow.TaxRate, kHundred));
}

void UpdateInvoiceRow(TInvoiceRow &ARow, int ACol, const TInvoiceRowRules &ARules)
{
    const TInvoiceDecimals &dec = ARules.Decimals;
    const auto put = [&](int ACell, TQorDecimal AValue) { ARow[ACell] = dec.Round(ACell, AValue); };

    // A price in icPrice2 takes precedence: with icActQty 2 and icPrice2 500 the amount is 1000
    // before discount, whatever icQty and icPrice hold.
    const bool secondUnit = !ARow[icPrice2].IsZero();
    const int qtyCol = secondUnit ? icActQty : icQty;
    const int priceCol = secondUnit ? icPrice2 : icPrice;
    const TQorDecimal net = ARow[qtyCol] - ARow[icQtyLoss];
    const TQorDecimal net2 = ARow[icActQty] - ARow[icQtyLoss];

    if (ACol == icDiscountPercent || ACol == icDiscountUnit) {
        // A changed percentage replaces the discount per unit, while a typed discount per unit
        // stands unless it is zero. Price 250, 8 percent, quantity 5 and loss 1 give 20 per unit
        // and a line discount of 80.
        if (ACol == icDiscountPercent || ARow[icDiscountUnit].IsZero())
            put(icDiscountUnit, TQorDecimal::MulDiv(ARow[icPrice], ARow[icDiscountPercent], kHundred));
        put(icDiscount, TQorDecimal::Mul(ARow[icDiscountUnit], net));
    }
    // Read only after the block above, so that the amounts below use the new discount.
    const TQorDecimal discount = ARow[icDiscount];
    // A price that includes the VAT gives another amount at another rate.
    const bool rateMovesAmount = ACol == icTax && ARules.PricesIncludeTax;
    // A typed amount is never overwritten. An amount still at zero is filled in on a change of any
    // other column.
    if (ACol != icAmount &&
        (ARow[icAmount].IsZero() || rateMovesAmount ||
         oneOf(ACol, {icQty, icPrice, icActQty, icPrice2, icDiscountPercent, icDiscountUnit, icDiscount, icQtyLoss}))) {
        const TQorDecimal gross = TQorDecimal::Mul(net, ARow[priceCol]);
        // The VAT is taken out of the gross before the discount comes off: a gross of 1100 at 10
        // percent becomes 1000, and a discount of 80 leaves 920.
        put(icAmount, (ARules.PricesIncludeTax ? TQorDecimal::MulDiv(gross, kHundred, kHundred + ARow.TaxRate) : gross) -
                          discount);
    }
    if (ACol != icAmount2 &&
        (ARow[icAmount2].IsZero() || oneOf(ACol, {icActQty, icPrice2, icDiscountPercent, icDiscountUnit, icDiscount})))
        put(icAmount2, TQorDecimal::Mul(ARow[icPrice2], net2) - discount);
    if (rateMovesAmount || oneOf(ACol, {icQty, icPrice, icActQty, icPrice2, icDiscountPercent, icDiscountUnit,
                                        icDiscount, icAmount, icQtyLoss})) {
        // On a stored voucher a nonzero import tax is kept, unless the item was replaced. Excise
        // tax below is stricter: there even a zero is kept.
        if (ARow.HasImportTax && (ARules.IsNew || ARow[icImportTaxAmount].IsZero() || ARow.ItemReplaced))
            put(icImportTaxAmount, TQorDecimal::MulDiv(ARow[icAmount], ARow.ImportTaxRate, kHundred));
        if (ARules.IsNew || ARow.ItemReplaced)
            put(icExciseTax, TQorDecimal::MulDiv(ARow[icAmount], ARow.ExciseTaxRate, kHundred));
        // Must come last, since both taxes above are part of the VAT base.
        UpdateInvoiceRowTax(ARow, ARules);
    } else if (oneOf(ACol, {icItem, icTax, icImportTax, icImportTaxAmount, icExciseTax})) {
        // The VAT's own rate or a part of its base changed: new goods bring their VAT, at the
        // price they come with, before anything else on the line is typed.
        UpdateInvoiceRowTax(ARow, ARules);
    }
}

void PriceFromTypedAmount(TInvoiceRow &ARow, const TInvoiceRowRules &ARules)
{
    if (ARow[icQty].IsZero())
        return;
    // Without a unit price, goods are divided by icActQty instead.
    const int qtyCol = ARules.IsService || !ARow[icPrice].IsZero() ? icQty : icActQty;
    const TQorDecimal net = ARules.IsService ? ARow[qtyCol] : ARow[qtyCol] - ARow[icQtyLoss];
    if (net.IsZero())
        return;
    // Amount 920 plus discount 80 over a net quantity of 4 gives a price of 250.
    ARow[icPrice] = ARules.Decimals.Round(icPrice, TQorDecimal::Div(ARow[icAmount] + ARow[icDiscount], net));
}

TQorDecimal OtherCostsTax(TQorDecimal AOtherCosts, TQorDecimal AHeaderTaxRate, int AMoneyDecimals)
{
    return RoundDecimal(TQorDecimal::MulDiv(AOtherCosts, AHeaderTaxRate, kHundred), AMoneyDecimals);
}

TInvoiceTotals InvoiceTotals(const TInvoiceTotalsInput &AInput)
{
    TInvoiceTotals t;
    TQorDecimal customsVat;
    for (const TInvoiceRow &row : AInput.Rows) {
        // Gathered apart because the tax total still includes it; the payment subtracts it again.
        if (row.VatToCustoms)
            customsVat += row[icTaxAmount];
        t.ItemsAmount += row[icAmount];
        t.ImportTax += row[icImportTaxAmount];
        t.ExciseTax += row[icExciseTax];
        t.EnvironmentTax += row[icEnvironmentTax];
        t.Insurance += row[icInsurance];
        t.Transport += row[icTransport];
        t.OtherCosts += row[icOtherCosts];
        t.Tax += row[icTaxAmount];
        // Rounded line by line, so the total equals the sum of the rounded line costs.
        t.TotalCost += RoundDecimal(TQorDecimal::Mul(row[icQty], row[icUnitCost]), AInput.MoneyDecimals);
        t.TotalQty += row[icQty];
    }
    // Needs the complete sum of other costs, so it follows the loop and is rounded once.
    t.Tax += OtherCostsTax(t.OtherCosts, AInput.HeaderTaxRate, AInput.MoneyDecimals);
    // The import and excise taxes, and the VAT of an import, are shown but never paid to the
    // partner on this voucher.
    t.Payment = t.ItemsAmount + t.Tax - customsVat + t.OtherCosts + t.Transport + t.EnvironmentTax + t.Insurance -
                AInput.Discount;
    // Without credit the voucher counts as paid in full and nothing remains, whatever was typed.
    t.Paid = AInput.IsCredit ? AInput.Paid : t.Payment;
    t.Remaining = t.Payment - t.Paid;
    return t;
}

std::vector<std::optional<TQorDecimal>> SpreadOtherCosts(const std::vector<std::pair<TQorDecimal, bool>> &APrices,
                                                        TQorDecimal AAmount, int ADecimals)
{
    std::vector<std::optional<TQorDecimal>> out(APrices.size());
    TQorDecimal sum;
    for (const auto &[price, hasItem] : APrices)
        sum += price;
    // No proportion can be formed, so every entry stays empty and division by zero is avoided.
    if (sum.IsZero())
        return out;
    // Each line takes its running share less what the lines before it took, so that the rounding
    // of one line is made up on the next and the lines together keep the amount typed.
    // A line without goods counts in the prices but takes nothing.
    TQorDecimal pricesSoFar;
    TQorDecimal before;
    for (std::size_t i = 0; i < APrices.size(); ++i) {
        pricesSoFar += APrices[i].first;
        // Three equal prices and an amount of 100 without decimals give running shares of 33, 67
        // and 100, so the lines take 33, 34 and 33.
        const TQorDecimal upToHere = RoundDecimal(TQorDecimal::MulDiv(AAmount, pricesSoFar, sum), ADecimals);
        if (APrices[i].second)
            out[i] = upToHere - before;
        // Advances past a line without goods too, so the next line does not pick up its share.
        before = upToHere;
    }
    return out;
}

TQorDecimal PriceWithTax(TQorDecimal APrice, TQorDecimal ARate, bool AInclude, int ADecimals)
{
    const TQorDecimal factor = kHundred + ARate;
    // A rate of -100 percent would divide by zero on the way back, so the price is returned
    // unrounded in both directions.
    if (factor.IsZero())
        return APrice;
    return RoundDecimal(AInclude ? TQorDecimal::MulDiv(APrice, factor, kHundred)
                                 : TQorDecimal::MulDiv(APrice, kHundred, factor),
                        ADecimals);
}

TPaymentMode PaymentModeOfCategory(int AAccountCatID)
{
    TPaymentMode mode;
    // Credit is whatever the paid categories leave over, so an unrecognised category counts as
    // credit.
    mode.IsCredit = !IsPaidAccountCat(AAccountCatID);
    mode.IsMoney = IsCashAccountCat(AAccountCatID);
    mode.IsAdvancePayment = AAccountCatID == 27;
    return mode;
}
