#pragma once
// Tests and readings of numbers in texts, as the program's number conversions accept them.
#include <QChar>
#include <QString>

struct TQorFormatSettings;

// The integer conversion: blanks before, a sign, then decimal digits or hexadecimal digits after
// "$" or "0x"; nothing after. Decimal values must fit 32 bits; hexadecimal up to $FFFFFFFF
// (read as its 32-bit pattern, so $FFFFFFFF is -1).
bool TryStrToInt(const QString &text, int &value);

// The floating-point conversion: blanks around, a sign, digits with the decimal separator of
// the settings, an exponent (E or e, a sign, digits). No thousands separators.
bool TryStrToFloat(const QString &text, double &value, const TQorFormatSettings &settings);

bool IsDigitChar(QChar c);
// Whether the integer conversion accepts the text.
bool IsInteger(const QString &text);
// Whether the floating-point conversion accepts the text under the program's format settings.
bool IsFloat(const QString &text);
// The same as IsFloat: false for an empty text, else whether the text is a number.
bool IsNumber(const QString &text);

// The characters 0 to 9 and "." of the text, in their order.
QString DigitsAndDots(const QString &text);

// Compares two version texts ("1.2.10", "rel-1.2") part by part as integers after keeping only
// digits and dots; a part that is no integer counts as 0; with all common parts equal, more parts
// is greater. 1 when a is greater, -1 when smaller, 0 when equal.
int CompareVersion(const QString &a, const QString &b);

// The row number at the end of a cell address ("Sheet1!$B$12" gives 12): the digits that end the
// text as an integer; 0 when the text does not end in a digit or the number does not fit 32 bits.
int GetLastRowSafecall(const QString &cellAddress);
