// The tools of the administration cards that write at once, used by a clerk: the period card's
// move and delete of a period's vouchers, the recalculation card's change of the costing method,
// the settings card's two repairs. Each is a write of its card's command and passes the write
// gate as the vouchers' own saves do: without the right of what it does, over a locked voucher, a
// voucher of a locked period (a move's target too) or a voucher the administrator made, it is
// refused with the save's message before anything is asked, and nothing is written; with the
// right and no lock it writes.
#include "ShellCardFixture.h"
#include "support/ClerkSignIn.h"
#include "support/MeanwhileSink.h"

#include "controls/QorCheckBox.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorWriteGate.h"
#include "shell/QorPeriodDetails.h"
#include "shell/QorRecalcCost.h"
#include "shell/QorSettingForm.h"

#include <QPushButton>

using namespace shelltest;

namespace {

constexpr int kPeriodCommand = 121, kRecalcCommand = 123, kSettingsCommand = 155;
const QString kNoRight = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                        "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");
constexpr int kYes = 6;

class ToolsGateClerkTest : public ShellCardFixture
{
protected:
    void TearDown() override
    {
        card.reset();
        Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID BETWEEN 9861 AND 9869;"
                            " DELETE FROM tblinvoiceheader WHERE CODE LIKE 'GT-%';"
                            " DELETE FROM tblorderheader WHERE CODE LIKE 'GT-%';"
                            " DELETE FROM tblperiod WHERE CODE LIKE 'GT-%'; DELETE FROM tblinventory WHERE CODE LIKE 'GT-%'"));
        qortest::RemoveClerk(*cnn);
        ShellCardFixture::TearDown();
    }

    static qint64 newPeriod(const QString &ACode)
    {
        Exec(QStringLiteral("INSERT INTO tblperiod (NAME, CODE, `DATE`, MONTHS, ISLOCKED, INACTIVE, USER_ID) VALUES"
                            " ('Kỳ %1', '%1', '2029-01-01', 12, 0, 0, %2)")
                 .arg(ACode)
                 .arg(qortest::kClerkUserID));
        return Scalar(QStringLiteral("SELECT ID FROM tblperiod WHERE CODE = '%1'").arg(ACode)).toLongLong();
    }
    // Three vouchers of the working company that the clerk made: a receipt, an issue and the
    // opening stock, and an order beside them.
    static void clerksVouchers(qint64 APeriod, const QString &ATag)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (TRANSTYPE_ID, CODE, COMPANY_ID, PERIOD_ID, USER_ID, CURRENCY_ID)"
                            " VALUES (2, 'GT-%1-1', 1, %2, %3, 1), (6, 'GT-%1-2', 1, %2, %3, 1), (9, 'GT-%1-3', 1, %2, %3, 1);"
                            "INSERT INTO tblorderheader (NAME, CODE, BILLDATE, SCREENTYPE_ID, TRANSTYPE_ID, COMPANY_ID, PERIOD_ID,"
                            " USER_ID) VALUES ('Đặt hàng', 'GT-%1-4', '2029-01-05', 1, 13, 1, %2, %3)")
                 .arg(ATag)
                 .arg(APeriod)
                 .arg(qortest::kClerkUserID));
    }
    // The tag's vouchers and orders as stored: code, period, lock.
    static QString vouchers(const QString &ATag)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('#',"
                                     " (SELECT GROUP_CONCAT(CODE, ':', PERIOD_ID, ':', ISLOCKED ORDER BY CODE) FROM tblinvoiceheader"
                                     "  WHERE CODE LIKE 'GT-%1-%'),"
                                     " (SELECT GROUP_CONCAT(CODE, ':', PERIOD_ID ORDER BY CODE) FROM tblorderheader"
                                     "  WHERE CODE LIKE 'GT-%1-%'))")
                          .arg(ATag))
            .toString();
    }
    QStringList texts() const
    {
        QStringList shown;
        for (const auto &message : sink.shown())
            shown << message.text;
        return shown;
    }
};

enum class Tool { Move, Delete };

struct PeriodToolCase
{
    const char *name;
    Tool tool;
    const char *rights; // on the period card's command
    // Applied after the vouchers are made: %1 the period, %2 the target, %3 the tag.
    const char *tweak;
    QString expected; // the only message: a refusal, or the tool's count
};

TEST_F(ToolsGateClerkTest, ThePeriodCardsToolsPassTheGateOrWriteNothing)
{
    const QString moved = QStringLiteral("Đã thay đổi 3 chứng từ.");
    const QString deleted = QStringLiteral("Đã xóa được 3 chứng từ.");
    const PeriodToolCase cases[] = {
        {"move with the view right only", Tool::Move, "MV", "", kNoRight},
        {"move over a voucher locked on its own", Tool::Move, "MVE",
         "UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE CODE = 'GT-%3-2'", kPeriodLockedText},
        {"move out of a locked period", Tool::Move, "MVE", "UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1",
         kPeriodLockedText},
        {"move into a locked period", Tool::Move, "MVE", "UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %2",
         kPeriodLockedText},
        {"move a voucher the administrator made", Tool::Move, "MVE",
         "UPDATE tblinvoiceheader SET USER_ID = 1 WHERE CODE = 'GT-%3-1'", kNoRight},
        {"move with the right", Tool::Move, "MVE", "", moved},
        {"delete without the delete right", Tool::Delete, "MVE", "", kNoRight},
        {"delete without the edit right", Tool::Delete, "MVD", "", kNoRight},
        {"delete over a voucher locked on its own", Tool::Delete, "MVED",
         "UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE CODE = 'GT-%3-3'", kPeriodLockedText},
        {"delete in a locked period", Tool::Delete, "MVED", "UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1",
         kPeriodLockedText},
        {"delete an order the administrator made", Tool::Delete, "MVED",
         "UPDATE tblorderheader SET USER_ID = 1 WHERE CODE = 'GT-%3-4'", kNoRight},
        {"delete with the rights", Tool::Delete, "MVED", "", deleted},
    };
    int n = 0;
    for (const PeriodToolCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString tag = QString::number(++n);
        ASSERT_TRUE(qortest::SignInClerk(*cnn, {{kPeriodCommand, c.rights}}));
        const qint64 period = newPeriod(QStringLiteral("GT-P%1").arg(tag));
        const qint64 target = newPeriod(QStringLiteral("GT-T%1").arg(tag));
        clerksVouchers(period, tag);
        if (*c.tweak)
            Exec(QString::fromUtf8(c.tweak)
                     .replace(QStringLiteral("%1"), QString::number(period))
                     .replace(QStringLiteral("%2"), QString::number(target))
                     .replace(QStringLiteral("%3"), tag));
        const QString before = vouchers(tag);

        TfrmPeriodDetails &periodCard = ShellCardFixture::open<TfrmPeriodDetails>(kPeriodCommand, QStringLiteral("tblperiod"),
                                                                                  true, period);
        sink.clear();
        const bool passes = c.expected == moved || c.expected == deleted;
        if (passes)
            sink.answer(kYes);
        if (c.tool == Tool::Move) {
            periodCard.ebtPeriod_ID->SQLLookup()->SetID(target);
            periodCard.cmdChangePeriod->click();
        } else {
            periodCard.chkAllInvoices->setChecked(true);
            periodCard.chkOpen->setChecked(true);
            periodCard.cmdDelete->click();
        }
        // A refusal comes before the question, alone.
        ASSERT_FALSE(sink.shown().isEmpty());
        EXPECT_EQ(sink.last().text, c.expected);
        EXPECT_EQ(sink.shown().size(), passes ? 2 : 1) << texts().join(u'|').toStdString();
        if (!passes) {
            EXPECT_EQ(vouchers(tag), before);
        } else if (c.tool == Tool::Move) {
            // Every voucher went, the order stays (its period is not the move's).
            EXPECT_EQ(vouchers(tag), QStringLiteral("GT-%1-1:%2:0,GT-%1-2:%2:0,GT-%1-3:%2:0#GT-%1-4:%3")
                                         .arg(tag)
                                         .arg(target)
                                         .arg(period));
        } else {
            EXPECT_EQ(vouchers(tag), QString());
        }
        card.reset();
    }
}

// What another client does while the tool's question is open counts: the tool asks the gate again
// inside its own transaction, the vouchers read FOR UPDATE, and writes only what passed there. A
// delete that would take a voucher made from one of the period's, in a locked period, is refused
// with that voucher named.
TEST_F(ToolsGateClerkTest, ThePeriodCardsToolsCheckAgainAfterTheQuestionAndReachLinkedVouchers)
{
    qortest::MeanwhileSink meanwhile(sink);
    ui::ScopedMessageSink scoped(meanwhile);
    const std::unique_ptr<TQorConnection> other = OpenConnection();
    const QString moved = QStringLiteral("Đã thay đổi 3 chứng từ.");
    const QString deleted = QStringLiteral("Đã xóa được 3 chứng từ.");
    // %1 the period, %3 the tag; "meanwhile" runs on the second client while the question is open.
    const struct
    {
        const char *name;
        Tool tool;
        const char *before, *meanwhile;
        QString expected;
    } cases[] = {
        {"move, a voucher locked meanwhile", Tool::Move, "", "UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE CODE = 'GT-%3-2'",
         kPeriodLockedText},
        {"move, a voucher added meanwhile by the administrator", Tool::Move, "",
         "INSERT INTO tblinvoiceheader (TRANSTYPE_ID, CODE, COMPANY_ID, PERIOD_ID, USER_ID) VALUES (2, 'GT-%3-9', 1, %1, 1)",
         kNoRight},
        {"move, the period locked meanwhile", Tool::Move, "", "UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1", kPeriodLockedText},
        {"move, another period changed meanwhile", Tool::Move, "", "UPDATE tblperiod SET NOTE = 'x' WHERE CODE = 'GT-X'", moved},
        {"delete, a voucher locked meanwhile", Tool::Delete, "", "UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE CODE = 'GT-%3-3'",
         kPeriodLockedText},
        {"delete reaching a locked period through a voucher made from the period's", Tool::Delete,
         "INSERT INTO tblinvoiceheader (TRANSTYPE_ID, CODE, COMPANY_ID, PERIOD_ID, USER_ID, INVOICELINK_ID) SELECT 6, 'GT-L%3', 1, "
         "p.ID, 9852, h.ID FROM tblperiod p, tblinvoiceheader h WHERE p.CODE = 'GT-X' AND h.CODE = 'GT-%3-1'; "
         "UPDATE tblperiod SET ISLOCKED = 1 WHERE CODE = 'GT-X'",
         "", kPeriodLockedText + QStringLiteral("\r\nChứng từ liên quan: GT-L%1.")},
        {"delete, nothing changed meanwhile", Tool::Delete, "", "", deleted},
    };
    newPeriod(QStringLiteral("GT-X"));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString tag = QStringLiteral("R%1").arg(++n);
        ASSERT_TRUE(qortest::SignInClerk(*cnn, {{kPeriodCommand, "MVED"}}));
        const qint64 period = newPeriod(QStringLiteral("GT-P%1").arg(tag));
        const qint64 target = newPeriod(QStringLiteral("GT-T%1").arg(tag));
        clerksVouchers(period, tag);
        const auto filled = [&](const char *ASql) {
            return QString::fromUtf8(ASql).replace(QStringLiteral("%1"), QString::number(period)).replace(QStringLiteral("%3"), tag);
        };
        if (*c.before)
            Exec(filled(c.before));
        const QString before = vouchers(tag);
        TfrmPeriodDetails &periodCard = ShellCardFixture::open<TfrmPeriodDetails>(kPeriodCommand, QStringLiteral("tblperiod"),
                                                                                  true, period);
        sink.clear();
        sink.answer(kYes);
        if (*c.meanwhile)
            meanwhile.Meanwhile = [&, change = filled(c.meanwhile)] { other->ExecuteDirect(change); };
        if (c.tool == Tool::Move) {
            periodCard.ebtPeriod_ID->SQLLookup()->SetID(target);
            periodCard.cmdChangePeriod->click();
        } else {
            periodCard.chkAllInvoices->setChecked(true);
            periodCard.chkOpen->setChecked(true);
            periodCard.cmdDelete->click();
        }
        const QString expected = QString(c.expected).replace(QStringLiteral("%1"), tag);
        ASSERT_FALSE(sink.shown().isEmpty());
        EXPECT_EQ(sink.last().text, expected) << texts().join(u'|').toStdString();
        if (expected == moved)
            EXPECT_EQ(vouchers(tag), QStringLiteral("GT-%1-1:%2:0,GT-%1-2:%2:0,GT-%1-3:%2:0#GT-%1-4:%3").arg(tag).arg(target).arg(period));
        else if (expected == deleted)
            EXPECT_EQ(vouchers(tag), QString());
        else if (*c.before)
            EXPECT_EQ(vouchers(tag), before) << "nothing deleted";
        else
            // Nothing moved or deleted: the period's vouchers stay where they were, unlocked but for the
            // one another client locked.
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE CODE LIKE 'GT-%1-%' AND PERIOD_ID = %2")
                                 .arg(tag)
                                 .arg(period))
                          .toInt(),
                      QString(c.meanwhile).contains(QStringLiteral("INSERT")) ? 4 : 3);
        card.reset();
        other->ExecuteDirect(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0 WHERE CODE LIKE 'GT-%'"));
    }
}

TEST_F(ToolsGateClerkTest, TheCostingMethodChangesOnlyWithTheRecalculationsEditRightOnGoodsHeMayChange)
{
    const QString methods = QStringLiteral("SELECT GROUP_CONCAT(ID, ':', IFNULL(COS_ID, 0) ORDER BY ID) FROM tblinventory");
    int n = 0;
    for (const qortest::TClerkRecordCase &c : qortest::kClerkRecordCases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(qortest::SignInClerk(*cnn, {{kRecalcCommand, c.Rights}}));
        const int item = 9865 + n++;
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, COS_ID, USER_ID) VALUES (%1, 'GT-G%1', 'Bình quân', 1, %2)")
                 .arg(item)
                 .arg(c.MakerID()));
        const QString before = Scalar(methods).toString();
        TfrmRecalcCost &recalc = ShellCardFixture::open<TfrmRecalcCost>(kRecalcCommand, QStringLiteral("tblcompany"), true, 0);
        recalc.ebtInventory->SQLLookup()->SetID(item);
        recalc.ebtCOS_ID->SQLLookup()->SetID(3);
        recalc.ebtCOS_ID->Found(true);
        sink.clear();
        recalc.cmdEditCOS->click();
        if (!c.Passes) {
            EXPECT_EQ(texts(), QStringList{kNoRight});
            EXPECT_EQ(Scalar(methods).toString(), before);
        } else {
            EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Chương trình đã sửa lại phương pháp tính giá vốn cho 1 ")))
                << sink.last().text.toStdString();
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COS_ID FROM tblinventory WHERE ID = %1").arg(item)).toInt(), 3);
        }
        card.reset();
    }
}

TEST_F(ToolsGateClerkTest, TheSettingsRepairsNeedTheRightAndEveryTouchedVouchersLocks)
{
    const int account = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblaccount")).toInt();
    // A voucher of another period than the working one, with a line missing its accounts (the
    // repair takes it out of stock) and a blank batch (the repair empties it).
    const qint64 other = newPeriod(QStringLiteral("GT-FX"));
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, TRANSTYPE_ID, CODE, COMPANY_ID, PERIOD_ID, USER_ID) VALUES"
                        " (9860, 2, 'GT-FX-1', 1, %1, %2);"
                        "INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, FLAT, PACKAGE)"
                        " VALUES (9861, 9860, NULL, NULL, NULL, 'L1'), (9862, 9860, %3, %3, NULL, '  ')")
             .arg(other)
             .arg(qortest::kClerkUserID)
             .arg(account));
    const QString lines = QStringLiteral("SELECT GROUP_CONCAT(ID, '=', IFNULL(FLAT, '-'), '/', IFNULL(PACKAGE, '-') ORDER BY ID)"
                                         " FROM tblstockreceive WHERE ID IN (9861, 9862)");
    const QString untouched = QStringLiteral("9861=-/L1,9862=-/  ");
    // Without the right the repair is refused before its question; with it, the repair mends what
    // it may and names what it left: the voucher's period by name, or the voucher it may not change.
    const QString left = QStringLiteral("\r\nKhông sửa 1 chứng từ đã khóa hoặc bạn không được sửa.");
    struct
    {
        const char *name, *rights, *tweak;
        QString expected;
    } cases[] = {
        {"the view right only", "MV", "", kNoRight},
        {"the voucher locked on its own", "MVE", "UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE ID = 9860", left},
        {"the voucher's period locked", "MVE", "UPDATE tblperiod SET ISLOCKED = 1 WHERE CODE = 'GT-FX'",
         QStringLiteral("\r\nKhông sửa các chứng từ của kỳ đã khóa sổ: \"Kỳ GT-FX\".")},
        {"the voucher made by the administrator", "MVE", "UPDATE tblinvoiceheader SET USER_ID = 1 WHERE ID = 9860", left},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(qortest::SignInClerk(*cnn, {{kSettingsCommand, c.rights}}));
        if (*c.tweak)
            Exec(QString::fromUtf8(c.tweak));
        TfrmSetting &settings = ShellCardFixture::open<TfrmSetting>(kSettingsCommand);
        sink.clear();
        sink.answer(kYes);
        settings.cmdFixData->click();
        if (c.expected == kNoRight)
            EXPECT_EQ(texts(), QStringList{c.expected});
        else
            EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Đã xử lý lại dữ liệu:")) &&
                        sink.last().text.endsWith(c.expected))
                << sink.last().text.toStdString();
        EXPECT_EQ(Scalar(lines).toString(), untouched);
        card.reset();
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET ISLOCKED = 0, USER_ID = %1 WHERE ID = 9860;"
                            " UPDATE tblperiod SET ISLOCKED = 0 WHERE CODE = 'GT-FX'")
                 .arg(qortest::kClerkUserID));
    }

    // The unit repair is the card's write too.
    ASSERT_TRUE(qortest::SignInClerk(*cnn, {{kSettingsCommand, "MV"}}));
    TfrmSetting &viewer = ShellCardFixture::open<TfrmSetting>(kSettingsCommand);
    sink.clear();
    viewer.cmdFixUnitCalc->click();
    EXPECT_EQ(texts(), QStringList{kNoRight});
    card.reset();

    // With the right and no lock: the question, then the repair.
    ASSERT_TRUE(qortest::SignInClerk(*cnn, {{kSettingsCommand, "MVE"}}));
    TfrmSetting &editor = ShellCardFixture::open<TfrmSetting>(kSettingsCommand);
    sink.clear();
    sink.answer(kYes);
    editor.cmdFixData->click();
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Đã xử lý lại dữ liệu:"))) << sink.last().text.toStdString();
    EXPECT_EQ(Scalar(lines).toString(), QStringLiteral("9861=2/L1,9862=-/-"));
}

} // namespace
