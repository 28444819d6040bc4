#pragma once
// One small company for the stock detail reports, stored against posting order. Item A (1): 6
// worth 600 brought forward into February, a receipt of 5 at 120 from supplier S, an issue of 3
// at 110 on vehicle XE02, a move of 2 at 110 from account 1561 to 1562. Item B (2): a receipt
// of 4 at 50 settled against an advance (141) beside a line without quantity, an issue of two
// lines on vehicle XE01. Items C (3) and D (4): a receipt order from S of 10 C at 50 and 5 D at
// 60, with 4 and 3 C received against it, and 2 more by another company.
#include "StockReportFixture.h"

#include <tuple>

namespace qortest {

class StockDetailsFixture : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        AddItem(1, QStringLiteral("A01"), QStringLiteral("Hàng A"));
        AddItem(2, QStringLiteral("B01"), QStringLiteral("Hàng B"));
        AddItem(3, QStringLiteral("C01"), QStringLiteral("Hàng C"));
        AddItem(4, QStringLiteral("D01"), QStringLiteral("Hàng D"));
        Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME, COMPANY_ID, INDIVIDUAL) VALUES (1, 'NCC-S', 'Công ty S', 1, 0)"));
        Exec(QStringLiteral("INSERT INTO tblvehicle (ID, CODE, NAME) VALUES (1, 'XE02', 'Xe tải hai'), (2, 'XE01', 'Xe tải một')"));
        // Item A before February: 10 in at 100, 4 out: 6 worth 600 brought forward.
        AddVoucher(90, QStringLiteral("2025-01-05"));
        AddLine(990, 90, 1, Kind::Receipt, QStringLiteral("10"), QStringLiteral("100"));
        AddVoucher(80, QStringLiteral("2025-01-20"), 6);
        AddLine(980, 80, 1, Kind::Issue, QStringLiteral("4"), QStringLiteral("100"));
        // February, voucher and line IDs against posting order: a receipt of 5 at 120, an issue
        // of 3 at 110 on a vehicle, a move of 2 at 110 from account 1561 to 1562.
        AddVoucher(30, QStringLiteral("2025-02-05"));
        AddLine(930, 30, 1, Kind::Receipt, QStringLiteral("5"), QStringLiteral("120"));
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET OBJECT_ID = 1, OBJECTTYPE_ID = 2, OBJECTNAME = 'S' WHERE ID = 30"));
        AddVoucher(20, QStringLiteral("2025-02-10"), 6);
        AddLine(920, 20, 1, Kind::Issue, QStringLiteral("3"), QStringLiteral("110"));
        AddVoucher(10, QStringLiteral("2025-02-15"), 10);
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                            "STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS) VALUES (910, 10, 1, 1, 2, 110, 220, 6, 7, 6, 0)"));
        // Item B: a receipt settled against an advance (141) beside a line without quantity, from
        // a partner typed on the voucher; an issue of two lines carried by another vehicle.
        AddVoucher(31, QStringLiteral("2025-02-07"));
        AddLine(931, 31, 2, Kind::Receipt, QStringLiteral("4"), QStringLiteral("50"));
        Exec(QStringLiteral("UPDATE tblstockreceive SET CREDITACCOUNT_ID = 12 WHERE ID = 931"));
        AddLine(932, 31, 2, Kind::Receipt, QStringLiteral("0"), QStringLiteral("0"));
        Exec(QStringLiteral("UPDATE tblstockreceive SET AMOUNT = 100 WHERE ID = 932"));
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET OBJECTNAME = 'Cửa hàng Bình An' WHERE ID = 31"));
        AddVoucher(21, QStringLiteral("2025-02-12"), 6);
        AddLine(922, 21, 2, Kind::Issue, QStringLiteral("2"), QStringLiteral("50"));
        AddLine(921, 21, 2, Kind::Issue, QStringLiteral("1"), QStringLiteral("50"));
        Exec(QStringLiteral("UPDATE tblstockreceive SET VEHICLE_ID = 1 WHERE ID = 920"));
        Exec(QStringLiteral("UPDATE tblstockreceive SET VEHICLE_ID = 2 WHERE ID IN (921, 922)"));
        // A receipt order from S of 10 C at 50 and 5 D at 60; stock receipts of 4 and 3 C against
        // it, and 2 more C received against it by another company.
        Exec(QStringLiteral("INSERT INTO tblorderheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, "
                            "TRANSTYPE_ID, CODE, NAME, OBJECT_ID, OBJECTTYPE_ID, OBJECTNAME) VALUES (500, 1, 1, '2025-02-03', "
                            "'2025-02-03', 3, 2, 25, 'LN01', 'Lệnh nhập của S', 1, 2, 'Công ty S')"));
        // An order without lines shows nowhere.
        Exec(QStringLiteral("INSERT INTO tblorderheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, "
                            "TRANSTYPE_ID, CODE, NAME, OBJECT_ID, OBJECTTYPE_ID) VALUES (501, 1, 1, '2025-02-04', '2025-02-04', 3, "
                            "2, 25, 'LN02', 'Lệnh trống', 1, 2)"));
        Exec(QStringLiteral("INSERT INTO tblorderdetails (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                            "OBJECT_ID, OBJECTTYPE_ID) VALUES (5001, 500, 3, 1, 10, 50, 500, 6, 1, 2), "
                            "(5002, 500, 4, 1, 5, 60, 300, 6, 1, 2)"));
        for (const auto &[id, day, qty, company] : {std::tuple{600, "2025-02-06", "4", 1}, std::tuple{601, "2025-02-08", "3", 1},
                                                    std::tuple{602, "2025-02-09", "2", 2}}) {
            AddVoucher(id, QString::fromLatin1(day), 1);
            Exec(QStringLiteral("UPDATE tblinvoiceheader SET ORDERHEADER_ID = 500, COMPANY_ID = %1, OBJECT_ID = 1, "
                                "OBJECTTYPE_ID = 2 WHERE ID = %2").arg(company).arg(id));
            AddLine(id * 10, id, 3, Kind::Receipt, QString::fromLatin1(qty), QStringLiteral("50"));
            Exec(QStringLiteral("UPDATE tblstockreceive SET OBJECT_ID = 1, OBJECTTYPE_ID = 2 WHERE ID = %1").arg(id * 10));
        }
    }

};

} // namespace qortest
