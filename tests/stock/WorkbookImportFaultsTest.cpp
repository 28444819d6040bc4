// Workbooks made here, through the program's own workbook writer, the way a shop makes them, read
// by every workbook import: catalogs, goods with their opening stock, stock vouchers (as rows, or as
// a template filling the voucher form) and warehouse orders. A row the import cannot read is named
// with its sheet, row and column and nothing is written; a file it can read gives exactly the rows
// expected and a final message that says what was added, updated, left alone and created.
#include "ImportWorkbookFixture.h"

#include "controls/QorItemsGrid.h"
#include "sales/QorStockOrder.h"
#include "stock/QorImportData.h"
#include "support/VietnameseMarks.h"

#include <QCheckBox>
#include <QPushButton>

#include <functional>

using namespace stocktest;

namespace {

// Each test writes a workbook to disk, runs one import on it and then looks at two things: the
// texts collected in sink, read through texts(), and the database itself. texts() is compared as a
// whole list, so one message too many fails a test just as a wrong one does. The refusal tests
// also compare importedRows() before and after the import.
class WorkbookImportFaultsTest : public ImportWorkbookFixture
{
protected:
    // The base call names StockFixture outright, so a SetUp declared in ImportWorkbookFixture
    // would not run from here. It has to come first, since the deletions below trim the rows it
    // leaves.
    void SetUp() override
    {
        StockFixture::SetUp();
        // Detail rows go before the headers they point to, and vouchers before the goods they
        // name, so no row is left pointing at a deleted one part way through. Goods up to ID 505
        // and suppliers up to ID 501 stay: the tests find BB01, SM01, TR01 and NCC01 among them,
        // and one test compares the whole of tblsupplier, so a second supplier left here would
        // break it.
        Exec(QStringLiteral("DELETE FROM tblorderdetails; DELETE FROM tblorderheader; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader; DELETE FROM tblinventory WHERE ID > 505;"
                            " DELETE FROM tblsupplier WHERE ID > 501"));
    }

    // The goods and opening stock import, adding to the catalog.
    void runGoodsImport(const QString &AFile)
    {
        // The form is driven in the order a user would work: construct, open the file, choose the
        // sheet, set the box, import. The sheet cannot be chosen before the workbook is open.
        auto f = std::make_unique<TfrmImportData>();
        TQorCardDetails d = details(115);
        f->construct(nullptr, d, &cnn());
        f->OpenWorkbook(AFile);
        // The sheet is chosen by its name with a trailing $, the form in which the messages name
        // it too. cbbChange is then called directly, so the handler runs even when setting the
        // text changes nothing in the box.
        f->cbb->setCurrentText(QStringLiteral("DMHANG$"));
        f->cbbChange();
        f->chb->setChecked(false);
        f->btnImportClick();
    }
    // Only for a template that must be refused: the two checks after the import fail if the form
    // was filled. The import's message is left in sink for the calling test to compare.
    void runVoucherTemplate(const QString &AFile)
    {
        auto form = open(48);
        form->ImportFromWorkbook(AFile);
        // NK-LOI is the number in cell I5 of the template. If it showed up in the form, the header
        // would have been filled before the lines were checked, leaving a half-filled voucher
        // behind the error.
        EXPECT_NE(form->edtCODE->text(), QStringLiteral("NK-LOI")) << "the header waits for the lines to pass";
        // Row 12 of the template, BB01 with quantity 2, is readable and only row 13 is not. The
        // first grid line must still be empty, so the good lines before a bad one are not kept
        // either.
        EXPECT_TRUE(form->grdTK->Cells(scItem, 1).isEmpty());
    }
    // The counterpart of runVoucherTemplate for orders, and likewise only for a template that must
    // be refused. LX-LOI is the number in cell B4.
    void runOrderTemplate(const QString &AFile)
    {
        TQorCardDetails d = details(168);
        // The table name is set on the details before construct receives them, so the form is
        // built for order headers.
        d.TABLENAME = QStringLiteral("tblorderheader");
        auto form = std::make_unique<TfrmStockOrder>();
        form->construct(nullptr, &cnn(), nullptr, d, false, 0);
        form->ImportFromExcel(AFile);
        EXPECT_NE(form->edtCODE->text(), QStringLiteral("LX-LOI")) << "the header waits for the lines to pass";
        EXPECT_TRUE(form->grdTK->Cells(ocItem, 1).isEmpty());
    }

    // Every table an import may write, summed up: any row added, removed or changed shows.
    static QString importedRows()
    {
        // A table missing from this list would let a partial write go unnoticed. The catalogs
        // belong here as much as the vouchers do, because an import can create entries as it goes,
        // such as a unit named in a row: a refused file must not leave those behind.
        return tableSums(QStringLiteral("tblinventory, tblunit, tblunitcalc, tblinventorycat, tblmaker, tblsupplier, tblcustomer,"
                                        " tbllocation, tbljob, tblinvoiceheader, tblstockreceive, tblinvoicestatus, tblorderheader,"
                                        " tblorderdetails"));
    }
    // Reads a single value, so the queries fold their rows into one string with GROUP_CONCAT.
    // Multiplying by 1e0 turns a decimal into a floating number, which prints 4000 rather than
    // 4000 with trailing zeros. CONCAT_WS skips a NULL field, so a missing value shortens the
    // string and the comparison fails.
    static QString list(const QString &ASql) { return Scalar(ASql).toString(); }
};

// The order of these twelve headings is tied to supplierRow, which fills its cells by position.
const QVariantList kObjectHeads{QStringLiteral("MA"),  QStringLiteral("HO"),     QStringLiteral("TEN"),
                                QStringLiteral("MST"), QStringLiteral("DIACHI"), QStringLiteral("QUANHUYEN"),
                                QStringLiteral("TINHTHANHPHO"), QStringLiteral("NUOC"), QStringLiteral("TEL"),
                                QStringLiteral("FAX"), QStringLiteral("WEBSITE"), QStringLiteral("EMAIL")};

// Only the code and the name are filled, under MA and TEN. The empty values must stay in place:
// dropping the one for HO would move the name into the wrong column.
QVariantList supplierRow(const QString &ACode, const QString &AName)
{
    return {ACode, QVariant(), AName, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
            QVariant(), QVariant()};
}

// MAHANG, TENTIENGVIET, TENTIENGANH, VITRI, DONVI, QUYCACH, NHASANXUAT, NHOM, DONGIA, NHACC, TON_AN_TOAN, SODUDAU
const QVariantList kOpeningHeads{QStringLiteral("MAHANG"), QStringLiteral("TENTIENGVIET"), QStringLiteral("TENTIENGANH"),
                                 QStringLiteral("VITRI"),  QStringLiteral("DONVI"),        QStringLiteral("QUYCACH"),
                                 QStringLiteral("NHASANXUAT"), QStringLiteral("NHOM"),     QStringLiteral("DONGIA"),
                                 QStringLiteral("NHACC"),  QStringLiteral("TON_AN_TOAN"),  QStringLiteral("SODUDAU")};

// Twelve values in the order of kOpeningHeads, with the price ninth under DONGIA and the quantity
// last under SODUDAU. Both are QVariant so that a case can put words where a number belongs. The
// fixed 1.0 falls under TON_AN_TOAN.
QVariantList openingRow(const QString &ACode, const QString &AName, const QVariant &APrice, const QVariant &AQty)
{
    return {ACode, AName, QVariant(), QVariant(), QStringLiteral("Cái"), QVariant(), QVariant(), QVariant(), APrice,
            QVariant(), 1.0, AQty};
}

// A voucher or order template: the header cells given, lines from row 11 with codes in column B,
// quantities in E, prices in F and amounts in G.
Sheet voucherTemplate(const QString &AName, const QString &AScreenTypes, QMap<QString, QVariant> ACells)
{
    // The sheet has no rows of its own, only single cells and two defined names: SCREENTYPE, a
    // constant text, and DETAILS_STARTROW, a reference to A11. The sheet name goes into that
    // reference without quotes, so it must not contain spaces. The voucher case puts 12 in A11 and
    // its lines in rows 12 and 13; the order case leaves A11 empty and has its line in row 11.
    return {AName, {}, ACells,
            {{QStringLiteral("SCREENTYPE"), QStringLiteral("=\"%1\"").arg(AScreenTypes)},
             {QStringLiteral("DETAILS_STARTROW"), QStringLiteral("=%1!$A$11").arg(AName)}}};
}

// Each file holds a row the import cannot read among rows it can: the import names the row, its
// sheet and its column, and writes nothing at all.
TEST_F(WorkbookImportFaultsTest, ARowThatCannotBeReadIsNamedAndNothingIsWritten)
{
    const QDate day = periodStart.addDays(3);
    // Chooses the helper that runs a case; the switch in the loop below has one branch for each
    // value.
    enum Import { Card, Goods, VoucherTemplate, OrderTemplate };
    const struct
    {
        const char *what;
        QString file;
        Sheet sheet;
        Import import;
        // Read only for Card. The other three imports ignore it, and their cases carry ciSupplier
        // just to fill the place.
        TQorCardImport kind;
        // The full text expected, with rows counted as the sheet shows them: the headings are row
        // 1, so the third receipt is row 4. List sheets are named with a $ and their columns by
        // heading, templates without it and by column letter. A repeated code is reported at its
        // later row together with the first one: "ncc90 " in row 4 matches NCC90 in row 2,
        // ignoring letter case and the trailing space, and is quoted trimmed.
        QString message;
    } cases[] = {
        {"a receipt quantity in words among numbers", QStringLiteral("nhap-so-luong.xlsx"),
         {QStringLiteral("PHIEUNHAP"),
          {kVoucherHeads, receiptRow(QStringLiteral("PN1"), day, QStringLiteral("Bánh bông lan"), QStringLiteral("Cái"), 2.0, 5000, 10000),
           receiptRow(QStringLiteral("PN1"), day, QStringLiteral("Bánh bông lan"), QStringLiteral("Cái"), 1.0, 5000, 5000),
           receiptRow(QStringLiteral("PN1"), day, QStringLiteral("Bánh bông lan"), QStringLiteral("Cái"), QStringLiteral("hai"), 5000,
                      10000)}},
         Card, ciImportNote,
         QStringLiteral("Lỗi tại dòng 4\r\nCột SOLUONG của bảng PHIEUNHAP$ phải là số: \"hai\".")},
        {"a receipt date in words among days", QStringLiteral("nhap-ngay.xlsx"),
         {QStringLiteral("PHIEUNHAP"),
          {kVoucherHeads, receiptRow(QStringLiteral("PN1"), day, QStringLiteral("Bánh bông lan"), QStringLiteral("Cái"), 2.0, 5000, 10000),
           receiptRow(QStringLiteral("PN2"), QStringLiteral("hôm qua"), QStringLiteral("Bánh bông lan"), QStringLiteral("Cái"), 1.0, 5000,
                      5000),
           receiptRow(QStringLiteral("PN3"), day, QStringLiteral("Bánh bông lan"), QStringLiteral("Cái"), 1.0, 5000, 5000)}},
         Card, ciImportNote,
         QStringLiteral("Lỗi tại dòng 3\r\nCột NGAY của bảng PHIEUNHAP$ phải là ngày: \"hôm qua\".")},
        {"a goods price in words", QStringLiteral("hang-gia.xlsx"),
         {QStringLiteral("HANGHOA"),
          {kGoodsHeads, goodsRow(QStringLiteral("HZ01"), QStringLiteral("Hạt điều"), 1000.0, 5.0),
           goodsRow(QStringLiteral("HZ02"), QStringLiteral("Hạt dẻ"), QStringLiteral("mười nghìn"), 1.0),
           goodsRow(QStringLiteral("HZ03"), QStringLiteral("Hạt sen"), 3000.0, 2.0)}},
         Card, ciInventory,
         QStringLiteral("Lỗi tại dòng 3\r\nCột DONGIA của bảng HANGHOA$ phải là số: \"mười nghìn\".")},
        {"a goods code twice", QStringLiteral("hang-trung.xlsx"),
         {QStringLiteral("HANGHOA"),
          {kGoodsHeads, goodsRow(QStringLiteral("HZ01"), QStringLiteral("Hạt điều"), 1000.0, 5.0),
           goodsRow(QStringLiteral("HZ01"), QStringLiteral("Hạt điều rang"), 7000.0, 9.0)}},
         Card, ciInventory, QStringLiteral("Lỗi tại dòng 3\r\nMã \"HZ01\" trùng với dòng 2 của bảng HANGHOA$.")},
        {"a supplier code twice, in other letter case", QStringLiteral("ncc-trung.xlsx"),
         {QStringLiteral("NHACUNGCAP"),
          {kObjectHeads, supplierRow(QStringLiteral("NCC90"), QStringLiteral("Công ty Gạo Miền Tây")),
           supplierRow(QStringLiteral("NCC91"), QStringLiteral("Công ty Sữa Sạch")),
           supplierRow(QStringLiteral("ncc90 "), QStringLiteral("Công ty Gạo Miền Tây 2"))}},
         Card, ciSupplier, QStringLiteral("Lỗi tại dòng 4\r\nMã \"ncc90\" trùng với dòng 2 của bảng NHACUNGCAP$.")},
        {"an opening quantity in words", QStringLiteral("ton-dau-so-luong.xlsx"),
         {QStringLiteral("DMHANG"),
          {kOpeningHeads, openingRow(QStringLiteral("HZ01"), QStringLiteral("Hạt điều"), 1000.0, 5.0),
           openingRow(QStringLiteral("HZ02"), QStringLiteral("Hạt dẻ"), 2000.0, QStringLiteral("hai")),
           openingRow(QStringLiteral("HZ03"), QStringLiteral("Hạt sen"), 3000.0, 2.0)}},
         Goods, ciSupplier, QStringLiteral("Lỗi tại dòng 3\r\nCột SODUDAU của bảng DMHANG$ phải là số: \"hai\".")},
        {"an opening goods code twice", QStringLiteral("ton-dau-trung.xlsx"),
         {QStringLiteral("DMHANG"),
          {kOpeningHeads, openingRow(QStringLiteral("HZ01"), QStringLiteral("Hạt điều"), 1000.0, 5.0),
           openingRow(QStringLiteral("HZ01"), QStringLiteral("Hạt điều rang"), 7000.0, 9.0)}},
         Goods, ciSupplier, QStringLiteral("Lỗi tại dòng 3\r\nMã \"HZ01\" trùng với dòng 2 của bảng DMHANG$.")},
        {"a voucher template quantity in words", QStringLiteral("mau-phieu.xlsx"),
         voucherTemplate(QStringLiteral("PhieuNhap"), QStringLiteral("2,6"),
                         {{QStringLiteral("I5"), QStringLiteral("NK-LOI")},
                          {QStringLiteral("A11"), 12.0},
                          {QStringLiteral("B12"), QStringLiteral("BB01")}, {QStringLiteral("E12"), 2.0},
                          {QStringLiteral("B13"), QStringLiteral("SM01")}, {QStringLiteral("E13"), QStringLiteral("hai")}}),
         VoucherTemplate, ciSupplier,
         QStringLiteral("Error when \"Importing.\"\r\nLỗi tại dòng 13\r\nCột E của bảng PhieuNhap phải là số: \"hai\".")},
        {"an order template price in words", QStringLiteral("mau-lenh.xlsx"),
         voucherTemplate(QStringLiteral("Xuat"), QStringLiteral("6"),
                         {{QStringLiteral("B4"), QStringLiteral("LX-LOI")},
                          {QStringLiteral("B11"), QStringLiteral("TR01")}, {QStringLiteral("E11"), 1.0},
                          {QStringLiteral("F11"), QStringLiteral("mười nghìn")}}),
         OrderTemplate, ciSupplier,
         QStringLiteral("Error when \"Importing.\"\r\nLỗi tại dòng 11\r\nCột F của bảng Xuat phải là số: \"mười nghìn\".")},
    };
    for (const auto &c : cases) {
        // Names the case in a failure, including one raised by the checks inside the template
        // helpers.
        SCOPED_TRACE(c.what);
        // Without this, texts() would still hold the messages of the cases before and the
        // comparison with a single message would fail.
        sink.clear();
        const QString path = workbook(c.file, c.sheet);
        // Taken anew for each case because they all share one database: rows written wrongly by
        // one case then fail that case alone and not those after it.
        const QString before = importedRows();
        switch (c.import) {
        case Card: runImportCard(path, c.kind); break;
        case Goods: runGoodsImport(path); break;
        case VoucherTemplate: runVoucherTemplate(path); break;
        case OrderTemplate: runOrderTemplate(path); break;
        }
        EXPECT_EQ(texts(), QStringList{c.message});
        EXPECT_EQ(importedRows(), before);
    }
}

// A voucher number that comes back after another voucher's rows joins its voucher; the units the
// rows name and the catalog lacks are created and listed.
TEST_F(WorkbookImportFaultsTest, RowsOfOneNumberMakeOneVoucherAndNewUnitsAreListed)
{
    const QDate day = periodStart.addDays(3);
    // PN1 stands in sheet rows 2 and 4 with PN2 between them, so grouping only neighbouring rows
    // would give three vouchers. The second PN1 row also carries a later date, which shows that
    // the first row's date is the one kept.
    const QString file =
        workbook(QStringLiteral("nhap-xen-ke.xlsx"),
                 {QStringLiteral("PHIEUNHAP"),
                  {kVoucherHeads,
                   receiptRow(QStringLiteral("PN1"), day, QStringLiteral("Bánh bông lan"), QStringLiteral("Thùng lạ"), 2.0, 1000, 2000),
                   receiptRow(QStringLiteral("PN2"), day.addDays(1), QStringLiteral("Sữa Mộc Châu"), QStringLiteral("Cái"), 1.0, 3000,
                              3000),
                   receiptRow(QStringLiteral("PN1"), day.addDays(2), QStringLiteral("Trà Thái Nguyên"), QStringLiteral("Hộp lạ"), 4.0,
                              500, 2000)}});
    runImportCard(file, ciImportNote);
    // The count is of vouchers, not rows: three rows give 2. The created units are listed in the
    // order the rows name them, and Cái is absent because the catalog already has it.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống đã nhập 2 đối tượng vào CSDL.\r\nĐã tạo thêm:\r\n"
                                                  "- DANH MỤC ĐƠN VỊ TÍNH: \"Thùng lạ\", \"Hộp lạ\"")});
    // PN1: rows 2 and 4, 2,000 + 2,000 = 4,000, dated by its first row; PN2: row 3.
    EXPECT_EQ(list(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', h.CODE, DATE(h.BILLDATE), h.ITEMSAMOUNT * 1e0, r.LINE, i.CODE,"
                                  " u.NAME, r.QTY * 1e0) ORDER BY h.ID, r.LINE SEPARATOR '/') FROM tblinvoiceheader h"
                                  " JOIN tblstockreceive r ON r.INVOICEHEADER_ID = h.ID JOIN tblinventory i ON i.ID = r.ITEM_ID"
                                  " JOIN tblunit u ON u.ID = r.UNIT_ID")),
              QStringLiteral("PN1:%1:4000:1:BB01:Thùng lạ:2/PN1:%1:4000:2:TR01:Hộp lạ:4/PN2:%2:3000:1:SM01:Cái:1")
                  .arg(day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate)));
}

// A catalog sheet of rows already in the catalog and new ones: the new are added, the goods of
// the catalog updated, the suppliers of the catalog left as they are, and the message counts each.
TEST_F(WorkbookImportFaultsTest, TheFinalMessageCountsWhatWasAddedUpdatedAndLeftAlone)
{
    // NCC01 comes with a changed name on purpose: if the import updated suppliers, the new name
    // would show in the table.
    runImportCard(workbook(QStringLiteral("ncc.xlsx"),
                           {QStringLiteral("NHACUNGCAP"),
                            {kObjectHeads, supplierRow(QStringLiteral("NCC01"), QStringLiteral("Công ty Tâm Đạt (mới)")),
                             supplierRow(QStringLiteral("NCC92"), QStringLiteral("Công ty Sữa Sạch"))}}),
                  ciSupplier);
    // The first figure counts only what was added. The second line accounts for every row of the
    // sheet: 1 added + 0 updated + 1 left alone = 2 rows.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống đã nhập 1 đối tượng vào CSDL.\r\n"
                                                  "Thêm mới: 1, cập nhật: 0, bỏ qua (đã có trong danh mục): 1.")});
    EXPECT_EQ(list(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CODE, ':', NAME) ORDER BY ID SEPARATOR '/') FROM tblsupplier")),
              QStringLiteral("NCC01:Công ty Tâm Đạt/NCC92:Công ty Sữa Sạch"));

    sink.clear();
    // Goods behave differently from suppliers: BB01 is already in the catalog and is updated, not
    // passed over. The first figure of the message stays at 1 even though two goods were written.
    runImportCard(workbook(QStringLiteral("hang.xlsx"),
                           {QStringLiteral("HANGHOA"),
                            {kGoodsHeads, goodsRow(QStringLiteral("BB01"), QStringLiteral("Bánh bông lan"), 4900.0, 3.0),
                             goodsRow(QStringLiteral("HZ05"), QStringLiteral("Hạt điều"), 1000.0, 5.0)}}),
                  ciInventory);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống đã nhập 1 đối tượng vào CSDL.\r\n"
                                                  "Thêm mới: 1, cập nhật: 1, bỏ qua (đã có trong danh mục): 0.")});
    // BB01 must now hold the sheet's own quantity 3 and price 4,900, and HZ05 the 5 and 1,000 it
    // was added with.
    EXPECT_EQ(list(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', CODE, ONHAND * 1e0, PURCHASEPRICE * 1e0) ORDER BY ID"
                                  " SEPARATOR '/') FROM tblinventory WHERE CODE IN ('BB01', 'HZ05')")),
              QStringLiteral("BB01:3:4900/HZ05:5:1000"));
}

// Text cells hold what a person typed: they are read with the user's marks and date order, number
// and day cells as they are. Under the Vietnamese marks and the month first, "1.234" at "5.000" is
// 1,234 at 5,000 = 6,170,000 (by hand), dated as the month-first text says; "1,5,0" and a day-first
// date are refused with the row named and nothing written.
TEST_F(WorkbookImportFaultsTest, TextCellsAreReadWithTheUsersMarksAndDateOrder)
{
    // Kept as a named object so that it lives to the end of the test and covers every import
    // below.
    const qortest::VietnameseMarks marks(true);
    // Set after the marks object is made, so this month-first order is the one in force whatever
    // the object does to the format.
    FormatSettings().ShortDateFormat = QStringLiteral("MM/dd/yyyy");
    const QDate first = periodStart.addDays(2);    // "01/03/2026" is 3 January, not 1 March
    const QDate second = periodStart.addDays(24);  // "01/25/2026" has no 25th month
    const QString firstText = first.toString(QStringLiteral("MM/dd/yyyy"));
    const QString secondText = second.toString(QStringLiteral("MM/dd/yyyy"));
    // Builds a voucher row by position under kVoucherHeads, with date, quantity, price and amount
    // as QVariant so that each can be a text or a true number or day cell. Supplier, goods and
    // unit are all in the catalog already, which is why the message below lists nothing as
    // created.
    const auto row = [](const QString &ANumber, const QVariant &ADate, const QVariant &AQty, const QVariant &APrice,
                        const QVariant &AAmount) {
        return QVariantList{ANumber, ADate, QVariant(), QStringLiteral("Công ty Tâm Đạt"), QVariant(), QStringLiteral("Bánh bông lan"),
                            QStringLiteral("Cái"), AQty, APrice, AAmount, QVariant(), QStringLiteral("01GTKT0/001"),
                            QStringLiteral("AA/26E")};
    };
    // Text and typed cells are mixed within the same columns. PN2 has a text quantity beside
    // number cells: 2 × 1,500.5 = 3,001. PN3 has a number quantity beside texts: "1.000,5" is
    // 1,000.5, and 3 × 1,000.5 = 3,001.5, written "3.001,5".
    runImportCard(workbook(QStringLiteral("nhap-chu.xlsx"),
                           {QStringLiteral("PHIEUNHAP"),
                            {kVoucherHeads,
                             row(QStringLiteral("PN1"), firstText, QStringLiteral("1.234"), QStringLiteral("5.000"),
                                 QStringLiteral("6.170.000")),
                             row(QStringLiteral("PN2"), QVariant(second), QStringLiteral("2"), 1500.5, 3001.0),
                             row(QStringLiteral("PN3"), secondText, 3.0, QStringLiteral("1.000,5"), QStringLiteral("3.001,5"))}}),
                  ciImportNote);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống đã nhập 3 đối tượng vào CSDL.")});
    // On a receipt line ITEMSAMOUNT holds the price of one unit and AMOUNT the line's total, 5,000
    // and 6,170,000 for PN1. On tblinvoiceheader the column of the same name holds the voucher's
    // total, as the test of interleaved rows reads it.
    EXPECT_EQ(list(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', h.CODE, DATE(h.BILLDATE), r.QTY * 1e0, r.ITEMSAMOUNT * 1e0,"
                                  " r.AMOUNT * 1e0) ORDER BY h.CODE SEPARATOR '/') FROM tblinvoiceheader h"
                                  " JOIN tblstockreceive r ON r.INVOICEHEADER_ID = h.ID")),
              QStringLiteral("PN1:%1:1234:5000:6170000/PN2:%2:2:1500.5:3001/PN3:%2:3:1000.5:3001.5")
                  .arg(first.toString(Qt::ISODate), second.toString(Qt::ISODate)));

    // A goods price typed as text in the catalog sheet.
    sink.clear();
    // Read with a point as the decimal mark, these texts would give a price of 5 and a quantity of
    // 1.234 without any error, so only the stored values can show the mistake.
    runImportCard(workbook(QStringLiteral("hang-chu.xlsx"),
                           {QStringLiteral("HANGHOA"),
                            {kGoodsHeads, goodsRow(QStringLiteral("HZ07"), QStringLiteral("Hạt óc chó"), QStringLiteral("5.000"),
                                                   QStringLiteral("1.234"))}}),
                  ciInventory);
    EXPECT_EQ(list(QStringLiteral("SELECT CONCAT_WS(':', ONHAND * 1e0, PURCHASEPRICE * 1e0) FROM tblinventory WHERE CODE = 'HZ07'")),
              QStringLiteral("1234:5000"));

    // A text among numbers: the column is a number column, and its text is still read with the
    // user's marks, never by the sheet database's own rules (which would take "5.000" as 5).
    sink.clear();
    // The number cell 2000.5 checks the opposite risk: turned into text and read with the user's
    // marks, its point would be taken for a grouping mark.
    runImportCard(workbook(QStringLiteral("hang-so-va-chu.xlsx"),
                           {QStringLiteral("HANGHOA"),
                            {kGoodsHeads, goodsRow(QStringLiteral("HZ81"), QStringLiteral("Hạt sen"), 1000.0, 1.0),
                             goodsRow(QStringLiteral("HZ82"), QStringLiteral("Hạt dẻ"), 2000.5, 1.0),
                             goodsRow(QStringLiteral("HZ83"), QStringLiteral("Hạt bí"), QStringLiteral("5.000"), 1.0)}}),
                  ciInventory);
    EXPECT_EQ(list(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CODE, ':', PURCHASEPRICE * 1e0) ORDER BY CODE SEPARATOR '/')"
                                  " FROM tblinventory WHERE CODE IN ('HZ81', 'HZ82', 'HZ83')")),
              QStringLiteral("HZ81:1000/HZ82:2000.5/HZ83:5000"));

    // "1,5,0" has the decimal comma twice. The day-first date is made from the 25th because it
    // then asks for a month 25; the 3rd written day first would pass as 1 March and be accepted.
    const struct
    {
        const char *what;
        QVariantList row;
        QString message;
    } refused[] = {
        {"a number grouped wrongly", row(QStringLiteral("PN9"), firstText, QStringLiteral("1,5,0"), 1000.0, 1000.0),
         QStringLiteral("Lỗi tại dòng 2\r\nCột SOLUONG của bảng PHIEUNHAP$ phải là số: \"1,5,0\".")},
        {"a day first", row(QStringLiteral("PN9"), second.toString(QStringLiteral("dd/MM/yyyy")), 1.0, 1000.0, 1000.0),
         QStringLiteral("Lỗi tại dòng 2\r\nCột NGAY của bảng PHIEUNHAP$ phải là ngày: \"%1\".")
             .arg(second.toString(QStringLiteral("dd/MM/yyyy")))},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        sink.clear();
        // The imports above have already left rows in these tables, so the check is for no change
        // rather than for empty tables.
        const QString before = importedRows();
        // Both cases use the same file name, so each workbook has to replace the one before it.
        // The bad row is the only one under the headings, hence row 2 in both messages.
        runImportCard(workbook(QStringLiteral("nhap-loi.xlsx"), {QStringLiteral("PHIEUNHAP"), {kVoucherHeads, c.row}}), ciImportNote);
        EXPECT_EQ(texts(), QStringList{c.message});
        EXPECT_EQ(importedRows(), before);
    }
}

} // namespace
