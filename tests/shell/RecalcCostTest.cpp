// The cost recalculation card over the template database behind a main window: a chosen stock's
// goods recalculated (moving average and first in first out, costs counted by hand), another
// stock's left as they were, the issue voucher's total rewritten; the main window's commands
// disabled and the progress shown while it runs; closing the program during the run asks, and
// a Yes stops the run with nothing written; the date rules; the costing-method change.
#include "ShellCardFixture.h"

#include "framework/QorRecordFrame.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorRadioGroup.h"
#include "controls/QorSQLLookup.h"
#include "platform/ui/MessageSink.h"
#include "shell/QorRecalcCost.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStatusProgressPanel.h"
#include "util/QorDecimal.h"
#include "util/QorUtilsDates.h"

#include "shell/QorLongRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

using namespace shelltest;

namespace {

class RecalcCostTest : public ShellCardFixture
{
protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        main = std::make_unique<TfrmMain>();
        main->SetConnection(cnn.get());
        main->show();
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (73, 'RC-K1', 'Kho một'), (74, 'RC-K2', 'Kho hai');"
            "INSERT INTO tblinventory (ID, CODE, NAME, COS_ID) VALUES (751, 'RC1', 'Bình quân', 1), (752, 'RC2', 'Nhập trước', 2),"
            " (753, 'RC3', 'Kho khác', 1);"
            "INSERT INTO tblinvoiceheader (ID, CODE, COMPANY_ID, PERIOD_ID, TRANSTYPE_ID, POSTEDDATE, BILLDATE, STATUS_ID,"
            " SCREENTYPE_ID, ITEMSAMOUNT) VALUES (7503, 'RC3', 1, 1, 5, '2025-01-07', '2025-01-07', 3, 6, 1),"
            " (7501, 'RC1', 1, 1, 1, '2025-01-05', '2025-01-05', 3, 2, 0), (7502, 'RC2', 1, 1, 1, '2025-01-06', '2025-01-06', 3, 2, 0);"));
        // id, voucher, item, stock, receipt, qty, cost; issues hold a stale cost of 1.
        line(75031, 7503, 751, 73, false, "5", "1");
        line(75032, 7503, 752, 73, false, "6", "1");
        line(75033, 7503, 753, 74, false, "1", "1");
        line(75011, 7501, 751, 73, true, "10", "100");
        line(75012, 7501, 752, 73, true, "4", "10");
        line(75013, 7501, 753, 74, true, "2", "50");
        line(75021, 7502, 751, 73, true, "10", "200");
        line(75022, 7502, 752, 73, true, "4", "20");
        savedMethods = Scalar(QStringLiteral("SELECT GROUP_CONCAT(ID, ':', IFNULL(COS_ID, 'NULL')) FROM tblinventory")).toString();
    }
    void TearDown() override
    {
        card.reset();
        main.reset();
        Exec(QStringLiteral("DELETE FROM tblcositems WHERE STOCKRECEIVE_ID BETWEEN 75000 AND 75999;"
                            "DELETE FROM tblinvoiceheader WHERE ID BETWEEN 7500 AND 7599;"
                            "DELETE FROM tblinventory WHERE ID BETWEEN 751 AND 753; DELETE FROM tblstock WHERE ID IN (73, 74);"
                            "UPDATE tblperiod SET ISLOCKED = 0 WHERE ID = 1"));
        ShellCardFixture::TearDown();
    }
    static void line(int id, int voucher, int item, int stock, bool receipt, const char *qty, const char *cost)
    {
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, AMOUNT2,"
                            " STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES (%1, %2, %3, 1, %4, %5, %4 * %5, %4 * %5, %6,"
                            " %7, %8)")
                 .arg(id)
                 .arg(voucher)
                 .arg(item)
                 .arg(QLatin1String(qty), QLatin1String(cost))
                 .arg(stock)
                 .arg(receipt ? 6 : 10)
                 .arg(receipt ? 4 : 6));
    }
    static QString cost(int line)
    {
        return TQorDecimal::FromVariant(Scalar(QStringLiteral("SELECT UNITCOST FROM tblstockreceive WHERE ID = %1").arg(line)))
                   .ToString()
            + u'/'
            + TQorDecimal::FromVariant(Scalar(QStringLiteral("SELECT AMOUNT FROM tblstockreceive WHERE ID = %1").arg(line)))
                  .ToString();
    }
    static QString voucherTotal()
    {
        return TQorDecimal::FromVariant(Scalar(QStringLiteral("SELECT ITEMSAMOUNT FROM tblinvoiceheader WHERE ID = 7503")))
            .ToString();
    }
    TfrmRecalcCost &openCard()
    {
        TfrmRecalcCost &c = open<TfrmRecalcCost>(123, QStringLiteral("tblcompany"), true, 0);
        c.cklStock->DoCheckAll(Qt::Unchecked, true, true);
        for (int i = 0; i < c.cklStock->Count(); ++i)
            if (c.cklStock->SQLLookup()->Items()->Record(i)->ID == 73)
                c.cklStock->SetChecked(i, true);
        c.show();
        QCoreApplication::processEvents();
        return c;
    }
    // While the run processes events: what the main window showed, and a close of the program.
    struct DuringRun
    {
        bool menusEnabled = true;
        bool navigationEnabled = true;
        QString progress;
    };
    void closeDuringRun(DuringRun &ASeen, int AAnswer)
    {
        QTimer::singleShot(0, main.get(), [this, &ASeen, AAnswer] {
            ASeen.menusEnabled = main->menuBar()->isEnabled();
            ASeen.progress = main->ProgressPanel()->Prefix();
            sink.answer(AAnswer);
            main->close();
        });
    }

    std::unique_ptr<TfrmMain> main;
    QString savedMethods;
};

TEST_F(RecalcCostTest, TheChosenStockIsRecalculatedWhileTheMainWindowWaits)
{
    TfrmRecalcCost &card = openCard();
    EXPECT_EQ(card.CardRecord()->RecordButton()->text(), QStringLiteral("Thực hiện"));
    EXPECT_EQ(card.dedPosteddate->Value(), QDate(2024, 12, 31));
    EXPECT_FALSE(card.dedPosteddate->isEnabled());

    // Closing the program during the run asks; No lets the run finish.
    DuringRun seen;
    closeDuringRun(seen, 7);
    save();
    EXPECT_FALSE(seen.menusEnabled);
    EXPECT_EQ(seen.progress, QStringLiteral("Đang thực hiện [1/1] ... "));
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->menuBar()->isEnabled());
    EXPECT_EQ(main->ProgressPanel()->Prefix(), QString());
    EXPECT_EQ(sink.last().text, QStringLiteral("Chương trình đã tính lại giá vốn thành công!"));
    // 751: 10 at 100 and 10 at 200, 5 issued at the average 150. 752 first in first out: 4 at 10
    // and 2 of the 4 at 20 make 80. 753 lies in the other stock and keeps its stale cost.
    EXPECT_EQ(cost(75031), QStringLiteral("150/750"));
    EXPECT_EQ(cost(75032), QStringLiteral("13.333333333/80"));
    EXPECT_EQ(cost(75033), QStringLiteral("1/1"));
    // The voucher's total is its issue lines' quantity × unit cost: 750 + 79.999999998 + 1, kept
    // to four decimals.
    EXPECT_EQ(voucherTotal(), QStringLiteral("831"));
}

// The success is told once the costs are committed: read from another session while the box
// shows, line 75031 already holds the average 150 over its 5 issued (750).
TEST_F(RecalcCostTest, TheSuccessIsToldOnceTheCostsAreCommitted)
{
    openCard();
    struct SeenAtTheBox : ui::MessageSink
    {
        QStringList seen;
        int show(const ui::MessageRequest &ARequest) override
        {
            seen << ARequest.text + QStringLiteral(" | ") + cost(75031);
            return 1;
        }
    } atTheBox;
    {
        ui::ScopedMessageSink inUse{atTheBox};
        save();
    }
    EXPECT_EQ(atTheBox.seen, QStringList{QStringLiteral("Chương trình đã tính lại giá vốn thành công! | 150/750")});
}

// The run reads the working period's lock again inside its transaction: locked by another client
// after the card's checks, it holds the run and no cost is written.
TEST_F(RecalcCostTest, APeriodLockedAfterTheChecksHoldsTheRun)
{
    TfrmRecalcCost &card = openCard();
    ASSERT_TRUE(card.DoCheckData());
    std::unique_ptr<TQorConnection> other = OpenConnection();
    other->ExecuteDirect(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1").arg(CurrentPeriodID));
    QString refusal;
    try {
        RunSaveTransaction(card, [&] { return card.DoRecordData(); });
    } catch (const std::exception &error) {
        refusal = QString::fromUtf8(error.what());
    }
    EXPECT_EQ(refusal, QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được."));
    // The stale cost of 1 a piece stays: 5 × 1.
    EXPECT_EQ(cost(75031), QStringLiteral("1/5"));
    EXPECT_FALSE(cnn->InTransaction());
}

// A run with nothing to recalculate gives the status bar's company box back as it was, not a
// progress bar that goes on moving.
TEST_F(RecalcCostTest, ARunWithNothingToCountGivesTheCompanyBoxBack)
{
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID BETWEEN 75000 AND 75999"));
    openCard();
    const QString company = main->ProgressPanel()->text();
    save();
    EXPECT_EQ(sink.last().text, QStringLiteral("Chương trình đã tính lại giá vốn thành công!"));
    TQorStatusProgressPanel &panel = *main->ProgressPanel();
    EXPECT_LT(panel.minimum(), panel.maximum()) << "a busy indicator";
    EXPECT_EQ(panel.value(), panel.minimum());
    EXPECT_EQ(panel.text(), company);
}

TEST_F(RecalcCostTest, ClosingTheProgramWithYesStopsTheRunWithNothingWritten)
{
    TfrmRecalcCost &card = openCard();
    Q_UNUSED(card);
    DuringRun seen;
    closeDuringRun(seen, 6);
    save();
    EXPECT_EQ(sink.last().text, QStringLiteral("Việc tính lại giá vốn đã dừng theo yêu cầu; không có dữ liệu nào được ghi."));
    EXPECT_EQ(cost(75031), QStringLiteral("1/5"));
    EXPECT_EQ(voucherTotal(), QStringLiteral("1"));
    // The program closes once the run has rolled back.
    QCoreApplication::processEvents();
    EXPECT_FALSE(main->isVisible());
}

// The card closed during its run (not the program) asks whether to stop the run, in the card
// still on screen: Yes stops it with nothing written and the card says so; No lets it write the
// average 150 over the 5 issued (750) and tell its success in the card.
TEST_F(RecalcCostTest, ClosingTheCardDuringTheRunAsksInTheCard)
{
    for (const int answer : {6, 7}) {
        SCOPED_TRACE(answer == 6 ? "Yes: the run stops" : "No: it goes on");
        TfrmRecalcCost &card = openCard();
        sink.clear();
        bool shownWhenAsked = false;
        QTimer::singleShot(0, &card, [this, &card, &shownWhenAsked, answer] {
            shownWhenAsked = card.isVisible();
            sink.answer(answer);
            card.close();
        });
        save();
        EXPECT_TRUE(shownWhenAsked);
        EXPECT_TRUE(card.isVisible());
        ASSERT_GE(sink.shown().size(), 2);
        EXPECT_TRUE(sink.shown().at(0).text.startsWith(QStringLiteral("Chương trình đang tính lại giá vốn. Cửa sổ này chỉ đóng được")));
        if (answer == 6) {
            EXPECT_EQ(sink.last().text, QStringLiteral("Việc tính lại giá vốn đã dừng theo yêu cầu; không có dữ liệu nào được ghi."));
            EXPECT_EQ(cost(75031), QStringLiteral("1/5"));
        } else {
            EXPECT_EQ(sink.last().text, QStringLiteral("Chương trình đã tính lại giá vốn thành công!"));
            EXPECT_EQ(cost(75031), QStringLiteral("150/750"));
        }
        EXPECT_FALSE(TQorLongRun::Running());
    }
}

TEST_F(RecalcCostTest, TheDateMayNotPrecedeThePeriodAndALockedPeriodIsRefused)
{
    TfrmRecalcCost &card = openCard();
    card.rgOption->SetItemIndex(1);
    EXPECT_EQ(card.dedPosteddate->Value(), QDate(2025, 1, 1));
    card.rgOption->SetItemIndex(2);
    EXPECT_TRUE(card.dedPosteddate->isEnabled());
    card.dedPosteddate->SetValue(QDate(2024, 12, 1));
    save();
    EXPECT_EQ(sink.last().text, QStringLiteral("Ngày tính lại giá vốn phải >= ") + ShortDateText(QDate(2024, 12, 31)));
    EXPECT_EQ(card.dedPosteddate->Value(), QDate(2024, 12, 31));
    EXPECT_EQ(cost(75031), QStringLiteral("1/5"));

    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = 1"));
    save();
    EXPECT_EQ(sink.last().text, LockedPeriodText(SessionInfo[lrPeriodName].toString()));
    EXPECT_EQ(cost(75031), QStringLiteral("1/5"));
}

TEST_F(RecalcCostTest, TheCostingMethodChangesForTheChosenGoodsOrAll)
{
    TfrmRecalcCost &card = openCard();
    // The company's method is preset and found: the button may be used.
    EXPECT_EQ(card.ebtCOS_ID->SQLLookup()->ID(), std::max(1, SessionInfo[lrCostMethod].toInt()));
    EXPECT_TRUE(card.cmdEditCOS->isEnabled());
    card.ebtCOS_ID->Found(false);
    EXPECT_FALSE(card.cmdEditCOS->isEnabled());
    card.ebtCOS_ID->SQLLookup()->SetID(3);
    card.ebtCOS_ID->Found(true);
    ASSERT_TRUE(card.cmdEditCOS->isEnabled());

    card.ebtInventory->SQLLookup()->SetID(752);
    card.cmdEditCOS->click();
    EXPECT_EQ(sink.last().text, QStringLiteral("Chương trình đã sửa lại phương pháp tính giá vốn cho 1 đối tượng trong danh mục "
                                               "hàng hóa.\r\nBạn cần chạy chức năng tính lại giá vốn dữ liệu mới chính xác."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ID, ':', COS_ID ORDER BY ID) FROM tblinventory WHERE ID BETWEEN 751"
                                    " AND 753"))
                  .toString(),
              QStringLiteral("751:1,752:3,753:1"));

    // Left at "all": every goods item not already on the method.
    const int others = Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinventory WHERE IFNULL(COS_ID, 0) <> 3")).toInt();
    card.ebtInventory->SQLLookup()->SetID(0);
    card.cmdEditCOS->click();
    EXPECT_TRUE(sink.last().text.startsWith(
        QStringLiteral("Chương trình đã sửa lại phương pháp tính giá vốn cho %1 đối tượng").arg(others)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinventory WHERE IFNULL(COS_ID, 0) <> 3")).toInt(), 0);
    for (const QString &item : savedMethods.split(u','))
        Exec(QStringLiteral("UPDATE tblinventory SET COS_ID = %2 WHERE ID = %1").arg(item.section(u':', 0, 0), item.section(u':', 1)));
}

TEST_F(RecalcCostTest, Screenshot)
{
    TfrmRecalcCost &card = openCard();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(card.grab().save(folder.filePath(QStringLiteral("cost-recalculation.png"))));
}

} // namespace
