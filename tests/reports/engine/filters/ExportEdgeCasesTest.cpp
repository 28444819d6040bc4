// The exports against what a report or a folder can bring: pages without text, texts a
// spreadsheet would run, planted programs and links, files that already exist.
#include "HandReport.h"

#include "platform/core/QorError.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/ui/MessageSink.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/filters/ExportFile.h"
#include "reports/engine/filters/ReportExports.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QThread>

#include <gtest/gtest.h>

#include <utime.h>

namespace {

QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(180000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(RunTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

QStringList Write(const rpt::PreparedReport &report, const QString &id, const QString &folder)
{
    const rpt::ExportFormat *format = rpt::FindExportFormat(id);
    const QString path = QDir(folder).filePath(QStringLiteral("bao-cao-%1.%2").arg(id, format->suffix));
    return format->write(report, path, QStringLiteral("Báo cáo"));
}

// A blank page, a page of a logo only, then a page of text: every format writes it, and the
// documents keep three pages, the text on the third.
TEST(ExportEdgeCases, PagesWithoutTextExportAsEmptyPagesInEveryFormat)
{
    rpt::PreparedReport report;
    report.pages = {hand::Page(), hand::Page({hand::Picture(40, 40)}), hand::Page({hand::Text(40, 40, QStringLiteral("Trang ba"))})};
    QTemporaryDir dir;
    for (const rpt::ExportFormat &format : rpt::ExportFormats()) {
        SCOPED_TRACE(format.id.toStdString());
        QStringList files;
        EXPECT_NO_THROW(files = Write(report, format.id, dir.path()));
        const bool pictures = QStringList{"bmp", "jpeg", "tiff", "gif"}.contains(format.id);
        EXPECT_EQ(files.size(), pictures ? 3 : 1);
        for (const QString &file : files)
            EXPECT_GT(QFileInfo(file).size(), 0) << file.toStdString();
    }
    EXPECT_EQ(PdfPages(dir.filePath(QStringLiteral("bao-cao-pdf.pdf"))), 3);
    QFile text(dir.filePath(QStringLiteral("bao-cao-txt.prn")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll().count('\f'), 2);   // three pages

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (soffice) is missing: scripts/setup installs it";
    const QStringList documents{QStringLiteral("odt"), QStringLiteral("docx"), QStringLiteral("rtf"), QStringLiteral("pptx")};
    QStringList arguments{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath("lo")).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                          QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.filePath(QStringLiteral("pdf"))};
    for (const QString &id : documents)
        arguments << dir.filePath(QStringLiteral("bao-cao-%1.%2").arg(id, rpt::FindExportFormat(id)->suffix));
    RunTool(soffice, arguments);
    for (const QString &id : documents) {
        SCOPED_TRACE(id.toStdString());
        const QString pdf = dir.filePath(QStringLiteral("pdf/bao-cao-%1.pdf").arg(id));
        EXPECT_EQ(PdfPages(pdf), 3);
        EXPECT_TRUE(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("3"), pdf, QStringLiteral("-")})
                        .contains(QStringLiteral("Trang ba")));
    }
}

// A script that records its arguments in `record` and reports success.
void WriteScript(const QString &path, const QString &record)
{
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && /bin/mv '%1.part' '%1'\n").arg(record).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

bool AppearsWithin(const QString &path, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    return QFile::exists(path);
}

// Sets PATH and the current folder for the life of the object.
class Surroundings
{
public:
    Surroundings(const QString &path, const QString &currentFolder) : m_path(qgetenv("PATH")), m_folder(QDir::currentPath())
    {
        qputenv("PATH", path.toLocal8Bit());
        QDir::setCurrent(currentFolder);
    }
    ~Surroundings()
    {
        qputenv("PATH", m_path);
        QDir::setCurrent(m_folder);
    }

private:
    QByteArray m_path;
    QString m_folder;
};

// Points the system's temporary folder (TMPDIR) at a folder of the test's own for the life of the
// object: the mail export's folders, which outlive the mail on purpose, go there and not under /tmp.
class TempFolder
{
public:
    explicit TempFolder(const QString &folder) : m_old(qgetenv("TMPDIR"))
    {
        QDir().mkpath(folder);
        qputenv("TMPDIR", folder.toLocal8Bit());
    }
    ~TempFolder()
    {
        if (m_old.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }

private:
    QByteArray m_old;
};

// An xdg-email planted in the current folder (where an archive was unpacked, or a folder dialog
// left it) is never run, whether PATH names the current folder (".", an empty entry) or not:
// the mail program comes from an absolute folder of PATH, or there is none.
TEST(ExportEdgeCases, AMailProgramPlantedInTheCurrentFolderIsNeverRun)
{
    rpt::PreparedReport report;
    report.pages = {hand::Page({hand::Text(40, 40, QStringLiteral("Thư"))})};
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("share"));
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    const QString planted = dir.filePath(QStringLiteral("planted-ran"));
    const QString real = dir.filePath(QStringLiteral("real-ran"));
    WriteScript(dir.filePath(QStringLiteral("share/xdg-email")), planted);
    WriteScript(dir.filePath(QStringLiteral("bin/xdg-email")), real);
    const rpt::ExportFormat &csv = *rpt::FindExportFormat(QStringLiteral("csv"));
    TempFolder temp(dir.filePath(QStringLiteral("tmp")));

    {
        Surroundings around(QStringLiteral(":.:") + dir.filePath(QStringLiteral("bin")), dir.filePath(QStringLiteral("share")));
        rpt::MailReport(report, csv, QStringLiteral("Thư"));
    }
    EXPECT_TRUE(AppearsWithin(real, 20000));
    for (const QString &path : {QStringLiteral(".:"), QStringLiteral("share"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        Surroundings around(path, dir.filePath(QStringLiteral("share")));
        EXPECT_THROW(rpt::MailReport(report, csv, QStringLiteral("Thư")), qor::Error);
    }
    // Long enough for a started script to have written its record.
    EXPECT_FALSE(AppearsWithin(planted, 1000));
}

// Without a mail program on the search path, an xdg-email in the current folder that is not a
// program is not handed to the desktop's opener either: the message says where the file is.
// The mail's folder goes under a temporary folder of the test's own, which takes it along.
TEST(ExportEdgeCases, WithoutAMailProgramTheMailSaysWhereTheFileIs)
{
    rpt::PreparedReport report;
    report.pages = {hand::Page({hand::Text(40, 40, QStringLiteral("Thư"))})};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("share")) && QDir(dir.path()).mkpath(QStringLiteral("bin")));
    {
        QFile planted(dir.filePath(QStringLiteral("share/xdg-email")));
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write("mailto:a@b.vn\n");
    }
    QString message;
    {
        TempFolder temp(dir.filePath(QStringLiteral("tmp")));
        Surroundings around(dir.filePath(QStringLiteral("bin")) + QStringLiteral(":."), dir.filePath(QStringLiteral("share")));
        try {
            rpt::MailReport(report, *rpt::FindExportFormat(QStringLiteral("csv")), QStringLiteral("Thư"));
            ADD_FAILURE() << "no mail program, yet the mail was reported sent";
        } catch (const qor::Error &e) {
            message = e.text();
        }
    }
    const QStringList folders = QDir(dir.filePath(QStringLiteral("tmp"))).entryList({QStringLiteral("qorvelmar-thu-*")}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(folders.size(), 1);
    const QString file = dir.filePath(QStringLiteral("tmp/%1/Thư.csv").arg(folders[0]));
    EXPECT_EQ(message, QStringLiteral("Máy này chưa có chương trình gửi thư (xdg-email). Báo cáo đã được xuất ra tệp \"%1\": "
                                      "hãy đính kèm tệp này vào thư.")
                           .arg(file));
    EXPECT_GT(QFileInfo(file).size(), 0);
}

// A link planted in a shared folder at a name a package used to be written under is never
// written through: the file it points at stays as it was, and the package is whole.
TEST(ExportEdgeCases, PackagesAreNotWrittenThroughALinkPlantedBesideThem)
{
    rpt::PreparedReport report;
    report.pages = {hand::Page({hand::Text(40, 40, QStringLiteral("Gói"))})};
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("untouched");
    }
    for (const QString id : {QStringLiteral("docx"), QStringLiteral("pptx"), QStringLiteral("ods"), QStringLiteral("odt")}) {
        SCOPED_TRACE(id.toStdString());
        const QString name = QStringLiteral("bao-cao.") + id;
        for (const QString &plant : {QStringLiteral(".%1.%2.part").arg(name).arg(QCoreApplication::applicationPid()),
                                     QStringLiteral("%1.part").arg(name)})
            ASSERT_TRUE(QFile::link(victim, dir.filePath(plant)));
        rpt::FindExportFormat(id)->write(report, dir.filePath(name), QString());
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("untouched"));
        EXPECT_TRUE(RunTool(QStringLiteral("unzip"), {QStringLiteral("-l"), dir.filePath(name)}).contains(QStringLiteral("xml")));
    }
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// One text a row, each down the page, with its value when it shows one.
rpt::PreparedReport OneColumn(const QList<std::pair<QString, QVariant>> &cells)
{
    QList<rpt::PreparedItem> items;
    for (qsizetype i = 0; i < cells.size(); ++i)
        items.append(hand::Text(40, 40 + 20 * double(i), cells[i].first, cells[i].second));
    rpt::PreparedReport report;
    report.pages = {hand::Page(items)};
    return report;
}

// Texts a spreadsheet would run as formulas open as text (an apostrophe before them, in
// quotes); numbers, negative ones too, stay numbers, written whole.
TEST(ExportEdgeCases, CsvWritesFormulaLikeTextsAsTextAndNumbersWhole)
{
    const struct
    {
        QString text;
        QVariant value;
        QByteArray line;
    } cases[] = {
        {QStringLiteral("=HYPERLINK(\"http://x.vn/?\"&A1,\"Bấm vào\")"), {}, "\"'=HYPERLINK(\"\"http://x.vn/?\"\"&A1,\"\"Bấm vào\"\")\""},
        {QStringLiteral("+1+2"), {}, "\"'+1+2\""},
        {QStringLiteral("-2+3"), {}, "\"'-2+3\""},
        {QStringLiteral("@SUM(A1:A9)"), {}, "\"'@SUM(A1:A9)\""},
        {QStringLiteral("\t=1"), {}, "\"'\t=1\""},
        {QStringLiteral("Ống =1"), {}, "Ống =1"},
        {QStringLiteral("-5"), {}, "-5"},                                 // a text that is a number reads as one
        {QStringLiteral("-1.500"), QVariant(-1500.0), "-1500"},           // a number cell
        {QStringLiteral("12.345.678"), QVariant(12345678.0), "12345678"}, // never 1.23457e+07
        {QStringLiteral("123.456.789.012"), QVariant(qlonglong(123456789012)), "123456789012"},
    };
    QList<std::pair<QString, QVariant>> cells;
    for (const auto &c : cases)
        cells.append({c.text, c.value});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("so.csv"));
    rpt::FindExportFormat(QStringLiteral("csv"))->write(OneColumn(cells), path, QString());
    const QList<QByteArray> lines = ReadAll(path).mid(3).split('\n');   // after the byte-order mark
    ASSERT_GE(lines.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i)
        EXPECT_EQ(lines[i], cases[i].line + "\r") << cases[i].text.toStdString();
}

// A column of numbers is a numeric field of dBASE: each written whole, as its digits.
TEST(ExportEdgeCases, DbfWritesNumbersWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("so.dbf"));
    rpt::FindExportFormat(QStringLiteral("dbf"))
        ->write(OneColumn({{QStringLiteral("12.345.678"), 12345678.0}, {QStringLiteral("-1.500"), -1500.0},
                           {QStringLiteral("123.456.789.012"), 123456789012.0}}),
                path, QString());
    const QByteArray bytes = ReadAll(path);
    EXPECT_EQ(bytes[32 + 11], 'N');   // the field's type in its descriptor, which starts at byte 32
    for (const QByteArray number : {QByteArray(" 12345678"), QByteArray(" -1500"), QByteArray(" 123456789012")})
        EXPECT_TRUE(bytes.contains(number)) << number.toStdString();
    EXPECT_FALSE(bytes.contains("e+")) << bytes.toStdString();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// An .xlsx export that fails (a text over the 32,767 characters a cell holds) leaves the older
// file as it was and nothing beside it.
TEST(ExportEdgeCases, AFailedXlsxExportLeavesTheOlderFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("so.xlsx"));
    WriteFile(path, "older workbook");
    const rpt::PreparedReport report = OneColumn({{QStringLiteral("Tên"), {}}, {QString(32768, u'x'), {}}});
    try {
        rpt::FindExportFormat(QStringLiteral("xlsx"))->write(report, path, QString());
        ADD_FAILURE() << "a cell of 32,768 characters was written";
    } catch (const qor::Error &e) {
        EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
    }
    EXPECT_EQ(ReadAll(path), QByteArray("older workbook"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("so.xlsx")});
}

// The .xls export cuts a text to the 4,000 characters a record of its holds, and says so once,
// naming the file, how many cells and which (the first ten, then "..."); a report without such a
// text says nothing.
TEST(ExportEdgeCases, TheXlsExportSaysWhichCellsItCut)
{
    const QString longText(1000000, u'b');
    rpt::PreparedReport sideBySide;   // a short text in A1, a long one beside it in B1
    sideBySide.pages = {hand::Page({hand::Text(40, 40, QStringLiteral("ngắn"), {}, 100), hand::Text(200, 40, longText)})};
    QList<std::pair<QString, QVariant>> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append({QString(4001, u'd'), {}});
    const struct
    {
        const char *what;
        rpt::PreparedReport report;
        int count;
        QString cells;
    } cases[] = {
        {"4,000 then 1,000,000 then 4,001 characters down a column",
         OneColumn({{QString(4000, u'a'), {}}, {longText, {}}, {QString(4001, u'c'), {}}}), 2, QStringLiteral("A2, A3")},
        {"a long text in the second column", sideBySide, 1, QStringLiteral("B1")},
        {"twelve long texts: the first ten named", OneColumn(twelve), 12,
         QStringLiteral("A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, ...")},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("so.xls"));
    ui::RecordingMessageSink messages;
    ui::ScopedMessageSink inUse{messages};
    const rpt::ExportFormat &xls = *rpt::FindExportFormat(QStringLiteral("xls"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        xls.write(c.report, path, QString());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Đã ghi tệp \"%1\", nhưng %2 ô có chữ dài hơn 4.000 ký tự đã bị cắt còn 4.000 ký tự (%3): "
                                                       "tệp Excel 97-2003 không giữ hết. Hãy xuất ra Excel (.xlsx) để giữ đủ chữ.")
                                            .arg(path)
                                            .arg(c.count)
                                            .arg(c.cells));
    }
    messages.clear();
    xls.write(OneColumn({{QString(4000, u'a'), {}}}), path, QString());
    EXPECT_TRUE(messages.shown().isEmpty());
}

// A lone surrogate (half of a pair) in a text becomes U+FFFD in every XML the exports write, so
// that the XML reads; a whole pair stays. A text may hold second halves alone and no first half.
TEST(ExportEdgeCases, LoneSurrogatesAreReplacedBeforeTheyReachXml)
{
    const QString lone = QStringLiteral("Hàng A") + QChar(0xD800) + QStringLiteral("B") + QChar(0xDC01);
    const QString secondHalf = QStringLiteral("Hàng C") + QChar(0xDC02) + QChar(0xDC03);
    const QString pair = QStringLiteral("Cười ") + QString::fromUtf8("\xF0\x9F\x98\x80");
    rpt::PreparedReport report = OneColumn({{lone, {}}, {secondHalf, {}}, {pair, {}}});
    QTemporaryDir dir;
    const struct
    {
        const char *id;
        const char *part;   // the XML inside the package; empty for an XML file
    } formats[] = {{"odt", "content.xml"}, {"ods", "content.xml"}, {"docx", "word/document.xml"},
                   {"pptx", "ppt/slides/slide1.xml"}, {"xml", ""}, {"html5", ""}};
    for (const auto &f : formats) {
        SCOPED_TRACE(f.id);
        const QString path = Write(report, QString::fromLatin1(f.id), dir.path()).first();
        const QByteArray xml = *f.part ? RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(f.part)}).toUtf8()
                                       : ReadAll(path);
        QXmlStreamReader reader(xml);
        QString text;
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::Characters)
                text += reader.text();
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Hàng A\uFFFDB\uFFFD"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Hàng C\uFFFD\uFFFD"))) << text.toStdString();
        EXPECT_TRUE(text.contains(pair)) << text.toStdString();
    }
}

// The save dialog asked about the first page's file only: files of later pages that are there
// already are overwritten only when the user says yes; at no, nothing is written.
TEST(ExportEdgeCases, TheImageExportAsksBeforeOverwritingTheLaterPagesFiles)
{
    rpt::PreparedReport report;
    report.pages = {hand::Page({hand::Text(40, 40, QStringLiteral("Một"))}), hand::Page({hand::Text(40, 40, QStringLiteral("Hai"))})};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trang.jpg"));
    const QString second = dir.filePath(QStringLiteral("trang_2.jpg"));
    WriteFile(second, "older picture");
    ui::RecordingMessageSink messages;
    ui::ScopedMessageSink inUse{messages};
    const rpt::ExportFormat &jpeg = *rpt::FindExportFormat(QStringLiteral("jpeg"));

    messages.answer(win::IDNO);
    EXPECT_TRUE(jpeg.write(report, path, QString()).isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("trang_2.jpg"))) << messages.last().text.toStdString();
    EXPECT_EQ(ReadAll(second), QByteArray("older picture"));
    EXPECT_FALSE(QFile::exists(path));

    messages.answer(win::IDYES);
    EXPECT_EQ(jpeg.write(report, path, QString()), (QStringList{path, second}));
    EXPECT_EQ(messages.shown().size(), 2);
    EXPECT_FALSE(QImage(second).isNull());
}

QStringList MailFolders()
{
    return QDir::temp().entryList({QStringLiteral("qorvelmar-thu-*")}, QDir::Dirs);
}

// A mail whose export fails takes its private folder along; folders of mails sent over a day
// ago are removed at the next mail, those of today's mails stay for their mail program.
TEST(ExportEdgeCases, TheMailExportRemovesItsPrivateFolders)
{
    rpt::PreparedReport report;
    report.pages = {hand::Page({hand::Text(40, 40, QStringLiteral("Thư"))})};
    QTemporaryDir old(QDir::temp().filePath(QStringLiteral("qorvelmar-thu-XXXXXX")));
    QTemporaryDir today(QDir::temp().filePath(QStringLiteral("qorvelmar-thu-XXXXXX")));
    WriteFile(QDir(old.path()).filePath(QStringLiteral("Thư cũ.pdf")), "%PDF-");
    const time_t twoDaysAgo = QDateTime::currentDateTime().addDays(-2).toSecsSinceEpoch();
    const utimbuf times{twoDaysAgo, twoDaysAgo};
    ASSERT_EQ(utime(QFile::encodeName(old.path()).constData(), &times), 0);
    const QStringList before = MailFolders();

    rpt::ExportFormat failing = *rpt::FindExportFormat(QStringLiteral("csv"));
    failing.write = [](const rpt::PreparedReport &, const QString &path, const QString &) -> QStringList {
        throw qor::Error(rpt::ExportFailed(path));
    };
    EXPECT_THROW(rpt::MailReport(report, failing, QStringLiteral("Thư")), qor::Error);

    QStringList expected = before;
    expected.removeOne(QFileInfo(old.path()).fileName());
    EXPECT_EQ(MailFolders(), expected);
    EXPECT_TRUE(QFileInfo::exists(today.path()));
}

} // namespace

// A date kept at midnight (a voucher's date in a date-time column) goes to the sheet as the day
// alone, as the page shows it; a moment of the day keeps its time.
TEST(ExportEdgeCases, TheXlsxExportWritesADateAtMidnightAsTheDay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("the-kho.xlsx"));
    const QDate day(2026, 12, 18);
    rpt::FindExportFormat(QStringLiteral("xlsx"))
        ->write(OneColumn({{QStringLiteral("18/12/2026"), QDateTime(day, QTime(0, 0))},
                           {QStringLiteral("18/12/2026 08:30"), QDateTime(day, QTime(8, 30))}}),
                path, QString());
    const xlsx::XlsxSheet sheet = xlsx::XlsxWorkbook::Read(path).Sheets()[0];
    QStringList shown;
    for (int r = 0; r < sheet.RowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            if (!sheet.Cell(r, c).isNull())
                shown << sheet.Cell(r, c).toString() + u' ' + sheet.Format(r, c);
    // 18 December 2026 is day 46,374 of the sheet's calendar; 08:30 is 0.354166… of a day.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("46374 dd/mm/yyyy"),
                                  QStringLiteral("46374.35416666666 dd/mm/yyyy hh:mm:ss")}));
}
