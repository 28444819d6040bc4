#pragma once
// The display patterns with which grids, reports and labels show amounts and quantities, and the
// amount text they give. A pattern reads "%2." + decimals + "m" (money: the currency symbol
// placed as the format settings' currency formats say) or "n" (a plain number); both group the
// thousands and use the separators of the program's format settings (FormatSettings()). Grids
// and report objects take these exact pattern texts as their display formats.
#include <QString>

// "%2." + the settings' currency decimals + "m" with the symbol, else + "n".
QString CurrencyFormatStr(bool AWithSymbol);

// "%2." + ADecimals + "m" with the symbol, else + "n".
QString FloatFormatStr(int ADecimals, bool AWithSymbol);

// The value formatted with CurrencyFormatStr(AWithSymbol) and the separators the user reads
// (TypingFormatSettings(): the program's, also while a save's SQL scope holds others).
QString FormatMoney(bool AWithSymbol, double AValue);

// Whether the value is zero (negative zero included).
bool IsZeroValue(double AValue);
