// The goods lists over a company database made from the template: the reorder list's quantities,
// costs and suppliers; the barcode labels written for printing (counts, batch codes, texts kept
// whole, two users printing at once); and the goods pick list's stock view.
#include "stock/StockFixture.h"

#include "controls/QorCheckBox.h"
#include "db/QorCostItems.h"
#include "catalogs/vouchers/QorBarcodeLabels.h"
#include "catalogs/vouchers/QorListInventory.h"
#include "sales/QorListItemOrder.h"
#include "sales/QorSalesLists.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>

#include <map>

using namespace stocktest;

namespace {

class GoodsListsTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        RegisterSalesLists();
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM tblinvoiceheader; DELETE FROM tblinventory WHERE ID >= 600;"
                            " UPDATE tblinventory SET MIN_IN_STOCK = 0"));
    }

    // An item counted by the piece and bought by the box of 5.
    void boxedItem(int AID, const QString &AName, double AMin, double AMax, double APurchasePrice, int ASupplier = 0)
    {
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID,"
                            " SALEUNIT_ID, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, PURCHASEPRICE, SALEPRICE, MIN_IN_STOCK,"
                            " MAXRECEIVE, SUPPLIER_ID) VALUES (%1, 'H%1', '%2', 1, 1, 501, 502, 501, 6, 10, %3, 0, %4, %5, %6);"
                            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES"
                            " (%1, 501, 501, 1, 1), (%1, 501, 502, 5, 2)")
                 .arg(AID)
                 .arg(AName)
                 .arg(APurchasePrice)
                 .arg(AMin)
                 .arg(AMax)
                 .arg(ASupplier > 0 ? QString::number(ASupplier) : QStringLiteral("NULL")));
    }

    // A voucher header dated ADays into the period (created once per ID).
    void header(int AID, int ADays, int AType = 1)
    {
        Exec(QStringLiteral("INSERT IGNORE INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, TRANSTYPE_ID, COMPANY_ID,"
                            " PERIOD_ID, STOCK_ID) VALUES (%1, 'PN%1', '%2', '%2', %3, 1, %4, 501)")
                 .arg(AID)
                 .arg(periodStart.addDays(ADays).toString(Qt::ISODate) + QStringLiteral(" 08:00:00"))
                 .arg(AType)
                 .arg(CurrentPeriodID));
    }
    // A line of pieces: a receipt into the store (debit goods) or an issue out of it (credit goods).
    void line(int AHeader, int AItem, double AQty, double ACost, bool AReceipt, const QString &ABatch = QString(),
              const QString &AExpiry = QString())
    {
        Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT,"
                            " SALEPRICE, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, OBJECT_ID, STOCK_ID, PACKAGE,"
                            " EXPIREDDATE) VALUES (%1, %2, 501, %3, %4, %3 * %4, 900, %5, %6, 2, 501, 501, %7, %8)")
                 .arg(AHeader)
                 .arg(AItem)
                 .arg(AQty)
                 .arg(ACost)
                 .arg(AReceipt ? 6 : 10)
                 .arg(AReceipt ? 4 : 6)
                 .arg(ABatch.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'") + ABatch + QStringLiteral("'"))
                 .arg(AExpiry.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'") + AExpiry + QStringLiteral("'")));
    }

    template <class T>
    std::unique_ptr<T> listOf(int ACommand, int ATag = 0, TQorConnection *AConnection = nullptr)
    {
        auto form = std::make_unique<T>();
        TQorCardDetails d = details(ACommand);
        d.TABLENAME.clear();
        d.Tag = ATag;
        form->construct(nullptr, d, AConnection ? AConnection : &cnn());
        return form;
    }

    static std::vector<std::vector<QVariant>> rows(TfrmCoreCardList &AList)
    {
        std::vector<std::vector<QVariant>> out;
        dac::DataSet *data = AList.ClientDataSet1();
        for (int r = 0; r < data->RecordCount(); ++r) {
            std::vector<QVariant> row;
            for (int f = 0; f < data->FieldCount(); ++f)
                row.push_back(data->Cell(r, f));
            out.push_back(row);
        }
        return out;
    }

    static int rowOfItem(TfrmCoreCardList &AList, int AItem)
    {
        for (int row = AList.grd->FixedRows(); row < AList.grd->FixedRows() + AList.grd->DataRowCount(); ++row)
            if (AList.grd->CellValue(1, row).toInt() == AItem)
                return row;
        return -1;
    }
};

// ------------------------------------------------------------------------------------------------
// Reorder list

// Minimum 10 and maximum 50 pieces, bought by the box of 5: every item below 2 boxes is listed
// with the boxes that bring it to 10.
TEST_F(GoodsListsTest, TheReorderListBringsEachItemBackToItsMaximum)
{
    QuantityDecimals = 2;
    boxedItem(601, QStringLiteral("A một hộp"), 10, 50, 700);
    header(9001, 1);
    line(9001, 601, 5, 100, true);   // 1 box at 100 a piece
    boxedItem(602, QStringLiteral("B hai hộp"), 10, 50, 700);
    line(9001, 602, 10, 100, true);   // 2 boxes: not below the minimum
    boxedItem(603, QStringLiteral("C chưa nhập"), 10, 50, 777, kSupplier);
    // Two receipts on one day, the higher voucher written first: its cost counts.
    boxedItem(604, QStringLiteral("D cùng ngày"), 10, 50, 700);
    header(9003, 2);
    line(9003, 604, 1, 200, true);
    header(9002, 2);
    line(9002, 604, 1, 300, true);
    // More issued than received: counts as nothing in stock.
    boxedItem(605, QStringLiteral("E âm kho"), 10, 50, 700);
    line(9001, 605, 5, 120, true);
    header(9004, 3, 4);
    line(9004, 605, 15, 120, false);

    auto form = listOf<TfrmListItemOrder>(201);
    std::map<int, std::vector<QVariant>> listed;
    for (const auto &row : rows(*form))
        if (row[0].toInt() >= 600)
            listed[row[0].toInt()] = row;
    const struct
    {
        int item;
        bool listed;
        double qty, cost;
        const char *supplier;
    } cases[] = {
        {601, true, 9, 500, "Công ty Tâm Đạt"},    // 50/5 - 1 boxes at 100 x 5
        {602, false, 0, 0, ""},
        {603, true, 10, 777, "Công ty Tâm Đạt"},   // never received: its purchase price and own supplier
        {604, true, 9.6, 1000, "Công ty Tâm Đạt"}, // 10 - 2/5 at the cost of voucher 9003
        {605, true, 10, 600, "Công ty Tâm Đạt"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(listed.count(c.item) == 1, c.listed) << c.item;
        if (!c.listed)
            continue;
        const auto &row = listed[c.item];
        EXPECT_DOUBLE_EQ(row[4].toDouble(), c.qty) << c.item;
        EXPECT_DOUBLE_EQ(row[5].toDouble(), c.cost) << c.item;
        EXPECT_DOUBLE_EQ(row[6].toDouble(), c.qty * c.cost) << c.item;
        EXPECT_EQ(row[7].toString(), QString::fromUtf8(c.supplier)) << c.item;
        EXPECT_EQ(row[3].toString(), QStringLiteral("Hộp")) << c.item;
    }
    EXPECT_EQ(form->windowTitle(), QStringLiteral("DANH SÁCH HÀNG CẦN MUA"));
    EXPECT_EQ(form->ColCaptions[5], QStringLiteral("SỐ LƯỢNG"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

// ------------------------------------------------------------------------------------------------
// Barcode labels

// The count is typed into its own cell, as a user types it: the cell's spin editor opens, the
// typed count is kept by the list's rule and ticks the row; no other cell opens an editor.
TEST_F(GoodsListsTest, TheLabelCountIsTypedIntoItsCell)
{
    auto form = listOf<TfrmInventBarcode>(192);
    form->show();
    const int row = rowOfItem(*form, kFifo);
    ASSERT_GT(row, 0);
    QTableView *view = form->grd->View();
    const QModelIndex count = view->model()->index(row - form->grd->FixedRows(), TfrmBarcodeList::kCountColumn);
    EXPECT_TRUE(count.flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(count.siblingAtColumn(3).flags() & Qt::ItemIsEditable);
    const struct
    {
        const char *typed;
        int kept;
    } cases[] = {{"3", 3}, {"-4", 0}, {"12", 12}};
    for (const auto &c : cases) {
        view->setCurrentIndex(count);
        view->edit(count);
        auto *spin = qobject_cast<QSpinBox *>(view->indexWidget(count));
        ASSERT_NE(spin, nullptr) << c.typed;
        spin->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(spin, QString::fromLatin1(c.typed));
        // The open editor pictured for a person to look at, when QOR_SHOT_DIR names a folder.
        if (const QString shots = qEnvironmentVariable("QOR_SHOT_DIR"); !shots.isEmpty() && c.kept == 12) {
            QDir().mkpath(shots);
            form->resize(900, 400);
            EXPECT_TRUE(form->grab().save(QDir(shots).filePath(QStringLiteral("label-count-editor.png"))));
        }
        QTest::keyClick(spin, Qt::Key_Return);   // the view commits the editor from its event loop
        QCoreApplication::processEvents();
        EXPECT_EQ(form->LabelCount(row), c.kept) << c.typed;
        EXPECT_EQ(form->grd->GetCheckBoxState(0, form->grd->RealRowIndex(row)), c.kept > 0) << c.typed;
    }
}

TEST_F(GoodsListsTest, LabelsAreWrittenOnePerCountWithTheirTextsWhole)
{
    boxedItem(701, QStringLiteral("O\\'Brien \\\\ 50%"), 0, 0, 0);
    Exec(QStringLiteral("UPDATE tblinventory SET CODE = 'A100', SALEPRICE = 1500 WHERE ID = 701"));
    auto form = listOf<TfrmInventBarcode>(192);
    const int a100 = rowOfItem(*form, 701);
    const int other = rowOfItem(*form, kFifo);
    ASSERT_GT(a100, 0);
    ASSERT_GT(other, 0);
    // Typed counts: unreadable text and negative counts become 0 and clear the tick.
    const struct
    {
        const char *typed;
        int kept;
    } counts[] = {{"-4", 0}, {"abc", 0}, {"7", 7}, {"0", 0}};
    for (const auto &c : counts) {
        EXPECT_EQ(form->SetLabelCount(a100, QString::fromLatin1(c.typed)), c.kept) << c.typed;
        EXPECT_EQ(form->LabelCount(a100), c.kept) << c.typed;
        EXPECT_EQ(form->grd->GetCheckBoxState(0, form->grd->RealRowIndex(a100)), c.kept > 0) << c.typed;
    }
    form->SetLabelCount(a100, QStringLiteral("3"));
    form->SetLabelCount(other, QStringLiteral("2"));
    const int first = std::min(a100, other);
    EXPECT_EQ(form->DoPrintBarcodeLoadData(), 5);
    std::unique_ptr<TQorQuery> labels;
    cnn().Execute(QStringLiteral("SELECT ID, ITEM_ID, BARCODE, ITEM_NAME, ITEMAMOUNT FROM tblbarcode ORDER BY ID"), nullptr,
                  &labels);
    QStringList got;
    for (labels->First(); !labels->Eof(); labels->Next())
        got << QStringLiteral("%1:%2:%3").arg(labels->Fields(0).AsInteger()).arg(labels->Fields(1).AsInteger()).arg(
            labels->Fields(2).AsString());
    const QString a = QStringLiteral(":701:A100"), b = QStringLiteral(":%1:SM01").arg(kFifo);
    const QStringList expected = first == a100 ? QStringList{QStringLiteral("1") + a, QStringLiteral("2") + a,
                                                             QStringLiteral("3") + a, QStringLiteral("4") + b,
                                                             QStringLiteral("5") + b}
                                               : QStringList{QStringLiteral("1") + b, QStringLiteral("2") + b,
                                                             QStringLiteral("3") + a, QStringLiteral("4") + a,
                                                             QStringLiteral("5") + a};
    EXPECT_EQ(got, expected);
    std::unique_ptr<TQorQuery> name;
    cnn().Execute(QStringLiteral("SELECT ITEM_NAME, ITEMAMOUNT FROM tblbarcode WHERE ITEM_ID = 701 LIMIT 1"), nullptr, &name);
    name->First();
    EXPECT_EQ(name->Fields(0).AsString(), QStringLiteral("O'Brien \\ 50%"));
    EXPECT_DOUBLE_EQ(name->Fields(1).AsFloat(), 1500);

    // Nothing ticked prints nothing and says so.
    for (int row : {a100, other})
        form->SetLabelCount(row, QStringLiteral("0"));
    sink.clear();
    form->PrintLabels(apPrintPreview);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn hãy chọn những mã đối tượng cần in barcode.")});
}

// Two users printing at the same moment each get their own labels, and the shared table is left
// alone.
TEST_F(GoodsListsTest, TwoConnectionsPrintingAtOnceKeepTheirOwnLabels)
{
    auto second = qortest::OpenQorConnection(Params());
    auto mine = listOf<TfrmInventBarcode>(192);
    auto theirs = listOf<TfrmInventBarcode>(192, 0, second.get());
    mine->SetLabelCount(rowOfItem(*mine, kFifo), QStringLiteral("2"));
    theirs->SetLabelCount(rowOfItem(*theirs, kFifo2), QStringLiteral("3"));
    EXPECT_EQ(mine->DoPrintBarcodeLoadData(), 2);
    EXPECT_EQ(theirs->DoPrintBarcodeLoadData(), 3);
    const auto labels = [](TQorConnection &AConnection) {
        std::unique_ptr<TQorQuery> q;
        AConnection.Execute(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ID, ':', BARCODE) ORDER BY ID) FROM tblbarcode"),
                            nullptr, &q);
        q->First();
        return q->Fields(0).AsString();
    };
    EXPECT_EQ(labels(cnn()), QStringLiteral("1:SM01,2:SM01"));
    EXPECT_EQ(labels(*second), QStringLiteral("1:TR01,2:TR01,3:TR01"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblbarcode")).toInt(), 0);
}

// A received line with batch L01 of item A100 is labelled A100-L01 while the company records
// batches, else A100.
TEST_F(GoodsListsTest, ReceivedBatchesAreLabelledWithTheirBatch)
{
    boxedItem(701, QStringLiteral("Thuốc A"), 0, 0, 0);
    Exec(QStringLiteral("UPDATE tblinventory SET CODE = 'A100' WHERE ID = 701"));
    header(9101, 1);
    line(9101, 701, 4, 100, true, QStringLiteral("L01"));
    for (const auto &[batches, code] : {std::pair{1, "A100-L01"}, std::pair{0, "A100"}}) {
        SessionInfo[lrPackageMethod] = batches;
        auto form = std::make_unique<TfrmReportBarcode>();
        form->FStartDate = periodStart;
        form->FEndDate = periodStart.addDays(30);
        TQorCardDetails d = details(192);
        form->construct(nullptr, d, &cnn());
        ASSERT_EQ(form->ClientDataSet1()->RecordCount(), 1);
        EXPECT_EQ(form->LabelCount(form->grd->FixedRows()), 4) << "the count starts as the quantity received";
        form->SetLabelCount(form->grd->FixedRows(), QStringLiteral("1"));
        ASSERT_EQ(form->DoPrintBarcodeLoadData(), 1);
        std::unique_ptr<TQorQuery> q;
        cnn().Execute(QStringLiteral("SELECT BARCODE, ITEM_ID, ITEMAMOUNT FROM tblbarcode"), nullptr, &q);
        q->First();
        EXPECT_EQ(q->Fields(0).AsString(), QString::fromLatin1(code));
        EXPECT_EQ(q->Fields(1).AsInteger(), 701);
        EXPECT_DOUBLE_EQ(q->Fields(2).AsFloat(), 900);
    }
}

// The label page printed to PDF carries the label's Code 128, which a bar code reader reads back.
TEST_F(GoodsListsTest, ALabelPagePrintsACode128ThatReadsBack)
{
    SessionInfo[lrPackageMethod] = 1;
    boxedItem(701, QStringLiteral("Thuốc A"), 0, 0, 0);
    Exec(QStringLiteral("INSERT IGNORE INTO tblinventorycat (ID, CODE, NAME) VALUES (701, 'TH', 'Thuốc');"
                        "UPDATE tblinventory SET CODE = 'A100', INVENTORYCAT_ID = 701 WHERE ID = 701"));
    header(9101, 1);
    line(9101, 701, 1, 100, true, QStringLiteral("L01"));
    QTemporaryDir program;
    ASSERT_TRUE(QFile::link(QStringLiteral(QOR_REPORT_TEMPLATES), program.filePath(QStringLiteral("reports"))));
    SessionInfo[ProgramFolder] = program.path() + u'/';
    TRptMod module(&cnn());
    RptMod = &module;
    auto form = std::make_unique<TfrmReportBarcode>();
    form->FStartDate = periodStart;
    form->FEndDate = periodStart.addDays(30);
    form->construct(nullptr, details(192), &cnn());
    form->SetLabelCount(form->grd->FixedRows(), QStringLiteral("1"));
    QDir().mkpath(QStringLiteral("/tmp/shots-vlist"));
    const QString pdf = QStringLiteral("/tmp/shots-vlist/labels.pdf");
    QFile::remove(pdf);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    SetReportPrintTarget(&printer);
    form->PrintLabels(apPrint);
    SetReportPrintTarget(nullptr);
    RptMod = nullptr;
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                                            QStringLiteral("-singlefile"), pdf,
                                                            QStringLiteral("/tmp/shots-vlist/labels")}),
              0);
    QProcess reader;
    reader.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("/tmp/shots-vlist/labels.png")});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), QStringLiteral("CODE-128:A100-L01"));
}

// ------------------------------------------------------------------------------------------------
// Goods pick list

// A sale-side picker of a company that records batches opens on the batches in stock: one row
// per batch, red below the minimum (over fuchsia), fuchsia past the warning date; switching the
// view keeps the item.
TEST_F(GoodsListsTest, TheSaleSidePickerShowsBatchesInStock)
{
    SessionInfo[lrPackageMethod] = 1;
    boxedItem(801, QStringLiteral("Thuốc lô"), 0, 0, 0);
    Exec(QStringLiteral("UPDATE tblinventory SET SALEUNIT_ID = 501, DAYBEFOREXPIRED = 10, MIN_IN_STOCK = 6 WHERE ID = 801"));
    header(9201, 1);
    const QString past = QDate::currentDate().addDays(5).toString(Qt::ISODate);     // warning 5 days ago
    const QString future = QDate::currentDate().addDays(400).toString(Qt::ISODate);
    line(9201, 801, 4, 100, true, QStringLiteral("L1"), future);   // below the minimum of 6: red
    line(9201, 801, 8, 100, true, QStringLiteral("L2"), past);     // past its warning date: fuchsia
    line(9201, 801, 3, 100, true, QStringLiteral("L3"), past);     // both: red wins
    line(9201, 801, 9, 100, true, QStringLiteral("L4"), future);   // neither

    auto form = listOf<TfrmListInventory>(0, -2);
    ASSERT_TRUE(form->ShowOnhand());
    EXPECT_TRUE(form->chkShowOnhand->isChecked());
    std::map<QString, QColor> colours;
    for (int row = form->grd->FixedRows(); row < form->grd->FixedRows() + form->grd->DataRowCount(); ++row) {
        if (form->grd->CellValue(1, row).toInt() != 801)
            continue;
        QColor brush, font;
        form->grdGetCellColor(row, 3, false, brush, font);
        colours[form->grd->CellValue(7, row).toString()] = font;
    }
    const QColor none;
    EXPECT_EQ(colours, (std::map<QString, QColor>{{QStringLiteral("L1"), Qt::red},
                                                  {QStringLiteral("L2"), QColor(0xFF, 0x00, 0xFF)},
                                                  {QStringLiteral("L3"), Qt::red},
                                                  {QStringLiteral("L4"), none}}));
    // Off and on again, the item stays the current one.
    ASSERT_TRUE(form->FindRecord(801));
    form->chkShowOnhand->click();
    EXPECT_FALSE(form->ShowOnhand());
    EXPECT_EQ(form->GetCurrentID(), 801);
    EXPECT_EQ(form->ColCaptions[4], QStringLiteral("QUY CÁCH"));
    form->chkShowOnhand->click();
    EXPECT_EQ(form->GetCurrentID(), 801);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();

    // Without batches or locations a sale-side picker opens on the catalog.
    SessionInfo[lrPackageMethod] = 0;
    auto plain = listOf<TfrmListInventory>(0, -2);
    EXPECT_FALSE(plain->ShowOnhand());
}

} // namespace
