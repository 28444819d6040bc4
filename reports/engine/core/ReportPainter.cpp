#include "reports/engine/core/ReportPainter.h"

#include "platform/core/QorError.h"
#include "platform/core/WholeFile.h"
#include "reports/engine/core/PagedOutput.h"
#include "reports/engine/core/ParallelPdf.h"
#include "reports/engine/core/Report.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <functional>

namespace rpt {

namespace {

QString PdfFailed(const QString &path)
{
    return QStringLiteral("Không ghi được tệp PDF \"%1\".").arg(path);
}

QString PrinterFailed(const QPrinter &printer)
{
    if (printer.printerName().isEmpty())
        return QStringLiteral("Không in được báo cáo: chưa có máy in nào được chọn.");
    return QStringLiteral("Không in được báo cáo ra máy in \"%1\".").arg(printer.printerName());
}

using PdfPages = std::function<void(ParallelPdf &)>;

// Writes the pages send gives into a PDF file, several threads drawing at once. The file is
// written beside its place and takes its name only when whole: a report that fails half way
// leaves an older file of that name as it was.
void WritePdf(const QString &path, const PdfSettings &settings, const QString &failed, const PdfPages &send)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw qor::Error(failed);
    ParallelPdf pdf(settings, failed);
    try {
        send(pdf);
        pdf.Finish(file);
    } catch (...) {
        pdf.Abort();
        file.cancelWriting();
        throw;
    }
    if (!file.commit())
        throw qor::Error(failed);
}

void ExportTo(const QString &path, const QString &title, const PdfPages &send)
{
    PdfSettings settings;
    settings.title = title;
    settings.creator = QStringLiteral("qorvelmar");
    WritePdf(path, settings, PdfFailed(path), send);
}

// Lays the report out and hands each page over as soon as it is laid out.
void SendAsLaidOut(Report &report, ParallelPdf &pdf)
{
    report.PreparePages([&pdf](PreparedPage &&page) { pdf.Add(std::move(page)); });
}

// The pages handed over wait for the drawing threads when they fall behind: told after each, the
// progress follows the drawing.
void SendPrepared(const PreparedReport &report, ParallelPdf &pdf, const PageProgress &progress = {})
{
    const int total = int(report.pages.size());
    for (int p = 0; p < total; ++p) {
        pdf.Add(report.pages[p]);
        TellProgress(progress, p + 1, total);
    }
}

// While a printer prints into a PDF file, it writes a file of its own beside that one, which takes
// the file's name once the report is whole.
class PrintedPdfFile
{
public:
    explicit PrintedPdfFile(QPrinter &printer)
        : m_printer(printer), m_target(printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString())
    {
        if (m_target.isEmpty())
            return;
        // The printer makes the file itself, so that it gets the permissions any new file gets.
        m_part = qor::PartPathBeside(m_target);
        QFile::remove(m_part);
        m_printer.setOutputFileName(m_part);
    }
    ~PrintedPdfFile()
    {
        if (m_target.isEmpty())
            return;
        m_printer.setOutputFileName(m_target);
        if (!m_part.isEmpty())
            QFile::remove(m_part);
    }
    PrintedPdfFile(const PrintedPdfFile &) = delete;
    PrintedPdfFile &operator=(const PrintedPdfFile &) = delete;

    // The file the printer writes now, removed if the print fails (empty for a real printer).
    const QString &Part() const { return m_part; }

    // The whole report takes the file's name.
    void Commit()
    {
        if (m_target.isEmpty())
            return;
        if (!qor::TakeName(m_part, m_target))
            throw qor::Error(PdfFailed(m_target));
        m_part.clear();
    }

private:
    QPrinter &m_printer;
    QString m_target;
    QString m_part;
};

// How many times the pages go to the printer to make copies (at least one): a printer that makes
// copies itself gets one pass.
int PassesFor(QPrinter &printer, int copies)
{
    copies = qMax(1, copies);
    if (printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        return 1;
    }
    return copies;
}

// A printer printing one copy into a plain PDF file: the file is written the way an export is,
// with several threads drawing, under the printer's document name and paper.
bool PrintsOnePdf(const QPrinter &printer, int passes)
{
    return passes == 1 && printer.copyCount() == 1 && printer.outputFormat() == QPrinter::PdfFormat
           && printer.colorMode() == QPrinter::Color && printer.pdfVersion() == QPagedPaintDevice::PdfVersion_1_4;
}

void PrintPdf(QPrinter &printer, const PdfPages &send)
{
    PdfSettings settings;
    settings.title = printer.docName();
    settings.creator = printer.creator();
    settings.resolution = printer.resolution();
    settings.blankPage = printer.pageLayout();
    WritePdf(printer.outputFileName(), settings, PrinterFailed(printer), send);
}

// Sends the pages to the printer passes times.
void PrintPasses(QPrinter &printer, int passes, const std::function<void(PagedOutput &)> &send)
{
    printer.setFullPage(true);
    PrintedPdfFile pdf(printer);
    PagedOutput output(printer, PrinterFailed(printer),
                       QStringLiteral("Máy in \"%1\" không nhận thêm trang.").arg(printer.printerName()), pdf.Part());
    // The printer draws from the paper's very edge; setting the first page's paper resets that.
    output.OnFirstPaper = [&printer] { printer.setFullPage(true); };
    try {
        for (int pass = 0; pass < passes; ++pass)
            send(output);
        output.Finish();
    } catch (...) {
        output.Abort();
        throw;
    }
    pdf.Commit();
}

void SendPages(const PreparedReport &report, PagedOutput &output)
{
    for (const PreparedPage &page : report.pages)
        output.Add(page);
}

} // namespace

QString MissingPrinterText(const QString &printerName)
{
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    const QString name = printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : printerName;
    if (installed.isEmpty() && name.isEmpty())
        return QStringLiteral("Không in được báo cáo: máy này chưa cài đặt máy in nào.");
    if (installed.isEmpty())
        return QStringLiteral("Không in được báo cáo: không tìm thấy máy in \"%1\", máy này chưa cài đặt máy in nào.")
            .arg(name);
    if (!name.isEmpty() && !installed.contains(name))
        return QStringLiteral("Không in được báo cáo: không tìm thấy máy in \"%1\" trên máy này.").arg(name);
    return QString();
}

void ExportPdf(const PreparedReport &report, const QString &path, const QString &title, const PageProgress &progress)
{
    ExportTo(path, title, [&report, &progress](ParallelPdf &pdf) { SendPrepared(report, pdf, progress); });
}

void ExportPdf(Report &report, const QString &path, const QString &title)
{
    ExportTo(path, title, [&report](ParallelPdf &pdf) { SendAsLaidOut(report, pdf); });
}

void PrintPages(const PreparedReport &report, QPrinter &printer, int copies)
{
    const int passes = PassesFor(printer, copies);
    if (PrintsOnePdf(printer, passes))
        PrintPdf(printer, [&report](ParallelPdf &pdf) { SendPrepared(report, pdf); });
    else
        PrintPasses(printer, passes, [&report](PagedOutput &output) { SendPages(report, output); });
}

void PrintReport(Report &report, QPrinter &printer, int copies)
{
    // Into a PDF file in one pass, each page is drawn as soon as it is laid out (a report that
    // fails half way leaves no file). A printer gets nothing before the whole report is laid out,
    // so that a failing report prints no page; more passes send the same pages again.
    const int passes = PassesFor(printer, copies);
    if (PrintsOnePdf(printer, passes)) {
        PrintPdf(printer, [&report](ParallelPdf &pdf) { SendAsLaidOut(report, pdf); });
        return;
    }
    report.PrepareReport();
    PrintPasses(printer, passes, [&report](PagedOutput &output) { SendPages(report.Prepared(), output); });
}

} // namespace rpt
