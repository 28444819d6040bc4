// A stock card of a hundred thousand lines in every template of the card: the row numbers reach
// six digits, the totals of quantities six, as a year's card of a busy item does, and every text
// of every page must fit its frame.
#include "StockReportFixture.h"

#include "support/LaidOutText.h"

namespace qortest {
namespace {

class LongStockCardTest : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        AddItem(3, QStringLiteral("GAO-01"), QStringLiteral("Gạo"));
        AddVoucher(40, QStringLiteral("2025-02-10"));
        // 100,000 lines, in turn a receipt and an issue of 9.99 at 10: the last row is number
        // 100000, the receipts and the issues add up to 50,000 × 9.99 = 499,500.00 each
        // (4,995,000 in money), and the balance runs 9.99, 0, 9.99, 0 ... down to 0.
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                            "STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS) "
                            "SELECT 400000 + seq, 40, 3, 1, 9.99, 10, 99.9, 6, IF(seq % 2 = 1, 6, 10), IF(seq % 2 = 1, 4, 6), 0 "
                            "FROM seq_1_to_100000"));
    }
};

TEST_F(LongStockCardTest, SixDigitRowNumbersPrintWholeInEveryTemplate)
{
    for (const char *file : {"QorTHEKHO.fr3", "QorTHEKHO-TT2.fr3", "QorTHEKHO-TT3.fr3", "THEKHOLO-HSD-SOLUONG.fr3",
                             "THEKHOLO-HSD-THANHTIEN.fr3", "THEKHO-VITRI-SOLUONG.fr3", "THEKHO-VITRI-THANHTIEN.fr3"}) {
        SCOPED_TRACE(file);
        TQorReportVars vars = Report(102, QString::fromLatin1(file));
        vars.Inventory.ListIDs = QStringLiteral("3");
        vars.Inventory.ID = 3;
        QStringList notWhole;
        QString lastNumber;
        whilePreviewed = [&] {
            const rpt::PreparedReport &pages = module->rpt.Prepared();
            notWhole = printwalk::NotPrintedWhole(pages);
            for (const rpt::PreparedPage &page : pages.pages.mid(pages.pages.size() - 2))
                for (const rpt::PreparedItem &item : page.items)
                    if (item.text == QStringLiteral("100000"))
                        lastNumber = item.text;
        };
        const Shown shown = Preview(vars);
        ASSERT_EQ(shown.rows.RecordCount(), 100000);
        EXPECT_EQ(Cell(shown.rows, 99998, "QTY_T"), "9.99");
        EXPECT_EQ(Cell(shown.rows, 99999, "QTY_T"), "0");
        EXPECT_EQ(lastNumber, QStringLiteral("100000")) << "the last row's number on the last pages";
        EXPECT_EQ(notWhole.mid(0, 4), QStringList()) << notWhole.size() << " texts not whole";
    }
}

} // namespace
} // namespace qortest
