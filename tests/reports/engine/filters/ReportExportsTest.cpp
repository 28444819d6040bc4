// Every export filter's file read back by a reader made for its format, its texts and figures
// compared with those of the same report's PDF: LibreOffice for the office formats (one run per
// kind of conversion, all files at once), Qt's image readers for the pictures, the program's CSV
// and .xls readers, Qt's HTML reader for the web page of tables and an XML reader for the
// positioned one.
#include "../core/ReportTestSupport.h"
#include "tests/support/QtPrinting.h"

#include "platform/core/QorError.h"
#include "platform/office/Workbook.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/core/ReportPreview.h"
#include "reports/engine/filters/ReportExports.h"

#include <QDeadlineTimer>
#include <QFileDialog>
#include <QImageReader>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QThread>
#include <QXmlStreamReader>

#include <optional>

namespace {

// The mail export writes into a folder of its own under the system's temporary folder. A test
// removes only that folder: a path that failed to come back (empty, or read wrongly from a message)
// must never make it remove the folder the test runs in.
void RemoveMailFolder(const QString &AFile)
{
    const QFileInfo file(AFile);
    const QFileInfo folder(file.absolutePath());
    if (AFile.isEmpty() || !file.isAbsolute() || folder.absolutePath() != QDir::temp().absolutePath()
        || !folder.fileName().startsWith(QStringLiteral("qorvelmar-thu-"))) {
        ADD_FAILURE() << "not the mail export's own folder, left in place: " << AFile.toStdString();
        return;
    }
    QDir(folder.absoluteFilePath()).removeRecursively();
}


// How a reader gives numbers back: as the report printed them ("6.105", "1,500") or plain
// ("6105", "1.5").
enum class Numbers { Printed, Plain };
using Rows = QList<QStringList>;
// The numbers of every row that shows a goods name or a total, by that text.
using Figures = QMap<QString, QList<double>>;

std::optional<double> NumberOf(QString text, Numbers style)
{
    text = text.trimmed();
    if (style == Numbers::Printed) {
        text.remove(u'.');
        text.replace(u',', u'.');
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool IsKey(const QString &field)
{
    return field.startsWith(QStringLiteral("Hàng số ")) || field.startsWith(QStringLiteral("Cộng Nhóm"))
           || field.startsWith(QStringLiteral("Tổng cộng:"));
}

Figures FiguresOf(const Rows &rows, Numbers style)
{
    Figures figures;
    for (const QStringList &row : rows) {
        QString key;
        QList<double> numbers;
        for (const QString &field : row) {
            if (IsKey(field))
                key = field;
            else if (const auto n = NumberOf(field, style))
                numbers.append(*n);
        }
        if (!key.isEmpty())
            figures[key] = numbers;
    }
    return figures;
}

// Lines of text laid out in columns (pdftotext -layout, a dot-matrix page): fields are parted by
// two spaces or more, and a line number from the text beside it even by one (pdftotext puts one
// space between a short centred number and the column after it).
Rows LayoutRows(const QString &text)
{
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    static const QRegularExpression numbered(QStringLiteral("^(\\d+) (\\p{L}.*)$"));
    Rows rows;
    for (QString line : text.split(u'\n')) {
        line.remove(u'\r').remove(u'\f');
        QStringList fields;
        for (const QString &field : line.trimmed().split(gap, Qt::SkipEmptyParts)) {
            const auto m = numbered.match(field);
            if (m.hasMatch())
                fields << m.captured(1) << m.captured(2);
            else
                fields << field;
        }
        if (!fields.isEmpty())
            rows.append(fields);
    }
    return rows;
}

QString ReadText(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

QString RunReader(const QString &program, const QStringList &arguments, int timeoutMs = 180000)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(timeoutMs)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString &pdf)
{
    return RunReader(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int PageCountOfPdf(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(RunReader(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

// A spreadsheet's cells as rows of texts, through the program's workbook reader.
Rows WorkbookRows(const QString &path)
{
    Rows rows;
    const auto book = office::Workbook::Open(path);
    const office::Worksheet *sheet = book->sheet(0);
    for (int r = 1; r <= sheet->lastRow(); ++r) {
        QStringList row;
        for (int c = 1; c <= sheet->lastColumn(); ++c) {
            const QVariant v = sheet->value(r, c);
            if (v.typeId() == QMetaType::Double)
                row.append(QString::number(v.toDouble(), 'g', 15));
            else if (!v.toString().isEmpty())
                row.append(v.toString());
        }
        rows.append(row);
    }
    return rows;
}

// The tables of a web page as Qt's HTML reader reads them.
Rows HtmlTableRows(const QString &path)
{
    QTextDocument document;
    document.setHtml(ReadText(path));
    Rows rows;
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.column() != c)
                    continue;   // covered by a cell spanning from the left
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                const QString text = cursor.selectedText().trimmed();
                if (!text.isEmpty())
                    row.append(text);
            }
            rows.append(row);
        }
    }
    return rows;
}

// The positioned blocks of an HTML5 page, read as XML: the blocks at the same height of a page
// make a row, left to right.
Rows PositionedRows(const QString &path, int *pageCount)
{
    static const QRegularExpression place(QStringLiteral("left:([\\d.]+)px;top:([\\d.]+)px"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QMap<std::pair<int, int>, QMap<double, QString>> blocks;   // (page, top) -> left -> text
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"section") {
            ++page;
        } else if (xml.name() == u"div" && page >= 0) {
            const auto m = place.match(xml.attributes().value(QStringLiteral("style")).toString());
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            if (m.hasMatch() && !text.isEmpty())
                blocks[{page, qRound(m.captured(2).toDouble())}][m.captured(1).toDouble()] = text;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    *pageCount = page + 1;
    Rows rows;
    for (const auto &line : std::as_const(blocks))
        rows.append(line.values());
    return rows;
}

class ReportExportsTest : public EveryBandTest
{
protected:
    void SetUp() override
    {
        EveryBandTest::SetUp();
        mod->rpt.PrepareReport();
    }

    QString Export(const QString &id, const QString &folder)
    {
        const rpt::ExportFormat *format = rpt::FindExportFormat(id);
        EXPECT_NE(format, nullptr) << id.toStdString();
        const QString path = QDir(folder).filePath(QStringLiteral("bao-cao-%1.%2").arg(id, format->suffix));
        format->write(mod->rpt.Prepared(), path, QStringLiteral("Báo cáo mẫu"));
        return path;
    }

    // The PDF's figures, checked against the report's rows by hand.
    Figures PdfFigures(const QString &folder)
    {
        const Figures figures = FiguresOf(LayoutRows(PdfText(Export(QStringLiteral("pdf"), folder))), Numbers::Printed);
        // 110 goods rows, the footers of the two groups and the summary.
        EXPECT_EQ(figures.size(), 113);
        // Row 43 is line 13 of group B; AMOUNT runs 1 to 110: 1 + ... + 30 = 465,
        // 31 + ... + 110 = 6105 - 465 = 5640, 1 + ... + 110 = 110 * 111 / 2 = 6105.
        EXPECT_EQ(figures.value(QStringLiteral("Hàng số 43 – đường ống Ư")), (QList<double>{13, 1.5, 43}));
        EXPECT_EQ(figures.value(QStringLiteral("Cộng Nhóm A (30 dòng)")), QList<double>{465});
        EXPECT_EQ(figures.value(QStringLiteral("Cộng Nhóm B (80 dòng)")), QList<double>{5640});
        EXPECT_EQ(figures.value(QStringLiteral("Tổng cộng: 110 dòng, số lượng 165")), QList<double>{6105});
        return figures;
    }

    static void ExpectSameFigures(const QString &what, const Figures &read, const Figures &pdf)
    {
        SCOPED_TRACE(what.toStdString());
        EXPECT_EQ(read.size(), pdf.size());
        for (auto it = pdf.cbegin(); it != pdf.cend(); ++it)
            EXPECT_EQ(read.value(it.key()), it.value()) << it.key().toStdString();
    }
};

TEST_F(ReportExportsTest, OfficeFilesOpenedInLibreOfficeHoldThePdfsRowsAndTotals)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (soffice) is missing: scripts/setup installs it";
    QTemporaryDir dir;
    const Figures pdf = PdfFigures(dir.path());
    const QString profile = QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath("lo")).toString();
    auto convert = [&](const QStringList &files, const QString &to, const QString &into, const QStringList &options = {}) {
        QStringList arguments{profile, QStringLiteral("--headless"), QStringLiteral("--norestore")};
        arguments << options << QStringLiteral("--convert-to") << to << QStringLiteral("--outdir") << dir.filePath(into) << files;
        RunReader(soffice, arguments);
    };
    // Cells as values ("1.5", "6105"), not as shown: the ninth option says so.
    const QString csv = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false");

    const QStringList sheets{QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("xml"), QStringLiteral("ods")};
    QStringList files;
    for (const QString &id : sheets)
        files << Export(id, dir.path());
    convert(files, csv, QStringLiteral("csv"));
    for (const QString &id : sheets)
        ExpectSameFigures(id, FiguresOf(WorkbookRows(dir.filePath(QStringLiteral("csv/bao-cao-%1.csv").arg(id))), Numbers::Plain), pdf);

    // dBASE files carry no mark of UTF-8 that LibreOffice knows: it is told. Every column holds a
    // heading, so every field is text, with numbers written plain.
    convert({Export(QStringLiteral("dbf"), dir.path())}, csv, QStringLiteral("csv"), {QStringLiteral("--infilter=dBase:76")});
    ExpectSameFigures(QStringLiteral("dbf"), FiguresOf(WorkbookRows(dir.filePath(QStringLiteral("csv/bao-cao-dbf.csv"))), Numbers::Plain), pdf);

    const QStringList documents{QStringLiteral("odt"), QStringLiteral("docx"), QStringLiteral("rtf"), QStringLiteral("pptx")};
    files.clear();
    for (const QString &id : documents)
        files << Export(id, dir.path());
    convert(files, QStringLiteral("pdf"), QStringLiteral("pdf"));
    for (const QString &id : documents) {
        const QString converted = dir.filePath(QStringLiteral("pdf/bao-cao-%1.pdf").arg(id));
        ExpectSameFigures(id, FiguresOf(LayoutRows(PdfText(converted)), Numbers::Printed), pdf);
        // Each page of the report on a page of its own, as in the PDF.
        EXPECT_EQ(PageCountOfPdf(converted), 3) << id.toStdString();
    }
}

TEST_F(ReportExportsTest, WebPagesCsvXlsAndDotMatrixTextHoldThePdfsRowsAndTotals)
{
    QTemporaryDir dir;
    const Figures pdf = PdfFigures(dir.path());
    // The program's own .xls reader (FreeXL) as a second reader of the Excel 97-2003 workbook.
    ExpectSameFigures(QStringLiteral("xls"), FiguresOf(WorkbookRows(Export(QStringLiteral("xls"), dir.path())), Numbers::Plain), pdf);
    ExpectSameFigures(QStringLiteral("html"), FiguresOf(HtmlTableRows(Export(QStringLiteral("html"), dir.path())), Numbers::Printed), pdf);
    int pages = 0;
    ExpectSameFigures(QStringLiteral("html5"), FiguresOf(PositionedRows(Export(QStringLiteral("html5"), dir.path()), &pages), Numbers::Printed), pdf);
    EXPECT_EQ(pages, 3);
    // The CSV file holds numbers plain, so that a reader takes "6105" for 6105.
    ExpectSameFigures(QStringLiteral("csv"), FiguresOf(WorkbookRows(Export(QStringLiteral("csv"), dir.path())), Numbers::Plain), pdf);
    const QString text = ReadText(Export(QStringLiteral("txt"), dir.path()));
    ExpectSameFigures(QStringLiteral("txt"), FiguresOf(LayoutRows(text), Numbers::Printed), pdf);
    EXPECT_EQ(text.count(u'\f'), 2);   // three pages
}

// Grey levels of the picture at a tenth of its size: what the eye sees of a page.
QImage Thumbnail(const QImage &image)
{
    return image.convertToFormat(QImage::Format_Grayscale8).scaled(124, 175, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double MeanDifference(const QImage &a, const QImage &b)
{
    const QImage ta = Thumbnail(a), tb = Thumbnail(b);
    double sum = 0;
    for (int y = 0; y < ta.height(); ++y)
        for (int x = 0; x < ta.width(); ++x)
            sum += qAbs(int(ta.constScanLine(y)[x]) - int(tb.constScanLine(y)[x]));
    return sum / (ta.width() * ta.height());
}

TEST_F(ReportExportsTest, PicturesOfThePagesLookLikeThePdfsPages)
{
    QTemporaryDir dir;
    const QString pdf = Export(QStringLiteral("pdf"), dir.path());
    RunReader(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), pdf, dir.filePath("pdf")});
    QList<QImage> pdfPages;
    for (int p = 1; p <= 3; ++p)
        pdfPages.append(QImage(dir.filePath(QStringLiteral("pdf-%1.png").arg(p))));
    ASSERT_FALSE(pdfPages.last().isNull());
    // The measure tells pages apart: page 1 against page 2 of the PDF differs well beyond it.
    const double limit = 6;
    ASSERT_GT(MeanDifference(pdfPages[0], pdfPages[1]), 2 * limit);

    const struct
    {
        const char *id;
        const char *readAs;
    } formats[] = {{"bmp", "bmp"}, {"jpeg", "jpeg"}, {"tiff", "tiff"}, {"gif", "gif"}};
    for (const auto &f : formats) {
        SCOPED_TRACE(f.id);
        const rpt::ExportFormat *format = rpt::FindExportFormat(QString::fromLatin1(f.id));
        const QString path = dir.filePath(QStringLiteral("trang.") + format->suffix);
        const QStringList files = format->write(mod->rpt.Prepared(), path, QString());
        ASSERT_EQ(files.size(), 3);
        EXPECT_EQ(files[0], path);
        EXPECT_EQ(files[2], dir.filePath(QStringLiteral("trang_3.") + format->suffix));
        for (int p = 0; p < 3; ++p) {
            QImageReader reader(files[p]);
            EXPECT_EQ(reader.format(), QByteArray(f.readAs));
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
            // A4 at 150 dots to the inch: 210 / 25.4 * 150 = 1240.2 by 297 / 25.4 * 150 = 1753.9.
            EXPECT_NEAR(image.width(), 1240, 1);
            EXPECT_NEAR(image.height(), 1754, 1);
            EXPECT_LT(MeanDifference(image, pdfPages[p]), limit) << "page " << p + 1;
        }
    }
}

TEST_F(ReportExportsTest, AFileThatCannotBeWrittenFailsNamingItInEveryFormat)
{
    QTemporaryDir dir;
    for (const rpt::ExportFormat &format : rpt::ExportFormats()) {
        const QString path = dir.filePath(QStringLiteral("khong-co/bao-cao.") + format.suffix);
        try {
            format.write(mod->rpt.Prepared(), path, QString());
            ADD_FAILURE() << format.id.toStdString() << " reported success";
        } catch (const qor::Error &e) {
            EXPECT_TRUE(e.text().contains(path)) << format.id.toStdString() << ": " << e.text().toStdString();
        }
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// Puts a folder first on the program search path for the life of the object.
class SearchPath
{
public:
    explicit SearchPath(const QString &path) : m_saved(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~SearchPath() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

TEST_F(ReportExportsTest, MailHandsTheExportedFileToTheMailProgramAsOneArgumentEach)
{
    QTemporaryDir dir;
    const QString args = dir.filePath(QStringLiteral("args.txt"));
    const QString program = dir.filePath(QStringLiteral("xdg-email"));
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(args).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const QString title = QStringLiteral("Báo cáo \"quý 1\"; rm -rf ~ $(id)");
    QString path;
    {
        SearchPath only(dir.path() + QStringLiteral(":/usr/bin:/bin"));
        path = rpt::MailReport(mod->rpt.Prepared(), *rpt::FindExportFormat(QStringLiteral("pdf")), title);
    }
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(args) && !deadline.hasExpired())
        QThread::msleep(20);
    const QStringList received = ReadText(args).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(received, (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), title, QStringLiteral("--attach"), path}));
    // The file is named after the title without the characters a shell or a path would take.
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Báo cáo _quý 1__ rm -rf _ __id_.pdf"))) << path.toStdString();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    pdf.close();
    RemoveMailFolder(path);
}

TEST_F(ReportExportsTest, MailWithoutAMailProgramSaysWhereTheFileIs)
{
    QTemporaryDir empty;
    QString message;
    {
        SearchPath only(empty.path());
        try {
            rpt::MailReport(mod->rpt.Prepared(), *rpt::FindExportFormat(QStringLiteral("ods")), QStringLiteral("Sổ quỹ"));
            ADD_FAILURE() << "no mail program, yet the mail was reported sent";
        } catch (const qor::Error &e) {
            message = e.text();
        }
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Máy này chưa có chương trình gửi thư (xdg-email). Báo cáo đã được xuất ra tệp \"")))
        << message.toStdString();
    static const QRegularExpression file(QStringLiteral("\"([^\"]+\\.ods)\""));
    const QString path = file.match(message).captured(1);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Sổ quỹ.ods"))) << message.toStdString();
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    RemoveMailFolder(path);
}

TEST_F(ReportExportsTest, ThePreviewsExportMenuOffersEveryFilterAndTheMailExport)
{
    rpt::ReportPreview preview(mod->rpt, QStringLiteral("Báo cáo mẫu"));
    auto *menu = preview.findChild<QMenu *>(QStringLiteral("mnExport"));
    auto *mail = preview.findChild<QMenu *>(QStringLiteral("mnMail"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(mail, nullptr);
    const QStringList ids{"pdf", "xlsx", "xls", "xml", "ods", "odt", "docx", "rtf", "pptx",
                          "html", "html5", "csv", "dbf", "txt", "bmp", "jpeg", "tiff", "gif"};
    for (const QString &id : ids) {
        EXPECT_NE(preview.findChild<QAction *>(QStringLiteral("actExport_") + id), nullptr) << id.toStdString();
        EXPECT_NE(preview.findChild<QAction *>(QStringLiteral("actMail_") + id), nullptr) << id.toStdString();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("so-kho.ods"));
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse{runner};
    runner.then([path](QDialog &dialog) {
        dynamic_cast<QFileDialog &>(dialog).selectFile(path);
        dialog.accept();
    });
    preview.findChild<QAction *>(QStringLiteral("actExport_ods"))->trigger();
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An OpenDocument package names its kind first, stored as it is.
    EXPECT_TRUE(file.read(100).contains("mimetypeapplication/vnd.oasis.opendocument.spreadsheet"));
}

} // namespace
