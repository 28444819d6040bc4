/*
 * Builds one list of export formats and runs the entry a caller picks from it. Small factory
 * functions wrap writers of differing signatures into ExportFormat entries that share one call
 * shape: report, path and title in, a list of written file names out. Entries whose writer can
 * tell progress also fill a second function, writePages, and the others leave it empty. A caller
 * finds an entry by its id or takes it from the list, then hands it to WriteExport, which chooses
 * between the two functions. The list is made once and shared by every caller.
 */
#include "reports/engine/filters/ReportExports.h"

#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportFilters.h"
#include "reports/engine/filters/ReportXlsxExport.h"

namespace rpt {

namespace {

using Writer = std::function<void(const PreparedReport &, const QString &)>;

// A filter that writes one file and needs no title.
ExportFormat OneFile(const QString &id, const QString &caption, const QString &filter, const QString &suffix, Writer write)
{
    // The writer is captured by copy because the entry outlives this call. The title is accepted,
    // to keep the common call shape, and dropped.
    return {id, caption, filter, suffix, [write](const PreparedReport &report, const QString &path, const QString &) {
                write(report, path);
                return QStringList{path};
            },
            {}};
}

// For a single-file writer that puts the title to use. It takes a plain function pointer, so a
// lambda with captures does not fit here. With writePages left empty, a caller's progress is not
// told.
ExportFormat Titled(const QString &id, const QString &caption, const QString &filter, const QString &suffix,
                    void (*write)(const PreparedReport &, const QString &, const QString &))
{
    return {id, caption, filter, suffix, [write](const PreparedReport &report, const QString &path, const QString &title) {
                write(report, path, title);
                return QStringList{path};
            },
            {}};
}

// The id does double duty: it is also the format name given to ExportImages, so renaming an id
// changes what is asked of the image writer. The suffix is separate, as with id "jpeg" and suffix
// "jpg".
ExportFormat Pictures(const QString &id, const QString &caption, const QString &filter, const QString &suffix)
{
    const QByteArray format = id.toLatin1();
    // The returned list is the one ExportImages gives, not simply the path asked for, so callers
    // should go by the result.
    return {id, caption, filter, suffix,
            [format](const PreparedReport &report, const QString &path, const QString &) { return ExportImages(report, path, format); },
            [format](const PreparedReport &report, const QString &path, const QString &, const PageProgress &progress) {
                return ExportImages(report, path, format, progress);
            }};
}

// A format of one file that tells its progress as it writes.
ExportFormat Told(const QString &id, const QString &caption, const QString &filter, const QString &suffix,
                  std::function<void(const PreparedReport &, const QString &, const QString &, const PageProgress &)> write)
{
    return {id, caption, filter, suffix,
            [write](const PreparedReport &report, const QString &path, const QString &title) {
                // One writer serves both functions; here it gets an empty progress, so a writer
                // passed to Told must cope with one.
                write(report, path, title, {});
                return QStringList{path};
            },
            [write](const PreparedReport &report, const QString &path, const QString &title, const PageProgress &progress) {
                write(report, path, title, progress);
                return QStringList{path};
            }};
}

// Ids must stay unique, since a lookup stops at the first match. Suffixes need not be: "html" and
// "html5" both save as "html", and "txt" saves as "prn", so a suffix cannot stand in for an id.
QList<ExportFormat> MakeFormats()
{
    return {
        Told(QStringLiteral("pdf"), QStringLiteral("Tệp PDF..."), QStringLiteral("Tệp PDF (*.pdf)"), QStringLiteral("pdf"),
             [](const PreparedReport &report, const QString &path, const QString &title, const PageProgress &progress) {
                 ExportPdf(report, path, title, progress);
             }),
        // The workbook writer writes its file by name: it writes into a private folder first.
        Told(QStringLiteral("xlsx"), QStringLiteral("Excel (.xlsx)..."), QStringLiteral("Bảng tính Excel (*.xlsx)"), QStringLiteral("xlsx"),
             [](const PreparedReport &report, const QString &path, const QString &, const PageProgress &progress) {
                 // ExportXlsx must write to the name WriteWhole passes in, not to path. The
                 // captures are references, good only during this call.
                 WriteWhole(path, [&report, &progress](const QString &file) { ExportXlsx(report, file, progress); });
             }),
        OneFile(QStringLiteral("xls"), QStringLiteral("Excel 97-2003, BIFF (.xls)..."), QStringLiteral("Bảng tính Excel 97-2003 (*.xls)"), QStringLiteral("xls"), ExportXls),
        OneFile(QStringLiteral("xml"), QStringLiteral("Excel 2003 XML (.xml)..."), QStringLiteral("Bảng tính Excel XML (*.xml)"), QStringLiteral("xml"), ExportXmlSpreadsheet),
        OneFile(QStringLiteral("ods"), QStringLiteral("OpenDocument bảng tính (.ods)..."), QStringLiteral("Bảng tính OpenDocument (*.ods)"), QStringLiteral("ods"), ExportOds),
        Titled(QStringLiteral("odt"), QStringLiteral("OpenDocument văn bản (.odt)..."), QStringLiteral("Văn bản OpenDocument (*.odt)"), QStringLiteral("odt"), ExportOdt),
        OneFile(QStringLiteral("docx"), QStringLiteral("Word (.docx)..."), QStringLiteral("Văn bản Word (*.docx)"), QStringLiteral("docx"), ExportDocx),
        OneFile(QStringLiteral("rtf"), QStringLiteral("RTF (.rtf)..."), QStringLiteral("Văn bản RTF (*.rtf)"), QStringLiteral("rtf"), ExportRtf),
        OneFile(QStringLiteral("pptx"), QStringLiteral("PowerPoint (.pptx)..."), QStringLiteral("Trình chiếu PowerPoint (*.pptx)"), QStringLiteral("pptx"), ExportPptx),
        Titled(QStringLiteral("html"), QStringLiteral("Trang web, bảng (.html)..."), QStringLiteral("Trang web (*.html *.htm)"), QStringLiteral("html"), ExportHtml),
        Titled(QStringLiteral("html5"), QStringLiteral("Trang web HTML5, khối định vị (.html)..."), QStringLiteral("Trang web (*.html *.htm)"), QStringLiteral("html"), ExportHtml5Div),
        OneFile(QStringLiteral("csv"), QStringLiteral("CSV (.csv)..."), QStringLiteral("Tệp CSV (*.csv)"), QStringLiteral("csv"), ExportCsv),
        OneFile(QStringLiteral("dbf"), QStringLiteral("dBASE (.dbf)..."), QStringLiteral("Bảng dBASE (*.dbf)"), QStringLiteral("dbf"), ExportDbf),
        OneFile(QStringLiteral("txt"), QStringLiteral("Văn bản máy in kim (.prn)..."), QStringLiteral("Văn bản máy in kim (*.prn *.txt)"), QStringLiteral("prn"), ExportText),
        Pictures(QStringLiteral("bmp"), QStringLiteral("Ảnh BMP..."), QStringLiteral("Ảnh BMP (*.bmp)"), QStringLiteral("bmp")),
        Pictures(QStringLiteral("jpeg"), QStringLiteral("Ảnh JPEG..."), QStringLiteral("Ảnh JPEG (*.jpg *.jpeg)"), QStringLiteral("jpg")),
        Pictures(QStringLiteral("tiff"), QStringLiteral("Ảnh TIFF..."), QStringLiteral("Ảnh TIFF (*.tif *.tiff)"), QStringLiteral("tif")),
        Pictures(QStringLiteral("gif"), QStringLiteral("Ảnh GIF..."), QStringLiteral("Ảnh GIF (*.gif)"), QStringLiteral("gif")),
    };
}

} // namespace

const QList<ExportFormat> &ExportFormats()
{
    // Made on the first call and kept until the program ends, so references and pointers to its
    // entries stay good.
    static const QList<ExportFormat> formats = MakeFormats();
    return formats;
}

QStringList WriteExport(const ExportFormat &format, const PreparedReport &report, const QString &path, const QString &title,
                        const PageProgress &progress)
{
    // Without writePages the progress is silently dropped, as for "csv"; "pdf" takes the first
    // branch.
    return format.writePages ? format.writePages(report, path, title, progress) : format.write(report, path, title);
}

// The match is exact, case included, so "PDF" finds nothing. The pointer belongs to the shared
// list and must not be deleted.
const ExportFormat *FindExportFormat(const QString &id)
{
    for (const ExportFormat &f : ExportFormats())
        if (f.id == id)
            return &f;
    // An unknown id gives null, which callers must check before passing the entry to WriteExport.
    return nullptr;
}

} // namespace rpt
