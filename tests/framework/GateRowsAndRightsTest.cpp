// What the write gate lets through, row by row and right by right, signed in as a clerk beside the
// administrator (user 1) and the clerk's colleague `minh`: a list's delete of ticked rows takes
// only the rows the gate passed; a voucher's own delete needs the DELETE right, and an approver's
// pass (the form's word on a save) never stands in for it; the approver passes another user's
// record lock only where the form allows it; deleting oneself together with another user deletes
// only the other.
#include "RecordFormTest.h"
#include "TestVoucherForm.h"

#include "framework/QorCoreCardList.h"
#include "framework/QorTransCard.h"
#include "framework/QorWriteGate.h"
#include "support/ClerkSignIn.h"
#include "support/StockSeed.h"
#include "support/TickedListRows.h"

#include <QApplication>
#include <gtest/gtest.h>

// Named, not anonymous: the test sources of a folder are compiled a few at a time as one unit.
namespace gate_rows_and_rights {

constexpr int kClerk = qortest::kClerkUserID, kMinh = 9822;
constexpr int kYes = 6;

const QString kNoRight = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                        "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");

struct Grant
{
    bool edit = false, del = false, approval = false, all = false;
};

TQorCardDetails detailsFor(const QString &ATable, const Grant &AGrant)
{
    TQorCardDetails d;
    d.TABLENAME = ATable;
    TQorRightDetails &r = d.RightDetails;
    r.VIEW = r.INSERT = true;
    r.EDIT = AGrant.edit;
    r.DELETE = AGrant.del;
    r.APPROVAL = AGrant.approval;
    r.NotCheckRights = AGrant.all;
    r.TIMETOLOCKTRANS = -1;
    r.HasQuery = r.HasQueryCmdRights = true;
    d.UserDetails = UserDetails;
    return d;
}

// A voucher form whose status may be saved by an approver who lacks the right to change the
// voucher, as the program's purchase invoice, stock vouchers and orders let him.
class ApproverVoucherForm : public TestVoucherForm
{
protected:
    void CheckCanEdit(bool &AAllowEdit) override
    {
        if (!AAllowEdit && IsEdit())
            AAllowEdit = CardDetails().RightDetails.APPROVAL;
    }
};

class GateRowsAndRights : public qortest::RecordFormTest
{
public:
    static void SetUpTestSuite()
    {
        RecordFormTest::SetUpTestSuite();
        Exec(QString::fromUtf8(StockSeedSql()));
    }

protected:
    void SetUp() override
    {
        RecordFormTest::SetUp();
        ASSERT_TRUE(qortest::SignInClerk(cnn(), {}));
        Exec(QStringLiteral("INSERT IGNORE INTO tbluser (ID, NAME, PASSWORD, EMPLOYEE_ID, INACTIVE) VALUES (%1, 'minh', '', %2, 0)")
                 .arg(kMinh)
                 .arg(qortest::kClerkEmployeeID));
        CurrentPeriodID = 1;
    }
    void TearDown() override
    {
        RecordFormTest::TearDown();
        Exec(QStringLiteral("DELETE FROM tbluser WHERE ID = %1; DELETE FROM tblprovince WHERE CODE LIKE 'GR-%';"
                            " DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID IN (SELECT ID FROM tblinvoiceheader"
                            " WHERE CODE LIKE 'GR-%'); DELETE FROM tblinvoiceheader WHERE CODE LIKE 'GR-%'")
                 .arg(kMinh));
        CurrentPeriodID = 0;
    }

    // A province made by AUser, with the columns that say who made it and when.
    static qint64 madeBy(int AUser, const QString &ACode)
    {
        Exec(QStringLiteral("INSERT INTO tblprovince (NAME, CODE, COUNTRY_ID, INACTIVE, USER_ID, CREATEDTIME, ACCESSTIME) "
                            "VALUES ('%1', '%1', 1, 0, %2, NOW(), NOW())")
                 .arg(ACode)
                 .arg(AUser));
        return Scalar(QStringLiteral("SELECT ID FROM tblprovince WHERE CODE = '%1'").arg(ACode)).toLongLong();
    }
    static qint64 voucherOf(int AUser, const QString &ACode)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader SET CODE='%1', NAME='%1', TRANSTYPE_ID=1, COMPANY_ID=1, PERIOD_ID=1, "
                            "POSTEDDATE='2025-03-04', STATUS_ID=1, USER_ID=%2, ISLOCKED=0, CREATEDTIME=NOW(), ACCESSTIME=NOW()")
                 .arg(ACode)
                 .arg(AUser));
        const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE CODE = '%1'").arg(ACode)).toLongLong();
        Exec(QStringLiteral("INSERT INTO tblstockreceive SET INVOICEHEADER_ID=%1, ITEM_ID=1, QTY=2, UNIT_ID=1, STOCK_ID=1, "
                            "DEBITACCOUNT_ID=6, CREDITACCOUNT_ID=4")
                 .arg(id));
        return id;
    }
    static int kept(const QString &ATable, qint64 AID) { return count(ATable, QStringLiteral("ID = %1").arg(AID)); }
};

// The clerk ticks his own province and the administrator's and answers Yes: his own goes, the
// administrator's stays, and the message counts 2 asked - 1 deleted = 1 left.
TEST_F(GateRowsAndRights, AListDeletesOnlyTheTickedRowsTheGatePassed)
{
    const qint64 own = madeBy(kClerk, QStringLiteral("GR-THU"));
    const qint64 his = madeBy(1, QStringLiteral("GR-QT"));
    TQorCardDetails details = detailsFor(QStringLiteral("tblprovince"), {.edit = true, .del = true});
    details.SQL = QStringLiteral("SELECT ID, NAME FROM tblprovince WHERE ID IN (%1, %2) ORDER BY ID").arg(own).arg(his);
    TfrmCoreCardList list;
    list.construct(nullptr, details, &cnn());
    QApplication::processEvents();
    testsupport::TickListRows(list, {int(own), int(his)});
    sink.answer(kYes);
    list.TransCard->DoDelete();
    EXPECT_EQ(kept(QStringLiteral("tblprovince"), own), 0);
    EXPECT_EQ(kept(QStringLiteral("tblprovince"), his), 1);
    ASSERT_EQ(texts().size(), 2) << texts().join(u'|').toStdString();
    EXPECT_EQ(texts().at(0), QStringLiteral("Bạn có muốn xóa 2 đối tượng đang chọn không?"));
    EXPECT_EQ(texts().at(1), QStringLiteral("Có 1 đối tượng đã bị xóa khỏi CSDL.\r\n1 đối tượng không xóa được nguyên nhân có "
                                            "thể nhóm của user đăng nhập bị giới hạn quyền."));
}

// His own voucher, deleted from its form: EDIT alone, or EDIT with the approver's right, is
// refused with the rights message and nothing asked; EDIT with DELETE deletes it.
TEST_F(GateRowsAndRights, AVouchersFormDeletesItOnlyWithTheDeleteRight)
{
    struct Case
    {
        const char *what;
        Grant grant;
        bool deleted;
    };
    const Case cases[] = {
        {"EDIT alone", {.edit = true}, false},
        {"EDIT and APPROVAL", {.edit = true, .approval = true}, false},
        {"APPROVAL alone", {.approval = true}, false},
        {"EDIT and DELETE", {.edit = true, .del = true}, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = voucherOf(kClerk, QStringLiteral("GR-PN%1").arg(++n));
        ApproverVoucherForm form;
        form.construct(nullptr, &cnn(), nullptr, detailsFor(QStringLiteral("tblinvoiceheader"), c.grant), true, id);
        sink.clear();
        sink.answer(kYes);
        bool isDefault = true, deleted = false;
        form.DotrcarddetailsDelete(&form, isDefault, deleted);
        EXPECT_EQ(deleted, c.deleted);
        EXPECT_EQ(kept(QStringLiteral("tblinvoiceheader"), id), c.deleted ? 0 : 1);
        EXPECT_EQ(count(QStringLiteral("tblstockreceive"), QStringLiteral("INVOICEHEADER_ID = %1").arg(id)), c.deleted ? 0 : 1);
        if (c.deleted)
            EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn có muốn xóa chứng từ này không?")});
        else
            EXPECT_EQ(texts(), QStringList{kNoRight});
        form.NotCloseQuery = true;
    }
}

// The administrator's province, asked by the clerk: the approver's right passes its record lock
// only when the form says it may; without it, EDIT and DELETE are stopped by the lock whatever
// else the clerk holds.
TEST_F(GateRowsAndRights, TheApproverPassesTheRecordLockOnlyWhereTheFormAllowsIt)
{
    const qint64 his = madeBy(1, QStringLiteral("GR-KHOA"));
    using A = TQorWriteAction;
    struct Case
    {
        const char *what;
        A action;
        Grant grant;
        bool formAllows;
        bool passes;
    };
    const Case cases[] = {
        {"edit, approver, form silent", A::Edit, {.edit = true, .approval = true}, false, false},
        {"delete, approver, form silent", A::Delete, {.edit = true, .del = true, .approval = true}, false, false},
        {"edit, approver, form allows", A::Edit, {.edit = true, .approval = true}, true, true},
        {"delete, approver, form allows", A::Delete, {.edit = true, .del = true, .approval = true}, true, true},
        {"edit, no approver, form allows", A::Edit, {.edit = true}, true, false},
    };
    for (const Case &c : cases) {
        TQorWriteRequest request;
        request.Action = c.action;
        request.Card = detailsFor(QStringLiteral("tblprovince"), c.grant);
        request.IDs = {his};
        request.ApprovalPassesRecordLock = c.formAllows;
        const TQorWriteVerdict verdict = CheckWrite(cnn(), request);
        EXPECT_EQ(verdict.Allowed, c.passes ? QList<qint64>{his} : QList<qint64>{}) << c.what;
        EXPECT_EQ(verdict.Refused, c.passes ? TQorRefusal::None : TQorRefusal::Right) << c.what;
    }
}

// Deleting himself and minh together, in either order: minh passes, the clerk is refused with
// his own message; alone, minh passes.
TEST_F(GateRowsAndRights, DeletingOneselfWithAnotherUserRefusesOnlyOneself)
{
    const QString self = QStringLiteral("Bạn không thể xóa tự xóa chính mình.");
    struct Case
    {
        QList<qint64> asked;
        QList<qint64> allowed;
        QString refusal;
    };
    const Case cases[] = {
        {{kClerk, kMinh}, {kMinh}, self},
        {{kMinh, kClerk}, {kMinh}, self},
        {{kMinh}, {kMinh}, QString()},
    };
    for (const Case &c : cases) {
        TQorWriteRequest request;
        request.Action = TQorWriteAction::Delete;
        request.Card = detailsFor(QStringLiteral("tbluser"), {.all = true});
        request.IDs = c.asked;
        const TQorWriteVerdict verdict = CheckWrite(cnn(), request);
        EXPECT_EQ(verdict.Allowed, c.allowed) << c.asked.size();
        EXPECT_EQ(verdict.Message, c.refusal);
        EXPECT_EQ(verdict.RefusedCount, c.refusal.isEmpty() ? 0 : 1);
    }
}

} // namespace gate_rows_and_rights
