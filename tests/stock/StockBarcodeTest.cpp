// Lines that reach the stock voucher in bulk: barcodes scanned into the barcode box, the file of
// a hand-held scanner, and several batches ticked in the goods list.
#include "StockFixture.h"

#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorImage.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorInvoiceRecord.h"
#include "platform/ui/ModalRunner.h"
#include "sales/QorSalesLists.h"
#include "catalogs/vouchers/QorStockDeviceFile.h"

#include "support/TickedListRows.h"
#include "support/VietnameseMarks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace stocktest;

enum : int { kQuoted = 511, kVietnamese = 512, kLocation = 501 };

// A line of the grid: its goods, quantity and batch.
struct Line
{
    int item;
    double qty;
    QString batch;
    bool operator==(const Line &o) const { return item == o.item && qty == o.qty && batch == o.batch; }
    friend void PrintTo(const Line &ALine, std::ostream *AOut)
    {
        *AOut << "{" << ALine.item << ", " << ALine.qty << ", \"" << ALine.batch.toStdString() << "\"}";
    }
};

class StockBarcodeTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "UPDATE tblinventory SET CODEMAKER = '8935002' WHERE ID = 502;"
            "UPDATE tblinventory SET CODEMAKER = '8935003' WHERE ID = 503;"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (511, 'A''B\\\\C', 'Hàng có dấu nháy', 1, 2, 501, 501, 501, 6, 10, 100, 200),"
            " (512, 'ĐƯỜNG1', 'Đường Biên Hòa', 1, 2, 501, 501, 501, 6, 10, 100, 200);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (511, 501, 501, 1, 1),"
            " (512, 501, 501, 1, 1);"
            "INSERT INTO tbllocation (ID, NAME) VALUES (501, 'Kệ A');"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // Scanners read the makers' barcodes unless a test says otherwise.
        SessionInfo[lrBarcodeIsCode] = 0;
    }

    // A voucher of the command with its header filled.
    std::unique_ptr<TfrmStockReceive> voucher(int ACommand)
    {
        auto form = open(ACommand);
        header(*form, 3, ACommand == 48 ? kSupplier : kCustomer);
        return form;
    }

    // A code scanned into the barcode box: the scanner types it and ends it with Enter.
    static void scan(TfrmStockReceive &AForm, const QString &ACode)
    {
        AForm.ebtInvBarcode->setFocus();
        AForm.ebtInvBarcode->clear();
        QTest::keyClicks(AForm.ebtInvBarcode, ACode);
        QTest::keyClick(AForm.ebtInvBarcode, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The lines of the grid from the first row to the last line.
    static std::vector<Line> lines(const TfrmStockReceive &AForm)
    {
        std::vector<Line> out;
        TQorItemsGrid *grid = AForm.grdTK;
        for (int row = grid->FixedRows(); row <= grid->GetLastRow(scItem); ++row) {
            const TQorCardDetails *card = grid->GetCellCardDetails(scItem, row);
            out.push_back({card ? card->ID : 0, grid->Floats(scQty, row), grid->Cells(scPackage, row)});
        }
        return out;
    }

    QString writeFile(const QString &AName, const QByteArray &ABytes)
    {
        const QString path = settings.filePath(AName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
        return path;
    }
};

TEST_F(StockBarcodeTest, AScanAddsTheGoodsWithTheBatchAndTheNextScanCountsThemAgain)
{
    struct Case
    {
        const char *name;
        bool barcodeIsCode;
        const char *scanned;
    };
    // The maker's barcode is matched, or with the company's option the goods' own code.
    for (const Case &c : {Case{"maker's barcode", false, "8935002-lo1"}, Case{"own code", true, "sm01-lo1"}}) {
        SCOPED_TRACE(c.name);
        SessionInfo[lrPackageMethod] = 1;
        SessionInfo[lrBarcodeIsCode] = c.barcodeIsCode ? 1 : 0;
        auto form = voucher(48);
        scan(*form, QString::fromLatin1(c.scanned));
        EXPECT_EQ(lines(*form), (std::vector<Line>{{kFifo, 1, QStringLiteral("LO1")}}));
        EXPECT_TRUE(form->ebtInvBarcode->text().isEmpty());
        scan(*form, QString::fromLatin1(c.scanned));
        EXPECT_EQ(lines(*form), (std::vector<Line>{{kFifo, 2, QStringLiteral("LO1")}}));
        EXPECT_EQ(form->grdTK->Row(), 1);
        EXPECT_EQ(form->grdTK->Col(), int(scQty));
        // The receipt's amount follows the count: 2 × the purchase price 100 000.
        EXPECT_EQ(form->grdTK->Floats(scAmount, 1), 200000);
    }
}

TEST_F(StockBarcodeTest, AnUnknownCodeAddsNothingAndSaysSoInRed)
{
    auto form = voucher(48);
    scan(*form, QStringLiteral("8935002"));
    scan(*form, QStringLiteral("0000001-X"));
    EXPECT_EQ(form->lbInvName->text(), QStringLiteral("Không tìm thấy hàng"));
    EXPECT_EQ(form->lbInvName->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(form->Package().isEmpty());
    EXPECT_EQ(form->ebtInvBarcode->selectedText(), QStringLiteral("0000001-X"));
    EXPECT_EQ(lines(*form), (std::vector<Line>{{kFifo, 1, QString()}}));
}

TEST_F(StockBarcodeTest, ARepeatedScanCountsOnTheLowerLineOfItsGoodsAndABatchOfItsOwnGetsANewLine)
{
    SessionInfo[lrPackageMethod] = 1;
    auto form = voucher(48);
    // On screen, as the clerk has it: the grid is painted between the scans.
    form->show();
    item(*form, 1, kFifo);
    item(*form, 2, kFifo2);
    item(*form, 3, kFifo);
    form->grdTK->SetCells(scPackage, 1, QStringLiteral("A"));
    form->grdTK->SetCells(scPackage, 3, QStringLiteral("A"));
    scan(*form, QStringLiteral("8935002"));
    EXPECT_EQ(lines(*form), (std::vector<Line>{{kFifo, 1, QStringLiteral("A")}, {kFifo2, 1, QString()}, {kFifo, 2, QStringLiteral("A")}}));
    // Another batch of the same goods is counted apart.
    scan(*form, QStringLiteral("8935002-b"));
    EXPECT_EQ(lines(*form), (std::vector<Line>{{kFifo, 1, QStringLiteral("A")},
                                               {kFifo2, 1, QString()},
                                               {kFifo, 2, QStringLiteral("A")},
                                               {kFifo, 1, QStringLiteral("B")}}));
    EXPECT_EQ(form->grdTK->Cells(scLine, 4), QStringLiteral("4"));
}

TEST_F(StockBarcodeTest, TabInTheBarcodeBoxGoesToTheGrid)
{
    auto form = voucher(48);
    form->show();
    QApplication::setActiveWindow(form.get());
    scan(*form, QStringLiteral("8935002"));
    form->ebtInvBarcode->setFocus();
    QTest::keyClick(form->ebtInvBarcode, Qt::Key_Tab);
    EXPECT_TRUE(form->grdTK->hasFocus() || form->grdTK->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(lines(*form).size(), 1u);
}

// ------------------------------------------------------------------------------------------------
// The scanner's file

TEST_F(StockBarcodeTest, AScannersFileIsAppendedAfterTheLinesAndWhatItLacksIsCountedFirst)
{
    auto form = voucher(48);
    for (int row : {1, 2, 3})
        item(*form, row, kAverage);
    // Windows-1258: "ĐƯỜNG1" with the tone mark written after its letter.
    const QByteArray vietnamese("\xD0\xDD\xD5\xCCNG1");
    const QString path = writeFile(QStringLiteral("may-quet.CSV"),
                                   "MA,SL,GHICHU\r\n"
                                   "SM01,5,x\r\n"
                                   ",3\r\n"
                                   "ZZZ,1\r\n"
                                   "TR01,\"2,5\"\r\n"
                                   "\"A'B\\C\",4\r\n" +
                                       vietnamese + ",7\r\n"
                                   "\"CF01,2\r\n"
                                   "NM01,abc\r\n");

    // The user says no: the voucher keeps its three lines.
    sink.answer(7);
    ASSERT_TRUE(form->OpenDeviceFile(path));
    form->ImportDeviceFileLines(true);
    ASSERT_EQ(sink.shown().size(), 1u);
    const QString question = sink.last().text;
    EXPECT_TRUE(question.contains(QStringLiteral("có 4 dòng hàng nhập được"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("- 1 dòng không có mã hàng."))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("- 1 mã hàng không có trong danh mục: ZZZ."))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("- 2 dòng sai định dạng: Dòng 8: thiếu dấu ngoặc kép đóng, Dòng 9: "
                                                 "số lượng \"abc\" không phải là số.")))
        << question.toStdString();
    EXPECT_EQ(lines(*form).size(), 3u);

    // Yes: the four lines follow as lines 4 to 7, in the file's order.
    sink.clear();
    sink.answer(6);
    ASSERT_TRUE(form->OpenDeviceFile(path));
    form->ImportDeviceFileLines(true);
    EXPECT_EQ(lines(*form), (std::vector<Line>{{kAverage, 1, QString()},
                                               {kAverage, 1, QString()},
                                               {kAverage, 1, QString()},
                                               {kFifo, 5, QString()},
                                               {kFifo2, 2.5, QString()},
                                               {kQuoted, 4, QString()},
                                               {kVietnamese, 7, QString()}}));
    for (int row = 4; row <= 7; ++row)
        EXPECT_EQ(form->grdTK->Cells(scLine, row), QString::number(row));
    EXPECT_EQ(form->grdTK->Cells(scItem, 6), QStringLiteral("A'B\\C"));
    EXPECT_EQ(form->grdTK->Cells(scName, 7), QStringLiteral("Đường Biên Hòa"));
    // 5 × 100 000 at the purchase price.
    EXPECT_EQ(form->grdTK->Floats(scAmount, 4), 500000);
}

TEST_F(StockBarcodeTest, ACleanFileChosenInTheDialogIsAddedAndCounted)
{
    auto form = voucher(48);
    const QString path = writeFile(QStringLiteral("clean.csv"), "\xEF\xBB\xBFMã,Số lượng\nSM01,2\nTR01,3\n");
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse{runner};
    runner.then([path](QDialog &dialog) {
        auto &files = dynamic_cast<QFileDialog &>(dialog);
        EXPECT_EQ(files.objectName(), QStringLiteral("openDialog"));
        files.selectFile(path);
        static_cast<QDialog &>(files).accept();
    });
    form->mnImportPDAClick();
    EXPECT_EQ(lines(*form), (std::vector<Line>{{kFifo, 2, QString()}, {kFifo2, 3, QString()}}));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Đã thêm 2 dòng hàng từ tập tin \"clean.csv\".")});
}

TEST_F(StockBarcodeTest, AFileThatCannotBeTakenIsRefusedWithItsReasonAndTheLinesStay)
{
    auto form = voucher(48);
    item(*form, 1, kAverage);
    const QString huge = writeFile(QStringLiteral("huge.csv"), "MA,SL\n");
    QFile(huge).resize(50LL * 1024 * 1024);
    const QString nothing = writeFile(QStringLiteral("nothing.csv"), "MA,SL\nZZZ,1\n,2\n");
    const QString binary = writeFile(QStringLiteral("utf16.csv"), QByteArray("\xFF\xFE" "M\0A\0", 6));
    struct Case
    {
        QString path;
        QString message;
        bool opens;
    };
    const Case cases[] = {
        {huge, QStringLiteral("Tập tin \"huge.csv\" quá lớn (50.0 MB). Tập tin từ thiết bị chỉ được phép tối đa 10 MB."), false},
        {settings.filePath(QStringLiteral("missing.csv")),
         QStringLiteral("Không tìm thấy tập tin \"%1\".").arg(settings.filePath(QStringLiteral("missing.csv"))), false},
        {binary, QStringLiteral("Tập tin \"utf16.csv\" không phải là tập tin văn bản CSV."), false},
        {nothing, QStringLiteral("Tập tin \"nothing.csv\" không có dòng hàng nào nhập được vào phiếu.\r\nBỏ qua:\r\n"
                                 "- 1 dòng không có mã hàng.\r\n- 1 mã hàng không có trong danh mục: ZZZ."),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        sink.clear();
        EXPECT_EQ(form->OpenDeviceFile(c.path), c.opens);
        form->ImportDeviceFileLines(true);
        EXPECT_EQ(texts(), QStringList{c.message});
        EXPECT_EQ(lines(*form), (std::vector<Line>{{kAverage, 1, QString()}}));
    }
    // The size is written with the user's decimal mark.
    const qortest::VietnameseMarks marks(true);
    sink.clear();
    EXPECT_FALSE(form->OpenDeviceFile(huge));
    form->ImportDeviceFileLines(true);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Tập tin \"huge.csv\" quá lớn (50,0 MB). Tập tin từ thiết bị chỉ được phép tối đa 10 MB.")});
}

TEST(StockDeviceText, IsReadAsUtf8WhenItIsElseInTheVietnameseCodePage)
{
    EXPECT_EQ(DecodeDeviceText("\xEF\xBB\xBF\xC4\x90\xC6\xAF\xE1\xBB\x9C" "NG"), QStringLiteral("ĐƯỜNG"));
    EXPECT_EQ(DecodeDeviceText("\xD0\xDD\xD5\xCCNG"), QStringLiteral("ĐƯỜNG"));
    EXPECT_EQ(DecodeDeviceText("SM01,5"), QStringLiteral("SM01,5"));
}

// ------------------------------------------------------------------------------------------------
// Several batches ticked in the goods list

TEST_F(StockBarcodeTest, ThreeTickedBatchesBecomeThreeIssueLinesWithTheirWholeStock)
{
    SessionInfo[lrPackageMethod] = 1;
    SessionInfo[lrAllowLocation] = 1;
    // No stock is booked here: the lines typed first are not to be asked about.
    SessionInfo[lrAllowNegative] = 1;
    auto form = voucher(49);
    for (int row : {1, 2, 3})
        item(*form, row, kFifo3);
    // The goods list's batches view (its own form is not part of this version): three batches of
    // one goods item with their stock on hand.
    TQorCardDetails cd;
    cd.TABLENAME = QStringLiteral("tblinventory");
    cd.CardType = ctInventory;
    cd.SQL = QStringLiteral(
        "SELECT 502 AS ID, 'SM01' AS CODE, 'Sữa Mộc Châu' AS NAME, 'Cái' AS UNIT_NAME, 'L1' AS PACKAGE, 4 AS BALANCE,"
        " 501 AS LOCATION_ID, 501 AS UNIT_ID UNION ALL "
        "SELECT 502, 'SM01', 'Sữa Mộc Châu', 'Cái', 'L2', 7, 501, 501 UNION ALL "
        "SELECT 502, 'SM01', 'Sữa Mộc Châu', 'Cái', 'L3', 2.5, 0, 501 UNION ALL "
        "SELECT 503, 'TR01', 'Trà Thái Nguyên', 'Cái', 'T1', 9, 0, 501");
    TfrmCoreCardList list;
    list.construct(nullptr, cd, &cnn());
    list.SetShowCheckCol(true);
    for (int r = 0; r < 3; ++r)
        list.grd->SetCheckBoxState(0, list.grd->RealRowIndex(list.grd->FixedRows() + r), true);
    list.UpdateCardDetailsInfo();
    ASSERT_TRUE(list.CardDetails().ListIDs.contains(u','));

    // Chosen for line 2: it takes the first batch, the next two come in below it and the line
    // that stood there moves down.
    form->grdTK->GotoCell(scItem, 2);
    form->DoPickGoodsFromList(&list);
    EXPECT_EQ(lines(*form), (std::vector<Line>{{kFifo3, 1, QString()},
                                               {kFifo, 4, QStringLiteral("L1")},
                                               {kFifo, 7, QStringLiteral("L2")},
                                               {kFifo, 2.5, QStringLiteral("L3")},
                                               {kFifo3, 1, QString()}}));
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(form->grdTK->Cells(scLine, row), QString::number(row));
    EXPECT_EQ(form->grdTK->Cells(scName, 2), QStringLiteral("Sữa Mộc Châu"));
    EXPECT_EQ(form->grdTK->GetCellCardDetails(scUnit, 3)->ID, kPiece);
    EXPECT_EQ(form->grdTK->GetCellCardDetails(scLocation, 2)->ID, kLocation);
    EXPECT_EQ(form->grdTK->Cells(scItem, 0), QStringLiteral("MÃ HÀNG[5]"));
    EXPECT_EQ(form->edtTotalQty->FloatValue(), 1 + 4 + 7 + 2.5 + 1);
}

// The same goods chosen through the goods cell's editor on a receipt on screen: each on a line of
// its own past the rows the grid showed, and the editor closing on the last line leaves it be.
TEST_F(StockBarcodeTest, GoodsTickedThroughTheCellEditorEachKeepTheirLine)
{
    RegisterSalesLists();
    RegisterCoreCardList();
    auto form = voucher(48);
    form->resize(1100, 640);
    form->show();
    QApplication::processEvents();
    item(*form, 1, kAverage);
    testsupport::ChooseTickedThroughCellEditor(*form->grdTK, *form->edlInventory, scItem, 2, {kFifo, kFifo2, kQuoted});
    // In the list's order, by code.
    EXPECT_EQ(lines(*form), (std::vector<Line>{{kAverage, 1, QString()},
                                               {kQuoted, 1, QString()},
                                               {kFifo, 1, QString()},
                                               {kFifo2, 1, QString()}}));
    EXPECT_EQ(form->grdTK->Cells(scItem, 2), QStringLiteral("A'B\\C"));
    EXPECT_EQ(form->grdTK->Cells(scItem, 4), QStringLiteral("TR01"));
}

// ------------------------------------------------------------------------------------------------
// Batches picked when issuing

// Where batches are kept, the goods editor of an issue opens the goods list on the batches in
// stock: its batch, expiry and stock columns are shown, it is searched for the line's code (with
// the line's batch once there is one), and the row chosen gives the line its batch and its stock.
// The barcode box's list does the same for the next scan.
TEST_F(StockBarcodeTest, AnIssueKeepingBatchesPicksTheBatchInTheGoodsList)
{
    SessionInfo[lrPackageMethod] = 1;
    RegisterSalesLists();
    RegisterCoreCardList();
    // The milk in store in two batches: 4 of L1 and 7 of L2.
    {
        auto receipt = voucher(48);
        item(*receipt, 1, kFifo);
        type(*receipt, scQty, 1, QStringLiteral("4"));
        type(*receipt, scPackage, 1, QStringLiteral("L1"));
        type(*receipt, scExpiredDate, 1, QStringLiteral("30/06/2027"));
        item(*receipt, 2, kFifo);
        type(*receipt, scQty, 2, QStringLiteral("7"));
        type(*receipt, scPackage, 2, QStringLiteral("L2"));
        type(*receipt, scExpiredDate, 2, QStringLiteral("31/12/2027"));
        receipt->InvoiceRecord()->RecordButton()->click();
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    auto issue = voucher(49);
    issue->resize(1100, 640);
    issue->show();
    QApplication::processEvents();

    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse{runner};
    QStringList searched;
    QStringList shownColumns;
    QImage picture;
    // Chooses the row of the batch, or closes the list without a choice.
    const auto chooseBatch = [&](const QString &ABatch) {
        runner.then([&, ABatch](QDialog &ADialog) {
            auto &list = dynamic_cast<TfrmCoreCardList &>(ADialog);
            searched << list.SearchText;
            if (ABatch.isEmpty()) {
                ADialog.reject();
                return;
            }
            shownColumns.clear();
            for (int col = 1; col < list.grd->ColCount(); ++col)
                if (list.grd->ColWidth(col) > 0)
                    shownColumns << list.ColCaptions[size_t(col)];
            int row = -1;
            for (int r = list.grd->FixedRows(); r < list.grd->FixedRows() + list.grd->DataRowCount(); ++r)
                if (list.grd->CellValue(1, r).toInt() == kFifo && list.grd->CellValue(7, r).toString() == ABatch)
                    row = r;
            ASSERT_GE(row, 0) << "the batch is listed";
            list.grd->SetRow(row);
            if (picture.isNull()) {
                // The voucher with the goods list open over its lines, framed.
                list.resize(960, 300);
                QApplication::processEvents();
                picture = issue->grab().toImage();
                QPainter painter(&picture);
                const QPixmap shown = list.grab();
                painter.drawPixmap(70, 230, shown);
                painter.setPen(QPen(Qt::darkGray, 2));
                painter.drawRect(QRect(QPoint(70, 230), shown.size()).adjusted(-1, -1, 1, 1));
            }
            bool useDefault = true;
            list.DoSelectCommand(nullptr, useDefault);
        });
    };

    // The milk typed on the first line takes the first batch in.
    item(*issue, 1, kFifo);
    ASSERT_EQ(lines(*issue), (std::vector<Line>{{kFifo, 1, QStringLiteral("L1")}}));
    chooseBatch(QStringLiteral("L2"));
    issue->grdTK->GotoCell(scItem, 1);
    issue->grdTK->EditCell(scItem, 1);
    // The in-cell editor's button.
    auto *cellEditor = qobject_cast<TQorEditBtn *>(issue->edlInventory->GetEditControl());
    ASSERT_NE(cellEditor, nullptr);
    cellEditor->ChooseFromListForm();
    issue->grdTK->HideInplaceEdit();
    EXPECT_EQ(lines(*issue), (std::vector<Line>{{kFifo, 1, QStringLiteral("L2")}}));
    EXPECT_EQ(issue->CellComment(scItem, 1), QStringLiteral("Tồn kho là: 7"));
    EXPECT_TRUE(shownColumns.contains(QStringLiteral("LÔ")) && shownColumns.contains(QStringLiteral("HẠN SỬ DỤNG")) &&
                shownColumns.contains(QStringLiteral("TỒN KHO")))
        << shownColumns.join(u',').toStdString();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder.path());
    EXPECT_TRUE(picture.save(folder.filePath(QStringLiteral("stock-issue-batch-list.png"))));

    // The list is searched for the line's code and its batch.
    chooseBatch(QString());
    issue->grdTK->EditCell(scItem, 1);
    cellEditor->ChooseFromListForm();
    issue->grdTK->HideInplaceEdit();
    EXPECT_EQ(searched, (QStringList{QStringLiteral("SM01-L1"), QStringLiteral("SM01-L2")}));

    // The barcode box's list: the batch chosen there goes with the next Enter.
    chooseBatch(QStringLiteral("L1"));
    issue->ebtInvBarcode->setFocus();
    issue->ebtInvBarcode->ChooseFromListForm();
    QTest::keyClick(issue->ebtInvBarcode, Qt::Key_Return);
    EXPECT_EQ(lines(*issue), (std::vector<Line>{{kFifo, 1, QStringLiteral("L2")}, {kFifo, 1, QStringLiteral("L1")}}));
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

// F3 in the barcode box puts the caret into the quantity the last scan counted, ready to type over.
TEST_F(StockBarcodeTest, F3InTheBarcodeBoxEditsTheQuantityOfTheLastScan)
{
    auto form = voucher(48);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // No line yet: nothing to edit, the caret stays.
    form->ebtInvBarcode->setFocus();
    QTest::keyClick(form->ebtInvBarcode, Qt::Key_F3);
    EXPECT_TRUE(form->ebtInvBarcode->hasFocus());
    scan(*form, QStringLiteral("8935003"));
    scan(*form, QStringLiteral("8935002"));
    scan(*form, QStringLiteral("8935003"));
    ASSERT_EQ(lines(*form), (std::vector<Line>{{kFifo2, 2, QString()}, {kFifo, 1, QString()}}));
    QTest::keyClick(form->ebtInvBarcode, Qt::Key_F3);
    ASSERT_TRUE(form->grdTK->EditMode());
    EXPECT_EQ(form->grdTK->Row(), 1);
    EXPECT_EQ(form->grdTK->Col(), int(scQty));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("15"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(lines(*form), (std::vector<Line>{{kFifo2, 15, QString()}, {kFifo, 1, QString()}}));
}

// Each time the voucher is activated the barcode box is emptied and takes the caret, as does its
// action.
TEST_F(StockBarcodeTest, ActivatingTheVoucherPutsTheCaretIntoAnEmptyBarcodeBox)
{
    auto form = voucher(49);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_TRUE(form->ebtInvBarcode->hasFocus());
    form->ebtInvBarcode->setText(QStringLiteral("89350"));
    form->edtCODEDOC->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_TRUE(form->ebtInvBarcode->hasFocus());
    EXPECT_TRUE(form->ebtInvBarcode->text().isEmpty());

    form->ebtInvBarcode->setText(QStringLiteral("89350"));
    form->edtCODEDOC->setFocus();
    form->acActiveBarcode->trigger();
    EXPECT_TRUE(form->ebtInvBarcode->hasFocus());
    EXPECT_TRUE(form->ebtInvBarcode->text().isEmpty());

    // A tab of the main window, brought to the front again.
    QTabWidget tabs;
    auto *before = new QLineEdit;
    tabs.addTab(before, QStringLiteral("Khác"));
    TfrmStockReceive *tab = voucher(49).release();
    tab->setWindowFlags(Qt::Widget);
    tabs.addTab(tab, QStringLiteral("PHIẾU XUẤT"));
    tabs.show();
    tabs.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
    tab->ebtInvBarcode->setText(QStringLiteral("89350"));
    tabs.setCurrentIndex(0);
    before->setFocus();
    tabs.setCurrentIndex(1);
    EXPECT_TRUE(tab->ebtInvBarcode->hasFocus());
    EXPECT_TRUE(tab->ebtInvBarcode->text().isEmpty());
}

// ------------------------------------------------------------------------------------------------
// What the user sees

TEST_F(StockBarcodeTest, TheVoucherWithItsBarcodeBox)
{
    SessionInfo[lrPackageMethod] = 1;
    auto form = voucher(48);
    form->resize(1000, 620);
    scan(*form, QStringLiteral("8935002-lo1"));
    scan(*form, QStringLiteral("8935003"));
    form->ebtInvBarcode->setText(QStringLiteral("8935002"));
    form->ebtInvBarcode->SQLLookup()->FindText();
    QApplication::processEvents();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder.path());
    EXPECT_TRUE(form->grab().save(folder.filePath(QStringLiteral("stock-voucher-barcode.png"))));
    EXPECT_EQ(form->lbInvName->text(), QStringLiteral("Sữa Mộc Châu"));
    // The picture box shows the program's title as a QR code, 4 pixels inside its edges, and
    // showing it changed nothing of the voucher.
    ASSERT_TRUE(form->QorImage1->HasPicture());
    EXPECT_EQ(form->QorImage1->Picture().size(), form->QorImage1->size() - QSize(8, 8));
    auto fresh = open(49);
    EXPECT_FALSE(fresh->IsDirty());
    EXPECT_FALSE(fresh->InvoiceRecord()->RecordButton()->isEnabled());
}

} // namespace
