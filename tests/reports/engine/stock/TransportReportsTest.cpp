// The vehicle, loss and fuel reports over a few issue lines stored out of order: carried
// quantities and losses per vehicle and goods item in vehicle, goods and voucher order, goods
// received and issued per customer, the goods columns of the fuel lists and the daily takings.
#include "StockReportFixture.h"

#include "reports/engine/core/Report.h"
#include "reports/engine/stock/QorTransportReports.h"

namespace qortest {
namespace {

class TransportReportsTest : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblvehicle (ID, CODE, NAME) VALUES (1, 'XE-01', 'Xe bồn 01'), (2, 'XE-02', 'Xe bồn 02')"));
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, LASTNAME) VALUES (1, 'KH-01', 'Minh Phát', 'Công ty')"));
        AddItem(11, QStringLiteral("F-01"), QStringLiteral("Dầu DO"));
        AddItem(12, QStringLiteral("F-02"), QStringLiteral("Xăng A95"));
        AddItem(13, QStringLiteral("F-03"), QStringLiteral("Dầu D''Or"));   // stored as D'Or
        AddItem(14, QStringLiteral("F-04"), QStringLiteral("Nhớt"));
        // Lines stored against vehicle, goods and voucher order. The voucher of XE-02 has no
        // header stock.
        AddVoucher(30, QStringLiteral("2025-02-20"));
        AddLoad(301, 30, 11, Kind::Issue, QStringLiteral("300"), QStringLiteral("1"), 2);
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET STOCK_ID = NULL WHERE ID = 30"));
        AddVoucher(20, QStringLiteral("2025-02-10"));
        AddLoad(202, 20, 12, Kind::Issue, QStringLiteral("200"), QStringLiteral("0"), 1);
        AddLoad(201, 20, 11, Kind::Issue, QStringLiteral("1000"), QStringLiteral("5"), 1);
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET STOCK_ID = 6 WHERE ID = 20"));
        // Both issues are fuel issues (voucher type 14).
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET TRANSTYPE_ID = 14 WHERE ID IN (20, 30)"));
        // The customer sends back 100 of F-01 at 10.
        AddVoucher(40, QStringLiteral("2025-02-22"));
        AddLoad(401, 40, 11, Kind::Receipt, QStringLiteral("100"), QStringLiteral("0"), 1);
    }

protected:
    // A line of the customer's goods carried by the vehicle, at a cost of 10.
    static void AddLoad(int id, int voucher, int item, Kind kind, const QString &qty, const QString &loss, int vehicle)
    {
        AddLine(id, voucher, item, kind, qty, QStringLiteral("10"), loss);
        Exec(QStringLiteral("UPDATE tblstockreceive SET VEHICLE_ID = %1, OBJECT_ID = 1, OBJECTTYPE_ID = 1, ACTQTY = QTY WHERE ID = %2")
                 .arg(vehicle)
                 .arg(id));
    }

    static QStringList Rows(dac::DataSet &rows, const std::vector<const char *> &fields)
    {
        QStringList out;
        for (int r = 0; r < rows.RecordCount(); ++r) {
            QStringList cells;
            for (const char *f : fields)
                cells << CellText(rows, r, f);
            out << cells.join(u' ');
        }
        return out;
    }
};

TEST_F(TransportReportsTest, TransportLossGivesCarriedQuantityThenLossPerLineInVehicleOrder)
{
    Captured shown = Capture(February(171, 157));
    ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
    // The issue of 1,000 with 5 lost carried 1,005; the line without loss has no loss row.
    EXPECT_EQ(Rows(shown.rows, {"VEHICLE", "ITEM", "XUAT", "QTY"}),
              (QStringList{QStringLiteral("XE-01 F-01 SÔ LƯỢNG VẬN CHUYỂN 1005"), QStringLiteral("XE-01 F-01 HAO HỤT 5"),
                           QStringLiteral("XE-01 F-02 SÔ LƯỢNG VẬN CHUYỂN 200"),
                           QStringLiteral("XE-02 F-01 SÔ LƯỢNG VẬN CHUYỂN 301"), QStringLiteral("XE-02 F-01 HAO HỤT 1")}));
}

TEST_F(TransportReportsTest, DeliveryListKeepsLinesOfVouchersWithoutAHeaderStock)
{
    Captured shown = Capture(February(170, 156));
    ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
    EXPECT_EQ(Rows(shown.rows, {"CODE", "VEHICLE", "ITEM", "STOCK", "CUS", "QTY_LOSS"}),
              (QStringList{QStringLiteral("CT20 XE-01 F-01 KHO00006 Minh Phát 5"),
                           QStringLiteral("CT30 XE-02 F-01 NULL Minh Phát 1")}));
}

TEST_F(TransportReportsTest, GoodsByVehicleAndCustomerNetIssuesAgainstReturns)
{
    struct Case
    {
        int command, variant, mode;
        const char *traLai, *xuat;
    };
    const Case cases[] = {{160, 142, 1, "NHẬP", "SL xuất"}, {162, 153, 2, "XUẤT", "NHẬP"}, {164, 152, 3, "NHẬP", "SL xuất"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        TQorReportVars v = February(c.command, c.variant);
        v.Vehicle.TextDisplay = QStringLiteral("XE-01");
        Captured shown = Capture(v, {QStringLiteral("VEHICLE"), QStringLiteral("INVENTORY")});
        ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
        EXPECT_EQ(shown.vars.value(QStringLiteral("VEHICLE")).toString(), QStringLiteral("Phương tiện vận chuyển: XE-01"));
        EXPECT_EQ(module->rpt.FindMemo(QStringLiteral("lbTraLai"))->text, QString::fromUtf8(c.traLai));
        EXPECT_EQ(module->rpt.FindMemo(QStringLiteral("lbXuat"))->text, QString::fromUtf8(c.xuat));
        EXPECT_FALSE(module->rpt.FindObject(QStringLiteral("VEHICLE"))->visible) << "hidden again after the run";
        if (c.mode != 1)
            continue;
        EXPECT_EQ(shown.vars.value(QStringLiteral("INVENTORY")).toString(), QStringLiteral("Khách hàng: "));
        // F-01 to the customer: 1,300 out (13,000), 100 back (1,000); F-02: 200 out.
        EXPECT_EQ(Rows(shown.rows, {"NCUS", "CODE", "QTY_N", "N", "QTY_X", "X", "QTY_TC", "TC"}),
                  (QStringList{QStringLiteral("Minh Phát F-01 100 1000 1300 13000 1200 12000"),
                               QStringLiteral("Minh Phát F-02 0 0 200 2000 200 2000")}));
    }
}

TEST_F(TransportReportsTest, FuelBalancesNeedFourGoodsColumns)
{
    struct Case
    {
        int command, variant;
        const char *goods;
        bool printed;
    };
    const Case cases[] = {{210, 204, "11,12,13", false}, {212, 205, "11,12,13", false}, {210, 204, "11,12,13,14", true},
                          {212, 205, "11,12,13,14", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.goods);
        TQorReportVars v = February(c.command, c.variant);
        v.Inventory.ListIDs = QLatin1String(c.goods);
        Captured shown = Capture(v, {QStringLiteral("ITEM1"), QStringLiteral("ITEM2"), QStringLiteral("ITEM3"), QStringLiteral("ITEM4")});
        EXPECT_EQ(shown.previewed, c.printed);
        if (!c.printed) {
            EXPECT_EQ(shown.messages, QStringList{FourItemsNeededText});
            continue;
        }
        ASSERT_TRUE(shown.messages.isEmpty()) << shown.messages.join(u'|').toStdString();
        // The goods by name, an apostrophe kept whole.
        EXPECT_EQ((QStringList{shown.vars.value(QStringLiteral("ITEM1")).toString(), shown.vars.value(QStringLiteral("ITEM2")).toString(),
                               shown.vars.value(QStringLiteral("ITEM3")).toString(), shown.vars.value(QStringLiteral("ITEM4")).toString()}),
                  (QStringList{QStringLiteral("Dầu D'Or"), QStringLiteral("Dầu DO"), QStringLiteral("Nhớt"), QStringLiteral("Xăng A95")}));
        // Dầu DO (column 2): 1,300 issued, 100 received in February.
        EXPECT_EQ(CellText(shown.rows1, 0, "ACITEM2"), QStringLiteral("100"));
        QStringList issued;
        for (int r = 0; r < shown.rows2.RecordCount(); ++r)
            issued << CellText(shown.rows2, r, "ACITEM2");
        EXPECT_EQ(issued, c.command == 210 ? QStringList{QStringLiteral("1300")}
                                           : (QStringList{QStringLiteral("1000"), QStringLiteral("300")}));
    }
}

// Issues per vehicle with quantity, average price and amount per goods item: an item without
// quantity in the rows has no average price (blank), its quantity and amount 0.
TEST_F(TransportReportsTest, IssueListLeavesThePriceOfAnItemWithoutQuantityBlank)
{
    TQorReportVars v = February(209, 202);
    v.Inventory.ListIDs = QStringLiteral("11,14");
    Captured shown = Capture(v);
    ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
    EXPECT_EQ(Rows(shown.rows, {"CODE", "ITEM1", "ITEMSAMOUNT1", "TOTAL_AMOUNT1", "ITEM2", "ITEMSAMOUNT2"}),
              (QStringList{QStringLiteral("XE-01 1000 10 10000 0 NULL"), QStringLiteral("XE-02 300 10 3000 0 NULL")}));
}

// The issue lists name the customer by last name and name run together: a customer without a
// last name keeps its name, one with both keeps them as they were joined ("Công ty" + "Minh Phát").
TEST_F(TransportReportsTest, IssueListsNameACustomerWithoutALastName)
{
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, LASTNAME) VALUES (2, 'KH-02', 'Hòa Bình', NULL)"));
    AddVoucher(60, QStringLiteral("2025-02-12"));
    AddLoad(601, 60, 11, Kind::Issue, QStringLiteral("50"), QStringLiteral("0"), 1);
    Exec(QStringLiteral("UPDATE tblstockreceive SET OBJECT_ID = 2 WHERE ID = 601"));
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET TRANSTYPE_ID = 14 WHERE ID = 60"));
    struct Case
    {
        int command, variant;
    };
    for (const Case &c : {Case{209, 202}, Case{211, 203}}) {
        SCOPED_TRACE(c.command);
        TQorReportVars v = February(c.command, c.variant);
        v.Inventory.ListIDs = QStringLiteral("11");
        Captured shown = Capture(v);
        ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
        QStringList names = Rows(shown.rows, {"CUSTOMER_NAME"});
        names.sort();
        names.removeDuplicates();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Công tyMinh Phát"), QStringLiteral("Hòa Bình")}));
    }
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID = 601"));
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID = 60"));
    Exec(QStringLiteral("DELETE FROM tblcustomer WHERE ID = 2"));
}

// Orders of 100 litres at the pump, 98 at 15 degrees: the base unit sums the litres as pumped,
// and the two reports label the same unit oppositely.
TEST_F(TransportReportsTest, OrderListsLabelTheirUnitsOppositely)
{
    Exec(QStringLiteral("INSERT INTO tblorderheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, TRANSTYPE_ID, CODE, SCREENTYPE_ID) "
                        "VALUES (71, 1, 1, '2025-02-04', '2025-02-04', 3, 12, 'DH71', 2), (72, 1, 1, '2025-02-04', '2025-02-04', 3, 26, 'DH72', 2)"));
    Exec(QStringLiteral("INSERT INTO tblorderdetails (ID, INVOICEHEADER_ID, ITEM_ID, QTY, ACTQTY, OBJECT_ID, STOCK_ID) VALUES "
                        "(711, 71, 11, 100, 98, 1, 6), (721, 72, 11, 100, 98, 1, 6)"));
    struct Case
    {
        int command, variant;
        TQorUnitType unit;
        const char *label, *quantity;
    };
    const Case cases[] = {{207, 200, utBaseUnit, "Lít TT", "100"}, {207, 200, utConvertedUnit, "Lít 15", "98"},
                          {208, 201, utBaseUnit, "Lít 15", "100"}, {208, 201, utConvertedUnit, "Lít TT", "98"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.label);
        TQorReportVars v = February(c.command, c.variant);
        v.UnitType = c.unit;
        v.Inventory.ListIDs = QStringLiteral("11");
        Captured shown = Capture(v, {QStringLiteral("NAME_UNIT"), QStringLiteral("ITEM1")});
        ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
        EXPECT_EQ(shown.vars.value(QStringLiteral("NAME_UNIT")).toString(), QString::fromUtf8(c.label));
        EXPECT_EQ(shown.vars.value(QStringLiteral("ITEM1")).toString(), QStringLiteral("Dầu DO"));
        ASSERT_EQ(shown.rows.RecordCount(), 1);
        EXPECT_EQ(CellText(shown.rows, 0, "ITEM1"), QLatin1String(c.quantity));
    }
}

// Takings of screen 5 in a period without takings of screen 3: nothing else, TOTAL as taken.
TEST_F(TransportReportsTest, TakingsWithoutOtherTakingsTotalWhatWasTaken)
{
    AddVoucher(50, QStringLiteral("2025-02-05"), 5);
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET PAYMENT = 800, PAYMENTED = 1000, DEBITACCOUNT_ID = 3 WHERE ID = 50"));
    Captured shown = Capture(February(204, 197));
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID = 50"));
    ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
    EXPECT_EQ(Rows(shown.rows, {"COUNT", "PAYMENT", "PAYMENTED", "OTHER", "PROFIT", "TOTAL"}),
              QStringList{QStringLiteral("1 800 1000 0 200 1000")});
}

} // namespace
} // namespace qortest
