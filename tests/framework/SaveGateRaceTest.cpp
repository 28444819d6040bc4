// The ordinary save of a card or a voucher, signed in as a clerk, against a second client: the
// gate is asked again inside the save's transaction, after the save's question, with what it
// checks locked. A lock the other client sets while the question is open refuses the save and
// nothing is written; while the save writes, the other client cannot lock what it checked.
#include "CatalogCard.h"
#include "RecordFormTest.h"
#include "TestVoucherForm.h"

#include "controls/QorMsgBox.h"
#include "db/QorCodes.h"
#include "db/QorRetriedTransaction.h"
#include "framework/QorInvoiceRecord.h"
#include "framework/QorRecordFrame.h"
#include "support/MeanwhileSink.h"
#include "support/StockSeed.h"
#include "util/QorMessageTypes.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace savegate {

const QString kLocked = QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được.");
const QString kAsked = QStringLiteral("Ghi sổ chứng từ này?");

constexpr int kClerk = 9841, kClerkGroup = 9842, kClerkEmployee = 9843;
constexpr int kYes = 6;

// A voucher form that asks before it saves, and checks the working period's lock itself (its
// own message comes before the transaction, so the gate must read the period again inside).
class AskingVoucherForm : public TestVoucherForm
{
public:
    bool DoCheckData() override { return MsgBox(kAsked, MsgType::kYesNoQuestion) == kYes && TestVoucherForm::DoCheckData(); }
    bool ChecksWorkingPeriodLock() const override { return true; }
};

class SaveGateRaceTest : public qortest::RecordFormTest
{
public:
    static void SetUpTestSuite()
    {
        RecordFormTest::SetUpTestSuite();
        Exec(QString::fromUtf8(StockSeedSql()));
        CreateCompanyNumbering(cnn(), 1);
        Exec(QStringLiteral("INSERT INTO tblemployee (ID, NAME, LASTNAME, CODE) VALUES (%3, 'Hòa', 'Vũ', 'NV9843');"
                            "INSERT INTO tblgroup (ID, NAME, ISADMIN, INACTIVE) VALUES (%2, 'Kế toán', 0, 0);"
                            "INSERT INTO tbluser (ID, NAME, PASSWORD, EMPLOYEE_ID, INACTIVE) VALUES (%1, 'hoa', '', %3, 0);"
                            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%1, %2)")
                 .arg(kClerk)
                 .arg(kClerkGroup)
                 .arg(kClerkEmployee));
    }

protected:
    void SetUp() override
    {
        RecordFormTest::SetUp();
        UserDetails = TQorUserDetails();
        UserDetails.UserName = QStringLiteral("hoa");
        UserDetails.UserID = kClerk;
        UserDetails.GroupID = kClerkGroup;
        UserDetails.GroupIDs = {kClerkGroup};
        CurrentPeriodID = 1;
        other = qortest::OpenQorConnection(Params());
    }
    void TearDown() override
    {
        RecordFormTest::TearDown();
        other.reset();
        Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0 WHERE ID = 1; DELETE FROM tblinvoiceheader WHERE CODE LIKE 'SG-%'; "
                            "DELETE FROM tblunit WHERE NAME LIKE 'SG-%'"));
        CurrentPeriodID = 0;
    }

    static TQorCardDetails clerkCard(const QString &ATable)
    {
        TQorCardDetails d;
        d.TABLENAME = ATable;
        d.RightDetails.VIEW = d.RightDetails.INSERT = d.RightDetails.EDIT = true;
        d.RightDetails.TIMETOLOCKTRANS = -1;
        d.RightDetails.HasQuery = d.RightDetails.HasQueryCmdRights = true;
        d.UserDetails = UserDetails;
        return d;
    }
    // A voucher of the clerk's in the working period with one line of 2.
    static qint64 voucher(const QString &code)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader SET CODE='%1', NAME='%1', TRANSTYPE_ID=1, COMPANY_ID=1, PERIOD_ID=1, "
                            "POSTEDDATE='2025-03-01', STATUS_ID=1, USER_ID=%2, ISLOCKED=0, CREATEDTIME=NOW(), ACCESSTIME=NOW()")
                 .arg(code)
                 .arg(kClerk));
        const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE CODE='%1'").arg(code)).toLongLong();
        Exec(QStringLiteral("INSERT INTO tblstockreceive SET INVOICEHEADER_ID=%1, ITEM_ID=1, QTY=2, UNIT_ID=1, STOCK_ID=1, "
                            "DEBITACCOUNT_ID=6, CREDITACCOUNT_ID=4")
                 .arg(id));
        return id;
    }
    template <typename Form>
    static std::unique_ptr<Form> open(const QString &ATable, qint64 AID)
    {
        auto form = std::make_unique<Form>();
        form->construct(nullptr, &cnn(), nullptr, clerkCard(ATable), AID > 0, AID);
        return form;
    }
    // Whether the other client, waiting one second at most, is kept from running ASql by a lock
    // (any other error is raised).
    bool waits(const QString &ASql)
    {
        try {
            other->ExecuteDirect(ASql);
        } catch (const std::exception &error) {
            if (!IsRetryableTransactionError(error))
                throw;
            return true;
        }
        return false;
    }

    std::unique_ptr<TQorConnection> other;
};

// What the other client changes while the save's question is open, and whether the save is
// refused for it. The voucher is the clerk's stored one (edited) or a new one.
TEST_F(SaveGateRaceTest, ALockSetWhileTheSavesQuestionIsOpenRefusesTheSaveAndWritesNothing)
{
    qortest::MeanwhileSink meanwhile(sink);
    ui::ScopedMessageSink scoped(meanwhile);
    const struct
    {
        const char *what;
        bool stored;
        const char *change;
        bool refused;
    } cases[] = {
        {"the voucher locked", true, "UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE CODE = 'SG-SUA'", true},
        {"its period locked", true, "UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = 1", true},
        {"the new voucher's period locked", false, "UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = 1", true},
        {"another voucher changed (control)", true, "UPDATE tblinvoiceheader SET NAME = 'khác' WHERE CODE = 'SG-KHAC'", false},
        {"another voucher changed, new voucher (control)", false, "UPDATE tblinvoiceheader SET NAME = 'khác' WHERE CODE = 'SG-KHAC'", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = voucher(QStringLiteral("SG-SUA"));
        voucher(QStringLiteral("SG-KHAC"));
        auto form = open<AskingVoucherForm>(QStringLiteral("tblinvoiceheader"), c.stored ? id : 0);
        if (!c.stored)
            form->edtCODE->setText(QStringLiteral("SG-MOI"));
        form->edtNAME->setText(QStringLiteral("Đã sửa"));
        form->setLine(1, 1, QStringLiteral("5"));
        meanwhile.Meanwhile = [&, change = QString::fromUtf8(c.change)] { other->ExecuteDirect(change); };
        sink.clear();
        sink.answer(kYes);
        form->InvoiceRecord()->RecordButton()->click();
        ASSERT_EQ(texts().value(0), kAsked) << "the question was not asked";
        const QString written = c.stored ? QStringLiteral("ID = %1").arg(id) : QStringLiteral("CODE = 'SG-MOI'");
        if (c.refused) {
            EXPECT_EQ(texts().mid(1), QStringList{kLocked});
            EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), written + QStringLiteral(" AND NAME = 'Đã sửa'")), 0);
            EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("CODE = 'SG-MOI'")), 0);
            // Two of the stored voucher's line, none of the new one's: its lines are as they were.
            EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(QTY) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(id)).toDouble(), 2.0);
            EXPECT_TRUE(form->IsDirty());
        } else {
            EXPECT_EQ(texts().mid(1), QStringList{});
            EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), written + QStringLiteral(" AND NAME = 'Đã sửa'")), 1);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(r.QTY) FROM tblstockreceive r INNER JOIN tblinvoiceheader h ON h.ID = "
                                            "r.INVOICEHEADER_ID WHERE h.%1")
                                 .arg(written))
                          .toDouble(),
                      5.0);
        }
        EXPECT_FALSE(cnn().InTransaction());
        form->NotCloseQuery = true;
        form.reset();
        Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0 WHERE ID = 1; DELETE FROM tblinvoiceheader WHERE CODE LIKE 'SG-%'"));
    }
}

// While the save writes, the rows the gate checked in its transaction are locked: the voucher
// and its period (for a new voucher the period it goes into), a catalog card's own row. The other
// client waits for them and gives up after a second; a row the save did not check is free.
TEST_F(SaveGateRaceTest, WhatTheSaveCheckedStaysLockedAgainstAnotherClientUntilItCommits)
{
    other->ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    const qint64 stored = voucher(QStringLiteral("SG-KHOA"));
    const qint64 unrelated = voucher(QStringLiteral("SG-TU-DO"));
    const QString lockVoucher = QStringLiteral("UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE ID = %1").arg(stored);
    const QString lockPeriod = QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = 1");
    const QString free = QStringLiteral("UPDATE tblinvoiceheader SET NAME = 'khác' WHERE ID = %1").arg(unrelated);

    auto edited = open<TestVoucherForm>(QStringLiteral("tblinvoiceheader"), stored);
    auto fresh = open<TestVoucherForm>(QStringLiteral("tblinvoiceheader"), 0);
    // A catalog without a lock or a period of its own: only its row is locked.
    Exec(QStringLiteral("INSERT INTO tblunit (NAME) VALUES ('SG-thùng')"));
    const qint64 unit = Scalar(QStringLiteral("SELECT ID FROM tblunit WHERE NAME = 'SG-thùng'")).toLongLong();
    auto card = open<CatalogCard>(QStringLiteral("tblunit"), unit);
    const QString renameUnit = QStringLiteral("UPDATE tblunit SET NAME = 'SG-hộp' WHERE ID = %1").arg(unit);

    const struct
    {
        const char *what;
        TfrmQorForm *form;
        QStringList locked;
    } cases[] = {
        {"a stored voucher", edited.get(), {lockVoucher, lockPeriod}},
        {"a new voucher", fresh.get(), {lockPeriod}},
        {"a stored card", card.get(), {renameUnit}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bool ran = false;
        EXPECT_FALSE(RunSaveTransaction(*c.form, [&] {
            ran = true;
            for (const QString &sql : c.locked)
                EXPECT_TRUE(waits(sql)) << sql.toStdString();
            EXPECT_FALSE(waits(free));
            return false;
        }));
        EXPECT_TRUE(ran) << texts().join(u'|').toStdString();
        EXPECT_FALSE(cnn().InTransaction());
    }
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("ID = %1 AND ISLOCKED = 1").arg(stored)), 0);
    EXPECT_EQ(count(QStringLiteral("tblperiod"), QStringLiteral("ID = 1 AND ISLOCKED = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("tblunit"), QStringLiteral("ID = %1 AND NAME = 'SG-hộp'").arg(unit)), 0);
    edited->NotCloseQuery = fresh->NotCloseQuery = card->NotCloseQuery = true;
}

} // namespace savegate
