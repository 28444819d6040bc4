// What a whole report may print: the cells of its cross tables over every band and record, the
// points of its charts, its pages, the bytes of its picture files. Hostile templates run in a
// process of their own under a memory cap: each is refused in words, naming what is too large,
// long before the cap, and the peak of its process is printed beside the bound.
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportBudget.h"
#include "reports/engine/core/ReportPictures.h"
#include "platform/core/QorError.h"
#include "support/MemoryLimitedChild.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace report_budget_test {

// The cap a hostile template runs under: the unbounded report needed several gigabytes.
constexpr qint64 kHeadroom = qint64(1) << 30;
// What a refused or bounded template may take above the child's start.
constexpr qint64 kPeakBound = qint64(300) << 20;

QString Page(const QString &bands)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<QorReport version="1"><Page name="Page1" width="210" height="297" margins="10,10,10,10">%1</Page></QorReport>)")
        .arg(bands);
}

QString MasterBand(const QString &objects, const QString &extra = QString())
{
    return QStringLiteral(R"(<Band kind="MasterData" name="D" height="60" dataset="frxMaster" %2>%1</Band>)").arg(objects, extra);
}

QString CrossTab(const QString &name = QStringLiteral("Cross1"))
{
    return QStringLiteral(R"(<CrossTab name="%1" x="0" y="0" w="700" h="60" dataset="frxCells" rowField="R" columnField="C" cellField="V"/>)")
        .arg(name);
}

// rows × columns cells of 1, each met once.
std::unique_ptr<dac::DataSet> Cells(int rows, int columns)
{
    auto ds = std::make_unique<dac::DataSet>();
    ds->AddField(QStringLiteral("R"), dac::FieldType::String);
    ds->AddField(QStringLiteral("C"), dac::FieldType::String);
    ds->AddField(QStringLiteral("V"), dac::FieldType::Decimal);
    for (int i = 0; i < rows * columns; ++i)
        ds->AppendRow({QStringLiteral("H%1").arg(i / columns), QString::number(i % columns), QStringLiteral("1")});
    ds->SetActive(true);
    return ds;
}

std::unique_ptr<dac::DataSet> Numbers(const QString &field, int count)
{
    auto ds = std::make_unique<dac::DataSet>();
    ds->AddField(field, dac::FieldType::Decimal);
    for (int i = 0; i < count; ++i)
        ds->AppendRow({QString::number(i % 97)});
    ds->SetActive(true);
    return ds;
}

struct BudgetRun
{
    QString xml;
    int masters = 0;                  // rows of "frxMaster"
    int cellRows = 0, cellColumns = 0;   // "frxCells"
    int points = 0;                   // rows of "frxPoints"
    QString folder;
    rpt::Report::BeforePrint beforePrint = {};
};

// The refusal, or "N pages" when the report is laid out.
QString Outcome(const BudgetRun &run)
{
    const auto masters = Numbers(QStringLiteral("K"), run.masters);
    const auto cells = Cells(run.cellRows, run.cellColumns);
    const auto points = Numbers(QStringLiteral("V"), run.points);
    rpt::ReportDataSet masterSlot{QStringLiteral("frxMaster"), masters.get()};
    rpt::ReportDataSet cellSlot{QStringLiteral("frxCells"), cells.get()};
    rpt::ReportDataSet pointSlot{QStringLiteral("frxPoints"), points.get()};
    rpt::Report report;
    report.AddDataSet(&masterSlot);
    report.AddDataSet(&cellSlot);
    report.AddDataSet(&pointSlot);
    report.SetBeforePrint(run.beforePrint);
    try {
        report.LoadFromText(run.xml, run.folder);
        report.PrepareReport();
    } catch (const qor::Error &e) {
        return e.text();
    }
    return QStringLiteral("%1 pages").arg(report.Prepared().pages.size());
}

void ExpectInChild(const char *what, const BudgetRun &run, const QString &expected, qint64 peakBound = kPeakBound)
{
    SCOPED_TRACE(what);
    const qortest::ChildOutcome outcome = qortest::RunUnderMemoryLimit(kHeadroom, [&] { return Outcome(run); });
    EXPECT_TRUE(outcome.Finished) << outcome.Text.toStdString();
    EXPECT_EQ(outcome.Text, expected);
    EXPECT_LT(outcome.PeakGrowthBytes, peakBound);
    std::printf("[ memory   ] %s: peak %.0f MB above the start (bound %lld MB)\n", what,
                double(outcome.PeakGrowthBytes) / (1 << 20), qlonglong(peakBound >> 20));
}

const QString kCrossRefusal = QStringLiteral("Các bảng chéo của báo cáo in hơn 200000 ô cộng lại (đến bảng chéo \"%1\", tính mỗi lần nó được in): quá nhiều để in.");

const QString kChartRefusal = QStringLiteral("Các biểu đồ của báo cáo vẽ hơn 16000 điểm cộng lại (đến biểu đồ \"%1\", tính mỗi lần nó được vẽ, mỗi lần ít nhất 800 điểm): quá nhiều để in.");

// A cross table in a data band prints once a master record, and every print counts: 316 × 316
// (the most one table holds) over 120 records once needed gigabytes. Tables side by side count
// together. A table of 2 × 2 with its totals prints 4 rows (heading, 2, totals) of 4 cells (the
// names, 2, the total): 16 cells, so 12,500 prints are 200,000 cells, the most, and one more is past.
TEST(ReportBudget, CrossTablesCountOverEveryBandAndRecord)
{
    ExpectInChild("cross table 316 x 316 over 120 master rows", {Page(MasterBand(CrossTab())), 120, 316, 316},
                  kCrossRefusal.arg(QStringLiteral("Cross1")));
    ExpectInChild("four cross tables 316 x 316 in one band",
                  {Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="60">%1</Band>)")
                            .arg(CrossTab() + CrossTab(QStringLiteral("Cross2")) + CrossTab(QStringLiteral("Cross3")) + CrossTab(QStringLiteral("Cross4")))),
                   0, 316, 316},
                  kCrossRefusal.arg(QStringLiteral("Cross2")));
    // 4 rows of 18 units a print, 72 a band: 14 bands on the 1,047 units of an A4 page's room,
    // 12,500 / 14 = 893 pages.
    EXPECT_EQ(Outcome({Page(MasterBand(CrossTab())), 12500, 2, 2}), QStringLiteral("893 pages"));
    EXPECT_EQ(Outcome({Page(MasterBand(CrossTab())), 12501, 2, 2}), kCrossRefusal.arg(QStringLiteral("Cross1")));
}

// Every chart drawn counts its points, a chart at least 800: one chart of 200 series of 2,000
// points is past the 16,000 a report draws, and a small chart in a data band is drawn 20 times
// (20 × 800 = 16,000) but not 21.
TEST(ReportBudget, ChartsCountTheirPointsOverEveryPrint)
{
    const QString big = QStringLiteral(R"(<Chart name="Big" x="0" y="0" w="700" h="400" dataset="frxPoints">%1</Chart>)")
                            .arg(QStringLiteral(R"(<Series kind="line" field="V"/>)").repeated(200));
    ExpectInChild("chart of 200 series x 2,000 points",
                  {Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="400">%1</Band>)").arg(big)), 0, 0, 0, 2000},
                  kChartRefusal.arg(QStringLiteral("Big")));
    const QString small = QStringLiteral(R"(<Chart name="Small" x="0" y="0" w="100" h="60" dataset="frxPoints"><Series kind="bar" field="V"/></Chart>)");
    // 17 bands of 60 units to a page: 20 bands on 2 pages.
    EXPECT_EQ(Outcome({Page(MasterBand(small)), 20, 0, 0, 12}), QStringLiteral("2 pages"));
    EXPECT_EQ(Outcome({Page(MasterBand(small)), 21, 0, 0, 12}), kChartRefusal.arg(QStringLiteral("Small")));
}

// The charts of a data band are weighed over its records before the first is drawn: a template
// whose charts pass the 16,000 points is refused before drawing any (once it drew twenty, 1.3 to
// 2.7 s and 231 MB). Two small charts of 12 points (counted 800) a record over 11 records are 22
// prints (17,600 points), the 21st of them the first chart's; over 10 they are 20 (16,000), the
// most. After a title's chart of 4 series × 2,000 points (8,000), a band of one chart of 2,000
// points holds 4 records (8,000 + 4 × 2,000 = 16,000), not 5. The objects the report meets on its
// way (its before-print handler) tell how many charts were drawn.
TEST(ReportBudget, ChartsOfADataBandPastTheBoundAreRefusedBeforeAnyIsDrawn)
{
    const auto small = [](const QString &name, int x) {
        return QStringLiteral(R"(<Chart name="%1" x="%2" y="0" w="100" h="60" dataset="frxPoints"><Series kind="bar" field="V"/></Chart>)")
            .arg(name)
            .arg(x);
    };
    const QString title = QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="400"><Chart name="Big" x="0" y="0" w="700" h="400" dataset="frxPoints">%1</Chart></Band>)")
                              .arg(QStringLiteral(R"(<Series kind="line" field="V"/>)").repeated(4));
    struct Case
    {
        const char *what;
        QString bands;
        int records, points;
        QString outcome;
        int smallDrawn;
    };
    const Case cases[] = {
        {"two charts a record over 10 records", MasterBand(small(QStringLiteral("A"), 0) + small(QStringLiteral("B"), 200)), 10, 12,
         QStringLiteral("1 pages"), 20},
        {"two charts a record over 11 records", MasterBand(small(QStringLiteral("A"), 0) + small(QStringLiteral("B"), 200)), 11, 12,
         kChartRefusal.arg(QStringLiteral("A")), 0},
        {"a title's chart, then one a record over 4 records", title + MasterBand(small(QStringLiteral("A"), 0)), 4, 2000,
         QStringLiteral("1 pages"), 4},
        {"a title's chart, then one a record over 5 records", title + MasterBand(small(QStringLiteral("A"), 0)), 5, 2000,
         kChartRefusal.arg(QStringLiteral("A")), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int drawn = 0;
        BudgetRun run{Page(c.bands), c.records, 0, 0, c.points};
        run.beforePrint = [&drawn](rpt::ReportObject &object) { drawn += object.name == QLatin1String("A") || object.name == QLatin1String("B"); };
        EXPECT_EQ(Outcome(run), c.outcome);
        EXPECT_EQ(drawn, c.smallDrawn);
    }
}

// A band of a page of its own over more records than a report has pages is refused at the page
// past the bound.
TEST(ReportBudget, PagesPastTheBoundAreRefused)
{
    const QString band = MasterBand(QStringLiteral(R"(<Memo name="M" x="0" y="0" w="200" h="20">[frxMaster."K"]</Memo>)"),
                                    QStringLiteral("newPage=\"1\""));
    EXPECT_EQ(Outcome({Page(band), 10000}), QStringLiteral("10000 pages"));
    EXPECT_EQ(Outcome({Page(band), 10001}), QStringLiteral("Báo cáo dài hơn 10000 trang: quá nhiều để in."));
}

// count memos of the text given in one band, side by side.
QString Memos(int count, const QString &text)
{
    QString objects;
    for (int i = 0; i < count; ++i)
        objects += QStringLiteral(R"(<Memo name="M%1" x="%2" y="0" w="5" h="5">%3</Memo>)").arg(i).arg(i % 100 * 7).arg(text);
    return objects;
}

const QString kPageItemsRefusal = QStringLiteral("Một trang của báo cáo in hơn 50000 đối tượng (đến dải \"%1\"): quá nhiều để in.");
const QString kItemsRefusal = QStringLiteral("Báo cáo in hơn 1500000 đối tượng cộng lại (đến đối tượng \"%1\", tính mỗi lần nó được in): quá nhiều để in.");
const QString kTextRefusal = QStringLiteral("Chữ của các đối tượng báo cáo in cần hơn 128 MB bộ nhớ cộng lại (đến đối tượng \"%1\", tính mỗi lần nó được in): quá nhiều để in.");

// The texts of every print of every memo count together: a memo of 1,000,000 characters holds
// 2,000,000 bytes a print, and 128 MB (134,217,728 bytes) holds 67 prints (134,000,000) but
// not 68. 17 bands of 60 units to a page: 67 bands on 4 pages. A memo of 1.9 MB in a data band
// over 1,000 records once took gigabytes.
TEST(ReportBudget, PrintedTextsCountOverEveryRecord)
{
    const QString million = QString(1'000'000, u'a');
    EXPECT_EQ(Outcome({Page(MasterBand(Memos(1, million))), 67}), QStringLiteral("4 pages"));
    EXPECT_EQ(Outcome({Page(MasterBand(Memos(1, million))), 68}), kTextRefusal.arg(QStringLiteral("M0")));
    ExpectInChild("a memo of 1.9 MB and a field over 1,000 records",
                  {Page(MasterBand(Memos(1, QString(1'900'000, u'x') + QStringLiteral("[frxMaster.\"K\"]")))), 1000},
                  kTextRefusal.arg(QStringLiteral("M0")));
}

// Every print of every object counts, the page's and the report's: a band of no height lays all
// its records on one page, and 100 memos over 500 records are 50,000 objects there, the most, one
// more record past it (its band, "D"). 900 memos and 100 check boxes in a band of 60 units print
// 17,000 objects to a page; 1,500 records are 1,500,000 objects, the most a report prints, and the record after
// is past it: refused with the objects held, about 170 bytes each (255 MB), under 300 MB.
TEST(ReportBudget, PrintedObjectsCountOverEveryRecordAndPage)
{
    const QString flat = QStringLiteral(R"(<Band kind="MasterData" name="D" height="0" dataset="frxMaster">%1</Band>)").arg(Memos(100, QStringLiteral("1")));
    EXPECT_EQ(Outcome({Page(flat), 500}), QStringLiteral("1 pages"));
    EXPECT_EQ(Outcome({Page(flat), 501}), kPageItemsRefusal.arg(QStringLiteral("D")));
    ExpectInChild("100 memos over 100,000 records on one page", {Page(flat), 100'000}, kPageItemsRefusal.arg(QStringLiteral("D")));
    // A tenth of them check boxes: every object counts, not only memos (900 memos alone over
    // 1,501 records would be 1,350,900).
    QString boxes;
    for (int i = 0; i < 100; ++i)
        boxes += QStringLiteral(R"(<CheckBox name="K%1" x="%2" y="10" w="5" h="5" expression="1"/>)").arg(i).arg(i % 100 * 7);
    const QString wide = MasterBand(Memos(900, QStringLiteral("1")) + boxes);
    ExpectInChild("900 memos and 100 check boxes over 1,501 records", {Page(wide), 1501}, kItemsRefusal.arg(QStringLiteral("M0")));
}

// A PNG of noise, which packs to about its pixels' bytes: side × side × 3.
void NoisePng(const QString &path, int side)
{
    QImage image(side, side, QImage::Format_RGB888);
    quint32 state = 2463534242u + quint32(side);
    for (int y = 0; y < side; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < side * 3; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            line[x] = uchar(state);
        }
    }
    ASSERT_TRUE(image.save(path, "PNG"));
}

// A picture file is read once, however its name is spelled, and its bytes count into the
// pictures' budget: here 10 MB, and files of about 4 MB (1,150² × 3 = 3.97 MB) decoded to 30 × 30
// pixels. Three spellings of one file take its bytes once, and so does another size of it; a third
// distinct file passes the budget.
TEST(ReportBudget, PictureFilesAreReadOnceAndCountTheirBytes)
{
    QTemporaryDir folder;
    for (const char *name : {"a.png", "b.png", "c.png"})
        NoisePng(folder.filePath(QString::fromLatin1(name)), 1150);
    ASSERT_GT(QFileInfo(folder.filePath(QStringLiteral("a.png"))).size(), 3'900'000);
    rpt::ReportPictures pictures({folder.path()}, qint64(10) << 20);
    const QImage first = pictures.FromFile(QStringLiteral("a.png"), QSizeF(10, 10), true, QStringLiteral("P1"));
    for (const QString &spelling : {QStringLiteral("./a.png"), QStringLiteral(".//a.png"), QStringLiteral("sub/../a.png")}) {
        if (spelling.startsWith(u's'))
            ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        EXPECT_EQ(pictures.FromFile(spelling, QSizeF(10, 10), true, QStringLiteral("P2")).cacheKey(), first.cacheKey()) << spelling.toStdString();
    }
    EXPECT_EQ(pictures.FromFile(QStringLiteral("b.png"), QSizeF(10, 10), true, QStringLiteral("P3")).size(), QSize(30, 30));
    // Another size of a file read already reads it again, but its bytes count once: 8 MB still.
    EXPECT_EQ(pictures.FromFile(QStringLiteral("a.png"), QSizeF(20, 20), true, QStringLiteral("P5")).size(), QSize(60, 60));
    try {
        pictures.FromFile(QStringLiteral("c.png"), QSizeF(10, 10), true, QStringLiteral("P4"));
        ADD_FAILURE() << "the third file passed the budget";
    } catch (const qor::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Các tệp ảnh và các ảnh của mẫu in cần hơn 10 MB bộ nhớ: quá nhiều để in (đến tệp \"c.png\" của đối tượng \"P4\")."));
    }
}

// The picture files a template names are weighed before any is read: seven files of 40 MB
// (7 × 40 = 280 MB) are past the 256 MB of the pictures' budget, and the report is refused at
// once naming the seventh, instead of after six were decoded; six (240 MB), or one file named
// seven times, pass the weighing and go on to be read (here they are no pictures, and the first
// is refused as unreadable).
TEST(ReportBudget, PictureFilesPastTheBudgetTogetherAreRefusedBeforeAnyIsRead)
{
    QTemporaryDir folder;
    for (int i = 1; i <= 7; ++i) {
        QFile file(folder.filePath(QStringLiteral("p%1.png").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(40) << 20));
    }
    const auto pictures = [&](int count, bool oneFile) {
        QString objects;
        for (int i = 1; i <= count; ++i)
            objects += QStringLiteral(R"(<Picture name="P%1" x="0" y="0" w="100" h="100" file="p%2.png"/>)").arg(i).arg(oneFile ? 1 : i);
        BudgetRun run{Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="600">%1</Band>)").arg(objects))};
        run.folder = folder.path();
        return Outcome(run);
    };
    EXPECT_EQ(pictures(7, false), QStringLiteral("Các tệp ảnh và các ảnh của mẫu in cần hơn 256 MB bộ nhớ: quá nhiều để in (đến tệp \"p7.png\" của đối tượng \"P7\")."));
    EXPECT_TRUE(pictures(6, false).contains(QStringLiteral("\"P1\""))) << pictures(6, false).toStdString();
    EXPECT_TRUE(pictures(7, true).contains(QStringLiteral("\"P1\""))) << pictures(7, true).toStdString();
    EXPECT_FALSE(pictures(6, false).contains(QStringLiteral("256 MB")));
}

// Six picture files of about 40 MB (3,650² × 3 = 39.97 MB of noise each), printed at 100 × 100
// units (300 × 300 pixels, 0.36 MB kept each): their bytes are held one file at a time while it
// is decoded, so the report grows by one file and at most its whole picture (40 + 53 MB at 4 bytes
// a pixel), not
// by the six files held until the report is laid out (6 × 40 = 240 MB beside the picture).
TEST(ReportBudget, SixLargePictureFilesAreHeldOneAtATime)
{
    QTemporaryDir folder;
    NoisePng(folder.filePath(QStringLiteral("p1.png")), 3650);
    ASSERT_GT(QFileInfo(folder.filePath(QStringLiteral("p1.png"))).size(), 39'000'000);
    QString objects;
    for (int i = 1; i <= 6; ++i) {
        if (i > 1) {
            // The same picture, each file's bytes its own (a PNG reader reads nothing after its end).
            const QString copy = folder.filePath(QStringLiteral("p%1.png").arg(i));
            ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("p1.png")), copy));
            QFile file(copy);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(QByteArray(i, 'x'));
        }
        objects += QStringLiteral(R"(<Picture name="P%1" x="0" y="%2" w="100" h="100" file="p%1.png"/>)").arg(i).arg((i - 1) * 100);
    }
    BudgetRun run{Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="600">%1</Band>)").arg(objects))};
    run.folder = folder.path();
    ExpectInChild("six picture files of 40 MB", run, QStringLiteral("1 pages"), qint64(140) << 20);
}

// 120 pictures naming one PNG of about 60 MB (4,500² × 3 = 60.75 MB), spelled three ways: once
// more than a gigabyte, now the file's bytes once and its picture decoded once.
TEST(ReportBudget, ManyPicturesOfOneLargeFileStayWithinTheBound)
{
    QTemporaryDir folder;
    NoisePng(folder.filePath(QStringLiteral("a.png")), 4500);
    ASSERT_GT(QFileInfo(folder.filePath(QStringLiteral("a.png"))).size(), 60'000'000);
    const QString spellings[] = {QStringLiteral("a.png"), QStringLiteral("./a.png"), QStringLiteral(".//a.png")};
    QString objects;
    for (int i = 0; i < 120; ++i)
        objects += QStringLiteral(R"(<Picture name="P%1" x="%2" y="%2" w="300" h="300" file="%3"/>)").arg(i).arg(i % 50 * 5).arg(spellings[i % 3]);
    BudgetRun run{Page(QStringLiteral(R"(<Band kind="ReportTitle" name="T" height="600">%1</Band>)").arg(objects))};
    run.folder = folder.path();
    ExpectInChild("120 pictures of one 60 MB PNG", run, QStringLiteral("1 pages"));
}

} // namespace report_budget_test
