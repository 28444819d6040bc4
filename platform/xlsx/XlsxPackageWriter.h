#pragma once
// Writes a package's parts as a zip file. The file is written beside the target under a name
// made for it alone and put in place only once whole, so a failure leaves the older file as it
// was.
#include "platform/xlsx/XlsxReader.h"

#include <functional>

namespace xlsx {

// Raises qor::Error naming the file when it cannot be written. With readBack, the package is
// first written to a temporary file of its own and handed to it by path; the target is replaced
// only when readBack returns (it raises to keep the older file).
void WritePackage(const QString &path, const std::vector<XlsxPart> &parts,
                  const std::function<void(const QString &written)> &readBack = {});

} // namespace xlsx
