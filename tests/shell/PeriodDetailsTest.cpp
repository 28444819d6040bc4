// The period card over the template database: a new and an edited period as stored, the months
// refused unless a number, the lock reaching the login record at once, and the two voucher tools
// counted by hand: the move over every company, the delete of the working company's vouchers and
// orders, both refused in a locked period (the move's target too).
#include "ShellCardFixture.h"

#include "controls/QorCheckBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorMemo.h"
#include "controls/QorSQLLookup.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorPeriodDetails.h"
#include "shell/QorSessionInfo.h"
#include "framework/QorWriteGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QTabWidget>

using namespace shelltest;

namespace {

// Runs each case on a real card and checks it from two sides: the message the sink recorded last
// and the rows read back by SQL. Periods, vouchers and orders are put in by SQL before the card
// opens on them, and every refusal is followed by a count showing that nothing was written.
class PeriodDetailsTest : public ShellCardFixture
{
protected:
    // An AID of 0 opens the card for a new period; an AID above 0 opens that stored period for
    // editing.
    TfrmPeriodDetails &open(qint64 AID = 0)
    {
        return ShellCardFixture::open<TfrmPeriodDetails>(121, QStringLiteral("tblperiod"), AID > 0, AID);
    }
    // The code doubles as part of the name and as the key for reading the new ID back, so it must
    // be unique in tblperiod and hold no quote.
    static qint64 newPeriod(const QString &ACode, int ALocked = 0)
    {
        Exec(QStringLiteral("INSERT INTO tblperiod (NAME, CODE, `DATE`, MONTHS, ISLOCKED, INACTIVE) VALUES"
                            " ('Kỳ %1', '%1', '2027-01-01', 12, %2, 0)")
                 .arg(ACode)
                 .arg(ALocked));
        return Scalar(QStringLiteral("SELECT ID FROM tblperiod WHERE CODE = '%1'").arg(ACode)).toLongLong();
    }
    // Counts over all companies unless AWhere narrows it, which lets a voucher of company 2 show
    // up in the totals.
    static int vouchers(const QString &AWhere)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE ") + AWhere).toInt();
    }
};

TEST_F(PeriodDetailsTest, ANewPeriodIsStoredAsTypedAndTheMonthsMustBeANumber)
{
    TfrmPeriodDetails &card = open();
    EXPECT_EQ(card.windowTitle(), QStringLiteral("THÔNG TIN KỲ LÀM VIỆC"));
    EXPECT_EQ(card.edtMonths->text(), QStringLiteral("12"));
    // Both tool groups stay hidden here, as a period not yet stored has no vouchers to move or
    // delete.
    EXPECT_TRUE(card.AdvGroupBox1->isHidden());
    EXPECT_TRUE(card.grChangePeriod->isHidden());
    // The quote and the backslash must come back from the database unchanged; the doubled
    // backslash is one character in the stored name.
    card.edtNAME->setText(QStringLiteral("Năm 2028 'O\\B'"));
    card.memNOTE->setPlainText(QStringLiteral("Ghi chú; DROP TABLE tblperiod"));

    // Three kinds of refusal: a number with text after it, no number at all, and a whole number
    // that is not above 0.
    for (const QString &months : {QStringLiteral("12; DELETE FROM tblperiod"), QStringLiteral("abc"), QStringLiteral("0")}) {
        card.edtMonths->setText(months);
        save();
        EXPECT_EQ(sink.last().text, QStringLiteral("Số tháng của kỳ phải là một số nguyên lớn hơn 0.")) << months.toStdString();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblperiod WHERE NAME LIKE 'Năm 2028%'")).toInt(), 0);

    // Drops the three refusals, so an empty sink after the next save proves that it raised no
    // message.
    sink.clear();
    card.edtMonths->setText(QStringLiteral("6"));
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    // CONCAT gives NULL as soon as one part is NULL, so only the date, which the test leaves
    // unset, is wrapped in IFNULL. A NULL in any other column would empty the whole string and
    // fail the comparison.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(NAME, '|', IFNULL(`DATE`, 'NULL'), '|', MONTHS, '|', NOTE, '|', ISLOCKED,"
                                    " '|', INACTIVE, '|', USER_ID, '|', COMPANY_ID) FROM tblperiod WHERE NAME LIKE 'Năm 2028%'"))
                  .toString(),
              QStringLiteral("Năm 2028 'O\\B'|NULL|6|Ghi chú; DROP TABLE tblperiod|0|0|1|1"));
}

TEST_F(PeriodDetailsTest, LockingTheWorkingPeriodReachesTheLoginRecordAtOnce)
{
    const qint64 working = CurrentPeriodID;
    ASSERT_GT(working, 0);
    ASSERT_FALSE(SessionInfo[lrPeriodLocked].toBool());
    TfrmPeriodDetails &card = open(working);
    EXPECT_FALSE(card.AdvGroupBox1->isHidden());
    card.chkLocked->setChecked(true);
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    // No reload has happened yet: the save itself must have updated the session's flag.
    EXPECT_TRUE(SessionInfo[lrPeriodLocked].toBool());
    EXPECT_TRUE(IsPeriodLocked(*cnn, int(working)));
    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0 WHERE ID = %1").arg(working));
    // Signing in reads the flag as it is stored, whoever set it.
    LoadCompanyInfo(cnn.get());
    EXPECT_FALSE(SessionInfo[lrPeriodLocked].toBool());
    // The reload is tried in the other direction too, so a load that merely cleared the flag would
    // not pass.
    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1").arg(working));
    LoadCompanyInfo(cnn.get());
    EXPECT_TRUE(SessionInfo[lrPeriodLocked].toBool());
    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0 WHERE ID = %1").arg(working));
}

TEST_F(PeriodDetailsTest, MovingTakesEveryCompanysVouchersAndNeverALockedPeriod)
{
    const qint64 from = newPeriod(QStringLiteral("MV-A"));
    const qint64 to = newPeriod(QStringLiteral("MV-B"));
    const qint64 locked = newPeriod(QStringLiteral("MV-L"), 1);
    Exec(QStringLiteral("INSERT IGNORE INTO tblcompany (ID, NAME, CODE) VALUES (2, 'Chi nhánh', 'CN2')"));
    // Two vouchers of company 1 and one of company 2: a move limited to the working company would
    // report 2 instead of 3.
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (TRANSTYPE_ID, CODE, COMPANY_ID, PERIOD_ID) VALUES"
                        " (2, 'MV1', 1, %1), (6, 'MV2', 1, %1), (2, 'MV3', 2, %1)")
             .arg(from));
    TfrmPeriodDetails &card = open(from);

    card.cmdChangePeriod->click();
    EXPECT_EQ(sink.last().text, QStringLiteral("Kỳ thay thế chưa chọn."));

    // A locked target is refused before the question, as a voucher's save there would be.
    card.ebtPeriod_ID->SQLLookup()->SetID(locked);
    card.cmdChangePeriod->click();
    EXPECT_EQ(sink.last().text, kPeriodLockedText);
    EXPECT_EQ(vouchers(QStringLiteral("PERIOD_ID = %1").arg(from)), 3);

    card.ebtPeriod_ID->SQLLookup()->SetID(to);
    // Answer 7 declines the question and leaves all 3 vouchers in place; answer 6 further down
    // accepts it.
    sink.answer(7);
    card.cmdChangePeriod->click();
    EXPECT_EQ(vouchers(QStringLiteral("PERIOD_ID = %1").arg(from)), 3);
    sink.answer(6);
    card.cmdChangePeriod->click();
    // The accepted move shows two messages, the question and then the result, so the question is
    // the last but one.
    EXPECT_EQ(sink.shown().at(sink.shown().size() - 2).text,
              QStringLiteral("Bạn có chắc chắn muốn ĐỔI KỲ các chứng từ trong kỳ hiện tại - \"Kỳ MV-A (từ ngày %1)\" không?")
                  .arg(card.dedDATE->text()));
    EXPECT_EQ(sink.last().text, QStringLiteral("Đã thay đổi 3 chứng từ."));
    EXPECT_EQ(vouchers(QStringLiteral("PERIOD_ID = %1").arg(to)), 3);
}

TEST_F(PeriodDetailsTest, DeletingRemovesTheWorkingCompanysVouchersAndOrdersOnly)
{
    const qint64 period = newPeriod(QStringLiteral("DL-A"));
    Exec(QStringLiteral("INSERT IGNORE INTO tblcompany (ID, NAME, CODE) VALUES (2, 'Chi nhánh', 'CN2')"));
    // Three vouchers belong to company 1 and DL4 to company 2, so the delete should report 3 and
    // leave one.
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (TRANSTYPE_ID, CODE, COMPANY_ID, PERIOD_ID) VALUES"
                        " (2, 'DL1', 1, %1), (6, 'DL2', 1, %1), (9, 'DL3', 1, %1), (2, 'DL4', 2, %1)")
             .arg(period));
    Exec(QStringLiteral("INSERT INTO tblorderheader (ID, NAME, CODE, BILLDATE, SCREENTYPE_ID, TRANSTYPE_ID, COMPANY_ID, PERIOD_ID)"
                        " VALUES (9201, 'Đặt hàng', 'DH1', '2027-01-05', 1, 13, 1, %1),"
                        " (9202, 'Đặt hàng 2', 'DH2', '2027-01-06', 1, 13, 2, %1)")
             .arg(period));
    TfrmPeriodDetails &card = open(period);

    // Neither box: the question only.
    sink.answer(6);
    card.cmdDelete->click();
    // A single message means the question was asked and no result followed, even though it was
    // answered with 6.
    EXPECT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(vouchers(QStringLiteral("PERIOD_ID = %1").arg(period)), 4);

    // Locked: refused before the question.
    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1").arg(period));
    // The period was locked by SQL after the card had opened, so the refusal shows that the lock
    // is looked up at the click. Both boxes stay ticked for the accepted delete below.
    card.chkAllInvoices->setChecked(true);
    card.chkOpen->setChecked(true);
    card.cmdDelete->click();
    EXPECT_EQ(sink.last().text, kPeriodLockedText);
    EXPECT_EQ(vouchers(QStringLiteral("PERIOD_ID = %1").arg(period)), 4);
    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0 WHERE ID = %1").arg(period));

    sink.answer(6);
    card.cmdDelete->click();
    // The 3 counts vouchers alone: order 9201 goes in the same run without being added to the
    // number.
    EXPECT_EQ(sink.last().text, QStringLiteral("Đã xóa được 3 chứng từ."));
    // GROUP_CONCAT lists every voucher left in the period, so one survivor too many would show in
    // the text as well as one too few.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CODE) FROM tblinvoiceheader WHERE PERIOD_ID = %1").arg(period)).toString(),
              QStringLiteral("DL4"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM tblorderheader WHERE PERIOD_ID = %1").arg(period)).toString(),
              QStringLiteral("9202"));
}

TEST_F(PeriodDetailsTest, Screenshot)
{
    TfrmPeriodDetails &card = open(CurrentPeriodID);
    card.show();
    // Lets the pending layout and paint events run before the card is grabbed.
    QCoreApplication::processEvents();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    // Creates the folder itself if needed; without it the save below would fail.
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(card.grab().save(folder.filePath(QStringLiteral("period-card.png"))));
    card.pclPeriod->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(card.grab().save(folder.filePath(QStringLiteral("period-card-move.png"))));
}

} // namespace
