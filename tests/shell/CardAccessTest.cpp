// The links of tblcardcard over the template database: a group's stocks written from the group's
// side replace every link of that group and are what the stock lookup lists for a user of the
// group; a card's links are written under the ID the server gave a new card, an edited card with
// an empty list loses them all; the company page lists, adds and removes companies, telling two
// companies of the same name apart.
#include "ShellCardFixture.h"

#include "controls/QorCatalogSql.h"
#include "controls/QorItemsGrid.h"
#include "db/QorDBUtils.h"
#include "shell/QorCardCard.h"
#include "shell/QorCustomCardDetailsRights.h"

using namespace shelltest;

namespace {

// Runs the group record, the company record and the company page against a database and compares
// the rows they leave as text. Each case inserts its cards through the static helpers, which hand
// back the new IDs, describes them with TQorCardDetails and lets the tested class write over the
// fixture's cnn. links() then reads tblcardcard itself, so a check sees what was stored and not
// what the object holds. The flag and ID passed along with the details tell an existing card (true
// and its ID) from a new one (false and 0).
class CardAccessTest : public ShellCardFixture
{
protected:
    static int insertRow(const QString &ASql, const QString &ATable, const QString &AName)
    {
        Exec(ASql);
        // The highest ID wins when several rows share the name, so a caller that inserts namesakes
        // must take each ID before inserting the next.
        return Scalar(QStringLiteral("SELECT MAX(ID) FROM %1 WHERE NAME = '%2'").arg(ATable, AName)).toInt();
    }
    static int stock(const QString &AName)
    {
        return insertRow(QStringLiteral("INSERT INTO tblstock (NAME, CODE, INACTIVE) VALUES ('%1', '%1', 0)").arg(AName),
                         QStringLiteral("tblstock"), AName);
    }
    static int company(const QString &AName, const QString &ACode)
    {
        return insertRow(QStringLiteral("INSERT INTO tblcompany (NAME, CODE, INACTIVE) VALUES ('%1', '%2', 0)").arg(AName, ACode),
                         QStringLiteral("tblcompany"), AName);
    }
    static int group(const QString &AName)
    {
        return insertRow(QStringLiteral("INSERT INTO tblgroup (NAME, ISADMIN, INACTIVE) VALUES ('%1', 0, 0)").arg(AName),
                         QStringLiteral("tblgroup"), AName);
    }
    static QString links(const QString &AWhere)
    {
        // CONCAT gives NULL as soon as one part is NULL and GROUP_CONCAT skips such rows, so
        // without the inner IFNULLs a link with no group or no company would vanish from the
        // result. Stock 11 linked to group 4 reads "tblstock:11:4:-"; no rows at all read as an
        // empty string.
        return Scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CONCAT(TABLENAME, ':', CARD_ID, ':', IFNULL(GROUP_ID, '-'), ':', "
                                     "IFNULL(COMPANY_ID, '-')) ORDER BY TABLENAME, CARD_ID, GROUP_ID, COMPANY_ID), '') FROM tblcardcard WHERE ")
                      + AWhere)
            .toString();
    }
    // ListIDs stays as constructed, which the edited card below relies on as its empty list.
    static TQorCardDetails kind(TQorCardType AType, const QString &ATable)
    {
        TQorCardDetails d;
        d.CardType = AType;
        d.TABLENAME = ATable;
        return d;
    }
};

TEST_F(CardAccessTest, AGroupsStocksReplaceItsLinksAndAreWhatTheStockLookupListsForItsUsers)
{
    const int g = group(QStringLiteral("Kho miền Bắc"));
    const int north = stock(QStringLiteral("KHO-BAC")), south = stock(QStringLiteral("KHO-NAM"));
    const int other = stock(QStringLiteral("KHO-TAY"));
    // The group starts with two links, to the south stock and to a tbljob card. Both have to go,
    // and the check below filters by GROUP_ID alone so that a surviving job link would show.
    Exec(QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', %1, %2), ('tbljob', 5, %2)")
             .arg(south)
             .arg(g));

    TQorCardDetails stocks = kind(ctStock, QStringLiteral("tblstock"));
    // With IDs 11 and 13 this is "11,,13": the empty entry between the commas must produce no
    // link.
    stocks.ListIDs = QStringLiteral("%1,,%2").arg(north).arg(other);
    TQorCardGroupRecord record(cnn.get(), nullptr, stocks, true, g, kind(ctStock, QStringLiteral("tblstock")));
    EXPECT_EQ(record.ForeinKey(), QStringLiteral("GROUP_ID"));
    cnn->StartTransaction();
    EXPECT_TRUE(record.DoRecordDataCardIDs());
    cnn->Commit();
    EXPECT_EQ(links(QStringLiteral("GROUP_ID = %1").arg(g)),
              QStringLiteral("tblstock:%1:%3:-,tblstock:%2:%3:-").arg(north).arg(other).arg(g));

    // Read back by the stock lookup of a user of the group, the stocks being bound to groups: the
    // stock no longer linked is not offered.
    UserDetails.IsAdmin = false;
    UserDetails.GroupIDs = {g};
    // The list is a global, so it is put back as soon as the lookup has run, ahead of the checks.
    const QString savedGroups = UserGroupIDList;
    UserGroupIDList = QString::number(g);
    TQorCardDetails lookup = kind(ctStock, QString());
    lookup.RecordWithCompany = true;
    const auto listed = ExecuteOrRaise(*cnn, SQLFromCardDetails(lookup, true));
    UserGroupIDList = savedGroups;
    QList<int> ids;
    for (listed->First(); !listed->Eof(); listed->Next())
        ids << listed->Fields(0).AsInteger();
    // The lookup's own order is not under test; sorted, north comes first because it was inserted
    // first.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{north, other}));
    EXPECT_FALSE(ids.contains(south));

    // An entry that is not a number must make the write throw, and the group must still have links
    // afterwards.
    stocks.ListIDs = QStringLiteral("1);DELETE FROM tblcardcard;(");
    TQorCardGroupRecord forged(cnn.get(), nullptr, stocks, true, g, kind(ctStock, QStringLiteral("tblstock")));
    EXPECT_ANY_THROW(forged.DoRecordDataCardIDs());
    EXPECT_NE(links(QStringLiteral("GROUP_ID = %1").arg(g)), QString());
}

TEST_F(CardAccessTest, LinksOfANewCardTakeItsIDAndAnEmptyListOfAnEditedCardDeletesThem)
{
    const int a = company(QStringLiteral("Chi nhánh A"), QStringLiteral("CNA")), b = company(QStringLiteral("Chi nhánh B"), QStringLiteral("CNB"));
    TQorCardDetails companies = kind(ctCompany, QStringLiteral("tblcompany"));
    companies.ListIDs = QStringLiteral("%1,%2").arg(a).arg(b);
    cnn->StartTransaction();
    // Inserted over cnn, the connection the record also uses, and directly before it: the record
    // is given ID 0, so only the server can tell it which group the links belong to.
    cnn->ExecuteDirect(QStringLiteral("INSERT INTO tblgroup (NAME, ISADMIN, INACTIVE) VALUES ('Nhóm mới', 0, 0)"));
    TQorCardCompanyRecord fresh(cnn.get(), nullptr, companies, false, 0, kind(ctGroup, QStringLiteral("tblgroup")));
    EXPECT_TRUE(fresh.DoRecordData());
    cnn->Commit();
    const int g = Scalar(QStringLiteral("SELECT ID FROM tblgroup WHERE NAME = 'Nhóm mới'")).toInt();
    EXPECT_EQ(links(QStringLiteral("TABLENAME = 'tblgroup' AND CARD_ID = %1").arg(g)),
              QStringLiteral("tblgroup:%1:-:%2,tblgroup:%1:-:%3").arg(g).arg(a).arg(b));

    // No ListIDs is set here, so saving leaves the group without a single link.
    TQorCardCompanyRecord edited(cnn.get(), nullptr, kind(ctCompany, QStringLiteral("tblcompany")), true, g,
                                 kind(ctGroup, QStringLiteral("tblgroup")));
    EXPECT_TRUE(edited.DoRecordData());
    EXPECT_EQ(links(QStringLiteral("TABLENAME = 'tblgroup' AND CARD_ID = %1").arg(g)), QString());
}

TEST_F(CardAccessTest, TheCompanyPageTellsCompaniesOfOneNameApartAndSavesItsList)
{
    const int g = group(QStringLiteral("Nhóm hai công ty"));
    const int first = company(QStringLiteral("Công ty Hòa Bình"), QStringLiteral("HB1"));
    const int second = company(QStringLiteral("Công ty Hòa Bình"), QStringLiteral("HB2"));
    Exec(QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID) VALUES ('tblgroup', %1, 1)").arg(g));
    TfrmCompanyRights page;
    page.construct(nullptr, cnn.get(), nullptr, kind(ctCompany, QStringLiteral("tblcompany")), true, g);
    // The page has to know whose links it shows before it loads them.
    page.SetCardCardDetails(kind(ctGroup, QStringLiteral("tblgroup")));
    EXPECT_TRUE(page.DoLoadData());
    EXPECT_EQ(page.ListedIDs(), QList<int>{1});

    EXPECT_TRUE(page.AddCard(first, QStringLiteral("Công ty Hòa Bình")));
    // Same name but another ID, so it is accepted without a message; adding the first ID again is
    // what gets refused.
    EXPECT_TRUE(page.AddCard(second, QStringLiteral("Công ty Hòa Bình")));
    EXPECT_TRUE(sink.shown().isEmpty());
    EXPECT_FALSE(page.AddCard(first, QStringLiteral("Công ty Hòa Bình")));
    EXPECT_EQ(sink.last().text, QStringLiteral("Đối tượng \"Công ty Hòa Bình\" đã có."));
    EXPECT_EQ(page.ListedIDs(), (QList<int>{1, first, second}));

    page.grdGroups->FocusCell(1, 1);
    // The answer is set before the click because the question is asked during it. 7 declines and
    // leaves three companies, 6 confirms and removes the focused one.
    sink.answer(7);
    page.cmdRemoveClick();
    EXPECT_EQ(sink.last().text, QStringLiteral("Bạn có muốn gỡ bỏ đối tượng \"Công ty của bạn\" không?"));
    EXPECT_EQ(page.ListedIDs().size(), 3);
    sink.answer(6);
    page.cmdRemoveClick();
    EXPECT_EQ(page.ListedIDs(), (QList<int>{first, second}));
    EXPECT_TRUE(page.DoRecordData());
    // Company 1, linked at the start, is gone from the table too: saving replaces the stored links
    // with the page's current list.
    EXPECT_EQ(links(QStringLiteral("TABLENAME = 'tblgroup' AND CARD_ID = %1").arg(g)),
              QStringLiteral("tblgroup:%1:-:%2,tblgroup:%1:-:%3").arg(g).arg(first).arg(second));
}

} // namespace
