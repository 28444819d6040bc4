// The default catalog lists: every kind's text runs on a database made from the template, for the
// administrator and for a user of one company and one group; the user scope conditions and the
// special texts read as written.
#include "CatalogDatabase.h"
#include "UserScope.h"

#include "controls/QorCatalogSql.h"
#include "platform/core/QorError.h"
#include "util/QorFormat.h"

#include <gtest/gtest.h>

namespace controlstest {
namespace {

class CatalogSqlTest : public CatalogDatabase
{
protected:
    // A new fixture is built for each test, and so is this object; the tests then choose the user
    // through its static functions.
    UserScope scope;
};

// Runs the text with no row wanted; the error text when the server refuses it.
QString refusal(const QString &ASQL)
{
    // Some lists end in a semicolon, as the account list does, and LIMIT could not follow it.
    QString text = ASQL.trimmed();
    if (text.endsWith(u';'))
        text.chop(1);
    try {
        // With LIMIT 0 the server still parses the text and looks up its tables and columns, but
        // sends no rows, so a wrong name shows without any data being needed.
        auto rows = ExecuteOrRaise(CatalogDatabase::Cnn(), text + QStringLiteral(" LIMIT 0"));
        // An empty text means the server accepted the statement.
        return {};
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

// One user to try the lists for. The name only labels failure messages; view and leader are used
// only when admin is false.
struct UserCase
{
    const char *name;
    bool admin;
    TQorTransViewType view;
    bool leader;
};

// Failures are gathered in a list instead of stopping at the first, so a single run names every
// kind and user whose text is refused.
TEST_F(CatalogSqlTest, EveryKindsListRunsForTheAdministratorAndForAUserOfOneCompanyAndGroup)
{
    const UserCase users[] = {
        {"administrator", true, tvtAll, false},     {"own rows", false, tvtUser, false},
        {"own rows, leader", false, tvtUser, true}, {"group rows", false, tvtGroup, false},
        {"stock rows", false, tvtStock, false},     {"all rows", false, tvtAll, false},
    };
    QStringList failures;
    int statements = 0;
    for (const UserCase &user : users) {
        if (user.admin)
            UserScope::Administrator();
        else
            UserScope::User(user.view, user.leader);
        // ctUnknown is left out because it has no list: its text is empty, which would count as a
        // failure here.
        for (int kind = ctUnknown + 1; kind < CardTypeCount; ++kind) {
            for (bool dataControl : {true, false}) {
                // A fresh record for each call, since SQLFromCardDetails also writes its findings,
                // such as the table and field names, into the record.
                TQorCardDetails details;
                details.CardType = TQorCardType(kind);
                details.RecordWithCompany = !user.admin; // every company-bound join is tried
                const QString sql = SQLFromCardDetails(details, dataControl);
                ++statements;
                if (sql.isEmpty()) {
                    failures << QStringLiteral("%1 %2: no text").arg(user.name, GetCardTypeName(TQorCardType(kind)));
                    // Without this an empty text would go to the server as a bare LIMIT 0 and be
                    // reported a second time.
                    continue;
                }
                if (const QString error = refusal(sql); !error.isEmpty())
                    failures << QStringLiteral("%1 %2: %3").arg(user.name, GetCardTypeName(TQorCardType(kind)), error);
            }
        }
    }
    // Six users, two values of dataControl and every kind but ctUnknown: this catches a loop that
    // quietly skips some of them.
    EXPECT_EQ(statements, 6 * 2 * (CardTypeCount - 1));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral("\n")).toStdString();
}

// The scope here is user 5 in company 1, with employee card 9. The texts are compared to the
// letter, so double spaces, line ends and the missing space in "(1)AND" all count.
TEST_F(CatalogSqlTest, PersonListsOfAUserWhoSeesHisOwnRows)
{
    UserScope::User(tvtUser, false);
    TQorCardDetails customers;
    customers.CardType = ctCustomer;
    customers.RecordWithCompany = true;
    const QString sql = SQLFromCardDetails(customers, false);
    EXPECT_TRUE(sql.contains(QStringLiteral(
        " INNER JOIN tblcardcard cc  ON c.ID=cc.CARD_ID AND strcmp(cc.TABLENAME,'tblcustomer')=0 \r\nLEFT JOIN tblusergroup UG")))
        << sql.toStdString();
    // The company is checked twice, on the customer's own row, where NULL also passes, and on the
    // link row in tblcardcard, where it does not.
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" WHERE ( (c.COMPANY_ID IS NULL OR  c.COMPANY_ID IN (1)) AND c.USER_ID=5 ) "
                                            "AND cc.COMPANY_ID IN (1)AND u.ID=5  order by 2")))
        << sql.toStdString();
    // The list joins several tables, so the field names come back with the alias c; a bare ID
    // would be ambiguous in a condition added later.
    EXPECT_EQ(customers.FIELD_ID_NAME, QStringLiteral("c.ID"));
    EXPECT_EQ(customers.FIELD_CODE_NAME, QStringLiteral("c.CODE"));
    EXPECT_TRUE(customers.CardColumns.isEmpty());

    // An employee also sees his own row.
    TQorCardDetails employees;
    employees.CardType = ctEmployee;
    const QString own = SQLFromCardDetails(employees, false);
    // Both user conditions are widened by "OR c.ID=9", while the company condition stays outside
    // the parentheses and still applies to the user's own row.
    EXPECT_TRUE(own.endsWith(QStringLiteral(" WHERE  (c.COMPANY_ID IS NULL OR  c.COMPANY_ID IN (1)) AND (c.USER_ID=5 OR "
                                            "c.ID=9)AND (u.ID=5 OR c.ID=9) order by 2")))
        << own.toStdString();
    // RecordWithCompany was not set for this record, so the link table is not joined.
    EXPECT_FALSE(own.contains(QStringLiteral("tblcardcard")));
}

// Two separate reasons leave the join out: the user is an administrator, even when
// RecordWithCompany asks for it, or the record does not ask for it. The stock list at the end is
// the contrast, where an ordinary user does get the join.
TEST_F(CatalogSqlTest, AnAdministratorOrACatalogWithoutCompaniesGetsNoCompanyJoin)
{
    UserScope::Administrator();
    for (TQorCardType kind : {ctCustomer, ctJob, ctStock, ctCompany, ctContract}) {
        TQorCardDetails details;
        details.CardType = kind;
        details.RecordWithCompany = true;
        EXPECT_FALSE(SQLFromCardDetails(details, false).contains(QStringLiteral("tblcardcard"))) << GetCardTypeName(kind).toStdString();
    }
    UserScope::User(tvtAll, false);
    TQorCardDetails jobs;
    jobs.CardType = ctJob;
    // Ordering by 2 means the second selected column, here NAME.
    EXPECT_EQ(SQLFromCardDetails(jobs, false), QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from `tbljob` c order by 2"));
    TQorCardDetails stocks;
    stocks.CardType = ctStock;
    stocks.RecordWithCompany = true;
    // Stocks are bound through the user's group (2), not his company. DISTINCT keeps a stock
    // linked by several matching rows from being listed more than once.
    EXPECT_EQ(SQLFromCardDetails(stocks, false),
              QStringLiteral("SELECT DISTINCT c.ID, c.NAME, c.CODE FROM tblstock c INNER JOIN tblcardcard cc  ON "
                             "c.ID=cc.CARD_ID AND strcmp(cc.TABLENAME,'tblstock')=0 WHERE cc.GROUP_ID IN (2) order by 2"));
}

TEST_F(CatalogSqlTest, AUserWithoutCompaniesOrGroupsSeesNoCompanyBoundCard)
{
    UserScope::User(tvtUser, true);
    // The lists are emptied after the scope is set, because setting the user is what gives them
    // their values.
    UserCompanyIDList.clear();
    UserGroupIDList.clear();
    for (TQorCardType kind : {ctJob, ctStock, ctCompany, ctCustomer}) {
        TQorCardDetails details;
        details.CardType = kind;
        details.RecordWithCompany = true;
        const QString sql = SQLFromCardDetails(details, false);
        // An empty "IN ()" is a syntax error in MySQL. "IN (NULL)" is valid and true for no row,
        // so the user sees nothing instead of getting an error.
        EXPECT_FALSE(sql.contains(QStringLiteral("IN ()"))) << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral("IN (NULL)"))) << sql.toStdString();
        EXPECT_TRUE(refusal(sql).isEmpty()) << refusal(sql).toStdString();
    }
}

TEST_F(CatalogSqlTest, GivenTextsOrdersAndTablesAreKept)
{
    UserScope::Administrator();
    TQorCardDetails given;
    given.CardType = ctInventory;
    given.SQL = QStringLiteral("select ID, NAME from tblinventory where 1");
    EXPECT_EQ(SQLFromCardDetails(given, false), QStringLiteral("select ID, NAME from tblinventory where 1"));
    EXPECT_EQ(given.TABLENAME, QStringLiteral("tblinventory"));
    // The column set does not follow the given text: code and balance are in it although the text
    // selects only ID and NAME.
    EXPECT_TRUE(given.CardColumns == (TQorCardColumnSet{ccName, ccCode, ccBalance}));

    // A text with its own ordering, in any case, gets none added; catalogs without codes list by name.
    TQorCardDetails shifts;
    shifts.CardType = ctShift;
    EXPECT_EQ(SQLFromCardDetails(shifts, false), QStringLiteral("select ID,NAME from `tblshift` order by STARTHOUR"));
    TQorCardDetails units;
    units.CardType = ctUnit;
    // Units have no code or balance, so constants fill those places and the result keeps the same
    // four columns; CardColumns then names the one column worth showing.
    EXPECT_EQ(SQLFromCardDetails(units, false),
              QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE` from `tblunit` order by 2"));
    EXPECT_TRUE(units.CardColumns == TQorCardColumnSet{ccName});

    // A record left at its default kind gives an empty text, not an exception, so callers have to
    // test for it.
    TQorCardDetails unknown;
    EXPECT_TRUE(SQLFromCardDetails(unknown, false).isEmpty());
    EXPECT_TRUE(unknown.SQL.isEmpty());

    TQorCardDetails odd;
    odd.CardType = ctUnit;
    // The table name is written between backquotes, and one inside the name would end the quoting
    // early. Such a name must raise an error instead of becoming part of the text.
    odd.TABLENAME = QStringLiteral("tblunit` WHERE 1; DROP TABLE tbluser; --");
    EXPECT_THROW(SQLFromCardDetails(odd, false), qor::Error);
}

TEST_F(CatalogSqlTest, AccountBalancesRoundToTheCurrencyDecimalsButNeverBelowTwo)
{
    UserScope::Administrator();
    const int savedDecimals = FormatSettings().CurrencyDecimals;
    // The larger of 2 and the setting is used: 0 decimals still round to 2, while 4 stays 4.
    for (auto [decimals, expected] : {std::pair{0, ",2) AS BALANCE"}, std::pair{4, ",4) AS BALANCE"}}) {
        FormatSettings().CurrencyDecimals = decimals;
        TQorCardDetails accounts;
        accounts.CardType = ctAccount;
        const QString sql = SQLFromCardDetails(accounts, false);
        EXPECT_TRUE(sql.contains(QString::fromLatin1(expected))) << sql.toStdString();
        // This text brings its own ordering and a closing semicolon, so no "order by 2" may be
        // added after it.
        EXPECT_TRUE(sql.endsWith(QStringLiteral("ORDER BY a.CODE;")));
        EXPECT_TRUE(sql.contains(QStringLiteral("HD.COMPANY_ID = 1\r\n      AND HD.PERIOD_ID = 1 AND PD.FLAT IS NULL)")));
    }
    // The setting is shared by the program, so it is put back before the second half of the test.
    FormatSettings().CurrencyDecimals = savedDecimals;
    TQorCardDetails plain;
    plain.CardType = ctAccount;
    // With dataControl true the list ends differently: a plain ordering by code and no semicolon.
    EXPECT_TRUE(SQLFromCardDetails(plain, true).endsWith(QStringLiteral("ON a.ACCOUNTCAT_ID = ac.ID order by a.CODE")));
}

} // namespace
} // namespace controlstest
