// Voucher printing over vouchers saved through the stock and cash voucher forms, printed to PDF
// through the report engine's print target with the shipped templates: the copies as separate
// jobs, the amounts and captions of a goods note, the daily bill counter, the refusals that print
// nothing, the account codes of a voucher note and of a cash note, the print menu, and the
// accounting voucher and the stock count record a new company prints those vouchers on, and the
// receipt order's title.
#include "StockFixture.h"

#include "controls/QorEditBtnEditLink.h"
#include "framework/QorInvoiceButtons.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/vouchers/QorAmountWords.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "sales/QorStockOrder.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorGeneralJournal.h"
#include "stock/QorStockTake.h"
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

enum : int { kCash = 1, kReceivable = 3, kAdminCost = 8, kVatIn = 16, kShortage = 13, kSurplus = 14, kOther = 5138, kCs = 520,
             kCsExtra = 521 };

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

    // A text typed into a line cell, and a card chosen in a lookup cell, as the cell editor leaves them.
    static void typeInto(TQorItemsGrid &AGrid, int ACol, int ARow, const QString &AText)
    {
        AGrid.HideInplaceEdit();
        AGrid.SetCells(ACol, ARow, AText);
        AGrid.EditCellDone(ACol, ARow);
    }
    static void pickInto(TQorItemsGrid &AGrid, int ACol, int ARow, TQorEditBtnEditLink *ALink, qint64 AID)
    {
        AGrid.HideInplaceEdit();
        AGrid.SetCellCardDetailsID(ACol, ARow, ALink, AID);
        AGrid.EditCellDone(ACol, ARow);
    }

    // The voucher saved, opened again from its stored row and printed with its print menu's
    // "In/Print": the text of its one page.
    template <class T>
    QString savedAndPrinted(T &AForm, int ACommand)
    {
        AForm.InvoiceRecord()->RecordButton()->click();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        auto stored = open<T>(ACommand, lastVoucher());
        stored->InvoiceButtons()->ButtonMenu(ibtPrint)->actions().at(1)->trigger();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        const QStringList printed = jobTexts();
        EXPECT_EQ(printed.size(), 1);
        return printed.value(0);
    }

    // The voucher printed on the goods-note template AFile, the voucher type's report rows pointing
    // to it meanwhile: the text of its page.
    QString printedOn(const char *AFile, qint64 AVoucher)
    {
        const int type = Scalar(QStringLiteral("SELECT TRANSTYPE_ID FROM tblinvoiceheader WHERE ID = %1").arg(AVoucher)).toInt();
        const QString stored = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ID, '=', FILE) SEPARATOR '|') FROM tblreport "
                                                     "WHERE TRANSTYPE_ID = %1").arg(type)).toString();
        Exec(QStringLiteral("UPDATE tblreport SET FILE = 'reports\\\\%1' WHERE TRANSTYPE_ID = %2").arg(QLatin1String(AFile)).arg(type));
        jobs = 0;
        EXPECT_TRUE(PrintStockNote(&cnn(), voucherDetails(), ikInvoiceItem, apPrint, 1, int(AVoucher), false, 1));
        for (const QString &row : stored.split(u'|', Qt::SkipEmptyParts))
            Exec(QStringLiteral("UPDATE tblreport SET FILE = '%1' WHERE ID = %2")
                     .arg(SqlEscape(row.section(u'=', 1)), row.section(u'=', 0, 0)));
        const QStringList printed = jobTexts();
        EXPECT_EQ(printed.size(), 1);
        return printed.value(0);
    }

    // The figure that follows the caption on the page (the page itself when there is none).
    static QString figureAfter(const QString &APage, const QString &ACaption)
    {
        const QRegularExpressionMatch m = QRegularExpression(ACaption + QStringLiteral("\\s+(\\S+)")).match(APage);
        return m.hasMatch() ? m.captured(1) : APage;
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
    EXPECT_EQ(variable("HDLEFT1"), QStringLiteral("'\u0110ơn vị: Công ty Tâm Đạt'"));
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
    for (const char *file : {"QorPHIEUNK.fr3", "QorPHIEUNK2.fr3", "QorPHIEUXK.fr3", "QorPHIEUXK2.fr3", "QorPHIEUXK2_VAT.fr3"}) {
        SCOPED_TRACE(file);
        const QString page = printedOn(file, voucher);
        for (const auto &[caption, figure] : {std::pair{"Cộng tiền hàng", "100,000"}, {"Tiền thuế GTGT", "10,000"},
                                              {"Tổng tiền thanh toán", "110,000"}}) {
            const QRegularExpressionMatch m = QRegularExpression(QString::fromUtf8(caption) + QStringLiteral("\\s+(\\S+)"))
                                                  .match(page);
            ASSERT_TRUE(m.hasMatch()) << caption << "\n" << page.toStdString();
            EXPECT_EQ(m.captured(1), QLatin1String(figure)) << caption;
        }
        EXPECT_EQ(variable("SCURRENCY2"), words(110000));
    }
}

// A goods note prints the quantity that moved under "thực xuất" / "thực nhập" (not the second
// unit's, which the goods here have none of) and dates its signatures with the voucher's day,
// not the day it is printed: 3 of the 5 received issued on the period's third day.
TEST_F(VoucherPrintTest, AGoodsNotePrintsTheQuantityMovedAndTheVouchersDay)
{
    saveReceipt();
    auto issue = open(49);
    header(*issue, 2, kCustomer);
    item(*issue, 1, kFifo2);
    type(*issue, scQty, 1, QStringLiteral("3"));
    save(*issue);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 voucher = lastVoucher();
    const QDate day = periodStart.addDays(2);
    ASSERT_NE(day, QDate::currentDate());
    const QString signedOn = QStringLiteral("Ngày %1 tháng %2 năm %3")
                                 .arg(day.toString(QStringLiteral("dd")), day.toString(QStringLiteral("MM")), day.toString(QStringLiteral("yyyy")));
    for (const char *file : {"QorPHIEUXK.fr3", "QorPHIEUXK2.fr3", "QorPHIEUNK.fr3", "QorPHIEUNK2.fr3"}) {
        SCOPED_TRACE(file);
        const QString page = printedOn(file, voucher);
        EXPECT_TRUE(page.contains(signedOn)) << page.toStdString();
        // The line: asked for 3, moved 3, at the quantities' two decimals.
        const QRegularExpressionMatch line = QRegularExpression(QStringLiteral("Trà Thái Nguyên.*\\s(\\S+)\\s+(\\S+)\\s+\\S+\\s+\\S+\\s*$"),
                                                                QRegularExpression::MultilineOption)
                                                 .match(page);
        ASSERT_TRUE(line.hasMatch()) << page.toStdString();
        EXPECT_EQ(line.captured(1), QStringLiteral("3.00")) << page.toStdString();
        EXPECT_EQ(line.captured(2), QStringLiteral("3.00")) << page.toStdString();
    }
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
        EXPECT_FALSE(items[i]->icon().isNull()) << "each item has its picture: " << captions[i].toStdString();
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

// A general journal typed as a user types it, Dr 642 1,000,000 and Dr 1331 250,000 against Cr 111
// 1,250,000, prints from its own menu on the accounting voucher: each line with its account on its
// side, the voucher's total 1,000,000 + 250,000 = 1,250,000 and that total in words.
TEST_F(VoucherPrintTest, TheGeneralJournalPrintsItsLinesTotalAndWords)
{
    auto journal = open<TfrmGeneralJournal>(97);
    journal->dedBILLDATE->SetValue(periodStart.addDays(4));
    journal->dedPOSTEDDATE->SetValue(periodStart.addDays(4));
    const struct
    {
        int account;
        int side;
        const char *amount;
        const char *name;
    } lines[] = {{kAdminCost, gjDebit, "1000000", "Văn phòng phẩm"},
                 {kVatIn, gjDebit, "250000", "Thuế GTGT văn phòng phẩm"},
                 {kCash, gjCredit, "1250000", "Trả tiền mặt"}};
    int row = 1;
    for (const auto &line : lines) {
        pickInto(*journal->grdTK, gjAccount, row, journal->edlDEBIT, line.account);
        typeInto(*journal->grdTK, line.side, row, QLatin1String(line.amount));
        typeInto(*journal->grdTK, gjName, row, QString::fromUtf8(line.name));
        ++row;
    }
    const QString page = savedAndPrinted(*journal, 97);
    EXPECT_TRUE(page.contains(QStringLiteral("PHIẾU KẾ TOÁN"))) << page.toStdString();
    EXPECT_EQ(figureAfter(page, QStringLiteral("Văn phòng phẩm\\s+642")), QStringLiteral("1,000,000"));
    EXPECT_EQ(figureAfter(page, QStringLiteral("Thuế GTGT văn phòng phẩm\\s+1331")), QStringLiteral("250,000"));
    EXPECT_EQ(figureAfter(page, QStringLiteral("Trả tiền mặt\\s+111")), QStringLiteral("1,250,000"));
    EXPECT_EQ(figureAfter(page, QStringLiteral("Tổng cộng")), QStringLiteral("1,250,000"));
    EXPECT_TRUE(page.contains(QStringLiteral("Số tiền viết bằng chữ: Một triệu, hai trăm năm mươi ngàn đồng chẵn.")))
        << page.toStdString();
}

// The same in dollars at 25,000: Dr 642 100.50 and Cr 111 100.50, stored as 100.50 × 25,000 =
// 2,512,500 đồng on each line while the header keeps 100.50. The accounting voucher prints its lines
// and its total in the dollars they were typed in, with the dollar's two decimals, and the words
// name the dollar: a hundred dollars and fifty cents, not a hundred đồng.
TEST_F(VoucherPrintTest, AJournalInDollarsPrintsItsTotalInWordsOfTheDollar)
{
    Exec(QStringLiteral("INSERT IGNORE INTO tblcurrency (ID, NAME, NAME2, CODE, RATE, `DEC`) VALUES (503, 'đô la', 'xu', 'USD', 25000, 2)"));
    auto journal = open<TfrmGeneralJournal>(97);
    journal->dedBILLDATE->SetValue(periodStart.addDays(4));
    journal->dedPOSTEDDATE->SetValue(periodStart.addDays(4));
    journal->ebtCURRENCY_ID->SQLLookup()->SetID(503);
    ASSERT_EQ(journal->CurrInfo().RATE, TQorDecimal(25000));
    pickInto(*journal->grdTK, gjAccount, 1, journal->edlDEBIT, kAdminCost);
    typeInto(*journal->grdTK, gjDebit, 1, QStringLiteral("100.50"));
    typeInto(*journal->grdTK, gjName, 1, QStringLiteral("Văn phòng phẩm"));
    pickInto(*journal->grdTK, gjAccount, 2, journal->edlDEBIT, kCash);
    typeInto(*journal->grdTK, gjName, 2, QStringLiteral("Trả tiền mặt"));
    const QString page = savedAndPrinted(*journal, 97);
    const qint64 stored = lastVoucher();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', ROUND(ITEMSAMOUNT, 2), (SELECT GROUP_CONCAT(ROUND(AMOUNT)) FROM tbljournaldetails "
                                    "WHERE INVOICEHEADER_ID = %1)) FROM tblinvoiceheader WHERE ID = %1")
                         .arg(stored))
                  .toString(),
              QStringLiteral("100.50/2512500,2512500"));
    EXPECT_EQ(figureAfter(page, QStringLiteral("Văn phòng phẩm\\s+642")), QStringLiteral("100.50"));
    EXPECT_EQ(figureAfter(page, QStringLiteral("Trả tiền mặt\\s+111")), QStringLiteral("100.50"));
    EXPECT_EQ(figureAfter(page, QStringLiteral("Tổng cộng")), QStringLiteral("100.50"));
    EXPECT_TRUE(page.contains(QStringLiteral("Số tiền viết bằng chữ: Một trăm đô la và năm mươi xu."))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("đồng"))) << page.toStdString();
}

// A stock count prints from its own menu on the count record, bound to the voucher's data sets:
// 5 pieces of tea in the books, 3 counted, 2 short at the 25,000 typed (-50,000, as the form shows
// it, whatever cost the books take them out at); 5 of coffee, 6 counted, 1 over at 20,000
// (+20,000); the differences come to -30,000. Quantities show two decimals, and money below zero
// in brackets, as the program's formats write them.
TEST_F(VoucherPrintTest, TheStockCountPrintsTheBooksTheCountAndTheDifferences)
{
    // The books hold these two receipts alone.
    Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tblstockreceive; DELETE FROM tbljournaldetails;"
                        " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    saveReceipt(kFifo2);
    saveReceipt(kFifo3);
    auto count = open<TfrmPeriodicCount>(74);
    count->dedBILLDATE->SetValue(periodStart.addDays(5));
    count->ebtSTOCK_ID->SQLLookup()->SetID(kStore);
    count->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(kShortage);
    count->ebtCREDITACCOUNT_ID->SQLLookup()->SetID(kSurplus);
    int row = 1;
    const struct
    {
        int goods;
        const char *counted;
        const char *price;
    } lines[] = {{kFifo2, "3", "25000"}, {kFifo3, "6", "20000"}};
    for (const auto &line : lines) {
        pickInto(*count->grdTK, kcItem, row, count->edlInventory, line.goods);
        EXPECT_EQ(count->Number(kcBookQty, row), 5);
        typeInto(*count->grdTK, kcCountQty, row, QLatin1String(line.counted));
        typeInto(*count->grdTK, kcPrice, row, QLatin1String(line.price));
        ++row;
    }
    const QString page = savedAndPrinted(*count, 74);
    EXPECT_TRUE(page.contains(QStringLiteral("BIÊN BẢN KIỂM KÊ KHO"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Kho kiểm kê: Kho Tân Bình"))) << page.toStdString();
    const auto figures = [&page](const QString &ACode) {
        const QRegularExpressionMatch m = QRegularExpression(ACode + QStringLiteral("\\D+(\\S+)\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)"))
                                              .match(page);
        return m.hasMatch() ? m.capturedTexts().mid(1).join(u' ') : page;
    };
    EXPECT_EQ(figures(QStringLiteral("TR01")), QStringLiteral("5.00 3.00 -2.00 25,000 (50,000)"));
    EXPECT_EQ(figures(QStringLiteral("CF01")), QStringLiteral("5.00 6.00 1.00 20,000 20,000"));
    EXPECT_EQ(figureAfter(page, QStringLiteral("Cộng giá trị chênh lệch")), QStringLiteral("(30,000)"));
}

// The opening stock brings goods into the store: its note reads as a receipt, into the store.
TEST_F(VoucherPrintTest, TheOpeningStockPrintsAsAReceiptIntoTheStore)
{
    auto opening = open<TfrmOpenInventory>(68);
    opening->ebtSTOCK_ID->SQLLookup()->SetID(kStore);
    pickInto(*opening->grdTK, tcItem, 1, opening->edlInventory, kFifo2);
    typeInto(*opening->grdTK, tcQty, 1, QStringLiteral("4"));
    typeInto(*opening->grdTK, tcUnitCost, 1, QStringLiteral("20000"));
    const QString page = savedAndPrinted(*opening, 68);
    EXPECT_TRUE(page.contains(QStringLiteral("Nhập vào kho (ngăn lô): Kho Tân Bình"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Xuất từ kho"))) << page.toStdString();
    EXPECT_EQ(variable("QTYACCTUAL"), QStringLiteral("'Thực nhập'"));
}

// A receipt order prints headed as what it is, not as a purchase order.
TEST_F(VoucherPrintTest, AReceiptOrderPrintsUnderItsOwnTitle)
{
    Exec(QStringLiteral("INSERT INTO tblorderheader (ID, CODE, NAME, BILLDATE, POSTEDDATE, TRANSTYPE_ID, SCREENTYPE_ID, COMPANY_ID,"
                        " PERIOD_ID, STOCK_ID, STATUS_ID) VALUES (9701, 'LN009701', 'Lệnh nhập thử', '%1', '%1', 25, 17, 1, %2, %3, 1);"
                        "INSERT INTO tblorderdetails (INVOICEHEADER_ID, LINE, ITEM_ID, UNIT_ID, QTY, ITEMSAMOUNT, AMOUNT, STOCK_ID)"
                        " VALUES (9701, 1, %4, %5, 4, 20000, 80000, %3)")
             .arg(periodStart.addDays(2).toString(Qt::ISODate))
             .arg(CurrentPeriodID)
             .arg(kStore)
             .arg(kFifo2)
             .arg(kPiece));
    TQorCardDetails d = details(167);
    d.TABLENAME = QStringLiteral("tblorderheader");
    auto order = std::make_unique<TfrmStockOrder>();
    order->construct(nullptr, &cnn(), nullptr, d, true, 9701);
    order->InvoiceButtons()->ButtonMenu(ibtPrint)->actions().at(1)->trigger();
    Exec(QStringLiteral("DELETE FROM tblorderdetails WHERE INVOICEHEADER_ID = 9701; DELETE FROM tblorderheader WHERE ID = 9701"));
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const QStringList printed = jobTexts();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].contains(QStringLiteral("LỆNH NHẬP HÀNG"))) << printed[0].toStdString();
    EXPECT_FALSE(printed[0].contains(QStringLiteral("ĐƠN MUA HÀNG")));
}

} // namespace
