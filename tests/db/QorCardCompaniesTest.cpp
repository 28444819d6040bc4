/*
 * Checks how cards are tied to companies through rows of tblcardcard, how card lists are narrowed
 * to a user's companies, and two helpers that find a free name and copy a group's voucher columns.
 * The fixture writes link rows directly with link() and reads them back with links(), so
 * SaveCardCompanies is judged by the rows it leaves. CurrentCompanyID and UserCompanyIDList are
 * global inputs that a test sets before the call. Where a test passes a connection that was never
 * opened, the answer has to come without a query.
 */
#include "ForwardingLink.h"
#include "UserTablesFixture.h"
#include "db/QorCardCompanies.h"
#include "db/QorCopies.h"
#include "db/QorDBUtils.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {

// No customer has this ID (the seeded ones are 1 to 3); the link rows are written and read by
// number alone.
constexpr int cardID = 5;

class QorCardCompaniesTest : public UserTablesFixture
{
protected:
    void SetUp() override
    {
        UserTablesFixture::SetUp();
        CurrentCompanyID = companyWorking;
        // ABC and ABC1 are both taken so that the search for a free name needs two steps, and
        // O'Hara brings a quote into it. CHECK_COMPANY of 1 is the value GetCheckCompany must
        // return for customers.
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME) VALUES (1, 'A', 'ABC'), (2, 'B', 'ABC1'),"
                            " (3, 'C', 'O''Hara');"
                            "INSERT INTO tblcards (CODE, NAME, CHECK_COMPANY) VALUES ('tblcustomer', 'Khách hàng', 1),"
                            " ('tblstock', 'Kho', 0)"));
    }

    static TQorCardDetails customer()
    {
        TQorCardDetails cd;
        cd.CardType = ctCustomer;
        cd.TABLENAME = QStringLiteral("tblcustomer");
        return cd;
    }

    // The companies the card is linked to, in order, with the card's own ID in its ID column.
    QString links()
    {
        // A company linked twice would appear twice, as in "1,1", so comparing this text also
        // catches doubled rows.
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(COMPANY_ID ORDER BY COMPANY_ID) FROM tblcardcard"
                                     " WHERE TABLENAME = 'tblcustomer' AND CARD_ID = %1 AND CUSTOMER_ID = %1")
                          .arg(cardID))
            .toString();
    }
    void link(int company)
    {
        Exec(QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID, CUSTOMER_ID) VALUES ('tblcustomer', %1, %2, %1)")
                 .arg(cardID)
                 .arg(company));
    }
};

} // namespace

TEST_F(QorCardCompaniesTest, SaveCardCompanies)
{
    link(1);
    EXPECT_TRUE(SaveCardCompanies(cnn, customer(), cardID, QStringLiteral("1"), true)) << "already linked";
    EXPECT_EQ(links(), QStringLiteral("1"));

    link(2);
    link(4);
    // Companies 1, 2 and 4 are linked at this point. The rows of the listed companies are deleted
    // and written again; without the delete the result would be 1,1,2,2,3,4.
    EXPECT_TRUE(SaveCardCompanies(cnn, customer(), cardID, QStringLiteral("1,2,3"), true));
    EXPECT_EQ(links(), QStringLiteral("1,2,3,4")) << "the three are replaced, the fourth stays";

    Exec(QStringLiteral("DELETE FROM tblcardcard"));
    EXPECT_TRUE(SaveCardCompanies(cnn, customer(), cardID, QStringLiteral("6,,7"), false));
    EXPECT_EQ(links(), QStringLiteral("6,7")) << "an empty piece writes nothing";

    Exec(QStringLiteral("DELETE FROM tblcardcard"));
    // Blanks count as an empty list, and the company then comes from CurrentCompanyID, set in
    // SetUp.
    EXPECT_TRUE(SaveCardCompanies(cnn, customer(), cardID, QStringLiteral("  "), false));
    EXPECT_EQ(links(), QStringLiteral("9")) << "a blank list links the working company";

    TQorCardDetails tax = customer();
    // The table name is still tblcustomer, so the refusal comes from the kind of card, which
    // decides the ID column to fill.
    tax.CardType = ctTax;   // tblcardcard has no TAX_ID column
    EXPECT_FALSE(SaveCardCompanies(cnn, tax, cardID, QStringLiteral("1"), false));
    TQorCardDetails unknown = customer();
    unknown.CardType = ctUnknown;
    EXPECT_FALSE(SaveCardCompanies(cnn, unknown, cardID, QStringLiteral("1"), false));

    // As SQL text this would close the row of values and open a second one. The links are still
    // "9" afterwards, so the list is refused before a row is changed.
    EXPECT_ANY_THROW(SaveCardCompanies(cnn, customer(), cardID, QStringLiteral("1),(1,1,1,1"), false));
    EXPECT_EQ(links(), QStringLiteral("9"));
}

TEST_F(QorCardCompaniesTest, LinksOfAnotherCatalogsCardWithTheSameIDAreNotTheCards)
{
    // Stock 5 is linked to companies 1 and 2: another catalog's card with the customer's ID.
    Exec(QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID, STOCK_ID) VALUES"
                        " ('tblstock', %1, 1, %1), ('tblstock', %1, 2, %1)")
             .arg(cardID));
    // links() reads just the tblcustomer rows, so the stock's links need a query of their own.
    const QString stockLinks = QStringLiteral("SELECT GROUP_CONCAT(COMPANY_ID ORDER BY COMPANY_ID) FROM tblcardcard"
                                              " WHERE TABLENAME = 'tblstock' AND CARD_ID = %1")
                                   .arg(cardID);

    EXPECT_TRUE(SaveCardCompanies(cnn, customer(), cardID, QStringLiteral("1"), true));
    EXPECT_EQ(links(), QStringLiteral("1")) << "the stock's link does not make the customer linked";
    // The customer now has company 1 but not 2, so its links are replaced. A delete by CARD_ID and
    // COMPANY_ID without TABLENAME would take the stock's two rows as well.
    EXPECT_TRUE(SaveCardCompanies(cnn, customer(), cardID, QStringLiteral("1,2"), true));
    EXPECT_EQ(links(), QStringLiteral("1,2"));
    EXPECT_EQ(Scalar(stockLinks).toString(), QStringLiteral("1,2")) << "replacing the customer's links keeps the stock's";
}

TEST_F(QorCardCompaniesTest, CompanyListsOfUsersWithoutCompaniesShowNone)
{
    TQorConnection closed;   // nothing needs the server
    TQorCardDetails companies;
    companies.CardType = ctCompany;
    companies.TABLENAME = QStringLiteral("tblcompany");
    companies.RecordWithCompany = true;
    companies.CountAll = 3;
    UserCompanyIDList.clear();
    EXPECT_TRUE(FillCardDetailsCompanyCards(closed, companies, 0, false));
    EXPECT_EQ(companies.ListIDs, QStringLiteral("0")) << "an empty list would show every company";

    // Every card checked already: the list is left as it is.
    for (const TQorCardType kind : {ctCompany, ctStock, ctCustomer}) {
        // Each kind starts from a fresh copy. The list is cleared because the call above left "0"
        // in it, and the counts are made equal to mean that all cards are checked.
        TQorCardDetails all = companies;
        all.CardType = kind;
        all.ListIDs.clear();
        all.CountChecked = all.CountAll;
        EXPECT_FALSE(FillCardDetailsCompanyCards(closed, all, 0, true)) << kind;
        EXPECT_EQ(all.ListIDs, QString()) << kind;
    }
}

TEST_F(QorCardCompaniesTest, CardDetailsInfoOnTheLineProtocolRoad)
{
    // The expected values are those of the direct call in CardDetailsInfoAndCompanyCards: a caller
    // must get the same details over either connection.
    const auto forwarded = ForwardingLink::Over(cnn);
    TQorCardDetails cd;
    cd.CardType = ctCustomer;
    FillCardDetailsInfo(*forwarded, cd);
    EXPECT_TRUE(cd.RecordWithCompany);
    EXPECT_EQ(cd.TABLENAME, QStringLiteral("tblcustomer"));
    EXPECT_EQ(cd.CountAll, 3);
}

TEST_F(QorCardCompaniesTest, CardDetailsInfoAndCompanyCards)
{
    TQorConnection closed;
    // An unknown kind gives 0 without a query, as the closed connection shows.
    EXPECT_EQ(GetCheckCompany(closed, ctUnknown), 0);
    EXPECT_EQ(GetCheckCompany(cnn, ctCustomer), 1);
    EXPECT_EQ(GetCheckCompany(cnn, ctSupplier), 0);
    // The lower-case name is found too: the column lookup ignores case.
    EXPECT_TRUE(HasCardCardField(cnn, QStringLiteral("customer_id")));
    EXPECT_FALSE(HasCardCardField(cnn, QStringLiteral("TAX_ID")));

    TQorCardDetails cd;
    cd.CardType = ctCustomer;
    // Only the kind is given. The table name follows from it, and the count is that of the three
    // seeded customers.
    FillCardDetailsInfo(cnn, cd);
    EXPECT_TRUE(cd.RecordWithCompany);
    EXPECT_EQ(cd.TABLENAME, QStringLiteral("tblcustomer"));
    EXPECT_EQ(cd.CountAll, 3);

    // A stock list with nothing chosen, for a user whose groups have no stocks: it shows nothing.
    TQorCardDetails stocks;
    stocks.CardType = ctStock;
    stocks.TABLENAME = QStringLiteral("tblstock");
    stocks.RecordWithCompany = true;
    stocks.CountAll = 2;
    EXPECT_FALSE(FillCardDetailsCompanyCards(closed, stocks, 1, false)) << "stocks not asked for";
    // The "0" stands in for an empty list, which would not restrict anything.
    EXPECT_TRUE(FillCardDetailsCompanyCards(closed, stocks, 1, true));
    EXPECT_EQ(stocks.ListIDs, QStringLiteral("0"));

    // A list given is taken as it is.
    stocks.ListIDs.clear();
    EXPECT_TRUE(FillCardDetailsCompanyCards(closed, stocks, 1, true, QStringLiteral("20")));
    EXPECT_EQ(stocks.ListIDs, QStringLiteral("20"));
    // A list that is already filled is left alone, as the last check of this test shows for
    // customers, so it is emptied before each new call.
    stocks.ListIDs.clear();
    UserCompanyIDList = QStringLiteral("3");
    // The row gives no STOCK_ID: the stock is found by its TABLENAME and CARD_ID.
    Exec(QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID) VALUES ('tblstock', 21, 3)"));
    EXPECT_TRUE(FillCardDetailsCompanyCards(cnn, stocks, 0, true));
    EXPECT_EQ(stocks.ListIDs, QStringLiteral("21")) << "the stocks of the user's companies";

    // A customer list with nothing chosen is left alone; so is one already restricted.
    TQorCardDetails customers = cd;
    EXPECT_FALSE(FillCardDetailsCompanyCards(cnn, customers, 0, true));
    // One checked customer is enough for the list to be worked out. With no links found it stays
    // empty although the call returns true, unlike the "0" that the stocks got above.
    customers.CountChecked = 1;
    EXPECT_TRUE(FillCardDetailsCompanyCards(cnn, customers, 0, true));
    EXPECT_EQ(customers.ListIDs, QString()) << "no customer linked to the user's companies";
    customers.ListIDs = QStringLiteral("1");
    EXPECT_FALSE(FillCardDetailsCompanyCards(cnn, customers, 0, true));
}

TEST_F(QorCardCompaniesTest, UniqueNameAddsSuffixes)
{
    // Each suffix is added to the name tried last, not to the first one: ABC is taken, ABC1 is
    // taken, and 2 is then appended to ABC1, giving ABC12 rather than ABC2.
    const struct
    {
        QString name, expected;
    } cases[] = {
        {QStringLiteral("Free"), QStringLiteral("Free")},
        {QStringLiteral("ABC1"), QStringLiteral("ABC11")},
        {QStringLiteral("ABC"), QStringLiteral("ABC12")},
        {QStringLiteral("O'Hara"), QStringLiteral("O'Hara1")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetUniqueName(cnn, c.name, QStringLiteral("tblcustomer")), c.expected) << qPrintable(c.name);
    // A table name cannot be passed as a quoted value, so one that is not a plain identifier must
    // throw.
    EXPECT_ANY_THROW(GetUniqueName(cnn, QStringLiteral("x"), QStringLiteral("tblcustomer WHERE 1=1 OR")));
}

TEST_F(QorCardCompaniesTest, CopyGroupVoucherColumns)
{
    Exec(QStringLiteral("INSERT INTO tbltranstypecolumns (TRANSTYPE_ID, COLUMN_ID, VIEW, READONLY, GROUP_ID) VALUES"
                        " (10, 1, 1, 0, 1), (10, 2, 0, 1, 1), (10, 3, 1, 1, 2)"));
    const QString columnsOf = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT_WS(':', TRANSTYPE_ID, COLUMN_ID, VIEW, READONLY) ORDER BY COLUMN_ID)"
        " FROM tbltranstypecolumns WHERE GROUP_ID = %1");
    // Copying a group onto itself or from group 0 must do nothing. If the target's rows were
    // deleted first, the row of group 2 checked below would be gone.
    EXPECT_EQ(CopyGroupVoucherColumns(cnn, 1, 1), 0);
    EXPECT_EQ(CopyGroupVoucherColumns(cnn, 0, 2), 0);
    EXPECT_EQ(Scalar(columnsOf.arg(2)).toString(), QStringLiteral("10:3:1:1"));

    // The target is replaced, not merged: its column 3 goes and columns 1 and 2 arrive. The result
    // counts both steps, 1 + 2 = 3.
    EXPECT_EQ(CopyGroupVoucherColumns(cnn, 1, 2), 3) << "one row deleted, two inserted";
    EXPECT_EQ(Scalar(columnsOf.arg(2)).toString(), QStringLiteral("10:1:1:0,10:2:0:1"));
    EXPECT_EQ(Scalar(columnsOf.arg(1)).toString(), QStringLiteral("10:1:1:0,10:2:0:1"));
}
