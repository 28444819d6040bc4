// Workbooks made to exhaust the reader: XML nested millions of levels deep, ten thousand sheets,
// a CSV file whose one far row and one far column span a huge area, and a text split into
// rich-text runs to pass the cell limit run by run.
#include "platform/core/QorError.h"
#include "platform/office/Workbook.h"
#include "platform/xlsx/XlsxReader.h"

#include "support/MemoryLimitedChild.h"
#include "support/XlsxPackage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using xlsx::XlsxWorkbook;

// What a desktop may spend on reading one workbook from outside.
constexpr qint64 kHostileHeadroom = 200ll * 1024 * 1024;

QString hostileReadError(const QString &file)
{
    try {
        XlsxWorkbook::Read(file);
        return QStringLiteral("read");
    } catch (const qor::Error &e) {
        return e.text();
    }
}

class XlsxHostileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
};

TEST_F(XlsxHostileTest, XmlNestedMillionsDeepIsRefusedInBoundedMemory)
{
    // 9,000,000 × "<a>" + 9,000,000 × "</a>" = 63,000,000 bytes of XML, under the 64 MB cap.
    constexpr qsizetype kLevels = 9'000'000;
    const QByteArray nested = QByteArray("<a>").repeated(kLevels) + QByteArray("</a>").repeated(kLevels);
    struct Case
    {
        const char *where;
        QString file;
    } cases[] = {
        {"the shared strings", qortest::WriteXlsxPackage(dir.filePath(QStringLiteral("chuoi.xlsx")), {"<sheetData/>"},
                                                         "<sst><si>" + nested + "</si></sst>")},
        {"a sheet", qortest::WriteXlsxPackage(dir.filePath(QStringLiteral("trang.xlsx")), {"<sheetData>" + nested + "</sheetData>"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_LT(QFileInfo(c.file).size(), 200 * 1024);
        const qortest::ChildOutcome read = qortest::RunUnderMemoryLimit(kHostileHeadroom, [&] { return hostileReadError(c.file); });
        EXPECT_TRUE(read.Finished) << read.Text.toStdString();
        EXPECT_TRUE(read.Text.contains(QStringLiteral("lồng nhau quá 256 cấp"))) << read.Text.toStdString();
        EXPECT_LT(read.PeakGrowthBytes, kHostileHeadroom);
        std::printf("[ memory   ] %s nested %lld deep (%lld KB packed): peak %.1f MB above the start\n", c.where,
                    qlonglong(kLevels), qlonglong(QFileInfo(c.file).size() / 1024), double(read.PeakGrowthBytes) / (1 << 20));
    }
}

TEST_F(XlsxHostileTest, TenThousandSheetsAreFoundInOnePassWithProgressThatCanStopTheRead)
{
    constexpr int kSheets = 10'000;
    const QList<QByteArray> sheets(kSheets, "<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData>");
    const QString file = qortest::WriteXlsxPackage(dir.filePath(QStringLiteral("nhieu-trang.xlsx")), sheets);

    xlsx::XlsxLimits limits;
    qint64 told = 0, total = 0, calls = 0;
    limits.Progress = [&](qint64 done, qint64 of) {
        EXPECT_GE(done, told) << "the progress went back";
        told = done;
        total = of;
        ++calls;
        return true;
    };
    QElapsedTimer timer;
    timer.start();
    const XlsxWorkbook book = XlsxWorkbook::Read(file, limits);
    std::printf("[ time     ] %d sheets opened in %lld ms\n", kSheets, qlonglong(timer.elapsed()));
    ASSERT_EQ(book.Sheets().size(), size_t(kSheets));
    EXPECT_DOUBLE_EQ(book.Sheets().back().Cell(0, 0).toDouble(), 7);
    // Told at each sheet's end, and whole at the last.
    EXPECT_GE(calls, kSheets);
    EXPECT_GT(total, 0);
    EXPECT_EQ(told, total);

    // Stopped half way: the read ends there with the file named.
    const qint64 whole = total;
    limits.Progress = [&](qint64 done, qint64) {
        told = done;
        return done * 2 < whole;
    };
    try {
        XlsxWorkbook::Read(file, limits);
        ADD_FAILURE() << "read to the end";
    } catch (const xlsx::ReadCancelled &e) {
        EXPECT_EQ(e.text(), xlsx::CancelledReadText(file));
    }
    EXPECT_GE(told * 2, whole);
    EXPECT_LT(told, whole);
}

TEST_F(XlsxHostileTest, ACsvFileWithAFarRowAndAFarColumnIsRefusedBeforeItsAreaIsWalked)
{
    // 1,000,000 separators then 500,000 line ends: 1.5 MB whose two cells span 500,001 rows ×
    // 1,000,001 columns.
    const QString file = dir.filePath(QStringLiteral("xa.csv"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("a" + QByteArray(1'000'000, ',') + "b" + QByteArray(500'000, '\n') + "c");
    out.close();
    office::ReadLimits limits;
    limits.maxCells = 2'000'000;   // every field within the count: the area alone refuses it
    QElapsedTimer timer;
    timer.start();
    try {
        office::Workbook::Open(file, limits);
        ADD_FAILURE() << "read";
    } catch (const qor::Error &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("quá lớn (1 dòng × 1000001 cột)"))) << e.text().toStdString();
    }
    std::printf("[ time     ] 1.5 MB CSV refused in %lld ms\n", qlonglong(timer.elapsed()));

    // Within the limits, a far row and a far column are read, and saved as the two cells they are.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("a" + QByteArray(16'000, ',') + "b" + QByteArray(60, '\n') + "c");
    out.close();
    auto book = office::Workbook::Open(file);
    EXPECT_EQ(book->sheet(0)->value(1, 16'001).toString(), QStringLiteral("b"));
    EXPECT_EQ(book->sheet(0)->value(61, 1).toString(), QStringLiteral("c"));
    book->sheet(0)->setValue(900'000, 2, 1.0);   // 900,000 rows × 16,001 columns apart
    const QString saved = dir.filePath(QStringLiteral("xa.xlsx"));
    book->Save(saved);
    const XlsxWorkbook reread = XlsxWorkbook::Read(saved, [] {
        xlsx::XlsxLimits wide;
        wide.MaxCells = 1LL << 40;   // the area, not the count, is what this file has much of
        return wide;
    }());
    EXPECT_EQ(reread.Sheets().at(0).Cells.size(), size_t(4));
}

TEST_F(XlsxHostileTest, TheCellTextLimitCountsTheWholeTextNotEachRun)
{
    const QByteArray run20k = "<r><t>" + QByteArray(20'000, 'x') + "</t></r>";
    const QByteArray run16k = "<r><t>" + QByteArray(16'000, 'y') + "</t></r>";
    const QString tooLong = QStringLiteral("một ô chứa văn bản dài hơn 32767 ký tự");
    struct Case
    {
        const char *what;
        QList<QByteArray> sheet;
        QByteArray shared;
        QString expected;   // empty: read, the cell holding 32,000 characters
    } cases[] = {
        // 20,000 + 20,000 = 40,000 > 32,767.
        {"shared string of two runs", {"<sheetData><row><c t=\"s\"><v>0</v></c></row></sheetData>"}, "<sst><si>" + run20k + run20k + "</si></sst>", tooLong},
        {"inline string of two runs", {"<sheetData><row><c t=\"inlineStr\"><is>" + run20k + run20k + "</is></c></row></sheetData>"}, {}, tooLong},
        // 16,000 + 16,000 = 32,000 ≤ 32,767.
        {"two runs within the limit", {"<sheetData><row><c t=\"s\"><v>0</v></c></row></sheetData>"}, "<sst><si>" + run16k + run16k + "</si></sst>", {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = qortest::WriteXlsxPackage(dir.filePath(QStringLiteral("chu%1.xlsx").arg(++n)), c.sheet, c.shared);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(XlsxWorkbook::Read(file).Sheets().at(0).Cell(0, 0).toString().size(), 32'000);
        } else {
            EXPECT_TRUE(hostileReadError(file).contains(c.expected)) << hostileReadError(file).toStdString();
        }
    }
}

} // namespace
