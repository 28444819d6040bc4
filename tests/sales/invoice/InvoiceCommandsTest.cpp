// The invoice's commands on the offscreen platform over a company database: the header discount
// spread over the lines, a line removed, the print menu and the command bar's print to PDF
// through the report engine's print target, the options card, the labels, the column options
// without the right, the search bar and a scanner's file.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "catalogs/vouchers/QorVoucherSearchBar.h"
#include "util/QorMessageTypes.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorMemo.h"
#include "controls/QorDateEdit.h"
#include "framework/QorInvoiceRecord.h"
#include "framework/QorCardRecord.h"
#include "framework/QorInvoiceButtons.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "reports/forms/QorPrintInvoiceOptions.h"
#include "controls/QorRadioGroup.h"
#include "catalogs/vouchers/QorBarcodeLabels.h"
#include "sales/QorTransList.h"
#include "sales/invoice/ListedTotal.h"
#include "shell/QorInvoiceColumnOption.h"
#include "stock/StockFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace stocktest;

// The tax card that line() puts on each row. The expected figures read it as 10 %: an amount of
// 28,485 carries 2,849 of VAT.
constexpr int kInvoiceVat10 = 5;
// The ID is repeated as a plain number in the SQL of SetUpTestSuite, in both the goods row and its
// unit row, so the three must change together.
constexpr int kSavedGoods = 97303;

// The macro has to expand to a string literal when the tests are built. InvoicePrintTest links
// this folder under a temporary program folder.
const QString kInvoiceTemplates = QStringLiteral(QOR_REPORT_TEMPLATES);

// Works the sales voucher as a clerk would, without a grid editor: a cell is set, then
// EditCellDone runs the form's reaction to it, and saving goes through the record button. Messages
// gather in sink and are read with texts(), so a test clears sink before the step whose messages
// it checks. Forms are held by unique_ptr and close with the test or helper that opened them.
class InvoiceCommandsTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        // A static SetUpTestSuite hides the base's instead of extending it, so the base's must be
        // called by name, and before the insert, which needs its database.
        StockFixture::SetUpTestSuite();
        // Goods a sale can be saved with: every account named.
        Exec(QStringLiteral(
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (97303, 'GAO97', 'Gạo tám thơm', 1, 2, 501, 501, 501, 5, 6, 10, 17, 0, 0);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (97303, 501, 501, 1, 1)"));
    }

protected:
    // Runs before each test, where the goods card above is added once for the whole suite.
    void SetUp() override
    {
        StockFixture::SetUp();
        // Set after the base set-up so that nothing there overrides it. The sales saved below hand
        // out goods that these tests never receive into stock.
        SessionInfo[lrAllowNegative] = 1;
    }

    // Voucher type 45 is the sale. With no ID a new voucher opens; with the ID of a saved one,
    // that voucher is loaded.
    static std::unique_ptr<TfrmPurchaseInvoice> sale(qint64 AID = 0)
    {
        return open<TfrmPurchaseInvoice>(45, AID);
    }
    // A line entered as the clerk enters it: the goods, the quantity, the price and VAT 10 %.
    static void line(TfrmPurchaseInvoice &AForm, int ARow, int AItem, const char *AQty, const char *APrice)
    {
        TQorItemsGrid *grid = AForm.grdTK;
        grid->SetCells(icLine, ARow, QString::number(ARow));
        // The goods come first because their card fills other cells: the scanner test gets a price
        // of 7,000 from it and the import test gets its import tax. Tax, quantity and price are
        // entered afterwards, so the values of the test are the ones that stand.
        grid->SetCellCardDetailsID(icItem, ARow, AForm.edlInventory, AItem);
        AForm.EditCellDone(grid, icItem, ARow, true);
        grid->SetCellCardDetailsID(icTax, ARow, AForm.edlTax, kInvoiceVat10);
        AForm.EditCellDone(grid, icTax, ARow, true);
        typeIn(AForm, icQty, ARow, AQty);
        typeIn(AForm, icPrice, ARow, APrice);
    }
    // Setting the text and ending the edit belong together. The totals and amounts that the tests
    // read are recomputed through EditCellDone, so a new helper that fills cells must call it too.
    static void typeIn(TfrmPurchaseInvoice &AForm, int ACol, int ARow, const char *AText)
    {
        AForm.grdTK->SetCells(ACol, ARow, QString::fromLatin1(AText));
        AForm.EditCellDone(AForm.grdTK, ACol, ARow, true);
    }
    // Reads the number behind the edit and not its displayed text, so the expected value is
    // written plainly, as 539001, with no regard to digit grouping.
    static QString money(const TQorEdit *AEdit) { return TQorDecimal::FromDouble(AEdit->FloatValue()).ToString(); }

    // A new sale to the customer from the store, dated the period's fourth day.
    std::unique_ptr<TfrmPurchaseInvoice> datedSale() const
    {
        auto made = sale();
        made->dedBILLDATE->SetValue(periodStart.addDays(3));
        made->dedPOSTEDDATE->SetValue(periodStart.addDays(3));
        made->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
        made->ebtStockIssue->SQLLookup()->SetID(kStore);
        return made;
    }
    // A sale of two bags of rice at 100,000 with VAT 10 %, saved through the form: its ID.
    qint64 storeInvoice()
    {
        auto made = datedSale();
        line(*made, 1, kSavedGoods, "2", "100000");
        // The button's click runs the form's own save, with its checks and messages, so a rejected
        // voucher shows up in texts() on the next line.
        made->InvoiceRecord()->RecordButton()->click();
        // EXPECT and not ASSERT: a googletest ASSERT returns without a value, which a function
        // returning an ID cannot do. A caller that depends on the save has to check the ID itself,
        // as InvoicePrintTest does.
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        sink.clear();
        return made->GetCardID();
    }
};

// ------------------------------------------------------------------------------------------------
// Lines

// 100 000 over three lines is 33 333.33 each: the last line takes the đồng the rounding left,
// and a line's own discount (10 000 on line 2) keeps its place beside its share.
TEST_F(InvoiceCommandsTest, TheHeaderDiscountIsSpreadOverTheCodedLinesToTheLastDong)
{
    auto form = sale();
    form->resize(1100, 700);
    // The test sends real key and mouse events further down, so the form has to be on screen.
    form->show();
    line(*form, 1, kFifo, "1", "200000");
    line(*form, 2, kFifo2, "1", "200000");
    // Typed before the spreading, to show that the share is added to a line's own discount and
    // does not replace it.
    typeIn(*form, icDiscount, 2, "10000");
    // Row 3 is left empty on purpose: the spreading must step over a gap in the middle, and the
    // last line that takes the remainder is row 4.
    line(*form, 4, kFifo3, "1", "200000");
    form->edtDISCOUNTING->setFocus();
    // With the old content selected, the typed digits replace it instead of being added to it.
    form->edtDISCOUNTING->selectAll();
    QTest::keyClicks(form->edtDISCOUNTING, QStringLiteral("100000"));
    QTest::mouseClick(form->cmdTransferDiscount, Qt::LeftButton);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(form->grdTK->Cells(icDiscount, 1), QStringLiteral("33333"));
    EXPECT_EQ(form->grdTK->Cells(icDiscount, 2), QStringLiteral("43333")); // 10,000 + 33,333
    EXPECT_EQ(form->grdTK->Cells(icDiscount, 3), QString()) << "a line without an item takes nothing";
    // 100,000 - 33,333 - 33,333 = 33,334, so the three shares add up to exactly what was typed.
    EXPECT_EQ(form->grdTK->Cells(icDiscount, 4), QStringLiteral("33334"));
    EXPECT_EQ(form->grdTK->Cells(icAmount, 4), QStringLiteral("166666"));
    // The discount now sits in the lines; left in the header as well, it would be taken off twice.
    EXPECT_EQ(money(form->edtDISCOUNTING), QStringLiteral("0"));
    // 600 000 - 110 000 in the lines; VAT 10 % on each line's amount: 16 666.7, 15 666.7 and
    // 16 666.6, each rounded up.
    EXPECT_EQ(money(form->edtItemsAmount), QStringLiteral("490000"));
    // VAT is 16,667 + 15,667 + 16,667 = 49,001, and 490,000 + 49,001 = 539,001. Rounding happens
    // on each line: 10 % of the whole 490,000 would give 49,000.
    EXPECT_EQ(money(form->edtPayment), QStringLiteral("539001"));

    // Nothing left to spread: the button says how it is used, and the lines keep their discounts.
    QTest::mouseClick(form->cmdTransferDiscount, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn hãy nhập số tiền chiết khấu chung vào ô \"Chiết khấu:\" rồi bấm "
                                                  "\"Chiết khấu...\" để phân bổ đều cho các dòng hàng hóa.")});
    // A second click must not add the share again, which would make this 76,666.
    EXPECT_EQ(form->grdTK->Cells(icDiscount, 2), QStringLiteral("43333"));
    EXPECT_EQ(money(form->edtPayment), QStringLiteral("539001"));
    // The user is taken back to the box that the message asks to fill.
    EXPECT_EQ(form->focusWidget(), form->edtDISCOUNTING);
    sink.clear();

    auto empty = sale();
    empty->edtDISCOUNTING->setText(QStringLiteral("100000"));
    // Setting the text from code does not emit editingFinished, so the test emits it to let the
    // form take the amount, as it would when the user leaves the box.
    emit empty->edtDISCOUNTING->editingFinished();
    empty->cmdTransferDiscount->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Chứng từ chưa có dòng hàng hóa nào để phân bổ chiết khấu.")});
    EXPECT_EQ(money(empty->edtDISCOUNTING), QStringLiteral("100000")) << "no coded line: nothing changes";
}

TEST_F(InvoiceCommandsTest, ARemovedLineLeavesTheTotalsAtOnce)
{
    auto form = sale();
    line(*form, 1, kFifo, "10", "120000");
    line(*form, 2, kFifo3, "3", "9995");
    for (int row : {1, 2})
        typeIn(*form, icDiscountPercent, row, "5");
    // 5 % of 9,995 is 499.75, rounded to 500 a unit, and 3 x 9,495 = 28,485. These are ASSERTs
    // because the totals checked after the removal rest on them.
    ASSERT_EQ(form->grdTK->Cells(icAmount, 2), QStringLiteral("28485"));
    ASSERT_EQ(form->grdTK->Cells(icTaxAmount, 2), QStringLiteral("2849"));
    // 1 140 000 + 114 000 + 28 485 + 2 849.
    ASSERT_EQ(money(form->edtPayment), QStringLiteral("1285334"));
    // The remove button works on the grid's current row, so the cursor has to stand on the line to
    // be removed.
    form->grdTK->GotoCell(icQty, 2);
    form->RemoveRow->click();
    EXPECT_EQ(money(form->edtPayment), QStringLiteral("1254000")) << "31 334 less, without another edit";
    // The heading of the item column carries a count in brackets, which has to follow the removal
    // as well.
    EXPECT_EQ(form->grdTK->Cells(icItem, 0), QStringLiteral("MÃ HÀNG[1]"));
    EXPECT_TRUE(texts().isEmpty()) << "a new voucher asks nothing";

    // A stored voucher asks first; No keeps the line.
    auto stored = sale(storeInvoice());
    // Puts known goods on row 1 of the reopened voucher, so that the check at the end has an item
    // to find there.
    line(*stored, 1, kFifo, "1", "1000");
    stored->grdTK->GotoCell(icQty, 1);
    sink.clear();
    // The question is asked while click() is still running, so the answer must be waiting before
    // the click.
    sink.answer(MsgType::kNo);
    stored->RemoveRow->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn có muốn xóa dòng hàng không?")});
    EXPECT_FALSE(stored->grdTK->Cells(icItem, 1).isEmpty());
}

// ------------------------------------------------------------------------------------------------
// Printing

class InvoicePrintTest : public InvoiceCommandsTest
{
public:
    static void SetUpTestSuite()
    {
        // Calls the nearer fixture's set-up, which calls the stock one in turn; the goods that
        // storeInvoice() sells are added there.
        InvoiceCommandsTest::SetUpTestSuite();
        // Needed once for the suite: the options card test expects the print menu to open this
        // form.
        RegisterPrintInvoiceOptions();
    }

protected:
    // Builds what a print needs in order of dependence: the template folder, the session values,
    // the report module on the open connection, the PDF target, and last a saved sale to print.
    // After a failed ASSERT here googletest skips the test body but still runs TearDown.
    void SetUp() override
    {
        InvoiceCommandsTest::SetUp();
        // The report files are looked up under the program folder as reports\name, so the link
        // takes that name. The target is made absolute because a relative link would be resolved
        // from the temporary folder.
        ASSERT_TRUE(QFile::link(QDir(kInvoiceTemplates).absolutePath(), program.filePath(QStringLiteral("reports"))));
        SessionInfo[ProgramFolder] = program.path() + u'/';
        SessionInfo[lrCurrencyName] = QStringLiteral("đồng");
        SessionInfo[lrNumToWordsLang] = 1;
        module = std::make_unique<TRptMod>(&cnn());
        // The global only points at the module; the fixture's unique_ptr owns it, and TearDown
        // clears both.
        RptMod = module.get();
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(jobs.filePath(QStringLiteral("job.pdf")));
        // From here on reports go to the PDF file and not to a printer. Only the address of pdf is
        // handed over, so TearDown takes the target back before the member is destroyed.
        SetReportPrintTarget(&pdf);
        storedID = storeInvoice();
        ASSERT_GT(storedID, 0);
        // The code that the saved sale got, which the tests look for in the printed text.
        storedCode = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID = %1").arg(storedID)).toString();
    }
    // Undoes SetUp backwards. The base comes last because the report module was built on its
    // connection.
    void TearDown() override
    {
        SetReportPrintTarget(nullptr);
        module.reset();
        RptMod = nullptr;
        InvoiceCommandsTest::TearDown();
    }
    // A missing file has size 0, so this is false until something is printed. It then stays true
    // for the rest of the test unless the file is removed.
    bool printed() const { return QFileInfo(jobs.filePath(QStringLiteral("job.pdf"))).size() > 0; }
    QString printedText() const
    {
        QProcess text;
        // The -layout switch keeps a caption and its figure on one line, and the final dash sends
        // the text to standard output. Without the pdftotext tool on the machine the result is
        // empty, and the checks on the text fail.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), jobs.filePath(QStringLiteral("job.pdf")),
                                                 QStringLiteral("-")});
        text.waitForFinished();
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    // The figure printed after a caption of the note's text; empty when the caption is missing.
    static QString figureAfter(const QString &AText, const char *ACaption)
    {
        // The caption goes into the pattern as it is, so it must hold no characters special to a
        // regular expression. The first place where it occurs counts, and the figure is the first
        // run of non-blank characters after it.
        return QRegularExpression(QString::fromUtf8(ACaption) + QStringLiteral("\\s+(\\S+)")).match(AText).captured(1);
    }
    // A stored invoice as the form shows it once loaded.
    std::unique_ptr<TfrmPurchaseInvoice> stored()
    {
        auto form = sale(storedID);
        // Store and customer are chosen again after loading, and messages from opening the voucher
        // are dropped, so that a test sees only those of its own print.
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        form->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
        sink.clear();
        return form;
    }

    qint64 storedID = 0;
    QString storedCode;
    // Both temporary folders are declared before the printer and the module, so C++ destroys them
    // after these two, when nothing writes to them any more.
    QTemporaryDir program;
    QTemporaryDir jobs;
    QPrinter pdf;
    std::unique_ptr<TRptMod> module;
};

TEST_F(InvoicePrintTest, TheMenuPrintsAStoredInvoiceAndRefusesANewOne)
{
    auto fresh = sale();
    const QList<QAction *> items = fresh->mnPrints->actions();
    // The tests reach the menu items by position: 1 prints the note, 3 opens the options card and
    // 4 the labels. A new or moved item shifts these numbers across the file.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[4]->text(), QStringLiteral("In mã vạch"));
    for (QAction *item : items)
        EXPECT_FALSE(item->icon().isNull()) << "a picture beside " << item->text().toStdString();
    // Each entry must refuse by itself, so the messages are cleared before each trigger.
    for (QAction *unsaved : {items[0], items[1]}) {
        sink.clear();
        unsaved->trigger();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Chương trình chỉ in chứng từ đã ghi sổ.")});
    }
    EXPECT_FALSE(printed());

    auto form = stored();
    // Typed as plain text with no card chosen; printing passes the name on to the session value
    // checked below.
    form->ebtS_P_PERSON_ID->setText(QStringLiteral("Lê Văn Cường"));
    items.size();
    form->mnPrints->actions().at(1)->trigger();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_TRUE(printed());
    EXPECT_TRUE(printedText().contains(storedCode));
    EXPECT_EQ(SessionInfo[lrPurchaserSeller].toString(), QStringLiteral("Lê Văn Cường")) << "for the templates";
    // The printed page, to be looked at.
    if (const QString folder = qEnvironmentVariable("QOR_SHOT_DIR"); !folder.isEmpty()) {
        // Runs only when the variable names a folder. With -singlefile the picture is called
        // invoice-print.png, without a page number.
        QDir().mkpath(folder);
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                       QStringLiteral("-singlefile"), jobs.filePath(QStringLiteral("job.pdf")),
                                                       QDir(folder).filePath(QStringLiteral("invoice-print"))});
    }
}

// Rice kept in kilograms, sold by the bag of 25 kg: 2 bags at 440,000 a bag. The storekeeper hands
// out 2 bags: the slip's line reads the bag, 2.00 and 440,000 a bag (the line's 880,000 over its 2
// bags), never 2 kilograms.
TEST_F(InvoicePrintTest, TheSlipOfASaleInBagsPrintsTheBag)
{
    // Purchase and sale units are both the kilogram, so a new line starts in Kg and the test has
    // to switch it to the bag. The rate of 25 is the kilograms in one bag.
    Exec(QStringLiteral("INSERT INTO tblunit (ID, NAME) VALUES (97311, 'Kg'), (97312, 'Bao');"
                        "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, UNIT2_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
                        " TAX_ID, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
                        " (97311, 'gao', 'Gạo tám thơm', 1, 2, 97311, 97312, 97311, 97311, 5, 6, 10, 17);"
                        "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (97311, 97311, 97312, 25, 1),"
                        " (97311, 97311, 97311, 1, 2)"));
    auto made = datedSale();
    line(*made, 1, 97311, "2", "440000");
    made->grdTK->SetCellCardDetailsID(icUnit, 1, made->edlUnit, 97312);
    made->EditCellDone(made->grdTK, icUnit, 1, true);
    // The price is entered again once the unit is the bag, so that 440,000 stands for a bag
    // whatever the change of unit did to it.
    typeIn(*made, icPrice, 1, "440000");
    made->InvoiceRecord()->RecordButton()->click();
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();

    // The slip is printed from the voucher read back from the database, so the unit must have been
    // saved and not just shown.
    auto form = sale(made->GetCardID());
    sink.clear();
    form->mnPrints->actions().at(1)->trigger();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const QString text = printedText();
    // Captures the word between the goods' name and the quantity, which is where the slip puts the
    // unit. The figures after it tie the match to this line: 2 x 440,000 = 880,000.
    static const QRegularExpression row(QStringLiteral("gao\\s+Gạo tám thơm\\s+(\\S+)\\s+2\\.00\\s.*440,000\\s+880,000"));
    const QRegularExpressionMatch m = row.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_EQ(m.captured(1), QStringLiteral("Bao"));
}

// An import of 300 dollars at 25,400 with import tax 10 % (30 dollars, to 3333) and VAT 10 % of
// goods and import tax (33 dollars, owed to customs): its goods note shows the VAT beside the goods
// and pays the supplier the goods alone, 300.00, in figures and in words.
TEST_F(InvoicePrintTest, AnImportsNotePaysTheSupplierTheGoodsAlone)
{
    // The import tax is a tax card of its own, tied to the goods by IMPORTTAX_ID, so the line gets
    // it without typing. The currency keeps 2 decimals, hence 300.00 on the note.
    Exec(QStringLiteral("INSERT INTO tbltax (ID, NAME, CODE, RATE, TAXCAT_ID, PURCHASEACCOUNT_ID, SALEACCOUNT_ID) VALUES"
                        " (97321, 'Thuế nhập khẩu 10%', 'NK10', 10, 2, 26, 26);"
                        "INSERT INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (97321, 'USD', 'đô la', 'xu', 25400, 2);"
                        "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
                        " IMPORTTAX_ID, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
                        " (97321, 'MAYKHAU', 'Máy khâu gia đình', 1, 1, 501, 501, 501, 5, 97321, 6, 10, 17);"
                        "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (97321, 501, 501, 1, 1)"));
    // Type 40 is the import, a purchase in the same form class that serves the sales of type 45.
    auto made = open<TfrmPurchaseInvoice>(40);
    made->dedBILLDATE->SetValue(periodStart.addDays(3));
    made->dedPOSTEDDATE->SetValue(periodStart.addDays(3));
    made->ebtOBJECT_ID->SQLLookup()->SetID(kSupplier);
    made->ebtStockIssue->SQLLookup()->SetID(kStore);
    // Chosen before the line is entered, so that the price of 300 is in dollars.
    made->ebtCURRENCY_ID->SQLLookup()->SetID(97321);
    line(*made, 1, 97321, "1", "300");
    made->DoUpdateTotal();
    made->InvoiceRecord()->RecordButton()->click();
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();

    auto form = open<TfrmPurchaseInvoice>(40, made->GetCardID());
    sink.clear();
    form->mnPrints->actions().at(1)->trigger();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const QString text = printedText();
    for (const auto &[caption, figure] : {std::pair{"Cộng tiền hàng", "300.00"}, {"Tiền thuế GTGT", "33.00"},
                                          {"Tổng tiền thanh toán", "300.00"}})
        EXPECT_EQ(figureAfter(text, caption), QLatin1String(figure)) << caption << "\n" << text.toStdString();
    // The words name the voucher's own currency, although the session's currency name is set to
    // đồng.
    EXPECT_TRUE(text.contains(QStringLiteral("Ba trăm đô la chẵn"))) << text.toStdString();
}

// The bar's print asks about unsaved changes first, saves on Yes, and prints; a new voucher
// keeps the bar's own print; help shows the voucher's keys.
// A sale of 4 × 200,000 with a header discount of 50,000: a trade discount, so the VAT is 10 % of
// 750,000 = 75,000 and the amount to pay 800,000 + 75,000 − 50,000 = 825,000, on the form, in the
// journal (the customer owes 825,000, the VAT due is 75,000), in the voucher list and on every
// goods note, the discount on its own line and the words naming 825,000. The discount taken back
// to 0 on the stored invoice, the VAT follows it back: 10 % of 800,000 = 80,000, and 880,000 to
// pay, on the form and in the journal.
TEST_F(InvoicePrintTest, TheHeaderDiscountComesOffTheVatAndTheAmountToPayEverywhere)
{
    auto form = sale();
    form->dedBILLDATE->SetValue(periodStart.addDays(3));
    form->dedPOSTEDDATE->SetValue(periodStart.addDays(3));
    form->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
    form->ebtStockIssue->SQLLookup()->SetID(kStore);
    line(*form, 1, kSavedGoods, "4", "200000");
    // The discount typed, then the VAT of the line and the form and the amount to pay.
    const auto discounted = [](TfrmPurchaseInvoice &AForm, const char *ADiscount) {
        // Sets the discount as a finished edit and returns line VAT, form VAT and amount to pay in
        // one string, so a single comparison shows whether the three agree.
        AForm.edtDISCOUNTING->setText(QString::fromLatin1(ADiscount));
        emit AForm.edtDISCOUNTING->editingFinished();
        return AForm.grdTK->Cells(icTaxAmount, 1) + u' ' + money(AForm.edtTax) + u' ' + money(AForm.edtPayment);
    };
    EXPECT_EQ(discounted(*form, "50000"), QStringLiteral("75000 75000 825000"));
    form->InvoiceRecord()->RecordButton()->click();
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 id = form->GetCardID();
    // Debits less credits of one account over one voucher: positive when the account is owed
    // money, negative when it owes. The first arg() fills %1 with the voucher, the second fills
    // both %2 with the account.
    const QString owed = QStringLiteral("SELECT 0+SUM(IF(DEBITACCOUNT_ID = %2, AMOUNT, 0)) - SUM(IF(CREDITACCOUNT_ID = %2, "
                                        "AMOUNT, 0)) FROM tbljournaldetails WHERE INVOICEHEADER_ID = %1");
    EXPECT_EQ(TQorDecimal::FromVariant(Scalar(owed.arg(id).arg(3))).ToString(), QStringLiteral("825000")) << "131, the customer";
    // Negative because VAT due is booked on the credit side.
    EXPECT_EQ(TQorDecimal::FromVariant(Scalar(owed.arg(id).arg(24))).ToString(), QStringLiteral("-75000"))
        << "33311, the VAT due";

    EXPECT_EQ(ListedTotal(details(45), cnn(), periodStart, id),
              QStringLiteral("825000"));

    // Keeps each row's template as ID=FILE, joined by bars, because the loop below points all rows
    // of this type at one file after another.
    const QString stored = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ID, '=', FILE) SEPARATOR '|') FROM tblreport "
                                                 "WHERE TRANSTYPE_ID = 14")).toString();
    auto reopened = sale(id);
    EXPECT_EQ(money(reopened->edtPayment), QStringLiteral("825000"));
    for (const char *file : {"QorPHIEUNK.fr3", "QorPHIEUNK2.fr3", "QorPHIEUXK.fr3", "QorPHIEUXK2.fr3", "QorPHIEUXK2_VAT.fr3"}) {
        SCOPED_TRACE(file);
        // The four backslashes are two in the string and one once MySQL has read it:
        // reports\QorPHIEUNK.fr3.
        Exec(QStringLiteral("UPDATE tblreport SET FILE = 'reports\\\\%1' WHERE TRANSTYPE_ID = 14").arg(QLatin1String(file)));
        // Without this the PDF of the previous template would satisfy printed() even if the
        // present one printed nothing.
        QFile::remove(jobs.filePath(QStringLiteral("job.pdf")));
        reopened->mnPrints->actions().at(1)->trigger();
        ASSERT_TRUE(printed()) << texts().join(u'|').toStdString();
        const QString text = printedText();
        for (const auto &[caption, figure] : {std::pair{"Cộng tiền hàng", "800,000"}, {"Tiền thuế GTGT", "75,000"},
                                              {"Chiết khấu", "50,000"}, {"Tổng tiền thanh toán", "825,000"}})
            EXPECT_EQ(figureAfter(text, caption), QLatin1String(figure)) << caption << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Tám trăm hai mươi lăm ngàn"))) << text.toStdString();
    }
    // Puts the templates back. The text after the first equals sign is the file, and its
    // backslashes are doubled because MySQL takes one as an escape.
    for (const QString &row : stored.split(u'|', Qt::SkipEmptyParts))
        Exec(QStringLiteral("UPDATE tblreport SET FILE = '%1' WHERE ID = %2")
                 .arg(QString(row.section(u'=', 1)).replace(QStringLiteral("\\"), QStringLiteral("\\\\")),
                      row.section(u'=', 0, 0)));

    EXPECT_EQ(discounted(*reopened, "0"), QStringLiteral("80000 80000 880000"));
    reopened->InvoiceRecord()->RecordButton()->click();
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(TQorDecimal::FromVariant(Scalar(owed.arg(id).arg(3))).ToString(), QStringLiteral("880000")) << "131, the customer";
}

TEST_F(InvoicePrintTest, TheBarsPrintSavesAChangedStoredInvoiceOnYesThenPrints)
{
    const qint64 id = storedID;
    auto form = sale(id);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    form->memNAME->setPlainText(QStringLiteral("Bán cho chị Lan"));
    // With the salesperson card cleared, the name typed on the next line is the one that the note
    // has to use.
    form->ebtS_P_PERSON_ID->SQLLookup()->SetID(0);
    form->edtS_P_PERSON->setText(QStringLiteral("Nguyễn Thị Lan"));
    // The fields were filled from code, so the voucher is marked as changed by hand; the question
    // about saving depends on it.
    form->SetIsDirty(true);
    sink.answer(MsgType::kYes);
    // Goes in as true and comes back false when the form has done the printing itself, which stops
    // the bar's own print.
    bool useDefault = true;
    form->InvoiceButtons()->OnClickButton(nullptr, ibtPrint, useDefault);
    EXPECT_FALSE(useDefault);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn có muốn lưu những thay đổi không?")});
    // Read from the table and not from the form, to prove that Yes really saved the voucher.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblinvoiceheader WHERE ID = %1").arg(id)).toString(),
              QStringLiteral("Bán cho chị Lan"));
    EXPECT_TRUE(printed());
    // Without a salesperson card the note names the one typed.
    EXPECT_EQ(module->rpt.VariableExpression(QStringLiteral("S_P_PERSON")),
              QStringLiteral("'Họ và tên người nhận: Nguyễn Thị Lan'"));

    auto fresh = sale();
    useDefault = true;
    fresh->InvoiceButtons()->OnClickButton(nullptr, ibtPrint, useDefault);
    EXPECT_TRUE(useDefault);

    sink.clear();
    bool helpDefault = true;
    fresh->InvoiceButtons()->OnClickButton(nullptr, ibtHelp, helpDefault);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Thêm dòng: mũi tên xuống hoặc TAB; Xóa dòng: nhấn DELETE; In chứng từ: F9.")});
    EXPECT_TRUE(helpDefault);
}

TEST_F(InvoicePrintTest, WithoutAPrinterThePrintSaysSoAndTheInvoiceStays)
{
    // With the PDF target gone the report turns to the machine's printers. The message expected
    // below holds only where none is installed.
    SetReportPrintTarget(nullptr);
    auto form = stored();
    form->mnPrints->actions().at(1)->trigger();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts().first(), QStringLiteral("Không in được báo cáo: máy này chưa cài đặt máy in nào."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE ID = %1").arg(storedID)).toInt(), 1);
}

TEST_F(InvoicePrintTest, TheOptionsCardClosedWithCancelPrintsNothingAndTheLabelsAreTheInvoices)
{
    auto form = stored();
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse{runner};
    QString card;
    // The action is queued before the menu is triggered, because the dialog runs inside trigger()
    // and has to be closed from there.
    runner.then([&](QDialog &ADialog) {
        // Only noted here and checked afterwards: the name stays empty if no dialog opened at all.
        card = QString::fromLatin1(ADialog.metaObject()->className());
        ADialog.reject();
    });
    form->mnPrints->actions().at(3)->trigger();
    EXPECT_FALSE(printed());
    EXPECT_EQ(card, QStringLiteral("TfrmPrintInvoiceOptions")) << texts().join(u'|').toStdString();

    // Printed from inside the card, which stays open until the user closes it.
    runner.then([&](QDialog &ADialog) {
        // The cast is tested so that a different dialog is still closed by the reject() below and
        // the test fails on its checks instead of stopping inside the dialog.
        if (auto *options = dynamic_cast<TfrmPrintInvoiceOptions *>(&ADialog)) {
            options->PrintOptions->SetItemIndex(int(apPrint));
            // Presses the card's own select button, which prints and leaves the card open;
            // reject() then closes it.
            options->CardRecord()->ClickButton(TQorCardRecord::cbtSelect);
        }
        ADialog.reject();
    });
    form->mnPrints->actions().at(3)->trigger();
    EXPECT_TRUE(printed()) << texts().join(u'|').toStdString();
    EXPECT_TRUE(printedText().contains(storedCode));

    QString labels;
    int voucher = 0;
    runner.then([&](QDialog &ADialog) {
        labels = QString::fromLatin1(ADialog.metaObject()->className());
        // If another dialog opens, voucher stays 0 and the comparison with the stored ID fails.
        if (auto *list = qobject_cast<TfrmReportBarcode *>(&ADialog))
            voucher = list->VoucherID;
        ADialog.reject();
    });
    form->mnPrints->actions().at(4)->trigger();
    EXPECT_EQ(labels, QStringLiteral("TfrmReportBarcode")) << texts().join(u'|').toStdString();
    EXPECT_EQ(voucher, storedID);
}

// ------------------------------------------------------------------------------------------------
// Options

TEST_F(InvoiceCommandsTest, TheColumnOptionsNeedTheirRightAndTheOtherImportDoesNothing)
{
    auto form = sale();
    // With the right: the voucher type's column options, modal.
    {
        // The runner lives in this block only. In the part without the right no dialog is
        // expected, just the message.
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse{runner};
        QString opened;
        QSet<int> ticked;
        runner.then([&](QDialog &ADialog) {
            opened = QString::fromLatin1(ADialog.metaObject()->className());
            // No group setting is stored: the columns the voucher shows start ticked.
            if (auto *card = dynamic_cast<TfrmInvoiceColumnOption *>(&ADialog))
                for (int r = 0; r < card->QorStringGrid1->rowCount(); ++r)
                    if (card->QorStringGrid1->item(r, TfrmInvoiceColumnOption::colView)->checkState() == Qt::Checked)
                        ticked << card->QorStringGrid1->item(r, TfrmInvoiceColumnOption::colColumnID)->text().toInt();
            ADialog.reject();
        });
        // Checks the starting point: one column with a width and one of width 0, so that the ticks
        // read from the card can be compared with what the grid shows.
        ASSERT_GT(form->grdTK->columnWidth(icItem), 0);
        ASSERT_EQ(form->grdTK->columnWidth(icPrice2), 0);
        form->mnOptions->actions().at(0)->trigger();
        EXPECT_EQ(opened, QStringLiteral("TfrmInvoiceColumnOption")) << texts().join(u'|').toStdString();
        EXPECT_TRUE(ticked.contains(icItem) && ticked.contains(icPrice)) << ticked.size();
        EXPECT_FALSE(ticked.contains(icPrice2));
    }
    // A clerk whose rights name no command.
    UserDetails.IsAdmin = false;
    UserDetails.UserID = 97309;
    // An empty set of rights. The form was opened before this, so the refusal shows that the right
    // is checked when the command is used.
    UserDetails.RightDetails = TQorRightDetails();
    form->mnOptions->actions().at(0)->trigger();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                                  "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.")});
    sink.clear();
    QAction *other = form->mnOptions->actions().at(3);
    EXPECT_EQ(other->text(), QStringLiteral("Nhập từ tập tin khác"));
    other->trigger();
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(InvoiceCommandsTest, TheSearchBarFindsALineAndClosingItUnticksItsItem)
{
    auto form = sale();
    form->show();
    QApplication::setActiveWindow(form.get());
    QCoreApplication::processEvents();
    line(*form, 1, kFifo, "1", "1000");
    line(*form, 2, kFifo2, "1", "1000");
    const QString second = form->grdTK->Cells(icName, 2);
    ASSERT_FALSE(second.isEmpty());
    form->grdTK->GotoCell(icName, 1);
    form->mnSearch->trigger();
    ASSERT_TRUE(form->SearchBar->isVisible());
    // The upper-case text also shows that the search ignores case. Setting text from code does not
    // emit textEdited, which is why the next line does.
    form->SearchBar->Edit()->setText(second.toUpper());
    emit form->SearchBar->Edit()->textEdited(second.toUpper());
    EXPECT_EQ(form->grdTK->Row(), 2);
    if (const QString folder = qEnvironmentVariable("QOR_SHOT_DIR"); !folder.isEmpty()) {
        form->resize(1280, 760);
        QCoreApplication::processEvents();
        QDir().mkpath(folder);
        EXPECT_TRUE(form->grab().save(QDir(folder).filePath(QStringLiteral("invoice-search.png"))));
    }
    QTest::keyClick(form->SearchBar->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(form->SearchBar->isVisible());
    EXPECT_FALSE(form->mnSearch->isChecked());
    EXPECT_TRUE(form->isVisible()) << "Esc in the bar leaves the voucher open";
}

// A scanner's file: a code with a quote is looked up as a value, a malformed line is named and
// left out when the user agrees; the lines go after those already there.
TEST_F(InvoiceCommandsTest, AScannersFileAppendsItsKnownCodesAndNamesWhatItLeftOut)
{
    // The doubled quote stands for the single one in the code A'B. The clauses for an existing key
    // let the two statements run again over rows already there.
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
                        " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, SALEPRICE) VALUES (97302, 'A''B', 'Hàng có nháy', 1, 1,"
                        " 501, 501, 501, 6, 10, 7000) ON DUPLICATE KEY UPDATE CODE = 'A''B';"
                        "INSERT IGNORE INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (97302, 501, 501, 1, 1)"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quay.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A heading line, a good line with its code in quotes, and a line whose quantity is not a
    // number: the last is the one to be reported.
    file.write("MA,SL\n\"A'B\",3\nSM01,abc\n");
    // Closing writes the buffered text to disk before the import reads the file.
    file.close();
    auto form = sale();
    line(*form, 1, kFifo, "1", "1000");
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse{runner};
    // The file chooser is a modal dialog like the others, so the runner picks the file in it. The
    // cast to a reference throws if another dialog comes up.
    runner.then([path](QDialog &ADialog) {
        auto &files = dynamic_cast<QFileDialog &>(ADialog);
        files.selectFile(path);
        ADialog.accept();
    });
    // Yes agrees to import the rest without the malformed line.
    sink.answer(MsgType::kYes);
    form->mnOptions->actions().at(2)->trigger();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().contains(QStringLiteral("1 dòng sai định dạng"))) << texts().first().toStdString();
    EXPECT_EQ(form->grdTK->GetCellCardDetails(icItem, 1)->ID, kFifo);
    // Stops here if nothing was appended, since the next line uses the pointer.
    ASSERT_NE(form->grdTK->GetCellCardDetails(icItem, 2), nullptr);
    EXPECT_EQ(form->grdTK->GetCellCardDetails(icItem, 2)->ID, 97302);
    EXPECT_EQ(form->grdTK->Cells(icQty, 2), QStringLiteral("3"));
    // The file gives only code and quantity; the price is the sale price on the goods card.
    EXPECT_EQ(form->grdTK->Cells(icPrice, 2), QStringLiteral("7000"));
}

TEST_F(InvoiceCommandsTest, AFileThatCannotBeOpenedIsNotImported)
{
    auto form = sale();
    EXPECT_FALSE(form->OpenDBsource(QStringLiteral("/khong/co/quay.csv")));
    ASSERT_EQ(texts().size(), 1);
    // Only the start is compared; what follows the file name in the message is left open.
    EXPECT_TRUE(texts().first().startsWith(QStringLiteral("Không mở được tập tin \"/khong/co/quay.csv\"")));
}

TEST_F(InvoiceCommandsTest, TheCompanyOptionsShowTheirColumns)
{
    // Set before the form is created, because the first check is that a new voucher reads the
    // options while opening.
    SessionInfo[lrRequestJob] = 1;
    SessionInfo[lrPackageMethod] = 1;
    SessionInfo[lrAllowLocation] = 1;
    // A new voucher opens with them.
    auto opened = sale();
    for (int col : {icJob, icPackage, icExpiredDate, icLocation})
        EXPECT_FALSE(opened->grdTK->isColumnHidden(col) || opened->grdTK->columnWidth(col) == 0) << col;
    auto form = sale();
    // Hides and disables the columns by hand, so that ShowColsByVars has to bring back all three
    // things: visibility, width and editing.
    for (int col : {icJob, icPackage, icExpiredDate, icLocation}) {
        form->grdTK->setColumnHidden(col, true);
        form->grdTK->FDisableCols.set(std::size_t(col));
    }
    form->ShowColsByVars();
    const struct
    {
        int col, width;
    } shown[] = {{icJob, 70}, {icPackage, 70}, {icExpiredDate, 90}, {icLocation, 70}};
    for (const auto &c : shown) {
        EXPECT_FALSE(form->grdTK->isColumnHidden(c.col)) << c.col;
        // Qt reports a width of 0 for a hidden column, so this also fails if the column was not
        // shown again.
        EXPECT_EQ(form->grdTK->columnWidth(c.col), c.width) << c.col;
        EXPECT_FALSE(form->grdTK->FDisableCols.test(std::size_t(c.col))) << c.col;
    }
}

} // namespace
