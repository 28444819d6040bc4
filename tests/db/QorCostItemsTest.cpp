#include "db/QorCostItems.h"

#include "CostFixture.h"

#include <gtest/gtest.h>

using qortest::CostFixture;
using qortest::LineKind;
using qortest::CostLine;

namespace {

TQorDecimal dec(const char *text) { return TQorDecimal::Parse(QString::fromLatin1(text)); }

class QorCostItemsTest : public CostFixture
{
protected:
    struct Found
    {
        QString batches; // "voucher:qty@cost" joined by " "
        QString total;
        int count = 0;
    };

    Found find(int method, int item, const char *needed, const QString &date, int stock = 0, int location = 0,
               const QString &package = QString(), int voucher = 0)
    {
        TQorDecimal total;
        Found f;
        TCostItemInfoArray items;
        GetCostItems(cnn, 1, voucher, Date(date), method, item, dec(needed), total, f.count, stock, location, package,
                     items);
        QStringList parts;
        for (const TCostItemInfo &b : items) {
            QString s = QStringLiteral("%1:%2@%3").arg(b.FROM_INVOICEHEADER_ID).arg(b.QTY.ToString(), b.COST.ToString());
            if (method == 4)
                s = (b.PACKAGE.isEmpty() ? QStringLiteral("-") : b.PACKAGE) + u'/' + QString::number(b.LOCATION_ID)
                    + u'=' + b.QTY.ToString() + u'/' + b.ONHAND.ToString();
            parts << s;
        }
        f.batches = parts.join(u' ');
        f.total = total.ToString();
        EXPECT_EQ(f.count, int(items.size()));
        return f;
    }

    // A cost item saying that issue line `line` of voucher `voucher` took `qty` from receipt voucher `from`.
    static void took(int from, int item, const char *qty, const char *cost, int voucher, int line)
    {
        Exec(QStringLiteral("INSERT INTO tblcositems (FROM_INVOICEHEADER_ID, ITEM_ID, QTY, UNITCOST, INVOICEHEADER_ID, "
                            "STOCKRECEIVE_ID) VALUES (%1, %2, %3, %4, %5, %6)")
                 .arg(from)
                 .arg(item)
                 .arg(QString::fromLatin1(qty), QString::fromLatin1(cost))
                 .arg(voucher)
                 .arg(line));
    }
};

} // namespace

TEST_F(QorCostItemsTest, ReceiptsUpToTheIssueGoFirstThenLaterOnesInDateOrder)
{
    AddItem(1, 2);
    // Entered in another order than posted: the later receipt has the lower IDs.
    AddVoucher(10, QStringLiteral("2024-03-05"));
    AddLine({.ID = 105, .Voucher = 10, .Item = 1, .Qty = "10", .UnitCost = "200"});
    AddVoucher(20, QStringLiteral("2024-03-01"));
    AddLine({.ID = 205, .Voucher = 20, .Item = 1, .Qty = "10", .UnitCost = "100"});
    // Posted after the issue: taken only for what the earlier ones cannot cover.
    AddVoucher(5, QStringLiteral("2024-03-10"));
    AddLine({.ID = 55, .Voucher = 5, .Item = 1, .Qty = "10", .UnitCost = "999"});

    const QString issueDate = QStringLiteral("2024-03-06");
    Found f = find(2, 1, "12", issueDate);
    EXPECT_EQ(f.batches, QStringLiteral("20:10@100 10:2@200"));
    EXPECT_EQ(f.total, QStringLiteral("1400"));
    f = find(3, 1, "12", issueDate);
    EXPECT_EQ(f.batches, QStringLiteral("10:10@200 20:2@100"));
    EXPECT_EQ(f.total, QStringLiteral("2200"));
    // More than there is up to the issue: the later receipt fills the rest, in either method.
    f = find(2, 1, "25", issueDate);
    EXPECT_EQ(f.batches, QStringLiteral("20:10@100 10:10@200 5:5@999"));
    EXPECT_EQ(f.total, QStringLiteral("7995"));
    EXPECT_EQ(find(3, 1, "25", issueDate).batches, QStringLiteral("10:10@200 20:10@100 5:5@999"));
    // More than there is at all: every batch, the cost of what they cover.
    f = find(3, 1, "40", issueDate);
    EXPECT_EQ(f.count, 3);
    EXPECT_EQ(f.total, QStringLiteral("12990"));
    // Nothing needed: the first batch with nothing taken, the total its cost per base unit.
    f = find(2, 1, "0", issueDate);
    EXPECT_EQ(f.batches, QStringLiteral("20:0@100"));
    EXPECT_EQ(f.total, QStringLiteral("100"));
    // On the later receipt's date it is a batch too.
    EXPECT_EQ(find(3, 1, "1", QStringLiteral("2024-03-10")).batches, QStringLiteral("5:1@999"));
    // Before every receipt: the earliest later one, whatever the method.
    EXPECT_EQ(find(3, 1, "1", QStringLiteral("2024-02-28")).batches, QStringLiteral("20:1@100"));
    // An item with no receipt: nothing.
    f = find(2, 2, "1", issueDate);
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(f.total, QStringLiteral("0"));
}

TEST_F(QorCostItemsTest, SamePostingDateGoesByVoucherID)
{
    AddItem(1, 2);
    AddVoucher(9, QStringLiteral("2024-04-01"));
    AddLine({.ID = 1, .Voucher = 9, .Item = 1, .Qty = "5", .UnitCost = "90"});
    AddVoucher(7, QStringLiteral("2024-04-01"));
    AddLine({.ID = 2, .Voucher = 7, .Item = 1, .Qty = "5", .UnitCost = "70"});
    EXPECT_EQ(find(2, 1, "6", QStringLiteral("2024-04-02")).batches, QStringLiteral("7:5@70 9:1@90"));
    EXPECT_EQ(find(3, 1, "6", QStringLiteral("2024-04-02")).batches, QStringLiteral("9:5@90 7:1@70"));
}

TEST_F(QorCostItemsTest, CostsArePerBaseUnitAndAmountsExact)
{
    AddItem(1, 2);
    AddUnit(1, 2, QStringLiteral("12"));
    AddUnit(1, 3, QStringLiteral("3"));
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.Voucher = 1, .Item = 1, .Qty = "1", .UnitCost = "120000", .Unit = 2});
    AddVoucher(2, QStringLiteral("2024-01-02"));
    AddLine({.Voucher = 2, .Item = 1, .Qty = "1", .UnitCost = "100000", .Unit = 3});
    Found f = find(2, 1, "15", QStringLiteral("2024-01-05"));
    EXPECT_EQ(f.batches, QStringLiteral("1:12@10000 2:3@33333.333333333"));
    // Three thirds of 100,000 are 100,000.
    EXPECT_EQ(f.total, QStringLiteral("220000"));
}

TEST_F(QorCostItemsTest, WhatEarlierIssuesTookIsLaidOnTheReceiptLines)
{
    AddItem(1, 2);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 11, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "100"});
    AddLine({.ID = 12, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "200"});
    AddVoucher(2, QStringLiteral("2024-01-02"));
    AddLine({.ID = 21, .Voucher = 2, .Item = 1, .Qty = "10", .UnitCost = "300"});
    AddVoucher(3, QStringLiteral("2024-01-03"));
    AddLine({.ID = 31, .Voucher = 3, .Item = 1, .Kind = LineKind::Issue, .Qty = "12"});
    took(1, 1, "12", "100", 3, 31);

    // 12 of voucher 1's 20 are gone: the first line wholly, 2 of the second. Counted once, not
    // once per line of the voucher.
    EXPECT_EQ(find(2, 1, "10", QStringLiteral("2024-01-04")).batches, QStringLiteral("1:8@200 2:2@300"));

    // A voucher taken wholly gives no batch.
    took(1, 1, "8", "200", 3, 31);
    EXPECT_EQ(find(2, 1, "1", QStringLiteral("2024-01-04")).batches, QStringLiteral("2:1@300"));

    // An issue that no longer counts gives its goods back.
    Exec(QStringLiteral("UPDATE tblstockreceive SET FLAT = 2 WHERE ID = 31"));
    EXPECT_EQ(find(2, 1, "1", QStringLiteral("2024-01-04")).batches, QStringLiteral("1:1@100"));
}

TEST_F(QorCostItemsTest, OnlyApprovedVouchersCountWhileApprovalIsOn)
{
    AddItem(1, 2);
    AddVoucher(1, QStringLiteral("2024-01-01"), 2, 1);
    AddLine({.Voucher = 1, .Item = 1, .Qty = "5", .UnitCost = "50"});
    AddVoucher(2, QStringLiteral("2024-01-02"));
    AddLine({.Voucher = 2, .Item = 1, .Qty = "5", .UnitCost = "60"});
    EXPECT_EQ(find(2, 1, "1", QStringLiteral("2024-01-03")).batches, QStringLiteral("2:1@60"));
    UseTransApproval = false;
    EXPECT_EQ(find(2, 1, "1", QStringLiteral("2024-01-03")).batches, QStringLiteral("1:1@50"));
}

TEST_F(QorCostItemsTest, PackageBatchesByExpiryPackageStockAndLocation)
{
    AddItem(3, 4);
    // Inserted out of expiry order.
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.Voucher = 1, .Item = 3, .Qty = "10", .UnitCost = "30", .Expiry = "2025-03-01"}); // no package
    AddLine({.Voucher = 1, .Item = 3, .Qty = "10", .UnitCost = "20", .Package = "B", .Expiry = "2025-02-01",
             .Location = 1});
    AddLine({.Voucher = 1, .Item = 3, .Qty = "10", .UnitCost = "10", .Package = "A", .Expiry = "2025-01-10",
             .Location = 2});
    AddLine({.Voucher = 1, .Item = 3, .Qty = "10", .UnitCost = "11", .Package = "A", .Expiry = "2025-01-10",
             .Location = 1});
    AddVoucher(2, QStringLiteral("2024-01-05"));
    AddLine({.Voucher = 2, .Item = 3, .Kind = LineKind::Issue, .Qty = "4"});                        // no package
    AddLine({.Voucher = 2, .Item = 3, .Kind = LineKind::Issue, .Qty = "3", .Package = "A", .Location = 1});

    const QString date = QStringLiteral("2024-01-06");
    // The same package in two locations is two batches; the issues without package come off
    // the batch without package.
    Found f = find(4, 3, "100", date);
    EXPECT_EQ(f.batches, QStringLiteral("A/1=7/7 A/2=10/10 B/1=10/10 -/0=6/6"));
    EXPECT_EQ(f.total, QString::number(7 * 11 + 10 * 10 + 10 * 20 + 6 * 30));
    // Only the batches needed are read.
    f = find(4, 3, "15", date);
    EXPECT_EQ(f.batches, QStringLiteral("A/1=7/7 A/2=8/10"));
    EXPECT_EQ(f.total, QString::number(7 * 11 + 8 * 10));
    // Narrowed by location and by package pattern.
    EXPECT_EQ(find(4, 3, "100", date, 0, 2).batches, QStringLiteral("A/2=10/10"));
    EXPECT_EQ(find(4, 3, "100", date, 0, 0, QStringLiteral("B")).batches, QStringLiteral("B/1=10/10"));
    EXPECT_EQ(find(4, 3, "100", date, 0, 0, QStringLiteral("x' OR '1'='1")).count, 0);
    // Nothing needed: the first batch, nothing taken.
    EXPECT_EQ(find(4, 3, "0", date).batches, QStringLiteral("A/1=0/7"));
    // Before the issues the batches are whole; another stock has none.
    EXPECT_EQ(find(4, 3, "100", QStringLiteral("2024-01-02")).batches,
              QStringLiteral("A/1=10/10 A/2=10/10 B/1=10/10 -/0=10/10"));
    EXPECT_EQ(find(4, 3, "100", date, 2).count, 0);
}

// A purchase line keeps the goods' price in its amount and their cost in its unit cost, with the
// header's discount, the import tax and the transport spread onto it: a lot costs what its lines
// cost, as the other methods take them. Lot A: 10 bought at 100 with 5 of import tax and 2 of
// transport a unit (cost 107, amount 1,000), 5 at 110 less 5 of header discount a unit (cost 105,
// amount 550), 2 boxes of 12 at 1,200 plus 24 of transport a box (cost 1,224, amount 2,400, the
// box at 1,224 / 12 = 102 a unit); lot B: 4 at 50 with nothing spread (cost 50, amount 200).
TEST_F(QorCostItemsTest, ALotCostsWhatItsLinesCostWithWhatWasSpreadOntoThem)
{
    AddItem(3, 4);
    AddUnit(3, 2, QStringLiteral("12"));
    AddVoucher(1, QStringLiteral("2024-01-01"));
    const int tax = AddLine({.Voucher = 1, .Item = 3, .Qty = "10", .UnitCost = "107", .Package = "A", .Expiry = "2025-01-01"});
    const int discount = AddLine({.Voucher = 1, .Item = 3, .Qty = "5", .UnitCost = "105", .Package = "A", .Expiry = "2025-01-01"});
    const int box = AddLine({.Voucher = 1, .Item = 3, .Qty = "2", .UnitCost = "1224", .Unit = 2, .Package = "A",
                             .Expiry = "2025-01-01"});
    AddLine({.Voucher = 1, .Item = 3, .Qty = "4", .UnitCost = "50", .Package = "B", .Expiry = "2025-06-01"});
    Exec(QStringLiteral("UPDATE tblstockreceive SET AMOUNT = CASE ID WHEN %1 THEN 1000 WHEN %2 THEN 550 ELSE 2400 END, "
                        "AMOUNT2 = AMOUNT WHERE ID IN (%1, %2, %3)")
             .arg(tax)
             .arg(discount)
             .arg(box));
    const QString date = QStringLiteral("2024-01-02");
    // Lot A: 10 + 5 + 24 = 39 units costing 1,070 + 525 + 2,448 = 4,043; 13 of them cost
    // 13 × 4,043 / 39 = 1,347.666666667 (the lot's cost a unit, 4,043 / 39 = 103.666666667).
    Found f = find(4, 3, "13", date);
    EXPECT_EQ(f.batches, QStringLiteral("A/0=13/39"));
    EXPECT_EQ(f.total, QStringLiteral("1347.666666667"));
    // All of A and 2 of B: 4,043 + 2 × 50 = 4,143.
    f = find(4, 3, "41", date);
    EXPECT_EQ(f.batches, QStringLiteral("A/0=39/39 B/0=2/4"));
    EXPECT_EQ(f.total, QStringLiteral("4143"));
}

TEST_F(QorCostItemsTest, ALotNumberMatchesOnlyItselfWhateverCharactersItHolds)
{
    AddItem(3, 4);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    int cost = 0;
    for (const char *lot : {"A_1", "AB1", "5%", "50", "L\\1", "L1", "L\\\\1", "%"})
        AddLine({.Voucher = 1, .Item = 3, .Qty = "10", .UnitCost = QString::number(cost += 10),
                 .Package = QString::fromLatin1(lot)});
    const struct
    {
        const char *lot;
        const char *batches;
    } cases[] = {
        {"A_1", "A_1/0=10/10"}, {"AB1", "AB1/0=10/10"}, {"5%", "5%/0=10/10"}, {"50", "50/0=10/10"},
        {"L\\1", "L\\1/0=10/10"}, {"L1", "L1/0=10/10"}, {"L\\\\1", "L\\\\1/0=10/10"}, {"%", "%/0=10/10"},
        {"_", ""}, {"A%", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lot);
        EXPECT_EQ(find(4, 3, "100", QStringLiteral("2024-01-02"), 0, 0, QString::fromLatin1(c.lot)).batches,
                  QString::fromLatin1(c.batches));
    }
}

TEST_F(QorCostItemsTest, MovingAverageReadsTheLastRunningBalanceBeforeTheIssue)
{
    AddItem(1, 1);
    AddUnit(1, 2, QStringLiteral("12"));
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 1, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "100", .QtyBalance = "10", .CostBalance = "100"});
    // Same date, voucher 3 has the lower screen type: voucher 2's line is the later one.
    AddVoucher(3, QStringLiteral("2024-01-02"), 1);
    AddLine({.ID = 3, .Voucher = 3, .Item = 1, .Qty = "5", .UnitCost = "160", .QtyBalance = "15", .CostBalance = "120"});
    AddVoucher(2, QStringLiteral("2024-01-02"), 6);
    AddLine({.ID = 2, .Voucher = 2, .Item = 1, .Kind = LineKind::Issue, .Qty = "1", .QtyBalance = "14",
             .CostBalance = "120"});

    Found f = find(1, 1, "0", QStringLiteral("2024-01-03"));
    EXPECT_EQ(f.batches, QStringLiteral("2:14@120"));
    EXPECT_EQ(f.total, QStringLiteral("1680"));
    // The issuing voucher and those entered after it are left out.
    EXPECT_EQ(find(1, 1, "0", QStringLiteral("2024-01-03"), 0, 0, QString(), 2).batches, QStringLiteral("1:10@100"));
    // A line whose balance was never stored stands for itself, in base units.
    AddVoucher(4, QStringLiteral("2024-01-04"));
    AddLine({.ID = 4, .Voucher = 4, .Item = 1, .Qty = "2", .UnitCost = "1200", .Unit = 2});
    EXPECT_EQ(find(1, 1, "0", QStringLiteral("2024-01-04")).batches, QStringLiteral("4:24@100"));
    EXPECT_EQ(find(1, 1, "0", QStringLiteral("2023-12-31")).count, 0);
    EXPECT_EQ(find(9, 1, "5", QStringLiteral("2024-01-04")).count, 0); // no such method
}

TEST_F(QorCostItemsTest, InsertAndDeleteCostItems)
{
    AddItem(1, 2);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddVoucher(5, QStringLiteral("2024-02-01"));
    AddVoucher(6, QStringLiteral("2024-02-02"));
    AddLine({.ID = 51, .Voucher = 5, .Item = 1, .Kind = LineKind::Issue, .Qty = "3"});
    AddLine({.ID = 61, .Voucher = 6, .Item = 1, .Kind = LineKind::Issue, .Qty = "4"});
    AddLine({.ID = 62, .Voucher = 6, .Item = 1, .Kind = LineKind::Issue, .Qty = "5"});

    TCostItemInfoArray batches(3);
    batches[0].FROM_INVOICEHEADER_ID = 1;
    batches[0].QTY = dec("2");
    batches[0].COST = dec("10.5");
    batches[1].FROM_INVOICEHEADER_ID = 1;
    batches[1].COST = dec("11"); // nothing taken: written with the line's quantity
    EXPECT_EQ(InsertCostItems(cnn, 5, 51, Date("2024-02-01"), 1, dec("3"), batches, 2, false), 2);
    EXPECT_EQ(CostItemsOf(51), QStringLiteral("1:2@10.5 1:3@11"));
    EXPECT_EQ(InsertCostItems(cnn, 6, 61, Date("2024-02-02"), 1, dec("4"), batches, 1, false), 1);
    EXPECT_EQ(InsertCostItems(cnn, 6, 62, Date("2024-02-02"), 1, dec("5"), batches, 1, false), 1);
    EXPECT_EQ(InsertCostItems(cnn, 6, 62, Date("2024-02-02"), 1, dec("5"), batches, 0, false), 0);

    // Item 0 deletes nothing; otherwise from the voucher, date and line on.
    EXPECT_EQ(DeleteCostItems(cnn, 5, 0, Date("2024-01-01"), 0), 0);
    EXPECT_EQ(DeleteCostItems(cnn, 6, 1, Date("2024-01-01"), 62), 1);
    EXPECT_EQ(CostItemsOf(61), QStringLiteral("1:2@10.5"));
    // Delete-first replaces the line's items.
    EXPECT_EQ(InsertCostItems(cnn, 6, 61, Date("2024-02-02"), 1, dec("4"), batches, 2, true), 2);
    EXPECT_EQ(CostItemsOf(61), QStringLiteral("1:2@10.5 1:4@11"));
    EXPECT_EQ(CostItemsOf(51), QStringLiteral("1:2@10.5 1:3@11"));
}

TEST_F(QorCostItemsTest, LastCostBalanceComesFromTheLatestReceiptLine)
{
    AddItem(1, 1);
    AddItem(2, 1);
    AddVoucher(1, QStringLiteral("2024-01-01"));
    AddLine({.ID = 7, .Voucher = 1, .Item = 1, .Qty = "10", .UnitCost = "100", .QtyBalance = "10", .CostBalance = "100"});
    AddVoucher(2, QStringLiteral("2024-01-05"));
    AddLine({.ID = 3, .Voucher = 2, .Item = 1, .Qty = "10", .UnitCost = "200", .QtyBalance = "20", .CostBalance = "150"});
    AddLine({.ID = 4, .Voucher = 2, .Item = 2, .Qty = "1", .UnitCost = "5", .QtyBalance = "1", .CostBalance = "5"});
    AddVoucher(3, QStringLiteral("2024-01-09"));
    AddLine({.ID = 9, .Voucher = 3, .Item = 1, .Qty = "20", .UnitCost = "300", .QtyBalance = "40", .CostBalance = "225"});

    auto balances = [&](const QString &date, int item) {
        auto rows = Admin().Query(GetLastCostBalance(cnn, 1, Date(date), item) + QStringLiteral(" ORDER BY 1"));
        QStringList out;
        for (rows->First(); !rows->Eof(); rows->Next())
            out << QStringLiteral("%1:%2@%3")
                       .arg(rows->FieldByName(QStringLiteral("ITEM_ID")).AsInteger())
                       .arg(TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("QTY_BALANCE")).Value()).ToString(),
                            TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("COST_BALANCE")).Value()).ToString());
        return out.join(u' ');
    };
    EXPECT_EQ(balances(QStringLiteral("2024-01-06"), 0), QStringLiteral("1:20@150 2:1@5"));
    EXPECT_EQ(balances(QStringLiteral("2024-01-31"), 1), QStringLiteral("1:40@225"));

    // Another company of the database posts later in the same period: each company reads its
    // own latest line.
    AddVoucher(4, QStringLiteral("2024-01-20"));
    AddLine({.ID = 20, .Voucher = 4, .Item = 1, .Qty = "1", .UnitCost = "7", .QtyBalance = "1", .CostBalance = "7"});
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET COMPANY_ID = 2 WHERE ID = 4"));
    EXPECT_EQ(balances(QStringLiteral("2024-01-31"), 0), QStringLiteral("1:40@225 2:1@5"));
    CurrentCompanyID = 2;
    EXPECT_EQ(balances(QStringLiteral("2024-01-31"), 0), QStringLiteral("1:1@7"));
}
