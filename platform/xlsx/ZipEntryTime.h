#pragma once
// The date and time a zip entry carries. Zip tools read an entry's DOS date and time as local
// time; an entry left at zero reads as day 0 of January 1980, a date that does not exist.
#include <zip.h>

#include <QDateTime>

namespace xlsx {

// The file information of an entry written at AWhen, local time (the format keeps even seconds
// and the years 1980 to 2107; a time outside them takes the nearest the format holds).
zip_fileinfo ZipEntryInfo(const QDateTime &AWhen = QDateTime::currentDateTime());

} // namespace xlsx
