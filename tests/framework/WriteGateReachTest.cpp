// The rows a delete reaches besides the one named, signed in as a clerk: a voucher made from the
// deleted one (its link cascades) and a payment whose journal line names a deleted invoice. Each
// held by its own lock, its period's or its maker refuses the delete from the list and from the
// voucher's form with the message naming it, and nothing is deleted; where each may go, the
// delete takes them. Then what changes while the delete's question is open, made by a second
// client: a lock set meanwhile holds the voucher.
#include "TestVoucherForm.h"
#include "RecordFormTest.h"

#include "db/QorCodes.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorTransCard.h"
#include "framework/QorWriteGate.h"
#include "support/MeanwhileSink.h"
#include "support/StockSeed.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>

namespace gatereach {

// Tests compare this text whole, line break included, so it has to match the gate's message
// character for character. It is expected where a right is missing and where the row was made by
// someone else.
const QString kNoRight = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                        "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");
// One text serves a voucher's own lock and a locked period. When another voucher is what holds the
// delete, the gate's answer goes on with a second line naming it, which the tests append to this
// constant.
const QString kLocked = QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được.");

// Fixed keys written straight into the INSERTs below. The clerk's 9821 also stands as a literal in
// the SQL of the test with the second client, so a new value for kClerk has to be changed there
// too.
constexpr int kClerk = 9821, kClerkGroup = 9822, kClerkEmployee = 9823, kLockedPeriod = 9824;
constexpr int kYes = 6;

// Fixture for deletes that reach further rows. A test seeds rows with voucher() and settles(),
// queues a Yes, runs a delete from the list or the form, then reads the messages the sink
// collected and counts the rows left. Codes of seeded vouchers must begin with RG-, because the
// cleaning statements find them by that prefix.
class WriteGateReachTest : public qortest::RecordFormTest
{
public:
    // Runs once for the suite. The base's setup comes first because the statements after it
    // already use the connection; the clerk, his group and the locked period then stay for all the
    // tests.
    static void SetUpTestSuite()
    {
        RecordFormTest::SetUpTestSuite();
        Exec(QString::fromUtf8(StockSeedSql()));
        CreateCompanyNumbering(cnn(), 1);
        // QString::arg fills the lowest numbered marker first, wherever it stands in the text. The
        // chain below therefore has to keep the order user (%1), group (%2), employee (%3), period
        // (%4), although %3 comes first in the SQL.
        Exec(QStringLiteral("INSERT INTO tblemployee (ID, NAME, LASTNAME, CODE) VALUES (%3, 'Lan', 'Phạm', 'NV9823');"
                            "INSERT INTO tblgroup (ID, NAME, ISADMIN, INACTIVE) VALUES (%2, 'Kế toán kho', 0, 0);"
                            "INSERT INTO tbluser (ID, NAME, PASSWORD, EMPLOYEE_ID, INACTIVE) VALUES (%1, 'lan', '', %3, 0);"
                            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%1, %2);"
                            "INSERT INTO tblperiod (ID, NAME, CODE, `DATE`, INACTIVE, ISLOCKED) VALUES (%4, 'Năm 2023', '2023', "
                            "'2023-01-01', 0, 1)")
                 .arg(kClerk)
                 .arg(kClerkGroup)
                 .arg(kClerkEmployee)
                 .arg(kLockedPeriod));
    }

protected:
    // Signs the clerk in anew for each test. UserDetails is replaced by an empty value before it
    // is filled, so nothing set by an earlier sign-in carries over. clerkCard() reads it, so it
    // must be set before a card is built.
    void SetUp() override
    {
        RecordFormTest::SetUp();
        UserDetails = TQorUserDetails();
        UserDetails.UserName = QStringLiteral("lan");
        UserDetails.UserID = kClerk;
        UserDetails.GroupID = kClerkGroup;
        UserDetails.GroupIDs = {kClerkGroup};
        CurrentPeriodID = 1;
    }
    void TearDown() override
    {
        RecordFormTest::TearDown();
        Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE CODE LIKE 'RG-%'"));
        CurrentPeriodID = 0;
    }

    // A voucher of the clerk's (or of AUser) with one stock line; ALink: the voucher it was made from.
    static qint64 voucher(const QString &code, qint64 ALink = 0, int AUser = kClerk, int APeriod = 1, bool ALocked = false)
    {
        // A link of 0 becomes SQL NULL, so an unlinked voucher points at no row. The code is
        // placed in the text between quotes as it is and serves as both CODE and NAME.
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader SET CODE='%1', NAME='%1', TRANSTYPE_ID=1, COMPANY_ID=1, PERIOD_ID=%2, "
                            "POSTEDDATE='2025-03-01', STATUS_ID=1, USER_ID=%3, ISLOCKED=%4, INVOICELINK_ID=%5, CREATEDTIME=NOW(), "
                            "ACCESSTIME=NOW()")
                 .arg(code)
                 .arg(APeriod)
                 .arg(AUser)
                 .arg(ALocked ? 1 : 0)
                 .arg(ALink > 0 ? QString::number(ALink) : QStringLiteral("NULL")));
        // The new ID is found by code, so no other voucher may hold the same code at that moment.
        // Tests that reuse a code in a loop delete the RG- rows at the end of each pass.
        const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE CODE='%1'").arg(code)).toLongLong();
        Exec(QStringLiteral("INSERT INTO tblstockreceive SET INVOICEHEADER_ID=%1, ITEM_ID=1, QTY=2, UNIT_ID=1, STOCK_ID=1, "
                            "DEBITACCOUNT_ID=6, CREDITACCOUNT_ID=4")
                 .arg(id));
        return id;
    }
    // A journal line of APayment that settles AInvoice.
    static void settles(qint64 APayment, qint64 AInvoice)
    {
        // INVOICEHEADER_ID is the payment that owns the line, INVOICEHEADER2_ID the invoice it
        // names. The direction matters: the tests delete the invoice and look at what becomes of
        // the payment's line.
        Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, INVOICEHEADER2_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                            "AMOUNT) VALUES (%1, %2, 4, 6, 150000)")
                 .arg(APayment)
                 .arg(AInvoice));
    }
    // Takes a ready SQL list with its quotes, such as 'RG-NK','RG-XK', and returns how many of
    // those vouchers still exist: 2 when both stayed, 0 when both went.
    static int vouchers(const QString &codes)
    {
        return count(QStringLiteral("tblinvoiceheader"), QStringLiteral("CODE IN (%1)").arg(codes));
    }
    // Grants all four rights, so a refusal in these tests has to come from a lock, a period or the
    // maker of a row and not from a missing right.
    static TQorCardDetails clerkCard()
    {
        TQorCardDetails d;
        d.TABLENAME = QStringLiteral("tblinvoiceheader");
        d.RightDetails.VIEW = d.RightDetails.INSERT = d.RightDetails.EDIT = d.RightDetails.DELETE = true;
        d.RightDetails.TIMETOLOCKTRANS = -1;
        d.RightDetails.HasQuery = d.RightDetails.HasQueryCmdRights = true;
        d.UserDetails = UserDetails;
        return d;
    }
public:
    // The voucher list's delete of AID, answering Yes.
    void deleteFromList(qint64 AID)
    {
        TQorCardDetails cd = clerkCard();
        // The query yields the one row AID, so the list's delete has no other row it could act on.
        cd.SQL = QStringLiteral("SELECT ID, CODE AS NAME FROM tblinvoiceheader WHERE ID = %1").arg(AID);
        auto list = std::make_unique<TfrmCoreCardList>();
        list->construct(nullptr, cd, &cnn());
        QApplication::processEvents();
        // The answer is queued before DoDelete because the question is put and answered inside
        // that call.
        sink.answer(kYes);
        list->TransCard->DoDelete();
    }
    // Opens the stored voucher in edit mode and calls the delete handler directly. Both roads are
    // public because tests take their addresses through this class's name, and C++ does not let a
    // derived TEST_F class form such a pointer to a protected member of its base.
    void deleteFromForm(qint64 AID)
    {
        auto form = std::make_unique<TestVoucherForm>();
        form->construct(nullptr, &cnn(), nullptr, clerkCard(), true, AID);
        sink.answer(kYes);
        bool isDefault = true, deleted = false;
        form->DotrcarddetailsDelete(form.get(), isDefault, deleted);
        form->NotCloseQuery = true;
    }
};

// Runs four cases over two roads, eight deletes in all. The last case is the control: with nothing
// to hold the linked voucher, both vouchers must go, which shows that the other refusals come from
// the one property each case changes.
TEST_F(WriteGateReachTest, AVoucherMadeFromTheDeletedOneHoldsItWhenItMayNotBeDeleted)
{
    struct Case
    {
        const char *what;
        // These describe the voucher made from the deleted one. The one being deleted is the
        // clerk's own, open and in period 1 in each case.
        int maker, period;
        bool locked;
        QString refusal; // empty: both go
    };
    const Case cases[] = {
        {"made from it, locked itself", kClerk, 1, true, kLocked},
        {"made from it, in a locked period", kClerk, kLockedPeriod, false, kLocked},
        {"made from it by the administrator", 1, 1, false, kNoRight},
        {"made from it, open and the clerk's", kClerk, 1, false, QString()},
    };
    using Road = void (WriteGateReachTest::*)(qint64);
    for (const auto &[road, name] : {std::pair<Road, const char *>{&WriteGateReachTest::deleteFromList, "list"},
                                     {&WriteGateReachTest::deleteFromForm, "form"}}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            const qint64 made = voucher(QStringLiteral("RG-NK"));
            // The second argument links RG-XK to RG-NK, so deleting RG-NK would take RG-XK with it
            // through the cascade.
            voucher(QStringLiteral("RG-XK"), made, c.maker, c.period, c.locked);
            sink.clear();
            (this->*road)(made);
            if (c.refusal.isEmpty()) {
                EXPECT_EQ(vouchers(QStringLiteral("'RG-NK','RG-XK'")), 0) << texts().join(u'|').toStdString();
            } else {
                // Only the last message is compared, since the delete may have put its question
                // first. The added line must name RG-XK, the voucher that holds the delete, and
                // not RG-NK, which the clerk asked to delete.
                EXPECT_EQ(texts().last(), c.refusal + QStringLiteral("\r\nChứng từ liên quan: RG-XK."));
                EXPECT_EQ(vouchers(QStringLiteral("'RG-NK','RG-XK'")), 2);
                // Each voucher was seeded with one stock line, so two vouchers give 2. A refused
                // delete that had already removed lines would leave fewer, even with both headers
                // in place.
                EXPECT_EQ(count(QStringLiteral("tblstockreceive"),
                                QStringLiteral("INVOICEHEADER_ID IN (SELECT ID FROM tblinvoiceheader WHERE CODE LIKE 'RG-%')")),
                          2);
            }
            // A refused case leaves both rows behind. Without this the next pass would add the
            // same codes again, and voucher() could read back the ID of an old row.
            Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE CODE LIKE 'RG-%'"));
        }
    }
}

TEST_F(WriteGateReachTest, AnInvoiceSettledByALockedPaymentIsNotDeletedAndThePaymentKeepsItsLine)
{
    // Finds the payment by its code at the time of the count. The comparison with = needs the
    // subquery to give a single row, so only one RG-PC may exist at once.
    const QString paymentLines = QStringLiteral(
        "INVOICEHEADER_ID = (SELECT ID FROM tblinvoiceheader WHERE CODE = 'RG-PC')");
    struct Case
    {
        const char *what;
        int period;
        bool locked;
        bool deleted;
    };
    const Case cases[] = {
        {"the payment locked itself", 1, true, false},
        {"the payment in a locked period", kLockedPeriod, false, false},
        {"the payment open", 1, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 invoice = voucher(QStringLiteral("RG-HD"));
        const qint64 payment = voucher(QStringLiteral("RG-PC"), 0, kClerk, c.period, c.locked);
        // The link here is a journal line and not INVOICELINK_ID, so the gate has to find the
        // payment through another table than in the test before.
        settles(payment, invoice);
        sink.clear();
        deleteFromList(invoice);
        // The payment stays either way; its line naming the invoice goes only with the invoice (1 → 0).
        EXPECT_EQ(vouchers(QStringLiteral("'RG-PC'")), 1);
        EXPECT_EQ(vouchers(QStringLiteral("'RG-HD'")), c.deleted ? 0 : 1);
        EXPECT_EQ(count(QStringLiteral("tbljournaldetails"), paymentLines), c.deleted ? 0 : 1);
        if (!c.deleted)
            EXPECT_EQ(texts().last(), kLocked + QStringLiteral("\r\nChứng từ liên quan: RG-PC."));
        Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE CODE LIKE 'RG-%'"));
    }
}

TEST_F(WriteGateReachTest, TheGateWalksTheLinksOfManyVouchersAndRefusesOnlyThoseTheyHold)
{
    // Three vouchers, a chain two deep from the first ending in a locked one, the second settled by
    // an open payment: the first is refused, the other two pass (the payment's line changes with
    // the second, which the clerk may change).
    const qint64 first = voucher(QStringLiteral("RG-1"));
    const qint64 second = voucher(QStringLiteral("RG-2"));
    const qint64 third = voucher(QStringLiteral("RG-3"));
    // Builds the chain RG-1, RG-1A, RG-1B by links; only the last is locked. A walk that stopped
    // after one step would find RG-1A open and let the first voucher pass.
    const qint64 child = voucher(QStringLiteral("RG-1A"), first);
    voucher(QStringLiteral("RG-1B"), child, kClerk, 1, true);
    settles(voucher(QStringLiteral("RG-PC2")), second);
    // Voucher and PeriodID are left at their defaults; the locks have to be found from the card's
    // table and the IDs alone.
    TQorWriteRequest request;
    request.Action = TQorWriteAction::Delete;
    request.Card = clerkCard();
    request.IDs = {first, second, third};
    const TQorWriteVerdict verdict = CheckWrite(cnn(), request);
    EXPECT_EQ(verdict.Allowed, (QList<qint64>{second, third}));
    EXPECT_EQ(verdict.Refused, TQorRefusal::Lock);
    // The holder is the locked end of the chain, RG-1B, not the open RG-1A between. The count
    // below is 1 because it counts refused vouchers of the request, not the rows that hold them.
    EXPECT_EQ(verdict.Holder, QStringLiteral("Chứng từ liên quan: RG-1B."));
    EXPECT_EQ(verdict.RefusedCount, 1);
}

TEST_F(WriteGateReachTest, ALaterDeleteWalksTheCascadesWithoutAskingTheSchemaAgain)
{
    // This first delete makes the gate read whatever it needs from the schema. The observer is set
    // only afterwards, so it sees the second delete alone.
    deleteFromList(voucher(QStringLiteral("RG-S1")));
    const qint64 made = voucher(QStringLiteral("RG-S2"));
    voucher(QStringLiteral("RG-S3"), made);
    QStringList asked;
    cnn().Native().SetObserver([&asked](const QString &ASql) {
        if (ASql.contains(QLatin1String("information_schema"), Qt::CaseInsensitive))
            asked << ASql;
    });
    deleteFromList(made);
    // The observer holds a reference to the local list asked, so it is taken off before the list
    // goes out of scope and before further statements are run.
    cnn().Native().SetObserver({});
    EXPECT_EQ(asked, QStringList{});
    // Shows that the quiet delete still did its work: RG-S3 went with RG-S2 through the link, so
    // the cascade was followed without a schema query.
    EXPECT_EQ(vouchers(QStringLiteral("'RG-S1','RG-S2','RG-S3'")), 0);
}

TEST_F(WriteGateReachTest, ALockSetByAnotherClientWhileTheQuestionIsOpenHoldsTheVoucher)
{
    // Wraps the fixture's sink, so answers queued on sink still count, and runs the Meanwhile
    // function while a question is open. It is declared before the scoped sink and so outlives it.
    qortest::MeanwhileSink meanwhile(sink);
    ui::ScopedMessageSink scoped(meanwhile);
    std::unique_ptr<TQorConnection> other = qortest::OpenQorConnection(Params());
    // Each entry is a statement for the second client and whether RG-MO must survive it. The last
    // one changes an unrelated voucher and is the control: the delete must then go through.
    for (const auto &[what, change, kept] :
         {std::tuple<const char *, const char *, bool>{"the voucher locked", "UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE CODE = 'RG-MO'", true},
          {"a voucher made from it, locked", "INSERT INTO tblinvoiceheader SET CODE='RG-MOX', NAME='x', TRANSTYPE_ID=1, COMPANY_ID=1, "
                                             "PERIOD_ID=1, USER_ID=9821, ISLOCKED=1, INVOICELINK_ID=(SELECT ID FROM tblinvoiceheader h "
                                             "WHERE h.CODE='RG-MO')", true},
          {"its period locked", "UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = 1", true},
          {"another voucher's name changed", "UPDATE tblinvoiceheader SET NAME = 'khác' WHERE CODE = 'RG-MO2'", false}}) {
        SCOPED_TRACE(what);
        const qint64 id = voucher(QStringLiteral("RG-MO"));
        voucher(QStringLiteral("RG-MO2"));
        meanwhile.Meanwhile = [&, change = QString::fromUtf8(change)] { other->ExecuteDirect(change); };
        sink.clear();
        for (const auto &road : {&WriteGateReachTest::deleteFromList, &WriteGateReachTest::deleteFromForm}) {
            (this->*road)(id);
            // Dropped after the first road so that the change is made once; a second run of the
            // INSERT would add another RG-MOX. When the form's turn comes, the lock is already
            // stored.
            meanwhile.Meanwhile = nullptr;
            EXPECT_EQ(vouchers(QStringLiteral("'RG-MO'")), kept ? 1 : 0) << texts().join(u'|').toStdString();
            // Only the beginning is compared, because a lock on a linked voucher adds a line
            // naming that voucher.
            if (kept)
                EXPECT_TRUE(texts().last().startsWith(kLocked)) << texts().last().toStdString();
            if (!kept)
                break;
        }
        // Period 1 is used by the other cases and tests, so its lock has to be lifted before the
        // next pass seeds its vouchers.
        other->ExecuteDirect(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0 WHERE ID = 1"));
        Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE CODE LIKE 'RG-%'"));
    }
}

// Inside the write, the rows the gate checked are locked against other clients until it commits:
// the voucher, the payment whose line names it, and their period. A second client that would
// lock one of them waits, and gives up after its one-second wait.
TEST_F(WriteGateReachTest, TheRowsCheckedInsideTheWriteAreLockedAgainstOtherClients)
{
    const qint64 invoice = voucher(QStringLiteral("RG-FU"));
    const qint64 payment = voucher(QStringLiteral("RG-FUP"));
    const qint64 unrelated = voucher(QStringLiteral("RG-FUX"));
    settles(payment, invoice);
    std::unique_ptr<TQorConnection> other = qortest::OpenQorConnection(Params());
    // InnoDB waits 50 seconds by default. The shorter wait is set for the second client's session
    // only, so the three blocked updates below take about three seconds together.
    other->ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    TQorWriteRequest request;
    request.Action = TQorWriteAction::Delete;
    request.Card = clerkCard();
    request.IDs = {invoice};
    // Counts a statement as blocked when it throws, which is how a lock wait that runs out reaches
    // the caller. Any other error of the statement would count too, so the SQL passed in has to be
    // valid.
    const auto waits = [&](const QString &ASql) {
        try {
            other->ExecuteDirect(ASql);
        } catch (const std::exception &) {
            return true;
        }
        return false;
    };
    const bool ran = RunGatedWrite(cnn(), request, TQorGatePass::AllOrNothing, [&](const TQorWriteVerdict &) {
        EXPECT_TRUE(waits(QStringLiteral("UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE ID = %1").arg(invoice)));
        EXPECT_TRUE(waits(QStringLiteral("UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE ID = %1").arg(payment)));
        EXPECT_TRUE(waits(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = 1")));
        // The unrelated voucher shares the period but is not reached by the delete. Its update
        // must go through at once, which shows that rows are locked and not the whole table.
        EXPECT_FALSE(waits(QStringLiteral("UPDATE tblinvoiceheader SET NAME = 'khác' WHERE ID = %1").arg(unrelated)));
        // Returning false makes RunGatedWrite report false, so the test deletes nothing and can
        // count the vouchers afterwards.
        return false;
    });
    EXPECT_FALSE(ran);
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("CODE LIKE 'RG-FU%' AND ISLOCKED = 1")), 0);
}

TEST_F(WriteGateReachTest, EveryRoadHoldsAStoredVoucherOfAnyVoucherTableByItsLocks)
{
    // The capital payments' list sends no word that its rows are vouchers: the gate knows them
    // by their lock and period, as their form does.
    Exec(QStringLiteral("INSERT INTO tblcapitalpayment (ID, CODE, NAME, PERIOD_ID, ISLOCKED, USER_ID, CREATEDTIME, ACCESSTIME) "
                        "VALUES (9831, 'RG-TT1', 'a', 1, 1, %1, NOW(), NOW()), (9832, 'RG-TT2', 'b', %2, 0, %1, NOW(), NOW()), "
                        "(9833, 'RG-TT3', 'c', 1, 0, %1, NOW(), NOW())")
             .arg(kClerk)
             .arg(kLockedPeriod));
    TQorWriteRequest request;
    request.Action = TQorWriteAction::Delete;
    request.Card = clerkCard();
    request.Card.TABLENAME = QStringLiteral("tblcapitalpayment");
    request.IDs = {9831, 9832, 9833};
    const TQorWriteVerdict verdict = CheckWrite(cnn(), request);
    // 9831 is locked itself, 9832 lies in the locked period and 9833 is open, so one ID passes and
    // the count of refused rows is 2.
    EXPECT_EQ(verdict.Allowed, QList<qint64>{9833});
    EXPECT_EQ(verdict.Refused, TQorRefusal::Lock);
    EXPECT_EQ(verdict.RefusedCount, 2);
    // TearDown cleans tblinvoiceheader only, so the rows of this table are removed here.
    Exec(QStringLiteral("DELETE FROM tblcapitalpayment WHERE ID IN (9831, 9832, 9833)"));
}

} // namespace gatereach
