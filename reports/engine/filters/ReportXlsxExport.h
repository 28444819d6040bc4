#pragma once
// A prepared report as a spreadsheet: one sheet row for every printed band, one column for every
// left edge at which the report's memos start. A memo that shows a single number becomes a number
// cell (with the memo's decimals), a date a date cell, anything else text. Page headers appear
// once, page footers not at all.
#include "reports/engine/core/PreparedReport.h"
#include "reports/engine/filters/PageProgress.h"

namespace rpt {

// Tells progress by the sheet's rows as they are written. Throws qor::Error when the file cannot
// be written. The writer writes the file by name: a caller that must leave no part of a file
// writes it in a private folder first (WriteWhole).
void ExportXlsx(const PreparedReport &report, const QString &path, const PageProgress &progress = {});

} // namespace rpt
