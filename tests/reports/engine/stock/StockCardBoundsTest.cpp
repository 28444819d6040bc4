// The stock card where the order its lines are read in could show: the period's first moment and
// the last second before it, two lines of one voucher in two stores stored against their order,
// and a voucher of another period. The balances are worked out by hand from the vouchers.
#include "StockReportFixture.h"

namespace qortest {
namespace {

class StockCardBoundsTest : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblstock (ID, CODE, NAME) VALUES (7001, 'KHO2', 'Kho Thủ Đức')"));
        AddItem(1, QStringLiteral("K-01"), QStringLiteral("Kệ"));
        // Before February: 5 in at 200, then 1 out at 200 in the last second of January.
        AddVoucher(30, QStringLiteral("2025-01-15"));
        AddLine(300, 30, 1, Kind::Receipt, QStringLiteral("5"), QStringLiteral("200"));
        AddVoucher(31, QStringLiteral("2025-01-31 23:59:59"));
        AddLine(310, 31, 1, Kind::Issue, QStringLiteral("1"), QStringLiteral("200"));
        // At the period's first moment: one voucher, 3 in at 210 to the template's store, 2 out
        // at 200 from the second store; the line IDs settle their order (321 before 322).
        AddVoucher(32, QStringLiteral("2025-02-01 00:00:00"));
        AddLine(322, 32, 1, Kind::Receipt, QStringLiteral("3"), QStringLiteral("210"));
        AddLine(321, 32, 1, Kind::Issue, QStringLiteral("2"), QStringLiteral("200"), QStringLiteral("0"), 1, 7001);
        // Another period's voucher inside February's dates: never counted.
        AddVoucherOf(33, QStringLiteral("2025-02-10"), 1, 2);
        AddLine(330, 33, 1, Kind::Receipt, QStringLiteral("100"), QStringLiteral("1"));
        // Later in February, with IDs below those of every voucher and line before it.
        AddVoucher(29, QStringLiteral("2025-02-20"));
        AddLine(290, 29, 1, Kind::Receipt, QStringLiteral("1"), QStringLiteral("170"));
        // One line with an expiry date; the others have none.
        Exec(QStringLiteral("UPDATE tblstockreceive SET EXPIREDDATE = '2026-03-31' WHERE ID = 322"));
    }
};

TEST_F(StockCardBoundsTest, OpensBeforeTheFirstMomentAndRunsThroughBothStores)
{
    TQorReportVars vars = ReportDatabase::February(102, 133);
    vars.Inventory.ListIDs = QStringLiteral("1");
    vars.Inventory.ID = 1;
    const Shown shown = Preview(vars);

    // Opening: 5 - 1 = 4, worth 1000 - 200 = 800.
    EXPECT_EQ(Cell(shown.opening, 0, "QTY_TD"), "4");
    EXPECT_EQ(Cell(shown.opening, 0, "TD"), "800");
    struct Row
    {
        const char *stt, *code, *line, *qtyN, *qtyX, *qtyT, *t, *cost;
    };
    const Row expected[] = {
        // 4 - 2 = 2, 800 - 400 = 400, 400 / 2 = 200
        {"1", "CT32", "321", "0", "2", "2", "400", "200"},
        // 2 + 3 = 5, 400 + 630 = 1030, 1030 / 5 = 206
        {"2", "CT32", "322", "3", "0", "5", "1030", "206"},
        // 5 + 1 = 6, 1030 + 170 = 1200, 1200 / 6 = 200
        {"3", "CT29", "290", "1", "0", "6", "1200", "200"},
    };
    ASSERT_EQ(shown.rows.RecordCount(), 3);
    for (int r = 0; r < 3; ++r) {
        const Row &e = expected[r];
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(shown.rows, r, "STT"), e.stt);
        EXPECT_EQ(Cell(shown.rows, r, "CODE"), e.code);
        EXPECT_EQ(Cell(shown.rows, r, "STOCKRECEIVE_ID"), e.line);
        EXPECT_EQ(Cell(shown.rows, r, "QTY_N"), e.qtyN);
        EXPECT_EQ(Cell(shown.rows, r, "QTY_X"), e.qtyX);
        EXPECT_EQ(Cell(shown.rows, r, "QTY_T"), e.qtyT);
        EXPECT_EQ(Cell(shown.rows, r, "T"), e.t);
        EXPECT_EQ(Cell(shown.rows, r, "COST_BALANCE"), e.cost);
    }
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("QTY_BALANCE"))), "6");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("AMOUNT_BALANCE"))), "1200");
    EXPECT_EQ(Number(shown.vars.value(QStringLiteral("COST_BALANCE"))), "200");
}

// The card with its lot and expiry columns: a line's expiry date in the template's own form, and
// nothing at all for the lines without one.
TEST_F(StockCardBoundsTest, ExpiryDatesPrintInTheirFormAndLinesWithoutOnePrintNone)
{
    TQorReportVars vars = Report(102, QStringLiteral("THEKHOLO-HSD-SOLUONG.fr3"));
    vars.Inventory.ListIDs = QStringLiteral("1");
    vars.Inventory.ID = 1;
    const QString text = PrintToPdf(vars, QStringLiteral("stock-card-expiry"));
    ASSERT_FALSE(text.isEmpty());
    const auto rowOf = [&text](const QString &AFirst) {
        for (const QString &line : text.split(u'\n')) {
            const QStringList words = line.simplified().split(u' ');
            if (words.size() > 2 && words[0] == AFirst && words[2].startsWith(QStringLiteral("CT")))
                return words;
        }
        return QStringList();
    };
    // Row 1 is line 321 (2 out, no date), row 2 line 322 (3 in, until 31 March 2026), row 3 line
    // 290 (1 in, no date).
    EXPECT_EQ(rowOf(QStringLiteral("1")), (QStringList{"1", "01/02/2025", "CT32", "Chứng", "từ", "32", "2,00", "2,00"}));
    EXPECT_EQ(rowOf(QStringLiteral("2")),
              (QStringList{"2", "01/02/2025", "CT32", "Chứng", "từ", "32", "31/03/2026", "3,00", "5,00"}));
    EXPECT_EQ(rowOf(QStringLiteral("3")), (QStringList{"3", "20/02/2025", "CT29", "Chứng", "từ", "29", "1,00", "6,00"}));
}

} // namespace
} // namespace qortest
