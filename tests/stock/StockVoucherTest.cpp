// The stock voucher over a company database made from the template: the commands that open it
// from the main window, receipts of a moving-average item bought by the box and of a
// first-in-first-out item, an issue that takes its batches and its average cost, the over-issue
// question, a stored voucher edited and the costs after it recalculated, a locked period and a
// connection lost in the middle of a save.
#include "StockFixture.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "db/QorRights.h"
#include "framework/QorFormRegistry.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorCommandDispatcher.h"
#include "shell/QorMainForm.h"
#include "shell/QorStartup.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "platform/core/QorError.h"
#include "shell/KeyTyping.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

using namespace stocktest;

namespace {

class StockVoucherTest : public StockFixture
{
};

// The rows of a voucher's lines, in line order: "item qty unitcost amount".
QStringList lines(qint64 AVoucher)
{
    QStringList out;
    auto &admin = qortest::DatabaseFixture::Admin();
    auto rows = admin.Query(QStringLiteral("SELECT ITEM_ID, QTY, LINE FROM tblstockreceive WHERE INVOICEHEADER_ID=%1 "
                                           "ORDER BY LINE")
                                .arg(AVoucher));
    for (rows->First(); !rows->Eof(); rows->Next())
        out << QStringLiteral("%1x%2#%3")
                   .arg(rows->Fields(0).AsInteger())
                   .arg(rows->Fields(1).AsFloat())
                   .arg(rows->Fields(2).AsInteger());
    return out;
}

} // namespace

// The menu's stock commands list their vouchers; a voucher of the command opens with the card
// class of the command (as the list's New does), as a tab of the main window.
TEST_F(StockVoucherTest, EachStockCommandOpensItsVoucherAsATab)
{
    RegisterProgramForms();
    RegisterStockForms();
    TfrmMain main;
    main.SetConnection(&cnn());
    main.resize(1200, 760);
    struct Case
    {
        int command;
        int type;
        bool receipt;
        const char *caption;
    };
    const Case cases[] = {{48, 1, true, "NHẬP KHO - MUA"},   {49, 4, false, "XUẤT KHO - BÁN"},
                          {98, 2, true, "NHẬP KHO NỘI BỘ"},  {99, 3, false, "HÀNG MUA TRẢ LẠI"},
                          {100, 5, false, "XUẤT KHO NỘI BỘ"}, {101, 6, true, "HÀNG XUẤT TRẢ LẠI"},
                          {169, 27, false, "XUẤT HAO HỤT"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        TQorCommandInfo command;
        command.ID = command.COMMAND_ID = c.command;
        TQorCardDetails d = CommandCardDetails(command);
        d.TABLENAME = QStringLiteral("tblinvoiceheader");
        d.UserDetails = UserDetails;
        ASSERT_TRUE(GetCommandRights(&cnn(), UserDetails.UserID, c.command, d.RightDetails));
        const TQorFormClass cls = GetFormCardClass(d);
        ASSERT_EQ(cls, &TfrmStockReceive::staticMetaObject);
        auto *form = qobject_cast<TfrmStockReceive *>(CreateForm(cls));
        ASSERT_TRUE(form);
        form->construct(nullptr, d, &cnn());
        ASSERT_TRUE(main.AddMDIForm(form, c.command, 0));
        EXPECT_EQ(main.FindTabForm(c.command), form);
        EXPECT_EQ(form->FirstCaption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->TransTypeID, c.type);
        EXPECT_EQ(form->IsStockRecevie(), c.receipt);
        EXPECT_EQ(form->windowTitle(), c.receipt ? QStringLiteral("PHIẾU NHẬP") : QStringLiteral("PHIẾU XUẤT"));
        EXPECT_EQ(form->lblObject->text(), c.receipt ? QStringLiteral("Nhà cung cấp:") : QStringLiteral("Xuất cho:"));
        EXPECT_EQ(form->edtCODE->text(), QStringLiteral("#AutoCode"));
    }
    EXPECT_EQ(main.TabCount(), 7);
    // Internal receipts and issues name no object; the others ask for one.
    EXPECT_TRUE(qobject_cast<TfrmStockReceive *>(main.FindTabForm(98))->pnlObject->isHidden());
    EXPECT_TRUE(qobject_cast<TfrmStockReceive *>(main.FindTabForm(100))->pnlObject->isHidden());
    EXPECT_FALSE(qobject_cast<TfrmStockReceive *>(main.FindTabForm(49))->pnlObject->isHidden());
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
}

TEST_F(StockVoucherTest, ReceiptsThenAnIssueThenAStoredReceiptEdited)
{
    const QString kOverIssue = QStringLiteral(
        "Bạn đã xuất vượt số tồn kho là: 2 Cái\r\nNếu bạn vẫn muốn thực hiện, giá vốn của bạn có thể bị sai và bạn cần "
        "làm phiếu nhập kho bổ sung với ngày nhập phải <= ngày xuất kho của chứng từ này.\r\n(*) Bạn phải nhập số lượng "
        "<= số tồn.");

    // First receipt: 2 boxes of 12 at 4 800 a box (400 a piece), 4 pieces at 100 000.
    auto receipt = open(48);
    header(*receipt, 1, kSupplier);
    EXPECT_EQ(receipt->memOBJECTNAME->toPlainText(), QStringLiteral("Công ty Tâm Đạt"));
    item(*receipt, 1, kAverage);
    EXPECT_EQ(receipt->grdTK->Cells(scUnit, 1), QStringLiteral("Hộp")) << "a receipt takes the purchase unit";
    EXPECT_EQ(receipt->grdTK->Cells(scQty, 1), QStringLiteral("1"));
    type(*receipt, scQty, 1, QStringLiteral("2"));
    item(*receipt, 2, kFifo);
    type(*receipt, scQty, 2, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(receipt->grdTK->Floats(scAmount, 1), 9600);
    EXPECT_DOUBLE_EQ(receipt->grdTK->Floats(scAmount, 2), 400000);
    EXPECT_DOUBLE_EQ(receipt->edtTotal->FloatValue(), 409600);
    save(*receipt);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 r1 = lastVoucher();
    EXPECT_EQ(receipt->edtCODE->text(), QStringLiteral("#AutoCode")) << "the form starts the next voucher";
    const QString code1 = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID=%1").arg(r1)).toString();
    EXPECT_FALSE(code1.isEmpty());
    // The supplier's name became the description when it was chosen.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblinvoiceheader WHERE ID=%1").arg(r1)).toString(),
              QStringLiteral("Công ty Tâm Đạt"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', TRANSTYPE_ID, SCREENTYPE_ID, OBJECTTYPE_ID, OBJECT_ID, STOCK_ID, "
                                    "STOCKISSUE_ID, ITEMSAMOUNT, PERIOD_ID, COMPANY_ID, USER_ID, VERSION, STATUS_ID) FROM "
                                    "tblinvoiceheader WHERE ID=%1")
                         .arg(r1))
                  .toString(),
              QStringLiteral("1/2/2/501/501/501/409600.0000/%1/1/%2/1/1").arg(CurrentPeriodID).arg(UserDetails.UserID));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoicestatus WHERE INVOICEHEADER_ID=%1").arg(r1)).toInt(), 1);
    EXPECT_EQ(lines(r1), (QStringList{QStringLiteral("501x2#1"), QStringLiteral("502x4#2")}));
    // The first receipt of the average item ever: 24 pieces at 4 800 / 12.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT QTY_BALANCE FROM tblstockreceive WHERE INVOICEHEADER_ID=%1 AND ITEM_ID=501").arg(r1)), 24);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT COST_BALANCE FROM tblstockreceive WHERE INVOICEHEADER_ID=%1 AND ITEM_ID=501").arg(r1)), 400);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', UNIT_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, STOCK_ID, UNITCOST, "
                                    "AMOUNT) FROM tblstockreceive WHERE INVOICEHEADER_ID=%1 AND ITEM_ID=501")
                         .arg(r1))
                  .toString(),
              QStringLiteral("502/6/4/501/4800.000000000/9600.0000")); // Dr 1561 (6) / Cr 331 (4): owed to the supplier

    // Second receipt: 10 boxes at 5 000 on top of 24 pieces at 400; 6 pieces at 120 000; 5 of a
    // third item.
    header(*receipt, 2, kSupplier);
    item(*receipt, 1, kAverage);
    EXPECT_DOUBLE_EQ(receipt->grdTK->Floats(scUnitCost, 1), 400 * 12) << "the current average cost of a box";
    type(*receipt, scQty, 1, QStringLiteral("10"));
    type(*receipt, scPrice, 1, QStringLiteral("5000"));
    item(*receipt, 2, kFifo);
    type(*receipt, scQty, 2, QStringLiteral("6"));
    type(*receipt, scPrice, 2, QStringLiteral("120000"));
    item(*receipt, 3, kFifo2);
    type(*receipt, scQty, 3, QStringLiteral("5"));
    save(*receipt);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 r2 = lastVoucher();
    EXPECT_EQ(lines(r2), (QStringList{QStringLiteral("501x10#1"), QStringLiteral("502x6#2"), QStringLiteral("503x5#3")}));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT QTY_BALANCE FROM tblstockreceive WHERE INVOICEHEADER_ID=%1 AND ITEM_ID=501").arg(r2)), 144);
    const double average = (5000.0 * 10 + 24 * 400) / 144;
    EXPECT_NEAR(value(QStringLiteral("SELECT COST_BALANCE FROM tblstockreceive WHERE INVOICEHEADER_ID=%1 AND ITEM_ID=501").arg(r2)),
                average, 1e-6);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT PURCHASEPRICE FROM tblinventory WHERE ID=502")), 120000);

    // Reopened, the stored receipt shows the same lines.
    {
        auto stored = open(48, r2);
        EXPECT_EQ(stored->TransTypeID, 1);
        EXPECT_EQ(stored->grdTK->Cells(scItem, 1), QStringLiteral("BB01"));
        EXPECT_EQ(stored->grdTK->Cells(scUnit, 1), QStringLiteral("Hộp"));
        EXPECT_DOUBLE_EQ(stored->grdTK->Floats(scQty, 1), 10);
        EXPECT_EQ(stored->grdTK->Cells(scItem, 2), QStringLiteral("SM01"));
        EXPECT_EQ(stored->grdTK->Cells(scItem, 3), QStringLiteral("TR01"));
        EXPECT_EQ(stored->grdTK->Cells(scItem, 4), QString());
        EXPECT_EQ(stored->grdTK->Cells(scItem, 0), QStringLiteral("MÃ HÀNG[3]"));
        EXPECT_DOUBLE_EQ(stored->edtTotal->FloatValue(), 50000 + 720000 + 5000);
        EXPECT_EQ(stored->ebtOBJECT_ID->SQLLookup()->ID(), kSupplier);
    }

    // An issue: 12 pieces of the first-in-first-out item are 2 more than the 10 in stock.
    auto issue = open(49);
    header(*issue, 3, kCustomer);
    item(*issue, 1, kFifo);
    EXPECT_EQ(issue->CellComment(scItem, 1), QStringLiteral("Tồn kho là: 10"));
    sink.answer(2); // Cancel
    issue->grdTK->HideInplaceEdit();
    issue->grdTK->SetCells(scQty, 1, QStringLiteral("12"));
    EXPECT_FALSE(issue->EditCellDone(issue->grdTK, scQty, 1, false, true));
    ASSERT_EQ(texts(), QStringList{kOverIssue});
    EXPECT_EQ(sink.last().flags & 0xF, 5u) << "Retry and Cancel";
    sink.clear();
    type(*issue, scQty, 1, QStringLiteral("10"));
    EXPECT_TRUE(texts().isEmpty());
    // The batches of 4 at 100 000 and 6 at 120 000 cover it: 112 000 a piece.
    EXPECT_DOUBLE_EQ(issue->grdTK->Floats(scUnitCost, 1), 112000);
    item(*issue, 2, kAverage);
    EXPECT_EQ(issue->grdTK->Cells(scUnit, 2), QStringLiteral("Cái")) << "an issue takes the sale unit";
    type(*issue, scQty, 2, QStringLiteral("30"));
    EXPECT_NEAR(issue->grdTK->Floats(scUnitCost, 2), average, 1e-6);
    EXPECT_NEAR(issue->grdTK->Floats(scAmount, 2), 30 * average, 1e-4);
    screenshot(*issue, QStringLiteral("stock-issue-voucher.png"));
    save(*issue);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 i1 = lastVoucher();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', TRANSTYPE_ID, SCREENTYPE_ID, OBJECTTYPE_ID, OBJECT_ID) FROM "
                                    "tblinvoiceheader WHERE ID=%1")
                         .arg(i1))
                  .toString(),
              QStringLiteral("4/6/1/501"));
    const qint64 fifoLine = Scalar(QStringLiteral("SELECT ID FROM tblstockreceive WHERE INVOICEHEADER_ID=%1 AND ITEM_ID=502").arg(i1)).toLongLong();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(FROM_INVOICEHEADER_ID, ':', ROUND(QTY), '@', ROUND(UNITCOST)) ORDER BY "
                                    "FROM_INVOICEHEADER_ID) FROM tblcositems WHERE STOCKRECEIVE_ID=%1")
                         .arg(fifoLine))
                  .toString(),
              QStringLiteral("%1:4@100000,%2:6@120000").arg(r1).arg(r2));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT AMOUNT FROM tblstockreceive WHERE ID=%1").arg(fifoLine)), 1120000);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT UNITCOST FROM tblstockreceive WHERE ID=%1").arg(fifoLine)), 112000);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', DEBITACCOUNT_ID, CREDITACCOUNT_ID, STOCK_ID) FROM tblstockreceive "
                                    "WHERE ID=%1")
                         .arg(fifoLine))
                  .toString(),
              QStringLiteral("10/6/501"));
    const QString averageLine = QStringLiteral("FROM tblstockreceive WHERE INVOICEHEADER_ID=%1 AND ITEM_ID=501").arg(i1);
    EXPECT_NEAR(value(QStringLiteral("SELECT AMOUNT ") + averageLine), 30 * average, 1e-3);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT QTY_BALANCE ") + averageLine), 114);
    EXPECT_NEAR(value(QStringLiteral("SELECT COST_BALANCE ") + averageLine), average, 1e-6);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SALEPRICE FROM tblinventory WHERE ID=502")), 150000);

    // The second receipt edited: its average line removed, the third item replaced by a fourth,
    // the first-in-first-out line untouched.
    const qint64 keptLine = Scalar(QStringLiteral("SELECT ID FROM tblstockreceive WHERE INVOICEHEADER_ID=%1 AND ITEM_ID=502").arg(r2)).toLongLong();
    {
        auto stored = open(48, r2);
        stored->grdTK->GotoCell(scItem, 1);
        sink.answer(6); // Yes, remove the line
        stored->RemoveRow->click();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn có muốn xóa dòng hàng không?")});
        sink.clear();
        EXPECT_EQ(stored->grdTK->Cells(scItem, 1), QStringLiteral("SM01"));
        item(*stored, 2, kFifo3);
        save(*stored);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    EXPECT_EQ(lines(r2), (QStringList{QStringLiteral("502x6#1"), QStringLiteral("504x5#2")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ID FROM tblstockreceive WHERE INVOICEHEADER_ID=%1 AND ITEM_ID=502").arg(r2)).toLongLong(),
              keptLine);
    // The later issue of the average item now has only the first receipt's 24 at 400 behind it.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT UNITCOST ") + averageLine), 400);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT AMOUNT ") + averageLine), 12000);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT QTY_BALANCE ") + averageLine), -6);
    // Its first-in-first-out line still takes the same batches.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(FROM_INVOICEHEADER_ID, ':', ROUND(QTY)) ORDER BY "
                                    "FROM_INVOICEHEADER_ID) FROM tblcositems WHERE STOCKRECEIVE_ID=%1")
                         .arg(fifoLine))
                  .toString(),
              QStringLiteral("%1:4,%2:6").arg(r1).arg(r2));
}

TEST_F(StockVoucherTest, ALockedPeriodRefusesTheSaveAndWritesNothing)
{
    const qint64 before = lastVoucher();
    auto receipt = open(48);
    header(*receipt, 1, kSupplier);
    item(*receipt, 1, kFifo2);
    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1").arg(CurrentPeriodID));
    save(*receipt);
    // A new voucher is refused by the voucher's own check, which names the period.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Kỳ \"%1\" đã bị khóa, bạn không thể ghi sổ được. Để ghi sổ được, bạn "
                                                  "cần liên hệ với người quản trị hệ thống để mở khóa cho kỳ này.")
                                       .arg(SessionInfo[lrPeriodName].toString())});
    EXPECT_EQ(lastVoucher(), before);
    EXPECT_EQ(receipt->grdTK->Cells(scItem, 1), QStringLiteral("TR01")) << "the voucher stays as typed";
}

namespace {

// A stock voucher whose connection is cut by the server just before its second line is written.
class CutVoucher : public TfrmStockReceive
{
public:
    qint64 ConnectionID = 0;
    void DoChangeDetailSQL(int, int ARow, QString &) override
    {
        if (ARow == 2)
            qortest::DatabaseFixture::Exec(QStringLiteral("KILL CONNECTION %1").arg(ConnectionID));
    }
};

} // namespace

TEST_F(StockVoucherTest, AConnectionCutInTheMiddleOfASaveLeavesNothingHalfSaved)
{
    auto own = qortest::OpenQorConnection(Params());
    const QString marker = QStringLiteral("Phiếu bị cắt giữa chừng");
    auto receipt = open<CutVoucher>(48, 0, own.get());
    receipt->ConnectionID = GetSqlValue(*own, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    header(*receipt, 1, kSupplier);
    item(*receipt, 1, kFifo2);
    item(*receipt, 2, kFifo3);
    receipt->memNAME->setPlainText(marker);
    const int linesBefore = Scalar(QStringLiteral("SELECT COUNT(*) FROM tblstockreceive")).toInt();
    save(*receipt);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().flags & 0xF0, 16u) << "an error";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE NAME='%1'").arg(marker)).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblstockreceive")).toInt(), linesBefore);
    EXPECT_EQ(receipt->edtCODE->text(), QStringLiteral("#AutoCode")) << "the voucher stays new";
    EXPECT_EQ(receipt->grdTK->Cells(scItem, 2), QStringLiteral("CF01"));
}

TEST_F(StockVoucherTest, RecordAndPrintPrintsAfterTheCommitAndAFailedPrintKeepsTheVoucher)
{
    printOnSaving(1, 2);
    QList<TQorReportVars> printed;
    {
        PrintCatcher prints(QStringLiteral("Máy in không sẵn sàng."));
        auto receipt = open(48);
        header(*receipt, 1, 0);
        receipt->chbSearchInCard->setChecked(false);
        receipt->memOBJECTNAME->setPlainText(QStringLiteral("Khách lẻ"));
        EXPECT_EQ(receipt->memNAME->toPlainText(), QStringLiteral("Phiếu nhập")) << "no number to show yet";
        item(*receipt, 1, kFifo3);
        // Not yet saved: nothing is printed, and the clerk is told why.
        receipt->PrintFromMenu(apPrint);
        EXPECT_TRUE(prints.printed.isEmpty());
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Chương trình chỉ in chứng từ đã ghi sổ.")});
        sink.clear();
        save(*receipt);
        printed = prints.printed;
        EXPECT_TRUE(prints.stored) << "the voucher is stored before it prints";
    }
    printNothingOnSaving();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].Copies, 2);
    EXPECT_TRUE(printed[0].ActionPrint.Contains(apPrint));
    EXPECT_EQ(printed[0].TransTypeID, 1);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Máy in không sẵn sàng.")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblstockreceive WHERE INVOICEHEADER_ID=%1").arg(printed[0].InvoiceID)).toInt(), 1);
    // A free-typed object is stored as a name alone; the description carries the drawn number.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', IFNULL(OBJECT_ID, 'NULL'), OBJECTNAME, NAME = CONCAT('Phiếu nhập Số: [', "
                                    "CODE, ']')) FROM tblinvoiceheader WHERE ID=%1")
                         .arg(printed[0].InvoiceID))
                  .toString(),
              QStringLiteral("NULL/Khách lẻ/1"));
}

TEST(StockVoucherDescription, FollowsTheNumberWithoutGrowing)
{
    struct Case
    {
        const char *current;
        const char *number;
        bool isNew;
        const char *expected;
    };
    const Case cases[] = {
        {"Phiếu nhập Số: [#AutoCode]", "#AutoCode", true, "Phiếu nhập"},
        {"", "PN000012", true, "Phiếu nhập Số: [PN000012]"},
        {"Nhập hàng của O'Brien", "PN000012", true, "Phiếu nhập Số: [PN000012]"},
        {"Nhập hàng Số: [PN000012]", "PN000013", false, "Nhập hàng Số: [PN000013]"},
        {"Nhập hàng tháng 3", "PN000013", false, "Nhập hàng tháng 3 Số: [PN000013]"},
        {"Nhập hàng tháng 3", "#autocode", false, "Nhập hàng tháng 3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VoucherDescription(QStringLiteral("Phiếu nhập"), QString::fromUtf8(c.current), QString::fromUtf8(c.number), c.isNew),
                  QString::fromUtf8(c.expected))
            << c.current << " / " << c.number;

    // Saved with the number drawn (PN000014): the preset names it, a text of the user's stays his.
    const struct
    {
        const char *current;
        const char *typed;
        const char *expected;
    } saved[] = {
        {"Phiếu nhập", "#AutoCode", "Phiếu nhập Số: [PN000014]"},
        {"Nhập hàng tháng 3", "#AutoCode", "Nhập hàng tháng 3"},
        {"Nhập theo phiếu #autocode", "#AutoCode", "Nhập theo phiếu PN000014"},
        {"Phiếu nhập", "PN000014", "Phiếu nhập"},
    };
    for (const auto &c : saved)
        EXPECT_EQ(SavedVoucherDescription(QStringLiteral("Phiếu nhập"), QString::fromUtf8(c.current), QString::fromUtf8(c.typed),
                                          QStringLiteral("PN000014")),
                  QString::fromUtf8(c.expected))
            << c.current << " / " << c.typed;
}

TEST_F(StockVoucherTest, AnOverIssuedLineIsAskedAgainOnSavingAndNothingIsWritten)
{
    const qint64 before = lastVoucher();
    auto issue = open(49);
    header(*issue, 4, kCustomer);
    item(*issue, 1, kNoStock);
    EXPECT_EQ(issue->CellComment(scItem, 1),
              QStringLiteral("Tồn kho là: 0\r\nSố lượng Tồn kho phụ thuộc vào việc chọn Kho và Ngày CT."));
    // Leaving the quantity cell with its first 1 already over-issues.
    sink.answer(2); // Cancel
    issue->grdTK->HideInplaceEdit();
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Bạn đã xuất vượt số tồn kho là: 1 Cái")));
    sink.clear();
    sink.answer(2); // Cancel: the quantity stays as typed
    issue->grdTK->SetCells(scQty, 1, QStringLiteral("3"));
    EXPECT_FALSE(issue->EditCellDone(issue->grdTK, scQty, 1, false, true));
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Bạn đã xuất vượt số tồn kho là: 3 Cái")));
    sink.clear();
    sink.answer(2);
    save(*issue);
    ASSERT_EQ(sink.shown().size(), 1) << texts().join(u'|').toStdString();
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Bạn đã xuất vượt số tồn kho là: 3 Cái")));
    EXPECT_EQ(lastVoucher(), before);
}

TEST_F(StockVoucherTest, TheVoucherTypeDecidesWhichHeaderBoxesAreAskedFor)
{
    struct Case
    {
        int command;
        int type;
        bool objectShown;
        bool secondStore;
    };
    const Case cases[] = {{49, 4, true, false}, {49, 10, false, true}, {48, 15, false, true},
                          {48, 2, false, false}, {48, 6, true, false}, {49, 3, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        auto form = open(c.command);
        form->cbbInvoiceType->SQLLookup()->SetID(c.type);
        EXPECT_EQ(form->TransTypeID, c.type);
        EXPECT_EQ(form->pnlObject->isHidden(), !c.objectShown);
        EXPECT_EQ(form->ebtStockIssue->isHidden(), !c.secondStore);
        EXPECT_EQ(form->ebtStockIssue->AllowEmpty(), !c.secondStore);
        EXPECT_EQ(form->ebtOBJECT_ID->AllowEmpty(), !c.objectShown);
        // Purchases and their returns name a supplier; every other voucher a customer.
        EXPECT_EQ(form->ebtOBJECT_ID->SQLLookup()->CardType(), c.type == 1 || c.type == 3 ? ctSupplier : ctCustomer);
    }
}

// Goods received from inside the firm are credited to the account the user names: the line
// proposes the goods' stock account to debit and nothing to credit, and a save without it names
// the goods and writes nothing. A purchase receipt of the same goods still proposes both: the
// debt to the supplier (331), never the cost of sales; goods brought back credit 632 as before.
TEST_F(StockVoucherTest, AnInternalReceiptAsksForTheAccountItCredits)
{
    constexpr int kInternalPayable = 14; // 3368
    {
        auto purchase = open(48);
        header(*purchase, 1, kSupplier);
        item(*purchase, 1, kFifo);
        EXPECT_EQ(purchase->grdTK->Cells(scDebit, 1), QStringLiteral("1561"));
        EXPECT_EQ(purchase->grdTK->Cells(scCredit, 1), QStringLiteral("331"));
        auto broughtBack = open(101);
        header(*broughtBack, 1, 0);
        item(*broughtBack, 1, kFifo);
        EXPECT_EQ(broughtBack->TransTypeID, 6);
        EXPECT_EQ(broughtBack->grdTK->Cells(scCredit, 1), QStringLiteral("632"));
    }
    auto receipt = open(98);
    receipt->show();
    EXPECT_EQ(receipt->TransTypeID, 2);
    EXPECT_GT(receipt->grdTK->columnWidth(scCredit), 0) << "the column to name it in is shown";
    // The description never shows the number still to be drawn; the save writes the drawn one.
    EXPECT_EQ(receipt->memNAME->toPlainText(), QStringLiteral("Phiếu nhập"));
    header(*receipt, 1, 0);
    item(*receipt, 1, kFifo);
    type(*receipt, scQty, 1, QStringLiteral("3"));
    type(*receipt, scPrice, 1, QStringLiteral("90000"));
    EXPECT_EQ(receipt->grdTK->Cells(scDebit, 1), QStringLiteral("1561"));
    EXPECT_EQ(receipt->grdTK->Cells(scCredit, 1), QString());
    const qint64 before = lastVoucher();
    save(*receipt);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Thiếu thông tin tài khoản tại mã hàng \"SM01\".")});
    EXPECT_EQ(lastVoucher(), before);
    sink.clear();
    receipt->grdTK->SetCellCardDetailsID(scCredit, 1, receipt->edlCreat, kInternalPayable);
    receipt->grdTK->EditCellDone(scCredit, 1);
    save(*receipt);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('/', DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY, AMOUNT) FROM tblstockreceive "
                                    "WHERE INVOICEHEADER_ID=%1")
                         .arg(lastVoucher()))
                  .toString(),
              QStringLiteral("6/14/3.000000000/270000.0000")); // 3 x 90,000
    EXPECT_EQ(receipt->memNAME->toPlainText(), QStringLiteral("Phiếu nhập")) << "the next voucher starts clean";
}

// Text typed into the voucher stops at the width of the column it is saved to: the header's
// document code at 25 characters, a line's description at 255; the voucher then saves whole.
TEST_F(StockVoucherTest, TypedTextStopsAtTheWidthOfItsColumn)
{
    auto receipt = open(48);
    receipt->show();
    header(*receipt, 1, kSupplier);
    shelltest::typeText(receipt->edtCODEDOC, QString(30, u'Đ'));
    EXPECT_EQ(receipt->edtCODEDOC->text(), QString(25, u'Đ'));
    item(*receipt, 1, kAverage);
    receipt->grdTK->EditCell(scName, 1);
    ASSERT_TRUE(receipt->grdTK->EditMode()) << "the line's description opens its editor";
    // The cell's editor is the one the grid shows over the cell, holding its text.
    QLineEdit *editor = nullptr;
    for (QLineEdit *open : receipt->grdTK->viewport()->findChildren<QLineEdit *>())
        if (open->isVisible() && open->text() == receipt->grdTK->Cells(scName, 1))
            editor = open;
    ASSERT_NE(editor, nullptr);
    editor->clear();
    shelltest::typeText(editor, QString(260, u'ữ'));
    receipt->grdTK->HideInplaceEdit();
    EXPECT_EQ(receipt->grdTK->Cells(scName, 1), QString(255, u'ữ'));
    save(*receipt);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 voucher = lastVoucher();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CODEDOC FROM tblinvoiceheader WHERE ID=%1").arg(voucher)).toString(), QString(25, u'Đ'));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblstockreceive WHERE INVOICEHEADER_ID=%1").arg(voucher)).toString(),
              QString(255, u'ữ'));
}
