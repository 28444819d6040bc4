// The project card's bank accounts (each once per project, rewritten with the project) and the
// users barred from a store: rows written with the store's new ID, shown again on reopening, a
// barred user refused by the lookup, a copied store's bars added without touching the original's.
#include "CatalogFixture.h"

#include "catalogs/QorCardDetailsRights.h"
#include "catalogs/QorProjectDetails.h"
#include "catalogs/QorStockDetails.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorStringGrid.h"
#include "framework/QorCardRecord.h"
#include "framework/QorTransCard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

namespace catalogtest {
namespace {

// Drives the project card and the store card against a database: a test fills a card, saves it,
// then checks the result both by SQL and by opening a second card on the stored ID. Currency, bank
// accounts, balances and a project category are inserted once for the suite, while each test
// inserts the users, groups, stores or projects it needs itself. Messages the cards show gather in
// the fixture's sink and are read with texts(), so a test clears the sink after an expected
// message before it can assert that a later save was silent.
class ProjectAndAccessCardsTest : public CatalogFixture
{
public:
    static void SetUpTestSuite()
    {
        CatalogFixture::SetUpTestSuite();
        cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblcurrency SET ID=1, CODE='VND', NAME='Đồng'"));
        // Codes run one ahead of the index: accounts[0] is TK-1 and accounts[2] is TK-3.
        for (int i = 0; i < 3; ++i)
            refs().accounts[i] = insert(QStringLiteral("INSERT INTO tblbankaccount SET CODE='TK-%1', NAME='Tài khoản %1', "
                                                       "CURRENCY_ID=1")
                                            .arg(i + 1));
        // Balances of two years for the first account, none for the third.
        insert(QStringLiteral("INSERT INTO tblbankaccountbalance SET BANKACCOUNT_ID=%1, BALANCE=1000, BILLDATE='2025-01-01'")
                   .arg(refs().accounts[0]));
        // Same account as the row before, one year later. With the period start set to 2026-01-01
        // the card must show 2500, neither 1000 nor the sum 3500.
        insert(QStringLiteral("INSERT INTO tblbankaccountbalance SET BANKACCOUNT_ID=%1, BALANCE=2500, BILLDATE='2026-01-01'")
                   .arg(refs().accounts[0]));
        insert(QStringLiteral("INSERT INTO tblbankaccountbalance SET BANKACCOUNT_ID=%1, BALANCE=40, BILLDATE='2026-01-01'")
                   .arg(refs().accounts[1]));
        refs().category = insert(QStringLiteral("INSERT INTO tblprojectcat SET NAME='Xây dựng'"));
    }

protected:
    struct Refs
    {
        qint64 accounts[3] = {};
        qint64 category = 0;
    };
    // GoogleTest builds a new fixture object for each test, so the IDs inserted by the static
    // suite set-up live in a function-local static instead of in members.
    static Refs &refs()
    {
        static Refs r;
        return r;
    }
    void SetUp() override
    {
        CatalogFixture::SetUp();
        SessionInfo[lrPeriodStart] = QDate(2026, 1, 1);
    }
    static TQorEdit *edit(TfrmDescribedCard &ACard, const char *AName)
    {
        return ACard.ControlAs<TQorEdit>(QString::fromLatin1(AName));
    }
    static QString accountsOf(qint64 AProject)
    {
        // GROUP_CONCAT gives NULL for a project without accounts, which IFNULL turns into an empty
        // string. ORDER BY makes the text independent of row order, and without DISTINCT an
        // account stored twice would show up twice.
        return Scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(BANKACCOUNT_ID ORDER BY BANKACCOUNT_ID), '') FROM "
                                     "tblprojectaccount WHERE PROJECT_ID=%1")
                          .arg(AProject))
            .toString();
    }
};

TEST_F(ProjectAndAccessCardsTest, AProjectKeepsEachOfItsAccountsOnce)
{
    const Refs &r = refs();
    auto card = open<TfrmProjectDetails>("TfrmProjectDetails", details(ctProject));
    ASSERT_NE(card, nullptr);
    edit(*card, "edtNAME")->setText(QStringLiteral("Cầu Thuận Phước"));
    // Leaving the name fills the empty code.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers the event at once, so the card needs neither to be shown nor to hold the
    // real focus, and the filled code can be read on the next line.
    QApplication::sendEvent(card->Control(QStringLiteral("edtNAME")), &out);
    EXPECT_EQ(edit(*card, "edtCODE")->text().size(), 8);
    // Replaces the generated code of 8 characters with a known one, by which the saved row is
    // found below.
    edit(*card, "edtCODE")->setText(QStringLiteral("DA-TP"));
    edit(*card, "ebtPROJECTCAT_ID")->SQLLookup()->SetID(r.category);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(card->AddAccount(QStringLiteral("TK-%1").arg(i + 1), 0, r.accounts[i], QStringLiteral("Tài khoản %1").arg(i + 1)));
    // An account already in the grid is selected, not added again.
    EXPECT_FALSE(card->AddAccount(QStringLiteral("TK-2"), 0, r.accounts[1], QStringLiteral("Tài khoản 2")));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Tài khoản \"TK-2\" đã có.")});
    // Rows of this grid count from 0: TK-2 was added second, so its row is 1.
    EXPECT_EQ(card->grd->Row(), 1);
    // The refusal just checked would otherwise still be in the sink and fail the check that saving
    // shows no message.
    sink.clear();
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblproject WHERE CODE='DA-TP'")).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(accountsOf(id), QStringLiteral("%1,%2,%3").arg(r.accounts[0]).arg(r.accounts[1]).arg(r.accounts[2]));
    // Nothing chosen is stored as 0, an empty date as NULL.
    QStringList got;
    for (const char *column : {"PROJECTCAT_ID", "SUPERVISER_ID", "MANAGER_ID", "DATE_BEGIN", "DATE_END"})
        got << stored(QStringLiteral("tblproject"), QString::fromLatin1(column), id);
    // The values follow the order of the column list above; \N is how stored() reports NULL, which
    // keeps it apart from an empty text.
    EXPECT_EQ(got, (QStringList{QString::number(r.category), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("\\N"),
                                QStringLiteral("\\N")}));

    // Reopened: each account once, with its balance of the working year (none: 0).
    auto stored_card = open<TfrmProjectDetails>("TfrmProjectDetails", details(ctProject), id);
    // TK-1 has two balance rows, so a reading that took both would list it twice and give 4 here.
    ASSERT_EQ(stored_card->AccountCount(), 3);
    QStringList rows;
    for (int row = 0; row < stored_card->grd->RowCount(); ++row)
        rows << stored_card->grd->Cells(TfrmProjectDetails::acCode, row) + u'=' +
                    QString::number(stored_card->grd->Floats(TfrmProjectDetails::acBalance, row));
    // TK-3 has no balance row at all and must still be listed, with 0.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("TK-1=2500"), QStringLiteral("TK-2=40"), QStringLiteral("TK-3=0")}));

    // Removing every account of a stored project (each after a Yes) and saving leaves it none.
    for (int i = 0; i < 3; ++i) {
        // The answer is queued before the call because RemoveAccount asks its question while it
        // runs.
        sink.answer(6);
        // Row 0 each time, as the remaining accounts move up: TK-1, TK-2 and TK-3 leave in turn.
        EXPECT_TRUE(stored_card->RemoveAccount(0));
    }
    EXPECT_EQ(sink.shown().size(), 3);
    EXPECT_EQ(sink.shown().first().text, QStringLiteral("Bạn có muốn gỡ bỏ tài khoản \"TK-1\" không?"));
    sink.clear();
    stored_card->ControlAs<TQorDateEdit>(QStringLiteral("dedDATE_BEGIN"))->SetValue(QDate(2026, 3, 1));
    save(*stored_card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // Qt treats a null QString and an empty one as equal, so this matches the empty string
    // accountsOf gives when no rows are left.
    EXPECT_EQ(accountsOf(id), QString());
    EXPECT_EQ(stored(QStringLiteral("tblproject"), QStringLiteral("DATE_BEGIN"), id), QStringLiteral("2026-03-01 00:00:00"));
}

TEST_F(ProjectAndAccessCardsTest, AStoreBarsItsUsersAndABarredUserCannotChooseIt)
{
    const qint64 g1 = insert(QStringLiteral("INSERT INTO tblgroup SET NAME='Nhóm bán lẻ'"));
    const qint64 g2 = insert(QStringLiteral("INSERT INTO tblgroup SET NAME='Nhóm bán sỉ'"));
    const qint64 barred = insert(QStringLiteral("INSERT INTO tbluser SET NAME='thu.kho', GROUP_ID=%1").arg(g1));
    // The comma in this name is deliberate test data: the name must later appear whole in one cell
    // of the grid.
    const qint64 other = insert(QStringLiteral("INSERT INTO tbluser SET NAME='ke.toan, tổng hợp', GROUP_ID=%1").arg(g2));

    auto card = open<TfrmStockDetails>("TfrmStockDetails", details(ctStock));
    ASSERT_NE(card, nullptr);
    const QTabWidget *pages = card->Pages();
    // The page of barred users comes last, and its title ends in a space that the comparison
    // needs.
    EXPECT_EQ(pages->tabText(pages->count() - 1), QStringLiteral("THIẾT LẬP KHÔNG TRUY CẬP "));
    edit(*card, "edtCODE")->setText(QStringLiteral("KHO-HC"));
    edit(*card, "edtNAME")->setText(QStringLiteral("Kho HC"));
    card->chlGroup->SQLLookup()->SetListIDs(QStringLiteral("%1,%2").arg(g1).arg(g2));
    card->chlGroup->SetIsDirty(true);
    // AddUsers takes IDs as text and answers how many users were really added: 1 here, 0 when the
    // same user is given again.
    EXPECT_EQ(card->CardRights->AddUsers(QString::number(barred)), 1);
    EXPECT_TRUE(card->IsDirty());
    // A user chosen again is named and not added twice.
    EXPECT_EQ(card->CardRights->AddUsers(QString::number(barred)), 0);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("User \"thu.kho\" đã có.")});
    sink.clear();
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 store = Scalar(QStringLiteral("SELECT ID FROM tblstock WHERE CODE='KHO-HC'")).toLongLong();
    ASSERT_GT(store, 0);
    // Groups go to tblcardcard and users to tblcarduser. Both rows name the table as well as the
    // card ID, since a record of another table may have the same ID.
    EXPECT_EQ(count(QStringLiteral("tblcardcard"), QStringLiteral("TABLENAME='tblstock' AND CARD_ID=%1 AND GROUP_ID IN (%2,%3)")
                                                       .arg(store)
                                                       .arg(g1)
                                                       .arg(g2)),
              2);
    EXPECT_EQ(count(QStringLiteral("tblcarduser"), QStringLiteral("TABLENAME='tblstock' AND CARD_ID=%1 AND USER_ID=%2")
                                                       .arg(store)
                                                       .arg(barred)),
              1);

    // The barred user picks the store in a lookup and is refused by name.
    UserDetails.UserID = int(barred);
    // UserDetails is shared by the whole program, so the session acts as the barred user, without
    // admin rights, until the three fields are set back below.
    UserDetails.UserName = QStringLiteral("thu.kho");
    UserDetails.IsAdmin = false;
    TQorEdit lookup;
    lookup.SQLLookup()->SetConnection(&cnn());
    lookup.SQLLookup()->SetCardType(ctStock);
    lookup.SQLLookup()->SetSQL(QStringLiteral("SELECT ID, NAME, CODE, 0 AS BALANCE FROM tblstock"));
    lookup.SQLLookup()->SetEnableSQLLookup(true);
    lookup.SQLLookup()->EnableCheck = true;
    QTest::keyClicks(&lookup, QStringLiteral("Kho HC"));
    // Typing the name alone must already find the store. Without that, the ID of 0 expected after
    // the refusal would prove nothing.
    ASSERT_EQ(lookup.CardDetails().ID, store);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&lookup, &out);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("User 'thu.kho' không được quyền chọn đối tượng 'Kho HC'.")});
    // The refusal also empties the choice, so the barred store cannot stay in the box.
    EXPECT_EQ(lookup.CardDetails().ID, 0);
    sink.clear();
    UserDetails.UserID = 1;
    UserDetails.UserName = QStringLiteral("admin");
    UserDetails.IsAdmin = true;

    // Reopened, the store lists its barred user; a second one (with a comma in the name) is added.
    auto stored_card = open<TfrmStockDetails>("TfrmStockDetails", details(ctStock), store);
    ASSERT_EQ(stored_card->CardRights->UserIDs(), QList<qint64>{barred});
    // User rows of this grid count from 1, unlike the account grid of the project card, so the
    // first barred user is in row 1 and the next in row 2.
    EXPECT_EQ(stored_card->CardRights->grdGroups->Cells(TfrmCardDetailsRights::ucName, 1), QStringLiteral("thu.kho"));
    EXPECT_EQ(stored_card->CardRights->AddUsers(QString::number(other)), 1);
    EXPECT_EQ(stored_card->CardRights->grdGroups->Cells(TfrmCardDetailsRights::ucName, 2), QStringLiteral("ke.toan, tổng hợp"));

    // Copied, the new store gets the same bars and the original keeps its own.
    bool handled = true;
    // The copy starts from what the card holds now: thu.kho as stored, and the second user added
    // above but not saved yet.
    stored_card->DoTranCardDetailsCopy(nullptr, handled);
    // A code of its own lets the query below find the copy apart from the original.
    edit(*stored_card, "edtCODE")->setText(QStringLiteral("KHO-HC2"));
    save(*stored_card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 copy = Scalar(QStringLiteral("SELECT ID FROM tblstock WHERE CODE='KHO-HC2'")).toLongLong();
    // A higher ID shows that saving inserted a new store instead of updating the original.
    ASSERT_GT(copy, store);
    // The copy has both users of the grid, 2 rows; the original keeps 1, because the second user
    // was never saved to it.
    EXPECT_EQ(count(QStringLiteral("tblcarduser"), QStringLiteral("TABLENAME='tblstock' AND CARD_ID=%1").arg(copy)), 2);
    EXPECT_EQ(count(QStringLiteral("tblcarduser"), QStringLiteral("TABLENAME='tblstock' AND CARD_ID=%1").arg(store)), 1);

    // Emptied and saved, the store bars nobody; deleting a user drops his bars with him.
    auto emptied = open<TfrmStockDetails>("TfrmStockDetails", details(ctStock), store);
    sink.answer(6);
    // Row 1 is the store's only barred user, so removing it leaves the list empty; the Yes to its
    // question is queued just before.
    EXPECT_TRUE(emptied->CardRights->RemoveUser(1));
    save(*emptied);
    EXPECT_EQ(count(QStringLiteral("tblcarduser"), QStringLiteral("TABLENAME='tblstock' AND CARD_ID=%1").arg(store)), 0);
    // The user is deleted by plain SQL with no card taking part. The copy barred two users, so
    // exactly one row, that of thu.kho, must remain.
    cnn().ExecuteDirect(QStringLiteral("DELETE FROM tbluser WHERE ID=%1").arg(other));
    EXPECT_EQ(count(QStringLiteral("tblcarduser"), QStringLiteral("CARD_ID=%1").arg(copy)), 1);
}

} // namespace
} // namespace catalogtest
