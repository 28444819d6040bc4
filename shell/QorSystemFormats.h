#pragma once
// The display formats a desktop language setting gives to a running program: the long time,
// written in the program's own date pattern language, and its separator. The number marks, the
// short date format and its separator are the program's own, taken from the settings file when
// it starts (ReadStartFormats), and a desktop that changes its language mid-run leaves them: the
// texts open forms hold were written with them.
#include "util/QorFormat.h"

#include <QLocale>

// The formats of ALocale; the currency fields, the marks and the short date keep ABase's.
TQorFormatSettings SystemFormatSettings(const QLocale &ALocale, const TQorFormatSettings &ABase);

// A Qt date-time pattern ("dd.MM.yy", "h:mm:ss AP") in the program's pattern language, where "/"
// and ":" stand for the separators and "ampm" for the day half.
QString ProgramDatePattern(const QString &AQtPattern, QChar ADateSeparator, QChar ATimeSeparator);
