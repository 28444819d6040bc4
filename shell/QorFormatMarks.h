#pragma once
// The number marks and the date format the settings card saves: which of them the program can
// write and read back, and what the user is told when he changes them.
#include <QString>

#include "util/QorFormat.h"

// The message refusing a decimal mark, a thousands mark (empty for none) and a short date format,
// or an empty text when the program writes and reads back numbers and dates with them.
QString RefusedFormatMarks(const QString &ADecimal, const QString &AThousands, const QString &ADateFormat);
// The same for the two number marks alone, and for the date format alone.
QString RefusedNumberMarks(const QString &ADecimal, const QString &AThousands);
QString RefusedDateFormat(const QString &ADateFormat);

// The marks and the date format a run takes from what the settings file holds (absent keys
// already given their defaults): the card's own checks decide, an empty thousands mark groups
// nothing, as on the card. Marks the card would refuse are both replaced by the defaults ('.' for
// decimals, ',' for thousands), a date format it would refuse by dd/MM/yyyy, and Told says what
// was replaced and why; it is empty when everything was taken.
struct TQorStartFormats
{
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QString ShortDateFormat;
    QString Told;
};
TQorStartFormats StartFormatsOf(const QString &ADecimal, const QString &AThousands, const QString &ADateFormat);

// The message telling the user that marks or a date format he changed take effect when the
// program starts again, and which marks numbers keep until then; empty when nothing changed.
// The program keeps the marks and the date format it started with, also when the settings file is
// read again (a sign-in, a company or period change, an import): the boxes and cells of open forms
// show numbers and dates written with them, and reading those with others would change them.
QString FormatMarksChangeNote(const QString &ADecimal, const QString &AThousands, const QString &ADateFormat);
