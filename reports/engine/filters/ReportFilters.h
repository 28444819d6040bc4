#pragma once
// The report's export filters: each writes the laid-out pages as one kind of file and throws
// qor::Error naming the file when it cannot be written. Each lives in a file of its own.
#include "reports/engine/core/PreparedReport.h"
#include "reports/engine/filters/PageProgress.h"

#include <QString>

namespace rpt {

// Tables over the cells of the laid-out pages (ReportCells.h). Spreadsheets hold the whole
// report as one sheet; documents and web pages hold each page as a table of its own.
void ExportCsv(const PreparedReport &report, const QString &path);
void ExportOds(const PreparedReport &report, const QString &path);
void ExportXmlSpreadsheet(const PreparedReport &report, const QString &path);   // Excel 2003 XML
void ExportXls(const PreparedReport &report, const QString &path);              // Excel 97-2003 (BIFF8)
void ExportDbf(const PreparedReport &report, const QString &path);              // dBASE III
void ExportHtml(const PreparedReport &report, const QString &path, const QString &title);
void ExportRtf(const PreparedReport &report, const QString &path);
void ExportDocx(const PreparedReport &report, const QString &path);
void ExportOdt(const PreparedReport &report, const QString &path, const QString &title);

// Texts where the page puts them.
void ExportHtml5Div(const PreparedReport &report, const QString &path, const QString &title);
void ExportPptx(const PreparedReport &report, const QString &path);
// A dot-matrix printer's text: each page a grid of characters, pages parted by form feeds.
void ExportText(const PreparedReport &report, const QString &path);

// Pictures of the pages drawn by the page painter, one file a page: the first page takes the path
// given, the next ones the same name with "_2", "_3" ... before the suffix. Files of the later
// pages that exist already are overwritten only when the user agrees; otherwise nothing is
// written. Returns the files written. progress, when given, is told after each page's file; its
// false stops the export. A page that the format cannot hold or that is too large to draw stops
// the export with a message before it is drawn. The pages take their names only once all are
// written: a failed or stopped export leaves none of its files, and older files as they were.
QStringList ExportImages(const PreparedReport &report, const QString &path, const QByteArray &format,
                         const PageProgress &progress = {});
// The file of page `page` (from 0) of an image export to path.
QString PageImagePath(const QString &path, int page);

} // namespace rpt
