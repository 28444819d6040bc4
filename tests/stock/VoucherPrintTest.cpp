// Voucher printing over vouchers saved through the stock and cash voucher forms, printed to PDF
// through the report engine's print target with the shipped templates: the copies as separate
// jobs, the amounts and captions of a goods note, the daily bill counter, the refusals that print
// nothing, the account codes of a voucher note and of a cash note, and the print menu.
#include "StockFixture.h"

#include "controls/QorEditBtnEditLink.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/vouchers/QorAmountWords.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "stock/QorCashVoucher.h"
#include "util/SqlGuards.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <set>
#include <thread>

using namespace stocktest;

namespace {

enum : int { kCash = 1, kReceivable = 3, kOther = 5138, kCs = 520, kCsExtra = 521 };

const QString kTemplates = QStringLiteral(QOR_REPORT_TEMPLATES);

class VoucherPrintTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblaccount (ID, NAME, CODE, ACCOUNTCAT_ID) SELECT 5138, 'Phải thu khác', '138', ACCOUNTCAT_ID "
            "FROM tblaccount WHERE ID = 13;"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (520, 'cs', 'Chỗ gửi xe', 1, 2, 501, 501, 501, 6, 10, 1000, 1000),"
            " (521, 'CS_A', 'Chỗ gửi xe ô tô', 1, 2, 501, 501, 501, 6, 10, 1000, 1000);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (520, 501, 501, 1, 1),"
            " (521, 501, 501, 1, 1)"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        ASSERT_TRUE(QFile::link(QDir(kTemplates).absolutePath(), program.filePath(QStringLiteral("reports"))));
        SessionInfo[ProgramFolder] = program.path() + u'/';
        SessionInfo[lrCurrencyName] = QStringLiteral("đồng");
        SessionInfo[lrCurrencyDecimals] = 0;
        SessionInfo[lrNumToWordsLang] = 1;
        SessionInfo[lrPetrol] = false;
        SessionInfo[lrEmployeeName] = QStringLiteral("Nguyễn Văn An");
        module = std::make_unique<TRptMod>(&cnn());
        RptMod = module.get();
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(jobsFolder.filePath(QStringLiteral("job.pdf")));
        SetReportPrintTarget(&pdf);
        // Each copy's job is kept under its own name before the next one writes.
        SetVoucherCopyDone([this](int) {
            const QString job = jobsFolder.filePath(QStringLiteral("job.pdf"));
            if (QFile::exists(job))
                QFile::rename(job, jobsFolder.filePath(QStringLiteral("job-%1.pdf").arg(++jobs)));
        });
        Exec(QStringLiteral("DELETE FROM tblsystem WHERE CODE IN ('BILLDATE', 'BILLCOUNT')"));
    }
    void TearDown() override
    {
        SetVoucherCopyDone({});
        SetReportPrintTarget(nullptr);
        module.reset();
        RptMod = nullptr;
        StockFixture::TearDown();
    }

    // A receipt of 5 pieces at 20 000 from the supplier, saved through the form.
    qint64 saveReceipt(qint64 AItem = kFifo2)
    {
        auto receipt = open(48);
        header(*receipt, 1, kSupplier);
        item(*receipt, 1, AItem);
        type(*receipt, scQty, 1, QStringLiteral("5"));
        type(*receipt, scPrice, 1, QStringLiteral("20000"));
        save(*receipt);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        sink.clear();
        return lastVoucher();
    }

    // A cash receipt into the till (111) from the customer, its lines crediting the accounts.
    qint64 saveCashReceipt(const QList<int> &ACredits)
    {
        auto receipt = open<TfrmReceiveDetails>(50);
        receipt->dedBILLDATE->SetValue(periodStart.addDays(2));
        receipt->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(kCash);
        receipt->ebtStockIssue->SQLLookup()->SetID(kStore);
        receipt->ebtOBJECT_ID->SQLLookup()->SetID(kCustomer);
        int row = 1;
        for (int account : ACredits) {
            receipt->grdTK->HideInplaceEdit();
            receipt->grdTK->SetCellCardDetailsID(cvAccount, row, receipt->edlACCOUNT, account);
            receipt->grdTK->EditCellDone(cvAccount, row);
            receipt->grdTK->SetCells(cvAmount, row, QStringLiteral("150000"));
            receipt->grdTK->EditCellDone(cvAmount, row);
            ++row;
        }
        receipt->InvoiceRecord()->RecordButton()->click();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        sink.clear();
        return lastVoucher();
    }

    static TQorCardDetails voucherDetails()
    {
        TQorCardDetails d = details(48);
        d.TABLENAME = QStringLiteral("tblinvoiceheader");
        return d;
    }

    // The text of each job printed so far, in order.
    QStringList jobTexts() const
    {
        QStringList out;
        for (int i = 1; i <= jobs; ++i) {
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"),
                                                     jobsFolder.filePath(QStringLiteral("job-%1.pdf").arg(i)),
                                                     QStringLiteral("-")});
            text.waitForFinished();
            out << QString::fromUtf8(text.readAllStandardOutput());
        }
        return out;
    }

    QString variable(const char *AName) const { return module->rpt.VariableExpression(QLatin1String(AName)); }
    static QString words(double AAmount) { return u'\'' + VND(AAmount, 3, QStringLiteral("đồng"), QString(), 1, true) + u'\''; }

    // A report row of the voucher type over the template file (stored as a program would).
    static int addReport(int AType, const QString &AFile, int AActive = 2)
    {
        Exec(QStringLiteral("INSERT INTO tblreport (ACTIVE, NAME, TITLE, FILE, TRANSTYPE_ID, OPTION_ID, INACTIVE) VALUES "
                            "(%1, 'Mẫu thử %2', IF(%2 = 7, 'PHIẾU THU', 'MẪU THỬ'), '%3', %2, 1, 0)")
                 .arg(AActive)
                 .arg(AType)
                 .arg(QString(AFile).replace(u'\\', QStringLiteral("\\\\"))));
        return Scalar(QStringLiteral("SELECT MAX(ID) FROM tblreport")).toInt();
    }

    QTemporaryDir program;
    QTemporaryDir jobsFolder;
    QPrinter pdf;
    int jobs = 0;
    std::unique_ptr<TRptMod> module;
};

// --- goods notes ---------------------------------------------------------------------------------

TEST_F(VoucherPrintTest, EachCopyIsItsOwnJobNumberedOnThePage)
{
    const qint64 voucher = saveReceipt();
    struct Case
    {
        int copies;
        QStringList numbers;
    };
    const Case cases[] = {{3, {QStringLiteral("Liên: 1"), QStringLiteral("Liên: 2"), QStringLiteral("Liên: 3")}}, {0, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.copies);
        jobs = 0;
        EXPECT_TRUE(PrintStockNote(&cnn(), voucherDetails(), ikInvoiceItem, apPrint, 1, int(voucher), false, c.copies));
        const QStringList printed = jobTexts();
        ASSERT_EQ(printed.size(), c.numbers.size());
        for (int i = 0; i < printed.size(); ++i) {
            EXPECT_TRUE(printed[i].contains(c.numbers[i])) << printed[i].toStdString();
            EXPECT_TRUE(printed[i].contains(QStringLiteral("PHIẾU NHẬP KHO")));
            EXPECT_TRUE(printed[i].contains(QStringLiteral("Công ty Tâm Đạt")));
            EXPECT_TRUE(printed[i].contains(QStringLiteral("Trà Thái Nguyên")));
        }
    }
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

TEST_F(VoucherPrintTest, TheNoteNamesTheVoucherItsDayItsPartnerAndItsStore)
{
    const qint64 voucher = saveReceipt();
    const QString code = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID=%1").arg(voucher)).toString();
    const QDate day = periodStart.addDays(1);
    ASSERT_TRUE(PrintStockNote(&cnn(), voucherDetails(), ikInvoiceItem, apPrint, 1, int(voucher), false, 1));
    EXPECT_EQ(variable("TITLE2"), QStringLiteral("'Ngày %1 tháng %2 năm %3'").arg(day.day()).arg(day.month()).arg(day.year()));
    EXPECT_EQ(variable("TITLE3"), QStringLiteral("'Số: %1'").arg(code));
    EXPECT_EQ(variable("HDLEFT1"), QStringLiteral("'\u00D0ơn vị: Công ty Tâm Đạt'"));
    EXPECT_EQ(variable("STOCK"), QStringLiteral("'Nhập vào kho (ngăn lô): Kho Tân Bình'"));
    EXPECT_EQ(variable("QTYACCTUAL"), QStringLiteral("'Thực nhập'"));
    EXPECT_EQ(variable("TITLE1"), QStringLiteral("'PHIẾU NHẬP KHO'")) << "the title of the type's report";
}

TEST_F(VoucherPrintTest, TheAmountInWordsIsTheLinesAfterDiscountsWithTheirTaxOrElseTheHeader)
{
    // One line of 5 at 20 000 with 1 lost, 1 000 off each unit or 5 000 off the line, and a VAT of
    // 7 500 on it or none.
    struct Case
    {
        const char *name;
        bool petrol;
        bool lines;
        const char *tax;
        double amount;
    };
    const Case cases[] = {{"discount per unit", true, true, "0", 76000},
                          {"discount per line", false, true, "0", 75000},
                          {"with VAT: the amount to pay, 75 000 + 7 500", false, true, "7500", 82500},
                          {"no lines, no payment: the items amount", false, false, "0", 123000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 voucher = saveReceipt();
        SessionInfo[lrPetrol] = c.petrol;
        Exec(QStringLiteral("UPDATE tblstockreceive SET QTY=5, QTY_LOSS=1, ITEMSAMOUNT=20000, ITEMSAMOUNT2=20000, "
                            "DISCOUNTUNIT=1000, DISCOUNTAMOUNT=5000, TAXAMOUNT=%2 WHERE INVOICEHEADER_ID=%1")
                 .arg(voucher)
                 .arg(QString::fromLatin1(c.tax)));
        if (!c.lines)
            Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID=%1;"
                                "UPDATE tblinvoiceheader SET PAYMENT=0, ITEMSAMOUNT=123000 WHERE ID=%1")
                     .arg(voucher));
        ASSERT_TRUE(PrintStockNote(&cnn(), voucherDetails(), ikInvoiceItem, apPrint, 1, int(voucher), false, 1));
        EXPECT_EQ(variable("SCURRENCY2"), words(c.amount));
        EXPECT_EQ(variable("SCURRENCY"), words(0)) << "the entries carry no total";
    }
}

// The goods notes of sales and purchases, with a VAT column and without, print the goods total,
// the VAT and the amount to pay: 5 at 20 000 is 100 000, with 10 000 of VAT 110 000 to pay.
TEST_F(VoucherPrintTest, EveryGoodsNotePrintsGoodsTotalVatAndAmountToPay)
{
    const qint64 voucher = saveReceipt();
    Exec(QStringLiteral("UPDATE tblstockreceive SET TAXAMOUNT = 10000 WHERE INVOICEHEADER_ID = %1").arg(voucher));
    const int type = Scalar(QStringLiteral("SELECT TRANSTYPE_ID FROM tblinvoiceheader WHERE ID = %1").arg(voucher)).toInt();
    const QString stored = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ID, '=', FILE) SEPARATOR '|') FROM tblreport "
                                                 "WHERE TRANSTYPE_ID = %1").arg(type)).toString();
    for (const char *file : {"QorPHIEUNK.fr3", "QorPHIEUNK2.fr3", "QorPHIEUXK.fr3", "QorPHIEUXK2.fr3", "QorPHIEUXK2_VAT.fr3"}) {
        SCOPED_TRACE(file);
        Exec(QStringLiteral("UPDATE tblreport SET FILE = 'reports\\\\%1' WHERE TRANSTYPE_ID = %2").arg(QLatin1String(file)).arg(type));
        jobs = 0;
        ASSERT_TRUE(PrintStockNote(&cnn(), voucherDetails(), ikInvoiceItem, apPrint, 1, int(voucher), false, 1));
        const QStringList printed = jobTexts();
        ASSERT_EQ(printed.size(), 1);
        for (const auto &[caption, figure] : {std::pair{"Cộng tiền hàng", "100,000"}, {"Tiền thuế GTGT", "10,000"},
                                              {"Tổng tiền thanh toán", "110,000"}}) {
            const QRegularExpressionMatch m = QRegularExpression(QString::fromUtf8(caption) + QStringLiteral("\\s+(\\S+)"))
                                                  .match(printed[0]);
            ASSERT_TRUE(m.hasMatch()) << caption << "\n" << printed[0].toStdString();
            EXPECT_EQ(m.captured(1), QLatin1String(figure)) << caption;
        }
        EXPECT_EQ(variable("SCURRENCY2"), words(110000));
    }
    for (const QString &row : stored.split(u'|'))
        Exec(QStringLiteral("UPDATE tblreport SET FILE = '%1' WHERE ID = %2")
                 .arg(SqlEscape(row.section(u'=', 1)), row.section(u'=', 0, 0)));
}

TEST_F(VoucherPrintTest, TheDailyBillCounterGivesEachBillOfTheDayItsOwnNumber)
{
    const qint64 voucher = saveReceipt(kCs);
    const auto billNumber = [&] {
        EXPECT_TRUE(PrintStockNote(&cnn(), voucherDetails(), ikInvoiceItem, apPrint, 1, int(voucher), false, 1));
        const QString json = variable("JSON_CS");
        const qsizetype at = json.indexOf(QStringLiteral("\"id\" : \""));
        return at < 0 ? QString() : json.mid(at + 8, json.indexOf(u'"', at + 8) - at - 8);
    };
    EXPECT_EQ(billNumber(), QStringLiteral("1"));
    EXPECT_EQ(billNumber(), QStringLiteral("2"));
    EXPECT_TRUE(variable("JSON_CS").contains(QStringLiteral("\"time\" : \"5\""))) << "the line's quantity";
    // The day is kept as a whole day number; yesterday's count starts again at 1, also when an
    // older program wrote the day with a decimal comma.
    const qint64 today = QDate(1899, 12, 30).daysTo(QDate::currentDate());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VALUE FROM tblsystem WHERE CODE='BILLDATE'")).toString(), QString::number(today));
    Exec(QStringLiteral("UPDATE tblsystem SET VALUE='%1,0' WHERE CODE='BILLDATE'").arg(today - 1));
    EXPECT_EQ(billNumber(), QStringLiteral("1"));
    Exec(QStringLiteral("UPDATE tblsystem SET VALUE='%1,5' WHERE CODE='BILLDATE'").arg(today));
    EXPECT_EQ(billNumber(), QStringLiteral("2")) << "today's date read back whatever its decimal sign";
}

TEST_F(VoucherPrintTest, TwoWorkstationsPrintingAtOnceNeverGetOneBillNumber)
{
    std::vector<int> numbers[2];
    const QDate today = QDate::currentDate();
    const dac::ConnectParams params = Params();
    auto work = [&](int AWho) {
        auto own = qortest::OpenQorConnection(params);
        for (int i = 0; i < 50; ++i)
            numbers[AWho].push_back(ClaimBillNumber(*own, today));
    };
    std::thread first(work, 0), second(work, 1);
    first.join();
    second.join();
    std::set<int> all(numbers[0].begin(), numbers[0].end());
    all.insert(numbers[1].begin(), numbers[1].end());
    EXPECT_EQ(all.size(), 100u) << "no number twice";
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 100);
}

TEST_F(VoucherPrintTest, ARefusedPrintSaysWhyAndPrintsNothing)
{
    QTemporaryDir foreign;
    const QString other = foreign.filePath(QStringLiteral("khac.fr3"));
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><TfrxReport Version=\"6\"><TfrxReportPage/></TfrxReport>");
    file.close();
    struct Case
    {
        const char *name;
        QString file;        // the report row's template; empty: the type's own
        bool deleted;        // the voucher was deleted by another user since
        QString table;       // the line table asked for
        QString message;     // what the message says, in part; empty: it prints
    };
    const Case cases[] = {
        {"a voucher deleted since it was opened", {}, true, {}, QStringLiteral("đã bị người dùng khác xóa")},
        {"a template of another format", other, false, {}, other},
        {"a template that is not there", QStringLiteral("reports\\KHONGCO.fr3"), false, {},
         QStringLiteral("Chương trình không tìm được tệp mẫu in \"%1reports\\KHONGCO.fr3\".").arg(program.path() + u'/')},
        {"a line statement that fails", {}, false, QStringLiteral("tblkhongco"), QStringLiteral("tblkhongco")},
        {"a stored path with backslashes in other letter case", QStringLiteral("REPORTS\\qorphieunk.FR3"), false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sink.clear();
        const qint64 voucher = saveReceipt();
        TQorReportVars vars;
        vars.CardDetails = voucherDetails();
        vars.TransTypeID = 1;
        vars.InvoiceID = int(voucher);
        vars.Copies = 1;
        vars.ActionPrint = {apPrint};
        vars.TableDetails = c.table;
        if (!c.file.isEmpty())
            vars.ID = addReport(1, c.file, 0);
        if (c.deleted)
            Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS=0; DELETE FROM tblinvoiceheader WHERE ID=%1; SET FOREIGN_KEY_CHECKS=1")
                     .arg(voucher));
        jobs = 0;
        sink.clear();
        const bool printed = DoPrintStockNote(vars);
        EXPECT_EQ(printed, c.message.isEmpty());
        EXPECT_EQ(jobs, c.message.isEmpty() ? 1 : 0);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(sink.shown().size(), 1);
        EXPECT_TRUE(sink.last().text.contains(c.message)) << sink.last().text.toStdString();
        EXPECT_EQ(sink.last().flags & 0xF0, 16u) << "an error";
    }
}

// --- voucher notes and cash notes ----------------------------------------------------------------

TEST_F(VoucherPrintTest, AVoucherNoteListsEachDebitAndCreditAccountOnce)
{
    const qint64 voucher = saveCashReceipt({kReceivable, kOther, kReceivable});
    addReport(7, QStringLiteral("Reports\\QorPHIEUTHU.fr3"));
    TQorCardDetails d = voucherDetails();
    ASSERT_TRUE(PrintVoucherNote(&cnn(), d, ikReceiveNode, apPrint, 7, int(voucher), false, 2));
    EXPECT_EQ(variable("DEBITACCOUNT"), QStringLiteral("'111'"));
    const QString credit = variable("CREDITACCOUNT");
    const QStringList codes = credit.mid(1, credit.size() - 2).split(u',');
    EXPECT_EQ(std::set<QString>(codes.begin(), codes.end()), (std::set<QString>{QStringLiteral("131"), QStringLiteral("138")}));
    EXPECT_EQ(codes.size(), 2);
    const QDate day = Scalar(QStringLiteral("SELECT BILLDATE FROM tblinvoiceheader WHERE ID=%1").arg(voucher)).toDate();
    EXPECT_EQ(variable("TITLE2"), QStringLiteral("'Ngày %1 tháng %2 năm %3'").arg(day.day()).arg(day.month()).arg(day.year()))
        << "the note's day, not a period";
    EXPECT_EQ(module->rpt.VariableValue(QStringLiteral("NCOPIES")).toInt(), 2);
    const QStringList printed = jobTexts();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].contains(QStringLiteral("Liên: 1")));
    EXPECT_TRUE(printed[1].contains(QStringLiteral("Liên: 2")));
    EXPECT_TRUE(printed[0].contains(QStringLiteral("Cửa hàng Đức Thành")));
}

TEST_F(VoucherPrintTest, ACashNoteListsEveryCreditLineAndRefusesAMissingTemplate)
{
    const qint64 voucher = saveCashReceipt({kReceivable, kReceivable});
    // A cash note's own template: the header rows as frxDetail.
    QFile note(program.filePath(QStringLiteral("phieuthu-rieng.fr3")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<QorReport version="1">
  <Page name="Page1" width="210" height="148" margins="10,10,10,10">
    <Band kind="MasterData" name="MasterData1" height="20" dataset="frxDetail">
      <Memo name="m1" x="0" y="0" w="700" h="20">[TITLE3] Nợ [sNO] Có [sCO] [&lt;frxDetail."NAME"&gt;] [SCURRENCY]</Memo>
    </Band>
  </Page>
</QorReport>
)");
    note.close();
    TQorReportVars vars;
    vars.CardDetails = voucherDetails();
    vars.TransTypeID = 7;
    vars.InvoiceID = int(voucher);
    vars.Copies = 1;
    vars.ActionPrint = {apPrint};
    vars.ID = addReport(7, note.fileName(), 0);
    EXPECT_FALSE(DoPrintStockNote(vars)) << "the goods note itself printed nothing";
    EXPECT_EQ(variable("sCO"), QStringLiteral("'131,131'"));
    EXPECT_EQ(variable("sNO"), QStringLiteral("'111'"));
    const QDate day = Scalar(QStringLiteral("SELECT BILLDATE FROM tblinvoiceheader WHERE ID=%1").arg(voucher)).toDate();
    EXPECT_EQ(variable("TITLE2"), QStringLiteral("'Ngày %1 tháng %2 năm %3'").arg(day.day()).arg(day.month()).arg(day.year()))
        << "the note's day, not a period";

    EXPECT_EQ(variable("SCURRENCY"),
              words(Scalar(QStringLiteral("SELECT ITEMSAMOUNT FROM tblinvoiceheader WHERE ID=%1").arg(voucher)).toDouble()))
        << "the voucher's amount";
    const QStringList printed = jobTexts();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].contains(QStringLiteral("Cửa hàng Đức Thành"))) << "no payer: the header's object";
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();

    jobs = 0;
    vars.ID = 0;
    EXPECT_FALSE(DoPrintStockNote(vars));
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Chương trình không tìm được tệp mẫu in \"\".")});
}

// --- the print menus -----------------------------------------------------------------------------

TEST_F(VoucherPrintTest, ThePrintMenuPrintsASavedVoucherAndRefusesAnUnsavedOne)
{
    QWidget owner;
    TQorCustomPrintNote menu(&owner, &cnn());
    const QList<QAction *> items = menu.Menu()->actions();
    ASSERT_EQ(items.size(), 5);
    const QStringList captions{QStringLiteral("Xem in/Print Preview"), QStringLiteral("In/Print"), QStringLiteral("Sửa mẫu in"),
                               QStringLiteral("Chọn mẫu in - Thiết lập mẫu")};
    const QList<QKeySequence> keys{QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_F9), QKeySequence(Qt::Key_F2), QKeySequence()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i]->text(), captions[i]);
        EXPECT_EQ(items[i]->shortcut(), keys[i]);
    }
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(menu.Menu()->defaultAction(), items[1]);

    TQorReportVars vars;
    vars.CardDetails = voucherDetails();
    vars.CardDetails.RightDetails.EDIT = false;
    vars.InvoiceKind = ikReceiveNode;
    vars.TransTypeID = 7;
    menu.SetRptVars(vars);
    for (QAction *unsaved : {items[0], items[1]}) {
        sink.clear();
        unsaved->trigger();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Chương trình chỉ in chứng từ đã ghi sổ.")});
    }
    // The designer opens also for a new voucher; without the right to change it, it is refused.
    addReport(7, QStringLiteral("Reports\\QorPHIEUTHU.fr3"));
    sink.clear();
    items[2]->trigger();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_NE(sink.last().text, QStringLiteral("Chương trình chỉ in chứng từ đã ghi sổ."));
    EXPECT_EQ(jobs, 0);

    sink.clear();
    vars.InvoiceID = int(saveCashReceipt({kReceivable}));
    menu.SetRptVars(vars);
    items[1]->trigger();
    EXPECT_EQ(jobs, 1);
    EXPECT_TRUE(jobTexts().value(0).contains(QStringLiteral("PHIẾU THU")));
}

// The company as the template makes it prints both: its report rows name the goods note's and
// the cash receipt's templates.
TEST_F(VoucherPrintTest, TheStockAndCashVoucherFormsPrintThroughTheirMenus)
{
    saveReceipt();
    const qint64 receipt = lastVoucher();
    auto stock = open(48, receipt);
    stock->mnPrints->actions().at(1)->trigger();
    const qint64 cash = saveCashReceipt({kReceivable});
    auto till = open<TfrmReceiveDetails>(50, cash);
    EXPECT_EQ(till->mnPrints->actions().at(1)->shortcut(), QKeySequence(Qt::Key_F9));
    till->mnPrints->actions().at(1)->trigger();
    const QStringList printed = jobTexts();
    ASSERT_EQ(printed.size(), 2) << texts().join(u'|').toStdString();
    EXPECT_TRUE(printed[0].contains(QStringLiteral("PHIẾU NHẬP KHO")));
    EXPECT_TRUE(printed[1].contains(QStringLiteral("PHIẾU THU")));
    EXPECT_TRUE(printed[1].contains(QStringLiteral("Cửa hàng Đức Thành")));
    // Pictures of the two printed pages, to be looked at.
    QDir().mkpath(QStringLiteral("/tmp/shots-print"));
    const char *names[] = {"stock-receipt", "cash-receipt"};
    for (int i = 0; i < 2; ++i)
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-singlefile"),
                           jobsFolder.filePath(QStringLiteral("job-%1.pdf").arg(i + 1)),
                           QStringLiteral("/tmp/shots-print/") + QLatin1String(names[i])});
}

} // namespace
