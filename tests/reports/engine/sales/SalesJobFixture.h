#pragma once
// One small company's sales and jobs, shared by the printed reports' tests and the grids' tests.
//
// Sales: a sale (10 February) of 2 of item 21 for 1,000,000 at a cost of 600,000 and 1 of item 22
// (of the same name) for 150,000 at 100,000 to an individual customer; a return (5 February,
// stored after the sale) of 1 of item 21 for 500,000 at 300,000 whose stock line carries ABS -1;
// and lines that must stay out (a sale to a supplier, revenue without a stock line).
//
// Jobs J1 (701) and J2 (702), both named "Nhà kho": in February J1 has revenue 5,000,000 less
// 200,000, goods issued at 1,500,000, expense 700,000 less 100,000 and an internal transfer left
// out; J2 revenue 300. In March sand goes to the jobs: 3 issued to J1 and 1 back, 5 moved
// between goods accounts, 2 issued to J2.
#include "../stock/StockReportFixture.h"

namespace qortest {

class SalesJobFixture : public StockReportFixture
{
protected:
    static void SeedSales()
    {
        AddItem(21, QStringLiteral("S1"), QStringLiteral("Hàng bán"));
        AddItem(22, QStringLiteral("S2"), QStringLiteral("Hàng bán"));
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, LASTNAME, INDIVIDUAL) VALUES (301, 'KH1', 'An', "
                            "'Nguyễn Văn', 1)"));
        Exec(QStringLiteral("INSERT INTO tblpaymentkind (ID, NAME) VALUES (91, 'Tiền mặt')"));
        // The sale (10 February): 2 of item 1 for 1,000,000 at a cost of 600,000 and 1 of item 2
        // for 150,000 at 100,000, to an individual customer, paid in cash.
        AddVoucher(72, QStringLiteral("2025-02-10"));
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET OBJECT_ID = 301, OBJECTTYPE_ID = 1, PAYMENTKIND_ID = 91 WHERE ID = 72"));
        AddLine(721, 72, 21, Kind::Issue, QStringLiteral("2"), QStringLiteral("300000"));
        AddLine(722, 72, 22, Kind::Issue, QStringLiteral("1"), QStringLiteral("100000"));
        AddRevenue(72, 21, 721, QStringLiteral("1000000"));
        AddRevenue(72, 22, 722, QStringLiteral("150000"));
        // The return (5 February, stored after the sale): 1 of item 1 for 500,000 at 300,000, by a
        // customer typed into the header, without a payment kind.
        AddVoucher(74, QStringLiteral("2025-02-05"));
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET OBJECTNAME = 'Khách lẻ' WHERE ID = 74"));
        AddLine(741, 74, 21, Kind::Receipt, QStringLiteral("1"), QStringLiteral("300000"));
        Exec(QStringLiteral("UPDATE tblstockreceive SET ABS = -1 WHERE ID = 741"));
        Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, ITEM_ID, STOCKRECEIVE_ID, AMOUNT, "
                            "DEBITACCOUNT_ID, CREDITACCOUNT_ID, STOCK_ID) VALUES (74, 21, 741, 500000, 9, 3, 6)"));
        // Out of the reports: a sale to a supplier, and revenue booked without a stock line.
        AddVoucher(73, QStringLiteral("2025-02-12"));
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET OBJECT_ID = 301, OBJECTTYPE_ID = 2 WHERE ID = 73"));
        AddLine(731, 73, 21, Kind::Issue, QStringLiteral("5"), QStringLiteral("1"));
        AddRevenue(73, 21, 731, QStringLiteral("999"));
        AddRevenue(72, 21, 0, QStringLiteral("777"));
        Exec(QStringLiteral("UPDATE tbljournaldetails SET STOCKRECEIVE_ID = NULL WHERE STOCKRECEIVE_ID = 0"));
    }

    static void SeedJobs()
    {
        // Statement groups: 632 (category 17) cost of sales, 642 (category 6) expenses, 1388
        // (category 13) an internal transfer.
        Exec(QStringLiteral("INSERT IGNORE INTO tblaccountcat_qd (ID, NAME, INACTIVE) VALUES (5, 'Giá vốn', 0), "
                            "(6, 'Chi phí', 0), (7, 'Nội bộ', 0)"));
        Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 5 WHERE ID = 17"));
        Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 6 WHERE ID = 6"));
        Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 7 WHERE ID = 13"));
        Exec(QStringLiteral("INSERT INTO tbljobcat (ID, NAME) VALUES (71, 'Công trình xây dựng')"));
        Exec(QStringLiteral("INSERT INTO tbljob (ID, CODE, NAME, JOBCAT_ID) VALUES (701, 'J1', 'Nhà kho', 71), "
                            "(702, 'J2', 'Nhà kho', 71)"));
        AddItem(31, QStringLiteral("XM"), QStringLiteral("Xi măng"));
        AddVoucher(95, QStringLiteral("2025-02-10"));
        const struct
        {
            int debit, credit;
            const char *amount;
            int job;
        } lines[] = {
            {3, 9, "5000000", 701},  // revenue
            {9, 3, "200000", 701},   // revenue given back
            {8, 1, "700000", 701},   // expense
            {1, 8, "100000", 701},   // expense given back
            {13, 9, "999", 701},     // an internal transfer: left out
            {3, 9, "300", 702},      // the other job of the same name
            {3, 9, "777", 0},       // no job: never listed
        };
        for (const auto &l : lines)
            Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, AMOUNT, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                                "JOB_ID) VALUES (95, %1, %2, %3, %4)")
                     .arg(QString::fromLatin1(l.amount))
                     .arg(l.debit)
                     .arg(l.credit)
                     .arg(l.job ? QString::number(l.job) : QStringLiteral("NULL")));
        // Goods issued to J1 at a cost of 1,500,000.
        AddLine(951, 95, 31, Kind::Issue, QStringLiteral("1"), QStringLiteral("1500000"));
        Exec(QStringLiteral("UPDATE tblstockreceive SET JOB_ID = 701 WHERE ID = 951"));
        // Sand to the jobs in March, between the goods account 1561 (6), its sibling 1562 (7) and
        // the expenses 642 (8).
        AddItem(32, QStringLiteral("CV"), QStringLiteral("Cát vàng"));
        AddVoucher(98, QStringLiteral("2025-03-05"));
        const struct
        {
            int id, debit, credit;
            const char *qty, *cost;
            int job;
        } sand[] = {
            {952, 8, 6, "3", "100", 701},  // issued
            {953, 6, 8, "1", "100", 701},  // returned
            {954, 7, 6, "5", "100", 701},  // moved between goods accounts: neither
            {955, 8, 6, "2", "50", 702},   // issued to the other job of the name
        };
        for (const auto &l : sand)
            Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                                "STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, JOB_ID) VALUES (%1, 98, 32, 1, %2, %3, %2 * %3, 6, %4, "
                                "%5, %6)")
                     .arg(l.id)
                     .arg(QString::fromLatin1(l.qty), QString::fromLatin1(l.cost))
                     .arg(l.debit)
                     .arg(l.credit)
                     .arg(l.job));
    }
};

} // namespace qortest
