#pragma once
// The rate of a voucher in another currency, as the user types it into the header: the book
// currency per unit of the voucher's. Every amount the voucher stores is its screen value times
// this rate, so a rate that is 0, negative or beyond what the columns hold would book amounts
// no bank ever quoted; such a rate is refused where it is typed, never replaced by another.
#include "util/QorDecimal.h"

#include <optional>

class QString;
class TQorEdit;

// The rate AText holds when a voucher may take it: a number above 0, below 10^16 and with at
// most 4 decimals (the RATE column, DECIMAL(20,4)), written in the user's marks with thousands marks
// only between groups of three, as every number box reads. None else.
std::optional<TQorDecimal> VoucherRateOf(const QString &AText);

// ARate as the rate box shows it, every digit it holds, in the user's marks ("25.300,5" under the
// Vietnamese ones, "25,300.5" under the en-US ones); VoucherRateOf reads it back as ARate.
QString VoucherRateText(const TQorDecimal &ARate);
// The message that refuses the rate typed as AText.
QString RefusedRateText(const QString &AText);

// The rate typed into AEdit taken as ARate (the edit keeps its text). A rate refused is said,
// ARate stays as it was and is shown in AEdit again, which takes the focus; false then.
bool TakeTypedRate(TQorEdit *AEdit, TQorDecimal &ARate);
