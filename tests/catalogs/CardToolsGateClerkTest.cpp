// Writes of a catalog card that do not wait for its save, used by a clerk: the goods card's
// removal and addition of a unit conversion and its plans' own save button, the plan product's
// departments added and removed, the company card's currency of every voucher. Each passes the
// write gate: the first ones as the card's own save (the right to change the stored record and
// the record's lock), the last as a write of the card's command over every voucher it rewrites
// (the right, each voucher's lock and its period's). Refused, the save's message is the only one
// shown, no dialog opens and nothing is written.
#include "catalogs/QorCompany.h"
#include "catalogs/QorInventDetails.h"
#include "catalogs/QorItemPlans.h"
#include "catalogs/QorItemUnitCalc.h"
#include "catalogs/QorPlanProduct.h"
#include "catalogs/QorCardDetailsRights.h"
#include "catalogs/QorStockDetails.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorStringGrid.h"
#include "db/QorTypes.h"
#include "framework/QorWriteGate.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "support/ClerkSignIn.h"
#include "support/MeanwhileSink.h"
#include "support/StockSeed.h"
#include "tests/catalogs/CatalogFixture.h"

#include <QInputDialog>
#include <QPushButton>
#include <QTemporaryDir>

namespace catalogtest {
namespace {

// The same number must go into SignInClerk's rights and, through commandDetails, into the card's
// CommandInfo. If the two differed, a refusal would only show that the clerk has no right to some
// other command.
constexpr int kGoodsCommand = 12, kCompanyCommand = 19, kProductCommand = 235;
// Queued with sink.answer before the click that raises the question, because the click returns
// only once the question has been answered.
constexpr int kYes = 6;
// Compared as a whole, line break included, so a refusal with any other wording fails the tests.
const QString kNoRight = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                        "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");

// Each test signs a clerk in, opens a card under a command, presses one of its tools and then
// compares the messages shown with the rows left in the database. Test rows use IDs from 9870 up
// or codes starting with 'GC-', which is what lets TearDown find them without knowing which test
// ran. New rows should follow the same scheme or be deleted by the test that adds them.
class CardToolsGateClerkTest : public CatalogFixture
{
public:
    // The stock seed is written once for the whole suite, after the base set-up, and its rows are
    // shared by the tests. What a single test adds is therefore cleared separately in TearDown.
    static void SetUpTestSuite()
    {
        CatalogFixture::SetUpTestSuite();
        Exec(QString::fromUtf8(StockSeedSql()));
    }

protected:
    void TearDown() override
    {
        // Deletes by ID range and code prefix, so it also cleans up after a test that stopped
        // halfway at an ASSERT. Rows that refer to others go first: plans and conversions before
        // their item, product departments before the products and departments they link.
        Exec(QStringLiteral("DELETE FROM tblitemplan WHERE ITEM_ID >= 9870; DELETE FROM tblunitcalc WHERE ITEM_ID >= 9870;"
                            " DELETE FROM tblinventory WHERE ID >= 9870;"
                            " DELETE FROM tblinvoiceheader WHERE CODE LIKE 'GC-%'; DELETE FROM tblperiod WHERE CODE LIKE 'GC-%';"
                            " DELETE FROM tbl_pl_productdepartment; DELETE FROM tbl_pl_product; DELETE FROM tbl_pl_department;"
                            " DELETE FROM tbl_pl_exceluseredit; DELETE FROM tbl_pl_exceltemplate"));
        // The clerk goes before the base TearDown runs, while cnn() is still in use by this test.
        qortest::RemoveClerk(cnn());
        CatalogFixture::TearDown();
    }

    static TQorCardDetails commandDetails(TQorCardType AKind, int ACommand, const QString &ATable = QString())
    {
        // Starts from the plain details of the kind, so a card opened this way differs from an
        // ordinary one only in the command it runs under.
        TQorCardDetails d = details(AKind, ATable);
        d.CommandInfo.ID = d.CommandInfo.COMMAND_ID = ACommand;
        return d;
    }
    // A goods item in "Cái" made by AMaker, converted to "Hộp" (12) besides its own unit.
    static qint64 goodsItem(int ANumber, int AMaker)
    {
        // Number 1 gives ID 9871 and code 'GC-1'. Numbers must differ within a test, since the
        // items stay until TearDown.
        const qint64 id = 9870 + ANumber;
        // Each arg() call fills every occurrence of the lowest marker left, so the ID lands in
        // both conversions as well as in the item. The item starts with exactly two conversions,
        // and the tests count from that: 1 after a removal, 2 after a refusal.
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, UNIT2_ID, PURCHASEUNIT_ID, SALEUNIT_ID, USER_ID)"
                            " VALUES (%1, 'GC-%2', 'Kẹo %2', 1, 1, 1, 1, %3);"
                            "INSERT INTO tblunitcalc (NAME, ITEM_ID, RATE, UNIT_ID, UNIT2_ID, `INDEX`) VALUES"
                            " ('12.00\tCái = 1 Hộp', %1, 12, 1, 2, 1), ('1.00\tCái = 1 Cái', %1, 1, 1, 1, 2)")
                 .arg(id)
                 .arg(ANumber)
                 .arg(AMaker));
        return id;
    }
    // Hides the count that takes a table and an SQL condition. Here the second argument is an
    // item's ID, so the table must have an ITEM_ID column.
    static int count(const QString &ATable, qint64 AItem)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ITEM_ID = %2").arg(ATable).arg(AItem)).toInt();
    }
};

// Presses the three tools in turn on one open card for each clerk case. Every case gets its own
// item, so the counts start afresh at two conversions and no plan.
TEST_F(CardToolsGateClerkTest, TheGoodsCardsConversionsAndPlansAreWrittenOnlyAsItsSaveWouldBe)
{
    int n = 0;
    for (const qortest::TClerkRecordCase &c : qortest::kClerkRecordCases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(qortest::SignInClerk(cnn(), {{kGoodsCommand, c.Rights}}));
        // Both the rights above and the item's maker come from the case, because whether the write
        // passes can depend on either.
        const qint64 item = goodsItem(++n, c.MakerID());
        auto card = open<TfrmInventDetails>("TfrmInventDetails", commandDetails(ctInventory, kGoodsCommand), item);
        ASSERT_NE(card, nullptr);
        // No dialog is scripted, since none may open for a refused clerk; runner.opened() checks
        // that below.
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner runnerInUse(runner);

        // "-" on the box conversion.
        TfrmCustomItemUnitCalc *grid = card->ItemUnitCalc(true);
        // The row is looked up instead of assumed: the box conversion is the one whose second unit
        // is 2, and if row 1 does not hold it, row 2 must.
        const int boxRow = grid->grdGroups->Cells(TfrmCustomItemUnitCalc::colUnit2, 1) == QStringLiteral("2") ? 1 : 2;
        grid->grdGroups->FocusCell(TfrmCustomItemUnitCalc::colName, boxRow);
        sink.clear();
        // A refused clerk must be stopped before the question is asked, so an answer is queued
        // only for the cases that pass.
        if (c.Passes)
            sink.answer(kYes);
        grid->cmdRemove->click();
        // value(0) gives an empty string when nothing was shown, so a missing message fails the
        // comparison instead of reading past the list. The size check after it makes sure that the
        // refusal replaces the question and does not follow it.
        EXPECT_EQ(texts().value(0), c.Passes ? QStringLiteral("Bạn có muốn gỡ bỏ đơn vị quy đổi \"12.00\tCái = 1 Hộp\" không?")
                                             : kNoRight);
        EXPECT_EQ(texts().size(), 1);
        EXPECT_EQ(count(QStringLiteral("tblunitcalc"), item), c.Passes ? 1 : 2);

        // "Lưu kế hoạch" after 31 typed into January's received quantity (1 a day).
        TfrmItemPlans *plans = card->ItemPlans(true);
        // The month is chosen first, as the day grid is filled for the month shown.
        plans->sgdMonthPlan->FocusCell(1, 1);
        plans->ShowMonth(1);
        plans->sgdDayPlan->SetCells(1, 1, QStringLiteral("31"));
        // SetCells only puts the text into the grid. This call plays the user finishing the cell,
        // which has to happen before the plan can be saved.
        plans->DayCellDone(1, 1);
        // Required in the refused cases too: the refusal has to come from the click itself, not
        // from a button that was disabled all along.
        ASSERT_TRUE(plans->cmdSavePlan->isEnabled());
        sink.clear();
        plans->cmdSavePlan->click();
        EXPECT_EQ(texts(), c.Passes ? QStringList() : QStringList{kNoRight});
        // The item had no plan before, so a refused click must leave none and an allowed one
        // writes a single row.
        EXPECT_EQ(count(QStringLiteral("tblitemplan"), item), c.Passes ? 1 : 0);

        // "+": on a stored item its dialog writes at once; refused, it does not open.
        if (!c.Passes) {
            // Clears the refusal of the plan's save, so that the text compared next can only come
            // from the "+" button.
            sink.clear();
            grid->cmdAdd->click();
            EXPECT_EQ(texts(), QStringList{kNoRight});
            EXPECT_EQ(runner.opened(), 0);
            EXPECT_EQ(count(QStringLiteral("tblunitcalc"), item), 2);
        }
    }
}

// The removal of a conversion asks the gate again after its question, in its own transaction: a
// lock another client sets on the clerk's goods item while the question is open holds it.
TEST_F(CardToolsGateClerkTest, AGoodsItemLockedWhileTheRemovalsQuestionIsOpenKeepsItsConversion)
{
    // Wraps the fixture's sink, so texts() and the queued answer still work there while the
    // callback below gets its chance to run during a message.
    qortest::MeanwhileSink meanwhile(sink);
    ui::ScopedMessageSink scoped(meanwhile);
    // A second connection is needed to act as another client; the same statement on cnn() would be
    // part of the clerk's own session.
    std::unique_ptr<TQorConnection> other = qortest::OpenQorConnection(Params());
    ASSERT_TRUE(qortest::SignInClerk(cnn(), {{kGoodsCommand, "MVE"}}));
    // The clerk made the item himself and holds the full rights of the case, so the lock is the
    // only thing left that can refuse him.
    const qint64 item = goodsItem(9, qortest::kClerkUserID);
    auto card = open<TfrmInventDetails>("TfrmInventDetails", commandDetails(ctInventory, kGoodsCommand), item);
    ASSERT_NE(card, nullptr);
    TfrmCustomItemUnitCalc *grid = card->ItemUnitCalc(true);
    // Either conversion will do here, as both must still be there at the end.
    grid->grdGroups->FocusCell(TfrmCustomItemUnitCalc::colName, 1);
    // Set before the click, because it runs inside it: after the first check has let the question
    // through and before the answer is acted on.
    meanwhile.Meanwhile = [&] { other->ExecuteDirect(QStringLiteral("UPDATE tblinventory SET ISLOCKED = 1 WHERE ID = %1").arg(item)); };
    sink.clear();
    sink.answer(kYes);
    grid->cmdRemove->click();
    // The question comes first and the lock message second. A single message would mean either
    // that the question was never reached or that the lock went unnoticed.
    ASSERT_EQ(texts().size(), 2) << texts().join(u'|').toStdString();
    EXPECT_EQ(texts().value(1), kPeriodLockedText);
    EXPECT_EQ(count(QStringLiteral("tblunitcalc"), item), 2);
    // The refusal comes after the removal's transaction has begun, so that path has to end it as
    // well; otherwise the next statements on this connection would run inside it.
    EXPECT_FALSE(cnn().InTransaction());
}

// Tries adding and removing a department for each clerk case. Adding is tried only in the refused
// cases, as an allowed one would go on to the workbook.
TEST_F(CardToolsGateClerkTest, AProductsDepartmentsAreAddedAndRemovedOnlyAsItsSaveWould)
{
    // The template and the workbook exist only as rows; the test creates no such files, so it
    // cannot depend on opening one.
    const qint64 templ = insert(QStringLiteral("INSERT INTO tbl_pl_exceltemplate SET NAME='/khong/co/mau.xlsx'"));
    const qint64 workbook =
        insert(QStringLiteral("INSERT INTO tbl_pl_exceluseredit SET NAME='/khong/co/ke-hoach.xlsm', EXCELTEMPLATE_ID=%1").arg(templ));
    const qint64 cutting = insert(QStringLiteral("INSERT INTO tbl_pl_department SET NAME='Tổ cắt'"));
    const QString departments = QStringLiteral("SELECT COUNT(*) FROM tbl_pl_productdepartment");
    int n = 0;
    for (const qortest::TClerkRecordCase &c : qortest::kClerkRecordCases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(qortest::SignInClerk(cnn(), {{kProductCommand, c.Rights}}));
        // The running number keeps the codes apart (SP1, SP2 and so on), because the products of
        // earlier cases stay until TearDown.
        const qint64 product = insert(QStringLiteral("INSERT INTO tbl_pl_product SET CODE='SP%1', NAME='Áo sơ mi', EXCELUSER_ID=%2,"
                                                     " USER_ID=%3")
                                          .arg(++n)
                                          .arg(workbook)
                                          .arg(c.MakerID()));
        Exec(QStringLiteral("INSERT INTO tbl_pl_productdepartment SET PRODUCT_ID=%1, DEPARTMENT_ID=%2, `INDEX`=1, SHEETNAME='Cắt'")
                 .arg(product)
                 .arg(cutting));
        // Counted after this product's department is added, and over the whole table, since
        // refused cases leave theirs behind. If the first case is refused, the second starts at 2,
        // and a removal must bring it to 1.
        const int before = Scalar(departments).toInt();
        auto card = open<TfrmQorPlanProduct>("TfrmQorPlanProduct",
                                             commandDetails(ctPlanProduct, kProductCommand, QStringLiteral("tbl_pl_product")),
                                             product);
        ASSERT_NE(card, nullptr);
        if (!c.Passes) {
            // "Thêm" with a department chosen from the list: refused before any workbook is opened.
            TQorSQLLookup &lookup = *card->ebtDeparment_ID->SQLLookup();
            // Plays a choice from the list: the ID alone names the department, while ArrayResult
            // carries the chosen row's other values as NAME=value strings.
            lookup.SetID(cutting);
            lookup.CardDetails.ArrayResult = {QStringLiteral("ID=%1").arg(cutting), QStringLiteral("NAME=Tổ cắt"),
                                              QStringLiteral("LISTPROCCESS=Cắt"), QStringLiteral("SHEETNAME=STEP1")};
            sink.clear();
            card->cmdAddClick();
            EXPECT_EQ(texts(), QStringList{kNoRight});
            EXPECT_EQ(Scalar(departments).toInt(), before);
        }
        // The removal works on the focused row, so the next check confirms that this row is the
        // cutting team before anything is pressed.
        card->grDeparments->FocusCell(TfrmQorPlanProduct::dcName, 1);
        ASSERT_EQ(card->grDeparments->Cells(TfrmQorPlanProduct::dcName, 1), QStringLiteral("Tổ cắt"));
        sink.clear();
        if (c.Passes)
            sink.answer(kYes);
        card->cmdRemoveClick();
        // The whole list is compared, so an allowed removal shows its question and nothing after
        // it.
        EXPECT_EQ(texts(), c.Passes ? QStringList{QStringLiteral("Bạn có chắc chắn muốn gỡ bỏ bộ phận không?")}
                                    : QStringList{kNoRight});
        EXPECT_EQ(Scalar(departments).toInt(), c.Passes ? before - 1 : before);
    }
}

// Sets up two vouchers in a foreign currency and puts one obstacle at a time in the way. Since the
// command rewrites every voucher, an obstacle on one of them must keep both unchanged. The last
// run, with no obstacle, shows that the same clerk can then carry it out.
TEST_F(CardToolsGateClerkTest, TheCurrencyOfEveryVoucherIsRewrittenOnlyWhenNoneIsLockedOrAnothersAndTheRightIsHeld)
{
    const int usd = 9889;
    // IGNORE because TearDown does not delete the currency, and the password test below inserts
    // the same ID.
    Exec(QStringLiteral("INSERT IGNORE INTO tblcurrency (ID, NAME, CODE, RATE) VALUES (%1, 'đô la Mỹ', 'USD', 25000)").arg(usd));
    // Only this test's vouchers are on another currency than the base one.
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET CURRENCY_ID = 1; UPDATE tblorderheader SET CURRENCY_ID = 1;"
                        "INSERT INTO tblperiod (NAME, CODE, `DATE`, MONTHS, ISLOCKED, INACTIVE) VALUES"
                        " ('Kỳ cũ', 'GC-OLD', '2025-01-01', 12, 0, 0)"));
    const qint64 old = Scalar(QStringLiteral("SELECT ID FROM tblperiod WHERE CODE = 'GC-OLD'")).toLongLong();
    // Both vouchers are the clerk's own but lie in different periods, so locking GC-OLD touches
    // only 9882 and locking a single voucher touches only 9881.
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, TRANSTYPE_ID, CODE, COMPANY_ID, PERIOD_ID, USER_ID, CURRENCY_ID)"
                        " VALUES (9881, 2, 'GC-1', 1, 1, %1, %2), (9882, 2, 'GC-2', 1, %3, %1, %2)")
             .arg(qortest::kClerkUserID)
             .arg(usd)
             .arg(old));
    // Puts both vouchers into one string in ID order, for example "9881:9889,9882:9889", so that
    // one comparison shows whether either was changed.
    const QString currencies =
        QStringLiteral("SELECT GROUP_CONCAT(ID, ':', CURRENCY_ID ORDER BY ID) FROM tblinvoiceheader WHERE ID IN (9881, 9882)");
    const QString untouched = QStringLiteral("9881:%1,9882:%1").arg(usd);
    // Apart from the first case, which lacks the right to change, the clerk has full rights and
    // the tweak alone causes the refusal.
    const struct
    {
        const char *name, *rights, *tweak;
        QString expected;
    } cases[] = {
        {"the view right only", "MV", "", kNoRight},
        {"a voucher locked on its own", "MVE", "UPDATE tblinvoiceheader SET ISLOCKED = 1 WHERE ID = 9881", kPeriodLockedText},
        {"a voucher of a locked period", "MVE", "UPDATE tblperiod SET ISLOCKED = 1 WHERE CODE = 'GC-OLD'", kPeriodLockedText},
        {"a voucher the administrator made", "MVE", "UPDATE tblinvoiceheader SET USER_ID = 1 WHERE ID = 9882", kNoRight},
    };
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner runnerInUse(runner);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(qortest::SignInClerk(cnn(), {{kCompanyCommand, c.rights}}));
        // An empty tweak means that the case rests on the rights only; there is then no statement
        // to run.
        if (*c.tweak)
            Exec(QString::fromUtf8(c.tweak));
        auto card = open<TfrmCompany>("TfrmCompany", commandDetails(ctCompany, kCompanyCommand), 1);
        ASSERT_NE(card, nullptr);
        sink.clear();
        card->cmdUpdateCurr->click();
        // Refused before the maintenance password is asked.
        EXPECT_EQ(texts(), QStringList{c.expected});
        EXPECT_EQ(runner.opened(), 0);
        EXPECT_EQ(Scalar(currencies).toString(), untouched);
        // Takes the case's obstacle away again, so that the next case meets only its own and the
        // final run meets none.
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET ISLOCKED = 0, USER_ID = %1 WHERE ID IN (9881, 9882);"
                            " UPDATE tblperiod SET ISLOCKED = 0 WHERE CODE = 'GC-OLD'")
                 .arg(qortest::kClerkUserID));
    }

    ASSERT_TRUE(qortest::SignInClerk(cnn(), {{kCompanyCommand, "MVE"}}));
    auto card = open<TfrmCompany>("TfrmCompany", commandDetails(ctCompany, kCompanyCommand), 1);
    // Queued before the click, which does not return while the dialog is open. The cast to a
    // reference throws if anything other than an input dialog appears.
    runner.then([](QDialog &dialog) {
        auto &input = dynamic_cast<QInputDialog &>(dialog);
        input.setTextValue(QStringLiteral("HETHONGQORVEL"));
        input.accept();
    });
    sink.clear();
    card->cmdUpdateCurr->click();
    EXPECT_EQ(runner.opened(), 1);
    // Only the beginning is compared, as the message goes on after it.
    EXPECT_TRUE(sink.last().text.startsWith(QStringLiteral("Đã cập nhật toàn bộ đồng tiền của các phiếu về")));
    EXPECT_EQ(Scalar(currencies).toString(), QStringLiteral("9881:1,9882:1"));
}

// The store card's groups and barred users are changes of those groups and users: a clerk who may
// edit his own store unticks no group and bars no user beyond his reach, as the group and user
// cards refuse him; the administrator may.
TEST_F(CardToolsGateClerkTest, AStoresGroupsAndBarredUsersChangeOnlyWithinTheEditorsReach)
{
    constexpr int kStoreCommand = 32;
    // Signing the clerk in replaces the global UserDetails, so the administrator's are kept here
    // for the last part of the test.
    const TQorUserDetails administrator = UserDetails;
    ASSERT_TRUE(qortest::SignInClerk(cnn(), {{kStoreCommand, "MVE"}}));
    // The clerk's store 9891 is open to his own group and to 9893, the chief accountant's, whose
    // user is 9894. The second store has 9893 as its group too, so that group's reach goes beyond
    // the clerk's store.
    Exec(QStringLiteral("INSERT INTO tblstock (ID, CODE, NAME, USER_ID, CREATEDTIME, ACCESSTIME) VALUES"
                        " (9891, 'GC-K1', 'Kho của thủ kho', %1, NOW(), NOW()), (9892, 'GC-K2', 'Kho tổng', 1, NOW(), NOW());"
                        "INSERT INTO tblgroup (ID, NAME, ISADMIN, INACTIVE) VALUES (9893, 'Kế toán trưởng thử', 0, 0);"
                        "INSERT INTO tbluser (ID, NAME, PASSWORD, INACTIVE) VALUES (9894, 'ktt-thu', '', 0);"
                        "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (9894, 9893);"
                        "INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', 9891, %2),"
                        " ('tblstock', 9891, 9893), ('tblstock', 9892, 9893)")
             .arg(qortest::kClerkUserID)
             .arg(qortest::kClerkGroupID));
    const QString groups = QStringLiteral("SELECT GROUP_CONCAT(GROUP_ID ORDER BY GROUP_ID) FROM tblcardcard WHERE TABLENAME = "
                                          "'tblstock' AND CARD_ID = 9891");
    const QString barred = QStringLiteral("SELECT COUNT(*) FROM tblcarduser WHERE TABLENAME = 'tblstock' AND CARD_ID = 9891");
    // Matches the query's order by ID, which holds as long as the clerk's group has an ID below
    // 9893.
    const QString both = QStringLiteral("%1,9893").arg(qortest::kClerkGroupID);
    // Leaves out 9893 by listing the clerk's group alone. The box is marked dirty by hand because
    // the list is set from code and not by a user's click.
    const auto untick = [](TfrmStockDetails &ACard) {
        ACard.chlGroup->SQLLookup()->SetListIDs(QString::number(qortest::kClerkGroupID));
        ACard.chlGroup->SetIsDirty(true);
    };
    const auto bar = [](TfrmStockDetails &ACard) { ACard.CardRights->AddUsers(QStringLiteral("9894")); };
    // Each refusal is only the start of the expected message, so it is compared with startsWith.
    const struct
    {
        const char *name;
        std::function<void(TfrmStockDetails &)> change;
        QString refusal;
    } cases[] = {
        {"unticking the chief accountant's group", untick, QStringLiteral("Bạn không được sửa nhóm")},
        {"barring the chief accountant", bar, QStringLiteral("Bạn không được sửa người truy cập này")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(qortest::SignInClerk(cnn(), {{kStoreCommand, "MVE"}}));
        auto card = open<TfrmStockDetails>("TfrmStockDetails", commandDetails(ctStock, kStoreCommand), 9891);
        ASSERT_NE(card, nullptr);
        c.change(*card);
        sink.clear();
        save(*card);
        ASSERT_FALSE(texts().isEmpty());
        EXPECT_TRUE(texts().last().startsWith(c.refusal)) << texts().join(u'|').toStdString();
        // Groups and barred users are both checked in each case, so a refused save may not have
        // written the part that was not in question.
        EXPECT_EQ(Scalar(groups).toString(), both);
        EXPECT_EQ(Scalar(barred).toInt(), 0);
    }
    // Within his reach: the clerk's card saved as it was; the administrator unticks and bars.
    ASSERT_TRUE(qortest::SignInClerk(cnn(), {{kStoreCommand, "MVE"}}));
    // The store still lists the foreign group 9893, yet renaming it passes: the refusal is about
    // changing that group's place, not about its being there.
    auto own = open<TfrmStockDetails>("TfrmStockDetails", commandDetails(ctStock, kStoreCommand), 9891);
    own->ControlAs<TQorEdit>(QStringLiteral("edtNAME"))->setText(QStringLiteral("Kho của thủ kho 2"));
    sink.clear();
    save(*own);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    // Back to the administrator, who makes both refused changes in a single save.
    UserDetails = administrator;
    auto card = open<TfrmStockDetails>("TfrmStockDetails", details(ctStock), 9891);
    untick(*card);
    bar(*card);
    sink.clear();
    save(*card);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(groups).toString(), QString::number(qortest::kClerkGroupID));
    EXPECT_EQ(Scalar(barred).toInt(), 1);
    // These tables are not covered by TearDown, so the test deletes its own rows, links before the
    // stores, users and groups they refer to.
    Exec(QStringLiteral("DELETE FROM tblcarduser WHERE CARD_ID IN (9891, 9892) AND TABLENAME = 'tblstock';"
                        "DELETE FROM tblcardcard WHERE CARD_ID IN (9891, 9892) AND TABLENAME = 'tblstock';"
                        "DELETE FROM tblstock WHERE ID IN (9891, 9892); DELETE FROM tblusergroup WHERE USER_ID = 9894;"
                        "DELETE FROM tbluser WHERE ID = 9894; DELETE FROM tblgroup WHERE ID = 9893"));
}

// The password is a setting of the site: once the settings name one, the built-in default no
// longer opens the command.
TEST_F(CardToolsGateClerkTest, TheMaintenancePasswordIsTheSettingsOneWhenSet)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A global, put back after the loop. Use only EXPECT until then: an ASSERT would leave the
    // test early, with the global still pointing into a folder that is deleted with this scope.
    const QString savedSettings = SysInfoFileName;
    SysInfoFileName = folder.filePath(QStringLiteral("sysinfo.ini"));
    TIniFile(SysInfoFileName).WriteString(QStringLiteral("SECURITY"), QStringLiteral("MAINTENANCEPASSWORD"), QStringLiteral("Kho#2029"));
    Exec(QStringLiteral("INSERT IGNORE INTO tblcurrency (ID, NAME, CODE, RATE) VALUES (9889, 'đô la Mỹ', 'USD', 25000);"
                        "INSERT INTO tblinvoiceheader (ID, TRANSTYPE_ID, CODE, COMPANY_ID, PERIOD_ID, CURRENCY_ID) VALUES"
                        " (9883, 2, 'GC-3', 1, 1, 9889)"));
    auto card = open<TfrmCompany>("TfrmCompany", commandDetails(ctCompany, kCompanyCommand), 1);
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner runnerInUse(runner);
    QStringList answers;
    // The built-in password comes first and must fail; the one from the settings comes second, so
    // the voucher is still on its old currency when it is tried.
    for (const QString &typed : {QStringLiteral("HETHONGQORVEL"), QStringLiteral("Kho#2029")}) {
        runner.then([typed](QDialog &dialog) {
            auto &input = dynamic_cast<QInputDialog &>(dialog);
            input.setTextValue(typed);
            input.accept();
        });
        sink.clear();
        card->cmdUpdateCurr->click();
        // Keeps what stands before " về" and so drops the rest of the success message. The
        // wrong-password message has no such part and is kept whole.
        answers << texts().join(u'|').section(QStringLiteral(" về"), 0, 0);
        // After the first answer only: a wrong password must not have rewritten anything.
        if (answers.size() == 1)
            EXPECT_EQ(Scalar(QStringLiteral("SELECT CURRENCY_ID FROM tblinvoiceheader WHERE ID = 9883")).toInt(), 9889);
    }
    SysInfoFileName = savedSettings;
    // One dialog for each click, so the password is asked again after a wrong one.
    EXPECT_EQ(runner.opened(), 2);
    EXPECT_EQ(answers, (QStringList{QStringLiteral("Mật khẩu không đúng."), QStringLiteral("Đã cập nhật toàn bộ đồng tiền của các phiếu")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CURRENCY_ID FROM tblinvoiceheader WHERE ID = 9883")).toInt(), 1);
}

} // namespace
} // namespace catalogtest
