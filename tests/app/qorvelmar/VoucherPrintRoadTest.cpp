// Voucher printing as the program reaches it: the stock receipt and the cash receipt opened
// through the dispatcher on the template company, saved with record-and-print on, printed by the
// report engine to PDF and pictured (PNG under /tmp/shots-print); and the options item of the
// cash voucher's print menu opening the print options card through the form registry.
#include "shell/CommandWalkFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorCheckBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorInvoiceRecord.h"
#include "framework/QorTransaction.h"
#include "platform/ini/IniFile.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorStartup.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorStockReceive.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace shelltest;

namespace {

// The path starts from this source file's folder and climbs three levels, so it does not depend on
// the directory the test is run from.
const QString kTemplates = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../../reports/templates");
const QString kShots = QStringLiteral("/tmp/shots-print");

// Sends what the report engine prints to a PDF file and checks the text drawn from it. The stock,
// partners, items and report row are seeded once for the suite, while the settings folder, report
// module and printer are new for each test.
class VoucherPrintRoadTest : public CommandWalkFixture
{
public:
    static void SetUpTestSuite()
    {
        RegisterProgramForms();
        RegisterModuleForms();
        CommandWalkFixture::SetUpTestSuite();
        // IDs 701 and 702 are shared by the tests below, and 701 occurs in several tables, so its
        // meaning depends on the field it is set in. The closing UPDATE turns on record-and-print
        // with one copy for company 1, which is why saving a voucher in these tests also prints
        // it.
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME, ADDRESS) VALUES (701, 'KHO1', 'Kho Tân Bình', '12 Cộng Hòa');"
            "INSERT INTO tblsupplier (ID, CODE, NAME, INDIVIDUAL, ADDRESS) VALUES"
            " (701, 'NCC01', 'Công ty Hòa Phát', 0, '12 Lê Lợi, Quận 1');"
            "INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL, ADDRESS) VALUES"
            " (701, 'KH01', 'Cửa hàng Đức Thành', 0, '5 Trần Phú, Hải Châu');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (701, 'SM01', 'Sữa Mộc Châu', 1, 2, 1, 1, 1, 6, 10, 20000, 25000),"
            " (702, 'CF01', 'Cà phê Buôn Ma Thuột', 1, 2, 1, 1, 1, 6, 10, 85000, 99000);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (701, 1, 1, 1, 1), (702, 1, 1, 1, 1);"
            "INSERT INTO tblreport (ACTIVE, NAME, TITLE, FILE, TRANSTYPE_ID, OPTION_ID, INACTIVE) VALUES"
            " (1, 'Phiếu thu', 'PHIẾU THU', 'Reports\\\\QorPHIEUTHU.fr3', 7, 1, 0);"
            "UPDATE tbltranstypecatcompany SET RECORDANDPRINT = 1, PRINTCOUNT = 1 WHERE COMPANY_ID = 1"));
    }

protected:
    void SetUp() override
    {
        CommandWalkFixture::SetUp();
        signInAdministrator();
        SessionInfo[lrCompanyID] = 1;
        // The settings file sits in the test's temporary folder, and its company number is written
        // before LoadCompanyInfo runs.
        SessionInfo[SettingsFilePath] = program.filePath(QStringLiteral("sysinfo.ini"));
        TIniFile(SessionInfo[SettingsFilePath].toString()).WriteString(QStringLiteral("LOGIN"), QStringLiteral("COMPANY_ID"),
                                                                        QStringLiteral("1"));
        LoadCompanyInfo(cnn.get());
        // The shipped templates are linked into the temporary program folder rather than copied,
        // so the tests print with the current ones.
        ASSERT_TRUE(QFile::link(QDir(kTemplates).absolutePath(), program.filePath(QStringLiteral("reports"))));
        SessionInfo[ProgramFolder] = program.path() + u'/';
        SessionInfo[lrCurrencyName] = QStringLiteral("đồng");
        SessionInfo[lrNumToWordsLang] = 1;
        SessionInfo[lrEmployeeName] = QStringLiteral("Nguyễn Văn An");
        module = std::make_unique<TRptMod>(cnn.get());
        RptMod = module.get();
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(jobs.filePath(QStringLiteral("job.pdf")));
        // From here on the engine prints to job.pdf, the same file that picture() reads.
        SetReportPrintTarget(&pdf);
        QDir().mkpath(kShots);
    }
    void TearDown() override
    {
        // The engine lets go of the printer first, since pdf is a member and dies with the
        // fixture. The module, built on the connection, then goes before the base class tears
        // down, and the global pointer is cleared with it.
        SetReportPrintTarget(nullptr);
        module.reset();
        RptMod = nullptr;
        CommandWalkFixture::TearDown();
    }

    // Returns nullptr both when no form was opened and when it is of another class, so callers
    // assert on the result before using it.
    template <class T>
    T *openCommand(int ACommand)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommand;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        return qobject_cast<T *>(form);
    }

    // The page of the last job as a picture, and its text.
    QString picture(const QString &AName)
    {
        const QString pdfFile = jobs.filePath(QStringLiteral("job.pdf"));
        // With -singlefile only the first page is pictured, and its name gets no page number. The
        // exit code is ignored, so a failed picture alone does not fail a test.
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                                        QStringLiteral("-singlefile"), pdfFile, kShots + u'/' + AName});
        QProcess text;
        // The dash sends the text of all pages to standard output. If the tool cannot run, the
        // result is an empty string and the callers' text checks fail.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
        text.waitForFinished();
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    // Both folders are deleted with the fixture, job.pdf included; the PNG files remain because
    // they are written to kShots.
    QTemporaryDir program;
    QTemporaryDir jobs;
    QPrinter pdf;
    std::unique_ptr<TRptMod> module;
};

TEST_F(VoucherPrintRoadTest, ASavedStockReceiptPrintsAtOnceThroughTheEngine)
{
    auto *receipt = openCommand<TfrmStockReceive>(48);
    ASSERT_TRUE(receipt) << sink.shown().value(0).text.toStdString();
    EXPECT_EQ(receipt->mnPrints->actions().at(1)->shortcut(), QKeySequence(Qt::Key_F9));
    const QDate day = SessionInfo[lrPeriodStart].toDate().addDays(4);
    receipt->dedBILLDATE->SetValue(day);
    receipt->dedPOSTEDDATE->SetValue(day);
    receipt->chbSearchInCard->setChecked(true);
    // The same number picks supplier 701 here and stock 701 on the next line.
    receipt->ebtOBJECT_ID->SQLLookup()->SetID(701);
    receipt->ebtStock->SQLLookup()->SetID(701);
    const QList<std::pair<int, QString>> lines{{701, QStringLiteral("24")}, {702, QStringLiteral("3")}};
    // Entry begins at row 1, below the heading: item 701 with quantity 24, then item 702 with
    // quantity 3 in row 2.
    int row = 1;
    for (const auto &[item, qty] : lines) {
        receipt->grdTK->HideInplaceEdit();
        receipt->grdTK->SetCellCardDetailsID(scItem, row, receipt->edlInventory, item);
        // Setting a cell from code is followed by EditCellDone, which tells the form that the
        // entry is finished. The item is completed before its quantity is entered.
        receipt->grdTK->EditCellDone(scItem, row);
        receipt->grdTK->SetCells(scQty, row, qty);
        receipt->grdTK->EditCellDone(scQty, row);
        ++row;
    }
    // This click both saves and prints. The PDF is read on the next line, so printing has to be
    // finished when the click returns.
    receipt->InvoiceRecord()->RecordButton()->click();
    const QString text = picture(QStringLiteral("stock-receipt"));
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.shown().value(0).text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PHIẾU NHẬP KHO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sữa Mộc Châu")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cà phê Buôn Ma Thuột")));
    EXPECT_TRUE(text.contains(QStringLiteral("Liên: 1")));
}

TEST_F(VoucherPrintRoadTest, ASavedCashReceiptPrintsAndItsMenuOpensTheOptionsCard)
{
    auto *till = openCommand<TfrmReceiveDetails>(50);
    ASSERT_TRUE(till) << sink.shown().value(0).text.toStdString();
    till->dedBILLDATE->SetValue(SessionInfo[lrPeriodStart].toDate().addDays(4));
    till->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(1);
    // ID 701 is the seeded stock here, and the customer whose name is looked for in the printed
    // text on the next line.
    till->ebtStockIssue->SQLLookup()->SetID(701);
    till->ebtOBJECT_ID->SQLLookup()->SetID(701);
    till->grdTK->HideInplaceEdit();
    // The line's account is entered by its ID, 3, while the check on the printed text looks for
    // 131.
    till->grdTK->SetCellCardDetailsID(cvAccount, 1, till->edlACCOUNT, 3);
    till->grdTK->EditCellDone(cvAccount, 1);
    till->grdTK->SetCells(cvAmount, 1, QStringLiteral("1250000"));
    till->grdTK->EditCellDone(cvAmount, 1);
    till->memNAME->setPlainText(QStringLiteral("Thu tiền hàng tháng 1"));
    till->InvoiceRecord()->RecordButton()->click();
    const QString text = picture(QStringLiteral("cash-receipt"));
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.shown().value(0).text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PHIẾU THU"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cửa hàng Đức Thành")));
    EXPECT_TRUE(text.contains(QStringLiteral("131")));

    // "Chọn mẫu in - Thiết lập mẫu" opens the options card that the report forms register.
    ui::ScriptedModalRunner runner;
    // The scripted runner is installed only after the voucher has been saved and printed, so its
    // single answer is left for the options card.
    ui::ScopedModalRunner inUse(runner);
    QString opened;
    runner.then([&](QDialog &ADialog) {
        opened = QString::fromLatin1(ADialog.metaObject()->className());
        ADialog.reject();
    });
    const QList<QAction *> items = till->mnPrints->actions();
    // A fatal check is needed here because items[3] is read right after it.
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[3]->text(), QStringLiteral("Chọn mẫu in - Thiết lập mẫu"));
    items[3]->trigger();
    EXPECT_EQ(opened, QStringLiteral("TfrmPrintInvoiceOptions"));
}

} // namespace
