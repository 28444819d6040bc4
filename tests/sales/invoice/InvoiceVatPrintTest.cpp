// A sale printed as a VAT invoice: the invoice is offered by the print options of the sale types
// that are invoices, and a sale saved through its form prints on it, to PDF, with the seller and
// the buyer, their tax codes, the lines, the VAT rate and amount, the total and its words; in
// đồng, in dollars, and over two pages.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "controls/QorEdit.h"
#include "controls/QorRadioGroup.h"
#include "framework/QorCardRecord.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "controls/QorComboBox.h"
#include "reports/forms/QorCustomReportOptions.h"
#include "reports/forms/QorPrintInvoiceOptions.h"
#include "stock/StockFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

namespace {

using namespace stocktest;

constexpr int kVat5 = 3, kVat10 = 5, kRice = 97401, kMilk = 97402, kDollar = 97401;
const QString kInvoiceName = QStringLiteral("Hóa đơn GTGT");

class InvoiceVatPrintTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        RegisterPrintInvoiceOptions();
        Exec(QStringLiteral(
            "UPDATE tblcompany SET NAME = 'Công ty Minh Phát', TAXCODE = '0312345678', ADDRESS = '8 Nguyễn Huệ, Quận 1' "
            "WHERE ID = 1;"
            "UPDATE tblcustomer SET TAXCODE = '0109876543' WHERE ID = 501;"
            "INSERT INTO tblcurrency (ID, CODE, NAME, NAME2, RATE, `DEC`) VALUES (97401, 'USD', 'đô la', 'xu', 25000, 2);"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
            " (97401, 'GAO', 'Gạo tám thơm', 1, 2, 501, 501, 501, 5, 6, 10, 17),"
            " (97402, 'SUA', 'Sữa Ba Vì', 1, 2, 502, 502, 502, 5, 6, 10, 17);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (97401, 501, 501, 1, 1),"
            " (97402, 502, 502, 1, 1)"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        SessionInfo[lrAllowNegative] = 1;
        ASSERT_TRUE(QFile::link(QDir(QStringLiteral(QOR_REPORT_TEMPLATES)).absolutePath(),
                                program.filePath(QStringLiteral("reports"))));
        SessionInfo[ProgramFolder] = program.path() + u'/';
        SessionInfo[lrCurrencyName] = QStringLiteral("đồng");
        SessionInfo[lrNumToWordsLang] = 1;
        module = std::make_unique<TRptMod>(&cnn());
        RptMod = module.get();
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(pdfFile());
        SetReportPrintTarget(&pdf);
    }
    void TearDown() override
    {
        SetReportPrintTarget(nullptr);
        module.reset();
        RptMod = nullptr;
        StockFixture::TearDown();
    }
    QString pdfFile() const { return jobs.filePath(QStringLiteral("invoice.pdf")); }

    struct Line
    {
        int item;
        QString qty, price;
        int tax = kVat10;
    };
    // A sale to the customer from the store, its lines typed as a clerk types them (with VAT 10 %
    // unless a line says otherwise), saved through the form: its ID.
    qint64 savedSale(const QList<Line> &ALines, int ACurrency = 0,
                     const std::function<void(TfrmPurchaseInvoice &)> &AHeader = {})
    {
        auto form = open<TfrmPurchaseInvoice>(45);
        form->dedBILLDATE->SetValue(periodStart.addDays(3));
        form->dedPOSTEDDATE->SetValue(periodStart.addDays(3));
        form->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        if (ACurrency)
            form->ebtCURRENCY_ID->SQLLookup()->SetID(ACurrency);
        TQorItemsGrid *grid = form->grdTK;
        if (grid->LastDataRow() < ALines.size())
            grid->SetRowCount(grid->FixedRows() + int(ALines.size()) + grid->FixedFooters() + 1);
        for (int row = 1; row <= ALines.size(); ++row) {
            const Line &l = ALines[row - 1];
            grid->SetCells(icLine, row, QString::number(row));
            grid->SetCellCardDetailsID(icItem, row, form->edlInventory, l.item);
            form->EditCellDone(grid, icItem, row, true);
            grid->SetCellCardDetailsID(icTax, row, form->edlTax, l.tax);
            form->EditCellDone(grid, icTax, row, true);
            for (const auto &[col, text] : {std::pair{int(icQty), l.qty}, {int(icPrice), l.price}}) {
                grid->SetCells(col, row, text);
                form->EditCellDone(grid, col, row, true);
            }
        }
        form->DoUpdateTotal();
        if (AHeader)
            AHeader(*form);
        form->InvoiceRecord()->RecordButton()->click();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        sink.clear();
        return form->GetCardID();
    }
    // "Chọn mẫu in" on the stored sale: the templates it offers; the VAT invoice, when offered, is
    // printed from the card, which is then closed.
    QStringList printThroughTheChooser(qint64 AID)
    {
        auto form = open<TfrmPurchaseInvoice>(45, AID);
        sink.clear();
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse{runner};
        QStringList offered;
        runner.then([&](QDialog &ADialog) {
            auto *options = dynamic_cast<TfrmPrintInvoiceOptions *>(&ADialog);
            if (options) {
                for (int i = 0; i < options->OptionForm()->cbbReportType->count(); ++i)
                    offered << options->OptionForm()->cbbReportType->itemText(i);
                if (const int invoice = int(offered.indexOf(kInvoiceName)); invoice >= 0) {
                    options->OptionForm()->cbbReportType->SetItemIndex(invoice);
                    options->PrintOptions->SetItemIndex(int(apPrint));
                    options->CardRecord()->ClickButton(TQorCardRecord::cbtSelect);
                }
            }
            ADialog.reject();
        });
        form->mnPrints->actions().at(3)->trigger();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        return offered;
    }
    QString printedText() const
    {
        // The printed pages, to be looked at.
        if (const QString folder = qEnvironmentVariable("QOR_SHOT_DIR"); !folder.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdfFile(),
                                                           QDir(folder).filePath(QStringLiteral("vat-invoice"))});
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile(), QStringLiteral("-")});
        text.waitForFinished(60000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    // The figure printed after a caption; empty when the caption is missing.
    static QString figureAfter(const QString &AText, const QString &ACaption)
    {
        return QRegularExpression(QRegularExpression::escape(ACaption) + QStringLiteral("\\s+(\\S+)")).match(AText).captured(1);
    }
    // The printed invoice's summary, checked against the hand figures.
    static void expectSummary(const QString &AText, const char *AGoods, const char *AVat, const char *ATotal,
                              const QString &ARate = QStringLiteral("10%"))
    {
        for (const auto &[caption, figure] : {std::pair{"Cộng tiền hàng", AGoods}, {"Tiền thuế GTGT", AVat},
                                              {"Tổng cộng tiền thanh toán", ATotal}})
            EXPECT_EQ(figureAfter(AText, QString::fromUtf8(caption)), QLatin1String(figure)) << caption << "\n"
                                                                                             << AText.toStdString();
        EXPECT_TRUE(AText.contains(QStringLiteral("Thuế suất GTGT: ") + ARate)) << AText.toStdString();
    }

    QTemporaryDir program;
    QTemporaryDir jobs;
    QPrinter pdf;
    std::unique_ptr<TRptMod> module;
};

// The sale and the retail sale offer the VAT invoice beside their slips; a stock issue, which is
// no invoice, does not.
TEST_F(InvoiceVatPrintTest, TheInvoiceIsOfferedForTheSaleTypesThatAreInvoices)
{
    for (const auto &[type, offered] : {std::pair{14, true}, {37, true}, {4, false}, {1, false}}) {
        SCOPED_TRACE(type);
        TQorReportVars vars;
        vars.TransTypeID = type;
        vars.InvoiceID = 1;
        vars.CardDetails.TABLENAME = QStringLiteral("tblinvoiceheader");
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse{runner};
        QStringList names;
        runner.then([&](QDialog &ADialog) {
            if (auto *options = dynamic_cast<TfrmPrintInvoiceOptions *>(&ADialog))
                for (int i = 0; i < options->OptionForm()->cbbReportType->count(); ++i)
                    names << options->OptionForm()->cbbReportType->itemText(i);
            ADialog.reject();
        });
        ShowPrintOptions(&cnn(), vars.CardDetails, vars, {});
        EXPECT_EQ(names.contains(kInvoiceName), offered) << names.join(u'|').toStdString();
        EXPECT_FALSE(names.isEmpty()) << "the type's own slips are still there";
    }
}

// Rice 2 × 100,000 = 200,000 and milk 3 × 150,000 = 450,000, VAT 10 % on each line: 20,000 +
// 45,000 = 65,000; the total 650,000 + 65,000 = 715,000, in words "Bảy trăm mười lăm ngàn đồng".
TEST_F(InvoiceVatPrintTest, ASaleInDongPrintsBothPartiesTheLinesTheVatAndTheWords)
{
    const qint64 id = savedSale({{kRice, QStringLiteral("2"), QStringLiteral("100000")},
                                 {kMilk, QStringLiteral("3"), QStringLiteral("150000")}});
    ASSERT_GT(id, 0);
    const QStringList offered = printThroughTheChooser(id);
    ASSERT_TRUE(offered.contains(kInvoiceName)) << offered.join(u'|').toStdString();
    const QString text = printedText();
    ASSERT_FALSE(text.isEmpty()) << "nothing printed";
    for (const char *shown : {"HÓA ĐƠN GIÁ TRỊ GIA TĂNG", "Đơn vị bán hàng: Công ty Minh Phát", "8 Nguyễn Huệ, Quận 1",
                              "Cửa hàng Đức Thành", "5 Trần Phú"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Mã số thuế:\\s+0312345678")))) << "the seller's";
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Mã số thuế:\\s+0109876543")))) << "the buyer's";
    // A line: goods, unit, quantity, price, rate and amount.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Sữa Ba Vì\\s+Hộp\\s+3\\.00\\s+150,000\\s+10%\\s+450,000"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Gạo tám thơm\\s+Cái\\s+2\\.00\\s+100,000\\s+10%\\s+200,000"))));
    expectSummary(text, "650,000", "65,000", "715,000");
    EXPECT_TRUE(text.contains(QStringLiteral("Bảy trăm mười lăm ngàn đồng"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Đơn vị tiền tệ: đồng")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hình thức thanh toán: Thanh toán chậm"))) << "the sale's kind of payment";
    EXPECT_FALSE(text.contains(QStringLiteral("Tỷ giá"))) << "đồng needs no rate";
}

// Rice 2 × 100,000 = 200,000 at 10 % (20,000) and milk 3 × 150,000 = 450,000 at 5 % (22,500):
// no one rate holds for the invoice, which says "theo từng dòng" and prints each line's own;
// VAT 42,500, total 650,000 + 42,500 = 692,500.
TEST_F(InvoiceVatPrintTest, ASaleAtTwoRatesPrintsTheRateOfEachLine)
{
    const qint64 id = savedSale({{kRice, QStringLiteral("2"), QStringLiteral("100000")},
                                 {kMilk, QStringLiteral("3"), QStringLiteral("150000"), kVat5}});
    ASSERT_GT(id, 0);
    printThroughTheChooser(id);
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Sữa Ba Vì\\s+Hộp\\s+3\\.00\\s+150,000\\s+5%\\s+450,000"))))
        << text.toStdString();
    expectSummary(text, "650,000", "42,500", "692,500", QStringLiteral("theo từng dòng"));
}

// 4 bags at 200,000 = 800,000 with a trade discount of 50,000 in the header: the VAT is 10 % of
// 750,000 = 75,000 and the total 800,000 − 50,000 + 75,000 = 825,000. The customer paid 500,000 at
// once; the invoice still states the whole 825,000, in figures and in words, never the 325,000 left
// to pay.
TEST_F(InvoiceVatPrintTest, ADiscountedSalePaidInPartStatesItsWholeTotal)
{
    const auto typed = [](TQorEdit *AEdit, const char *AText) {
        AEdit->setText(QString::fromLatin1(AText));
        emit AEdit->editingFinished();
    };
    const qint64 id = savedSale({{kRice, QStringLiteral("4"), QStringLiteral("200000")}}, 0, [&](TfrmPurchaseInvoice &AForm) {
        typed(AForm.edtDISCOUNTING, "50000");
        typed(AForm.edtPaymented, "500000");
    });
    ASSERT_GT(id, 0);
    printThroughTheChooser(id);
    const QString text = printedText();
    expectSummary(text, "800,000", "75,000", "825,000");
    EXPECT_EQ(figureAfter(text, QStringLiteral("Chiết khấu thương mại")), QStringLiteral("50,000")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tám trăm hai mươi lăm ngàn đồng"))) << text.toStdString();
}

// 2 bags at 40.00 dollars at 25,000 đồng a dollar (stored as 2,000,000 đồng): the invoice speaks
// the sale's money, as typed: 80.00, VAT 8.00, total 88.00, its words in dollars, the rate shown.
TEST_F(InvoiceVatPrintTest, ADollarSalePrintsInDollarsWithItsRate)
{
    const qint64 id = savedSale({{kRice, QStringLiteral("2"), QStringLiteral("40")}}, kDollar);
    ASSERT_GT(id, 0);
    ASSERT_EQ(Scalar(QStringLiteral("SELECT 0+RATE FROM tblinvoiceheader WHERE ID = %1").arg(id)).toDouble(), 25000.0);
    printThroughTheChooser(id);
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Gạo tám thơm\\s+Cái\\s+2\\.00\\s+40\\.00\\s+10%\\s+80\\.00"))))
        << text.toStdString();
    expectSummary(text, "80.00", "8.00", "88.00");
    EXPECT_TRUE(text.contains(QStringLiteral("Tám mươi tám đô la"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Đơn vị tiền tệ: đô la\\s+Tỷ giá: 25,000")))) << text.toStdString();
}

// Forty lines, line i selling i × 1,000: the lines run over two pages, each headed by the columns,
// and the summary, on the last page, adds up both: 1,000 × (1 + … + 40) = 820,000, VAT 82,000,
// total 902,000.
TEST_F(InvoiceVatPrintTest, LinesOverTwoPagesAddUpOnTheLastPage)
{
    QList<Line> lines;
    for (int i = 1; i <= 40; ++i)
        lines.append({kRice, QString::number(i), QStringLiteral("1000")});
    const qint64 id = savedSale(lines);
    ASSERT_GT(id, 0);
    printThroughTheChooser(id);
    const QStringList pages = printedText().split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+Gạo tám thơm\\s+Cái\\s+1\\.00\\s"))));
    EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("\\n\\s*40\\s+Gạo tám thơm\\s+Cái\\s+40\\.00\\s+1,000\\s+10%\\s+40,000"))))
        << pages[1].toStdString();
    for (const QString &page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Tên hàng hóa, dịch vụ"))) << "the columns head each page";
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Trang 2/2")));
    expectSummary(pages[1], "820,000", "82,000", "902,000");
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Tổng cộng tiền thanh toán")));
}

} // namespace
