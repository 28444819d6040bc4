#pragma once
// The number marks and the date format the settings card saves: which of them the program can
// write and read back, and what the user is told when he changes them.
#include <QString>

// The message refusing a decimal mark, a thousands mark (empty for none) and a short date format,
// or an empty text when the program writes and reads back numbers and dates with them.
QString RefusedFormatMarks(const QString &ADecimal, const QString &AThousands, const QString &ADateFormat);

// The message telling the user that marks or a date format he changed take effect when the
// program starts again, and which marks numbers keep until then; empty when nothing changed.
// The program keeps the marks it started with: the boxes of open forms show numbers written with
// them, and reading those with other marks would change the numbers.
QString FormatMarksChangeNote(const QString &ADecimal, const QString &AThousands, const QString &ADateFormat);
