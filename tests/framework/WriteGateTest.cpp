// The write gate and the roads that pass it, signed in as a clerk over a company database made
// from the template: the gate's verdict for each action, right, record lock, voucher lock and
// period lock; then the card's save, New with pending changes, close and save and delete, the
// voucher's, and the list's delete, each refused with the save button's message and nothing
// written, beside a control where the right is held and the write happens.
#include "CatalogCard.h"
#include "RecordFormTest.h"
#include "TestVoucherForm.h"

#include "db/QorCodes.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorInvoiceButtons.h"
#include "framework/QorInvoiceRecord.h"
#include "framework/QorRecordFrame.h"
#include "framework/QorTransCard.h"
#include "framework/QorTransaction.h"
#include "framework/QorWriteGate.h"
#include "support/StockSeed.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The text expected when a right is missing and when the row belongs to another user. Tests
// compare it whole, so a changed word or line break in the program's message fails them.
const QString kNoRight = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                        "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");
const QString kLocked = QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được.");

// The clerk's own keys, written into the seed rows by hand. The administrator is user 1
// throughout, which is why that number stands bare where a row has to belong to somebody else.
constexpr int kClerk = 9811, kClerkGroup = 9801, kClerkEmployee = 9851;
constexpr int kLockedPeriod = 9802;
constexpr int kYes = 6;

// The rights a case grants, all off unless named, so {} means no right but viewing. Designated
// initializers must follow the order of the fields: {.edit = true, .del = true} compiles, the
// reverse does not. The field all stands for the card's NotCheckRights.
struct Rights
{
    bool insert = false, edit = false, del = false, approval = false, all = false;
};

// Turns a case's rights into the card details that both the gate and the forms take. VIEW is on in
// each case, so no refusal can come from viewing. UserDetails is read at the call, so the clerk
// must be signed in before.
TQorCardDetails cardFor(const QString &table, const Rights &r)
{
    TQorCardDetails d;
    d.TABLENAME = table;
    d.RightDetails.VIEW = true;
    d.RightDetails.INSERT = r.insert;
    d.RightDetails.EDIT = r.edit;
    d.RightDetails.DELETE = r.del;
    d.RightDetails.APPROVAL = r.approval;
    d.RightDetails.NotCheckRights = r.all;
    d.RightDetails.TIMETOLOCKTRANS = -1;
    d.RightDetails.HasQuery = d.RightDetails.HasQueryCmdRights = true;
    d.UserDetails = UserDetails;
    return d;
}

// Common ground for the gate's tests and for the card, voucher and list tests derived from it.
// Each test starts signed in as the clerk with one province of his and one of the administrator's,
// opens a form or builds a request with chosen rights, then compares the sink's messages and the
// stored rows.
class WriteGateTest : public qortest::RecordFormTest
{
public:
    static void SetUpTestSuite()
    {
        RecordFormTest::SetUpTestSuite();
        Exec(QString::fromUtf8(StockSeedSql()));
        CreateCompanyNumbering(cnn(), 1);
        // A clerk of his own group and department; the administrator (user 1) made the rows the
        // clerk did not.
        Exec(QStringLiteral("INSERT INTO tblemployee (ID, NAME, LASTNAME, CODE) VALUES (%3, 'Thu', 'Lê', 'NV9851');"
                            "INSERT INTO tblgroup (ID, NAME, ISADMIN, INACTIVE) VALUES (%2, 'Thu ngân', 0, 0);"
                            "INSERT INTO tbluser (ID, NAME, PASSWORD, EMPLOYEE_ID, INACTIVE) VALUES (%1, 'thu', '', %3, 0);"
                            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%1, %2);"
                            "INSERT INTO tblperiod (ID, NAME, CODE, `DATE`, INACTIVE, ISLOCKED) VALUES (%4, 'Năm 2024', '2024', "
                            "'2024-01-01', 0, 1)")
                 .arg(kClerk)
                 .arg(kClerkGroup)
                 .arg(kClerkEmployee)
                 .arg(kLockedPeriod));
    }

protected:
    // Runs before each test, so the two provinces are new rows with new IDs each time. A test may
    // rename or delete them without harming the next. The period is open and the clerk is no
    // administrator, so rights and record locks apply to him.
    void SetUp() override
    {
        RecordFormTest::SetUp();
        UserDetails = TQorUserDetails();
        UserDetails.UserName = QStringLiteral("thu");
        UserDetails.UserID = kClerk;
        UserDetails.GroupID = kClerkGroup;
        UserDetails.GroupIDs = {kClerkGroup};
        UserDetails.IsAdmin = false;
        CurrentPeriodID = 1;
        adminProvince = province(1, QStringLiteral("Tỉnh của quản trị"));
        clerkProvince = province(kClerk, QStringLiteral("Tỉnh của thu ngân"));
    }
    void TearDown() override
    {
        RecordFormTest::TearDown();
        // The provinces with IDs up to 2 are kept, all later ones go. The stock lines are deleted
        // before the headers because they are found through the header's code; in the other order
        // the subquery would find nothing.
        Exec(QStringLiteral("DELETE FROM tblprovince WHERE ID > 2; DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID IN "
                            "(SELECT ID FROM tblinvoiceheader WHERE CODE LIKE 'CG-%'); DELETE FROM tblinvoiceheader WHERE CODE "
                            "LIKE 'CG-%'"));
        CurrentPeriodID = 0;
    }

    static qint64 province(int user, const QString &name)
    {
        // The name fills %1 first, then the user fills both %2 markers. For user 1 the code is CG1
        // followed by a random number from 0 to 99999, so that provinces made one after the other
        // get different codes.
        Exec(QStringLiteral("INSERT INTO tblprovince (NAME, CODE, COUNTRY_ID, INACTIVE, USER_ID, CREATEDTIME, ACCESSTIME) "
                            "VALUES ('%1', CONCAT('CG', %2, FLOOR(RAND() * 100000)), 1, 0, %2, NOW(), NOW())")
                 .arg(name)
                 .arg(user));
        // Read right after the insert, the highest ID is that of the row just added. This holds as
        // long as no other client adds provinces in between.
        return Scalar(QStringLiteral("SELECT MAX(ID) FROM tblprovince")).toLongLong();
    }
    // Defaults to an open voucher in the open period, so a test names only what differs. Give
    // codes the prefix CG-, since TearDown removes vouchers by it.
    static qint64 voucher(const QString &code, int user, int period = 1, bool locked = false)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader SET CODE='%1', NAME='%1', TRANSTYPE_ID=1, COMPANY_ID=1, PERIOD_ID=%2, "
                            "POSTEDDATE='2025-02-01', STATUS_ID=1, USER_ID=%3, ISLOCKED=%4, CREATEDTIME=NOW(), ACCESSTIME=NOW()")
                 .arg(code)
                 .arg(period)
                 .arg(user)
                 .arg(locked ? 1 : 0));
        const qint64 id = Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader")).toLongLong();
        // The quantity 4 is relied on later: the test that copies a voucher expects the copy's
        // lines to add up to 4.
        Exec(QStringLiteral("INSERT INTO tblstockreceive SET INVOICEHEADER_ID=%1, ITEM_ID=1, QTY=4, UNIT_ID=1, STOCK_ID=1, "
                            "DEBITACCOUNT_ID=6, CREDITACCOUNT_ID=4")
                 .arg(id));
        return id;
    }
    // A card or voucher form of ATable opened on the record AID (0: a new one) with the rights r.
    template <typename Form>
    static std::unique_ptr<Form> openForm(const QString &ATable, qint64 AID, const Rights &r)
    {
        auto form = std::make_unique<Form>();
        // AID fills two parameters: as AID > 0 it tells the form whether it edits a stored record,
        // and as itself which one. With 0 the form opens in new mode.
        form->construct(nullptr, &cnn(), nullptr, cardFor(ATable, r), AID > 0, AID);
        return form;
    }
    // Reads the stored name straight from the database, past any form, so tests can tell what was
    // written from what is merely typed in a box.
    static QString name(const QString &table, qint64 id)
    {
        return Scalar(QStringLiteral("SELECT NAME FROM %1 WHERE ID = %2").arg(table).arg(id)).toString();
    }

public:
    // Public because tests take pointers to these members through the name of a base class, which
    // C++ refuses for protected members inside a derived TEST_F class.
    qint64 adminProvince = 0;
    qint64 clerkProvince = 0;
};

// ------------------------------------------------------------------------------------------------
// The gate itself, as a road with no form open asks it

TEST_F(WriteGateTest, TheVerdictFollowsTheRightTheRecordLockTheVoucherLockAndThePeriodLock)
{
    // Four vouchers that differ in one respect each: the clerk's open one, his locked one, his in
    // the locked period, and an open one made by the administrator.
    const qint64 open = voucher(QStringLiteral("CG-MO"), kClerk);
    const qint64 lockedItself = voucher(QStringLiteral("CG-KHOA"), kClerk, 1, true);
    const qint64 lockedPeriod = voucher(QStringLiteral("CG-KY"), kClerk, kLockedPeriod);
    const qint64 adminVoucher = voucher(QStringLiteral("CG-QT"), 1);
    using A = TQorWriteAction;
    using R = TQorRefusal;
    // One request and its expected verdict. The IDs stay empty for Insert, as no row exists yet;
    // period then says where the new voucher would go. For stored rows it is 0, and their own
    // period has to be found by the gate.
    struct Case
    {
        const char *what;
        A action;
        QString table;
        Rights rights;
        QList<qint64> ids;
        bool voucher;
        int period;
        R refused;
        // The IDs that pass even though others are refused. With {adminProvince, clerkProvince}
        // the verdict is Right, yet clerkProvince is still allowed.
        QList<qint64> allowed;
    };
    const QString provinces = QStringLiteral("tblprovince");
    const QString vouchers = QStringLiteral("tblinvoiceheader");
    // The cases pin down how the checks combine. Delete needs EDIT beside DELETE, even in a table
    // without a creator column. Approval needs its own right and does not look at who made the
    // voucher, but it stops at both locks. Granting every right passes another user's row, yet not
    // the deletion of oneself.
    const Case cases[] = {
        {"new without INSERT", A::Insert, provinces, {}, {}, false, 0, R::Right, {}},
        {"new with INSERT", A::Insert, provinces, {.insert = true}, {}, false, 0, R::None, {}},
        {"edit without EDIT", A::Edit, provinces, {.insert = true}, {clerkProvince}, false, 0, R::Right, {}},
        {"edit of the administrator's row", A::Edit, provinces, {.edit = true}, {adminProvince}, false, 0, R::Right, {}},
        {"edit of his own row", A::Edit, provinces, {.edit = true}, {clerkProvince}, false, 0, R::None, {clerkProvince}},
        {"every right granted", A::Edit, provinces, {.all = true}, {adminProvince}, false, 0, R::None, {adminProvince}},
        {"delete without EDIT", A::Delete, provinces, {.del = true}, {clerkProvince}, false, 0, R::Right, {}},
        {"delete without EDIT of a table that keeps no creator", A::Delete, QStringLiteral("tblunit"), {.del = true}, {1},
         false, 0, R::Right, {}},
        {"delete with EDIT of a table that keeps no creator", A::Delete, QStringLiteral("tblunit"),
         {.edit = true, .del = true}, {1}, false, 0, R::None, {1}},
        {"delete, one row his, one not", A::Delete, provinces, {.edit = true, .del = true},
         {adminProvince, clerkProvince}, false, 0, R::Right, {clerkProvince}},
        {"approval without APPROVAL", A::Approval, vouchers, {.edit = true}, {open}, true, 0, R::Right, {}},
        {"approval of another's open voucher", A::Approval, vouchers, {.approval = true}, {adminVoucher}, true, 0, R::None,
         {adminVoucher}},
        {"approval of a voucher locked itself", A::Approval, vouchers, {.approval = true}, {lockedItself}, true, 0,
         R::Lock, {}},
        {"approval in a locked period", A::Approval, vouchers, {.approval = true}, {open, lockedPeriod}, true, 0,
         R::Lock, {open}},
        {"edit of his locked voucher", A::Edit, vouchers, {.edit = true}, {lockedItself}, true, 0, R::Lock, {}},
        {"delete of his voucher in a locked period", A::Delete, vouchers, {.edit = true, .del = true}, {lockedPeriod},
         true, 0, R::Lock, {}},
        {"the administrator's voucher", A::Edit, vouchers, {.edit = true}, {adminVoucher}, true, 0, R::Right, {}},
        {"a new voucher into a locked period", A::Insert, vouchers, {.insert = true}, {}, true, kLockedPeriod, R::Lock, {}},
        {"a new voucher into an open period", A::Insert, vouchers, {.insert = true}, {}, true, 1, R::None, {}},
        {"deleting himself", A::Delete, QStringLiteral("tbluser"), {.all = true}, {kClerk}, false, 0, R::Own, {}},
    };
    for (const Case &c : cases) {
        // A new request for each case, so no field set by one case reaches the next.
        TQorWriteRequest request;
        request.Action = c.action;
        request.Card = cardFor(c.table, c.rights);
        request.IDs = c.ids;
        request.Voucher = c.voucher;
        request.PeriodID = c.period;
        const TQorWriteVerdict verdict = CheckWrite(cnn(), request);
        // Compared as numbers so that a failure prints readable values; the case's text tells
        // which row of the table it was.
        EXPECT_EQ(int(verdict.Refused), int(c.refused)) << c.what;
        EXPECT_EQ(verdict.Allowed, c.allowed) << c.what;
    }
    // A right or a record lock speaks as the save button does; a lock with the lock's text.
    TQorWriteRequest request;
    request.Action = A::Edit;
    request.Card = cardFor(provinces, {.edit = true});
    request.IDs = {adminProvince};
    // PassWriteGate shows the refusal, where CheckWrite only returns a verdict. The twenty checks
    // above left no message, so exactly two texts are expected below, in the order of these two
    // calls.
    EXPECT_FALSE(PassWriteGate(cnn(), request));
    request.Card = cardFor(vouchers, {.edit = true});
    request.IDs = {lockedItself};
    request.Voucher = true;
    EXPECT_FALSE(PassWriteGate(cnn(), request));
    EXPECT_EQ(texts(), (QStringList{kNoRight, kLocked}));
    EXPECT_EQ(sink.shown().at(1).flags, 16u);
}

TEST_F(WriteGateTest, ATablesOwnCheckRunsOnEveryRoadAndTheFormHasTheLastWordOnTheRight)
{
    // Registered in mixed case and asked for in lower case below, so the table's name must be
    // matched without regard to case. An empty string from the check means no objection; any other
    // text refuses that row and becomes the verdict's message.
    RegisterWriteCheck(QStringLiteral("TblGateProbe"), [](TQorConnection &, const TQorWriteRequest &r, qint64 id) {
        return r.Action == TQorWriteAction::Delete && id == 7 ? QStringLiteral("Không xóa được mục 7.") : QString();
    });
    TQorWriteRequest request;
    request.Action = TQorWriteAction::Delete;
    request.Card = cardFor(QStringLiteral("tblgateprobe"), {.edit = true, .del = true});
    request.IDs = {6, 7, 8};
    TQorWriteVerdict verdict = CheckWrite(cnn(), request);
    // The check is asked row by row: 6 and 8 pass while 7 is refused, and the refusal is reported
    // as Own, apart from rights and locks.
    EXPECT_EQ(verdict.Allowed, (QList<qint64>{6, 8}));
    EXPECT_EQ(verdict.Refused, TQorRefusal::Own);
    EXPECT_EQ(verdict.Message, QStringLiteral("Không xóa được mục 7."));

    // An approver's form lets him save a status where the record lock would refuse; a form may
    // also refuse what the rights allow.
    request.Action = TQorWriteAction::Edit;
    // EDIT alone would not be enough here, since the row is the administrator's. It passes only
    // because FormRight sets the flag to true below.
    request.Card = cardFor(QStringLiteral("tblprovince"), {.edit = true, .approval = true});
    request.IDs = {adminProvince};
    request.FormRight = [](bool &allowed) { allowed = true; };
    EXPECT_TRUE(CheckWrite(cnn(), request).Passed());
    request.IDs = {clerkProvince};
    // The opposite direction: the clerk's own row would pass by his rights, and the form's false
    // turns it into a refusal for a missing right.
    request.FormRight = [](bool &allowed) { allowed = false; };
    EXPECT_EQ(CheckWrite(cnn(), request).Refused, TQorRefusal::Right);
}

// ------------------------------------------------------------------------------------------------
// The card's roads

class CardRoads : public WriteGateTest
{
protected:
    static std::unique_ptr<CatalogCard> open(qint64 id, const Rights &r)
    {
        return openForm<CatalogCard>(QStringLiteral("tblprovince"), id, r);
    }
    // Clicks the real button, so the save takes the path a user's click takes, including whatever
    // the button is connected to.
    static void save(CatalogCard &card) { card.CardRecord()->RecordButton()->click(); }
    static void pressNew(CatalogCard &card)
    {
        bool isDefault = true;
        card.DotrcarddetailsNew(&card, isDefault);
    }
    static void closeAndSave(CatalogCard &card) { card.CloseQuery(); }
    // Calls the delete handler directly. The two flags are passed because the handler takes them;
    // the tests judge by messages and stored rows instead.
    static void deleteFromCard(CatalogCard &card)
    {
        bool isDefault = true, deleted = false;
        card.DotrcarddetailsDelete(&card, isDefault, deleted);
    }
};

TEST_F(CardRoads, EveryRoadOfAStoredCardIsRefusedWithoutTheRightOrPastTheRecordLock)
{
    // Closing does not offer to save what the clerk may not save: it is refused by not asking.
    struct Road
    {
        const char *what;
        std::function<void(CatalogCard &)> run;
        // The full list of messages expected, in order. An empty list means that the road must
        // neither ask nor refuse aloud.
        QStringList said;
    };
    // The delete expects the refusal alone, so the right has to be checked before the question
    // whether to delete is put. A question first would make the list two texts long.
    const Road roads[] = {
        {"save", save, {kNoRight}},
        {"New with pending changes", pressNew, {kNoRight}},
        {"close and save", closeAndSave, {}},
        {"delete from the card", deleteFromCard, {kNoRight}},
    };
    struct Who
    {
        const char *what;
        Rights rights;
        // Names which of the two provinces to use as a member pointer; the ID is read from the
        // fixture in the loop, with this->*who.row.
        qint64 CardRoads::*row;
    };
    // Two reasons for refusal, each run over the four roads, make eight runs. The first lacks EDIT
    // on the clerk's own row; the second has the rights but meets a row he did not make.
    const Who refused[] = {
        {"no EDIT right", {.insert = true, .del = true}, &CardRoads::clerkProvince},
        {"the administrator's row", {.insert = true, .edit = true, .del = true}, &CardRoads::adminProvince},
    };
    for (const Who &who : refused) {
        for (const Road &road : roads) {
            const qint64 id = this->*who.row;
            const QString before = name(QStringLiteral("tblprovince"), id);
            auto card = open(id, who.rights);
            card->edtNAME->setText(QStringLiteral("Đổi tên"));
            sink.clear();
            // Two Yes answers are queued so that a road that asks when it should not gets a Yes
            // and goes on to write. The checks on the stored row would then show it.
            sink.answer(kYes).answer(kYes);
            road.run(*card);
            EXPECT_EQ(texts(), road.said) << who.what << " / " << road.what << ": " << texts().join(u'|').toStdString();
            EXPECT_EQ(name(QStringLiteral("tblprovince"), id), before) << who.what << " / " << road.what;
            EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("ID = %1").arg(id)), 1) << who.what << " / " << road.what;
            // The refused card still holds the typed name as a pending change when it goes out of
            // scope, so its closing question is switched off first.
            card->NotCloseQuery = true;
        }
    }
}

// The control to the refusals: same table, same roads, but the clerk's own row with the rights
// held. Each road writes a name that contains its own label, so a name left by the road before
// cannot pass for a new write.
TEST_F(CardRoads, TheClerksOwnCardIsWrittenByEveryRoad)
{
    for (const auto &[what, run] : {std::pair<const char *, void (*)(CatalogCard &)>{"save", save},
                                    {"New with pending changes", pressNew},
                                    {"close and save", closeAndSave}}) {
        auto card = open(clerkProvince, {.insert = true, .edit = true});
        card->edtNAME->setText(QStringLiteral("Tên mới ") + QString::fromLatin1(what));
        sink.clear();
        sink.answer(kYes);
        run(*card);
        EXPECT_EQ(name(QStringLiteral("tblprovince"), clerkProvince), QStringLiteral("Tên mới ") + QString::fromLatin1(what))
            << texts().join(u'|').toStdString();
        card->NotCloseQuery = true;
    }
    // Delete comes last, with a card of its own, because it removes the row the other roads wrote
    // to. It needs both EDIT and DELETE.
    auto card = open(clerkProvince, {.edit = true, .del = true});
    sink.clear();
    sink.answer(kYes);
    deleteFromCard(*card);
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("ID = %1").arg(clerkProvince)), 0);
}

// A road not written yet that saves the card's record through the save transaction meets the
// gate there, even if it forgot to ask.
TEST_F(CardRoads, TheSaveTransactionItselfAsksTheGate)
{
    auto card = open(adminProvince, {.insert = true, .edit = true});
    bool wrote = false;
    // The callback sets wrote and returns true in one expression. It would report success if it
    // ran, so the false result and wrote staying false show together that the refusal came before
    // the callback.
    EXPECT_FALSE(RunSaveTransaction(*card, [&] { return wrote = true; }));
    EXPECT_FALSE(wrote);
    EXPECT_EQ(texts(), QStringList{kNoRight});
    // A refusal must not leave a transaction open on the shared connection, or the statements that
    // follow would run inside it.
    EXPECT_FALSE(cnn().InTransaction());
    card->NotCloseQuery = true;
}

TEST_F(CardRoads, NewIsDeadWhileTheNewButtonIsHiddenAndANewCardAsksToBeSavedWithInsertAlone)
{
    // A new card hides New: F3 writes nothing of what was typed, asks nothing.
    auto card = open(0, {.insert = true});
    // The rest of the test depends on the hidden button, so it stops here if New is visible.
    // isVisibleTo asks whether the button itself is hidden inside the card, and so gives a useful
    // answer even while the card is not on screen.
    ASSERT_FALSE(card->CardButtons()->Button(cbtNew)->isVisibleTo(card.get()));
    card->edtCODE->setText(QStringLiteral("CG-F3"));
    card->edtNAME->setText(QStringLiteral("Gõ rồi nhấn F3"));
    pressNew(*card);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("CODE = 'CG-F3'")), 0);
    // The typed text must still be there: a dead New may neither save the card nor empty it for
    // the next record.
    EXPECT_EQ(card->edtNAME->text(), QStringLiteral("Gõ rồi nhấn F3"));

    // Closing it asks to save, though the clerk may not edit: he may insert; Yes saves it.
    sink.answer(kYes);
    EXPECT_TRUE(card->CloseQuery());
    // The sink was not cleared since the card opened, so one message in all also confirms that the
    // key press before said nothing.
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.endsWith(QStringLiteral("có sự thay đổi, bạn có muốn lưu không?")));
    EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("CODE = 'CG-F3' AND NAME = 'Gõ rồi nhấn F3'")), 1);
}

// ------------------------------------------------------------------------------------------------
// The voucher's roads

class VoucherRoads : public WriteGateTest
{
protected:
    // Opens a stored voucher, or a new one for ID 0, over the table the seeding helper writes to.
    static std::unique_ptr<TestVoucherForm> open(qint64 id, const Rights &r)
    {
        return openForm<TestVoucherForm>(QStringLiteral("tblinvoiceheader"), id, r);
    }
};

TEST_F(VoucherRoads, NewWithPendingChangesPassesTheVoucherLocksAndIsDeadWhileNewIsHidden)
{
    // The clerk made this voucher himself and gets all the rights below, so its own lock is the
    // only thing left to refuse him.
    const qint64 locked = voucher(QStringLiteral("CG-VKHOA"), kClerk, 1, true);
    auto form = open(locked, {.insert = true, .edit = true, .del = true});
    form->edtNAME->setText(QStringLiteral("Sửa rồi F3"));
    bool isDefault = true;
    // The base shows no New: its road writes nothing and says nothing.
    ASSERT_FALSE(form->InvoiceButtons()->Button(ibtNew)->isVisibleTo(form.get()));
    form->DotrcarddetailsNew(form.get(), isDefault);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // A voucher form that shows it meets the lock as its save does.
    form->InvoiceButtons()->SetVisibleButtons(form->InvoiceButtons()->VisibleButtons().insert(ibtNew));
    // The same call as before with the same pending edit; only the button's visibility has
    // changed, and now the road reaches the gate.
    form->DotrcarddetailsNew(form.get(), isDefault);
    EXPECT_EQ(texts(), QStringList{kLocked});
    // Closing offers to save it (the clerk may change his voucher); Yes meets the lock too.
    // The refused save keeps the form open with the edit.
    sink.clear();
    sink.answer(kYes);
    EXPECT_FALSE(form->CloseQuery());
    // Two texts in this order: the question, answered Yes, then the lock's refusal from the save
    // that the Yes started.
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Chứng từ có sự thay đổi, bạn có muốn lưu không?"), kLocked}));
    EXPECT_EQ(name(QStringLiteral("tblinvoiceheader"), locked), QStringLiteral("CG-VKHOA"));

    // The administrator's voucher: the record lock, by save and by delete.
    const qint64 admins = voucher(QStringLiteral("CG-VQT"), 1);
    auto other = open(admins, {.insert = true, .edit = true, .del = true});
    other->edtNAME->setText(QStringLiteral("Sửa của quản trị"));
    sink.clear();
    other->InvoiceRecord()->RecordButton()->click();
    bool deleted = false;
    other->DotrcarddetailsDelete(other.get(), isDefault, deleted);
    // One refusal from the save and one from the delete. No confirmation stands between them, so
    // the delete was refused before it asked.
    EXPECT_EQ(texts(), (QStringList{kNoRight, kNoRight}));
    EXPECT_EQ(name(QStringLiteral("tblinvoiceheader"), admins), QStringLiteral("CG-VQT"));
    EXPECT_EQ(count(QStringLiteral("tblinvoiceheader"), QStringLiteral("ID = %1").arg(admins)), 1);
    // Both forms still hold unsaved names, so their closing questions are switched off before they
    // are destroyed.
    form->NotCloseQuery = other->NotCloseQuery = true;
}

// For a new voucher INSERT decides whether closing offers to save; the missing EDIT must not
// silence the question, or what was typed would be lost without a word.
TEST_F(VoucherRoads, ANewVoucherTypedWithInsertAloneAsksToBeSavedOnClosing)
{
    auto form = open(0, {.insert = true});
    form->edtNAME->setText(QStringLiteral("CG-MOI"));
    form->setLine(1, 1, QStringLiteral("2"));
    sink.answer(7); // No: closes without saving, but it was asked
    EXPECT_TRUE(form->CloseQuery());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Chứng từ có sự thay đổi, bạn có muốn lưu không?")});
}

// Copying changes the open form and not the database: the form switches from the stored voucher to
// a new one with the same content, and only the save that follows adds a row. That is why the test
// checks the form first and the tables after.
TEST_F(VoucherRoads, SaoChepTurnsAStoredVoucherIntoANewOneWithAFreshNumberForWhoMayAddOne)
{
    const qint64 stored = voucher(QStringLiteral("CG-GOC"), kClerk);
    auto form = open(stored, {.insert = true, .edit = true});
    QToolButton *copy = form->InvoiceButtons()->Button(ibtNewEasy);
    // Makes sure that the button behind ibtNewEasy is the one labelled for copying before it is
    // clicked.
    ASSERT_EQ(copy->text(), QStringLiteral("Sao chép"));
    copy->click();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_FALSE(form->IsEdit());
    // With card ID 0 and edit mode off, the next save adds a voucher. A leftover ID would make it
    // write over the original.
    EXPECT_EQ(form->GetCardID(), 0);
    EXPECT_NE(form->edtCODE->text(), QStringLiteral("CG-GOC"));
    EXPECT_FALSE(form->edtCODE->text().isEmpty());
    // Saved, it is a second voucher with the same lines; the first is as it was.
    form->edtNAME->setText(QStringLiteral("CG-BAN-SAO"));
    form->InvoiceRecord()->RecordButton()->click();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // The copy got a number the test cannot know, so it is looked up by the name typed a few lines
    // above.
    const qint64 copied = Scalar(QStringLiteral("SELECT ID FROM tblinvoiceheader WHERE NAME = 'CG-BAN-SAO'")).toLongLong();
    ASSERT_GT(copied, stored);
    // The original has one line with quantity 4, so the copy must add up to 4 as well. Lines not
    // copied would give 0, lines copied twice 8.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(QTY) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(copied)).toDouble(), 4.0);
    EXPECT_EQ(name(QStringLiteral("tblinvoiceheader"), stored), QStringLiteral("CG-GOC"));
    // Gives the copy a code with the CG- prefix, because TearDown finds vouchers by it and the
    // fresh number may not have it.
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET CODE = 'CG-BAN-SAO' WHERE ID = %1").arg(copied));

    // Without the right to add a voucher the copy is refused with the rights message.
    auto viewer = open(stored, {.edit = true});
    sink.clear();
    viewer->InvoiceButtons()->Button(ibtNewEasy)->click();
    EXPECT_EQ(texts(), QStringList{kNoRight});
    // The refused copy leaves the form on the stored voucher, still in edit mode.
    EXPECT_TRUE(viewer->IsEdit());
    form->NotCloseQuery = viewer->NotCloseQuery = true;
}

// ------------------------------------------------------------------------------------------------
// Closing with Yes to saving

// The form closes only when the save was written. A refused save has shown its message: the form
// stays open with what was typed, nothing is written, and No then closes it without saving.
TEST_F(WriteGateTest, ClosingWithYesClosesOnlyWhenTheSaveIsWritten)
{
    // The voucher's question is compared whole. For the card only the end is given, and the test
    // uses endsWith, as its text has something in front that is left out here.
    const QString askedVoucher = QStringLiteral("Chứng từ có sự thay đổi, bạn có muốn lưu không?");
    const QString askedCard = QStringLiteral("có sự thay đổi, bạn có muốn lưu không?");
    const QString required = QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại");
    const qint64 ownVoucher = voucher(QStringLiteral("CG-DONG-MO"), kClerk);
    const qint64 lockedVoucher = voucher(QStringLiteral("CG-DONG-KHOA"), kClerk, 1, true);
    const qint64 periodVoucher = voucher(QStringLiteral("CG-DONG-KY"), kClerk, kLockedPeriod);
    // One closing with Yes. The flag card picks the form and its table; failing applies to cards
    // only and failAtLine to vouchers only, with an empty string and -1 meaning that no failure is
    // set up.
    struct Case
    {
        const char *what;
        bool card;
        qint64 id;
        QString name;      // typed into the name box
        QString failing;   // a statement the server refuses after the card's own write
        int failAtLine;    // the voucher line whose statement the server refuses
        QString refusal;   // how the refusal message begins; empty: the save is written
    };
    // A refusal of "?" means that a message must come but its words are not compared, as they come
    // from the server. The refused cases on a row stand before the one that saves it, and each
    // kind of form ends with a saved case as control.
    const Case cases[] = {
        {"card with its required name emptied", true, clerkProvince, QString(), QString(), -1, required},
        {"card the server refuses", true, clerkProvince, QStringLiteral("Tên bị từ chối"),
         QStringLiteral("INSERT INTO no_such_table VALUES (1)"), -1, QStringLiteral("?")},
        {"card saved", true, clerkProvince, QStringLiteral("Tên đã lưu khi đóng"), QString(), -1, QString()},
        {"voucher locked itself", false, lockedVoucher, QStringLiteral("Sửa chứng từ khóa"), QString(), -1, kLocked},
        {"voucher in a locked period", false, periodVoucher, QStringLiteral("Sửa trong kỳ khóa"), QString(), -1, kLocked},
        {"voucher with its required text emptied", false, ownVoucher, QString(), QString(), -1, required},
        {"voucher the server refuses", false, ownVoucher, QStringLiteral("Dòng bị từ chối"), QString(), 1,
         QStringLiteral("?")},
        {"voucher saved", false, ownVoucher, QStringLiteral("Chứng từ lưu khi đóng"), QString(), -1, QString()},
    };
    const Rights rights{.insert = true, .edit = true};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString table = c.card ? QStringLiteral("tblprovince") : QStringLiteral("tblinvoiceheader");
        // Read afresh in each pass, since several cases share a row and the comparison must be
        // with what it holds just before this closing.
        const QString before = name(table, c.id);
        // Both owners live outside the branches so that the chosen form lasts to the end of the
        // pass; form and box below only point into it.
        std::unique_ptr<CatalogCard> card;
        std::unique_ptr<TestVoucherForm> voucherForm;
        TfrmQorForm *form = nullptr;
        TQorEdit *box = nullptr;
        if (c.card) {
            card = openForm<CatalogCard>(table, c.id, rights);
            card->failingStatement = c.failing;
            form = card.get();
            box = card->edtNAME;
        } else {
            voucherForm = openForm<TestVoucherForm>(table, c.id, rights);
            voucherForm->FailAtLine = c.failAtLine;
            form = voucherForm.get();
            box = voucherForm->edtNAME;
        }
        box->setText(c.name);
        // Checked first because closing a form without changes would ask nothing, and the case
        // would then test nothing. An emptied name counts as a change too.
        ASSERT_TRUE(form->IsDirty());
        sink.clear();
        sink.answer(kYes);
        const bool closed = form->CloseQuery();
        const QStringList said = texts();
        ASSERT_FALSE(said.isEmpty());
        if (c.card)
            EXPECT_TRUE(said.first().endsWith(askedCard)) << said.first().toStdString();
        else
            EXPECT_EQ(said.first(), askedVoucher);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(closed);
            EXPECT_EQ(said.size(), 1) << said.join(u'|').toStdString();
            EXPECT_EQ(name(table, c.id), c.name);
            continue;
        }
        EXPECT_FALSE(closed) << "a refused save keeps the form open";
        // The question and one refusal, no more: a refused save may neither repeat its message nor
        // ask again by itself.
        ASSERT_EQ(said.size(), 2) << said.join(u'|').toStdString();
        if (c.refusal != QStringLiteral("?"))
            EXPECT_TRUE(said.at(1).startsWith(c.refusal)) << said.at(1).toStdString();
        EXPECT_EQ(box->text(), c.name) << "the edit is still in its box";
        EXPECT_TRUE(form->IsDirty());
        // In the card case with a failing statement the card's own row was written before the
        // failure, so finding the old name shows that the whole save was rolled back.
        EXPECT_EQ(name(table, c.id), before) << "nothing written";
        // Asked again, No closes it without saving.
        sink.clear();
        sink.answer(7);
        // After a refusal the user can still leave: No returns true, shows the question alone and
        // starts no save.
        EXPECT_TRUE(form->CloseQuery());
        EXPECT_EQ(texts().size(), 1) << texts().join(u'|').toStdString();
        EXPECT_EQ(name(table, c.id), before);
    }
}

// ------------------------------------------------------------------------------------------------
// The list's delete

class ListRoads : public WriteGateTest
{
protected:
    // Opens a list whose query gives just the row with this ID, so the delete that follows can
    // only concern that row. The table can be changed to run the same road over users instead of
    // provinces.
    std::unique_ptr<TfrmCoreCardList> openList(qint64 id, const Rights &r, const QString &table = QStringLiteral("tblprovince"))
    {
        TQorCardDetails cd = cardFor(table, r);
        cd.SQL = QStringLiteral("SELECT ID, NAME FROM %1 WHERE ID = %2").arg(table).arg(id);
        auto list = std::make_unique<TfrmCoreCardList>();
        list->construct(nullptr, cd, &cnn());
        // Lets events still waiting after the list was built be handled before a test starts the
        // delete.
        QApplication::processEvents();
        return list;
    }
};

TEST_F(ListRoads, ACatalogListsDeleteNeedsTheEditRightAndTheRowsLockAsTheCardsDoes)
{
    struct Case
    {
        const char *what;
        qint64 ListRoads::*row;
        Rights rights;
        bool deleted;
    };
    // Both refused cases come first and must leave their row in place. The last deletes the same
    // province the first one tried, so the two differ only in the EDIT right.
    const Case cases[] = {
        {"no EDIT right", &ListRoads::clerkProvince, {.del = true}, false},
        {"the administrator's row", &ListRoads::adminProvince, {.edit = true, .del = true}, false},
        {"his own row", &ListRoads::clerkProvince, {.edit = true, .del = true}, true},
    };
    for (const Case &c : cases) {
        const qint64 id = this->*c.row;
        auto list = openList(id, c.rights);
        // Cleared after the list is open, so the texts compared below come from the delete alone.
        sink.clear();
        sink.answer(kYes);
        list->TransCard->DoDelete();
        // A refused row must still count 1, a deleted one 0. Only refusals have their messages
        // compared; the delete that goes through is judged by the missing row.
        EXPECT_EQ(count(QStringLiteral("tblprovince"), QStringLiteral("ID = %1").arg(id)), c.deleted ? 0 : 1) << c.what;
        if (!c.deleted)
            EXPECT_EQ(texts(), QStringList{kNoRight}) << c.what << ": " << texts().join(u'|').toStdString();
    }
}

// The guards the card's delete kept for users, groups and companies hold on the list's delete too.
TEST_F(ListRoads, NobodyDeletesHimselfFromTheUsersList)
{
    // All rights are granted, so neither a missing right nor the record lock can be the reason;
    // only the users table's own rule is left to stop the delete.
    auto list = openList(kClerk, {.all = true}, QStringLiteral("tbluser"));
    sink.answer(kYes);
    list->TransCard->DoDelete();
    // This is the only message, so the rule speaks before any question is put and the queued Yes
    // cannot carry the delete through.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn không thể xóa tự xóa chính mình.")});
    EXPECT_EQ(count(QStringLiteral("tbluser"), QStringLiteral("ID = %1").arg(kClerk)), 1);
}

} // namespace
