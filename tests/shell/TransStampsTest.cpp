// The stamps of saved vouchers and cards, as the server stores them, and the approval status
// with its history of who set each status.
#include "db/QorDBUtils.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "support/StockSeed.h"
#include "support/TemplateDatabase.h"

#include <gtest/gtest.h>

namespace {

// Checks the SQL fragments and status writes against a real database. The suite opens this one
// connection and builds the template once, each test resets the session globals in SetUp, and
// vouchers are then written through this connection and read back as short strings to compare.
// Vouchers stay in the database between tests, so a test looks only at the ids it created itself.
std::unique_ptr<TQorConnection> gTransStampsCnn;

class TransStampsTest : public qortest::DatabaseFixture
{
public:
    static void SetUpTestSuite()
    {
        // The order matters: the connection is opened with Params() after the base set-up, and the
        // tables must exist before the seed rows and the shift go in.
        DatabaseFixture::SetUpTestSuite();
        gTransStampsCnn = qortest::OpenQorConnection(Params());
        qortest::BuildCompanyTemplate(*gTransStampsCnn);
        Exec(QString::fromUtf8(StockSeedSql()));
        Exec(QStringLiteral("INSERT INTO tblshift (ID, NAME) VALUES (4, 'Ca đêm thử')"));
    }
    static void TearDownTestSuite()
    {
        // Undoes SetUpTestSuite in reverse: the connection is let go before the base fixture is
        // torn down.
        gTransStampsCnn.reset();
        DatabaseFixture::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        savedSession = SessionInfo;
        savedUser = UserDetails;
        CurrentPeriodID = 2;
        CurrentCompanyID = 1;
        // Two different users are in play: GetTransStampSQL writes this session user, 5, while
        // GetRowStampSQL and the status history write UserDetails.UserID, 7. A 5 or a 7 in an
        // expected string therefore tells which source was read.
        SessionInfo[lrUserID] = 5;
        SessionInfo[lrCompanyID] = 1;
        // Shift 0 stands for no shift and must come out as SHIFT_ID = NULL.
        SessionInfo[lrShiftID] = 0;
        UserDetails = TQorUserDetails();
        UserDetails.UserID = 7;
    }
    void TearDown() override
    {
        SessionInfo = savedSession;
        UserDetails = savedUser;
        // These two are set to 0, not to the values they had before SetUp, unlike the session and
        // user details.
        CurrentPeriodID = 0;
        CurrentCompanyID = 0;
    }

    static TQorConnection &cnn() { return *gTransStampsCnn; }

    // The stamp begins with a comma, so it can be put straight after the last assignment of the
    // SET list. The voucher starts with status 1, so setting 3 or 4 later is a real change. The
    // new id has to be read from the same connection that made the insert.
    static qint64 insertVoucher(const QString &stamp)
    {
        cnn().ExecuteDirect(QStringLiteral("INSERT INTO tblinvoiceheader SET CODE='S1', STATUS_ID=1") + stamp);
        return cnn().LastInsertID();
    }

    // Takes a list of SQL expressions and gives their values joined by a bar, such as "2|5|1|1".
    // CONCAT_WS skips NULL without leaving a gap, so a column that may be NULL needs an IFNULL
    // around it.
    static QString row(qint64 id, const QString &columns)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM tblinvoiceheader WHERE ID = %2").arg(columns).arg(id))
            .toString();
    }

    // Gives one "status:user" pair per history row, such as "3:7 4:8", sorted by status and not by
    // time. A voucher without history gives an empty string.
    static QString history(qint64 id)
    {
        auto rows = Admin().Query(QStringLiteral("SELECT STATUS_ID, USER_ID FROM tblinvoicestatus WHERE "
                                                 "INVOICEHEADER_ID = %1 ORDER BY STATUS_ID")
                                      .arg(id));
        QStringList out;
        for (rows->First(); !rows->Eof(); rows->Next())
            out << QStringLiteral("%1:%2").arg(rows->Fields(0).AsInteger()).arg(rows->Fields(1).AsInteger());
        return out.join(u' ');
    }

    static TQorCardDetails invoices()
    {
        TQorCardDetails cd;
        cd.TABLENAME = QStringLiteral("tblinvoiceheader");
        return cd;
    }

    TLoginRecord savedSession;
    TQorUserDetails savedUser;
};

TEST_F(TransStampsTest, NewVoucherStampWithoutAShiftAndTheEditStamp)
{
    // The exact text is compared first, then the server runs it below, which shows that it is also
    // valid SQL for this table.
    EXPECT_EQ(GetTransStampSQL(false),
              QStringLiteral(",PERIOD_ID = 2,USER_ID = 5,SHIFT_ID = NULL,MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = "
                             "CURRENT_TIMESTAMP,VERSION = 1,COMPANY_ID = 1"));
    EXPECT_EQ(GetTransStampSQL(true), QStringLiteral(",MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP"));

    const qint64 id = insertVoucher(GetTransStampSQL(false));
    // Without the IFNULL the missing shift would drop out and the row would read "2|5|1|1".
    EXPECT_EQ(row(id, QStringLiteral("PERIOD_ID, USER_ID, IFNULL(SHIFT_ID, 'null'), VERSION, COMPANY_ID")),
              QStringLiteral("2|5|null|1|1"));
    // The creation time comes from the column's default.
    EXPECT_EQ(row(id, QStringLiteral("CREATEDTIME IS NOT NULL, MODIFYTIME IS NOT NULL, ACCESSTIME IS NOT NULL")),
              QStringLiteral("1|1|1"));

    // Edited later by another user in another period: only the two times change.
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET MODIFYTIME = '2020-01-01', ACCESSTIME = '2020-01-01' WHERE ID = %1")
             .arg(id));
    SessionInfo[lrUserID] = 9;
    CurrentPeriodID = 1;
    cnn().ExecuteDirect(QStringLiteral("UPDATE tblinvoiceheader SET NOTE='sửa'") + GetTransStampSQL(true)
                        + QStringLiteral(" WHERE ID=%1").arg(id));
    // Had the edit stamp carried the period and user, the row would now begin with "1|9". Both
    // times were set back to 2020-01-01, so YEAR > 2020 gives 1 only if the edit renewed them.
    EXPECT_EQ(row(id, QStringLiteral("PERIOD_ID, USER_ID, YEAR(MODIFYTIME) > 2020, YEAR(ACCESSTIME) > 2020")),
              QStringLiteral("2|5|1|1"));
}

TEST_F(TransStampsTest, NewVoucherStampWithAShift)
{
    // Shift 4 is the row added in SetUpTestSuite.
    SessionInfo[lrShiftID] = 4;
    const qint64 id = insertVoucher(GetTransStampSQL(false));
    EXPECT_EQ(row(id, QStringLiteral("SHIFT_ID")), QStringLiteral("4"));
}

TEST_F(TransStampsTest, StatusHistoryKeepsOneRowPerStatusWithTheLastUser)
{
    const qint64 id = insertVoucher(GetTransStampSQL(false));
    EXPECT_TRUE(SetTransStatus(cnn(), invoices(), int(id), 3, true));
    EXPECT_EQ(row(id, QStringLiteral("STATUS_ID")), QStringLiteral("3"));
    // Only status 3 appears: inserting the voucher with status 1 left no history row.
    EXPECT_EQ(history(id), QStringLiteral("3:7"));

    // The same status again, by another user: the voucher holds it already, its row is
    // refreshed, not doubled.
    UserDetails.UserID = 8;
    // True is expected although STATUS_ID stays 3, so the result does not say whether the column
    // changed.
    EXPECT_TRUE(SetTransStatus(cnn(), invoices(), int(id), 3, true));
    EXPECT_EQ(history(id), QStringLiteral("3:8"));

    EXPECT_TRUE(SetTransStatus(cnn(), invoices(), int(id), 4, true));
    UserDetails.UserID = 7;
    EXPECT_TRUE(SetTransStatus(cnn(), invoices(), int(id), 3, true));
    // Status 3 was last set by user 7, so its row goes from 8 back to 7, while the row of status 4
    // keeps user 8.
    EXPECT_EQ(history(id), QStringLiteral("3:7 4:8"));
    EXPECT_EQ(row(id, QStringLiteral("STATUS_ID")), QStringLiteral("3"));

    // No such voucher: nothing written.
    EXPECT_FALSE(SetTransStatus(cnn(), invoices(), 987654, 3, true));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoicestatus WHERE INVOICEHEADER_ID = 987654")).toInt(), 0);

    // The history goes with its voucher.
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID = %1").arg(id));
    // Only the voucher's own row is deleted here, so the database itself has to remove the history
    // rows.
    EXPECT_EQ(history(id), QString());
}

// The voucher list's status for many vouchers at once writes what setting each in turn writes:
// the statuses; for each voucher the first history row of that status refreshed, or one added, the
// added ones in the order the vouchers were given; nothing for a voucher that is not there.
TEST_F(TransStampsTest, StatusesOfManyVouchersWriteWhatOneByOneWrites)
{
    QList<qint64> v;
    for (int i = 0; i < 4; ++i)
        v << insertVoucher(GetTransStampSQL(false));
    // v[0] already has two rows of status 3, v[1] one of status 4, by user 5.
    Exec(QStringLiteral("INSERT INTO tblinvoicestatus (INVOICEHEADER_ID, STATUS_ID, USER_ID, MODIFYTIME) VALUES "
                        "(%1, 3, 5, '2020-01-01'), (%1, 3, 5, '2020-01-02'), (%2, 4, 5, '2020-01-03')")
             .arg(v[0])
             .arg(v[1]));
    // The highest history id before the call: rows with a larger id are the ones the call added.
    const qint64 last = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoicestatus")).toLongLong();
    // The result is 5 for five ids, though 987655 has no voucher and only four can take the
    // status, so it is not a count of changed vouchers. The ids are given out of creation order,
    // which lets the order of the added rows be checked.
    EXPECT_EQ(SetTransStatuses(cnn(), invoices(), {v[2], v[0], 987655, v[3], v[1]}, 3, true), 5);

    // Turns a generated id into its position in v, so the expected text does not depend on real
    // ids. An id not in v would show as "v-1".
    const auto label = [&](qint64 id) { return QStringLiteral("v%1").arg(v.indexOf(id)); };
    QStringList statuses;
    for (const qint64 id : v)
        statuses << row(id, QStringLiteral("STATUS_ID"));
    EXPECT_EQ(statuses.join(u','), QStringLiteral("3,3,3,3"));
    // The id 987655 is asked for too, so a row written for it would show up in the result.
    auto rows = Admin().Query(QStringLiteral("SELECT ID, INVOICEHEADER_ID, STATUS_ID, USER_ID, YEAR(MODIFYTIME) > 2020 FROM "
                                             "tblinvoicestatus WHERE INVOICEHEADER_ID IN (%1, %2, %3, %4, 987655) ORDER BY ID")
                                  .arg(v[0])
                                  .arg(v[1])
                                  .arg(v[2])
                                  .arg(v[3]));
    // Each entry reads as mark, voucher, status, user and renewed time: "+v2:3:7:1" is an added
    // row for v[2] with status 3 by user 7, stamped after 2020. The rows put in beforehand are
    // dated 2020, so an untouched one ends in 0.
    QStringList written;
    for (rows->First(); !rows->Eof(); rows->Next())
        written << QStringLiteral("%1%2:%3:%4:%5")
                       .arg(rows->Fields(0).AsLargeInt() > last ? QStringLiteral("+") : QString())
                       .arg(label(rows->Fields(1).AsLargeInt()))
                       .arg(rows->Fields(2).AsInteger())
                       .arg(rows->Fields(3).AsInteger())
                       .arg(rows->Fields(4).AsInteger());
    // v0's first status-3 row refreshed (user 7, now), its second left; v1's status-4 row left;
    // added (+): v2, v3, v1 in the order given.
    EXPECT_EQ(written.join(u' '), QStringLiteral("v0:3:7:1 v0:3:5:0 v1:4:5:0 +v2:3:7:1 +v3:3:7:1 +v1:3:7:1"));
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID IN (%1, %2, %3, %4)").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]));
}

TEST_F(TransStampsTest, RowStampApprovalRightAndStampedTables)
{
    SessionInfo[lrCompanyCode] = QString();
    CurrentCompanyID = 1;
    CurrentPeriodID = 2;
    // An empty company code, and a stock and department that are not set, must be written as NULL.
    EXPECT_EQ(GetRowStampSQL(invoices()), QStringLiteral(",USER_ID = 7,COMPANY_ID = 1,STOCK_ID = NULL,PERIOD_ID = 2,"
                                                          "DEPARTMENT_ID = NULL,DBKEY = NULL"));
    UserDetails.ActiveStockID = 3;
    UserDetails.DepartmentID = 4;
    SessionInfo[lrCompanyCode] = QStringLiteral("C'TY\\1");
    // The code is C'TY\1, and both its quote and its backslash must be escaped inside the
    // double-quoted SQL text.
    EXPECT_EQ(GetRowStampSQL(invoices()), QStringLiteral(",USER_ID = 7,COMPANY_ID = 1,STOCK_ID = 3,PERIOD_ID = 2,"
                                                          "DEPARTMENT_ID = 4,DBKEY = \"C\\'TY\\\\1\""));

    TQorCardDetails cd = invoices();
    // Either the approval right or being an administrator is enough: neither gives false, and each
    // one alone gives true.
    UserDetails.IsAdmin = false;
    EXPECT_FALSE(CanApprove(cd));
    cd.RightDetails.APPROVAL = true;
    EXPECT_TRUE(CanApprove(cd));
    cd.RightDetails.APPROVAL = false;
    UserDetails.IsAdmin = true;
    EXPECT_TRUE(CanApprove(cd));

    // The names come in upper and mixed case, so a comparison with an all-lower-case spelling
    // would miss them.
    EXPECT_TRUE(HasRowStamp(QStringLiteral("TBLSTOCK")));
    EXPECT_TRUE(HasRowStamp(QStringLiteral("tblCapitalPayment")));
    EXPECT_FALSE(HasRowStamp(QStringLiteral("tblunit")));
}

} // namespace
