#include "platform/core/QorError.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

#include "support/MemoryLimitedChild.h"
#include "support/VietnameseMarks.h"
#include "support/XlsxPackage.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using xlsx::XlsxWorkbook;
using xlsx::XlsxWriter;

class XlsxTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Sổ kho.xlsx"));

    void WriteSample()
    {
        XlsxWriter w(path);
        w.AddSheet(QStringLiteral("Hàng hóa"));
        w.SetBold(true);
        w.WriteText(0, 0, QStringLiteral("Mã"));
        w.WriteText(0, 1, QStringLiteral("Tên hàng"));
        w.WriteText(0, 2, QStringLiteral("Số lượng"));
        w.SetBold(false);
        w.WriteText(1, 0, QStringLiteral("H001"));
        w.WriteText(1, 1, QStringLiteral("Đường kính trắng \"loại 1\""));
        w.WriteNumber(1, 2, 1234567.5, QStringLiteral("#,##0.00"));
        w.WriteText(2, 0, QStringLiteral("H002"));
        w.WriteText(2, 1, QStringLiteral("Nước mắm Phú Quốc"));
        w.WriteNumber(2, 2, -3);
        w.WriteDate(3, 4, QDate(2026, 12, 13));
        w.WriteBool(3, 5, true);
        w.SetColumnWidth(1, 30);
        w.AddSheet(QStringLiteral("Tổng/hợp?"));   // characters a sheet name may not hold
        w.WriteText(0, 0, QStringLiteral("x"));
        w.DefineName(QStringLiteral("DuLieu"), QStringLiteral("='Hàng hóa'!$A$1:$C$3"));
        w.Close();
    }

    // A package of one sheet "Sheet1" whose sheetData (and what comes before it) is given.
    QString WritePackage(const QString &name, const QByteArray &sheetBody) { return WritePackage(name, QList{sheetBody}); }

    // A package of sheets "Sheet1", "Sheet2" … with the bodies given.
    QString WritePackage(const QString &name, const QList<QByteArray> &sheetBodies)
    {
        return qortest::WriteXlsxPackage(dir.filePath(name), sheetBodies);
    }

    // One filled cell in column XFD on each of the rows.
    QString WriteFarColumn(const QString &name, int rows)
    {
        QByteArray body = "<sheetData>";
        for (int r = 1; r <= rows; ++r)
            body += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>" +
                    QByteArray::number(r) + "</v></c></row>";
        return WritePackage(name, body + "</sheetData>");
    }

    static QString TooLarge(const QString &file, const char *extent)
    {
        return QStringLiteral("Trang \"Sheet1\" của tệp bảng tính \"%1\" quá lớn (%2); chỉ đọc trang có tối đa "
                              "1048576 dòng, 16384 cột và 1000000 ô.")
            .arg(file, QString::fromUtf8(extent));
    }
};

// Room for the reader's working memory: what a desktop may spend on a workbook from outside,
// far below what a dense copy of the refused sheets would take.
constexpr qint64 kHeadroom = 200ll * 1024 * 1024;

// What reading the file gives in a child capped at kHeadroom: the message, or the extent read.
qortest::ChildOutcome ReadCapped(const QString &file)
{
    return qortest::RunUnderMemoryLimit(kHeadroom, [&] {
        try {
            const XlsxWorkbook book = XlsxWorkbook::Read(file);
            const xlsx::XlsxSheet &sheet = book.Sheets().at(0);
            return QStringLiteral("%1x%2").arg(sheet.RowCount()).arg(sheet.ColumnCount());
        } catch (const qor::Error &e) {
            return e.text();
        }
    });
}

TEST_F(XlsxTest, WrittenWorkbookReadsBackTypedWithNamesAndVietnameseText)
{
    WriteSample();
    const XlsxWorkbook book = XlsxWorkbook::Read(path);
    EXPECT_EQ(book.SheetNames(), QStringList({QStringLiteral("Hàng hóa"), QStringLiteral("Tổng_hợp_")}));
    const auto &goods = book.Sheet(QStringLiteral("hàng hóa"));
    ASSERT_EQ(goods.RowCount(), 4);
    EXPECT_EQ(goods.Cell(0, 1).toString(), QStringLiteral("Tên hàng"));
    EXPECT_EQ(goods.Cell(1, 1).toString(), QStringLiteral("Đường kính trắng \"loại 1\""));
    // Numbers stay numbers, whatever format they are shown with.
    EXPECT_EQ(goods.Cell(1, 2).typeId(), QMetaType::Double);
    EXPECT_EQ(goods.Cell(1, 2).toDouble(), 1234567.5);
    EXPECT_EQ(goods.Cell(2, 2).toDouble(), -3.0);
    EXPECT_EQ(xlsx::DateFromSerial(goods.Cell(3, 4).toDouble()), QDate(2026, 12, 13));
    EXPECT_EQ(goods.Cell(3, 5), QVariant(true));
    EXPECT_FALSE(goods.Cell(3, 0).isValid());
    EXPECT_FALSE(goods.Cell(99, 99).isValid());
    EXPECT_EQ(book.DefinedNames().value(QStringLiteral("DuLieu")), QStringLiteral("'Hàng hóa'!$A$1:$C$3"));
    EXPECT_THROW(book.Sheet(QStringLiteral("Không có")), qor::Error);
}

TEST_F(XlsxTest, SerialDaysFollowTheNineteenHundredDateSystem)
{
    const struct { QDate date; double serial; } cases[] = {
        {QDate(1900, 1, 1), 1},
        {QDate(1900, 2, 28), 59},
        {QDate(1900, 3, 1), 61},   // 60 is the 29th of February 1900 that never was
        {QDate(2000, 1, 1), 36526},
        {QDate(2026, 12, 13), 46369},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(xlsx::SerialFromDate(c.date), c.serial) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(xlsx::DateFromSerial(c.serial + 0.75), c.date) << c.serial;
    }
    EXPECT_FALSE(xlsx::DateFromSerial(0).isValid());
}

TEST_F(XlsxTest, UntrustedFilesAreRefusedWithTheFileNamed)
{
    WriteSample();
    xlsx::XlsxLimits small;
    small.MaxFileBytes = 100;
    EXPECT_THROW(XlsxWorkbook::Read(path, small), qor::Error);

    xlsx::XlsxLimits tight;
    tight.MaxExpandedBytes = 2000;   // the parts of the sample expand to more than this
    try {
        XlsxWorkbook::Read(path, tight);
        FAIL() << "expansion limit not applied";
    } catch (const qor::Error &e) {
        EXPECT_TRUE(e.text().contains(path)) << e.what();
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    EXPECT_THROW(XlsxWorkbook::Read(path), qor::Error);

    EXPECT_THROW(XlsxWorkbook::Read(dir.filePath(QStringLiteral("missing.xlsx"))), qor::Error);
    EXPECT_THROW(XlsxWriter(dir.filePath(QStringLiteral("no/such/folder/a.xlsx"))).Close(), qor::Error);
}

TEST_F(XlsxTest, SheetsBeyondTheLimitsAreRefusedBeforeTheyFillTheMemory)
{
    struct Case
    {
        const char *what;
        QByteArray body;
        const char *extent;
    };
    const Case cases[] = {
        {"a row numbered 2,000,000,000, its cell without reference",
         "<sheetData><row r=\"2000000000\"><c t=\"inlineStr\"><is><t>x</t></is></c></row></sheetData>",
         "2000000000 dòng × 1 cột"},
        {"a cell referenced at row 2,000,000,000",
         "<sheetData><row><c r=\"B2000000000\"><v>1</v></c></row></sheetData>", "2000000000 dòng × 2 cột"},
        {"a declared dimension of the whole grid, one cell filled",
         "<dimension ref=\"A1:XFD1048576\"/><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>",
         "1048576 dòng × 16384 cột"},
        {"a column past XFD", "<sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData>",
         "1 dòng × 16385 cột"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = WritePackage(QStringLiteral("lớn.xlsx"), c.body);
        const qortest::ChildOutcome read = ReadCapped(file);
        EXPECT_TRUE(read.Finished) << read.Text.toStdString();
        EXPECT_EQ(read.Text, TooLarge(file, c.extent));
    }

    // One value in column XFD on each of 4,000 rows: refused at row 62, where the area from A1
    // first passes 1,000,000 cells (62 × 16,384 = 1,015,808; 61 × 16,384 = 999,424).
    const QString far = WriteFarColumn(QStringLiteral("xa.xlsx"), 4000);
    EXPECT_LT(QFileInfo(far).size(), 64 * 1024);
    const qortest::ChildOutcome read = ReadCapped(far);
    EXPECT_TRUE(read.Finished) << read.Text.toStdString();
    EXPECT_EQ(read.Text, TooLarge(far, "62 dòng × 16384 cột"));
}

TEST_F(XlsxTest, CellsFarApartAreKeptSparsely)
{
    // 61 rows to column XFD is 999,424 cells: within the limit, and read in the capped child
    // because only the filled cells are kept.
    const QString far = WriteFarColumn(QStringLiteral("xa.xlsx"), 61);
    const qortest::ChildOutcome read = ReadCapped(far);
    EXPECT_TRUE(read.Finished) << read.Text.toStdString();
    EXPECT_EQ(read.Text, QStringLiteral("61x16384"));

    const XlsxWorkbook book = XlsxWorkbook::Read(far);
    const xlsx::XlsxSheet &sheet = book.Sheets().at(0);
    EXPECT_EQ(sheet.Cells.size(), 61u);
    EXPECT_EQ(sheet.Cell(60, 16383), QVariant(61.0));
    EXPECT_EQ(sheet.Cell(0, 16383), QVariant(1.0));
    EXPECT_FALSE(sheet.Cell(0, 0).isValid());
    EXPECT_FALSE(sheet.Cell(61, 16383).isValid());
}

// Workbooks past what a desktop handles, packed small: a million cells and more in a sheet that
// declares no extent, and a sheet whose XML unpacks beyond 64 MB. Each is refused, with its
// message, within the memory cap; the child's peak is printed.
TEST_F(XlsxTest, WorkbooksBeyondAMillionCellsOr64MBOfXmlAreRefusedWithinTheCap)
{
    // 1,000 cells of one row, written without references: 15 bytes a cell.
    QByteArray row = "<row>";
    for (int c = 0; c < 1000; ++c)
        row += "<c><v>1</v></c>";
    row += "</row>";
    const auto rows = [&](int count) {
        QByteArray body = "<sheetData>";
        body.reserve(qsizetype(count) * row.size() + 32);
        for (int r = 0; r < count; ++r)
            body += row;
        return body + "</sheetData>";
    };
    struct Case
    {
        const char *what;
        QString file;
        QString message;
    } cases[] = {
        // 1,001 rows × 1,000 cells = 1,001,000 cells, about 15 MB of XML.
        {"a million cells and more", WritePackage(QStringLiteral("ô.xlsx"), rows(1001)), QString()},
        // 4,500 rows × (1,000 cells × 15 bytes + 11) = 67,549,500 bytes of XML > 67,108,864.
        {"XML beyond 64 MB", WritePackage(QStringLiteral("xml.xlsx"), rows(4500)), QString()},
        // Two sheets of 600 × 1,000 cells: each within the limit, 1,200,000 together.
        {"a million cells over two sheets", WritePackage(QStringLiteral("hai.xlsx"), QList{rows(600), rows(600)}), QString()},
    };
    cases[0].message = TooLarge(cases[0].file, "1001 dòng × 1000 cột");
    cases[2].message = xlsx::TooManyCellsText(cases[2].file, 1000000);
    cases[1].message = QStringLiteral("Tệp bảng tính \"%1\" giải nén vượt quá 67108864 byte; không đọc.").arg(cases[1].file);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(QFileInfo(c.file).size(), 1024 * 1024);
        const qortest::ChildOutcome read = ReadCapped(c.file);
        EXPECT_TRUE(read.Finished) << read.Text.toStdString();
        EXPECT_EQ(read.Text, c.message);
        std::printf("[ memory   ] %s: peak %.1f MB above the start\n", c.what, double(read.PeakGrowthBytes) / (1 << 20));
    }
    // 999,000 cells (999 rows) are within the limit and read.
    const QString within = WritePackage(QStringLiteral("đủ.xlsx"), rows(999));
    const qortest::ChildOutcome read = ReadCapped(within);
    EXPECT_TRUE(read.Finished) << read.Text.toStdString();
    EXPECT_EQ(read.Text, QStringLiteral("999x1000"));
}

} // namespace

namespace {

QByteArray RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(180000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}


// A desktop in Vietnamese gives the C library the decimal comma; the workbook still holds its
// numbers, widths and margins with '.', so the program's reader and LibreOffice read them whole.
TEST_F(XlsxTest, WorkbookWrittenUnderADecimalCommaLocaleHoldsWholeNumbers)
{
    {
        const qortest::VietnameseMarks desktop;
        ASSERT_TRUE(desktop.Available());
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 3.5);
        ASSERT_STREQ(probe, "3,5") << "the C library must format with the comma here, or this test shows nothing";
        XlsxWriter w(path);
        w.AddSheet(QStringLiteral("Hàng hóa"));
        w.PrintOnePageWide(true);
        w.WriteNumber(0, 0, 3.5);
        w.WriteNumber(1, 0, 1234567.25, QStringLiteral("#,##0.00"));
        w.WriteNumber(2, 0, -0.125);
        w.SetColumnWidth(0, 12.5);
        w.Close();
    }
    const XlsxWorkbook book = XlsxWorkbook::Read(path);
    const auto &sheet = book.Sheets().at(0);
    EXPECT_EQ(sheet.Cell(0, 0).toDouble(), 3.5);
    EXPECT_EQ(sheet.Cell(1, 0).toDouble(), 1234567.25);
    EXPECT_EQ(sheet.Cell(2, 0).toDouble(), -0.125);
    const QString xml = QString::fromUtf8(RunTool(QStringLiteral("7zz"), {QStringLiteral("e"), QStringLiteral("-so"), path,
                                                                           QStringLiteral("xl/worksheets/sheet1.xml")}));
    EXPECT_TRUE(xml.contains(QStringLiteral("<pageMargins left=\"0.7\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("width=\"13.")) || xml.contains(QStringLiteral("width=\"12.5"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QRegularExpression(QStringLiteral("\"\\d+,\\d+\"|<v>\\d+,\\d+</v>")))) << xml.toStdString();

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (soffice) is missing: scripts/setup installs it";
    const QString profile = QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath("lo")).toString();
    // Cells as values, not as shown: the ninth option says so.
    RunTool(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                      QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false"),
                      QStringLiteral("--outdir"), dir.filePath(QStringLiteral("csv")), path});
    QFile csv(dir.filePath(QStringLiteral("csv/Sổ kho.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts),
              QStringList({QStringLiteral("3.5"), QStringLiteral("1234567.25"), QStringLiteral("-0.125")}));
}

} // namespace
