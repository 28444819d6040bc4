// A long read of each workbook format tells how far it is within one sheet, not only at its end,
// and a read stopped through its progress stops there with the reader's message.
#include "platform/ado/Connection.h"
#include "platform/office/Workbook.h"
#include "platform/xlsx/XlsxReader.h"

#include "support/XlsFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// 20,000 rows of three cells: a code, a name and a quantity.
constexpr int kRows = 20'000;

QList<QVariantList> goodsRows()
{
    QList<QVariantList> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
        rows.append({QStringLiteral("H%1").arg(r), QStringLiteral("Hàng số %1").arg(r), double(r % 97)});
    return rows;
}

QString writeCsv(const QString &path, const QList<QVariantList> &rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    for (const QVariantList &row : rows)
        file.write(QStringLiteral("%1,%2,%3\n").arg(row[0].toString(), row[1].toString(), row[2].toString()).toUtf8());
    return path;
}

struct Told
{
    qint64 calls = 0;
    qint64 first = -1;
    qint64 last = -1;
    qint64 total = 0;
    bool backwards = false;
};

} // namespace

TEST(WorkbookStop, EachFormatTellsItsProgressWithinASheetAndStopsWhereItIsTold)
{
    QTemporaryDir dir;
    const QList<QVariantList> rows = goodsRows();
    const QString xlsx = dir.filePath(QStringLiteral("hang.xlsx"));
    testsupport::WriteXlsxFile(xlsx, {{QStringLiteral("DMHANG"), rows}});
    const QString csv = writeCsv(dir.filePath(QStringLiteral("hang.csv")), rows);
    ASSERT_FALSE(csv.isEmpty());
    // The .xls writer of the tests fills one stream of at most 64 KB: 3,000 rows of one number
    // (3,000 × 18 bytes of records) still cross the progress's step of 1,024 rows twice.
    constexpr int kXlsRows = 3'000;
    QList<QVariantList> numbers;
    for (int r = 1; r <= kXlsRows; ++r)
        numbers.append(QVariantList{double(r)});
    const QString xls = dir.filePath(QStringLiteral("hang.xls"));
    testsupport::WriteXlsFile(xls, {{QStringLiteral("DMHANG"), numbers}});

    struct Case
    {
        QString path;
        int lastRow;
        QVariant lastValue;
    } cases[] = {
        {xlsx, kRows, QStringLiteral("H19999")},
        {csv, kRows, QStringLiteral("H19999")},
        {xls, kXlsRows, double(kXlsRows)},
    };
    for (const Case &c : cases) {
        const QString &path = c.path;
        SCOPED_TRACE(path.toStdString());
        // Read whole: told more than once before the end, never backwards, whole at the last.
        Told told;
        office::ReadLimits limits;
        limits.progress = [&](qint64 done, qint64 total) {
            told.backwards = told.backwards || done < told.last;
            if (told.first < 0)
                told.first = done;
            told.last = done;
            told.total = total;
            ++told.calls;
            return true;
        };
        const auto book = office::Workbook::Open(path, limits);
        ASSERT_EQ(book->sheetCount(), 1);
        EXPECT_EQ(book->sheet(0)->lastRow(), c.lastRow);
        EXPECT_EQ(book->sheet(0)->value(c.lastRow, 1), c.lastValue);
        EXPECT_GE(told.calls, 3);
        EXPECT_LT(told.first, told.total) << "told only at the sheet's end";
        EXPECT_FALSE(told.backwards);
        EXPECT_EQ(told.last, told.total);

        // Stopped at the first word: the read ends there, inside the one sheet.
        Told stopped;
        limits.progress = [&](qint64 done, qint64 total) {
            ++stopped.calls;
            stopped.last = done;
            stopped.total = total;
            return false;
        };
        try {
            office::Workbook::Open(path, limits);
            ADD_FAILURE() << "read to the end";
        } catch (const xlsx::ReadCancelled &e) {
            EXPECT_EQ(e.text(), xlsx::CancelledReadText(path));
        }
        EXPECT_EQ(stopped.calls, 1);
        EXPECT_LT(stopped.last, stopped.total);
    }
}

TEST(WorkbookStop, AConnectionTellsTheReadThenTheLoadOfItsTablesAndStopsInEither)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("hang.xlsx"));
    testsupport::WriteXlsxFile(xlsx, {{QStringLiteral("DMHANG"), goodsRows()}});
    const QString text = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=%1;Extended Properties=\"Excel 12.0 Xml;HDR=YES\";")
                             .arg(xlsx);

    // Whole: the read fills the first half, the load of the tables the second, told within it.
    // The two count in units of their own: what a display shows is the share.
    double share = 0;
    bool backwards = false;
    qint64 withinLoad = 0;
    office::ReadLimits limits;
    limits.progress = [&](qint64 done, qint64 total) {
        const double now = double(done) / double(total);
        backwards = backwards || now < share;
        share = now;
        withinLoad += now > 0.5 && now < 1 ? 1 : 0;
        return true;
    };
    ado::Connection whole;
    whole.setReadLimits(limits);
    whole.Open(text);
    EXPECT_EQ(whole.Execute(QStringLiteral("SELECT * FROM [DMHANG$]")).rows().size(), kRows - 1);   // the first row names the columns
    EXPECT_FALSE(backwards);
    EXPECT_EQ(share, 1.0);
    EXPECT_GE(withinLoad, 3);

    // Stopped at the load's first word: the connection stays closed.
    limits.progress = [&](qint64 done, qint64 total) { return done * 2 <= total; };
    ado::Connection stopped;
    stopped.setReadLimits(limits);
    EXPECT_THROW(stopped.Open(text), xlsx::ReadCancelled);
    EXPECT_EQ(stopped.State(), ado::adStateClosed);
}
