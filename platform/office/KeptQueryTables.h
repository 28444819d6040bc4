#pragma once
// The kept queries of a workbook in its package, in the form spreadsheet programs read: a query
// table part tied to its sheet, a connection with the query's text and its parameter cells. The
// text as given, its source's kind, header and numbered columns travel in the connection's
// description, so that the query read back runs again as it ran before.
#include "platform/office/Workbook.h"
#include "platform/xlsx/XlsxReader.h"

namespace office {

// Adds the book's queries that the package does not hold yet (`written` names those it holds,
// and gains the ones added). sheetParts: each sheet's part, in the order of the sheets.
void WriteQueryTables(const Workbook &book, std::vector<xlsx::XlsxPart> &parts, const QStringList &sheetParts,
                      QStringList &written);

// Gives the book the queries its package holds, each able to run again when the spreadsheet SQL
// is there to run it; `found` gains their names.
void ReadQueryTables(Workbook &book, const std::vector<xlsx::XlsxPart> &parts, const QStringList &sheetParts,
                     QStringList &found);

} // namespace office
