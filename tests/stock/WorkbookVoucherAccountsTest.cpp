// Receipts and issues read from a workbook post to the accounts a stock voucher typed by hand
// proposes, found in the chart as it is: the goods' own stock and cost accounts and, for goods
// received, the supplier's payable account 331. The chart here keeps none of its accounts at the
// IDs the template gives them, and other accounts stand at those IDs. A row whose account the
// chart lacks stops the import, naming it, and nothing at all is written.
#include "ImportWorkbookFixture.h"

#include "stock/QorImportData.h"

#include <QCheckBox>
#include <QScopeGuard>

using namespace stocktest;

namespace {

enum : int { kFlour = 560, kSalt = 561 };

class WorkbookVoucherAccountsTest : public ImportWorkbookFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        // 331, 1561, 5111, 632 and 531 move 900 IDs up; payable-others, tools and selling costs
        // take their old IDs. Flour is a material kept on 152; salt is goods.
        Exec(QStringLiteral(
            "UPDATE tblaccount SET ID = ID + 900 WHERE ID IN (4, 6, 9, 10, 11);"
            "INSERT INTO tblaccount (ID, NAME, CODE, ACCOUNTCAT_ID) VALUES (4, 'Phải trả khác', '3388', 16),"
            " (6, 'Công cụ, dụng cụ', '153', 23), (9, 'Chi phí bán hàng khác', '6418', 18), (10, 'Chi phí dịch vụ mua ngoài', '6417', 18),"
            " (11, 'Doanh thu khác', '5118', 4), (952, 'Nguyên liệu, vật liệu', '152', 23);"
            "UPDATE tblinventory SET PURCHASEACCOUNT_ID = 906, COSACCOUNNT_ID = 910;"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID) VALUES (560, 'BM01', 'Bột mì', 1, 2, 501, 501, 501, 952, 910),"
            " (561, 'MU01', 'Muối i-ốt', 1, 2, 501, 501, 501, 906, 910);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (560, 501, 501, 1, 1), (561, 501, 501, 1, 1)"));
    }

protected:
    void SetUp() override
    {
        ImportWorkbookFixture::SetUp();
        SessionInfo[lrAllowNegative] = 1;
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader; DELETE FROM tblinventory WHERE ID > 561"));
    }

    // The sheet of issues: the receipt's headings with the sale price in place of the price.
    static QVariantList issueHeads()
    {
        QVariantList heads = kVoucherHeads;
        heads[heads.indexOf(QStringLiteral("DONGIA"))] = QStringLiteral("DONGIABAN");
        return heads;
    }
    // The goods and opening stock import run over a sheet "DMHANG" of new goods with a quantity,
    // adding to the catalog and writing the opening voucher.
    // Each goods is its code, name, price and quantity, counted by the piece.
    void runDataImport(const QList<QVariantList> &AGoods)
    {
        QList<QVariantList> rows{{QStringLiteral("MAHANG"), QStringLiteral("TENTIENGVIET"), QStringLiteral("TENTIENGANH"),
                                  QStringLiteral("VITRI"), QStringLiteral("DONVI"), QStringLiteral("QUYCACH"),
                                  QStringLiteral("NHASANXUAT"), QStringLiteral("NHOM"), QStringLiteral("DONGIA"),
                                  QStringLiteral("NHACC"), QStringLiteral("TON_AN_TOAN"), QStringLiteral("SODUDAU")}};
        for (const QVariantList &g : AGoods)
            rows << QVariantList{g.at(0), g.at(1), QVariant(), QVariant(), QStringLiteral("Cái"), QVariant(),
                                 QVariant(), QVariant(), g.at(2), QVariant(), QVariant(), g.at(3)};
        const QString file = workbook(QStringLiteral("dmhang.xlsx"), {QStringLiteral("DMHANG"), rows});
        TfrmImportData f;
        TQorCardDetails d = details(115);
        f.construct(nullptr, d, &cnn());
        f.OpenWorkbook(file);
        f.cbb->setCurrentText(QStringLiteral("DMHANG$"));
        f.cbbChange();
        ASSERT_TRUE(f.btnImport->isEnabled()) << texts().join(u'|').toStdString();
        f.chb->setChecked(false);
        f.chkCreateOpenInvoice->setChecked(true);
        f.btnImportClick();
    }
    // The lines of every voucher: "number:line:goods:debit code:credit code", by voucher and line.
    static QString postedLines()
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', h.CODE, r.LINE, i.CODE, IFNULL(d.CODE, '-'), IFNULL(c.CODE, '-'))"
                                     " ORDER BY h.ID, r.LINE SEPARATOR ' ') FROM tblinvoiceheader h"
                                     " JOIN tblstockreceive r ON r.INVOICEHEADER_ID = h.ID JOIN tblinventory i ON i.ID = r.ITEM_ID"
                                     " LEFT JOIN tblaccount d ON d.ID = r.DEBITACCOUNT_ID LEFT JOIN tblaccount c ON c.ID = r.CREDITACCOUNT_ID"))
            .toString();
    }
    static QString counts()
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS(' ', (SELECT COUNT(*) FROM tblinvoiceheader), (SELECT COUNT(*) FROM tblstockreceive),"
                                     " (SELECT COUNT(*) FROM tbljournaldetails), (SELECT COUNT(*) FROM tblinventory))"))
            .toString();
    }
    // A new goods card's stock, cost, sales and returns accounts by code.
    static QString goodsAccounts(const QString &AName)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS(' ', p.CODE, c.CODE, s.CODE, r.CODE) FROM tblinventory i"
                                     " LEFT JOIN tblaccount p ON p.ID = i.PURCHASEACCOUNT_ID LEFT JOIN tblaccount c ON c.ID = i.COSACCOUNNT_ID"
                                     " LEFT JOIN tblaccount s ON s.ID = i.INCOMEACCOUNT_ID LEFT JOIN tblaccount r ON r.ID = i.SALERETURNACCOUNT_ID"
                                     " WHERE i.NAME = '%1'")
                          .arg(AName))
            .toString();
    }
};

// Receipts, bought or not, credit 331 and debit each goods' own stock account: 1561 for cakes and
// salt, 152 for flour, 1561 for cashews the import creates. Issues, sold or not, debit 632 and
// credit the goods' stock account. A new goods card, from a voucher row or the goods catalog,
// takes 1561, 632, 5111 and 531 by their codes.
TEST_F(WorkbookVoucherAccountsTest, LinesPostToTheGoodsAndSupplierAccountsOfTheChart)
{
    const QDate day = periodStart.addDays(2);
    const struct
    {
        const char *what;
        TQorCardImport kind;
        bool bought;
        QString expected;
    } cases[] = {
        {"internal receipt", ciImportNote, false, QStringLiteral("PN1:1:BB01:1561:331 PN1:2:BM01:152:331 PN1:3:%1:1561:331")},
        {"purchase receipt", ciImportNote, true, QStringLiteral("PN1:1:BB01:1561:331 PN1:2:BM01:152:331 PN1:3:%1:1561:331")},
        {"internal issue", ciIssueNote, false, QStringLiteral("PN1:1:BB01:632:1561 PN1:2:BM01:632:152 PN1:3:%1:632:1561")},
        {"sale issue", ciIssueNote, true, QStringLiteral("PN1:1:BB01:632:1561 PN1:2:BM01:632:152 PN1:3:%1:632:1561")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sink.clear();
        const bool receipt = c.kind == ciImportNote;
        const QString file = workbook(QStringLiteral("phieu.xlsx"),
                                      {receipt ? QStringLiteral("PHIEUNHAP") : QStringLiteral("PHIEUXUAT"),
                                       {receipt ? kVoucherHeads : issueHeads(),
                                        receiptRow(QStringLiteral("PN1"), day, QStringLiteral("Bánh bông lan"), QStringLiteral("Cái"), 2.0, 5000, 10000),
                                        receiptRow(QStringLiteral("PN1"), day, QStringLiteral("Bột mì"), QStringLiteral("Cái"), 1.0, 100000, 100000),
                                        receiptRow(QStringLiteral("PN1"), day, QStringLiteral("Hạt điều rang"), QStringLiteral("Cái"), 3.0, 1000, 3000)}});
        runImportCard(file, c.kind, c.bought);
        ASSERT_EQ(texts().size(), 1);
        EXPECT_TRUE(texts().constFirst().startsWith(QStringLiteral("Hệ thống đã nhập 1 đối tượng vào CSDL."))) << texts().constFirst().toStdString();
        const QString created = Scalar(QStringLiteral("SELECT CODE FROM tblinventory WHERE NAME = 'Hạt điều rang'")).toString();
        EXPECT_EQ(postedLines(), c.expected.arg(created));
        EXPECT_EQ(goodsAccounts(QStringLiteral("Hạt điều rang")), QStringLiteral("1561 632 5111 531"));
    }

    // The goods catalog with its opening stock: flour's 4 are debited to 152, the new lotus
    // seeds' 2 to 1561, on a voucher whose header names 1561.
    SetUp();
    sink.clear();
    runImportCard(workbook(QStringLiteral("hang.xlsx"),
                           {QStringLiteral("HANGHOA"),
                            {kGoodsHeads, goodsRow(QStringLiteral("BM01"), QStringLiteral("Bột mì"), 20000.0, 4.0),
                             goodsRow(QStringLiteral("HZ07"), QStringLiteral("Hạt sen"), 1000.0, 2.0)}}),
                  ciInventory, true);
    EXPECT_EQ(goodsAccounts(QStringLiteral("Hạt sen")), QStringLiteral("1561 632 5111 531"));
    const QString opening = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader")).toString();
    EXPECT_EQ(postedLines(), QStringLiteral("%1:1:BM01:152:- %1:2:HZ07:1561:-").arg(opening));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT a.CODE FROM tblinvoiceheader h JOIN tblaccount a ON a.ID = h.DEBITACCOUNT_ID")).toString(),
              QStringLiteral("1561"));
}

// Each row names what the chart lacks; the rows before it, of the same voucher or an earlier one,
// are not kept either: vouchers, lines, journal rows and goods stay as they were.
TEST_F(WorkbookVoucherAccountsTest, AnAccountTheChartLacksRefusesTheRowByNameAndNothingIsWritten)
{
    const QDate day = periodStart.addDays(2);
    const auto rows = [&](const QVariantList &AHeads, const QString &ASecondGoods) {
        return QList<QVariantList>{
            AHeads, receiptRow(QStringLiteral("PN1"), day, QStringLiteral("Bánh bông lan"), QStringLiteral("Cái"), 2.0, 5000, 10000),
            receiptRow(QStringLiteral("PN2"), day, ASecondGoods, QStringLiteral("Cái"), 1.0, 100000, 100000)};
    };
    const struct
    {
        const char *what;
        TQorCardImport kind;
        const char *change, *undo;
        QString goods, message;
    } cases[] = {
        {"a receipt in a chart without 331", ciImportNote, "UPDATE tblaccount SET CODE = '3311' WHERE ID = 904",
         "UPDATE tblaccount SET CODE = '331' WHERE ID = 904", QStringLiteral("Muối i-ốt"),
         QStringLiteral("Lỗi tại dòng 2\r\nHệ thống tài khoản không có tài khoản 331 (phải trả cho người bán) để ghi Có hàng nhập.")},
        {"a receipt of goods whose stock account left the chart", ciImportNote, "UPDATE tblinventory SET PURCHASEACCOUNT_ID = 977 WHERE ID = 561",
         "UPDATE tblinventory SET PURCHASEACCOUNT_ID = 906 WHERE ID = 561", QStringLiteral("Muối i-ốt"),
         QStringLiteral("Lỗi tại dòng 3\r\nHàng hóa \"Muối i-ốt\" không có tài khoản hàng tồn kho trong hệ thống tài khoản.")},
        {"an issue of goods without a cost account", ciIssueNote, "UPDATE tblinventory SET COSACCOUNNT_ID = NULL WHERE ID = 561",
         "UPDATE tblinventory SET COSACCOUNNT_ID = 910 WHERE ID = 561", QStringLiteral("Muối i-ốt"),
         QStringLiteral("Lỗi tại dòng 3\r\nHàng hóa \"Muối i-ốt\" không có tài khoản giá vốn hàng bán trong hệ thống tài khoản.")},
        {"an issue of goods without a stock account", ciIssueNote, "UPDATE tblinventory SET PURCHASEACCOUNT_ID = NULL WHERE ID = 561",
         "UPDATE tblinventory SET PURCHASEACCOUNT_ID = 906 WHERE ID = 561", QStringLiteral("Muối i-ốt"),
         QStringLiteral("Lỗi tại dòng 3\r\nHàng hóa \"Muối i-ốt\" không có tài khoản hàng tồn kho trong hệ thống tài khoản.")},
        // The goods the row creates take their accounts by code: with 1561 gone they have none.
        {"a receipt of new goods in a chart without 1561", ciImportNote, "UPDATE tblaccount SET CODE = '1567' WHERE ID = 906",
         "UPDATE tblaccount SET CODE = '1561' WHERE ID = 906", QStringLiteral("Hạt điều rang"),
         QStringLiteral("Lỗi tại dòng 3\r\nHàng hóa \"Hạt điều rang\" không có tài khoản hàng tồn kho trong hệ thống tài khoản.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sink.clear();
        const bool receipt = c.kind == ciImportNote;
        const QString file = workbook(QStringLiteral("phieu-loi.xlsx"), {receipt ? QStringLiteral("PHIEUNHAP") : QStringLiteral("PHIEUXUAT"),
                                                                          rows(receipt ? kVoucherHeads : issueHeads(), c.goods)});
        Exec(QString::fromLatin1(c.change));
        const QString before = counts();
        const QString sums = savedRows();
        runImportCard(file, c.kind, true);
        EXPECT_EQ(texts(), QStringList{c.message});
        EXPECT_EQ(counts(), before);
        EXPECT_EQ(savedRows(), sums);
        Exec(QString::fromLatin1(c.undo));
    }
}

// The goods and opening stock import gives its new goods 1561, 632, 5111 and 531 by code (the
// IDs 6, 10, 9 and 11 hold 153, 6417, 6418 and 5118 here) and debits their opening stock to 1561.
TEST_F(WorkbookVoucherAccountsTest, GoodsAndOpeningStockImportTakesTheAccountsOfTheChart)
{
    sink.clear();
    runDataImport({{QStringLiteral("HS01"), QStringLiteral("Hạt sen"), 1000.0, 2.0},
                   {QStringLiteral("TR01"), QStringLiteral("Trà xanh"), 5000.0, 3.0}});
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Đã nạp dữ liệu thành công!"), QStringLiteral("Đã tạo số dư đầu của kho thành công!")}));
    EXPECT_EQ(goodsAccounts(QStringLiteral("Hạt sen")), QStringLiteral("1561 632 5111 531"));
    EXPECT_EQ(goodsAccounts(QStringLiteral("Trà xanh")), QStringLiteral("1561 632 5111 531"));
    const QString opening = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader")).toString();
    EXPECT_EQ(postedLines(), QStringLiteral("%1:1:HS01:1561:- %1:2:TR01:1561:-").arg(opening));
}

// In a chart without 1561 the new goods have no stock account: their opening stock is refused by
// the goods' name, and neither goods nor vouchers are written.
TEST_F(WorkbookVoucherAccountsTest, GoodsAndOpeningStockImportRefusesAChartWithoutTheStockAccount)
{
    Exec(QStringLiteral("UPDATE tblaccount SET CODE = '1567' WHERE ID = 906"));
    const auto undo = qScopeGuard([] { Exec(QStringLiteral("UPDATE tblaccount SET CODE = '1561' WHERE ID = 906")); });
    sink.clear();
    const QString before = counts();
    const QString sums = savedRows();
    runDataImport({{QStringLiteral("HS01"), QStringLiteral("Hạt sen"), 1000.0, 2.0}});
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hàng hóa \"Hạt sen\" không có tài khoản hàng tồn kho trong hệ thống tài khoản.")});
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(savedRows(), sums);
}

} // namespace
