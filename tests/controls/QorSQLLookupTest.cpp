// The lookup over a live catalog on a database made from the template: a typed code resolves to
// its card, inactive and barred cards are refused with their messages, unmatched text goes to the
// catalog list, bad input never reaches the server as SQL, and the ways of resolving an ID, a
// code, several IDs and a SET column's values.
#include "CatalogDatabase.h"
#include "LookupItems.h"
#include "UserScope.h"

#include "controls/QorEdit.h"
#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace controlstest {
namespace {

// The catalog is filled once for the suite and shared by its tests, so a test must leave the rows
// as they are. The edit, the user and the message sink are new for each test.
class SQLLookupTest : public CatalogDatabase
{
public:
    static void SetUpTestSuite()
    {
        // The base must go first: the inserts below need its connection and its tables.
        CatalogDatabase::SetUpTestSuite();
        // Five goods, a number the deferred test relies on. SP010 is the inactive one, and the
        // doubled quotes store the code SP'30 and the name Kẹo O'Neil.
        Exec(QStringLiteral("INSERT INTO tblinventory (CODE, NAME, INACTIVE) VALUES "
                            "('SP001', 'Bánh mì', 0), ('SP002', 'Cà phê sữa', 0), ('SP010', 'Trà đá', 1), "
                            "('SP020', 'Nước cam', 0), ('SP''30', 'Kẹo O''Neil', 0)"));
        Exec(QStringLiteral("INSERT INTO tbluser (ID, NAME) VALUES (5, 'thu.ngan')"));
        // This row is what bars user 5 from SP020. The card's ID is looked up because the database
        // assigns it.
        Exec(QStringLiteral("INSERT INTO tblcarduser (TABLENAME, CARD_ID, USER_ID) "
                            "SELECT 'tblinventory', ID, 5 FROM tblinventory WHERE CODE = 'SP020'"));
        Exec(QStringLiteral("CREATE TABLE tblkindtest (ID INT PRIMARY KEY, KIND ENUM('Bán lẻ','Bán buôn'))"));
    }

    // ACode is placed in the statement as it stands, so it must not hold a quote; SP'30 cannot be
    // looked up this way.
    static int IdOf(const QString &ACode)
    {
        return Scalar(QStringLiteral("SELECT ID FROM tblinventory WHERE CODE = '%1'").arg(ACode)).toInt();
    }
    // Everything the catalog holds, to see that nothing was changed.
    static QString Catalog()
    {
        // The rows are joined in ID order, so two snapshots of an unchanged table compare equal.
        return Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ':', GROUP_CONCAT(ID, CODE, NAME, INACTIVE ORDER BY ID)) "
                                     "FROM tblinventory"))
            .toString();
    }

protected:
    void SetUp() override
    {
        UserScope::User(tvtAll, false);
        edit = std::make_unique<TQorEdit>();
        edit->setObjectName(QStringLiteral("edtITEM_ID"));
        TQorSQLLookup &lookup = *edit->SQLLookup();
        // The connection and the card type are set before the lookup is enabled, because enabling
        // it opens the list at once and a list that cannot open throws there.
        lookup.SetConnection(&Cnn());
        lookup.SetCardType(ctInventory);
        lookup.SetEnableSQLLookup(true);
    }
    void leave()
    {
        // Leaving the edit is what triggers the final resolving, with its refusals and the catalog
        // list.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit.get(), &out);
    }

    UserScope scope;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkInUse{sink};
    // Declared last and so destroyed first, while the message sink and the user scope are still in
    // place.
    std::unique_ptr<TQorEdit> edit;
};

TEST_F(SQLLookupTest, ATypedCodeResolvesToItsCard)
{
    // The case of the keys does not matter. "sp00" completes to SP001, the first match; the 2 then
    // takes the place of the completed 1, and the text becomes SP002.
    QTest::keyClicks(edit.get(), QStringLiteral("sp00"));
    EXPECT_EQ(edit->text(), QStringLiteral("SP001")); // goods show and match their codes
    QTest::keyClicks(edit.get(), QStringLiteral("2"));
    leave();
    const TQorCardDetails card = edit->CardDetails();
    EXPECT_EQ(edit->text(), QStringLiteral("SP002"));
    EXPECT_TRUE(card.Found);
    EXPECT_EQ(card.ID, IdOf(QStringLiteral("SP002")));
    EXPECT_EQ(card.CODE, QStringLiteral("SP002"));
    EXPECT_EQ(card.NAME, QStringLiteral("Cà phê sữa"));
    EXPECT_EQ(card.TABLENAME, QStringLiteral("tblinventory"));
    EXPECT_TRUE(sink.shown().isEmpty());
}

TEST_F(SQLLookupTest, InactiveAndBarredCardsAreRefusedWithTheirReasonAndTheEditEmptied)
{
    struct Case
    {
        QString code;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("SP010"),
         QStringLiteral("Đối tượng 'SP010' đang ở chế độ ngừng hoạt động, bạn không thể chọn hoặc xóa.")},
        {QStringLiteral("SP020"), QStringLiteral("User 'thu.ngan' không được quyền chọn đối tượng 'SP020'.")},
    };
    for (const Case &c : cases) {
        // The sink and the edit serve both cases, so what the previous one left is cleared before
        // the next.
        sink.clear();
        QList<bool> found;
        edit->OnFound = [&](QObject *, bool AFound) { found.append(AFound); };
        edit->clear();
        QTest::keyClicks(edit.get(), c.code);
        // Typing alone already resolves a refused card. The refusal, its message and the emptying
        // come only when the edit is left.
        ASSERT_EQ(edit->CardDetails().ID, IdOf(c.code));
        leave();
        ASSERT_EQ(sink.shown().size(), 1) << c.code.toStdString();
        EXPECT_EQ(sink.last().text, c.message);
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_EQ(edit->CardDetails().ID, 0);
        EXPECT_FALSE(edit->CardDetails().Found);
        // Only the last report counts here, since the card was found while the code was being
        // typed.
        EXPECT_FALSE(found.last());
    }
}

TEST_F(SQLLookupTest, UnmatchedTextGoesToTheCatalogListWhichRunsTheLookupsSql)
{
    RecordingCardList list;
    edit->SQLLookup()->CardListForm = &list;
    edit->SQLLookup()->EnableCheck = true;
    QTest::keyClicks(edit.get(), QStringLiteral("banh"));
    leave();
    // Goods match by code, so "banh" fits none of them. The whole list is compared, which also
    // proves that the catalog was asked exactly once.
    EXPECT_EQ(list.searches, QStringList{QStringLiteral("banh")});
    EXPECT_FALSE(list.provided); // the list runs the lookup's own SQL
    EXPECT_EQ(list.params.CardType, ctInventory);
    EXPECT_EQ(edit->text(), QStringLiteral("banh")); // nothing chosen: the text stays
}

TEST_F(SQLLookupTest, BadInputFindsNothingAndChangesNothing)
{
    // Taken before the bad input and compared at the end, so a row added, changed or deleted by a
    // stray statement would show.
    const QString before = Catalog();
    // A quote, a backslash, two wildcards, a condition, a NUL character and an overlong text. SP%
    // and SP_01 would both find SP001 if the code were matched by LIKE instead of equality. The
    // length of 6 is given because the string would otherwise end at the NUL.
    const QString bad[] = {
        QStringLiteral("SP'001"), QStringLiteral("SP\\001"), QStringLiteral("SP%"), QStringLiteral("SP_01"),
        QStringLiteral("SP001' OR '1'='1"), QString::fromUtf16(u"SP\u0000001", 6), QString(10000, u'x'),
    };
    for (const QString &code : bad) {
        // A deferred lookup puts the code into its first statement as a value.
        TQorEdit deferred;
        // A new lookup for each code, so that each one goes through the first, deferred statement
        // and not through a list already read.
        TQorSQLLookup &lookup = *deferred.SQLLookup();
        lookup.SetConnection(&Cnn());
        lookup.SetCardType(ctInventory);
        lookup.UpdateItemsLater = true;
        EXPECT_NO_THROW(lookup.SetCODE(code)) << code.left(20).toStdString();
        EXPECT_FALSE(lookup.CardDetails.Found);
        EXPECT_EQ(lookup.CardDetails.ID, 0);

        // Typed or pasted into the edit and left.
        edit->setText(code);
        leave();
        EXPECT_EQ(edit->CardDetails().ID, 0);
    }
    // Text that finds nothing is no error for the user: unlike an inactive or barred card, it
    // brings up no message.
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    EXPECT_EQ(Catalog(), before);

    // A code holding a quote is found as it is written.
    TQorEdit deferred;
    TQorSQLLookup &lookup = *deferred.SQLLookup();
    lookup.SetConnection(&Cnn());
    lookup.SetCardType(ctInventory);
    lookup.UpdateItemsLater = true;
    // The quote must reach the server as part of the value. Stripping it would look for SP30, and
    // doubling it twice for SP''30; neither exists.
    lookup.SetCODE(QStringLiteral("SP'30"));
    EXPECT_TRUE(lookup.CardDetails.Found);
    EXPECT_EQ(lookup.CardDetails.NAME, QStringLiteral("Kẹo O'Neil"));
}

TEST_F(SQLLookupTest, ADeferredLookupReadsOnlyTheCardAskedForThenTheWholeListAtItsNextUse)
{
    TQorEdit deferred;
    TQorSQLLookup &lookup = *deferred.SQLLookup();
    lookup.SetConnection(&Cnn());
    lookup.SetCardType(ctInventory);
    // Set before SetID, so that the lookup can read just the one card instead of the whole list.
    lookup.UpdateItemsLater = true;
    QList<bool> found;
    deferred.OnFound = [&](QObject *, bool AFound) { found.append(AFound); };
    lookup.SetID(IdOf(QStringLiteral("SP002")));
    // SQLQuery() does not give the statement's text by itself, so the test casts to the concrete
    // query and stops if it is another kind.
    auto *query = dynamic_cast<TQorQuery *>(lookup.SQLQuery());
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(query->SQL.Text().contains(QStringLiteral(" WHERE ID = %1 ORDER BY 2").arg(IdOf(QStringLiteral("SP002")))))
        << query->SQL.Text().toStdString();
    EXPECT_EQ(query->RecordCount(), 1);
    EXPECT_EQ(deferred.text(), QStringLiteral("SP002"));
    EXPECT_EQ(lookup.CardDetails.NAME, QStringLiteral("Cà phê sữa"));
    EXPECT_EQ(found, QList<bool>{true});
    // One card is not the list: both flags stay set, so that the next use knows it still has to
    // read the rest.
    EXPECT_TRUE(lookup.UpdateItemsLater);
    EXPECT_TRUE(lookup.MustUpdate);

    // The next use reads the whole list.
    QTest::keyClicks(&deferred, QStringLiteral("x"));
    // All five goods, the inactive SP010 and the barred SP020 among them: cards are refused when
    // chosen, not left out of the list.
    EXPECT_EQ(lookup.Items()->Count(), 5);
    EXPECT_FALSE(lookup.UpdateItemsLater);

    // An ID of no card leaves the card and the text; 0 clears both.
    found.clear();
    deferred.setText(QStringLiteral("SP001"));
    lookup.SetID(IdOf(QStringLiteral("SP001")));
    // An ID that no card has reports false but keeps SP001, whereas the 0 below means no card and
    // empties both the card and the text.
    lookup.SetID(999999);
    EXPECT_EQ(lookup.CardDetails.ID, IdOf(QStringLiteral("SP001")));
    EXPECT_EQ(deferred.text(), QStringLiteral("SP001"));
    EXPECT_EQ(found.last(), false);
    lookup.SetID(0);
    EXPECT_TRUE(deferred.text().isEmpty());
    EXPECT_EQ(lookup.CardDetails.ID, 0);
    EXPECT_EQ(found.last(), false);
}

TEST_F(SQLLookupTest, PendingFilterPlacement)
{
    struct Case
    {
        QString sql;
        QString run;
    };
    // The filter goes in front of ORDER BY, in whatever case that is written, and the keyword
    // comes out in capitals: "order by code" becomes " WHERE CODE = 'SP001' ORDER BY code". The
    // space already there stays, hence the two spaces before WHERE. With no ORDER BY the filter is
    // simply added at the end. The texts are compared exactly, so a change in spacing fails the
    // test.
    const Case cases[] = {
        {QStringLiteral("select ID, CODE, NAME from tblinventory ORDER BY CODE"),
         QStringLiteral("select ID, CODE, NAME from tblinventory  WHERE CODE = 'SP001' ORDER BY CODE")},
        {QStringLiteral("select ID, CODE, NAME from tblinventory order by code"),
         QStringLiteral("select ID, CODE, NAME from tblinventory  WHERE CODE = 'SP001' ORDER BY code")},
        {QStringLiteral("select ID, CODE, NAME from tblinventory"),
         QStringLiteral("select ID, CODE, NAME from tblinventory WHERE CODE = 'SP001'")},
        // A text with a condition of its own is run whole.
        {QStringLiteral("select ID, CODE, NAME from tblinventory WHERE INACTIVE = 0"),
         QStringLiteral("select ID, CODE, NAME from tblinventory WHERE INACTIVE = 0")},
        {QStringLiteral("select ID, CODE, NAME from tblinventory where INACTIVE = 0"),
         QStringLiteral("select ID, CODE, NAME from tblinventory where INACTIVE = 0")},
    };
    for (const Case &c : cases) {
        TQorEdit owner;
        TQorSQLLookup &lookup = *owner.SQLLookup();
        lookup.SetConnection(&Cnn());
        lookup.SetSQL(c.sql);
        // No card type is set here, so the column that the filter compares has to be named by
        // hand.
        lookup.CardDetails.FIELD_CODE_NAME = QStringLiteral("CODE");
        lookup.UpdateItemsLater = true;
        lookup.SetCODE(QStringLiteral("SP001"));
        auto *query = dynamic_cast<TQorQuery *>(lookup.SQLQuery());
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->SQL.Text(), c.run);
        // Holds for the texts run whole as well: there the card has to be picked out of all the
        // rows that came back.
        EXPECT_TRUE(lookup.CardDetails.Found) << c.sql.toStdString();
        EXPECT_EQ(lookup.CardDetails.ID, IdOf(QStringLiteral("SP001")));
    }
}

TEST_F(SQLLookupTest, SeveralIDsShowTheirNamesJoined)
{
    TQorSQLLookup &lookup = *edit->SQLLookup();
    const QString ids = QStringLiteral("%1,%2").arg(IdOf(QStringLiteral("SP001"))).arg(IdOf(QStringLiteral("SP002")));
    lookup.SetListIDs(ids);
    // Several cards show their names, although a single one of the goods shows its code.
    EXPECT_EQ(lookup.CardDetails.TextDisplay, QStringLiteral("Bánh mì,Cà phê sữa"));
    EXPECT_EQ(edit->text(), QStringLiteral("Bánh mì,Cà phê sữa"));
    EXPECT_EQ(lookup.CardDetails.NAME, QStringLiteral("Bánh mì,Cà phê sữa"));
    EXPECT_EQ(lookup.CardDetails.CODE, QStringLiteral("SP001,SP002"));
    // A single ID cannot stand for the whole list; it is that of the last card, SP002.
    EXPECT_EQ(lookup.CardDetails.ID, IdOf(QStringLiteral("SP002")));
    EXPECT_TRUE(lookup.CardDetails.Found);

    // A list that is not a list of IDs never reaches the server; the edit's setter keeps its card.
    EXPECT_THROW(lookup.SetListIDs(QStringLiteral("1);DELETE FROM tblinventory;--")), qor::Error);
    TQorCardDetails given = edit->CardDetails();
    given.ListIDs = QStringLiteral("1 OR 1=1");
    // Unlike SetListIDs, the edit's setter must neither throw nor show a message for a bad list;
    // an exception here would fail the test.
    edit->SetCardDetails(given);
    EXPECT_TRUE(sink.shown().isEmpty());
}

TEST_F(SQLLookupTest, TheValuesOfAnEnumColumnBecomeTheItems)
{
    TQorEdit owner;
    TQorSQLLookup &lookup = *owner.SQLLookup();
    lookup.SetConnection(&Cnn());
    lookup.SetTableName(QStringLiteral("tblkindtest"));
    // The items come from the column's definition, not from rows: the table is empty and still
    // gives two, in the order the ENUM declares them.
    lookup.SetFieldNameSET(QStringLiteral("KIND"));
    lookup.SetEnableSQLLookup(true);
    ASSERT_EQ(lookup.Items()->Count(), 2);
    EXPECT_EQ(lookup.Items()->Text(0), QStringLiteral("Bán lẻ"));
    EXPECT_EQ(lookup.Items()->Text(1), QStringLiteral("Bán buôn"));
    // A value of the column is not a card, so its record has the ID 0.
    EXPECT_EQ(lookup.Items()->Record(1)->ID, 0);
}

TEST_F(SQLLookupTest, AFailingListNamesTheControl)
{
    TQorEdit owner;
    owner.setObjectName(QStringLiteral("edtSTOCK_ID"));
    TQorSQLLookup &lookup = *owner.SQLLookup();
    lookup.SetConnection(&Cnn());
    lookup.SetSQL(QStringLiteral("select ID, NAME from tblnosuchtable"));
    try {
        lookup.SetEnableSQLLookup(true);
        // Reached only if nothing was thrown, so a list that opens by mistake cannot pass.
        FAIL() << "the list opened";
    } catch (const qor::Error &error) {
        // 42S02 is the SQLSTATE for a missing table. The server's own message stays in front and
        // the name of the control is added on a line of its own at the end, so both are checked.
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("#42S02"))) << error.text().toStdString();
        EXPECT_TRUE(error.text().endsWith(QStringLiteral("\r\nError in control \"edtSTOCK_ID\".")));
    }
    TQorEdit unbound;
    unbound.setObjectName(QStringLiteral("edtJOB_ID"));
    unbound.SQLLookup()->SetSQL(QStringLiteral("select ID, NAME from tbljob"));
    try {
        // Activated directly, with no connection set. The lookup itself raises this error, so
        // there is no server text, and the control's name comes first.
        unbound.SQLLookup()->DoActive(true);
        FAIL() << "the list opened";
    } catch (const qor::Error &error) {
        EXPECT_EQ(error.text(), QStringLiteral("edtJOB_ID: No connection"));
    }
}

} // namespace
} // namespace controlstest
