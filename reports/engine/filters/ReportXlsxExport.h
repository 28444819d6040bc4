#pragma once
// A prepared report as a spreadsheet: one sheet row for every printed band, one column for every
// left edge at which the report's memos start. A memo that shows a single number becomes a number
// cell (with the memo's decimals), a date a date cell, anything else text. Page headers appear
// once, page footers not at all.
#include "reports/engine/core/PreparedReport.h"

namespace rpt {

// Throws qor::Error when the file cannot be written.
void ExportXlsx(const PreparedReport &report, const QString &path);

} // namespace rpt
