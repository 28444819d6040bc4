#pragma once
// The display formats a desktop language setting gives: number separators, the short date and
// the long time, written in the program's own date pattern language. The settings file then
// overrides what it holds (ReadSysSettings); the rest stays as the desktop says.
#include "util/QorFormat.h"

#include <QLocale>

// The formats of ALocale; the currency fields keep their values in ABase.
TQorFormatSettings SystemFormatSettings(const QLocale &ALocale, const TQorFormatSettings &ABase);

// A Qt date-time pattern ("dd.MM.yy", "h:mm:ss AP") in the program's pattern language, where "/"
// and ":" stand for the separators and "ampm" for the day half.
QString ProgramDatePattern(const QString &AQtPattern, QChar ADateSeparator, QChar ATimeSeparator);
