// A long import shows on the status bar how far it is, and the window's events pass at each of
// its rows, so that it never looks hung: goods with their opening stock and receipt rows, several
// hundred rows each, through the import card's record button. The bar goes back to 0 without
// its percentage once the import is done.
#include "ImportWorkbookFixture.h"

#include "support/ProgressLog.h"

#include <QTimer>

using namespace stocktest;

namespace {

class ImportProgressTest : public ImportWorkbookFixture
{
protected:
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader;"
                            " DELETE FROM tblunitcalc WHERE ITEM_ID > 505; DELETE FROM tblinventory WHERE ID > 505"));
        ImportWorkbookFixture::TearDown();
    }
    // Runs the import of AFile while a timer of the window's own ticks, and answers the positions
    // the bar showed at the ticks.
    QList<int> runWatched(qortest::ProgressLog &ALog, const QString &AFile, TQorCardImport AKind, bool AOpening)
    {
        QList<int> seen;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] { seen << ALog.Position; });
        tick.start();
        runImportCard(AFile, AKind, AOpening, [&] {
            // What opening the workbook showed is not the import's.
            seen.clear();
            ALog.Stages.clear();
            ALog.Turns = 0;
        });
        tick.stop();
        return seen;
    }
    static void expectEndedAtZero(const qortest::ProgressLog &ALog)
    {
        EXPECT_EQ(ALog.Position, 0);
        EXPECT_FALSE(ALog.Percent);
        EXPECT_TRUE(ALog.Prefix.isEmpty());
    }
};

// 600 goods, every other one with 3 in stock: the rows as "Đang nhập dữ liệu..." with a
// percentage up to 600, then the 300 opening lines as "Đang nhập số dư đầu...".
TEST_F(ImportProgressTest, GoodsAndTheirOpeningStockShowTheirRowsMoving)
{
    QList<QVariantList> rows{kGoodsHeads};
    for (int i = 1; i <= 600; ++i)
        rows << goodsRow(QStringLiteral("HH%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Hàng thử %1").arg(i), 1000.0,
                         i % 2 ? QVariant(3.0) : QVariant());
    const QString file = workbook(QStringLiteral("hang.xlsx"), {QStringLiteral("HANGHOA"), rows});
    qortest::ProgressLog log;
    const QList<int> seen = runWatched(log, file, ciInventory, true);
    ASSERT_EQ(texts().size(), 2) << texts().join(u'|').toStdString();
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("Hệ thống đã nhập 600 đối tượng vào CSDL."))) << texts().last().toStdString();
    ASSERT_EQ(log.Stages.size(), 2);
    const auto &rowsStage = log.Stages.at(0);
    EXPECT_EQ(rowsStage.Prefix, QStringLiteral("Đang nhập dữ liệu..."));
    EXPECT_TRUE(rowsStage.Percent);
    EXPECT_EQ(rowsStage.Max, 600);
    EXPECT_EQ(rowsStage.Steps, 600);
    EXPECT_EQ(rowsStage.Highest, 600);
    EXPECT_TRUE(rowsStage.Rising);
    const auto &openingStage = log.Stages.at(1);
    EXPECT_EQ(openingStage.Prefix, QStringLiteral("Đang nhập số dư đầu..."));
    EXPECT_EQ(openingStage.Max, 300);
    EXPECT_EQ(openingStage.Highest, 299) << "positions 0 to 299";
    EXPECT_GE(log.Turns, 900);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int APosition) { return APosition > 0 && APosition < 600; }))
        << "the window's own timer ran while the rows went in";
    expectEndedAtZero(log);
}

// 1,000 receipt rows, 20 vouchers of 50 lines: "Đang nhập dữ liệu..." up to 1,000.
TEST_F(ImportProgressTest, ReceiptRowsShowTheirRowsMoving)
{
    QList<QVariantList> rows{kVoucherHeads};
    for (int i = 0; i < 1000; ++i)
        rows << receiptRow(QStringLiteral("PN%1").arg(i / 50 + 1), periodStart.addDays(2),
                           QStringLiteral("Gạo loại %1").arg(i % 20), QStringLiteral("Bao"), 2.0, 15000.0, 30000.0);
    const QString file = workbook(QStringLiteral("phieunhap.xlsx"), {QStringLiteral("PHIEUNHAP"), rows});
    qortest::ProgressLog log;
    const QList<int> seen = runWatched(log, file, ciImportNote, false);
    ASSERT_EQ(texts().size(), 1) << texts().join(u'|').toStdString();
    EXPECT_TRUE(texts().first().startsWith(QStringLiteral("Hệ thống đã nhập 20 đối tượng vào CSDL."))) << texts().first().toStdString();
    ASSERT_EQ(log.Stages.size(), 1);
    EXPECT_EQ(log.Stages.at(0).Prefix, QStringLiteral("Đang nhập dữ liệu..."));
    EXPECT_TRUE(log.Stages.at(0).Percent);
    EXPECT_EQ(log.Stages.at(0).Max, 1000);
    EXPECT_EQ(log.Stages.at(0).Highest, 1000);
    EXPECT_TRUE(log.Stages.at(0).Rising);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int APosition) { return APosition > 0 && APosition < 1000; }));
    expectEndedAtZero(log);
}

// An import stopped by a faulty row (the 700th of 1,000) leaves the bar at 0 too, and nothing
// written.
TEST_F(ImportProgressTest, AnImportStoppedByARowPutsTheBarBack)
{
    QList<QVariantList> rows{kGoodsHeads};
    for (int i = 1; i <= 1000; ++i)
        rows << goodsRow(QStringLiteral("HL%1").arg(i), QStringLiteral("Hàng lỗi %1").arg(i), i == 700 ? QVariant(QStringLiteral("một nghìn")) : QVariant(1000.0),
                         QVariant());
    const QString file = workbook(QStringLiteral("hangloi.xlsx"), {QStringLiteral("HANGHOA"), rows});
    const QString before = Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinventory")).toString();
    qortest::ProgressLog log;
    runWatched(log, file, ciInventory, false);
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("Lỗi tại dòng 701"))) << texts().last().toStdString();
    ASSERT_EQ(log.Stages.size(), 1);
    EXPECT_EQ(log.Stages.at(0).Highest, 700);
    expectEndedAtZero(log);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinventory")).toString(), before);
}

} // namespace
