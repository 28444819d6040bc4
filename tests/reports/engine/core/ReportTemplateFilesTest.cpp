// Every template file that ships: it loads, and it lays out over the data sets its report binds,
// empty and with one row of nulls, with the variables the report sets.
#include "ReportTestSupport.h"
#include "support/LaidOutText.h"

#include "platform/core/QorError.h"

#include "../qrcode/ScreenshotFolder.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The data sets the reports bind, with the columns of their queries.
struct DataSetShape
{
    // The name a binding is registered under. It is read with fromLatin1, so it must stay plain
    // Latin-1 text.
    const char *userName;
    // Each name becomes a String field, added in this order; no row is stored with the shape.
    QStringList columns;
};

// The list is built on the first call and shared by reference afterwards. Its order matters:
// StockTemplatesOverSampleRowsArePictured takes entries 0, 1 and 2 by position, so new shapes
// belong after those three.
const QList<DataSetShape> &Shapes()
{
    // Adjacent literals are joined before split runs, so each piece but the last ends in a space.
    // Without the one after QTY_BALANCE, the first shape would get a single column
    // QTY_BALANCETRANSTYPE_ID instead of two.
    static const QList<DataSetShape> shapes{
        {"frxStock",
         QStringLiteral("ID STT CODE BILLDATE NAME OBJECTNAME PACKAGE EXPIREDDATE LOCATION VEHICLE JOB MIN_IN_STOCK "
                        "QTY_N UNITCOST_N N QTY_X UNITCOST_X X QTY_T COST_BALANCE T DT CL NOTE QTY_BALANCE "
                        "TRANSTYPE_ID STOCKRECEIVE_ID")
             .split(u' ')},
        {"frxTD", {QStringLiteral("QTY_TD"), QStringLiteral("TD")}},
        {"NXT", QStringLiteral("ITEM_ID STT IVCAT NAME CODE NUNIT UNITCOST QTY_TD TD QTY_N N QTY_X X QTY_TC TC DT CL "
                               "MIN_IN_STOCK QTY_LOSS QTY_X_K_HH QTY_X_HH "
                               // batches, sales profit and receipts by date, job columns
                               "PACKAGE EXPIREDDATE ITEMSAMOUNT ITEM_CODE ITEM_NAME UNITNAME QTY ITEM_PRICE "
                               "DISCOUNTAMOUNT TOTAL_SALES ITEM_UNITCOST TOTAL_COST PROFIT BILLDATE UNIT_NAME "
                               "TOTALUNIT_QTY QTYHOP TOTALAMOUNT SALEPRICE SALEAMOUNT INTERREST_RATE EMPLOYEE "
                               "QTY_V_N0 QTY_V_N1 QTY_V_N_OTHER QTY_V_X0 QTY_V_X1 QTY_V_X2 QTY_V_X_OTHER "
                               // goods details through their accounts
                               "POSTEDDATE RECIPORCALACCOUNT QTY_T T NOTE")
                    .split(u' ')},
        // Stock on hand, values by day and by job and day.
        {"frxTK", QStringLiteral("CODE MIN_IN_STOCK NAME IVCAT NUNIT").split(u' ')},
        {"frxInvMonth", {QStringLiteral("DAY"), QStringLiteral("TOTAL")}},
        {"frxJobMonth", {QStringLiteral("DAY")}},
        // The voucher notes' header and lines.
        // (the VAT invoice also names the buyer, its tax code, the kind of payment and the rate)
        {"frxDBNX", QStringLiteral("NAME CODE CODEDOC SYMBOL ADDRESS PAYMENTED ITEMSAMOUNT STOCK BILLDATE "
                                   "OBJECT_NAME TAXCODE PAYMENT_KIND RATE")
                        .split(u' ')},
        {"frxDBNXDetail", QStringLiteral("ITEMCODE ITEMNAME UNIT QTY_ONINVOICE QTY_ACT TOTALSALEAMOUNT TAXCODE TAXAMOUNT TAXRATE "
                                         "STOCK STOCK2 QTY QTY_LOSS NOTEITEM PACKAGE EXPIREDDATE "
                                         // journal lines, stock count lines
                                         "ITEM_DESCRIPTION DEBITACCOUNT CREDITACCOUNT OBJECTNAME AMOUNT QTY_COUNT ABS ITEMSAMOUNT TOTALAMOUNT")
                              .split(u' ')},
        // The goods labels, the stock, transport and fuel lists, vouchers and goods by counterpart,
        // goods of the orders, the lines of the cash book, the ledger and the liabilities, balances
        // per object.
        {"qry", QStringLiteral("ITEM_NAME BARCODE ITEMAMOUNT CODE BILLDATE NAME CCUS NCUS ITEMSAMOUNT ORTHEREXPENSES "
                               "TAXAMOUNT TOTAL NUNIT QTY_N N QTY_X X QTY_TC TC CODEVEHICLE OBJECTNAME SHIPADDRESS QRY1 "
                               "QRY2 QRY3 QRY4 UNITNAME CAT PACKAGE EXPIREDDATE BALANCE SLGDATTHEM THANHTIEN NGAYHETHAN "
                               "QTY DONGIA UNIT QTY_CL QTY_KK QTY_SS UNITCOST AMOUNT CUS PROVINCE STOCK VEHICLE ITEM "
                               "QTY_LOSS XUAT POSTEDDATE EMPLOYEE COUNT PAYMENT PAYMENTED PROFIT OTHER CUSTOMER_NAME "
                               "ITEM1 ITEM2 ITEM3 ITEM4 ITEMSAMOUNT1 ITEMSAMOUNT2 ITEMSAMOUNT3 TOTAL_AMOUNT1 "
                               "TOTAL_AMOUNT2 TOTAL_AMOUNT3 ID STT RECIPORCALACCOUNT THU CHI TON TKNO TKCO SODUNO "
                               "SODUCO SCREENTYPE TRANSTYPE_ID FULLNAME CATNAME TD_NO TD_CO PS_NO PS_CO TC_NO TC_CO "
                               // the account journal, the trial balance, the order summary
                               "TDNO TDCO TCNO TCCO QTY_ORDER QTY_ACTUAL QTY_NOT_YET")
                    .split(u' ')},
        // Receipt and issue details, warehouse orders, the materials card.
        {"frxInventory", QStringLiteral("STT BILLDATE CODE ITEMCODE ITEMNAME UNIT QTY QTYORDER UNITCOST TOTAL TAXAMOUNT "
                                        "STOCK_CODE JOBCODE OBJECTNAME NAME ADDRESS NOTEITEM PACKAGE PAYMENTED "
                                        "DEPARTMENTNAME EMPLOYEE_NAME LOCATION_NAME SUPPLIER_NAME")
                             .split(u' ')},
        {"ITEMDETAIL", QStringLiteral("CODE NAME UNIT_NAME LOCATION_NAME").split(u' ')},
        {"td", QStringLiteral("TDITEM1 TDACITEM1 TDITEM2 TDACITEM2 TDITEM3 TDACITEM3 TDITEM4 TDACITEM4").split(u' ')},
        {"nhap", QStringLiteral("ITEM1 ACITEM1 ITEM2 ACITEM2 ITEM3 ACITEM3 ITEM4 ACITEM4").split(u' ')},
        {"xuat", QStringLiteral("CUSTOMER_NAME CODE NAME ITEM1 ACITEM1 ITEM2 ACITEM2 ITEM3 ACITEM3 ITEM4 ACITEM4").split(u' ')},
        {"qry1", {QStringLiteral("TD"), QStringLiteral("TDNO"), QStringLiteral("TDCO")}},
        // Sales details and totals, job totals.
        {"frxSale", QStringLiteral("STT BILLDATE INVOICECODE ITEMCODE ITEMNAME UNIT QTY ITEMSAMOUNT UNITCOST SALESAMOUNT "
                                   "COSTAMOUNT GROSSPROFIT EMPLOYEENAME OBJECTNAME STOCK ITEMCAT SALESRETURNAMOUNT")
                        .split(u' ')},
        // Receipt and issue lines, order lines, the materials card and its goods item.
        {"frxInventory", QStringLiteral("STT CODE BILLDATE NAME OBJECTNAME ADDRESS ITEMCODE ITEMNAME UNIT QTY UNITCOST TOTAL "
                                        "PAYMENTED STOCK_CODE LOCATION_NAME PACKAGE JOBCODE VEHICLECODE VEHICLENAME "
                                        "DEPARTMENTNAME NOTEITEM EMPLOYEE_NAME QTYORDER SUPPLIER_NAME TAXAMOUNT")
                             .split(u' ')},
        {"ITEMDETAIL", QStringLiteral("CODE NAME UNIT_NAME LOCATION_NAME").split(u' ')},
        {"frxJob", QStringLiteral("STT JOBCAT_NAME CODE NAME REVENUE_AMOUNT EXPENSE_AMOUNT PROFIT NOTE AMOUNT").split(u' ')},
    };
    return shapes;
}

// The variables every report gets before it runs, and those of the stock reports.
const QStringList &ReportVariables()
{
    // The names go to SetVariable exactly as spelled here. As with the columns, a piece that is
    // followed by another needs its trailing space.
    static const QStringList names = QStringLiteral(
        "TITLE1 TITLE2 OBJECTNAMES EMPLOYEES DEPATMENT USER VEHICLE LOCATION CONTRACT INVENTORYCAT TITLE3 "
        "SUB_COMPANY SHOP SHIFT STOCK STOCK2 STOCKNAME STOCKNAME2 ACCOUNT INVENTORY UNIT CURRENCY SIG ACCOUTAN "
        "CHIEFACC DIRECTOR SIGMASK SHIPPER STOREKEEPER TREASURER ACCOUTANNAME CHIEFACCNAME DIRECTORNAME "
        "SHIPPERNAME STOREKEEPERNAME TREASURERNAME EMPLOYEE_LOGIN CASHER HDRIGHT1 HDRIGHT2 HDRIGHT3 HDRIGHT4 OBJECT")
                                       .split(u' ');
    return names;
}

// Every memo that shows a row number holds six digits: a ledger, a cash book or a list of a
// year's lines runs past a thousand rows, and a number cut at the edges reads as another.
TEST(TemplateFiles, RowNumbersHoldSixDigits)
{
    // QOR_REPORT_TEMPLATES has to expand to a string literal, because QStringLiteral puts a prefix
    // on it at compile time.
    const QDir folder(QStringLiteral(QOR_REPORT_TEMPLATES));
    // Matches a memo whose whole text is one field reference, with or without angle brackets:
    // [NXT."STT"] and [<NXT."STT">] both match, while a memo with other words around the field
    // does not.
    static const QRegularExpression rowNumber(QStringLiteral("^\\[<?\\w+\\.\"(STT|ROW)\">?\\]$"));
    int seen = 0;
    for (const QString &file : folder.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name)) {
        // A fresh report for each file, so nothing from one template is measured with the next.
        rpt::Report report;
        report.LoadFromFile(folder.filePath(file));
        for (const auto &page : report.Pages())
            for (const auto &band : page->bands)
                for (const auto &object : band->objects) {
                    // The cast gives null for pictures, barcodes and other objects that are not
                    // memos, which are skipped together with memos holding other text.
                    const auto *memo = dynamic_cast<const rpt::MemoView *>(object.get());
                    if (!memo || !rowNumber.match(memo->text).hasMatch())
                        continue;
                    ++seen;
                    // Only the font settings are copied, since they are what the width of the
                    // digits is measured with; the rest of the style keeps its defaults.
                    rpt::MemoStyle style;
                    style.fontFamily = memo->fontFamily;
                    style.fontSize = memo->fontSize;
                    style.bold = memo->bold;
                    style.italic = memo->italic;
                    // The padding is taken off on both sides and the slack is given back once: a
                    // memo 40 wide with padding p and slack s has 40 - 2p + s left for its text.
                    const double room = memo->bounds.width() - 2 * printwalk::kTextPadding + printwalk::kSlack;
                    // 100000 is the smallest number with six digits. A failed expectation does not
                    // stop the loop, so one run lists every memo that is too narrow, by file and
                    // name.
                    EXPECT_GE(room, printwalk::MetricsOf(style).horizontalAdvance(QStringLiteral("100000")))
                        << file.toStdString() << ": " << memo->name.toStdString();
                }
    }
    // Keeps the test from passing on nothing. If the folder were empty or the pattern matched no
    // memo, no width would have been checked; 30 matches still fail and 31 pass.
    EXPECT_GT(seen, 30) << "the row numbers of the templates were found";
}

} // namespace

// All shapes are bound once, then each template is laid out twice over the same bindings, first
// without rows and then with one row whose fields were never set. Only the rows and the loaded
// template change between passes.
TEST_F(EveryBandTest, EveryTemplateFileRunsOnEmptyDataAndOnARowOfNulls)
{
    const QDir folder(QStringLiteral(QOR_REPORT_TEMPLATES));
    const QStringList files = folder.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
    // With no files the loops below would run zero times and the test would pass, so it stops here
    // instead.
    ASSERT_FALSE(files.isEmpty());

    // Owns the data the bindings point to. Being declared before the bindings, it is destroyed
    // after them.
    std::vector<std::unique_ptr<dac::DataSet>> sets;
    // The report is handed plain pointers to these slots. Holding each by unique_ptr keeps its
    // address fixed while the vector grows.
    std::vector<std::unique_ptr<rpt::ReportDataSet>> bindings;
    for (const DataSetShape &shape : Shapes()) {
        auto ds = std::make_unique<dac::DataSet>();
        for (const QString &column : shape.columns)
            ds->AddField(column, dac::FieldType::String);
        auto slot = std::make_unique<rpt::ReportDataSet>();
        slot->UserName = QString::fromLatin1(shape.userName);
        // The slot only borrows the data set. Moving the unique_ptr into the vector below does not
        // move the object, so this pointer stays good.
        slot->DataSet = ds.get();
        mod->rpt.AddDataSet(slot.get());
        sets.push_back(std::move(ds));
        bindings.push_back(std::move(slot));
    }
    // The module's own binding is left without data, so its rows cannot come from an earlier data
    // set.
    mod->frxDBDataset.DataSet = nullptr;

    for (const QString &file : files) {
        for (bool withRow : {false, true}) {
            for (auto &ds : sets) {
                // The sets are shared by all files, so they are emptied before each pass.
                // Otherwise the null row of one file would still be there in the empty pass of the
                // next.
                ds->ClearRows();
                if (withRow)
                    ds->Append();
            }
            // The try block is inside both loops, so an error is reported against its file and the
            // remaining passes still run.
            try {
                // Loaded again for each pass, and before the variables are set, because a template
                // can bring variables of its own under the same names.
                mod->rpt.LoadFromFile(folder.filePath(file));
                for (const QString &name : ReportVariables())
                    mod->rpt.SetVariable(name, QStringLiteral("''"));
                // The balances are passed as numbers, unlike the variables above, which are passed
                // as expressions.
                for (const char *name : {"COST_BALANCE", "QTY_BALANCE", "AMOUNT_BALANCE"})
                    mod->rpt.SetVariableValue(QString::fromLatin1(name), 0.0);
                mod->rpt.PrepareReport();
                // With no rows or a single one, a report has to come out as exactly one page; a
                // band spilling onto a second page fails here, and so does an empty result.
                EXPECT_EQ(mod->rpt.Prepared().pages.size(), 1) << file.toStdString();
            } catch (const qor::Error &e) {
                ADD_FAILURE() << file.toStdString() << ": " << e.text().toStdString();
            }
        }
    }
    // The slots die with this test body while the module lives on in the fixture, so the report
    // must let go of them first.
    for (auto &slot : bindings)
        mod->rpt.RemoveDataSet(slot.get());
}

// The stock card and the stock totals over a few rows, as pictures of their first pages, to be
// looked at.
TEST_F(EveryBandTest, StockTemplatesOverSampleRowsArePictured)
{
    const QDir folder(QStringLiteral(QOR_REPORT_TEMPLATES));
    // Makes an unbound, empty data set from a shape; the caller fills it and binds it.
    auto shaped = [](const DataSetShape &shape) {
        auto ds = std::make_unique<dac::DataSet>();
        for (const QString &column : shape.columns)
            ds->AddField(column, dac::FieldType::String);
        return ds;
    };
    // Positions in Shapes(): 0 is frxStock, 1 is frxTD and 2 is NXT, the names the slots below are
    // given.
    auto card = shaped(Shapes()[0]);
    auto opening = shaped(Shapes()[1]);
    auto totals = shaped(Shapes()[2]);
    opening->Append();
    opening->FieldByName(QStringLiteral("QTY_TD")).SetValue(10.0);
    opening->FieldByName(QStringLiteral("TD")).SetValue(1000000.0);
    // The running figures follow from the opening row of 10 and 1000000. The first line adds 5 and
    // 500000, giving 15 and 1500000; the next two take off 3 and 2, giving 12 and then 10, back at
    // 1000000. Each unit is worth 100000 throughout.
    const QVariantList lines[] = {
        {1, QStringLiteral("PN0001"), QDate(2026, 3, 2), QStringLiteral("Nhập hàng đầu tháng"),
         QStringLiteral("Công ty Đại Phát"), 5.0, 500000.0, 0.0, 0.0, 15.0, 1500000.0},
        {2, QStringLiteral("PX0001"), QDate(2026, 3, 5), QStringLiteral("Xuất bán lẻ"),
         QStringLiteral("Khách lẻ"), 0.0, 0.0, 3.0, 300000.0, 12.0, 1200000.0},
        {3, QStringLiteral("PX0002"), QDate(2026, 3, 9), QStringLiteral("Xuất cho cửa hàng Ưng Bình"),
         QStringLiteral("Cửa hàng Ưng Bình"), 0.0, 0.0, 2.0, 200000.0, 10.0, 1000000.0},
    };
    for (const QVariantList &l : lines) {
        card->Append();
        // Same order as the values in each line above. A column added here needs a value in every
        // line and a higher loop bound.
        const char *names[] = {"STT", "CODE", "BILLDATE", "NAME", "OBJECTNAME", "QTY_N", "N", "QTY_X", "X",
                               "QTY_T", "T"};
        for (int i = 0; i < 11; ++i)
            card->FieldByName(QString::fromLatin1(names[i])).SetValue(l[i]);
    }
    for (int i = 1; i <= 6; ++i) {
        totals->Append();
        totals->FieldByName(QStringLiteral("STT")).SetValue(i);
        // Rows 1 to 3 share one category and rows 4 to 6 the other, so the rows of a category stay
        // next to each other.
        totals->FieldByName(QStringLiteral("IVCAT")).SetValue(i <= 3 ? QStringLiteral("Vật liệu xây dựng")
                                                                      : QStringLiteral("Điện nước"));
        // Padded to three digits: row 1 is HH001, and its name ends in 21, the item that the
        // INVENTORY variable shows below.
        totals->FieldByName(QStringLiteral("CODE")).SetValue(QStringLiteral("HH%1").arg(i, 3, 10, QLatin1Char('0')));
        totals->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("Ống nhựa Tiền Phong phi %1").arg(20 + i));
        totals->FieldByName(QStringLiteral("NUNIT")).SetValue(QStringLiteral("Cây"));
        // The same number in all four columns keeps a row in balance: row 3 has 6 + 6 - 6 = 6.
        // Over the six rows each column sums to 42, 12 in the first category and 30 in the second.
        for (const char *f : {"QTY_TD", "QTY_N", "QTY_X", "QTY_TC"})
            totals->FieldByName(QString::fromLatin1(f)).SetValue(double(i * 2));
        // Each of these columns sums to 2625000, made of 750000 for the first category and 1875000
        // for the second, which can be compared with the totals in the picture.
        for (const char *f : {"TD", "N", "X", "TC", "DT", "CL"})
            totals->FieldByName(QString::fromLatin1(f)).SetValue(double(i * 125000));
    }
    // These slots are local and the report only gets their addresses, so they are removed again at
    // the end of the test.
    rpt::ReportDataSet cardSlot{QStringLiteral("frxStock"), card.get()};
    rpt::ReportDataSet openingSlot{QStringLiteral("frxTD"), opening.get()};
    rpt::ReportDataSet totalsSlot{QStringLiteral("NXT"), totals.get()};
    for (rpt::ReportDataSet *slot : {&cardSlot, &openingSlot, &totalsSlot})
        mod->rpt.AddDataSet(slot);

    for (const char *file : {"QorTHEKHO.fr3", "QorTHEKHO-TT2.fr3", "BCTHN-X-T.fr3"}) {
        mod->rpt.LoadFromFile(folder.filePath(QString::fromLatin1(file)));
        for (const QString &name : ReportVariables())
            if (name != QLatin1String("TITLE1"))   // the template's own title stays
                mod->rpt.SetVariable(name, QStringLiteral("''"));
        // The inner single quotes make the value a text literal, since SetVariable takes an
        // expression. These lines come after the loop because it blanks the same names.
        mod->rpt.SetVariable(QStringLiteral("TITLE2"), QStringLiteral("'Từ ngày 01/03/2026 đến ngày 31/03/2026'"));
        mod->rpt.SetVariable(QStringLiteral("STOCK"), QStringLiteral("'Tại kho: Kho Tổng Hà Đông'"));
        mod->rpt.SetVariable(QStringLiteral("INVENTORY"), QStringLiteral("'Mã hàng: HH001 (Ống nhựa phi 21)'"));
        mod->rpt.SetVariable(QStringLiteral("INVENTORYCAT"), QStringLiteral("'<<TẤT CẢ>>'"));
        mod->rpt.SetVariable(QStringLiteral("STOREKEEPER"), QStringLiteral("'Thủ kho'"));
        mod->rpt.SetVariable(QStringLiteral("ACCOUTAN"), QStringLiteral("'Kế toán'"));
        mod->rpt.SetVariable(QStringLiteral("DIRECTOR"), QStringLiteral("'Giám đốc'"));
        mod->rpt.SetVariable(QStringLiteral("SIG"), QStringLiteral("'(Ký, họ tên)'"));
        // Agrees with the opening row: 10 units worth 1000000, or 100000 each.
        mod->rpt.SetVariableValue(QStringLiteral("QTY_BALANCE"), 10.0);
        mod->rpt.SetVariableValue(QStringLiteral("AMOUNT_BALANCE"), 1000000.0);
        mod->rpt.SetVariableValue(QStringLiteral("COST_BALANCE"), 100000.0);
        // A new folder for each template, deleted with the PDF at the end of the iteration; the
        // picture is written elsewhere, through ScreenshotPath.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
        mod->ExportPdf(pdf);
        // execute waits for the program to finish, so the PDF is still there while it is read. The
        // options draw page 1 alone at 80 dpi, and -singlefile leaves the page number out of the
        // name. The last argument has no extension, as pdftoppm adds .png: QorTHEKHO-TT2.fr3 gives
        // report-template-QorTHEKHO-TT2.
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                           QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                           QStringLiteral("-singlefile"), pdf,
                           ScreenshotPath(QStringLiteral("report-template-") + QString::fromLatin1(file).section(u'.', 0, 0))});
    }
    for (rpt::ReportDataSet *slot : {&cardSlot, &openingSlot, &totalsSlot})
        mod->rpt.RemoveDataSet(slot);
}
