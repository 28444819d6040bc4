// Catalog rows imported from a workbook sheet written in the test, through the import card's
// record button, and checked in the database.
#include "StockFixture.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "framework/QorCardRecord.h"
#include "platform/office/Workbook.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "shell/QorSessionInfo.h"
#include "stock/QorImportCards.h"
#include "support/XlsFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>

#include <functional>

using namespace stocktest;

namespace {

// Writes small workbooks, feeds them to the import form and checks both the messages shown and the
// rows left in the database. A test builds a sheet with workbook(), opens it through form(), which
// picks the import kind, and starts the import with run(). Messages collect in the sink and are
// read back through texts(), so a test that opens a second form clears the sink first when it
// checks that form's messages. The working period is a global that an open form can move, so
// several tests compare it after the form has gone.
class ImportCardsTest : public StockFixture
{
protected:
    QString workbook(const QString &ASheet, const QList<QVariantList> &ARows, bool AOldFormat = false)
    {
        // The path depends on the format alone, so two workbooks of one format share a file name.
        // A test that needs a receipt and an issue sheet side by side gets two files by writing
        // one of them in the old format.
        const QString path = settings.filePath(AOldFormat ? QStringLiteral("chungtu.xls") : QStringLiteral("danhmuc.xlsx"));
        if (AOldFormat)
            testsupport::WriteXlsFile(path, {{ASheet, ARows}});
        else
            testsupport::WriteXlsxFile(path, {{ASheet, ARows}});
        return path;
    }
    std::unique_ptr<TfrmImport> form(const QString &AFile, TQorCardImport AKind)
    {
        auto f = open<TfrmImport>(115);
        f->edtFileRestore->setText(AFile);
        // This is an EXPECT because an ASSERT macro returns without a value and so cannot stand in
        // a function that returns the form.
        EXPECT_TRUE(f->OpenDBsource(AFile));
        // The workbook is opened before the kind is chosen, and the change handler is then called
        // directly. Any complaint about the sheet's headings is therefore already in texts() when
        // the caller gets the form.
        f->SetCardImportType(AKind);
        f->cbCardTypeChange();
        return f;
    }
    // Runs the import as the record button does; the form must have passed the sheet check.
    static void run(TfrmImport &AForm)
    {
        // A failed ASSERT leaves only this function, not the test that called it; the click is
        // skipped and the caller's own checks still run.
        ASSERT_TRUE(AForm.CardRecord()->RecordButton()->isEnabled());
        AForm.CardRecord()->RecordButton()->click();
    }
    // What an import may touch, summed up: any row added, removed or changed shows.
    static QString importedRows()
    {
        // Only the tables named here take part in the comparison. If an import comes to write
        // another table, it has to be added, or rows left behind there go unnoticed.
        return tableSums(QStringLiteral("tblinventory, tblunit, tblunitcalc, tblinvoiceheader, tblstockreceive, tblsupplier, "
                                        "tblcustomer, tbllocation, tbljob, tblmaker"));
    }
    // Each case's workbook holds a good row 2 and a faulty row 3: the import stops with the case's
    // message (its beginning) and writes nothing; the working period is the program's again.
    void expectEachStops(TQorCardImport AKind, const std::function<QString(int ACase)> &AWorkbook,
                         const QStringList &AMessages)
    {
        // Taken before a form is open, so it is the value that closing each form has to bring
        // back.
        const int period = CurrentPeriodID;
        for (int c = 0; c < AMessages.size(); ++c) {
            SCOPED_TRACE(AMessages.at(c).toStdString());
            // Clearing the sink for each case makes texts().last() belong to this case and not to
            // the one before it.
            sink.clear();
            const QString before = importedRows();
            auto f = form(AWorkbook(c), AKind);
            // The goods import writes a voucher only when this box is ticked. With it ticked, the
            // good row 2 would leave voucher rows as well as catalog rows if the stop did not undo
            // them.
            if (AKind == ciInventory)
                f->chkCreateOpenInvoice->click();
            f->ebtStock->SQLLookup()->SetID(kStore);
            run(*f);
            // An ASSERT, because last() on an empty list is not allowed.
            ASSERT_FALSE(texts().isEmpty());
            // Comparing the beginning lets a case give just the row number, such as "Lỗi tại dòng
            // 3", when the rest of the message is not fixed by the test.
            EXPECT_TRUE(texts().last().startsWith(AMessages.at(c))) << texts().last().toStdString();
            EXPECT_EQ(importedRows(), before);
            // The form has to be destroyed before the period is compared, since the period is
            // given back when the form closes.
            f.reset();
            EXPECT_EQ(CurrentPeriodID, period);
        }
    }
    // The form's picture, in QOR_SHOT_DIR when it names a folder.
    static void shot(QWidget &AForm, const QString &AName)
    {
        // With the variable unset or empty nothing is shown or saved, so an ordinary run does not
        // depend on a folder.
        if (const QString folder = qEnvironmentVariable("QOR_SHOT_DIR"); !folder.isEmpty()) {
            AForm.show();
            // Lets the newly shown form handle its pending layout and paint events before it is
            // grabbed.
            QCoreApplication::processEvents();
            EXPECT_TRUE(AForm.grab().save(QDir(folder).filePath(AName)));
        }
    }
    static QString list(const QString &ASql) { return Scalar(ASql).toString(); }
    static QString supplierRows()
    {
        // Sums the suppliers up as count/checksum. SUM over an empty table is NULL and would turn
        // the whole CONCAT into NULL, so IFNULL makes that case "0/0". Only CODE and NAME enter
        // the checksum; a change in another column does not show.
        return Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '/', IFNULL(SUM(CRC32(CONCAT_WS('|', CODE, NAME))), 0)) FROM "
                                     "tblsupplier"))
            .toString();
    }
};

// The supplier rows below give their cells by position in this order, with an empty QVariant for a
// blank cell. A heading added or moved here needs the same change in each of those rows.
const QVariantList kObjectHeads{QStringLiteral("MA"),     QStringLiteral("HO"),        QStringLiteral("TEN"),
                                QStringLiteral("MST"),    QStringLiteral("DIACHI"),    QStringLiteral("QUANHUYEN"),
                                QStringLiteral("TINHTHANHPHO"), QStringLiteral("NUOC"), QStringLiteral("TEL"),
                                QStringLiteral("FAX"),    QStringLiteral("WEBSITE"),   QStringLiteral("EMAIL")};

// Imports one supplier without a code, one person with a code and one row that names nobody, then
// imports the same file again. Unlike a faulty goods or voucher row, the nameless row is reported
// and skipped while the other two are kept.
TEST_F(ImportCardsTest, SuppliersImportedOnceThenFoundAgain)
{
    const QString file = workbook(QStringLiteral("NHACUNGCAP"),
                                  {kObjectHeads,
                                   {QVariant(), QVariant(), QStringLiteral("Công ty O'Hara\\Co"), QStringLiteral("0312345678"),
                                    QStringLiteral("1 Bạch Đằng"), QStringLiteral("Hải Châu"), QStringLiteral("Đà Nẵng Mới"),
                                    QVariant(), QStringLiteral("0236 3888 999"), QVariant(), QVariant(), QVariant()},
                                   {QStringLiteral("NCC77"), QStringLiteral("Trần"), QStringLiteral("Văn Bình"), QVariant(),
                                    QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                    QVariant()},
                                   // A row with a telephone alone names no supplier.
                                   {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                    QVariant(), QStringLiteral("0909 000 111"), QVariant(), QVariant(), QVariant()}});
    auto f = form(file, ciSupplier);
    ASSERT_TRUE(f->CardRecord()->RecordButton()->isEnabled()) << texts().join(u'|').toStdString();
    shot(*f, QStringLiteral("catalog-import-card.png"));
    f->CardRecord()->RecordButton()->click();
    // The skipped row is reported first and the summary comes last. Sheet row 1 holds the
    // headings, so the third supplier is row 4.
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Lỗi tại dòng 4\r\nĐối tượng thiếu thông tin tại cột \"MA\"."),
                                    QStringLiteral("Hệ thống đã nhập 2 đối tượng vào CSDL.\r\n"
                                                   "Thêm mới: 2, cập nhật: 0, bỏ qua (đã có trong danh mục): 0.\r\n"
                                                   "Đã tạo thêm:\r\n- DANH MỤC TỈNH: \"Đà Nẵng Mới\"")}));
    // The four backslashes in the C++ source reach MySQL as two and stand for one, and the doubled
    // quote stands for one quote, so the comparison is with O'Hara\Co exactly as in the cell.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(s.CODE <> '', '/', p.NAME) FROM tblsupplier s JOIN tblprovince p ON p.ID = "
                                    "s.PROVINCE_ID WHERE s.NAME = 'Công ty O''Hara\\\\Co'"))
                  .toString(),
              QStringLiteral("1/Đà Nẵng Mới"))
        << "the name as typed, a fresh code and the province created by name";
    // HO goes to LASTNAME and TEN to NAME, and this supplier is marked as an individual. The
    // company row above left HO blank.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(LASTNAME, ' ', NAME, '/', INDIVIDUAL) FROM tblsupplier WHERE CODE = 'NCC77'"))
                  .toString(),
              QStringLiteral("Trần Văn Bình/1"));

    // The second import must find both suppliers, including the one whose code was made up by the
    // first import and is not on the sheet.
    sink.clear();
    const QString before = supplierRows();
    auto again = form(file, ciSupplier);
    again->CardRecord()->RecordButton()->click();
    EXPECT_EQ(texts().last(), QStringLiteral("Không có đối tượng nào được nhập vào CSDL."));
    EXPECT_EQ(supplierRows(), before);
}

// Checks that the size limit ends in an exception that names the file, and that the form is left
// with no sheet to choose and nothing to record.
TEST_F(ImportCardsTest, AWorkbookTooLargeIsRefusedBeforeItIsRead)
{
    const QString path = settings.filePath(QStringLiteral("lon.xlsx"));
    {
        QFile big(path);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without writing 70 MB of content. Nothing in it is a
        // workbook, so only its size and name matter here.
        ASSERT_TRUE(big.resize(70LL * 1024 * 1024));
    }
    const QString before = supplierRows();
    // Opened directly and not through form(), because that helper expects OpenDBsource to succeed,
    // while here it has to throw.
    auto f = open<TfrmImport>(115);
    try {
        f->OpenDBsource(path);
        // ADD_FAILURE records the failure without throwing by default, so the checks after the try
        // block still run.
        ADD_FAILURE() << "a 70 MB workbook was opened";
    } catch (const std::exception &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(path)) << error.what();
    }
    EXPECT_EQ(f->cbTable->count(), 0);
    EXPECT_FALSE(f->CardRecord()->RecordButton()->isEnabled());
    EXPECT_EQ(supplierRows(), before);
}

// A sheet that mixes receipts and issues is turned down as soon as its kind is chosen, so a
// heading row alone is enough and the record button is not pressed.
TEST_F(ImportCardsTest, VoucherSheetsOfBothKindsAreRefused)
{
    auto f = form(workbook(QStringLiteral("PHIEUNHAPXUAT"), {{QStringLiteral("MA")}}), ciImportAndIssueNote);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Phiên bản hiện tại chưa hỗ trợ loại sổ này.")});
    EXPECT_FALSE(f->CardRecord()->RecordButton()->isEnabled());
    // Read while the refused form is still open; the comparison after reset() shows that closing
    // it does not move the period.
    const int period = CurrentPeriodID;
    f.reset();
    EXPECT_EQ(CurrentPeriodID, period) << "the working period is the program's again";
}

} // namespace

namespace {

// The goods sheet: the column table, the headings read by name and the pack-unit headings.
const QVariantList kGoodsHeads{
    QStringLiteral("MA"),      QStringLiteral("TEN"),        QStringLiteral("TENTIENGANH"), QStringLiteral("QUYCACH"),
    QStringLiteral("DONVI"),   QStringLiteral("DONGIA"),     QStringLiteral("SODUDAU"),     QStringLiteral("VITRI"),
    QStringLiteral("TENNHASANXUAT"), QStringLiteral("TENNHACUNGCAP"), QStringLiteral("TENNHOM"), QStringLiteral("TON_AN_TOAN"),
    QStringLiteral("VU_VIEC"), QStringLiteral("GIABAN"),     QStringLiteral("TON_TOI_DA"),  QStringLiteral("NGAY_CANH_BAO"),
    QStringLiteral("HOP"),     QStringLiteral("VI_LO"),      QStringLiteral("VIEN"),        QStringLiteral("HSQD_VIEN")};

// The cells that differ between the test goods. The manufacturer, supplier, group and stock limits
// are the same for every good and are filled in by goodsRow(). An empty string or QVariant means a
// blank cell.
struct GoodsRow
{
    QString code, name, spec, unit;
    QVariant price, qty;
    QString location, job;
    QVariant salePrice, perBlister, perBox, perUnit;
};

// Puts the cells in the order of kGoodsHeads, so the two lists must change together.
QVariantList goodsRow(const GoodsRow &A)
{
    // An empty string becomes an empty QVariant, so that the cell is blank and does not hold a
    // text of length zero.
    const auto text = [](const QString &AText) { return AText.isEmpty() ? QVariant() : QVariant(AText); };
    // The last four cells fall under HOP, VI_LO, VIEN and HSQD_VIEN. T01 thus has HOP blank, 3
    // under VI_LO and 10 under VIEN: 3 blisters of 10 tablets make a box of 30. The fixed 50 and
    // 30 are the MAXRECEIVE and DAYBEFOREXPIRED values checked later.
    return {text(A.code), text(A.name), QVariant(), text(A.spec), text(A.unit), A.price, A.qty, text(A.location),
            QStringLiteral("Dược Hậu Giang"), QStringLiteral("Công ty Dược Phương Nam"), QStringLiteral("Thuốc"), 2.0,
            text(A.job), A.salePrice, 50.0, 30.0, QVariant(), A.perBox, A.perBlister, A.perUnit};
}

// One sheet covers three paths: a new good counted in blisters and boxes, a good already in the
// catalog, and a new good with a direct rate to its pack unit. The opening voucher is then checked
// against the same rows.
TEST_F(ImportCardsTest, GoodsWithPackUnitsAndTheirOpeningVoucher)
{
    // The backslash, quote and trailing blank show whether a cell's text passes through the SQL
    // unchanged apart from trimming.
    const QString injection = QStringLiteral("x\\' OR 1=1 -- ");
    const QString file = workbook(
        QStringLiteral("HANGHOA"),
        {kGoodsHeads,
         goodsRow({"T01", "Paracetamol 500mg", injection, "hộp", 20000.0, 5.0, "Kệ thuốc A", "Nhà thuốc số 1", 25000.0, 10.0, 3.0,
                   QVariant()}),
         // A good of the catalog takes the sheet's stock and prices only; with no stock it gets no line.
         goodsRow({"BB01", "Bánh bông lan", "", "Cái", 4900.0, 0.0, "", "", 650.0, QVariant(), QVariant(), QVariant()}),
         goodsRow({"T02", "Vitamin C", "", "Lọ", 15000.0, 2.0, "", "", QVariant(), QVariant(), QVariant(), 20.0})});
    auto f = form(file, ciInventory);
    EXPECT_FALSE(f->pnInvOption->isHidden());
    EXPECT_TRUE(f->ebtPeriod_ID->isHidden()) << "goods belong to no period";
    EXPECT_EQ(f->chkCreateOpenInvoice->text(), QStringLiteral("Tạo chứng từ tồn đầu:"));
    EXPECT_TRUE(f->ebtStock->isHidden()) << "no stock is asked for until the opening voucher is";
    // A click goes through the button's own signals, as a user's would, and the stock field has to
    // appear in response.
    f->chkCreateOpenInvoice->click();
    EXPECT_FALSE(f->ebtStock->isHidden());
    f->ebtStock->SQLLookup()->SetID(kStore);
    shot(*f, QStringLiteral("goods-import-card.png"));
    run(*f);
    // The voucher is reported before the summary. The first count covers the two new goods, while
    // BB01 counts as updated. "hộp" on the sheet matches the catalog's "Hộp", so it is not among
    // the units created.
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Đã tạo số dư đầu của kho thành công!"),
                                    QStringLiteral("Hệ thống đã nhập 2 đối tượng vào CSDL.\r\n"
                                                   "Thêm mới: 2, cập nhật: 1, bỏ qua (đã có trong danh mục): 0.\r\n"
                                                   "Đã tạo thêm:\r\n"
                                                   "- DANH MỤC ĐƠN VỊ TÍNH: \"viên\", \"vỉ\", \"Lọ\"\r\n"
                                                   "- DANH MỤC VỤ VIỆC: \"Nhà thuốc số 1\"\r\n"
                                                   "- DANH MỤC VỊ TRÍ: \"Kệ thuốc A\"\r\n"
                                                   "- DANH MỤC NHÀ SẢN XUẤT: \"Dược Hậu Giang\"\r\n"
                                                   "- DANH MỤC NGƯỜI BÁN: \"Công ty Dược Phương Nam\"\r\n"
                                                   "- DANH MỤC LOẠI V. LIỆU, S. PHẨM, H.HÓA: \"Thuốc\"")}));

    // Tablets are the base unit; the box the sheet names is bought and sold.
    EXPECT_EQ(list(QStringLiteral("SELECT CONCAT_WS('|', b.NAME, p.NAME, s.NAME, i.SALEPRICE * 1e0, i.MAXRECEIVE, i.DAYBEFOREXPIRED,"
                                  " i.SPECIFICATION, l.NAME, i.KIND_ID) FROM tblinventory i JOIN tblunit b ON b.ID = i.UNIT_ID"
                                  " JOIN tblunit p ON p.ID = i.PURCHASEUNIT_ID JOIN tblunit s ON s.ID = i.SALEUNIT_ID"
                                  " JOIN tbllocation l ON l.ID = i.LOCATION_ID WHERE i.CODE = 'T01'")),
              QStringLiteral("viên|Hộp|Hộp|25000|50|30|") + injection.trimmed() + QStringLiteral("|Kệ thuốc A|1"))
        << "the cell as typed, without the blanks around it that a catalog never keeps";
    // Slot 1 is the base unit, slot 2 the blister and slot 3 the box, with rates in tablets: 1, 10
    // and 3 × 10 = 30. Multiplying by 1e0 turns a decimal into a double, so the text has no
    // trailing zeros.
    EXPECT_EQ(list(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(c.`INDEX`, ':', c.NAME, ':', c.RATE * 1e0) ORDER BY c.`INDEX` SEPARATOR"
                                  " '/') FROM tblunitcalc c JOIN tblinventory i ON i.ID = c.ITEM_ID WHERE i.CODE = 'T01'")),
              QStringLiteral("1:1.00\tviên = 1 viên:1/2:10.00\tviên = 1 vỉ:10/3:30.00\tviên = 1 hộp:30"));
    // T02 has only HSQD_VIEN filled, with 20, so its pack unit takes slot 3 at 20 tablets and slot
    // 2 stays unused.
    EXPECT_EQ(list(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(c.`INDEX`, ':', c.NAME) ORDER BY c.`INDEX` SEPARATOR '/') FROM"
                                  " tblunitcalc c JOIN tblinventory i ON i.ID = c.ITEM_ID WHERE i.CODE = 'T02'")),
              QStringLiteral("1:1.00\tviên = 1 viên/3:20.00\tviên = 1 Lọ"));
    // The sheet gives BB01 a stock of 0, a purchase price of 4900 and a sale price of 650, and all
    // three must reach the row that was already there.
    EXPECT_EQ(list(QStringLiteral("SELECT CONCAT_WS('|', ONHAND * 1e0, PURCHASEPRICE * 1e0, SALEPRICE * 1e0, NAME) FROM tblinventory"
                                  " WHERE CODE = 'BB01'")),
              QStringLiteral("0|4900|650|Bánh bông lan"));
    // The goods sheet gives this supplier by name alone, so the import has to make up a code for
    // it.
    EXPECT_EQ(list(QStringLiteral("SELECT CODE <> '' FROM tblsupplier WHERE NAME = 'Công ty Dược Phương Nam'")),
              QStringLiteral("1"));

    // The opening voucher: lines for the goods with stock, numbered by their place on the sheet.
    const qint64 voucher = lastVoucher();
    // The total is 5 × 20,000 + 2 × 15,000 = 130,000. The voucher is dated the day before the
    // period starts, so that its stock counts as already there on the first day.
    EXPECT_EQ(list(QStringLiteral("SELECT CONCAT_WS('|', NAME = CONCAT('Tồn đầu kho: [', CODE, '] - Kho Tân Bình'), TRANSTYPE_ID,"
                                  " SCREENTYPE_ID, STOCK_ID, ITEMSAMOUNT * 1e0, STATUS_ID, DATE(BILLDATE) = '%1')"
                                  " FROM tblinvoiceheader WHERE ID = %2")
                       .arg(periodStart.addDays(-1).toString(Qt::ISODate))
                       .arg(voucher)),
              QStringLiteral("1|9|8|501|130000|3|1"));
    EXPECT_EQ(list(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', r.LINE, i.CODE, r.QTY * 1e0, r.AMOUNT * 1e0, IFNULL(l.NAME, '-'),"
                                  " IFNULL(j.NAME, '-'), r.DEBITACCOUNT_ID) ORDER BY r.LINE SEPARATOR '/') FROM tblstockreceive r"
                                  " JOIN tblinventory i ON i.ID = r.ITEM_ID LEFT JOIN tbllocation l ON l.ID = r.LOCATION_ID"
                                  " LEFT JOIN tbljob j ON j.ID = r.JOB_ID WHERE r.INVOICEHEADER_ID = %1")
                       .arg(voucher)),
              QStringLiteral("1:T01:5:100000:Kệ thuốc A:Nhà thuốc số 1:6/3:T02:2:30000:-:-:6"));
}

// A goods row that cannot be imported stops the import; a heading read by name is checked up front.
TEST_F(ImportCardsTest, AFaultyGoodsRowStopsTheImportAndLeavesNothing)
{
    // This row is valid and has stock and names a unit and a location. It comes before the faulty
    // row, so anything it wrote must be gone after the stop.
    const GoodsRow good{"T11", "Siro ho", "", "Chai", 30000.0, 1.0, "Kệ B", "", QVariant(), QVariant(), QVariant(), QVariant()};
    // The cases are a blank unit, a code of 60 characters and text in a number column. The second
    // gives only the row number, as the rest of its message is left open.
    const struct
    {
        GoodsRow row;
        QString message;
    } cases[] = {
        {{"T12", "Gạc y tế", "", "", 1000.0, 1.0, "", "", QVariant(), QVariant(), QVariant(), QVariant()},
         QStringLiteral("Lỗi tại dòng 3\r\nĐơn vị tính không được để trống.")},
        {{QString(60, u'M'), "Bông y tế", "", "Gói", 1000.0, 1.0, "", "", QVariant(), QVariant(), QVariant(), QVariant()},
         QStringLiteral("Lỗi tại dòng 3\r\n")},
        {{"T13", "Cồn 70", "", "Chai", 1000.0, 1.0, "", "", QStringLiteral("mười"), QVariant(), QVariant(), QVariant()},
         QStringLiteral("Lỗi tại dòng 3\r\nCột GIABAN của bảng HANGHOA$ phải là số: \"mười\".")},
    };
    expectEachStops(
        ciInventory,
        [&](int ACase) { return workbook(QStringLiteral("HANGHOA"), {kGoodsHeads, goodsRow(good), goodsRow(cases[ACase].row)}); },
        {cases[0].message, cases[1].message, cases[2].message});
    // A heading the rows read by name is checked with the sheet, before anything runs.
    QVariantList heads = kGoodsHeads;
    // Only the heading row is written, so dropping a heading leaves no cells out of step with
    // their columns.
    heads.removeAll(QStringLiteral("GIABAN"));
    sink.clear();
    auto f = form(workbook(QStringLiteral("HANGHOA"), {heads}), ciInventory);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bảng/Table: HANGHOA$ không đúng với định dạng.")});
    EXPECT_FALSE(f->CardRecord()->RecordButton()->isEnabled());
}

// SOPHIEU, NGAY, MADOITUONG, TENDOITUONG, MAHANGHOA, TENHANGHOA, DVT, SOLUONG, price, THANHTIEN, GHICHU, MAUSO, KYHIEU, VITRI
QVariantList voucherHeads(const char *APrice)
{
    // The price heading is the one that differs between the kinds: DONGIA on a receipt sheet and
    // DONGIABAN on an issue sheet.
    return {QStringLiteral("SOPHIEU"), QStringLiteral("NGAY"),       QStringLiteral("MADOITUONG"), QStringLiteral("TENDOITUONG"),
            QStringLiteral("MAHANGHOA"), QStringLiteral("TENHANGHOA"), QStringLiteral("DVT"),     QStringLiteral("SOLUONG"),
            QString::fromLatin1(APrice), QStringLiteral("THANHTIEN"), QStringLiteral("GHICHU"),   QStringLiteral("MAUSO"),
            QStringLiteral("KYHIEU"),  QStringLiteral("VITRI")};
}

// Lays the cells out in the order of voucherHeads(). An empty number, object code, goods code or
// location becomes a blank cell, while the object, goods and unit names are passed as they are.
// The const char parameters are read as Latin-1, so Vietnamese text belongs in the QString ones.
QVariantList voucherRow(const char *ANumber, const QDate &ADate, const char *AObjectCode, const QString &AObject,
                        const char *AGoodsCode, const QString &AGoods, const QString &AUnit, const QVariant &AQty,
                        const QVariant &APrice, const QVariant &AAmount, const QString &ALocation = QString())
{
    const auto text = [](const QString &AText) { return AText.isEmpty() ? QVariant() : QVariant(AText); };
    return {text(QString::fromLatin1(ANumber)), ADate,    text(QString::fromLatin1(AObjectCode)), AObject,
            text(QString::fromLatin1(AGoodsCode)), AGoods, AUnit, AQty, APrice, AAmount, QVariant(),
            QStringLiteral("01GTKT0/001"), QStringLiteral("AA/26E"), text(ALocation)};
}

// Five sheet rows become four vouchers: the two PN1 rows share one, PN2 is its own, and each of
// the two rows without a number gets one.
TEST_F(ImportCardsTest, ReceiptRowsBecomeVouchersOfTheChosenPeriod)
{
    // Lines and statuses go before the headers they belong to. With the tables empty, the later
    // search for codes other than PN1 and PN2 finds only what this import made.
    Exec(QStringLiteral("DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    const int working = CurrentPeriodID;
    const QDate start = periodStart.addMonths(1);
    Exec(QStringLiteral("INSERT INTO tblperiod (NAME, DATE) VALUES ('Kỳ nhập', '%1')").arg(start.toString(Qt::ISODate)));
    const int chosen = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblperiod")).toInt();
    // The import moves both the company's stored period and the global one, so both are put back,
    // even when an ASSERT ends the test early. The guard is declared before the form and therefore
    // runs after the form is destroyed.
    const auto putBack = qScopeGuard([working] {
        Exec(QStringLiteral("UPDATE tblcompany SET PERIOD_ID = %1 WHERE ID = 1").arg(working));
        CurrentPeriodID = working;
    });
    const QString injection = QStringLiteral("x\\' OR 1=1 -- ");
    const QString file = workbook(
        QStringLiteral("PHIEUNHAP"),
        {voucherHeads("DONGIA"),
         voucherRow("PN1", start.addDays(2), "NCC90", QStringLiteral("Công ty Gạo Miền Tây"), "G01", QStringLiteral("Gạo ST25"),
                    QStringLiteral("Bao"), 10.0, 10000.0, 100000.0, QStringLiteral("Kho lạnh")),
         voucherRow("PN1", start.addDays(2), "", QStringLiteral("Công ty Gạo Miền Tây"), "", injection, QStringLiteral("Cái"),
                    2.0, 5000.0, 10000.0),
         // A voucher whose amounts sum to 0 keeps its total of 0.
         voucherRow("PN2", start.addDays(3), "", QStringLiteral("Công ty Tâm Đạt"), "", QStringLiteral("Gạo ST25"),
                    QStringLiteral("Bao"), 0.0, 0.0, 0.0),
         voucherRow("", start.addDays(4), "", QStringLiteral("Công ty Tâm Đạt"), "", QStringLiteral("Gạo ST25"),
                    QStringLiteral("Bao"), 1.0, 10000.0, 10000.0),
         voucherRow("", start.addDays(4), "", QStringLiteral("Công ty Tâm Đạt"), "", QStringLiteral("Gạo ST25"),
                    QStringLiteral("Bao"), 3.0, 10000.0, 30000.0)});
    auto f = form(file, ciImportNote);
    EXPECT_FALSE(f->ebtPeriod_ID->isHidden());
    EXPECT_EQ(f->chkCreateOpenInvoice->text(), QStringLiteral("Nhập mua:"));
    // Left unticked here, which gives transaction type 2 on the vouchers below; the ticked receipt
    // PN10 in the next test gets type 1.
    EXPECT_FALSE(f->chkCreateOpenInvoice->isChecked());
    f->ebtPeriod_ID->SQLLookup()->SetID(chosen);
    // The handler is called by hand after the ID is set, and the checks below read what it leaves:
    // the new working period and the begin date.
    f->ebtPeriod_IDFound();
    EXPECT_EQ(CurrentPeriodID, chosen) << "the chosen period is the working one while the form is open";
    EXPECT_EQ(f->dedBeginDate->Value(), start);
    f->ebtStock->SQLLookup()->SetID(kStore);
    run(*f);
    // The count is of vouchers, not of sheet rows. "Công ty Tâm Đạt" and "Cái" are used by the
    // rows but not listed as created, because they were found in the catalogs.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống đã nhập 4 đối tượng vào CSDL.\r\nĐã tạo thêm:\r\n"
                                                  "- DANH MỤC NGƯỜI BÁN: \"Công ty Gạo Miền Tây\"\r\n"
                                                  "- DANH MỤC ĐƠN VỊ TÍNH: \"Bao\"\r\n"
                                                  "- DANH MỤC V. LIỆU, S. PHẨM, H.HÓA: \"Gạo ST25\", \"") +
                                       injection.trimmed() + QStringLiteral("\"\r\n- DANH MỤC VỊ TRÍ: \"Kho lạnh\"")});

    // PN1 adds up its two rows, 100,000 + 10,000 = 110,000. h.PERIOD_ID = %1 prints 1 when the
    // voucher belongs to the chosen period.
    EXPECT_EQ(list(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', h.CODE, h.ITEMSAMOUNT * 1e0, h.TRANSTYPE_ID, h.SCREENTYPE_ID,"
                                  " h.OBJECTTYPE_ID, s.NAME, h.OBJECTNAME, h.STOCK_ID, h.PERIOD_ID = %1, h.STATUS_ID, h.CODEDOC,"
                                  " h.SYMBOL, DATE(h.BILLDATE)) ORDER BY h.ID SEPARATOR '/') FROM tblinvoiceheader h"
                                  " LEFT JOIN tblsupplier s ON s.ID = h.OBJECT_ID WHERE h.CODE IN ('PN1', 'PN2')")
                       .arg(chosen)),
              QStringLiteral("PN1:110000:2:2:2:Công ty Gạo Miền Tây:Công ty Gạo Miền Tây:501:1:3:01GTKT0/001:AA/26E:%1/"
                             "PN2:0:2:2:2:Công ty Tâm Đạt:Công ty Tâm Đạt:501:1:3:01GTKT0/001:AA/26E:%2")
                  .arg(start.addDays(2).toString(Qt::ISODate), start.addDays(3).toString(Qt::ISODate)));
    // The line keeps the goods name exactly as typed, trailing blank included, whereas the name
    // reported for the goods catalog above is trimmed.
    EXPECT_EQ(list(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', r.LINE, r.NAME, u.NAME, r.QTY * 1e0, r.UNITCOST * 1e0,"
                                  " r.AMOUNT * 1e0, r.DEBITACCOUNT_ID, r.CREDITACCOUNT_ID, IFNULL(l.NAME, '-')) ORDER BY r.LINE"
                                  " SEPARATOR '/') FROM tblstockreceive r JOIN tblinvoiceheader h ON h.ID = r.INVOICEHEADER_ID"
                                  " JOIN tblunit u ON u.ID = r.UNIT_ID LEFT JOIN tbllocation l ON l.ID = r.LOCATION_ID"
                                  " WHERE h.CODE = 'PN1'")),
              QStringLiteral("1:Gạo ST25:Bao:10:10000:100000:6:4:Kho lạnh/2:") + injection +
                  QStringLiteral(":Cái:2:5000:10000:6:4:-"));
    // The supplier and the good created once, with the sheet's codes, and found by name after.
    EXPECT_EQ(list(QStringLiteral("SELECT CONCAT(COUNT(*), ':', MIN(CODE)) FROM tblsupplier WHERE NAME = 'Công ty Gạo Miền Tây'")),
              QStringLiteral("1:NCC90"));
    // The first row creates the good with code G01; the later rows give only its name and must not
    // add a second one. Its unit becomes both the purchase and the sale unit.
    EXPECT_EQ(list(QStringLiteral("SELECT CONCAT(COUNT(*), ':', MIN(i.CODE), ':', MIN(p.NAME), ':', MIN(s.NAME)) FROM"
                                  " tblinventory i JOIN tblunit p ON p.ID = i.PURCHASEUNIT_ID JOIN tblunit s ON"
                                  " s.ID = i.SALEUNIT_ID WHERE i.NAME = 'Gạo ST25'")),
              QStringLiteral("1:G01:Bao:Bao"));
    // Rows without a number: a voucher each, numbered one after the other.
    const QStringList generated =
        list(QStringLiteral("SELECT GROUP_CONCAT(CODE ORDER BY ID) FROM tblinvoiceheader WHERE CODE NOT IN ('PN1', 'PN2')"))
            .split(u',');
    // An ASSERT, because both entries are read by index below.
    ASSERT_EQ(generated.size(), 2);
    // Splits a code before its trailing digits, so "AB0009" gives "AB" and 9. Comparing the parts
    // separately checks that the prefix stays and the number grows by one, whatever numbering
    // pattern is in use.
    const auto tail = [](const QString &ACode) {
        qsizetype digits = ACode.size();
        while (digits > 0 && ACode.at(digits - 1).isDigit())
            --digits;
        return std::pair{ACode.left(digits), ACode.mid(digits).toInt()};
    };
    EXPECT_EQ(tail(generated.at(0)).first, tail(generated.at(1)).first);
    EXPECT_EQ(tail(generated.at(1)).second, tail(generated.at(0)).second + 1) << generated.join(u' ').toStdString();

    // The vouchers' period is the company's working period now, and stays so after closing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PERIOD_ID FROM tblcompany WHERE ID = 1")).toInt(), chosen);
    // After a finished import, closing the form must not bring the old period back, unlike closing
    // it after a stop or a cancel.
    f.reset();
    EXPECT_EQ(CurrentPeriodID, chosen);
}

// Receives 10 Kg at 10,000, then issues 3 Kg at a sale price of 15,000. The header must carry the
// sale value and the line the cost of the stock.
TEST_F(ImportCardsTest, AnImportedIssueCostsWhatItsStockCost)
{
    // With the earlier vouchers gone, the receipt below is the only stock movement the issue can
    // take its cost from.
    Exec(QStringLiteral("DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    auto receipt = form(workbook(QStringLiteral("PHIEUNHAP"),
                                 {voucherHeads("DONGIA"),
                                  voucherRow("PN10", periodStart.addDays(1), "", QStringLiteral("Công ty Tâm Đạt"), "CF90",
                                             QStringLiteral("Cà phê hạt Cầu Đất"), QStringLiteral("Kg"), 10.0, 10000.0,
                                             100000.0)}),
                        ciImportNote);
    receipt->chkCreateOpenInvoice->setChecked(true);
    receipt->ebtStock->SQLLookup()->SetID(kStore);
    run(*receipt);
    // The receipt form is closed before the user's rights change, so the receipt is complete when
    // the issue is opened.
    receipt.reset();

    // The issue comes from an old-format workbook, by a clerk of the store who may not approve.
    UserDetails.IsAdmin = false;
    // Copies the list of stores when it is created and puts it back when the test ends, also after
    // a failed ASSERT. It must therefore be created before the list is changed.
    struct StoresKept
    {
        const QString stores = UserStockIDList;
        ~StoresKept() { UserStockIDList = stores; }
    } storesKept;
    UserStockIDList = QString::number(kStore);
    SessionInfo[lrApproveTrans] = 1;
    auto issue = form(workbook(QStringLiteral("PHIEUXUAT"),
                               {voucherHeads("DONGIABAN"),
                                voucherRow("PX10", periodStart.addDays(5), "", QStringLiteral("Quán Sáng Sớm"), "",
                                           QStringLiteral("Cà phê hạt Cầu Đất"), QStringLiteral("Kg"), 3.0, 15000.0,
                                           45000.0)},
                               true),
                      ciIssueNote);
    EXPECT_EQ(issue->chkCreateOpenInvoice->text(), QStringLiteral("Xuất bán:"));
    // The right is taken away on the open form itself. The issue then ends with status 1, while
    // the receipt made earlier has status 3.
    issue->CardDetails().RightDetails.APPROVAL = false;
    issue->chkCreateOpenInvoice->setChecked(true);
    issue->ebtStock->SQLLookup()->SetID(kStore);
    // The form takes no input while the import writes; the count is told once the voucher is
    // committed, read from another session while the box shows.
    QList<bool> enabledWhileWriting;
    // The observer looks at the form at the moment of each INSERT. Checking only before and after
    // run() would miss whether input was blocked in between.
    issue->Connection()->Native().SetObserver([&](const QString &ASql) {
        if (ASql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
            enabledWhileWriting << issue->isEnabled();
    });
    struct CommittedProbe : ui::MessageSink
    {
        QStringList seen;
        int show(const ui::MessageRequest &ARequest) override
        {
            // Keeps the first line of the message and adds how many PX10 headers are visible right
            // now. Had the box been shown before the commit, the other session would count 0.
            seen << ARequest.text.section(u'\r', 0, 0) + QStringLiteral(" | ")
                    + Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE CODE = 'PX10'")).toString();
            return 1;
        }
    } probe;
    {
        // The probe takes the messages only inside this block; after it the earlier sink is in use
        // again.
        ui::ScopedMessageSink inUse(probe);
        run(*issue);
    }
    // The observer refers to enabledWhileWriting, which was declared after the form and is
    // destroyed before it. Without this line, SQL run while the form closes could reach a list
    // that no longer exists.
    issue->Connection()->Native().SetObserver({});
    // Makes sure at least one INSERT was seen; on an empty list the next check would pass without
    // proving anything.
    EXPECT_FALSE(enabledWhileWriting.isEmpty());
    EXPECT_FALSE(enabledWhileWriting.contains(true));
    EXPECT_EQ(probe.seen, QStringList{QStringLiteral("Hệ thống đã nhập 1 đối tượng vào CSDL. | 1")});
    EXPECT_TRUE(issue->isEnabled());

    // The header total is 3 × 15,000 = 45,000, while the line holds the unit cost of 10,000 and an
    // amount of 30,000. The customer was named only on the sheet and must have received a code.
    EXPECT_EQ(list(QStringLiteral("SELECT CONCAT_WS(':', h.TRANSTYPE_ID, h.SCREENTYPE_ID, h.OBJECTTYPE_ID, c.NAME, c.CODE <> '',"
                                  " h.ITEMSAMOUNT * 1e0, h.STATUS_ID, r.QTY * 1e0, r.UNITCOST * 1e0, r.AMOUNT * 1e0, r.DEBITACCOUNT_ID,"
                                  " r.CREDITACCOUNT_ID) FROM tblinvoiceheader h JOIN tblcustomer c ON c.ID = h.OBJECT_ID"
                                  " JOIN tblstockreceive r ON r.INVOICEHEADER_ID = h.ID WHERE h.CODE = 'PX10'")),
              QStringLiteral("4:6:1:Quán Sáng Sớm:1:45000:1:3:10000:30000:10:6"))
        << "the issue costs 3 × 10,000 of its stock, not its sale price; waiting for an approver";
    EXPECT_EQ(list(QStringLiteral("SELECT CONCAT(h.TRANSTYPE_ID, ':', h.STATUS_ID) FROM tblinvoiceheader h WHERE h.CODE = 'PN10'")),
              QStringLiteral("1:3"));
}

// A voucher row that cannot be imported stops the import; the document headings are checked up front.
TEST_F(ImportCardsTest, AFaultyVoucherRowStopsTheImportAndLeavesNothing)
{
    // The good row uses valid values throughout, so a stop can only come from the row after it.
    const QVariantList good = voucherRow("PN20", periodStart.addDays(1), "", QStringLiteral("Công ty Tâm Đạt"), "",
                                         QStringLiteral("Bánh bông lan"), QStringLiteral("Cái"), 1.0, 5000.0, 5000.0);
    // The cases are text in the quantity column, a blank goods name and a voucher number of 60
    // characters. The temporary QByteArray lives long enough, because voucherRow() copies its
    // characters into a QString.
    const struct
    {
        QVariantList row;
        QString message;
    } cases[] = {
        {voucherRow("PN21", periodStart.addDays(1), "", QStringLiteral("Công ty Tâm Đạt"), "", QStringLiteral("Bánh bông lan"),
                    QStringLiteral("Cái"), QStringLiteral("ba"), 5000.0, 15000.0),
         QStringLiteral("Lỗi tại dòng 3\r\nCột SOLUONG của bảng PHIEUNHAP$ phải là số: \"ba\".")},
        {voucherRow("PN21", periodStart.addDays(1), "", QStringLiteral("Công ty Tâm Đạt"), "", QString(), QStringLiteral("Cái"),
                    1.0, 5000.0, 5000.0),
         QStringLiteral("Lỗi tại dòng 3\r\nTên hàng hóa không được để trống.")},
        {voucherRow(QByteArray(60, 'P').constData(), periodStart.addDays(1), "", QStringLiteral("Công ty Tâm Đạt"), "",
                    QStringLiteral("Bánh bông lan"), QStringLiteral("Cái"), 1.0, 5000.0, 5000.0),
         QStringLiteral("Lỗi tại dòng 3\r\n")},
    };
    // The receipt box stays unticked here, as expectEachStops() ticks it only for goods.
    expectEachStops(
        ciImportNote,
        [&](int ACase) { return workbook(QStringLiteral("PHIEUNHAP"), {voucherHeads("DONGIA"), good, cases[ACase].row}); },
        {cases[0].message, cases[1].message, cases[2].message});
    const int period = CurrentPeriodID;
    // A sheet without the document headings is refused before anything runs; a period chosen and
    // left with the cancel button is the working one no more.
    QVariantList heads = voucherHeads("DONGIA");
    // MAUSO is one of the document headings. Only headings are written, so the refusal comes from
    // the missing column and not from a row.
    heads.removeAll(QStringLiteral("MAUSO"));
    sink.clear();
    Exec(QStringLiteral("INSERT INTO tblperiod (NAME, DATE) VALUES ('Kỳ bỏ', '%1')").arg(periodStart.addMonths(2).toString(Qt::ISODate)));
    auto f = form(workbook(QStringLiteral("PHIEUNHAP"), {heads}), ciImportNote);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bảng/Table: PHIEUNHAP$ không đúng với định dạng.")});
    EXPECT_FALSE(f->CardRecord()->RecordButton()->isEnabled());
    // The highest ID is the period inserted just above. It can be chosen although the sheet was
    // refused, and the check after the handler makes sure the period really moved before the
    // cancel is tried.
    f->ebtPeriod_ID->SQLLookup()->SetID(Scalar(QStringLiteral("SELECT MAX(ID) FROM tblperiod")).toInt());
    f->ebtPeriod_IDFound();
    EXPECT_NE(CurrentPeriodID, period);
    // Cancelling has to give the period back at once; the form object still exists when the value
    // is compared.
    f->CardRecord()->CloseButton()->click();
    EXPECT_EQ(CurrentPeriodID, period);
}

} // namespace
