// The texts of the shared report query builders: the conditions each filter adds, the aliases,
// and outside values that can only ever be values.
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorTypes.h"
#include "platform/core/QorError.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportStores.h"
#include "reports/engine/sql/QorStockLinesSql.h"
#include "reports/engine/sql/QorVoucherLinesSql.h"
#include "shell/QorSessionInfo.h"

#include <gtest/gtest.h>

namespace {

// Checks the SQL texts of the shared report builders as plain strings, without running them. The
// fixture fixes the globals the builders read, such as company, period, approval, user and
// session, and puts them back after each test. Dates() gives a record for February 2025, a test
// adds filters to it, and Where() or a direct call to a builder returns the text to compare. Some
// tests compare whole texts, others look for fragments or count them, so blanks and line breaks
// are part of what is checked.
class ReportSqlText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before anything is changed, so TearDown can put back exactly what the test found.
        m_company = CurrentCompanyID;
        m_period = CurrentPeriodID;
        m_approval = UseTransApproval;
        m_session = SessionInfo;
        m_user = UserDetails;
        // Company 1 and period 7 come back in the expected texts as COMPANY_ID IN (1) and
        // PERIOD_ID IN (7); changing them here means changing those.
        CurrentCompanyID = 1;
        CurrentPeriodID = 7;
        UseTransApproval = false;
        // An administrator by default, so no limits of a user mix into the texts; the tests about
        // clerks switch this off themselves.
        UserDetails.IsAdmin = true;
        // With conversion off the stock-line builders return the plain table name, so the tests
        // that need conversion depend on this line.
        SessionInfo[lrAllowUnitCalc] = true;
    }
    // Runs after a failed check too. UserCompanyIDList and UserStockIDList are not among the saved
    // values, so a test that changes one has to restore it itself.
    void TearDown() override
    {
        CurrentCompanyID = m_company;
        CurrentPeriodID = m_period;
        UseTransApproval = m_approval;
        SessionInfo = m_session;
        UserDetails = m_user;
    }
    static TQorReportVars Dates()
    {
        TQorReportVars v;
        v.Date1 = QDateTime(QDate(2025, 2, 1), QTime(0, 0));
        v.Date2 = QDateTime(QDate(2025, 2, 28), QTime(23, 59, 59));
        return v;
    }
    // Both date bounds are on and the user's limits off; a test that needs other flags calls
    // GetReportWhereSQL directly.
    static QString Where(const TQorReportVars &v, const QString &line = QStringLiteral("PD"))
    {
        return GetReportWhereSQL(v, QStringLiteral("HD"), line, true, true, false, false);
    }

private:
    int m_company = 0, m_period = 0;
    bool m_approval = false;
    TLoginRecord m_session;
    TQorUserDetails m_user;
};

TEST_F(ReportSqlText, WhereWithoutFiltersHoldsDatesCompanyPeriodAndApproval)
{
    // Compared in full, down to the double blank before the period: each condition brings its own
    // blanks, so they can be joined in any number.
    const QString bare = Where(Dates());
    EXPECT_EQ(bare, " HD.POSTEDDATE >= '2025/02/01 00:00:00' AND HD.POSTEDDATE <= '2025/02/28 23:59:59' AND "
                    "HD.COMPANY_ID IN (1)  AND HD.PERIOD_ID IN (7) ");
    UseTransApproval = true;
    EXPECT_TRUE(Where(Dates()).contains(QStringLiteral(" AND HD.STATUS_ID = 3 ")));
    TQorReportVars v = Dates();
    // The record's flag wins over the global switch, which is still on at this point.
    v.DoNotCheckApproval = true;
    EXPECT_FALSE(Where(v).contains(QStringLiteral("STATUS_ID")));
    // The first 34 characters end within the time. They show that without the lower bound the text
    // starts with the upper one and has no AND in front.
    EXPECT_EQ(GetReportWhereSQL(Dates(), QStringLiteral("HD"), QStringLiteral("PD"), false, true, false, false).left(34),
              " HD.POSTEDDATE <= '2025/02/28 23:5");
    // With neither bound a condition that merely asks for a date takes first place, so the parts
    // that begin with AND still have something to follow.
    EXPECT_TRUE(GetReportWhereSQL(Dates(), QStringLiteral("HD"), QStringLiteral("PD"), false, false, false, false)
                    .startsWith(QStringLiteral(" HD.POSTEDDATE IS NOT NULL ")));
}

TEST_F(ReportSqlText, LineConditionsFollowTheLineAlias)
{
    TQorReportVars v = Dates();
    // The blanks are there on purpose: the list must come out as (3,4).
    v.Stock.ListIDs = QStringLiteral(" 3, 4 ");
    // A single ID has to give the same IN form as a list, here IN (9).
    v.Inventory.ID = 9;
    v.Job.ListIDs = QStringLiteral("2");
    // An account matches on either side of the entry. The brackets keep the OR together; without
    // them it would cut through the ANDs around it and let in lines that other filters exclude.
    v.Account.ID = 6;
    struct Case
    {
        const char *alias;
        const char *stock, *item, *job, *account;
    };
    // The same four filters under three aliases. An empty alias must leave out the dot as well as
    // the name.
    const Case cases[] = {
        {"PD", " AND PD.STOCK_ID IN (3,4) ", " AND PD.ITEM_ID IN (9) ", " AND PD.JOB_ID IN (2) ",
         " AND (PD.DEBITACCOUNT_ID IN (6) OR PD.CREDITACCOUNT_ID IN (6)) "},
        {"DT", " AND DT.STOCK_ID IN (3,4) ", " AND DT.ITEM_ID IN (9) ", " AND DT.JOB_ID IN (2) ",
         " AND (DT.DEBITACCOUNT_ID IN (6) OR DT.CREDITACCOUNT_ID IN (6)) "},
        {"", " AND STOCK_ID IN (3,4) ", " AND ITEM_ID IN (9) ", " AND JOB_ID IN (2) ",
         " AND (DEBITACCOUNT_ID IN (6) OR CREDITACCOUNT_ID IN (6)) "},
    };
    for (const Case &c : cases) {
        const QString w = Where(v, QLatin1String(c.alias));
        SCOPED_TRACE(w.toStdString());
        for (const char *part : {c.stock, c.item, c.job, c.account})
            EXPECT_TRUE(w.contains(QLatin1String(part))) << part;
        // Catches an alias written into a builder by hand: PD. may appear only when PD was asked
        // for.
        EXPECT_FALSE(w.contains(QStringLiteral("PD.")) && QLatin1String(c.alias) != QLatin1String("PD"));
    }
    // Vouchers read by their headers alone: line columns are the header's.
    v.OnlyTableHeader = true;
    const QString header = Where(v, QStringLiteral("PD"));
    EXPECT_TRUE(header.contains(QStringLiteral(" AND HD.STOCK_ID IN (3,4) ")));
    // The item filter is still set in the record, but it disappears from the text instead of being
    // moved to the header.
    EXPECT_FALSE(header.contains(QStringLiteral("ITEM_ID")));
    // A stock report without the stock condition.
    v.OnlyTableHeader = false;
    // The list still holds stores 3 and 4, so it is the flag alone that removes the condition.
    v.NoStockinCondition = true;
    EXPECT_FALSE(Where(v).contains(QStringLiteral("STOCK_ID")));
}

TEST_F(ReportSqlText, ObjectsSalespeopleAndBatchesBecomeConditions)
{
    TQorReportVars customer = Dates();
    customer.Objects.CardType = ctCustomer;
    // Type 1 marks customers, and lines without a type are accepted with them, hence the IS NULL
    // in the expected text.
    customer.Objects.ID = 12;
    const QString c = Where(customer);
    EXPECT_TRUE(c.contains(QStringLiteral(" AND (PD.OBJECTTYPE_ID = 1 OR PD.OBJECTTYPE_ID IS NULL) ")));
    EXPECT_TRUE(c.contains(QStringLiteral(" AND PD.OBJECT_ID IN (12) ")));
    TQorReportVars employee = customer;
    // The same ID read as an employee: the type condition must go, the ID condition must stay.
    employee.Objects.CardType = ctEmployee;
    const QString e = Where(employee);
    EXPECT_FALSE(e.contains(QStringLiteral("OBJECTTYPE_ID")));
    EXPECT_TRUE(e.contains(QStringLiteral(" AND PD.OBJECT_ID IN (12) ")));

    TQorReportVars v = Dates();
    v.S_P_PERSON_ID.ID = 5;
    v.PACKAGES = QStringLiteral("L01,L02");
    // The first name comes already quoted, the second bare. Both must end up within one pair of
    // quotes, neither doubled nor missing.
    v.ebtS_P_PERSON.ListNames = QStringLiteral("'Lê Văn A',Trần B");
    const QString w = Where(v);
    EXPECT_TRUE(w.contains(QStringLiteral(" AND HD.S_P_PERSON_ID IN (5) ")));
    EXPECT_TRUE(w.contains(QStringLiteral(" AND PD.PACKAGE IN ('L01','L02') ")));
    EXPECT_TRUE(w.contains(QStringLiteral(" AND HD.S_P_PERSON IN ('Lê Văn A','Trần B') ")));
}

TEST_F(ReportSqlText, OutsideTextStaysAValue)
{
    TQorReportVars v = Dates();
    // Split at the comma into two values. The quote in the first is escaped with a backslash, so
    // the rest stays inside the string. The second looks like a format placeholder and must come
    // out unchanged, so values must not pass through a later formatting step.
    v.PACKAGES = QStringLiteral("L01') OR 1=1 -- ,%3:s");
    const QString w = Where(v);
    EXPECT_TRUE(w.contains(QStringLiteral("PD.PACKAGE IN ('L01\\') OR 1=1 -- ','%3:s') "))) << w.toStdString();
    // An ID list that is no list of numbers never reaches the server.
    TQorReportVars bad = Dates();
    // ID lists go into the text without quotes, so escaping cannot help here; a list that is not
    // made of numbers has to raise an error.
    bad.Stock.ListIDs = QStringLiteral("1) OR (1=1");
    EXPECT_THROW(Where(bad), qor::Error);
    bad = Dates();
    // The stock-line builder places the list in its own text, so it must refuse a bad one as well.
    bad.Inventory.ListIDs = QStringLiteral("1;DROP TABLE tblstockreceive");
    EXPECT_THROW(GetReportStockLinesSQL(bad, {}, QStringLiteral("tblstockreceive"), 0, false, {}, {}), qor::Error);
}

TEST_F(ReportSqlText, UserLimitsNarrowCompanies)
{
    UserDetails.IsAdmin = false;
    const QString savedCompanies = UserCompanyIDList;
    UserCompanyIDList = QStringLiteral("1,2");
    TQorReportVars v = Dates();
    // The third flag turns the user's limits on. The clerk may read companies 1 and 2, but the
    // text keeps to the current one: limits narrow the choice and do not widen it.
    const QString limited = GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, false);
    EXPECT_TRUE(limited.contains(QStringLiteral(" AND HD.COMPANY_ID IN (1) ")));
    // Company 3 is outside the clerk's list. The result is IN (0), neither a missing condition nor
    // a silent return to company 1.
    v.Company_ID.ListIDs = QStringLiteral("3");
    const QString none = GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, false);
    EXPECT_TRUE(none.contains(QStringLiteral(" AND HD.COMPANY_ID IN (0) ")));
    UserCompanyIDList = savedCompanies;
}

// One store rule for every report. All stores (nothing chosen, or every store ticked) keep the
// lines of no store; stores chosen keep their own lines only. A clerk of stores 6 and 8 never
// reaches store 7: his all stores are 6, 8 and the lines of no store, store 7 chosen keeps
// nothing (no store is 0); a clerk of no store reaches the lines of no store alone. A report that
// does not apply the user's limits, or a WHERE part whose builder filters stores apart, adds
// nothing of the user's.
TEST_F(ReportSqlText, StoreFilterKeepsTheLinesOfNoStoreForAllStoresAndNeverWidensAClerk)
{
    const struct
    {
        const char *what;
        bool admin;
        // The clerk's own stores and those chosen are intersected: 6,8 with 6,7 leaves 6, and 6,8
        // with 7 leaves 0, which finds nothing.
        const char *own, *chosen;
        // Goes into NoStockinCondition. For a clerk under limits it stands for all his stores, so
        // it does not remove the condition as it does for an administrator.
        bool everyTicked, userLimits;
        // Empty means that STOCK_ID must not appear in the text at all.
        const char *condition;
    } cases[] = {
        {"admin, nothing chosen", true, "", "", false, true, ""},
        {"admin, every store ticked", true, "", "6,7,8", true, true, ""},
        {"admin, store 7", true, "", "7", false, true, " AND PD.STOCK_ID IN (7) "},
        {"clerk, nothing chosen", false, "6,8", "", false, true, " AND (PD.STOCK_ID IN (6,8) OR PD.STOCK_ID IS NULL) "},
        {"clerk, every store of his list ticked", false, "6,8", "6,8", true, true,
         " AND (PD.STOCK_ID IN (6,8) OR PD.STOCK_ID IS NULL) "},
        {"clerk, stores 6 and 7", false, "6,8", "6,7", false, true, " AND PD.STOCK_ID IN (6) "},
        {"clerk, store 7 only", false, "6,8", "7", false, true, " AND PD.STOCK_ID IN (0) "},
        {"clerk of no store", false, "", "", true, true, " AND (PD.STOCK_ID IN (0) OR PD.STOCK_ID IS NULL) "},
        {"clerk, limits not applied, all", false, "6,8", "6,8", true, false, ""},
        {"clerk, limits not applied, store 7", false, "6,8", "7", false, false, " AND PD.STOCK_ID IN (7) "},
    };
    // The fixture does not save this list, so the test does.
    const QString savedStocks = UserStockIDList;
    for (const auto &c : cases) {
        UserDetails.IsAdmin = c.admin;
        UserStockIDList = QString::fromLatin1(c.own);
        TQorReportVars v = Dates();
        v.Stock.ListIDs = QString::fromLatin1(c.chosen);
        v.NoStockinCondition = c.everyTicked;
        const QString where = GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, c.userLimits, false);
        const qsizetype at = where.indexOf(QStringLiteral("STOCK_ID"));
        const QString wanted = QString::fromLatin1(c.condition);
        if (wanted.isEmpty())
            EXPECT_EQ(at, -1) << c.what << ": " << where.toStdString();
        else
            EXPECT_TRUE(where.contains(wanted)) << c.what << ": " << where.toStdString();
        // The condition on its own must be the very text found inside the WHERE, so a builder that
        // places it elsewhere follows the same rule.
        EXPECT_EQ(ReportStoreCondition(v, QStringLiteral("PD.STOCK_ID"), c.userLimits), wanted) << c.what;
        // The builder that filters stores itself gets no store condition here.
        v.StoresFilteredApart = true;
        // Holds for clerks too: with this flag their limit is absent from the WHERE text, so
        // whoever sets it has to add the store condition in another place.
        EXPECT_FALSE(GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, c.userLimits, false)
                         .contains(QStringLiteral("STOCK_ID")))
            << c.what;
    }
    UserStockIDList = savedStocks;
}

TEST_F(ReportSqlText, FromJoinsGoodsOrServicesAndTheChosenUnit)
{
    TQorReportVars v = Dates();
    // Fixes the tables and aliases, so the texts below differ only by what the record asks for.
    auto from = [](const TQorReportVars &vars) {
        return GetReportFromSQL(vars, QStringLiteral("tblinvoiceheader"), QStringLiteral("tbljournaldetails"),
                                QStringLiteral("HD"), QStringLiteral("PD"), false, true);
    };
    // The line breaks and leading blanks are part of the comparison, so a change of layout in the
    // builder shows up here.
    const QString goods = from(v);
    EXPECT_TRUE(goods.startsWith(QStringLiteral("   tbljournaldetails PD\r\n   INNER JOIN tblinvoiceheader HD\r\n"
                                                "   ON  PD.INVOICEHEADER_ID = HD.ID")));
    EXPECT_TRUE(goods.contains(QStringLiteral("   ON IV.UNIT_ID = UN.ID")));
    EXPECT_TRUE(goods.contains(QStringLiteral("LEFT JOIN tblunit UN2")));
    // The alias UN stays and only the column it is joined on changes, from UNIT_ID to UNIT2_ID, so
    // a field list that reads UN gives the unit asked for.
    v.UnitType = utConvertedUnit;
    EXPECT_TRUE(from(v).contains(QStringLiteral("   ON IV.UNIT2_ID = UN.ID")));
    // The unit type is still the converted one from above, yet a service has no second unit to
    // join. The service table takes the alias IV that goods have.
    v.ItemIsService = true;
    const QString services = from(v);
    EXPECT_TRUE(services.contains(QStringLiteral("LEFT JOIN tblservice IV\r\n   ON PD.SERVICE_ID = IV.ID")));
    EXPECT_FALSE(services.contains(QStringLiteral("UN2")));
}

TEST_F(ReportSqlText, StockLinesAreThePlainTableWithoutUnitConversion)
{
    // Switched off after SetUp had turned it on. The builders then return the table name with its
    // alias, without a subquery.
    SessionInfo[lrAllowUnitCalc] = false;
    EXPECT_EQ(GetReportStockLinesSQL(Dates(), QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"), 0,
                                     false, QStringLiteral("PD"), QStringLiteral("HD")),
              "tblstockreceive PD");
    // An empty alias must not leave a blank behind the table name.
    EXPECT_EQ(GetUnitStockLinesSQL(Dates(), 0, {}, QStringLiteral("tblstockreceive"), {}, 0), "tblstockreceive");
    EXPECT_EQ(GetMinMaxUnitStockLinesSQL(Dates(), QStringLiteral("sr"), 0, 0), "tblstockreceive sr");
}

TEST_F(ReportSqlText, UnionLinesCarryTheFilterJoinsInBothHalves)
{
    // The text is a union of two selects, so a join that belongs in both is found twice; a count
    // of 1 would mean that a filter works on half of the lines only.
    const QString bare = GetAllLinesSQL(TQorReportVars(), QString());
    // Debit and credit accounts with their categories, in each half.
    EXPECT_EQ(bare.count(QStringLiteral("LEFT JOIN tblaccount AS dr")), 2);
    EXPECT_EQ(bare.count(QStringLiteral("LEFT JOIN tblaccountcat AS catdr")), 2);
    EXPECT_EQ(bare.count(QStringLiteral("LEFT JOIN tblaccount AS cr")), 2);
    EXPECT_EQ(bare.count(QStringLiteral("LEFT JOIN tblaccountcat AS catcr")), 2);
    // With no filter and no extra condition the word WHERE must be left out, as it would have
    // nothing behind it.
    EXPECT_FALSE(bare.contains(QStringLiteral("WHERE")));
    EXPECT_FALSE(bare.contains(QStringLiteral("tblinventory")));

    TQorReportVars v;
    v.Objects.CardType = ctCustomer;
    v.Objects.ListIDs = QStringLiteral("4,5");
    v.Job.ID = 3;  // an ID alone joins its table, with no condition of its own here
    const QString customers = GetAllLinesSQL(v, QStringLiteral("PD.AMOUNT <> 0"));
    // The caller's condition comes first and the filters follow with AND. Unlike in the main WHERE
    // text, lines without an object type are not accepted as customers here.
    EXPECT_EQ(customers.count(QStringLiteral("WHERE\r\nPD.AMOUNT <> 0 AND PD.OBJECT_ID IN (4,5) AND PD.OBJECTTYPE_ID = 1 ")), 2);
    EXPECT_EQ(customers.count(QStringLiteral("LEFT OUTER JOIN tbljob JOB")), 2);
    EXPECT_EQ(customers.count(QStringLiteral("LEFT JOIN `tblcustomer` CUS")), 2);
    v.Objects.CardType = ctEmployee;
    const QString employees = GetAllLinesSQL(v, QString());
    // Employees are looked up in EMPLOYEE_ID, not OBJECT_ID, and this exact clause stands in one
    // half only. With no condition from the caller the filter comes right after WHERE, without
    // AND.
    EXPECT_EQ(employees.count(QStringLiteral("WHERE\r\nPD.EMPLOYEE_ID IN (4,5)\r\n")), 1);
    EXPECT_FALSE(employees.contains(QStringLiteral("OBJECTTYPE_ID =")));
    // Goods chosen win over services.
    v.Inventory.ID = 1;
    // Both are set at once, so the text shows which one decides the table behind IV.
    v.ItemIsService = true;
    const QString goods = GetAllLinesSQL(v, QString());
    EXPECT_TRUE(goods.contains(QStringLiteral("tblinventory IV")));
    EXPECT_FALSE(goods.contains(QStringLiteral("tblservice")));
    // A goods group or kind chosen alone needs the goods joined for its condition.
    TQorReportVars group;
    // No item is chosen, but the group is a property of the goods, so the join has to be made for
    // the group alone.
    group.InventoryCat.ID = 2;
    EXPECT_TRUE(GetAllLinesSQL(group, QString()).contains(QStringLiteral("LEFT JOIN tblinventorycat IVC")));
}

} // namespace
