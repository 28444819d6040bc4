// The stock lists over a few goods whose lines are spread over two companies and two periods:
// only the working company and period count, within the user's stocks; each list's sums as a
// person works them out.
#include "StockReportFixture.h"

#include "../qrcode/ScreenshotFolder.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "reports/engine/QorReportDispatcher.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace qortest {
namespace {

class StockListsTest : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT IGNORE INTO tblperiod (ID, NAME, CODE, DATE) VALUES (2, 'Năm 2024', '2024', '2024-01-01')"));
        Exec(QStringLiteral("INSERT IGNORE INTO tblcompany (ID, NAME, CODE, PERIOD_ID) VALUES (2, 'Công ty khác', 'CT2', 2)"));
        // Reorder: minimum 10, most 50. Item 1 holds 4 (10 in, 6 out; its latest line cost
        // 33.333); item 2 holds 10; item 3 has no line at all.
        for (const auto &[id, code, name, min] : {std::tuple{1, "R-01", "Bột giặt", 10}, std::tuple{2, "R-02", "Nước rửa", 10},
                                                  std::tuple{3, "R-03", "Khăn giấy", 5}}) {
            AddItem(id, QLatin1String(code), QString::fromUtf8(name));
            Exec(QStringLiteral("UPDATE tblinventory SET MIN_IN_STOCK = %1, MAXRECEIVE = 50 WHERE ID = %2").arg(min).arg(id));
        }
        AddVoucher(10, QStringLiteral("2025-01-05"));
        AddLine(100, 10, 1, Kind::Receipt, QStringLiteral("10"), QStringLiteral("100"));
        AddLine(101, 10, 2, Kind::Receipt, QStringLiteral("10"), QStringLiteral("20"));
        AddVoucher(11, QStringLiteral("2025-01-20"));
        AddLine(110, 11, 1, Kind::Issue, QStringLiteral("6"), QStringLiteral("33.333"));
        // Another company's and another period's stock of item 1, later and dearer: never counted.
        AddVoucherOf(12, QStringLiteral("2025-02-01"), 2, 2);
        AddLine(120, 12, 1, Kind::Receipt, QStringLiteral("100"), QStringLiteral("999"));
        AddVoucherOf(13, QStringLiteral("2025-02-02"), 1, 2);
        AddLine(130, 13, 1, Kind::Receipt, QStringLiteral("100"), QStringLiteral("999"));

        // Near expiry, a warning of 30 days: batch L1 ends in 30 days (warned today), L2 in 10
        // days but empty, L3 in 31 days (warned tomorrow); L4 belongs to the other company.
        AddItem(4, QStringLiteral("E-01"), QStringLiteral("Thuốc ho"));
        Exec(QStringLiteral("UPDATE tblinventory SET DAYBEFOREXPIRED = 30 WHERE ID = 4"));
        AddVoucher(40, QStringLiteral("2025-03-01"));
        AddBatch(400, 40, Kind::Receipt, QStringLiteral("5"), QStringLiteral("L1"), 30);
        AddBatch(401, 40, Kind::Receipt, QStringLiteral("3"), QStringLiteral("L2"), 10);
        AddBatch(402, 40, Kind::Issue, QStringLiteral("3"), QStringLiteral("L2"), 10);
        AddBatch(403, 40, Kind::Receipt, QStringLiteral("2"), QStringLiteral("L3"), 31);
        AddVoucherOf(41, QStringLiteral("2025-03-01"), 2, 2);
        AddBatch(410, 41, Kind::Receipt, QStringLiteral("7"), QStringLiteral("L4"), 5);

        // Negative stock: one line of -2 at 50 here, one of -7 in the other company.
        AddItem(5, QStringLiteral("N-01"), QStringLiteral("Sữa"));
        Exec(QStringLiteral("UPDATE tblinventory SET MAXRECEIVE = 0 WHERE ID = 5"));
        AddVoucher(50, QStringLiteral("2025-02-03"));
        AddLine(500, 50, 5, Kind::Receipt, QStringLiteral("-2"), QStringLiteral("50"));
        AddVoucherOf(51, QStringLiteral("2025-02-03"), 2, 2);
        AddLine(510, 51, 5, Kind::Receipt, QStringLiteral("-7"), QStringLiteral("50"));

        // Stock counts (type 16): 12 counted against 10 booked in February; one in March and an
        // ordinary voucher of February are no counts of the period.
        AddItem(6, QStringLiteral("K-01"), QStringLiteral("Gạo"));
        for (const auto &[id, posted, type] : {std::tuple{60, "2025-02-10", 16}, std::tuple{61, "2025-03-05", 16},
                                               std::tuple{62, "2025-02-11", 2}}) {
            AddVoucher(id, QLatin1String(posted), 2, type);
            AddLine(id * 10, id, 6, Kind::Receipt, QStringLiteral("10"), QStringLiteral("5"));
            Exec(QStringLiteral("UPDATE tblstockreceive SET QTY_COUNT = 12 WHERE ID = %1").arg(id * 10));
        }
    }

protected:
    // A line of item 4 in a batch that expires ADays after the server's today.
    static void AddBatch(int id, int voucher, Kind kind, const QString &qty, const QString &batch, int days)
    {
        AddLine(id, voucher, 4, kind, qty, QStringLiteral("10"));
        Exec(QStringLiteral("UPDATE tblstockreceive SET PACKAGE = '%1', EXPIREDDATE = CURDATE() + INTERVAL %2 DAY WHERE ID = %3")
                 .arg(batch)
                 .arg(days)
                 .arg(id));
    }

    static TQorReportVars Vars(int command, int variant)
    {
        return ReportDatabase::February(command, variant);
    }

    static QStringList Column(dac::DataSet &rows, const char *field)
    {
        QStringList values;
        for (int r = 0; r < rows.RecordCount(); ++r)
            values << CellText(rows, r, field);
        return values;
    }
};

TEST_F(StockListsTest, ReorderFillsUpToTheMostFromTheWorkingCompanysBalance)
{
    // Quantities without decimals: the value still keeps the money's two decimals.
    QuantityDecimals = 0;
    Captured shown = Capture(Vars(198, 190), {QStringLiteral("COMPANY"), QStringLiteral("CURRENCY")});
    ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
    // By name: Bột giặt holds 4 and orders 46 at the latest cost 33.333 (1533.318); Khăn giấy
    // has no line and orders the most; Sữa, below its minimum of 0 at -2, orders up to 0.
    EXPECT_EQ(Column(shown.rows, "CODE"), (QStringList{QStringLiteral("R-01"), QStringLiteral("R-03"), QStringLiteral("N-01")}));
    EXPECT_EQ(Column(shown.rows, "BALANCE"), (QStringList{QStringLiteral("4"), QStringLiteral("NULL"), QStringLiteral("-2")}));
    EXPECT_EQ(Column(shown.rows, "SLGDATTHEM"), (QStringList{QStringLiteral("46"), QStringLiteral("50"), QStringLiteral("2")}));
    EXPECT_EQ(CellText(shown.rows, 0, "THANHTIEN"), QStringLiteral("1533.32"));
    EXPECT_EQ(CellText(shown.rows, 0, "ITEMSAMOUNT"), QStringLiteral("33.33"));
    EXPECT_EQ(shown.vars.value(QStringLiteral("COMPANY")).toString(), QStringLiteral("Công ty của bạn"));
    EXPECT_EQ(shown.vars.value(QStringLiteral("CURRENCY")).toString(), QStringLiteral("đồng"));
}

TEST_F(StockListsTest, NearExpiryListsBatchesFromTheirWarningDayWhileStockRemains)
{
    Captured shown = Capture(Vars(199, 189));
    ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
    ASSERT_EQ(shown.rows.RecordCount(), 1);
    EXPECT_EQ(CellText(shown.rows, 0, "PACKAGE"), QStringLiteral("L1"));
    EXPECT_EQ(CellText(shown.rows, 0, "NGAYHETHAN"), QStringLiteral("0"));
    EXPECT_EQ(CellText(shown.rows, 0, "BALANCE"), QStringLiteral("5"));
}

TEST_F(StockListsTest, NegativeStockCountsAndSumsItsLinesWithinTheUsersStocks)
{
    struct Case
    {
        const char *what;
        bool admin;
        QString stocks;
        int rows;
        double total;
    };
    const Case cases[] = {
        {"the working company's line only", true, QString(), 1, -100.0},
        {"a user of another stock sees none", false, QStringLiteral("7"), 0, 0.0},
    };
    const QString savedStocks = UserStockIDList;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UserDetails.IsAdmin = c.admin;
        UserStockIDList = c.stocks;
        Captured shown = Capture(Vars(200, 191), {QStringLiteral("COUNT_ITEMS"), QStringLiteral("TOTALAMOUNT")});
        UserStockIDList = savedStocks;
        ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
        ASSERT_EQ(shown.rows.RecordCount(), c.rows);
        if (c.rows)
            EXPECT_EQ(CellText(shown.rows, 0, "THANHTIEN"), QStringLiteral("-100"));
        EXPECT_EQ(shown.vars.value(QStringLiteral("COUNT_ITEMS")).toInt(), c.rows);
        EXPECT_DOUBLE_EQ(shown.vars.value(QStringLiteral("TOTALAMOUNT")).toDouble(), c.total);
    }
}

TEST_F(StockListsTest, StockCountListsTheCountsOfThePeriod)
{
    for (const auto &[command, variant] : {std::pair{143, 74}, std::pair{202, 192}}) {
        SCOPED_TRACE(command);
        Captured shown = Capture(Vars(command, variant), {QStringLiteral("COUNT_ITEMS"), QStringLiteral("TOTALAMOUNT"),
                                                          QStringLiteral("CURRENCY2")});
        ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
        ASSERT_EQ(shown.rows.RecordCount(), 1);
        EXPECT_EQ(CellText(shown.rows, 0, "QTY_KK"), QStringLiteral("12"));
        EXPECT_EQ(CellText(shown.rows, 0, "QTY_CL"), QStringLiteral("10"));
        EXPECT_EQ(CellText(shown.rows, 0, "QTY_SS"), QStringLiteral("2"));
        EXPECT_EQ(shown.vars.value(QStringLiteral("COUNT_ITEMS")).toInt(), 1);
        EXPECT_DOUBLE_EQ(shown.vars.value(QStringLiteral("TOTALAMOUNT")).toDouble(), 50.0);
        EXPECT_EQ(shown.vars.value(QStringLiteral("CURRENCY2")).toString(), QStringLiteral("đồng"));
    }
}

TEST_F(StockListsTest, AMissingOrDamagedTemplateIsSaidAndNothingIsShown)
{
    QTemporaryDir folder;
    const QString damaged = folder.filePath(QStringLiteral("HONG.fr3"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<QorReport version=\"1\"><Page name=\"Page1\"><Band kind=");
    file.close();
    for (const QString &path : {QStringLiteral("reports\\\\KHONGCO.fr3"), damaged}) {
        SCOPED_TRACE(path.toStdString());
        Exec(QStringLiteral("UPDATE tblreport SET FILE = '%1' WHERE ID = 191").arg(path));
        Captured shown = Capture(Vars(200, 191));
        Exec(QStringLiteral("UPDATE tblreport SET FILE = 'reports\\\\BCTH-HANGTRALAI.fr3' WHERE ID = 191"));
        EXPECT_FALSE(shown.previewed);
        ASSERT_EQ(shown.messages.size(), 1);
        EXPECT_TRUE(shown.messages[0].contains(QFileInfo(path.section(u'\\', -1)).fileName())) << shown.messages[0].toStdString();
    }
}

// ------------------------------------------------------------------------------------------------
// Barcodes

// The digits of the EAN-13 symbols found on one row of pixels: each run of dark and light taken
// in modules of a 95-module symbol between quiet zones; checked by its guards, its left-half
// parities and its check digit.
QStringList ReadEan13Row(const QImage &image, int y)
{
    std::vector<std::pair<bool, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        const bool dark = qGray(image.pixel(x, y)) < 128;
        if (runs.empty() || runs.back().first != dark)
            runs.push_back({dark, 1});
        else
            ++runs.back().second;
    }
    // Digit patterns as widths of their four runs (odd parity, left half); even parity runs them
    // backwards; right-half digits have the odd widths starting with a bar.
    static const int kWidths[10][4] = {{3, 2, 1, 1}, {2, 2, 2, 1}, {2, 1, 2, 2}, {1, 4, 1, 1}, {1, 1, 3, 2},
                                       {1, 2, 3, 1}, {1, 1, 1, 4}, {1, 3, 1, 2}, {1, 2, 1, 3}, {3, 1, 1, 2}};
    static const char *const kParity[10] = {"OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE",
                                            "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO"};
    QStringList found;
    for (size_t start = 1; start + 59 < runs.size(); ++start) {
        if (!runs[start].first || runs[start - 1].second < 5 * runs[start].second)
            continue;
        double total = 0;
        for (size_t i = start; i < start + 59; ++i)
            total += runs[i].second;
        const double module = total / 95.0;
        std::vector<int> m;
        for (size_t i = start; i < start + 59; ++i)
            m.push_back(std::max(1, int(std::lround(runs[i].second / module))));
        if (m[0] != 1 || m[1] != 1 || m[2] != 1 || m[27] != 1 || m[31] != 1 || m[56] != 1 || m[58] != 1)
            continue;
        QString digits, parity;
        bool ok = true;
        auto digitAt = [&](size_t at, bool reversed) {
            for (int d = 0; d < 10; ++d) {
                bool same = true;
                for (int k = 0; k < 4; ++k)
                    same = same && m[at + k] == kWidths[d][reversed ? 3 - k : k];
                if (same)
                    return d;
            }
            return -1;
        };
        for (int i = 0; i < 6 && ok; ++i) {
            const size_t at = 3 + 4 * i;
            int d = digitAt(at, false);
            if (d >= 0) {
                parity += u'O';
            } else if ((d = digitAt(at, true)) >= 0) {
                parity += u'E';
            } else {
                ok = false;
                break;
            }
            digits += QChar(u'0' + d);
        }
        for (int i = 0; i < 6 && ok; ++i) {
            const int d = digitAt(32 + 4 * i, false);
            ok = d >= 0;
            digits += QChar(u'0' + std::max(d, 0));
        }
        int first = -1;
        for (int d = 0; d < 10 && ok; ++d)
            if (parity == QLatin1String(kParity[d]))
                first = d;
        if (!ok || first < 0)
            continue;
        digits.prepend(QChar(u'0' + first));
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
        if ((10 - sum % 10) % 10 == digits[12].digitValue())
            found << digits;
    }
    return found;
}

// One label per barcode row of a goods item that has a group, a sale and a purchase unit: the
// item with two barcodes prints twice, the item without a sale unit not at all; printed to PDF,
// the EAN-13 of each label reads back.
TEST_F(StockListsTest, BarcodeListPrintsEveryBarcodeOfTheGoodsAndTheyReadBack)
{
    Exec(QStringLiteral("INSERT IGNORE INTO tblinventorycat (ID, CODE, NAME) VALUES (71, 'TP', 'Thực phẩm')"));
    AddItem(7, QStringLiteral("B-01"), QStringLiteral("Bánh quy"));
    AddItem(8, QStringLiteral("B-02"), QStringLiteral("Kẹo"));
    Exec(QStringLiteral("UPDATE tblinventory SET INVENTORYCAT_ID = 71, SALEUNIT_ID = 1, PURCHASEUNIT_ID = 1 WHERE ID = 7"));
    Exec(QStringLiteral("UPDATE tblinventory SET INVENTORYCAT_ID = 71, SALEUNIT_ID = NULL, PURCHASEUNIT_ID = 1 WHERE ID = 8"));
    Exec(QStringLiteral("DELETE FROM tblbarcode"));
    Exec(QStringLiteral("INSERT INTO tblbarcode (ID, ITEM_ID, BARCODE, ITEM_NAME, ITEMAMOUNT) VALUES "
                        "(1, 7, '893456789012', 'Bánh quy', 15000), (2, 7, '400638133393', 'Bánh quy', 15000), "
                        "(3, 8, '590123412345', 'Kẹo', 5000)"));
    // A label template of EAN-13 codes.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("ean13.fr3"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<QorReport version="1">
  <Page name="Page1" width="210" height="297" margins="10,10,10,10">
    <Band kind="MasterData" name="MasterData1" height="130" dataset="qry">
      <Memo name="lbName" x="0" y="0" w="340" h="18">[&lt;qry."ITEM_NAME"&gt;] - [&lt;qry."UNIT_SALE"&gt;] - [&lt;qry."CAT_NAME"&gt;]</Memo>
      <Barcode name="bcCode" x="0" y="24" w="340" h="70" type="ean13" expression="&lt;qry.&quot;BARCODE&quot;&gt;"/>
    </Band>
  </Page>
</QorReport>
)");
    out.close();
    Exec(QStringLiteral("UPDATE tblreport SET FILE = '%1' WHERE ID = 180").arg(file));

    Captured shown = Capture(Vars(192, 180));
    ASSERT_TRUE(shown.previewed) << shown.messages.join(u'|').toStdString();
    EXPECT_EQ(Column(shown.rows, "BARCODE"), (QStringList{QStringLiteral("893456789012"), QStringLiteral("400638133393")}));
    EXPECT_EQ(Column(shown.rows, "CAT_NAME"), (QStringList{QStringLiteral("Thực phẩm"), QStringLiteral("Thực phẩm")}));

    const QString pdf = ScreenshotPath(QStringLiteral("barcode-list.pdf"));
    QFile::remove(pdf);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    SetReportPrintTarget(&printer);
    TQorReportVars vars = Vars(192, 180);
    vars.ActionPrint = {apPrint};
    Captured printed = Capture(vars);
    SetReportPrintTarget(nullptr);
    Exec(QStringLiteral("UPDATE tblreport SET FILE = 'reports\\\\QorBARCODE.fr3' WHERE ID = 180"));
    ASSERT_TRUE(printed.messages.isEmpty()) << printed.messages.join(u'|').toStdString();
    const QString png = ScreenshotPath(QStringLiteral("barcode-list"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                            QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, png}),
              0);
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    QStringList read;
    for (int y = 0; y < page.height(); y += 3)
        for (const QString &code : ReadEan13Row(page, y))
            if (!read.contains(code))
                read << code;
    // With the check digits worked out by hand: 8934567890120 and 4006381333931.
    EXPECT_EQ(read, (QStringList{QStringLiteral("8934567890120"), QStringLiteral("4006381333931")}));
}

} // namespace
} // namespace qortest
