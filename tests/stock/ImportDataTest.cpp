// The goods catalog and opening stock loaded from a workbook sheet, written here in the test, and
// checked in the database: names, units, groups, makers and suppliers found or created, the
// opening voucher of the goods with a quantity, and imports that stop leaving nothing behind.
#include "StockFixture.h"

#include "controls/QorComboBox.h"
#include "platform/office/Workbook.h"
#include "platform/ui/ModalRunner.h"
#include "stock/QorImportData.h"
#include "support/ProgressLog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace stocktest;

namespace {

const QStringList kHeads{QStringLiteral("MAHANG"), QStringLiteral("TENTIENGVIET"), QStringLiteral("TENTIENGANH"),
                         QStringLiteral("VITRI"),  QStringLiteral("DONVI"),        QStringLiteral("QUYCACH"),
                         QStringLiteral("NHASANXUAT"), QStringLiteral("NHOM"),     QStringLiteral("DONGIA"),
                         QStringLiteral("NHACC"),  QStringLiteral("TON_AN_TOAN"),  QStringLiteral("SODUDAU")};

class ImportDataTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblmaker (ID, NAME) VALUES (501, 'Hoa Cau');"
                            "INSERT INTO tblinventorycat (ID, NAME) VALUES (501, 'Đồ uống');"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader;"
                            " DELETE FROM tblinventory WHERE ID > 505"));
    }

    // A workbook of one sheet "DMHANG" with the headings and the rows given.
    QString workbook(const QStringList &AHeads, const QList<QVariantList> &ARows)
    {
        const QString path = settings.filePath(QStringLiteral("hang.xlsx"));
        office::Workbook book;
        office::Worksheet *sheet = book.addSheet(QStringLiteral("DMHANG"));
        for (int c = 0; c < AHeads.size(); ++c)
            sheet->setValue(1, c + 1, AHeads.at(c));
        for (int r = 0; r < ARows.size(); ++r)
            for (int c = 0; c < ARows.at(r).size(); ++c)
                if (!ARows.at(r).at(c).isNull())
                    sheet->setValue(r + 2, c + 1, ARows.at(r).at(c));
        book.Save(path);
        return path;
    }

    std::unique_ptr<TfrmImportData> form(const QString &AFile)
    {
        auto f = std::make_unique<TfrmImportData>();
        TQorCardDetails d = details(115);
        f->construct(nullptr, d, &cnn());
        f->OpenWorkbook(AFile);
        EXPECT_FALSE(f->btnImport->isEnabled()) << "the import waits for a sheet";
        f->cbb->setCurrentText(QStringLiteral("DMHANG$"));
        f->cbbChange();
        return f;
    }

    // What an import may touch, summed up.
    static QString catalogRows()
    {
        return tableSums(QStringLiteral("tblinventory, tblunit, tblinventorycat, tblmaker, tblsupplier, tblinvoiceheader, "
                                        "tblstockreceive"));
    }
    static QString goods(const char *AColumns, const char *ACode)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM tblinventory WHERE CODE = '%2'")
                          .arg(QString::fromLatin1(AColumns), QString::fromLatin1(ACode)))
            .toString();
    }
};

// MAHANG, TENTIENGVIET, TENTIENGANH, VITRI, DONVI, QUYCACH, NHASANXUAT, NHOM, DONGIA, NHACC, TON_AN_TOAN, SODUDAU
QVariantList row(const char *ACode, const QString &AName, const QString &AEnglish, const QString &AUnit, const QString &ASpec,
                 const QString &AMaker, const QString &AGroup, double APrice, const QString &ASupplier, double AQty)
{
    return {QString::fromLatin1(ACode), AName, AEnglish, QString(), AUnit, ASpec, AMaker, AGroup, APrice, ASupplier, 1.0, AQty};
}

TEST_F(ImportDataTest, GoodsTheirCatalogsAndTheOpeningVoucher)
{
    const QString injection = QStringLiteral("x\\' OR 1=1 -- ");
    const QString file = workbook(kHeads, {
        row("H01", QStringLiteral("\u00a0Bánh quy bơ \t"), QString(), QString(), QString(), QStringLiteral("Hoa Cau"),
            QStringLiteral("Bánh kẹo"), 5000, QStringLiteral("Công ty Bánh Mới"), 10),
        row("H02", QString(), QStringLiteral("Green tea"), QStringLiteral(" Hộp"), QString(), QStringLiteral("Đồng Xanh"),
            QStringLiteral("Đồ uống"), 9000, QStringLiteral("Công ty Tâm Đạt"), 0),
        row("H03", QStringLiteral("Sữa chua"), QString(), QStringLiteral("Hộp"), injection, QString(), QString(), 7000,
            QString(), 4),
        row("H04", QStringLiteral("Kẹo dừa"), QString(), QStringLiteral("Gói"), QString(), QStringLiteral("O'Brien\\Bến Tre"),
            QString(), 1000, QString(), 2.5),
        row("H05", QStringLiteral("Nước mắm"), QString(), QStringLiteral("hộp"), QString(), QString(), QString(), 20000,
            QString(), 3)});
    auto f = form(file);
    ASSERT_TRUE(f->btnImport->isEnabled()) << texts().join(u'|').toStdString();
    f->chb->setChecked(false);
    ASSERT_TRUE(f->btnImportClick()) << texts().join(u'|').toStdString();
    // The staged rows shown in the sheet's order, each cell under its own heading to the last row
    // and the last column (INACTIVE, 0 for all), a cell left empty where the row has nothing.
    const auto shown = [&](int ARow, const char *AHead) {
        for (int c = 0; c < f->DBAdvGrid2->columnCount(); ++c)
            if (f->DBAdvGrid2->horizontalHeaderItem(c)->text() == QLatin1String(AHead)) {
                const QTableWidgetItem *cell = f->DBAdvGrid2->item(ARow, c);
                return cell ? cell->text() : QStringLiteral("(none)");
            }
        return QStringLiteral("(no column)");
    };
    QStringList codes;
    for (int r = 0; r < f->DBAdvGrid2->rowCount(); ++r) {
        codes << shown(r, "CODE");
        EXPECT_NE(shown(r, "ID"), QStringLiteral("(none)")) << "the staged row's number, row " << r;
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("H01"), QStringLiteral("H02"), QStringLiteral("H03"), QStringLiteral("H04"),
                                  QStringLiteral("H05")}));
    EXPECT_EQ(f->DBAdvGrid2->horizontalHeaderItem(f->DBAdvGrid2->columnCount() - 1)->text(), QStringLiteral("INACTIVE"));
    const struct
    {
        int row;
        const char *head;
        QString text;
    } cells[] = {{0, "NAME2", QStringLiteral("(none)")},
                 {1, "NAME2", QStringLiteral("Green tea")},
                 {3, "NAME", QStringLiteral("Kẹo dừa")},
                 {3, "PURCHASEUNIT", QStringLiteral("Gói")},
                 {3, "MAKER", QStringLiteral("O'Brien\\Bến Tre")},
                 {3, "SPECIFICATION", QStringLiteral("(none)")},
                 {4, "NAME", QStringLiteral("Nước mắm")},
                 {4, "PURCHASEUNIT", QStringLiteral("hộp")},
                 {4, "INACTIVE", QStringLiteral("0")},
                 // The cards' IDs the staged rows resolved to: "hộp" is the catalog's "Hộp", "Hoa
                 // Cau" its maker 501, and H03 names no maker (an empty cell).
                 {4, "PURCHASEUNIT_ID", QString::number(kBox)},
                 {4, "SALEUNIT_ID", QString::number(kBox)},
                 {0, "MAKER_ID", QStringLiteral("501")},
                 {2, "MAKER_ID", QStringLiteral("(none)")},
                 {1, "SUPPLIER_ID", QString::number(kSupplier)},
                 {1, "INVENTORYCAT_ID", QStringLiteral("501")}};
    for (const auto &cell : cells)
        EXPECT_EQ(shown(cell.row, cell.head), cell.text) << "row " << cell.row << ", " << cell.head;
    // The cards the sheet named and the catalogs lacked, listed: no unit ("chiếc"), one group, two
    // makers, one supplier; " Hộp" and "hộp" are the catalog's "Hộp".
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Đã nạp dữ liệu thành công!\r\nĐã tạo thêm:\r\n"
                                                   "- DANH MỤC ĐƠN VỊ TÍNH: \"chiếc\", \"Gói\"\r\n"
                                                   "- DANH MỤC LOẠI V. LIỆU, S. PHẨM, H.HÓA: \"Bánh kẹo\"\r\n"
                                                   "- DANH MỤC NHÀ SẢN XUẤT: \"Đồng Xanh\", \"O'Brien\\Bến Tre\"\r\n"
                                                   "- DANH MỤC NGƯỜI BÁN: \"Công ty Bánh Mới\""),
                                    QStringLiteral("Đã tạo số dư đầu của kho thành công!")}));

    // Names: the English one when the Vietnamese is empty; the specification as typed.
    EXPECT_EQ(goods("NAME, NAME2", "H02"), QStringLiteral("Green tea|Green tea"));
    EXPECT_EQ(goods("SPECIFICATION", "H03"), injection);
    // Units: "chiếc" for none; " Hộp" and "Hộp" are the one unit of the catalog.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT u.NAME FROM tblinventory i JOIN tblunit u ON u.ID = i.PURCHASEUNIT_ID WHERE "
                                    "i.CODE = 'H01'"))
                  .toString(),
              QStringLiteral("chiếc"));
    EXPECT_EQ(goods("PURCHASEUNIT_ID, SALEUNIT_ID", "H02"), QStringLiteral("%1|%1").arg(kBox)) << "bought and sold in it";
    EXPECT_EQ(goods("PURCHASEUNIT_ID", "H03"), QString::number(kBox));
    EXPECT_EQ(goods("PURCHASEUNIT_ID", "H05"), QString::number(kBox)) << "a unit named in other letter case";
    // An existing maker, group and supplier are reused; new ones created, the supplier with a code.
    EXPECT_EQ(goods("MAKER_ID", "H01"), QStringLiteral("501"));
    EXPECT_EQ(goods("INVENTORYCAT_ID", "H02"), QStringLiteral("501"));
    EXPECT_EQ(goods("SUPPLIER_ID", "H02"), QString::number(kSupplier));
    EXPECT_FALSE(Scalar(QStringLiteral("SELECT CODE FROM tblsupplier WHERE NAME = 'Công ty Bánh Mới'")).toString().isEmpty());
    EXPECT_EQ(goods("MAKER_ID IS NULL, INVENTORYCAT_ID IS NULL", "H03"), QStringLiteral("1|1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT m.NAME FROM tblinventory i JOIN tblmaker m ON m.ID = i.MAKER_ID WHERE i.CODE = "
                                    "'H04'"))
                  .toString(),
              QStringLiteral("O'Brien\\Bến Tre"));

    // The opening voucher: lines 1 to 4 for the goods with a quantity, its total their sum.
    const qint64 voucher = lastVoucher();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(TRANSTYPE_ID, '/', DATE(BILLDATE), '/', STATUS_ID) FROM tblinvoiceheader WHERE "
                                    "ID = %1")
                         .arg(voucher))
                  .toString(),
              QStringLiteral("9/%1/3").arg(periodStart.addDays(-1).toString(Qt::ISODate)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(l.LINE, ':', i.CODE) ORDER BY l.LINE) FROM tblstockreceive l "
                                    "JOIN tblinventory i ON i.ID = l.ITEM_ID WHERE l.INVOICEHEADER_ID = %1")
                         .arg(voucher))
                  .toString(),
              QStringLiteral("1:H01,2:H03,3:H04,4:H05"));
    // 10 × 5,000 + 4 × 7,000 + 2.5 × 1,000 + 3 × 20,000 = 140,500.
    EXPECT_EQ(value(QStringLiteral("SELECT ITEMSAMOUNT FROM tblinvoiceheader WHERE ID = %1").arg(voucher)), 140500);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(AMOUNT) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(voucher)), 140500);
    // The good keeps its name as the sheet wrote it; its line names it without the blanks around.
    EXPECT_EQ(goods("NAME", "H01"), QStringLiteral("\u00a0Bánh quy bơ \t"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', NAME, UNIT_ID = UNIT2_ID, QTY * 1e0, ACTQTY * 1e0, UNITCOST * 1e0,"
                                    " AMOUNT2 * 1e0, DEBITACCOUNT_ID, QTY_BALANCE * 1e0, COST_BALANCE * 1e0) ORDER BY LINE SEPARATOR '|')"
                                    " FROM tblstockreceive WHERE INVOICEHEADER_ID = %1 AND LINE IN (1, 3)")
                         .arg(voucher))
                  .toString(),
              QStringLiteral("Bánh quy bơ:1:10:10:5000:50000:%1:10:5000|Kẹo dừa:1:2.5:2.5:1000:2500:%1:2.5:1000")
                  .arg(kStockAccount));
}

// A name is matched as the sheet wrote it, whatever signs it holds: "%1" in one maker's name
// must not swallow the next maker's ID, and a row naming no maker keeps none.
TEST_F(ImportDataTest, EveryStagedRowTakesTheCardItsNameNames)
{
    const QString file = workbook(kHeads, {
        row("P01", QStringLiteral("Hàng một"), QString(), QString(), QString(), QStringLiteral("Hãng %1 50%"), QString(), 1000,
            QString(), 0),
        row("P02", QStringLiteral("Hàng hai"), QString(), QString(), QString(), QStringLiteral("Hãng %2"), QString(), 1000,
            QString(), 0),
        row("P03", QStringLiteral("Hàng ba"), QString(), QString(), QString(), QString(), QString(), 1000, QString(), 0)});
    auto f = form(file);
    f->chb->setChecked(false);
    ASSERT_TRUE(f->btnImportClick()) << texts().join(u'|').toStdString();
    const auto maker = [](const char *ACode) {
        return Scalar(QStringLiteral("SELECT IFNULL(m.NAME, '-') FROM tblinventory i LEFT JOIN tblmaker m ON m.ID = i.MAKER_ID "
                                     "WHERE i.CODE = '%1'")
                          .arg(QString::fromLatin1(ACode)))
            .toString();
    };
    EXPECT_EQ(maker("P01"), QStringLiteral("Hãng %1 50%"));
    EXPECT_EQ(maker("P02"), QStringLiteral("Hãng %2"));
    EXPECT_EQ(maker("P03"), QStringLiteral("-"));
}

TEST_F(ImportDataTest, ACodeTooLongStopsTheImportAndLeavesNothing)
{
    // The rows are written many to a statement: the refused one is still named by its sheet row,
    // and before a bad price below it.
    QVariantList badPrice = row("K03", QStringLiteral("Hàng ba"), QString(), QString(), QString(), QString(), QString(), 0,
                                QString(), 5);
    badPrice[8] = QStringLiteral("giá?");
    const QList<QVariantList> rows{
        row("K01", QStringLiteral("Hàng một"), QString(), QStringLiteral("Thùng lớn"), QString(), QString(),
            QStringLiteral("Nhóm mới"), 1000, QString(), 5),
        row("K02-MA-HANG-QUA-DAI-KHONG-VUA-COT", QStringLiteral("Hàng hai"), QString(), QString(), QString(), QString(),
            QString(), 1000, QString(), 5)};
    struct Case
    {
        const char *what;
        QList<QVariantList> rows;
        bool replace;
        QString refusal;
    };
    const Case cases[] = {
        {"a long code in row 3", rows, false, QStringLiteral("Lỗi tại dòng 3\r\n")},
        {"the same, replacing the catalog", rows, true, QStringLiteral("Lỗi tại dòng 3\r\n")},
        {"a bad price in row 4 below it", rows + QList<QVariantList>{badPrice}, false, QStringLiteral("Lỗi tại dòng 3\r\n")},
        {"a bad price in row 3 alone", {rows.first(), badPrice}, false, QStringLiteral("Lỗi tại dòng 3\r\nCột DONGIA")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sink.clear();
        auto f = form(workbook(kHeads, c.rows));
        f->chb->setChecked(c.replace);
        const QString before = catalogRows();
        EXPECT_FALSE(f->btnImportClick());
        ASSERT_FALSE(texts().isEmpty());
        EXPECT_TRUE(texts().last().startsWith(c.refusal)) << texts().last().toStdString();
        EXPECT_EQ(catalogRows(), before);
    }
}

TEST_F(ImportDataTest, ReplacingTheCatalogIsRefusedWhileVouchersUseItsGoods)
{
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, TRANSTYPE_ID, COMPANY_ID, PERIOD_ID) VALUES (1, 'NK1', 2, 1, %1);"
                        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, LINE, ITEM_ID, QTY) VALUES (1, 1, 501, 1)")
             .arg(CurrentPeriodID));
    auto f = form(workbook(kHeads, {row("Z01", QStringLiteral("Hàng"), QString(), QString(), QString(), QString(), QString(),
                                        1, QString(), 1)}));
    f->chb->setChecked(true);
    const QString before = catalogRows();
    EXPECT_FALSE(f->btnImportClick());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Không thể xóa dữ liệu cũ: 1 mặt hàng đang có trong chứng từ.")});
    EXPECT_EQ(catalogRows(), before);
}

TEST_F(ImportDataTest, ReplacingTheCatalogAsksFirstNamingItsGoods)
{
    const QString file = workbook(kHeads, {row("R01", QStringLiteral("Hàng thay"), QString(), QStringLiteral("Cái"), QString(),
                                               QString(), QString(), 100, QString(), 0)});
    const int before = Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinventory")).toInt();
    const QString question =
        QStringLiteral("Danh mục đang có %1 mặt hàng. Bạn có chắc chắn muốn xóa hết trước khi nạp không?").arg(before);
    // No: nothing happens.
    auto f = form(file);
    sink.answer(7);
    const QString rows = catalogRows();
    EXPECT_FALSE(f->btnImportClick());
    EXPECT_EQ(texts(), QStringList{question});
    EXPECT_EQ(catalogRows(), rows);
    // Yes: the sheet's goods alone, numbered from 1 again.
    sink.clear();
    sink.answer(6);
    EXPECT_TRUE(f->btnImportClick());
    EXPECT_EQ(texts().value(0), question);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ID, ':', CODE)) FROM tblinventory")).toString(),
              QStringLiteral("1:R01"));
}

TEST_F(ImportDataTest, ASheetWithoutEveryHeadingIsNamedAndNotImported)
{
    QStringList heads = kHeads;
    heads.removeAll(QStringLiteral("SODUDAU"));
    auto f = form(workbook(heads, {}));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bảng/Table: DMHANG$ không đúng với định dạng.")});
    EXPECT_FALSE(f->btnImport->isEnabled());
    EXPECT_FALSE(f->btnImportClick());
}

// 3,000 goods loaded: the bar counts two steps a row, staging then goods, 6,000 in all, and ends
// full before it goes back to 0; the window's events pass at each row.
TEST_F(ImportDataTest, ALongLoadShowsItsRowsMoving)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 3000; ++i)
        rows << row(qPrintable(QStringLiteral("N%1").arg(i)), QStringLiteral("Nước ngọt %1").arg(i), QString(),
                    QStringLiteral("Chai"), QString(), QString(), QString(), 8000, QString(), 0);
    auto f = form(workbook(kHeads, rows));
    f->chb->setChecked(false);
    f->chkCreateOpenInvoice->setChecked(false);
    qortest::ProgressLog log;
    ASSERT_TRUE(f->btnImportClick()) << texts().join(u'|').toStdString();
    ASSERT_EQ(log.Stages.size(), 1);
    EXPECT_EQ(log.Stages.at(0).Max, 6000);
    EXPECT_EQ(log.Stages.at(0).Highest, 6000);
    EXPECT_EQ(log.Stages.at(0).Steps, 3001) << "each row, then the goods at once";
    EXPECT_TRUE(log.Stages.at(0).Rising);
    EXPECT_GE(log.Turns, 3000);
    EXPECT_EQ(log.Position, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinventory WHERE NAME LIKE 'Nước ngọt %'")).toInt(), 3000);
    // In the sheet's order, across the statements that staged them: no code away from its place.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT CODE, ROW_NUMBER() OVER (ORDER BY ID) AS N FROM tblinventory "
                                    "WHERE NAME LIKE 'Nước ngọt %') x WHERE CODE <> CONCAT('N', N)"))
                  .toInt(),
              0);
}

// With opening stock the window answers to the end: the catalogs the rows name and the staged
// rows' grid let its events pass. The opening voucher's lines are written on the server in one
// statement, so the bar ends full after the rows and shows no stage of its own for them. 600
// goods, every third with a quantity: 200 lines.
TEST_F(ImportDataTest, ALoadWithOpeningStockKeepsAnsweringAndWritesEveryLine)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 600; ++i)
        rows << row(qPrintable(QStringLiteral("N%1").arg(i)), QStringLiteral("Nước ngọt %1").arg(i), QString(),
                    QStringLiteral("Chai"), QString(), QStringLiteral("Nhà máy %1").arg(i % 7), QStringLiteral("Nhóm %1").arg(i % 5),
                    8000, QString(), i % 3 == 0 ? 4 : 0);
    auto f = form(workbook(kHeads, rows));
    f->chb->setChecked(false);
    f->chkCreateOpenInvoice->setChecked(true);
    qortest::ProgressLog log;
    ASSERT_TRUE(f->btnImportClick()) << texts().join(u'|').toStdString();
    ASSERT_EQ(log.Stages.size(), 1);
    EXPECT_EQ(log.Stages.at(0).Max, 1200);
    EXPECT_EQ(log.Stages.at(0).Highest, 1200);
    // 600 rows, and between them a unit, 7 makers, 5 groups and the grid.
    EXPECT_GE(log.Turns, 600 + 1 + 7 + 5 + 2);
    EXPECT_EQ(log.Position, 0);
    // Lines 1 to 200 on goods 3, 6, ... 600 (the 200 with a quantity), 4 × 8,000 = 32,000 each:
    // 200 × 32,000 = 6,400,000 on the voucher.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS(':', COUNT(*), MIN(LINE), MAX(LINE), SUM(r.NAME = CONCAT('Nước ngọt ', 3 * LINE)),"
                                    " SUM(AMOUNT = 32000)) FROM tblstockreceive r"))
                  .toString(),
              QStringLiteral("200:1:200:200:200"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ITEMSAMOUNT * 1 FROM tblinvoiceheader")).toString(), QStringLiteral("6400000.0000"));
}

} // namespace


// Before a file is chosen the window names none; the open dialog comes up on a filter that lists
// every workbook kind the import reads, old and new, in either case of letters, and nothing else.
TEST_F(ImportDataTest, TheOpenDialogComesUpListingEveryWorkbookKindItReads)
{
    auto f = std::make_unique<TfrmImportData>();
    TQorCardDetails d = details(115);
    f->construct(nullptr, d, &cnn());
    EXPECT_EQ(f->lblFile->text(), QString());
    QStringList listed;
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &dialog) {
        auto &files = static_cast<QFileDialog &>(dialog);
        const QString chosen = files.selectedNameFilter();
        const QString patterns = chosen.mid(chosen.indexOf(u'(') + 1).chopped(1);
        for (const char *name : {"so.xls", "so.xlsx", "so.xlsm", "SO.XLSX", "so.csv", "so.txt"})
            if (QDir::match(patterns.split(u' '), QString::fromLatin1(name)))
                listed << QString::fromLatin1(name);
        dialog.reject();
    });
    ui::ScopedModalRunner inUse(runner);
    f->btnOpenClick();
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("so.xls"), QStringLiteral("so.xlsx"), QStringLiteral("so.xlsm"),
                                   QStringLiteral("SO.XLSX")}));
    EXPECT_EQ(f->lblFile->text(), QString());
}
