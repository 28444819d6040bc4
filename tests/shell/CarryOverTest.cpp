// The carry-over over the template database: two stocks, goods in boxes of 12, jobs and a
// supplier on some lines, one voucher waiting for approval and one of another company. Expected
// quantities and values are counted by hand from the lines below; the new period's balances are
// also checked against the stock balance function. A refused line rolls the whole run back and
// is named; a second run replaces the first one's vouchers.
#include "ShellCardFixture.h"

#include "controls/QorCheckBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCostItems.h"
#include "framework/QorWriteGate.h"
#include "platform/ini/IniFile.h"
#include "shell/QorCarryOver.h"
#include "shell/QorPostToNewPeriod.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "shell/QorSysInfo.h"
#include "util/QorDecimal.h"
#include "util/QorUtilsDates.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>

using namespace shelltest;

namespace {

const QDateTime kOldStart(QDate(2025, 1, 1), QTime());
const QDateTime kNewStart(QDate(2026, 1, 1), QTime());

class CarryOverTest : public ShellCardFixture
{
protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        ASSERT_EQ(CurrentPeriodID, 1);
        Exec(QStringLiteral(
            "INSERT IGNORE INTO tblcompany (ID, NAME, CODE, CURRENCY_ID, PERIOD_ID) VALUES (2, 'Chi nhánh', 'CN2', 1, 1);"
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (71, 'CO-K1', 'Kho một'), (72, 'CO-K2', 'Kho hai');"
            "INSERT INTO tblinventory (ID, CODE, NAME, COS_ID) VALUES (701, 'CO1', ' Hàng một ', 1), (702, 'CO2', 'Hàng hai', 1),"
            " (703, 'CO3', 'Hàng ba', 1), (704, 'CO4', 'Hàng bốn', 1);"
            "INSERT INTO tblunit (ID, NAME) VALUES (72, 'Hộp 12');"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE) VALUES (704, 1, 72, 12);"
            "INSERT INTO tbljob (ID, CODE, NAME) VALUES (81, 'VV81', 'Vụ 81'), (82, 'VV82', 'Vụ 82');"
            "INSERT INTO tblsupplier (ID, CODE, NAME) VALUES (91, 'NCC91', 'Nhà cung cấp O''Hara')"));
        Exec(QStringLiteral("INSERT INTO tblperiod (ID, NAME, CODE, `DATE`, MONTHS, ISLOCKED) VALUES"
                            " (31, 'Kỳ CO', 'CO-2026', '2026-01-01', 12, 0), (32, 'Kỳ khóa', 'CO-L', '2026-01-01', 12, 1)"));
        // Posted out of ID order; 5 waits for approval, 6 is another company's.
        voucher(3, 71, "2025-03-01");
        voucher(1, 71, "2024-12-31");
        voucher(2, 71, "2025-02-01");
        voucher(4, 72, "2025-02-10");
        voucher(5, 71, "2025-04-01", 1);
        voucher(6, 71, "2025-04-01", 3, 2);
        line(1, 701, true, "10", "100", 81, 1, 2, 91);
        line(2, 701, true, "5", "130", 82);
        line(2, 702, true, "4", "50", 82);
        line(3, 701, false, "3", "110", 81);
        line(3, 702, false, "4", "50", 82);
        line(4, 703, true, "2", "33.335");  // 66.67 at two decimals
        line(4, 703, false, "2", "33.33");  // 66.66: 0.01 of value is left with no quantity
        line(4, 704, true, "1", "240", 0, 72); // one box of 12
        line(5, 701, true, "1000", "1");
        line(6, 701, true, "1000", "1");
        UseTransApproval = true;
        SessionInfo[lrAllowUnitCalc] = true;
        SessionInfo[lrPackageMethod] = false;
        SessionInfo[lrAllowLocation] = false;
    }
    void TearDown() override
    {
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS co_refuse;"
                            "DELETE FROM tblinvoiceheader WHERE STOCK_ID IN (71, 72) OR PERIOD_ID IN (31, 32);"
                            "DELETE FROM tblinvoicestatus WHERE INVOICEHEADER_ID NOT IN (SELECT ID FROM tblinvoiceheader);"
                            "DELETE FROM tblunitcalc WHERE ITEM_ID = 704; DELETE FROM tblinventory WHERE ID BETWEEN 701 AND 704;"
                            "DELETE FROM tblunit WHERE ID = 72;"
                            "DELETE FROM tblstock WHERE ID IN (71, 72); DELETE FROM tbljob WHERE ID IN (81, 82);"
                            "DELETE FROM tblsupplier WHERE ID = 91; UPDATE tblcompany SET PERIOD_ID = 1;"
                            "DELETE FROM tblperiod WHERE ID IN (31, 32); DELETE FROM tbltranstypecatcompany;"));
        ShellCardFixture::TearDown();
    }

    static void voucher(int id, int stock, const char *posted, int status = 3, int company = 1)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, COMPANY_ID, PERIOD_ID, STOCK_ID, TRANSTYPE_ID, POSTEDDATE,"
                            " BILLDATE, STATUS_ID) VALUES (%1, 'CO-V%1', %2, 1, %3, 1, '%4', '%4', %5)")
                 .arg(id)
                 .arg(company)
                 .arg(stock)
                 .arg(QLatin1String(posted))
                 .arg(status));
    }
    // Receipts debit the goods account 6, issues credit it.
    static void line(int voucherID, int item, bool receipt, const char *qty, const char *cost, int job = 0, int unit = 1,
                     int objectType = 0, int object = 0)
    {
        const auto id = [](int v) { return v ? QString::number(v) : QStringLiteral("NULL"); };
        Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, STOCK_ID, JOB_ID,"
                            " OBJECTTYPE_ID, OBJECT_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT %1, %2, %3, %4, %5, STOCK_ID,"
                            " %6, %7, %8, %9, %10 FROM tblinvoiceheader WHERE ID = %1")
                 .arg(voucherID)
                 .arg(item)
                 .arg(unit)
                 .arg(QLatin1String(qty), QLatin1String(cost), id(job), id(objectType), id(object),
                      receipt ? QStringLiteral("6") : QStringLiteral("10"), receipt ? QStringLiteral("4") : QStringLiteral("6")));
    }

    // The opening vouchers of the new period: "stock|job|object|status|ITEMSAMOUNT|name is the code's"
    // in stock, object order.
    static QStringList openingVouchers()
    {
        QStringList out;
        auto rows = Admin().Query(QStringLiteral(
            "SELECT STOCK_ID, IFNULL(JOB_ID, '-'), IFNULL(OBJECT_ID, '-'), STATUS_ID, ITEMSAMOUNT, NAME, CODE, POSTEDDATE,"
            " BILLDATE, TRANSTYPE_ID, SCREENTYPE_ID, DEBITACCOUNT_ID FROM tblinvoiceheader WHERE PERIOD_ID = 31"
            " AND TRANSTYPE_ID = 9 ORDER BY STOCK_ID, OBJECT_ID, ID"));
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const QString code = rows->Fields(6).AsString();
            if (code == QStringLiteral("TAY")) { // typed in by hand
                out << code;
                continue;
            }
            EXPECT_TRUE(rows->Fields(5).AsString().startsWith(QStringLiteral("Tồn đầu kho: [") + code + u']'));
            EXPECT_EQ(rows->Fields(7).AsDate(), QDate(2025, 12, 31));
            EXPECT_EQ(rows->Fields(8).AsDate(), QDate(2025, 12, 31));
            EXPECT_EQ(rows->Fields(10).AsInteger(), 8);
            EXPECT_EQ(rows->Fields(11).AsInteger(), 6);
            out << QStringList{rows->Fields(0).AsString(), rows->Fields(1).AsString(), rows->Fields(2).AsString(),
                               rows->Fields(3).AsString(), TQorDecimal::FromVariant(rows->Fields(4).Value()).ToString()}
                       .join(u'|');
        }
        return out;
    }
    // The lines of the new period: "stock:LINE item qty@unitcost=amount job unit" in stock, line order.
    static QStringList openingLines()
    {
        QStringList out;
        auto rows = Admin().Query(QStringLiteral(
            "SELECT sr.STOCK_ID, sr.LINE, sr.ITEM_ID, sr.QTY, sr.UNITCOST, sr.AMOUNT, IFNULL(sr.JOB_ID, '-'), sr.UNIT_ID,"
            " sr.ITEMSAMOUNT, sr.AMOUNT2, sr.QTY_BALANCE, sr.COST_BALANCE, sr.NAME FROM tblstockreceive sr INNER JOIN"
            " tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID WHERE ih.PERIOD_ID = 31 ORDER BY sr.STOCK_ID, ih.ID, sr.LINE"));
        const auto d = [&](int c) { return TQorDecimal::FromVariant(rows->Fields(c).Value()).ToString(); };
        for (rows->First(); !rows->Eof(); rows->Next()) {
            EXPECT_EQ(d(8), d(4));
            EXPECT_EQ(d(9), d(5));
            EXPECT_EQ(d(10), d(3));
            EXPECT_EQ(d(11), d(4));
            EXPECT_EQ(rows->Fields(12).AsString(), rows->Fields(12).AsString().trimmed());
            out << QStringLiteral("%1:%2 %3 %4@%5=%6 %7 %8")
                       .arg(rows->Fields(0).AsString(), rows->Fields(1).AsString(), rows->Fields(2).AsString(), d(3), d(4),
                            d(5), rows->Fields(6).AsString(), rows->Fields(7).AsString());
        }
        return out;
    }
    // Closing quantities per item and stock code, as the stock balance function counts them.
    QMap<QString, double> balances(int APeriodID)
    {
        QMap<QString, double> out;
        for (int item = 701; item <= 704; ++item) {
            auto rows = ExecuteOrRaise(*cnn, GetItemBalanceSQL(*cnn, APeriodID, item, nullptr, 0, QString(), QStringLiteral("71,72"), true));
            for (rows->First(); !rows->Eof(); rows->Next())
                if (rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsFloat() != 0)
                    out[QStringLiteral("%1@%2").arg(item).arg(rows->FieldByName(QStringLiteral("STOCK_CODE")).AsString())] =
                        rows->FieldByName(QStringLiteral("QTY_BALANCE")).AsFloat();
        }
        return out;
    }
    static int companyPeriod(int ACompany)
    {
        return Scalar(QStringLiteral("SELECT PERIOD_ID FROM tblcompany WHERE ID = %1").arg(ACompany)).toInt();
    }
    TfrmPostToNewPeriod &openCard()
    {
        TfrmPostToNewPeriod &c = open<TfrmPostToNewPeriod>(120, QStringLiteral("tblperiod"), true, 0);
        c.ebtNewPeriod_ID->SQLLookup()->SetID(31);
        c.dedNewDate->SetValue(kNewStart.date());
        return c;
    }
};

TEST_F(CarryOverTest, OneOpeningVoucherPerStockHoldsTheClosingBalances)
{
    const QMap<QString, double> closing = balances(1);
    EXPECT_EQ(closing, (QMap<QString, double>{{QStringLiteral("701@CO-K1"), 12}, {QStringLiteral("704@CO-K2"), 12}}));

    ASSERT_TRUE(CarryOverToNewPeriod(*cnn, 31, 0, kOldStart, kNewStart, nullptr));
    EXPECT_EQ(CurrentPeriodID, 31);
    // Stock 71: 701 is 10 + 5 - 3 = 12 worth 1000 + 650 - 330; 702 is 4 - 4 with no value left:
    // no line, its number skipped. Stock 72: 703 keeps 0.01 of value with no quantity; 704 is one
    // box of 12 at 240, counted in pieces.
    EXPECT_EQ(openingVouchers(), (QStringList{QStringLiteral("71|-|-|3|1320"), QStringLiteral("72|-|-|3|240.01")}));
    EXPECT_EQ(openingLines(), (QStringList{QStringLiteral("71:1 701 12@110=1320 - 1"), QStringLiteral("72:1 703 0@0.01=0.01 - 1"),
                                           QStringLiteral("72:2 704 12@20=240 - 1")}));
    // The statuses' history, the working company's period only.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoicestatus s INNER JOIN tblinvoiceheader ih ON ih.ID ="
                                    " s.INVOICEHEADER_ID WHERE ih.PERIOD_ID = 31 AND s.STATUS_ID = 3"))
                  .toInt(),
              2);
    EXPECT_EQ(companyPeriod(1), 31);
    EXPECT_EQ(companyPeriod(2), 1);
    EXPECT_EQ(balances(31), closing);

    // Run again from the old period, "Xóa các chứng từ tồn đầu kho của kỳ mới" unticked: the first
    // run's vouchers are replaced (store 71's as a run before the carry-over marked its vouchers
    // left it, known by its name), and a voucher typed in by hand stays, named and dated as the
    // opening stock form names and dates one, with its 7 units of 703 in store 72 at 10: store 72
    // holds 12 of 704 and 7 of 703 after the second run as before it.
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, NAME, COMPANY_ID, PERIOD_ID, STOCK_ID, TRANSTYPE_ID, SCREENTYPE_ID,"
                        " POSTEDDATE, BILLDATE, STATUS_ID) VALUES (9, 'TAY', 'Tồn đầu kho: [TAY] - Kho hai', 1, 31, 72, 9, 8,"
                        " '2025-12-31', '2025-12-31', 3);"
                        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, LINE, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID,"
                        " DEBITACCOUNT_ID) VALUES (9, 1, 703, 1, 7, 10, 70, 72, 6);"
                        "UPDATE tblinvoiceheader SET REF_BILL_TEXT = NULL WHERE PERIOD_ID = 31 AND STOCK_ID = 71;"
                        "UPDATE tblcompany SET PERIOD_ID = 1 WHERE ID = 1"));
    QMap<QString, double> withHand = closing;
    withHand[QStringLiteral("703@CO-K2")] = 7;
    EXPECT_EQ(balances(31), withHand);
    CurrentPeriodID = 1;
    ASSERT_TRUE(CarryOverToNewPeriod(*cnn, 31, 0, kOldStart, kNewStart, nullptr));
    EXPECT_EQ(openingVouchers(),
              (QStringList{QStringLiteral("71|-|-|3|1320"), QStringLiteral("TAY"), QStringLiteral("72|-|-|3|240.01")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE PERIOD_ID = 31 AND NAME LIKE 'Tồn%'")).toInt(), 3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE PERIOD_ID = 31 AND REF_BILL_TEXT = 'Chuyển kỳ'"))
                  .toInt(),
              2);
    EXPECT_EQ(balances(31), withHand);
}

TEST_F(CarryOverTest, SplitsByJobAndByObject)
{
    // By job: one voucher per stock still; its lines carry their jobs, in job order, and the
    // header the first line's job. 701 of job 81: 10 - 3 worth 1000 - 330; of job 82: 5 worth 650.
    ASSERT_TRUE(CarryOverToNewPeriod(*cnn, 31, coSplitByJob, kOldStart, kNewStart, nullptr));
    EXPECT_EQ(openingVouchers(), (QStringList{QStringLiteral("71|81|-|3|1320"), QStringLiteral("72|-|-|3|240.01")}));
    EXPECT_EQ(openingLines(),
              (QStringList{QStringLiteral("71:1 701 7@95.714285714=670 81 1"), QStringLiteral("71:2 701 5@130=650 82 1"),
                           QStringLiteral("72:1 703 0@0.01=0.01 - 1"), QStringLiteral("72:2 704 12@20=240 - 1")}));

    // By object: the supplier's 10 received before the period get a voucher of their own, named
    // after the supplier.
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE PERIOD_ID = 31; UPDATE tblcompany SET PERIOD_ID = 1"));
    CurrentPeriodID = 1;
    ASSERT_TRUE(CarryOverToNewPeriod(*cnn, 31, coSplitByObject, kOldStart, kNewStart, nullptr));
    EXPECT_EQ(openingVouchers(), (QStringList{QStringLiteral("71|-|-|3|320"), QStringLiteral("71|-|91|3|1000"),
                                              QStringLiteral("72|-|-|3|240.01")}));
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT NAME FROM tblinvoiceheader WHERE PERIOD_ID = 31 AND OBJECT_ID = 91"))
                    .toString()
                    .endsWith(QStringLiteral("] Nhà cung cấp O'Hara")));
}

TEST_F(CarryOverTest, ATransferOpensInTheStoreTheGoodsWentTo)
{
    // 10 @ 100,000 into store 71, 4 moved to store 72, 1 issued there. Store 71 opens 10 - 4 = 6
    // worth 6 x 100,000 = 600,000; store 72 4 - 1 = 3 worth 3 x 100,000 = 300,000. Both sides of
    // a transfer are entered the same way: the issue side (10) names the store the goods leave,
    // the receipt side (15) the one they come into.
    const struct
    {
        int transType;
        int ownStore, otherStore;
    } sides[] = {{10, 71, 72}, {15, 72, 71}};
    for (const auto &side : sides) {
        SCOPED_TRACE(side.transType);
        Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE PERIOD_ID IN (1, 31) AND STOCK_ID IN (71, 72);"
                            "UPDATE tblcompany SET PERIOD_ID = 1"));
        CurrentPeriodID = 1;
        voucher(1, 71, "2025-02-01");
        line(1, 701, true, "10", "100000");
        voucher(3, 72, "2025-04-01");
        line(3, 701, false, "1", "100000");
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, COMPANY_ID, PERIOD_ID, STOCK_ID, TRANSTYPE_ID, POSTEDDATE,"
                            " BILLDATE, STATUS_ID) VALUES (2, 'CO-T', 1, 1, %1, %2, '2025-03-01', '2025-03-01', 3);"
                            "INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, STOCK_ID,"
                            " STOCKISSUE_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES (2, 701, 1, 4, 100000, %1, %3, 6, 6)")
                 .arg(side.ownStore)
                 .arg(side.transType)
                 .arg(side.otherStore));
        ASSERT_TRUE(CarryOverToNewPeriod(*cnn, 31, 0, kOldStart, kNewStart, nullptr));
        EXPECT_EQ(openingVouchers(), (QStringList{QStringLiteral("71|-|-|3|600000"), QStringLiteral("72|-|-|3|300000")}));
        EXPECT_EQ(openingLines(), (QStringList{QStringLiteral("71:1 701 6@100000=600000 - 1"),
                                               QStringLiteral("72:1 701 3@100000=300000 - 1")}));
    }
}

TEST_F(CarryOverTest, NothingToCarryAnswersFalseAndChangesNothing)
{
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE PERIOD_ID = 1 AND STOCK_ID IN (71, 72)"));
    EXPECT_FALSE(CarryOverToNewPeriod(*cnn, 31, 0, kOldStart, kNewStart, nullptr));
    EXPECT_EQ(CurrentPeriodID, 1);
    EXPECT_EQ(companyPeriod(1), 1);
}

TEST_F(CarryOverTest, TheCardRefusesWrongPeriodsAndRollsBackARefusedLineNamingIt)
{
    TfrmPostToNewPeriod &card = openCard();
    EXPECT_EQ(card.dedBeginDate->Value(), kOldStart.date());

    // period chosen, its first day, the message
    const struct
    {
        int period;
        QDate start;
        QString message;
    } refused[] = {
        {1, QDate(2026, 1, 1), QStringLiteral("Kỳ mới phải khác kỳ cũ.")},
        {31, QDate(2025, 1, 1), QStringLiteral("Ngày đầu kỳ mới phải lớn hơn ngày đầu kỳ cũ.")},
        {32, QDate(2026, 1, 1), LockedPeriodText(QStringLiteral("Kỳ khóa"))},
    };
    for (const auto &r : refused) {
        card.ebtNewPeriod_ID->SQLLookup()->SetID(r.period);
        card.dedNewDate->SetValue(r.start);
        save();
        EXPECT_EQ(sink.last().text, r.message);
        EXPECT_EQ(companyPeriod(1), 1);
    }

    // The second line of stock 72 is refused by the server: nothing of the run stays.
    Exec(QStringLiteral("CREATE TRIGGER co_refuse BEFORE INSERT ON tblstockreceive FOR EACH ROW BEGIN IF NEW.ITEM_ID = 704"
                        " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Dòng bị từ chối'; END IF; END"));
    const QVariant numbering = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CODE_FROM) FROM tbltranstypecatcompany"));
    card.ebtNewPeriod_ID->SQLLookup()->SetID(31);
    card.dedNewDate->SetValue(kNewStart.date());
    card.chkSplitByJob->setChecked(true);
    save();
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("Không ghi được dòng 2 (mã hàng CO4) của phiếu tồn đầu kho")))
        << sink.last().text.toStdString();
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("Dòng bị từ chối")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE PERIOD_ID = 31")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CODE_FROM) FROM tbltranstypecatcompany")), numbering);
    EXPECT_EQ(companyPeriod(1), 1);
    EXPECT_EQ(CurrentPeriodID, 1);
    EXPECT_EQ(SysInfoIni().ReadInteger(QStringLiteral("frmPostToNewPeriod"), QStringLiteral("SPLITBYJOB"), 0), 0);

    // Without the refusal the same card carries over, says so and keeps its options.
    Exec(QStringLiteral("DROP TRIGGER co_refuse"));
    sink.clear();
    save();
    EXPECT_EQ(sink.last().text, QStringLiteral("Chuyển kỳ đã thành công! Ngày đầu kỳ mới (Kỳ CO) là: ")
                                    + ShortDateText(QDate(2026, 1, 1)) + u'.');
    EXPECT_EQ(companyPeriod(1), 31);
    EXPECT_EQ(SessionInfo[lrPeriodID].toInt(), 31);
    EXPECT_EQ(openingVouchers().size(), 2);
    TfrmPostToNewPeriod &again = open<TfrmPostToNewPeriod>(120, QStringLiteral("tblperiod"), true, 0);
    EXPECT_TRUE(again.chkSplitByJob->isChecked());
    EXPECT_FALSE(again.chkSplitByObject->isChecked());
}

// With "delete the new period's opening vouchers" ticked, a hand-typed opening voucher of the new
// period that is locked holds the whole carry-over: refused with the lock's message, nothing
// carried, the voucher kept. Unlocked, it is deleted and the stock carried.
TEST_F(CarryOverTest, AnOpeningVoucherThatMayNotBeDeletedHoldsTheCarryOver)
{
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, TRANSTYPE_ID, CODE, NAME, COMPANY_ID, PERIOD_ID, ISLOCKED) VALUES "
                        "(9301, 9, 'TD-TAY', 'Tồn đầu nhập tay', 1, 31, 1)"));
    TfrmPostToNewPeriod &card = openCard();
    card.chkOpen->setChecked(true);
    save();
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được.")))
        << sink.last().text.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CODE) FROM tblinvoiceheader WHERE PERIOD_ID = 31")).toString(),
              QStringLiteral("TD-TAY"));
    EXPECT_EQ(companyPeriod(1), 1);

    Exec(QStringLiteral("UPDATE tblinvoiceheader SET ISLOCKED = 0 WHERE ID = 9301"));
    sink.clear();
    save();
    EXPECT_EQ(companyPeriod(1), 31) << sink.last().text.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE ID = 9301")).toInt(), 0);
    EXPECT_EQ(openingVouchers().size(), 2);
}

// Run again, the carry-over replaces what its earlier run wrote only where each voucher may be
// deleted: a carried voucher locked, or a locked voucher made from one, holds the whole run with
// the lock's message (naming the voucher made from it), the earlier vouchers and the company's
// period as they were. Released, the run replaces them.
TEST_F(CarryOverTest, AnEarlierCarriedVoucherThatMayNotBeDeletedHoldsTheRunAgain)
{
    const QString locked = QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được.");
    const QString carriedIds = QStringLiteral("SELECT GROUP_CONCAT(ID ORDER BY ID) FROM tblinvoiceheader WHERE PERIOD_ID = 31 "
                                              "AND REF_BILL_TEXT = 'Chuyển kỳ'");
    const struct
    {
        const char *what;
        const char *hold;
        const char *release;
        QString said;
    } holds[] = {
        {"a carried voucher locked", "UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE PERIOD_ID = 31 AND STOCK_ID = 72",
         "UPDATE tblinvoiceheader SET ISLOCKED = 0 WHERE PERIOD_ID = 31", locked},
        {"a locked voucher made from one",
         "INSERT INTO tblinvoiceheader (ID, CODE, NAME, COMPANY_ID, PERIOD_ID, TRANSTYPE_ID, ISLOCKED, INVOICELINK_ID) SELECT 9302, "
         "'XK-TU-TD', 'Xuất từ tồn đầu', 1, 31, 2, 1, ID FROM tblinvoiceheader WHERE PERIOD_ID = 31 AND STOCK_ID = 72",
         "UPDATE tblinvoiceheader SET ISLOCKED = 0 WHERE ID = 9302", locked + QStringLiteral("\r\nChứng từ liên quan: XK-TU-TD.")},
    };
    // Back in the old period with the suite's settings, which the company's load reads anew.
    const auto backInTheOldPeriod = [&] {
        Exec(QStringLiteral("UPDATE tblcompany SET PERIOD_ID = 1 WHERE ID = 1"));
        LoadCompanyInfo(cnn.get());
        UseTransApproval = true;
        SessionInfo[lrAllowUnitCalc] = true;
        SessionInfo[lrPackageMethod] = false;
        SessionInfo[lrAllowLocation] = false;
    };
    for (const auto &h : holds) {
        SCOPED_TRACE(h.what);
        ASSERT_TRUE(CarryOverToNewPeriod(*cnn, 31, 0, kOldStart, kNewStart, nullptr));
        backInTheOldPeriod();
        ASSERT_EQ(CurrentPeriodID, 1);
        Exec(QString::fromUtf8(h.hold));
        const QVariant before = Scalar(carriedIds);
        openCard();
        sink.clear();
        save();
        EXPECT_EQ(sink.last().text, h.said);
        EXPECT_EQ(Scalar(carriedIds), before);
        EXPECT_EQ(companyPeriod(1), 1);
        EXPECT_EQ(CurrentPeriodID, 1);

        Exec(QString::fromUtf8(h.release));
        sink.clear();
        save();
        EXPECT_EQ(companyPeriod(1), 31) << sink.last().text.toStdString();
        EXPECT_NE(Scalar(carriedIds), before);
        EXPECT_EQ(openingVouchers(), (QStringList{QStringLiteral("71|-|-|3|1320"), QStringLiteral("72|-|-|3|240.01")}));
        Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE PERIOD_ID = 31"));
        backInTheOldPeriod();
    }
}

// The run reads the new period's lock itself, inside its transaction, whoever called it: a
// locked new period is refused and nothing is written. An open one stays locked against another
// client until the run commits: the other client's lock waits, and gives up after a second.
TEST_F(CarryOverTest, TheRunReadsTheNewPeriodsLockItselfAndHoldsItWhileItWrites)
{
    EXPECT_THROW(CarryOverToNewPeriod(*cnn, 32, 0, kOldStart, kNewStart, nullptr), TQorWriteRefused);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE PERIOD_ID = 32")).toInt(), 0);
    EXPECT_EQ(companyPeriod(1), 1);
    EXPECT_EQ(CurrentPeriodID, 1);
    EXPECT_FALSE(cnn->InTransaction());

    // Another client tries to lock the new period while the run writes its first line.
    struct OtherClientMeanwhile : TQorProgress
    {
        std::function<void()> Once;
        void ProcessEvents() override
        {
            if (Once)
                std::exchange(Once, nullptr)();
        }
    } progress;
    std::unique_ptr<TQorConnection> other = OpenConnection();
    other->ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    bool waited = false;
    progress.Once = [&] {
        try {
            other->ExecuteDirect(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = 31"));
        } catch (const std::exception &) {
            waited = true;
        }
    };
    ASSERT_TRUE(CarryOverToNewPeriod(*cnn, 31, 0, kOldStart, kNewStart, &progress));
    EXPECT_TRUE(waited);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ISLOCKED FROM tblperiod WHERE ID = 31")).toInt(), 0);
}

TEST_F(CarryOverTest, Screenshot)
{
    TfrmPostToNewPeriod &card = openCard();
    card.show();
    QCoreApplication::processEvents();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(card.grab().save(folder.filePath(QStringLiteral("carry-over.png"))));
}

} // namespace
