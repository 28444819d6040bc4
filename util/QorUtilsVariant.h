#pragma once
// Values of any kind (QVariant) read as text and as whole numbers. An invalid QVariant is the
// empty value (the data sets hold database NULL the same way).
#include <QString>
#include <QVariant>

// The platform's text of a value: empty for the empty value; "True"/"False" for a Boolean;
// numbers as FloatToStr writes them (the program's decimal separator); dates as DateTimeText.
QString VarToStr(const QVariant &value);

// The text the program writes for a value, by its kind: empty for the empty value; integers in
// decimal; floating-point numbers as FloatToStr; a date-time as its date alone in the short
// date format, or with datesAsNumbers as its day number (days since 30 December 1899, the time
// as the fraction) written as FloatToStr; texts as they are, with stxAsBlank every U+0002
// becoming a blank; Booleans "-1" and "0"; lists and byte arrays give an empty text; anything
// else its QVariant text.
QString VarToText(const QVariant &value, bool datesAsNumbers, bool stxAsBlank);

// False (text untouched) for the empty value; else text becomes VarToStr of the value less
// blanks and control characters at both ends, and the answer is whether that is not empty.
bool TryVarToStr(const QVariant &value, QString &text);

// The whole part of a value: when its text (VarToStr) holds a "." after its first character,
// the digits before it; otherwise the value taken to the nearest integer, halves to the even
// neighbour (3.5 gives 4 when the decimal separator is a comma, 3 when it is a dot). A value
// that is no number raises qor::Error.
int VarToIntPart(const QVariant &value);

// The spreadsheet program hosting the add-in. No such host exists for this program: the answer
// is always false and application becomes the empty value.
bool GetExcelApplication(QVariant &application);
