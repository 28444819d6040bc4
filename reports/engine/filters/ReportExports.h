#pragma once
// The export filters the preview offers, in the order of its export menu, and the mail export
// that hands an exported file to the desktop's mail program.
#include "reports/engine/core/PreparedReport.h"
#include "reports/engine/filters/PageProgress.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace rpt {

struct ExportFormat
{
    QString id;          // "pdf", "xlsx", ... (also the file's suffix unless noted)
    QString caption;     // the menu's text
    QString fileFilter;  // the save dialog's filter
    QString suffix;
    // Writes the report to path; returns the files written (an image export writes one a page).
    std::function<QStringList(const PreparedReport &report, const QString &path, const QString &title)> write;
    // For the formats that tell their progress as they write (the pictures and the PDF a page, the
    // workbook by its rows): write, telling it (PageProgress.h).
    std::function<QStringList(const PreparedReport &report, const QString &path, const QString &title, const PageProgress &progress)>
        writePages;
};

// Writes the report in the format, telling progress as it writes when the format can; other
// formats write their one file and ignore it.
QStringList WriteExport(const ExportFormat &format, const PreparedReport &report, const QString &path, const QString &title,
                        const PageProgress &progress);

const QList<ExportFormat> &ExportFormats();
const ExportFormat *FindExportFormat(const QString &id);

// Exports the report in the format into a fresh folder of its own and hands the file to the
// desktop's mail program (xdg-email) as an attachment of a new message with the title as its
// subject. Returns the file. Throws qor::Error with the file named when there is no mail
// program, so that the user can attach it by hand. progress as for WriteExport.
QString MailReport(const PreparedReport &report, const ExportFormat &format, const QString &title, const PageProgress &progress = {});

} // namespace rpt
