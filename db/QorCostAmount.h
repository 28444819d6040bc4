#pragma once
// Amounts of stock lines (AMOUNT, AMOUNT2) are stored to four decimals, costs and quantities to
// nine. An amount is rounded to its stored precision where it is worked out, so that the value
// kept in a running balance is the value the lines hold, and a second recalculation finds
// nothing to change.
#include "util/QorDecimal.h"

inline constexpr int CostAmountDecimals = 4;

// The amount rounded half away from zero to CostAmountDecimals places, as the server stores it.
inline TQorDecimal StoredAmount(TQorDecimal AValue)
{
    constexpr TQorDecimal::Raw step = 100000; // 10^(9 - 4)
    const TQorDecimal::Raw raw = AValue.RawValue();
    const TQorDecimal::Raw half = raw < 0 ? -step / 2 : step / 2;
    return TQorDecimal::FromRaw((raw + half) / step * step);
}
