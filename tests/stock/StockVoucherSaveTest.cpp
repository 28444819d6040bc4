// Saving the stock voucher as a whole: a save refused after rows were written leaves the database
// as it was, a clerk without the right to add or change vouchers is refused through every key and
// button, a stored voucher saved again keeps the goods' prices, and the lines of a transfer
// between two stores come back from the database as they were typed.
#include "StockFixture.h"

#include "support/LineDateFormats.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "framework/QorInvoiceButtons.h"
#include "platform/core/QorError.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace stocktest;

namespace {

enum : int { kStore2 = 502, kJob = 501, kNoAccounts = 520 };

const QString kNoRight = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\nBạn hãy liên hệ với người "
                                        "quản trị hệ thống đề nghị được cấp quyền.");

class StockVoucherSaveTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (502, 'KHO2', 'Kho Thủ Đức');"
            "INSERT INTO tbljob (ID, CODE, NAME) VALUES (501, 'VV01', 'Công trình cầu Rồng');"
            // Goods whose card names no accounts: its line cannot be booked.
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEPRICE, SALEPRICE) VALUES (520, 'KTK01', 'Hàng thiếu tài khoản', 1, 2, 501, 501, 501, 700, 900);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (520, 501, 501, 1, 1);"));
    }

protected:
    // A line whose goods code stands in the cell without the line rules having run over it.
    static void bareItem(TfrmStockReceive &AForm, int ARow, qint64 AItem)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(scItem, ARow, AForm.edlInventory, AItem);
    }
    static void job(TfrmStockReceive &AForm, int ARow)
    {
        AForm.grdTK->SetCellCardDetailsID(scJob, ARow, AForm.edlJob, kJob);
        AForm.grdTK->EditCellDone(scJob, ARow);
    }

    // A receipt of 10 pieces of the first-in-first-out milk, so that issues find batches.
    qint64 receiveMilk()
    {
        auto receipt = open(48);
        header(*receipt, 1, kSupplier);
        item(*receipt, 1, kFifo);
        type(*receipt, scQty, 1, QStringLiteral("10"));
        save(*receipt);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        sink.clear();
        return lastVoucher();
    }
};

// A stock voucher whose line statement of one row is turned into one that writes no row, as a
// line matched by another user's change would.
class LineLostVoucher : public TfrmStockReceive
{
public:
    int LostRow = 0;
    void DoChangeDetailSQL(int, int ARow, QString &ASQL) override
    {
        if (ARow == LostRow)
            ASQL = QStringLiteral("UPDATE tblstockreceive SET LINE = LINE WHERE 1 = 0");
    }
};

} // namespace

// Each refusal comes after the header, earlier lines, their cost items and price updates were
// written; afterwards the database is as before and the voucher stays on screen as typed.
TEST_F(StockVoucherSaveTest, ARefusedSaveLeavesNothingOfTheVoucherBehind)
{
    const qint64 stored = receiveMilk();
    struct Case
    {
        const char *name;
        int command;
        qint64 voucher;      // 0: a new voucher
        std::function<void(LineLostVoucher &)> typeLines;
        QStringList messages;
    };
    const Case cases[] = {
        {"a new receipt's second line without its line record", 48, 0,
         [this](LineLostVoucher &f) {
             item(f, 1, kFifo2);
             type(f, scPrice, 1, QStringLiteral("1234"));
             bareItem(f, 2, kFifo3);
         },
         {QStringLiteral("Lỗi tại mã hàng \"CF01\". Bạn hãy kiểm tra lại.")}},
        {"a new issue's second line without its line record, after the first took its batches", 49, 0,
         [this](LineLostVoucher &f) {
             item(f, 1, kFifo);
             type(f, scQty, 1, QStringLiteral("4"));
             bareItem(f, 2, kFifo3);
         },
         {QStringLiteral("Lỗi tại mã hàng \"CF01\". Bạn hãy kiểm tra lại.")}},
        {"a job required and missing on the second line", 48, 0,
         [this](LineLostVoucher &f) {
             SessionInfo[lrRequestJob] = 1;
             // Typed from the bottom up: a new line takes the job of the line above it.
             item(f, 2, kFifo3);
             item(f, 1, kFifo2);
             job(f, 1);
         },
         {QStringLiteral("Hệ thống yêu cầu nhập mã vụ việc.")}},
        {"goods without accounts on the second line", 48, 0,
         [this](LineLostVoucher &f) {
             item(f, 1, kFifo2);
             item(f, 2, kNoAccounts);
         },
         {QStringLiteral("Thiếu thông tin tài khoản tại mã hàng \"KTK01\".")}},
        {"the last line writes no row", 48, 0,
         [this](LineLostVoucher &f) {
             item(f, 1, kFifo2);
             item(f, 2, kFifo3);
             f.LostRow = 2;
         },
         {}},
        {"a stored receipt: its line removed, a new line without its record", 48, stored,
         [this](LineLostVoucher &f) {
             item(f, 2, kFifo2);
             f.grdTK->GotoCell(scItem, 1);
             sink.answer(6);
             f.RemoveRow->click();
             sink.clear();
             bareItem(f, 2, kFifo3);
         },
         {QStringLiteral("Lỗi tại mã hàng \"CF01\". Bạn hãy kiểm tra lại.")}},
        {"a stored receipt whose first line writes no row", 48, stored,
         [this](LineLostVoucher &f) {
             type(f, scQty, 1, QStringLiteral("12"));
             item(f, 2, kFifo2);
             f.LostRow = 1;
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SessionInfo[lrRequestJob] = 0;
        sink.clear();
        auto form = open<LineLostVoucher>(c.command, c.voucher);
        if (c.voucher == 0)
            header(*form, 3, c.command == 48 ? kSupplier : kCustomer);
        c.typeLines(*form);
        const QString before = savedRows();
        const QString itemOnScreen = form->grdTK->Cells(scItem, 2);
        save(*form);
        EXPECT_EQ(texts(), c.messages);
        EXPECT_EQ(savedRows(), before) << "header, lines, cost items, status and prices as before";
        EXPECT_EQ(form->grdTK->Cells(scItem, 2), itemOnScreen) << "the voucher stays as typed";
        if (c.voucher == 0)
            EXPECT_EQ(form->edtCODE->text(), QStringLiteral("#AutoCode")) << "the voucher stays new";
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ITEM_ID, 'x', ROUND(QTY)) ORDER BY LINE) FROM tblstockreceive "
                                    "WHERE INVOICEHEADER_ID=%1")
                         .arg(stored))
                  .toString(),
              QStringLiteral("502x10"));
}

// A stored voucher saved again, with another price typed, leaves the goods card's prices alone;
// the first save of a new one set them.
TEST_F(StockVoucherSaveTest, AStoredVoucherSavedAgainKeepsTheGoodsPrices)
{
    SessionInfo[lrAllowNegative] = 1;
    struct Case
    {
        int command;
        int column;          // the price typed on the stored voucher
        const char *firstSet; // the card's prices after the new voucher's save
    };
    const Case cases[] = {{48, scPrice, "4321/1500"}, {49, scQty, "1000/1500"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        Exec(QStringLiteral("UPDATE tblinventory SET PURCHASEPRICE = 1000, SALEPRICE = 1500 WHERE ID = 503"));
        auto fresh = open(c.command);
        header(*fresh, 2, c.command == 48 ? kSupplier : kCustomer);
        item(*fresh, 1, kFifo2);
        if (c.command == 48)
            type(*fresh, scPrice, 1, QStringLiteral("4321"));
        save(*fresh);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        const qint64 voucher = lastVoucher();
        const QString prices = QStringLiteral("SELECT CONCAT(ROUND(PURCHASEPRICE), '/', ROUND(SALEPRICE)) FROM tblinventory WHERE ID = 503");
        EXPECT_EQ(Scalar(prices).toString(), QString::fromLatin1(c.firstSet));

        // Someone sets the card's prices; the stored voucher is then saved again.
        Exec(QStringLiteral("UPDATE tblinventory SET PURCHASEPRICE = 2222, SALEPRICE = 3333 WHERE ID = 503"));
        auto stored = open(c.command, voucher);
        type(*stored, c.column, 1, QStringLiteral("7"));
        save(*stored);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(%1) FROM tblstockreceive WHERE INVOICEHEADER_ID=%2")
                             .arg(c.column == scPrice ? QStringLiteral("ITEMSAMOUNT") : QStringLiteral("QTY"))
                             .arg(voucher))
                      .toInt(),
                  7)
            << "the stored voucher was saved";
        EXPECT_EQ(Scalar(prices).toString(), QStringLiteral("2222/3333"));
    }
}

// A line's date and its expiry are shown in the program's date format and read back in it: a
// stock voucher opened and saved unchanged keeps 2026-03-01 and 2027-03-14 under every format the
// settings card accepts.
TEST_F(StockVoucherSaveTest, LineDatesOpenedAndSavedUnchangedStayUnderEveryDateFormat)
{
    qortest::DateFormatScope dateFormat;
    auto fresh = open(48);
    header(*fresh, 2, kSupplier);
    item(*fresh, 1, kFifo2);
    type(*fresh, scQty, 1, QStringLiteral("5"));
    save(*fresh);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 voucher = lastVoucher();
    Exec(QStringLiteral("UPDATE tblstockreceive SET BILLDATE = '2026-03-01', EXPIREDDATE = '2027-03-14' WHERE INVOICEHEADER_ID = %1")
             .arg(voucher));
    const QString storedDates = QStringLiteral("SELECT CONCAT_WS('/', IFNULL(DATE(BILLDATE), 'NULL'), IFNULL(DATE(EXPIREDDATE), 'NULL'))"
                                          " FROM tblstockreceive WHERE INVOICEHEADER_ID = %1")
                               .arg(voucher);
    for (const auto &c : qortest::kLineDateFormats) {
        SCOPED_TRACE(c.format);
        dateFormat.Use(c.format);
        auto stored = open(48, voucher);
        EXPECT_EQ(stored->grdTK->Cells(scBillDate, 1), QString::fromLatin1(c.line));
        EXPECT_EQ(stored->grdTK->Cells(scExpiredDate, 1), QString::fromLatin1(c.expiry));
        stored->grdTK->SetIsDirty(true);
        save(*stored);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(Scalar(storedDates).toString(), QStringLiteral("2026-03-01/2027-03-14"));
    }
}

// A clerk without the right to add vouchers (on a new one) or to change them (on a stored one) is
// refused through the save key, the record button and the print button's record-and-print, with
// the rights message, and nothing is written.
TEST_F(StockVoucherSaveTest, AClerkWithoutTheRightIsRefusedThroughEveryKeyAndButton)
{
    const qint64 stored = receiveMilk();
    printOnSaving(1, 1);
    int printed = 0;
    const TStockVoucherPrinter previous = SetStockVoucherPrinter([&](const TQorReportVars &) { ++printed; });
    enum Way { Key, RecordButton, PrintButton };
    struct Case
    {
        const char *name;
        qint64 voucher;
        Way way;
    };
    const Case cases[] = {{"new, save key", 0, Key},
                          {"new, record button", 0, RecordButton},
                          {"stored, save key", stored, Key},
                          {"stored, record button", stored, RecordButton},
                          {"stored, print button: record then print", stored, PrintButton}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sink.clear();
        printed = 0;
        TQorCardDetails d = details(48);
        // The rights as the command dispatcher hands them, read for this command.
        d.RightDetails.CommandInfo = d.CommandInfo;
        // The clerk lacks the right that the save needs, and may not approve.
        (c.voucher > 0 ? d.RightDetails.EDIT : d.RightDetails.INSERT) = false;
        d.RightDetails.APPROVAL = false;
        auto form = std::make_unique<TfrmStockReceive>();
        form->construct(nullptr, &cnn(), nullptr, d, c.voucher > 0, c.voucher);
        if (c.voucher == 0) {
            header(*form, 4, kSupplier);
            item(*form, 1, kFifo2);
        } else {
            type(*form, scQty, 1, QStringLiteral("9"));
        }
        ASSERT_TRUE(form->InvoiceRecord()->RecordButton()->isEnabled()) << "the change enables saving";
        const QString before = savedRows();
        switch (c.way) {
        case Key:
            form->show();
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            QTest::keyClick(form->edtCODEDOC, Qt::Key_Return, Qt::ControlModifier);
            break;
        case RecordButton:
            save(*form);
            break;
        case PrintButton:
            sink.answer(6); // Yes, save the changes first
            form->InvoiceButtons()->Button(ibtPrint)->click();
            break;
        }
        QStringList expected{kNoRight};
        if (c.way == PrintButton)
            expected.prepend(QStringLiteral("Bạn có muốn lưu những thay đổi không?"));
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(savedRows(), before);
        EXPECT_EQ(printed, c.way == PrintButton ? 1 : 0) << "only the stored voucher as it was is printed";
    }
    SetStockVoucherPrinter(previous);
    printNothingOnSaving();
}

// A transfer between two stores saved, reopened and saved again: the issue side stores its lines
// against the issuing store, the receipt side against the receiving one, a removed line goes even
// when another line holds the same goods, a line's note comes back, and the loss quantity comes
// off the line's amount.
TEST_F(StockVoucherSaveTest, TransferLinesComeBackFromTheDatabaseAsTyped)
{
    SessionInfo[lrAllowNegative] = 1;
    const QString note = QStringLiteral("Giao tận nơi \"kho 2\" O'Brien");
    struct Case
    {
        const char *name;
        int command;
        int type;
        std::function<void(TfrmStockReceive &)> typeLines;
        std::function<void(TfrmStockReceive &)> edit; // on the reopened voucher
        QStringList rows;    // "item store/issuing-store qty loss note", in line order
        QString amounts;     // the lines' amounts where the case fixes them
        QString header;      // the header's STOCK_ID/STOCKISSUE_ID
    };
    const auto retypeFirstQty = [this](TfrmStockReceive &f) {
        type(f, scQty, 1, QString::number(f.grdTK->Floats(scQty, 1)));
    };
    const Case cases[] = {
        {"the issue side of a transfer", 100, 10,
         [this](TfrmStockReceive &f) {
             item(f, 1, kFifo2);
             type(f, scQty, 1, QStringLiteral("3"));
         },
         retypeFirstQty, {QStringLiteral("503 501/502 3 0 -")}, QString(), QStringLiteral("501/502")},
        {"the receipt side of a transfer, with a loss", 98, 15,
         [this](TfrmStockReceive &f) {
             item(f, 1, kFifo2);
             type(f, scQtyLoss, 1, QStringLiteral("1"));
             type(f, scQty, 1, QStringLiteral("3"));
             type(f, scPrice, 1, QStringLiteral("1000"));
             // 1 000 a piece on 3 pieces less the one lost.
             EXPECT_DOUBLE_EQ(f.grdTK->Floats(scAmount, 1), 2000);
         },
         // Saved, the goods move at what they cost in the store they leave, which never held
         // them: 0, whatever price was typed.
         retypeFirstQty, {QStringLiteral("503 501/502 3 1 -")}, QStringLiteral("0"), QStringLiteral("501/502")},
        {"a removed line of goods that another line also holds", 100, 10,
         [this](TfrmStockReceive &f) {
             item(f, 1, kFifo2);
             type(f, scQty, 1, QStringLiteral("2"));
             item(f, 2, kFifo2);
             type(f, scQty, 2, QStringLiteral("5"));
             item(f, 3, kFifo3);
         },
         [this](TfrmStockReceive &f) {
             f.grdTK->GotoCell(scItem, 1);
             sink.answer(6);
             f.RemoveRow->click();
             sink.clear();
         },
         {QStringLiteral("503 501/502 5 0 -"), QStringLiteral("504 501/502 1 0 -")}, QString(), QStringLiteral("501/502")},
        {"a line's note", 100, 10,
         [this, note](TfrmStockReceive &f) {
             item(f, 1, kFifo3);
             type(f, scNote, 1, note);
         },
         [this, note](TfrmStockReceive &f) {
             EXPECT_EQ(f.grdTK->Cells(scNote, 1), note) << "the note is shown again";
             type(f, scQty, 1, QStringLiteral("1"));
         },
         {QStringLiteral("504 501/502 1 0 ") + note}, QString(), QStringLiteral("501/502")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sink.clear();
        auto fresh = open(c.command);
        fresh->cbbInvoiceType->SQLLookup()->SetID(c.type);
        ASSERT_EQ(fresh->TransTypeID, c.type);
        header(*fresh, 5, 0);
        fresh->ebtStockIssue->SQLLookup()->SetID(kStore2);
        c.typeLines(*fresh);
        save(*fresh);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        const qint64 voucher = lastVoucher();
        {
            auto stored = open(c.command, voucher);
            ASSERT_EQ(stored->TransTypeID, c.type);
            c.edit(*stored);
            save(*stored);
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(STOCK_ID, '/', STOCKISSUE_ID) FROM tblinvoiceheader WHERE ID=%1").arg(voucher))
                      .toString(),
                  c.header);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', ITEM_ID, CONCAT(STOCK_ID, '/', STOCKISSUE_ID), "
                                        "ROUND(QTY, 2) + 0e0, ROUND(QTY_LOSS, 2) + 0e0, IFNULL(NOTEITEM, '-')) "
                                        "ORDER BY LINE SEPARATOR '|') FROM tblstockreceive WHERE INVOICEHEADER_ID=%1")
                             .arg(voucher))
                      .toString()
                      .split(u'|'),
                  c.rows);
        if (!c.amounts.isEmpty())
            EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ROUND(AMOUNT, 2) + 0e0 ORDER BY LINE) FROM tblstockreceive "
                                            "WHERE INVOICEHEADER_ID=%1")
                                 .arg(voucher))
                          .toString(),
                      c.amounts);
    }
}
