#pragma once
// Writes a package's parts as a zip file. The file is written beside the target under a name
// made for it alone and put in place only once whole, so a failure leaves the older file as it
// was.
#include "platform/xlsx/XlsxReader.h"

namespace xlsx {

// Raises qor::Error naming the file when it cannot be written.
void WritePackage(const QString &path, const std::vector<XlsxPart> &parts);

} // namespace xlsx
