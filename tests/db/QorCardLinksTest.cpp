/*
 * Checks whether a user may choose a card, and the lookup of linked cards in tblcardcard from
 * either side. The fixture adds customers and a bar to the users, companies, groups and stocks of
 * its base, and card() builds the request for one card. Message texts and flags collect in
 * messages and messageFlags, which the tests compare with the returned codes. GetCardCardLinks
 * uses its list argument both ways: the IDs to look up go in and the linked IDs come out.
 */
#include "UserTablesFixture.h"
#include "db/QorCardLinks.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qortest;

namespace {

class QorCardLinksTest : public UserTablesFixture
{
protected:
    void SetUp() override
    {
        UserTablesFixture::SetUp();
        // Customer 1 is free, 2 is inactive and 3 is barred for user 1. The tblstock row has the
        // number of customer 1, so a lookup that ignored TABLENAME would bar that customer too.
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, INACTIVE) VALUES (1, 'KH1', 'An', 0),"
                            " (2, 'KH2', 'Ba', 1), (3, 'KH3', 'Cư', 0);"
                            "INSERT INTO tblcarduser (TABLENAME, CARD_ID, USER_ID) VALUES ('tblcustomer', 3, 1),"
                            " ('tblstock', 1, 1)"));
    }

    static TQorCardDetails card(TQorCardType type, const QString &table, int id)
    {
        TQorCardDetails cd;
        cd.CardType = type;
        cd.TABLENAME = table;
        cd.ID = id;
        // The user is taken from the details: the ID finds the bar and the name goes into the
        // message.
        cd.UserDetails.UserID = usrLan;
        cd.UserDetails.UserName = QStringLiteral("Lan");
        return cd;
    }
};

} // namespace

TEST_F(QorCardLinksTest, CheckCardSelectable)
{
    struct Case
    {
        const char *what;
        TQorCardDetails details;
        QString name;
        bool show;
        int result;
        QString message;
    };
    // An empty table name is filled in from the kind; with ctUnknown the given name is used,
    // trimmed. A missing card passes, being neither inactive nor barred. Turning messages off does
    // not change the result code.
    const Case cases[] = {
        {"active card", card(ctCustomer, QString(), 1), QStringLiteral("An"), true, ccsSelectable, QString()},
        {"no such card", card(ctCustomer, QString(), 99), QStringLiteral("X"), true, ccsSelectable, QString()},
        {"inactive, named", card(ctCustomer, QString(), 2), QStringLiteral("Ba"), true, ccsInactive,
         QStringLiteral("Đối tượng 'Ba' đang ở chế độ ngừng hoạt động, bạn không thể chọn hoặc xóa.")},
        {"inactive, table given with blanks", card(ctUnknown, QStringLiteral(" tblcustomer "), 2), QString(), true,
         ccsInactive, QStringLiteral("Đối tượng đang ở chế độ ngừng hoạt động, bạn không thể chọn hoặc xóa.")},
        {"barred, named", card(ctCustomer, QString(), 3), QStringLiteral("Cư"), true, ccsBarred,
         QStringLiteral("User 'Lan' không được quyền chọn đối tượng 'Cư'.")},
        {"barred, unnamed", card(ctCustomer, QString(), 3), QString(), true, ccsBarred,
         QStringLiteral("User 'Lan' không được quyền chọn đối tượng chỉ định.")},
        {"barred, silent", card(ctCustomer, QString(), 3), QStringLiteral("Cư"), false, ccsBarred, QString()},
        {"inactive, silent", card(ctCustomer, QString(), 2), QStringLiteral("Ba"), false, ccsInactive, QString()},
    };
    for (const Case &c : cases) {
        // Both lists grow with each message, so without this a case would see those of the cases
        // before it.
        messages.clear();
        messageFlags.clear();
        EXPECT_EQ(CheckCardSelectable(cnn, c.details, c.name, c.show), c.result) << c.what;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << c.what;
        } else {
            EXPECT_EQ(messages, QStringList{c.message}) << c.what;
            EXPECT_EQ(messageFlags, QList<int>{MsgIconError}) << c.what;
        }
    }
}

TEST_F(QorCardLinksTest, CheckCardSelectableWithoutTableReadsNothing)
{
    TQorConnection closed;
    EXPECT_EQ(CheckCardSelectable(closed, card(ctUnknown, QStringLiteral("  "), 1), QString(), true), ccsSelectable);
    EXPECT_TRUE(messages.isEmpty());
    // The open connection matters here: the throw must come from the table name, not from a failed
    // query on a closed link.
    EXPECT_ANY_THROW(CheckCardSelectable(cnn, card(ctUnknown, QStringLiteral("tblcustomer;DROP TABLE x"), 1), QString(), true));
}

TEST_F(QorCardLinksTest, LinksInBothDirections)
{
    // The 42 is there to show that old content is replaced, not added to.
    TNativeIntArray ids{42};
    QString list = QStringLiteral("1, 2");
    // With true, the list holds CARD_IDs of the named table and the result is the other side:
    // groups 1 and 2 lead to company 3.
    EXPECT_EQ(GetCardCardLinks(cnn, 0, list, QStringLiteral("tblgroup"), true, ids), 1);
    EXPECT_EQ(list, QStringLiteral("3"));
    EXPECT_EQ(ids, TNativeIntArray{companyNorth});

    list = QStringLiteral("2,5");
    // With false, the list is matched against the kind's own column and the CARD_IDs of the named
    // table come back.
    EXPECT_EQ(GetCardCardLinks(cnn, 1, list, QStringLiteral("tblstock"), false, ids), 2);
    TNativeIntArray sorted = ids;
    // The rows may come in any order, so a sorted copy is compared, and of the text just the
    // number of pieces.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (TNativeIntArray{stkMain, stkBranch}));
    EXPECT_EQ(list.split(QLatin1Char(',')).size(), 2);

    // An empty table name means the table of the kind's catalog: groups for kind 1.
    Exec(QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblgroup', 5, 2)"));
    list = QStringLiteral("2");
    EXPECT_EQ(GetCardCardLinks(cnn, 1, list, QString(), false, ids), 1);
    EXPECT_EQ(list, QStringLiteral("5"));
}

TEST_F(QorCardLinksTest, EmptyOrBadListsAndKinds)
{
    TNativeIntArray ids{42};
    QString list = QStringLiteral(" ");
    TQorConnection closed;
    EXPECT_EQ(GetCardCardLinks(closed, 0, list, QString(), true, ids), 0) << "an empty list reads nothing";
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(ids.empty());

    list = QStringLiteral("1) OR (1=1");
    EXPECT_ANY_THROW(GetCardCardLinks(cnn, 0, list, QString(), true, ids));
    list = QStringLiteral("1");
    // Kinds count from 0, so CardLinkCount is the first value that is not one.
    EXPECT_ANY_THROW(GetCardCardLinks(cnn, CardLinkCount, list, QString(), true, ids));
    // A quote in the table name stays inside its literal.
    list = QStringLiteral("1");
    // Here the table name is compared as a value, so a strange one matches no row and gives 0,
    // whereas CheckCardSelectable reads from the table and must throw.
    EXPECT_EQ(GetCardCardLinks(cnn, 0, list, QStringLiteral("tblgroup' OR '1'='1"), true, ids), 0);
}
