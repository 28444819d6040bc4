// The invoice's save and reload over a company database: the stock and cash vouchers made with
// it, its lines and journal lines as the database holds them, costs kept right when a stored
// sale is edited, and what a refused save leaves behind.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "support/LineDateFormats.h"
#include "controls/QorComboBox.h"
#include "controls/QorDBGrid2.h"
#include "framework/QorCoreCardList.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorMemo.h"
#include "platform/ui/ModalRunner.h"
#include "sales/QorSalesLists.h"
#include "support/TemplateWorkbook.h"
#include "util/QorMessageTypes.h"

#include "support/TickedListRows.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QGroupBox>

namespace invsave {

// A purchase paid in cash makes a stock voucher and a cash voucher with itself; once on credit
// with nothing paid its cash voucher goes, and paid in cash again a new one comes.
TEST_F(InvoiceSaveTest, ACashPurchaseMakesItsStockAndCashVouchers)
{
    auto form = voucher(40, kPaidInCash);
    lines(*form, {{kRice, "10", "100"}});
    saved(*form);
    const qint64 id = form->GetCardID();
    const QString code = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID=%1").arg(id)).toString();
    EXPECT_EQ(rows(QStringLiteral("SELECT `INDEX`, TRANSTYPE_ID, SCREENTYPE_ID, INVOICELINK_ID = %1, REF_BILL_TEXT FROM "
                                  "tblinvoiceheader WHERE ID=%1 OR INVOICELINK_ID=%1 ORDER BY ID")
                       .arg(id)),
              QStringLiteral("NULL 11 1 NULL NULL | 1 1 2 1 %1 | 2 36 23 1 %1").arg(code));

    auto edited = voucher(40, kCredit, id);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_GT(edited->ReceivePaymentVoucherID(), 0);
    edited->grdTK->SetIsDirty(true);
    saved(*edited);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE INVOICELINK_ID=%1 AND TRANSTYPE_ID=36").arg(id)),
              0);

    auto again = voucher(40, kPaidInCash, id);
    EXPECT_EQ(again->ReceivePaymentVoucherID(), 0);
    saved(*again);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE INVOICELINK_ID=%1 AND TRANSTYPE_ID=36").arg(id)),
              again->ReceivePaymentVoucherID());
    EXPECT_GT(again->ReceivePaymentVoucherID(), 0);
}

// The three lines of the row calculation sold on credit with 400,000 paid: revenue and VAT per
// line, the payment under the cash voucher, the header's payment and remainder.
TEST_F(InvoiceSaveTest, ASaleOnCreditPostsItsJournalLines)
{
    auto form = voucher(45, kCredit);
    lines(*form, {{kRice, "10", "120000", "5"}, {kBeans, "4", "35500", "5"}, {kSalt, "3", "9995", "5"}});
    leave(form->edtPaymented, QStringLiteral("400000"));
    saved(*form);
    const qint64 id = form->GetCardID();
    EXPECT_EQ(journal(id, 10), QStringLiteral("1140000 1 | 134900 1 | 28485 1"));
    EXPECT_EQ(journal(id, 5), QStringLiteral("114000 1 | 13490 1 | 2849 1"));
    const qint64 cash =
        Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE INVOICELINK_ID=%1 AND TRANSTYPE_ID=35").arg(id)).toLongLong();
    EXPECT_EQ(journal(cash, 12), QStringLiteral("400000 1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT 0+PAYMENT, 0+REFUND, 0+PAYMENTED FROM tblinvoiceheader WHERE ID=%1").arg(id)),
              QStringLiteral("1433724 -1033724 400000"));
    EXPECT_EQ(journal(id, 11), QString()) << "on credit nothing remains to post";

    // The insurance of the first line, edited on the reopened voucher.
    const struct
    {
        const char *insurance;
        const char *lines;
    } steps[] = {{"50", "50 1"}, {"50", "50 1"}, {"60", "60 1"}, {"0", ""}};
    for (const auto &s : steps) {
        auto edited = voucher(45, 0, id);
        typeIn(*edited, icInsurance, 1, QString::fromLatin1(s.insurance));
        saved(*edited);
        EXPECT_EQ(journal(id, 1), QString::fromLatin1(s.lines)) << s.insurance;
        EXPECT_EQ(journal(id, 10), QStringLiteral("1140000 1 | 134900 1 | 28485 1")) << s.insurance;
    }
}

// A line entered with a negative quantity and amount is stored positive with ABS -1 and its
// accounts swapped; its VAT journal line too; reopened it is negative again.
TEST_F(InvoiceSaveTest, ANegativeLineIsStoredPositiveWithItsAccountsSwapped)
{
    auto form = voucher(40, kCredit);
    lines(*form, {{kRice, "1", "15"}});
    const int debit = form->grdTK->GetCellCardDetails(icDebit, 1)->ID;
    const int credit = form->grdTK->GetCellCardDetails(icCredit, 1)->ID;
    ASSERT_NE(debit, credit);
    form->grdTK->HideInplaceEdit();
    form->grdTK->SetCells(icQty, 1, QStringLiteral("-2"));
    form->DoUpdateGrid(icQty, 1, true);
    ASSERT_EQ(form->Cell(icAmount, 1), TQorDecimal(-30));
    saved(*form);
    const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader WHERE TRANSTYPE_ID=11")).toLongLong();
    // The amount of goods going back out is their cost, which the cost calculation owns.
    EXPECT_EQ(rows(QStringLiteral("SELECT QTY, ITEMSAMOUNT, `ABS`, DEBITACCOUNT_ID, CREDITACCOUNT_ID FROM tblstockreceive "
                                  "WHERE INVOICEHEADER_ID=%1").arg(id)),
              QStringLiteral("2 15 -1 %1 %2").arg(credit).arg(debit));
    EXPECT_EQ(journal(id, 5), QStringLiteral("3 -1"));
    auto reopened = voucher(40, 0, id);
    EXPECT_EQ(reopened->Cell(icQty, 1), TQorDecimal(-2));
    EXPECT_EQ(reopened->Cell(icTaxAmount, 1), TQorDecimal(-3));
    EXPECT_EQ(reopened->grdTK->GetCellCardDetails(icDebit, 1)->ID, debit);
}

// Catalog prices are only ever filled in; with goods moving through separate stock vouchers the
// invoice writes no stock voucher, no cost and no price.
TEST_F(InvoiceSaveTest, PricesAreFilledOnceAndSeparateStockVouchersLeaveCostsAlone)
{
    for (const char *price : {"120", "130"}) {
        auto form = voucher(40, kPaidInCash);
        lines(*form, {{kWater, "1", price}});
        saved(*form);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT PURCHASEPRICE FROM tblinventory WHERE ID=%1").arg(kWater)), 120);

    SessionInfo[lrImportIssueAuto] = 0;
    auto form = voucher(45, kCredit);
    lines(*form, {{kTea, "2", "500"}});
    saved(*form);
    const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader WHERE TRANSTYPE_ID=14")).toLongLong();
    EXPECT_EQ(rows(QStringLiteral("SELECT FLAT FROM tblinvoiceheader WHERE ID=%1 OR INVOICELINK_ID=%1").arg(id)),
              QStringLiteral("3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT FLAT, CREDITACCOUNT_ID FROM tblstockreceive WHERE INVOICEHEADER_ID=%1").arg(id)),
              QStringLiteral("2 NULL"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblcositems WHERE INVOICEHEADER_ID=%1").arg(id)), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT SALEPRICE FROM tblinventory WHERE ID=%1").arg(kTea)), 0);
    EXPECT_EQ(journal(id, 10), QStringLiteral("1000 1")) << "the revenue is posted all the same";
}

// Refusals: a locked period, a voucher removed meanwhile and a connection killed in the middle
// of the lines leave the database as it was.
TEST_F(InvoiceSaveTest, ARefusedOrBrokenSaveWritesNothing)
{
    {
        auto form = voucher(40, kPaidInCash);
        lines(*form, {{kRice, "1", "100"}});
        saved(*form);
        const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader WHERE TRANSTYPE_ID=11")).toLongLong();
        auto edited = voucher(40, 0, id);
        typeIn(*edited, icQty, 1, QStringLiteral("3"));
        Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID=%1").arg(id));
        const QString before = savedRows();
        const int shown = int(texts().size());
        record(*edited);
        EXPECT_EQ(savedRows(), before);
        ASSERT_GT(texts().size(), shown);
        EXPECT_TRUE(texts().last().contains(QStringLiteral("người dùng khác"))) << texts().last().toStdString();
    }
    {
        // A sale beyond the stock, where stock may not go below zero: the short line is selected.
        SessionInfo[lrAllowNegative] = 0;
        auto form = voucher(45, kCredit);
        lines(*form, {{kWater, "1", "100"}, {kSalt, "1", "100"}});
        form->grdTK->HideInplaceEdit();
        form->grdTK->SetCells(icQty, 1, QStringLiteral("0"));
        form->grdTK->SetCells(icQty, 2, QStringLiteral("100000"));
        form->grdTK->SetIsDirty(true);
        const QString before = savedRows();
        sink.clear();
        record(*form);
        EXPECT_EQ(savedRows(), before);
        EXPECT_EQ(form->grdTK->Row(), 2);
        EXPECT_EQ(form->grdTK->Col(), int(icQty));
        SessionInfo[lrAllowNegative] = 1;
    }
    {
        // A form of its own connection, which another session kills while the second line is written.
        class TKilledInvoice : public TfrmPurchaseInvoice
        {
        public:
            void DoChangeDetailSQL(int, int ARow, QString &) override
            {
                if (ARow == 2)
                    Exec(QStringLiteral("KILL %1").arg(ConnectionID));
            }
            qint64 ConnectionID = 0;
        };
        auto own = qortest::OpenQorConnection(Params());
        auto form = open<TKilledInvoice>(40, 0, own.get());
        form->ConnectionID = GetSqlValue(*own, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        form->dedBILLDATE->SetValue(periodStart.addDays(3));
        form->ebtOBJECT_ID->SQLLookup()->SetID(kSupplier);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        lines(*form, {{kRice, "1", "100"}, {kBeans, "2", "50"}});
        const QString before = savedRows();
        const int shown = int(texts().size());
        record(*form);
        EXPECT_EQ(savedRows(), before);
        EXPECT_GT(texts().size(), shown) << "the failure is said";
    }
    {
        auto form = voucher(40, kPaidInCash);
        lines(*form, {{kRice, "1", "100"}});
        Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1"));
        const QString before = savedRows();
        record(*form);
        EXPECT_EQ(savedRows(), before);
        EXPECT_EQ(texts().last(), QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được."));
        Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0"));
    }
}

// An approver without the right to change a stored invoice saves its status alone.
TEST_F(InvoiceSaveTest, AnApproverSavesTheStatusAlone)
{
    SessionInfo[lrApproveTrans] = 1;
    auto form = voucher(45, kCredit);
    lines(*form, {{kRice, "1", "100"}});
    saved(*form);
    const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader WHERE TRANSTYPE_ID=14")).toLongLong();
    TQorCardDetails rights = details(45);
    rights.RightDetails.EDIT = false;
    rights.RightDetails.NotCheckRights = true;
    auto approver = std::make_unique<Form>();
    approver->construct(nullptr, &cnn(), nullptr, rights, true, id);
    typeIn(*approver, icQty, 1, QStringLiteral("5"));
    approver->cbInvoiceStatus->SQLLookup()->SetID(2);
    const QString lines = rows(QStringLiteral("SELECT QTY, AMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID=%1").arg(id));
    record(*approver);
    EXPECT_EQ(value(QStringLiteral("SELECT STATUS_ID FROM tblinvoiceheader WHERE ID=%1").arg(id)), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT QTY, AMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID=%1").arg(id)), lines);
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_TRUE(texts().last().startsWith(
        QStringLiteral("Chương trình không lưu những thay đổi của chứng từ mà chỉ lưu trạng thái là \"")))
        << texts().last().toStdString();
}

// Moving average: 10 bought at 100, 4 sold, 10 bought at 160, 8 sold at (6 × 100 + 1,600) / 16 =
// 137.5 each, 1,100. The first sale edited to 2 leaves 18 at (800 + 1,600) / 18 and the later
// sale costs 8 × 133.3333 = 1,066.6667: the edited voucher's goods are costed again from its date.
TEST_F(InvoiceSaveTest, EditingAnEarlierSaleCostsTheLaterOnesAgain)
{
    const auto dated = [&](int ACommand, int ADay, const char *AQty, const char *APrice) {
        auto form = voucher(ACommand, kCredit);
        form->dedBILLDATE->SetValue(periodStart.addDays(ADay));
        form->dedPOSTEDDATE->SetValue(periodStart.addDays(ADay));
        lines(*form, {{kOil, AQty, APrice}});
        saved(*form);
        return Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader WHERE TRANSTYPE_ID=%1").arg(ACommand == 40 ? 11 : 14))
            .toLongLong();
    };
    const auto cost = [](qint64 AVoucher) {
        return rows(QStringLiteral("SELECT ROUND(AMOUNT, 4) FROM tblstockreceive WHERE INVOICEHEADER_ID=%1").arg(AVoucher));
    };
    dated(40, 1, "10", "100");
    const qint64 first = dated(45, 2, "4", "200");
    dated(40, 3, "10", "160");
    const qint64 later = dated(45, 4, "8", "200");
    EXPECT_EQ(cost(first), QStringLiteral("400"));
    EXPECT_EQ(cost(later), QStringLiteral("1100"));

    auto edited = voucher(45, 0, first);
    typeIn(*edited, icQty, 1, QStringLiteral("2"));
    saved(*edited);
    EXPECT_EQ(cost(first), QStringLiteral("200"));
    EXPECT_EQ(cost(later), QStringLiteral("1066.6667"));
}

// A stored purchase of 1,200 lines, each with its VAT journal line: one line's insurance edited,
// every other amount stays exactly once.
TEST_F(InvoiceSaveTest, ALongInvoiceEditedKeepsEveryJournalAmount)
{
    const QString date = periodStart.addDays(3).toString(Qt::ISODate);
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, NAME, TRANSTYPE_ID, INVOICETYPE_ID, BILLDATE, POSTEDDATE, "
                        "OBJECTTYPE_ID, OBJECT_ID, STOCK_ID, STOCKISSUE_ID, CURRENCY_ID, RATE, PAYMENTKIND_ID, PERIOD_ID, "
                        "COMPANY_ID, SCREENTYPE_ID) VALUES (79001, 'MH-1200', 'Mua 1200 dòng', 11, 1, '%1', '%1', 2, %2, %3, %3, 1, "
                        "1, 1, %4, 1, 1);"
                        "INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, LINE, ITEM_ID, NAME, UNIT_ID, QTY, UNITCOST, "
                        "ITEMSAMOUNT, AMOUNT, AMOUNT2, TAX_ID, TAXAMOUNT, DEBITACCOUNT_ID, CREDITACCOUNT_ID, STOCK_ID, "
                        "STOCKISSUE_ID, `ABS`, BILLDATE) SELECT 790000 + seq, 79001, seq, %5, 'Gạo', 501, 1, 100, 100, 100, 100, 5, "
                        "10, 6, 4, %3, %3, 1, '%1' FROM seq_1_to_1200;"
                        "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, STOCKRECEIVE_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                        "AMOUNT, SERVICE_ID, LINE, ITEM_ID, TAX_ID, `ABS`) SELECT 79001, 790000 + seq, 1, 4, 10, 5, seq, %5, 5, 1 "
                        "FROM seq_1_to_1200")
             .arg(date)
             .arg(kSupplier)
             .arg(kStore)
             .arg(CurrentPeriodID)
             .arg(kRice));
    auto form = voucher(40, 0, 79001);
    ASSERT_TRUE(form->LineFilled(1200));
    typeIn(*form, icInsurance, 1100, QStringLiteral("7"));
    saved(*form);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT STOCKRECEIVE_ID), SUM(AMOUNT) FROM tbljournaldetails "
                                  "WHERE INVOICEHEADER_ID=79001 AND SERVICE_ID=5")),
              QStringLiteral("1200 1200 12000"));
    EXPECT_EQ(rows(QStringLiteral("SELECT STOCKRECEIVE_ID, AMOUNT FROM tbljournaldetails WHERE INVOICEHEADER_ID=79001 AND "
                                  "SERVICE_ID=1")),
              QStringLiteral("791100 7"));
}

// A purchase order's lines copied into an invoice that has a line: No keeps it and appends them,
// Yes replaces it; the copied lines keep the order's amounts and save as new lines.
TEST_F(InvoiceSaveTest, AnOrdersLinesCopyIntoTheInvoice)
{
    Exec(QStringLiteral("INSERT INTO tblorderheader (ID, CODE, NAME, BILLDATE, POSTEDDATE, TRANSTYPE_ID, SCREENTYPE_ID, COMPANY_ID,"
                        " PERIOD_ID, STOCK_ID, STATUS_ID, OBJECTTYPE_ID, OBJECT_ID) VALUES (79101, 'DH79101', 'Đặt mua', '%1', "
                        "'%1', 13, 1, 1, %2, %3, 1, 2, %4);"
                        "INSERT INTO tblorderdetails (INVOICEHEADER_ID, LINE, ITEM_ID, NAME, UNIT_ID, QTY, ITEMSAMOUNT, AMOUNT, "
                        "TAX_ID, TAXAMOUNT, STOCK_ID) VALUES (79101, 1, %5, 'Đậu xanh', 501, 6, 1000, 6000, 5, 600, %3),"
                        " (79101, 2, %6, 'Muối', 501, 2, 500, 1000, 5, 100, %3)")
             .arg(periodStart.addDays(1).toString(Qt::ISODate))
             .arg(CurrentPeriodID)
             .arg(kStore)
             .arg(kSupplier)
             .arg(kBeans)
             .arg(kSalt));
    for (const int answer : {MsgType::kNo, MsgType::kYes}) {
        sink.clear();
        auto form = voucher(40, kCredit);
        lines(*form, {{kRice, "1", "100"}});
        sink.answer(answer);
        form->ebtOrderID->SQLLookup()->SetID(79101);
        ASSERT_EQ(texts(), QStringList{QStringLiteral("Bạn có muốn xóa các mặt hàng đã có trong phiếu/chứng từ không?")});
        QStringList codes;
        for (int r = 1; form->LineFilled(r); ++r)
            codes << form->grdTK->Cells(icItem, r) + u'=' + form->Cell(icAmount, r).ToString();
        const QStringList expected = answer == MsgType::kNo ? QStringList{"GAO=100", "DAU=6000", "MUOI=1000"}
                                                             : QStringList{"DAU=6000", "MUOI=1000"};
        EXPECT_EQ(codes, expected);
        sink.clear();
        saved(*form);
        const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader WHERE TRANSTYPE_ID=11")).toLongLong();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblstockreceive WHERE INVOICEHEADER_ID=%1 AND ORDERHEADER_ID=79101")
                            .arg(id)),
                  answer == MsgType::kNo ? 3 : 2);
    }
}

// A scanner's file appended to an invoice: its goods follow the line there, a code holding a
// quote is only a value the catalog lacks; a huge file and a file that is no workbook are
// refused with a message and leave the lines alone.
TEST_F(InvoiceSaveTest, AScannersFileAddsItsGoodsAndBadFilesChangeNothing)
{
    const auto write = [this](const QString &AName, const QByteArray &ABytes) {
        QFile file(settings.filePath(AName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
        return file.fileName();
    };
    auto form = voucher(40, kCredit);
    lines(*form, {{kRice, "1", "100"}});
    sink.answer(MsgType::kYes);
    ASSERT_TRUE(form->DoImport(true, write(QStringLiteral("quet.csv"), "MA,SL\r\nDAU,2\r\n\"GAO' OR '1'='1\",5\r\nMUOI,3\r\n")));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().last().contains(QStringLiteral("- 1 mã hàng không có trong danh mục: GAO' OR '1'='1.")))
        << texts().last().toStdString();
    QStringList codes;
    for (int r = 1; form->LineFilled(r); ++r)
        codes << form->grdTK->Cells(icItem, r) + u'=' + form->Cell(icQty, r).ToString();
    EXPECT_EQ(codes, (QStringList{"GAO=1", "DAU=2", "MUOI=3"}));

    QByteArray huge(70 * 1024 * 1024, 'x');
    for (const QString &bad : {write(QStringLiteral("lon.csv"), huge), write(QStringLiteral("hong.xlsx"), "PK not a zip")}) {
        sink.clear();
        EXPECT_FALSE(form->DoImport(true, bad));
        ASSERT_EQ(texts().size(), 1) << bad.toStdString();
        QStringList after;
        for (int r = 1; form->LineFilled(r); ++r)
            after << form->grdTK->Cells(icItem, r) + u'=' + form->Cell(icQty, r).ToString();
        EXPECT_EQ(after, codes) << bad.toStdString();
    }
}

// The files a scanner or a spreadsheet leaves: a workbook's first sheet and a CSV file in the
// Vietnamese code page take the invoice's lines over; a file none of whose codes the catalog
// holds says so and leaves the lines as they were.
TEST_F(InvoiceSaveTest, AWorkbookOrAVietnameseCsvTakesTheLinesOver)
{
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
                        " TAX_ID, PURCHASEACCOUNT_ID) VALUES (707, 'ĐƯỜNG', 'Đường Biên Hòa', 1, 2, 501, 501, 501, 5, 6);"
                        "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (707, 501, 501, 1, 1)"));
    const auto cleanup = qScopeGuard([] {
        Exec(QStringLiteral("DELETE FROM tblunitcalc WHERE ITEM_ID = 707; DELETE FROM tblinventory WHERE ID = 707"));
    });
    const QString book = settings.filePath(QStringLiteral("quet.xlsx"));
    testsupport::WriteTemplateWorkbook(book, {{QStringLiteral("Sheet1"),
                                               {{QStringLiteral("A1"), QStringLiteral("MA")},
                                                {QStringLiteral("B1"), QStringLiteral("SL")},
                                                {QStringLiteral("A2"), QStringLiteral("MUOI")},
                                                {QStringLiteral("B2"), 3.5},
                                                {QStringLiteral("A3"), QStringLiteral("ĐƯỜNG")},
                                                {QStringLiteral("B3"), 12.0}},
                                               {}}});
    const auto write = [this](const QString &AName, const QByteArray &ABytes) {
        QFile file(settings.filePath(AName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
        return file.fileName();
    };
    // Windows-1258: "ĐƯỜNG" with the tone mark written after its letter.
    const QString csv = write(QStringLiteral("quet.csv"), QByteArray("MA,SL\r\nDAU,2\r\n\xD0\xDD\xD5\xCCNG,4\r\n"));
    const QString unknown = write(QStringLiteral("la.csv"), QByteArray("MA,SL\r\nKHONGCO,1\r\n"));
    const struct
    {
        QString file;
        bool taken;
        QStringList lines;
    } cases[] = {
        {book, true, {"MUOI Muối Bạc Liêu=3.5", "ĐƯỜNG Đường Biên Hòa=12"}},
        {csv, true, {"DAU Đậu xanh=2", "ĐƯỜNG Đường Biên Hòa=4"}},
        {unknown, false, {"GAO Gạo tám thơm=1", "TRA Trà Ô long=2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        auto form = voucher(40, kCredit);
        lines(*form, {{kRice, "1", "100"}, {kTea, "2", "50"}});
        sink.clear();
        EXPECT_EQ(form->DoImport(false, c.file), c.taken);
        ASSERT_EQ(texts().size(), 1);
        QStringList got;
        for (int r = 1; form->LineFilled(r); ++r)
            got << form->grdTK->Cells(icItem, r) + u' ' + form->grdTK->Cells(icName, r) + u'=' + form->Cell(icQty, r).ToString();
        EXPECT_EQ(got, c.lines);
        if (c.taken)
            EXPECT_EQ(form->grdTK->Cells(icLine, 2), QStringLiteral("2"));
    }
}

// The header values a kind remembers: a new purchase takes its last invoice type but never the
// return type, which is not written; a purchase return always starts as a return.
TEST_F(InvoiceSaveTest, ANewVoucherTakesTheRememberedValuesButNeverStartsAsAReturn)
{
    const struct
    {
        int command;
        int remembered;
        int startsAs;
    } cases[] = {{40, 2, 2}, {40, 6, 1}, {42, 2, 6}};
    for (const auto &c : cases) {
        TIniFile ini(SessionInfo[SettingsFilePath].toString());
        ini.WriteInteger(QStringLiteral("PURCHASEINVOICE"), QStringLiteral("InvoiceType"), c.remembered);
        ini.WriteString(QStringLiteral("PURCHASEINVOICE"), QStringLiteral("CODEDOC"), QStringLiteral("AA/25E"));
        auto form = open<Form>(c.command);
        EXPECT_EQ(form->InvoiceTypeID(), c.startsAs) << c.command << " " << c.remembered;
        EXPECT_EQ(form->edtCODEDOC->text(), QStringLiteral("AA/25E"));
    }
    // Saving a return leaves the remembered type alone; saving an invoice of type 2 writes it.
    auto back = voucher(42, kCredit);
    lines(*back, {{kRice, "1", "100"}});
    saved(*back);
    EXPECT_EQ(TIniFile(SessionInfo[SettingsFilePath].toString())
                  .ReadInteger(QStringLiteral("PURCHASEINVOICE"), QStringLiteral("InvoiceType"), 0),
              2);
}

// Lines the save refuses, each with its message, writing nothing: goods without their facts, a
// line without a job where jobs are required, a line without an account.
TEST_F(InvoiceSaveTest, ALineTheSaveRefusesWritesNothing)
{
    const struct
    {
        const char *what;
        std::function<void(Form &)> spoil;
        const char *message;
    } cases[] = {
        {"no facts",
         [](Form &AForm) {
             AForm.grdTK->HideInplaceEdit();
             AForm.grdTK->SetCellCardDetailsID(icItem, 2, AForm.edlInventory, kBeans);
             AForm.grdTK->SetCells(icItem, 2, QStringLiteral("DAU"));
         },
         "Lỗi tại mã hàng \"DAU\". Bạn hãy kiểm tra lại."},
        {"no job", [](Form &) { SessionInfo[lrRequestJob] = 1; }, "Hệ thống yêu cầu nhập mã vụ việc."},
        {"no account", [](Form &AForm) { AForm.grdTK->SetCellCardDetailsID(icCredit, 1, AForm.edlCreat, 0); },
         "Thiếu thông tin tài khoản tại mã hàng \"GAO\"."},
    };
    for (const auto &c : cases) {
        sink.clear();
        SessionInfo[lrRequestJob] = 0;
        auto form = voucher(40, kCredit);
        lines(*form, {{kRice, "1", "100"}});
        c.spoil(*form);
        const QString before = savedRows();
        record(*form);
        EXPECT_EQ(savedRows(), before) << c.what;
        ASSERT_FALSE(texts().isEmpty()) << c.what;
        EXPECT_EQ(texts().last(), QString::fromUtf8(c.message)) << c.what;
    }
    SessionInfo[lrRequestJob] = 0;
}

// A service invoice keeps its lines among the journal lines: a quantity of 0 is saved as 1, and
// reopened it shows its services, not its amount kinds.
TEST_F(InvoiceSaveTest, AServiceInvoiceSavesItsServicesAmongTheJournalLines)
{
    auto form = voucher(95, kCredit);
    lines(*form, {{701, "0", "0"}});
    typeIn(*form, icAmount, 1, QStringLiteral("500000"));
    form->grdTK->SetCellCardDetailsID(icTax, 1, form->edlTax, kTenPercent);
    form->EditCellDone(form->grdTK, icTax, 1, true);
    form->DoUpdateGrid(icAmount, 1, true);
    ASSERT_EQ(form->Cell(icTaxAmount, 1), TQorDecimal(50000));
    saved(*form);
    const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader WHERE TRANSTYPE_ID=18")).toLongLong();
    EXPECT_EQ(rows(QStringLiteral("SELECT SERVICE_ID, QTY, AMOUNT FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND "
                                  "STOCKRECEIVE_ID IS NULL").arg(id)),
              QStringLiteral("701 1 500000"));
    EXPECT_EQ(journal(id, 5), QStringLiteral("50000 1"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE INVOICELINK_ID=%1 AND TRANSTYPE_ID=1").arg(id)), 0);
    auto reopened = voucher(95, 0, id);
    EXPECT_EQ(reopened->grdTK->Cells(icItem, 1), QStringLiteral("VC01"));
    EXPECT_FALSE(reopened->LineFilled(2)) << "the VAT line is no service line";
    EXPECT_EQ(reopened->Cell(icTaxAmount, 1), TQorDecimal(50000));
}

// A negative quantity typed on a sale takes the customer's latest sale line of the goods back,
// negated.
TEST_F(InvoiceSaveTest, ANegativeQuantityOnASaleTakesTheSoldLineBack)
{
    auto sold = voucher(45, kCredit);
    lines(*sold, {{kSalt, "7", "3000"}});
    saved(*sold);
    auto form = voucher(45, kCredit);
    goods(*form, 1, kSalt);
    typeIn(*form, icQty, 1, QStringLiteral("-1"));
    EXPECT_EQ(form->Cell(icQty, 1), TQorDecimal(-7));
    EXPECT_EQ(form->Cell(icPrice, 1), TQorDecimal(3000));
    EXPECT_EQ(form->Cell(icAmount, 1), TQorDecimal(-21000));
}

// Three goods ticked in the goods list for the second line: the first takes that line, the next
// two come in below it and the third line moves down.
TEST_F(InvoiceSaveTest, GoodsTickedInTheListBecomeLines)
{
    auto form = voucher(40, kCredit);
    lines(*form, {{kRice, "1", "100"}, {kTea, "2", "50"}, {kOil, "3", "70"}});
    TQorCardDetails cd;
    cd.TABLENAME = QStringLiteral("tblinventory");
    cd.CardType = ctInventory;
    cd.SQL = QStringLiteral("SELECT %1 AS ID, 'DAU' AS CODE, 'Đậu xanh' AS NAME UNION ALL SELECT %2, 'MUOI', 'Muối Bạc Liêu' "
                            "UNION ALL SELECT %3, 'NUOC', 'Nước suối Mây Ngàn'")
                 .arg(kBeans)
                 .arg(kSalt)
                 .arg(kWater);
    TfrmCoreCardList list;
    list.construct(nullptr, cd, &cnn());
    list.SetShowCheckCol(true);
    for (int r = 0; r < 3; ++r)
        list.grd->SetCheckBoxState(0, list.grd->RealRowIndex(list.grd->FixedRows() + r), true);
    list.UpdateCardDetailsInfo();
    form->grdTK->GotoCell(icItem, 2);
    form->DoAfterSelect(&list);
    QStringList codes;
    for (int r = 1; form->LineFilled(r); ++r)
        codes << form->grdTK->Cells(icLine, r) + u' ' + form->grdTK->Cells(icItem, r) + u'=' + form->Cell(icQty, r).ToString();
    EXPECT_EQ(codes, (QStringList{"1 GAO=1", "2 DAU=1", "3 MUOI=1", "4 NUOC=1", "5 DAUAN=3"}));
    EXPECT_EQ(form->grdTK->Cells(icItem, 0), QStringLiteral("MÃ HÀNG[5]"));
}

// Batches ticked in the goods list where batches are kept: a sale takes each batch with its
// place, unit and whole stock on hand; a purchase takes the goods alone, one of each.
TEST_F(InvoiceSaveTest, TickedBatchesBringTheirStockOnASaleOnly)
{
    SessionInfo[lrPackageMethod] = 1;
    Exec(QStringLiteral("INSERT INTO tbllocation (ID, NAME) VALUES (701, 'Kệ B')"));
    const auto cleanup = qScopeGuard([] { Exec(QStringLiteral("DELETE FROM tbllocation WHERE ID = 701")); });
    TQorCardDetails cd;
    cd.TABLENAME = QStringLiteral("tblinventory");
    cd.CardType = ctInventory;
    cd.SQL = QStringLiteral("SELECT %1 AS ID, 'GAO' AS CODE, 'Gạo tám thơm' AS NAME, 'L1' AS PACKAGE, 4 AS BALANCE,"
                            " 701 AS LOCATION_ID, 501 AS UNIT_ID UNION ALL SELECT %1, 'GAO', 'Gạo tám thơm', 'L2', 7.5, 0, 501")
                 .arg(kRice);
    const struct
    {
        int command;
        QStringList lines;
    } cases[] = {
        {45, {"GAO L1=4 @701", "GAO L2=7.5 @0"}},
        {40, {"GAO =1 @0", "GAO =1 @0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        auto form = voucher(c.command, kCredit);
        TfrmCoreCardList list;
        list.construct(nullptr, cd, &cnn());
        testsupport::TickListRows(list, {kRice});
        list.UpdateCardDetailsInfo();
        form->grdTK->GotoCell(icItem, 1);
        form->DoAfterSelect(&list);
        QStringList got;
        for (int r = 1; form->LineFilled(r); ++r) {
            const TQorCardDetails *place = form->grdTK->GetCellCardDetails(icLocation, r);
            got << form->grdTK->Cells(icItem, r) + u' ' + form->grdTK->Cells(icPackage, r) + u'=' +
                       form->Cell(icQty, r).ToString() + QStringLiteral(" @") + QString::number(place ? place->ID : 0);
        }
        EXPECT_EQ(got, c.lines);
    }
}

// Several goods ticked in the list the goods cell's editor opens: every goods item ends on a line
// of its own with its code and name, also past the rows the grid showed; the editor, now on the
// last of them, shows that line's code and writes nothing of the list's joined choice over it.
TEST_F(InvoiceSaveTest, SeveralGoodsChosenThroughTheCellEditorEachTakeALine)
{
    RegisterSalesLists();
    RegisterCoreCardList();
    auto form = voucher(40, kCredit);
    form->resize(1100, 640);
    form->show();
    QApplication::processEvents();
    lines(*form, {{kRice, "1", "100"}});

    QString shownInEditor;
    testsupport::ChooseTickedThroughCellEditor(
        *form->grdTK, *form->edlInventory, icItem, 2, {kBeans, kSalt, kWater}, [&](TQorEditBtn &AEditor) {
            QObject::connect(&AEditor, &QLineEdit::textChanged, [&](const QString &AText) { shownInEditor = AText; });
        });

    EXPECT_EQ(shownInEditor, QStringLiteral("NUOC"));
    QStringList got;
    for (int r = 1; form->LineFilled(r); ++r)
        got << form->grdTK->Cells(icLine, r) + u' ' + form->grdTK->Cells(icItem, r) + u' ' + form->grdTK->Cells(icName, r) +
                   u'=' + form->Cell(icQty, r).ToString();
    EXPECT_EQ(got, (QStringList{"1 GAO Gạo tám thơm=1", "2 DAU Đậu xanh=1", "3 MUOI Muối Bạc Liêu=1",
                                "4 NUOC Nước suối Mây Ngàn=1"}));
    const int chosen[] = {kBeans, kSalt, kWater};
    for (int r = 2; r <= 4; ++r)
        EXPECT_EQ(form->grdTK->GetCellCardDetails(icItem, r)->ID, chosen[r - 2]) << r;
    EXPECT_EQ(form->grdTK->Cells(icItem, 0), QStringLiteral("MÃ HÀNG[4]"));
}

// A stored sale whose grid was emptied keeps its header and loses every line with its journal
// lines and the cost its issue took; the header's own amounts stay posted.
TEST_F(InvoiceSaveTest, AnEmptiedSaleLosesItsLinesAndTheirCosts)
{
    auto bought = voucher(40, kCredit);
    bought->dedBILLDATE->SetValue(periodStart.addDays(1));
    lines(*bought, {{kBeans, "10", "50"}});
    saved(*bought);
    auto sold = voucher(45, kCredit);
    lines(*sold, {{kBeans, "3", "90"}});
    leave(sold->edtDISCOUNTING, QStringLiteral("20"));
    saved(*sold);
    const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader WHERE TRANSTYPE_ID=14")).toLongLong();
    ASSERT_GT(value(QStringLiteral("SELECT COUNT(*) FROM tblcositems WHERE INVOICEHEADER_ID=%1").arg(id)), 0);

    auto emptied = voucher(45, 0, id);
    emptied->grdTK->ClearRect(0, 1, emptied->grdTK->ColCount() - 1, emptied->grdTK->RowCount() - 1);
    emptied->grdTK->SetIsDirty(true);
    saved(*emptied);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblstockreceive WHERE INVOICEHEADER_ID=%1").arg(id)), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbljournaldetails WHERE INVOICEHEADER_ID=%1 AND STOCKRECEIVE_ID IS NOT "
                                   "NULL").arg(id)),
              0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblcositems WHERE INVOICEHEADER_ID=%1").arg(id)), 0);
    EXPECT_EQ(journal(id, 7), QStringLiteral("20 1"));
}

// Orders and quotes write their own header and lines only, and open again with them.
TEST_F(InvoiceSaveTest, OrdersAndQuotesSaveTheirOwnHeaderAndLines)
{
    for (const int command : {38, 44}) {
        TQorCardDetails d = details(command);
        d.TABLENAME = QStringLiteral("tblorderheader");
        auto form = std::make_unique<Form>();
        form->construct(nullptr, &cnn(), nullptr, d, false, 0);
        form->dedBILLDATE->SetValue(periodStart.addDays(3));
        form->ebtOBJECT_ID->SQLLookup()->SetID(form->IsPurchase() ? kSupplier : kCustomer);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        lines(*form, {{kRice, "4", "250"}});
        // An order posts nothing: no ledger line is written by its save. Its ID numbers the
        // order table's rows, not the vouchers' the ledger lines name, so the count is of the
        // whole ledger before and after.
        const auto ledgerLines = [] {
            return value(QStringLiteral("SELECT (SELECT COUNT(*) FROM tbljournaldetails) + (SELECT COUNT(*) FROM tblstockreceive)"));
        };
        const auto before = ledgerLines();
        saved(*form);
        const qint64 id = form->GetCardID();
        EXPECT_EQ(rows(QStringLiteral("SELECT QTY, ITEMSAMOUNT, AMOUNT, TAXAMOUNT FROM tblorderdetails WHERE INVOICEHEADER_ID=%1")
                           .arg(id)),
                  QStringLiteral("4 250 1000 100"))
            << command;
        EXPECT_EQ(ledgerLines(), before) << command;
        auto reopened = std::make_unique<Form>();
        reopened->construct(nullptr, &cnn(), nullptr, d, true, id);
        EXPECT_EQ(reopened->Cell(icQty, 1), TQorDecimal(4)) << command;
        EXPECT_EQ(reopened->Cell(icTaxAmount, 1), TQorDecimal(100)) << command;
    }
}

// A line's date and its expiry are shown in the program's date format and read back in it: a
// purchase opened and saved unchanged keeps 2026-03-01 and 2027-03-14 under every format the
// settings card accepts.
TEST_F(InvoiceSaveTest, LineDatesOpenedAndSavedUnchangedStayUnderEveryDateFormat)
{
    qortest::DateFormatScope dateFormat;
    auto form = voucher(40, kCredit);
    lines(*form, {{kRice, "10", "30"}});
    saved(*form);
    const qint64 id = form->GetCardID();
    Exec(QStringLiteral("UPDATE tblstockreceive SET BILLDATE = '2026-03-01', EXPIREDDATE = '2027-03-14' WHERE INVOICEHEADER_ID = %1")
             .arg(id));
    const QString stored =
        QStringLiteral("SELECT CONCAT_WS('/', DATE(BILLDATE), IFNULL(DATE(EXPIREDDATE), 'NULL')) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1")
            .arg(id);
    for (const auto &c : qortest::kLineDateFormats) {
        SCOPED_TRACE(c.format);
        dateFormat.Use(c.format);
        auto again = voucher(40, 0, id);
        EXPECT_EQ(again->grdTK->Cells(icBillDate, 1), QString::fromLatin1(c.line));
        EXPECT_EQ(again->grdTK->Cells(icExpiredDate, 1), QString::fromLatin1(c.expiry));
        again->grdTK->SetIsDirty(true);
        saved(*again);
        EXPECT_EQ(Scalar(stored).toString(), QStringLiteral("2026-03-01/2027-03-14"));
    }
}

} // namespace invsave
