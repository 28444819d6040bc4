#pragma once
// The arithmetic of a purchase or sale invoice, apart from its screen: one line's amounts
// (discounts, amount, import, excise and value-added tax, the unit price behind a typed amount)
// and the voucher's totals (other costs spread over the lines, the header tax, the payment, the
// amount paid and what remains). Everything is exact decimal arithmetic; a value written to a
// cell is rounded half away from zero to that column's decimals, as the cell would show it:
// quantities to the quantity decimals, money to the voucher currency's.
#include "util/QorDecimal.h"

#include <array>
#include <optional>
#include <vector>

// The columns of the invoice's line grid.
enum TInvoiceColumn : int {
    icLine = 0, icItem = 1, icName = 2, icUnit = 3, icQty = 4, icUnitCost = 5, icPrice = 6, icSalePrice = 7,
    icUnit2 = 8, icRateQty = 9, icActQty = 10, icPrice2 = 11, icAmount2 = 12, icDiscountPercent = 13,
    icDiscountUnit = 14, icDiscount = 15, icTax = 16, icImportTax = 17, icDebit = 18, icCredit = 19, icAmount = 20,
    icImportTaxAmount = 21, icExciseTax = 22, icEnvironmentTax = 23, icInsurance = 24, icTaxAmount = 25,
    icStock = 26, icStockIssue = 27, icJob = 28, icVehicle = 29, icTransport = 30, icOtherCosts = 31,
    icExpenseObject = 32, icQtyLoss = 33, icBillDate = 34, icPackage = 35, icExpiredDate = 36, icLocation = 37,
    icObject = 38, icOrder = 39, icNote = 40, icColumnCount = 41
};

// The charges a line carries besides its goods, in the order an item's line info keeps the
// charges it was taken back with.
inline constexpr std::array<int, 4> kReturnedChargeColumns{icTransport, icInsurance, icEnvironmentTax, icOtherCosts};

// The decimals of each column: quantities and money as given, other columns exact.
struct TInvoiceDecimals
{
    int Quantity = 2;
    int Money = 0;
    // The decimals a value of the column keeps; -1 for a column that keeps every decimal.
    int Of(int ACol) const;
    TQorDecimal Round(int ACol, TQorDecimal AValue) const;
};

// One line as the calculation sees it: the numbers of its cells and what its tax cells hold.
struct TInvoiceRow
{
    std::array<TQorDecimal, icColumnCount> V{};
    bool HasTax = false;          // the VAT cell holds a card
    bool HasImportTax = false;    // the import-tax cell holds a card
    bool VatToCustoms = false;    // an import: its VAT is paid to customs, not to the partner
    TQorDecimal TaxRate;          // percent
    TQorDecimal ImportTaxRate;
    TQorDecimal ExciseTaxRate;
    bool ItemReplaced = false;    // a stored line whose item was changed
    // The line's part of the header discount: a trade discount on the invoice, so the VAT is
    // due on the price after it.
    TQorDecimal HeaderDiscountShare;

    TQorDecimal &operator[](int ACol) { return V[std::size_t(ACol)]; }
    TQorDecimal operator[](int ACol) const { return V[std::size_t(ACol)]; }
};

struct TInvoiceRowRules
{
    TInvoiceDecimals Decimals;
    bool IsNew = true;            // the voucher is not a stored one
    bool PricesIncludeTax = false; // the header's "unit prices include VAT"
    bool IsService = false;
};

// The line's amounts after its column ACol changed: discounts, amount, amount in the second
// unit, import and excise tax, VAT.
void UpdateInvoiceRow(TInvoiceRow &ARow, int ACol, const TInvoiceRowRules &ARules);
// The line's VAT: (amount + import tax + excise tax - its part of the header discount) x rate,
// when the line has a VAT.
void UpdateInvoiceRowTax(TInvoiceRow &ARow, const TInvoiceRowRules &ARules);
// An amount typed into the line: the unit price follows it (over the quantity net of the loss
// for goods), the discount added back; the quantity stays. Nothing changes while the quantity
// is 0 or the net quantity would be 0.
void PriceFromTypedAmount(TInvoiceRow &ARow, const TInvoiceRowRules &ARules);

// The voucher's totals. The payment is what the partner is owed: the VAT of an import line is
// owed to customs and stays out of it, though the tax total shows it.
struct TInvoiceTotalsInput
{
    std::vector<TInvoiceRow> Rows;   // the lines that hold an item
    TQorDecimal HeaderTaxRate;       // percent; taxes the other costs only
    TQorDecimal Discount;            // the header discount
    TQorDecimal Paid;                // what the user typed as paid (kept on credit)
    bool IsCredit = true;
    int MoneyDecimals = 0;
};

struct TInvoiceTotals
{
    TQorDecimal ItemsAmount, ImportTax, ExciseTax, EnvironmentTax, Insurance, Transport, OtherCosts;
    TQorDecimal Tax, TotalCost, TotalQty, Payment, Paid, Remaining;
};
TInvoiceTotals InvoiceTotals(const TInvoiceTotalsInput &AInput);
// The header's VAT: the other costs at the header tax's rate (percent), rounded to the money.
TQorDecimal OtherCostsTax(TQorDecimal AOtherCosts, TQorDecimal AHeaderTaxRate, int AMoneyDecimals);

// Other costs spread over the lines in proportion to their unit prices. APrices holds every
// line's unit price and whether the line holds an item; a line without one counts in the sum of
// prices but takes nothing. The answer holds the line's new other costs, or nothing where the
// line keeps its value (no item, or all prices 0).
std::vector<std::optional<TQorDecimal>> SpreadOtherCosts(const std::vector<std::pair<TQorDecimal, bool>> &APrices,
                                                        TQorDecimal AAmount, int ADecimals);

// A unit price turned into one that includes the VAT of ARate percent (AInclude) or back.
TQorDecimal PriceWithTax(TQorDecimal APrice, TQorDecimal ARate, bool AInclude, int ADecimals);

// How the voucher is paid, from the category of the payment kind's account.
struct TPaymentMode
{
    bool IsCredit = true;
    bool IsMoney = false;
    bool IsAdvancePayment = false;
};
TPaymentMode PaymentModeOfCategory(int AAccountCatID);
