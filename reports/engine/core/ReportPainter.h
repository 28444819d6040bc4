#pragma once
// Drawing prepared pages with QPainter: on screen, on a printer and into a PDF file.
#include "reports/engine/core/PreparedReport.h"
#include "reports/engine/filters/PageProgress.h"

#include <QString>

class QPainter;
class QPrinter;

namespace rpt {

class Report;

// Draws the page with its top left corner at the painter's origin, scale device pixels to one
// report unit (1/96 inch).
void DrawPage(QPainter &painter, const PreparedPage &page, double scale);

// Writes every page into a PDF file (fonts embedded), telling progress after each page handed to
// the drawing; throws qor::Error when the file cannot be written. The file is written beside its
// place and takes its name only when whole: a failed or stopped export leaves no file.
void ExportPdf(const PreparedReport &report, const QString &path, const QString &title = QString(),
               const PageProgress &progress = {});
// Lays the report out and writes each page as soon as it is laid out, holding a few pages at a
// time; a report that fails half way leaves no file.
void ExportPdf(Report &report, const QString &path, const QString &title = QString());

// Why a report cannot go to the printer of that name (the default one when empty): no printer
// installed on this machine, or none of that name; empty when it is there.
QString MissingPrinterText(const QString &printerName);

// Prints the pages copies times (at least once) on the printer; the pages take the printer's
// paper and each page's own size and orientation. Throws qor::Error when printing fails.
void PrintPages(const PreparedReport &report, QPrinter &printer, int copies);
// Lays the report out and prints it the same way; printed into a PDF file in one pass, each page
// is drawn as soon as it is laid out and let go.
void PrintReport(Report &report, QPrinter &printer, int copies);

} // namespace rpt
