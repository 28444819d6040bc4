// Every query text of the report builders runs on a database made from the template, under each
// combination of filters the report runners build; and the stock-line sets give the quantities a
// person works out from the unit conversions.
#include "../ReportDatabase.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorStockLinesSql.h"
#include "reports/engine/sql/QorVoucherLinesSql.h"
#include "reports/engine/stock/QorNXTReports.h"
#include "util/QorDecimal.h"

#include <functional>

namespace qortest {
namespace {

// Runs the SQL texts of the report builders on a real database and checks two things: that the
// server accepts them under each set of filters, and that the stock-line sets return figures
// worked out by hand. Each entry of Filters changes a fresh record from Year(), some also global
// session state; Texts() turns that record into named queries and the first test opens them one by
// one. StockLineSets adds an item with two conversion units and compares rows flattened to text by
// Rows(). The last test reads only the WHERE text, but needs database rows that tie cards to
// companies.
struct FilterCase
{
    const char *name;
    // Gets a fresh record from Year(). It may also write globals, so it has to run after the loop
    // has put those back.
    std::function<void(TQorReportVars &)> set;
};

// The period takes in the vouchers of 1 and 2 March 2025 that StockLineSets inserts; a narrower
// one would change its expected rows.
TQorReportVars Year()
{
    TQorReportVars v;
    v.Date1 = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    // The last second of the day, so that a voucher posted at some hour of 31 December still falls
    // within the upper bound.
    v.Date2 = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    v.InventoryName = QStringLiteral(" ()");
    return v;
}

// The cases do not add up: each starts from a new record, so a case that depends on two settings
// has to set both itself.
const FilterCase Filters[] = {
    {"no filter", [](TQorReportVars &) {}},
    {"stocks and goods in base units",
     [](TQorReportVars &v) {
         v.Stock.ListIDs = QStringLiteral("6,7");
         v.Inventory.ListIDs = QStringLiteral("1,2");
     }},
    {"one conversion unit",
     [](TQorReportVars &v) {
         v.UnitType = utConvertedUnit;
         // Texts() hands this ID to GetUnitStockLinesSQL as the unit asked for, so here the lines
         // are asked for in unit 2.
         v.Unit2_ID.ID = 2;
         v.Unit_ID.ID = 1;
     }},
    {"each item's conversion unit, fuel quantities",
     [](TQorReportVars &v) {
         v.UnitType = utMaxUnit;
         v.Inventory.ID = 1;
         // A global, not part of the record. The test copies the session back before the next
         // case, so the switch does not carry over.
         SessionInfo[lrPetrol] = true;
     }},
    {"every line filter, customers",
     [](TQorReportVars &v) {
         v.Objects.CardType = ctCustomer;
         v.Objects.ID = 1;
         v.Objects.ListIDs = QStringLiteral("1,2");
         v.Job.ID = 1;
         v.Vehicle.ID = 1;
         v.Dep.ID = 1;
         v.EMPLOYEE_ID.ID = 1;
         v.ExpenseObject.ID = 1;
         v.LOCATION_ID.ID = 1;
         v.InventoryCat.ID = 1;
         v.KINDINV_ID.ID = 1;
         v.Account.ID = 6;
         // The list is split at the comma into L01 and L'02. The apostrophe in the second batch
         // has to be escaped by the builder, or the server would refuse the text with a syntax
         // error.
         v.PACKAGES = QStringLiteral("L01,L'02");
     }},
    {"every header filter, suppliers in the header",
     [](TQorReportVars &v) {
         v.Objects.CardType = ctSupplier;
         v.Objects.ListIDs = QStringLiteral("3");
         v.ObjectInHeader = true;
         v.Shift_ID.ID = 1;
         v.User_ID.ID = 1;
         v.S_P_PERSON_ID.ID = 1;
         v.ORDERHEADER_ID.ID = 1;
         v.CONTRACT_ID.ID = 1;
         // Names instead of IDs: they are compared as quoted text with a column of the header, so
         // this filter needs quoting where the ID lists need none.
         v.ebtS_P_PERSON.ListNames = QStringLiteral("Lê Văn A,Trần B");
         v.Company_ID.ListIDs = QStringLiteral("1");
         v.Period_ID.ListIDs = QStringLiteral("1");
     }},
    {"employees as objects",
     [](TQorReportVars &v) {
         v.Objects.CardType = ctEmployee;
         v.Objects.ListIDs = QStringLiteral("1");
     }},
    {"services", [](TQorReportVars &v) { v.ItemIsService = true; }},
    {"headers alone, customers",
     [](TQorReportVars &v) {
         // With this flag Texts() makes a single query. No line table takes part, so the stock
         // chosen below has to be looked for in the header's own column.
         v.OnlyTableHeader = true;
         v.Objects.CardType = ctCustomer;
         v.Objects.ID = 2;
         v.Stock.ID = 6;
     }},
    {"a clerk's limits and approval",
     [](TQorReportVars &v) {
         // The company and store lists below bind only a user who is no administrator; with the
         // flag left true this case would test nothing of them.
         UserDetails.IsAdmin = false;
         UserCompanyIDList = QStringLiteral("1");
         UserStockIDList = QStringLiteral("6");
         UseTransApproval = true;
         v.Stock.ID = 6;
     }},
    {"unit conversion off",
     [](TQorReportVars &v) {
         SessionInfo[lrAllowUnitCalc] = false;
         // A converted unit is still asked for although conversion is off, so the builders must
         // fall back to the plain stock-line table instead of joining conversion rows.
         v.UnitType = utConvertedUnit;
         v.Inventory.ListIDs = QStringLiteral("1");
     }},
};

class ReportSqlServer : public ReportDatabase
{
protected:
    // Clears the globals that the clerk's case sets, before the base class tears down, so that the
    // next test does not start with approval required or with a clerk's lists.
    void TearDown() override
    {
        UseTransApproval = false;
        UserCompanyIDList.clear();
        UserStockIDList.clear();
        ReportDatabase::TearDown();
    }

    // Every text the builders make for the record, with a name to tell it by, in the shapes the
    // runners use them: vouchers read by their headers alone, service reports over journal lines,
    // and everything else over stock lines, journal lines and every voucher line.
    QList<std::pair<QString, QString>> Texts(const TQorReportVars &v)
    {
        // An empty table name passed to the FROM builders in place of sr or jd asks for the union
        // of every voucher line, or for the headers alone when OnlyTableHeader is set.
        const QString hd = QStringLiteral("tblinvoiceheader"), sr = QStringLiteral("tblstockreceive"),
                      jd = QStringLiteral("tbljournaldetails");
        // With date1 false the lower date bound is left out and only the upper one stays, so the
        // query reads everything up to Date2.
        auto where = [&](const TQorReportVars &vars, bool date1) {
            return GetReportWhereSQL(vars, QStringLiteral("HD"), QStringLiteral("PD"), date1, true, true, true);
        };
        // The aliases HD and PD must be the same as in the WHERE helper above, since the two texts
        // are simply joined and the server looks the names up.
        auto from = [&](const TQorReportVars &vars, const QString &lines) {
            return GetReportFromSQL(vars, hd, lines, QStringLiteral("HD"), QStringLiteral("PD"), false, true);
        };
        QList<std::pair<QString, QString>> texts;
        auto add = [&](const char *name, const QString &sql) { texts.append({QLatin1String(name), sql}); };
        // Leaves early because the texts below read lines, while this record allows conditions on
        // header columns only.
        if (v.OnlyTableHeader) {
            add("headers", QStringLiteral("SELECT COUNT(*) FROM ") + from(v, QString()) + QStringLiteral(" WHERE ") + where(v, true));
            return texts;
        }
        // The last condition names catdr and catcr, so the query runs only if the FROM text joins
        // the account categories under exactly these aliases.
        add("journal lines", QStringLiteral("SELECT ") + GetReportJoinFieldsSQL(v) + QStringLiteral(" FROM ") + from(v, jd)
                                 + QStringLiteral(" WHERE ") + where(v, false) + QStringLiteral(" AND ")
                                 + GetAccountsNotNullSQL(QStringLiteral("PD")) + QStringLiteral(" AND ")
                                 + GetAccountCatQDFilterSQL(QStringLiteral("catdr"), QStringLiteral("catcr")));
        add("voucher list of journal lines",
            QStringLiteral("SELECT COUNT(*) FROM ")
                + GetTransListFromSQL(v, hd, jd, QStringLiteral("HD"), QStringLiteral("PD"), false, false, true)
                + QStringLiteral(" WHERE ") + where(v, true));
        if (v.ItemIsService)
            return texts;
        add("stock card opening", GetNXTDetailsSQL(v, true));
        add("stock card lines", GetNXTDetailsSQL(v, false));
        add("totals by name", GetNXTTotalSQL(v, true));
        add("totals by code", GetNXTTotalSQL(v, false));
        // COUNT(*) is enough here: the server still has to resolve each table, alias and column of
        // the joins and conditions, and only one row comes back.
        add("stock lines", QStringLiteral("SELECT COUNT(*) FROM ") + from(v, sr) + QStringLiteral(" WHERE ") + where(v, true));
        add("voucher list", QStringLiteral("SELECT COUNT(*) FROM ")
                                + GetTransListFromSQL(v, hd, sr, QStringLiteral("HD"), QStringLiteral("PD"), false, true, true)
                                + QStringLiteral(" WHERE ") + where(v, true));
        // The reports over every voucher line have no location or batch filter: the union has
        // no such columns.
        TQorReportVars all = v;
        // The filters are cleared on a copy; the unit and balance queries further down still use v
        // with its location and batches.
        all.LOCATION_ID = TQorCardDetails();
        all.PACKAGES.clear();
        add("every line", QStringLiteral("SELECT COUNT(*) FROM ") + from(all, QString()) + QStringLiteral(" WHERE ") + where(all, true));
        // No WHERE text follows here: the builder gets its condition, PD.AMOUNT <> 0, as an
        // argument, together with the column that links lines to vouchers.
        add("every line, linked by voucher link",
            QStringLiteral("SELECT COUNT(*) FROM ")
                + GetReportFromSQL(all, hd, QString(), QStringLiteral("HD"), QStringLiteral("PD"), true, false,
                                   QStringLiteral("INVOICEHEADER_ID"), QStringLiteral("PD.AMOUNT <> 0")));
        add("voucher list of every line", QStringLiteral("SELECT COUNT(*) FROM ")
                                              + GetTransListFromSQL(all, hd, QString(), QStringLiteral("HD"),
                                                                    QStringLiteral("PD"), false, false, false));
        add("base-unit lines", QStringLiteral("SELECT COUNT(*) FROM ")
                                   + GetReportStockLinesSQL(v, hd, sr, 1, true, QStringLiteral("x"), QStringLiteral("HD")));
        // A unit of 0 asks for each item's own conversion unit, any other value for that unit
        // only; LinesComeInTheUnitAsked shows the difference in rows.
        add("conversion-unit lines",
            QStringLiteral("SELECT COUNT(*) FROM ") + GetUnitStockLinesSQL(v, v.Unit2_ID.ID, hd, sr, QStringLiteral("x"), 0));
        // Mode 0 takes the smallest conversion rate and mode 2 the largest. The texts of all modes
        // share one name, so a failure is told apart by the SQL printed with it.
        for (int mode : {0, 1, 2}) {
            add("smallest/largest-unit lines", QStringLiteral("SELECT COUNT(*) FROM ")
                                                   + GetMinMaxUnitStockLinesSQL(v, QStringLiteral("x"), mode, 0));
            add("last-cost balance", QStringLiteral("SELECT * FROM ") + GetLastCostStockBalanceSQL(v, QStringLiteral("x"), mode));
        }
        add("own conversion rows", QStringLiteral("SELECT * FROM ") + GetItemUnitCalcSQL(v, QStringLiteral("x")));
        add("largest conversion rows", QStringLiteral("SELECT * FROM ") + GetItemMinMaxUnitCalcSQL(QStringLiteral("x"), 2));
        // The other builders put the alias in themselves, this one leaves it to the caller. MySQL
        // refuses a derived table without an alias, and no blank is added here, so the text must
        // end where a name can follow directly.
        add("conversion pivot", QStringLiteral("SELECT * FROM ") + GetUnitIndexPivotSQL(Cnn(), QString(), 1) + QStringLiteral("p"));
        return texts;
    }
};

TEST_F(ReportSqlServer, EveryTextRunsUnderEveryFilterCombination)
{
    // Copied before any case runs, since several cases write into the session directly.
    const TLoginRecord session = SessionInfo;
    for (const FilterCase &c : Filters) {
        SCOPED_TRACE(c.name);
        // Everything a case may switch is put back first. Without this, the fuel switch of the
        // fourth case would stay on for all later ones, and a failure would depend on the order of
        // the table.
        SessionInfo = session;
        UserDetails.IsAdmin = true;
        UseTransApproval = false;
        TQorReportVars v = Year();
        c.set(v);
        for (const auto &[name, sql] : Texts(v)) {
            // Caught for each query, with a non-fatal failure, so one refused text does not hide
            // the others. The trace names the filter case, the message the builder's text and its
            // SQL.
            try {
                // The result is dropped on purpose: an empty answer is fine, only an exception
                // counts as a failure.
                OpenReportQuery(Cnn(), sql);
            } catch (const std::exception &e) {
                ADD_FAILURE() << name.toStdString() << ": " << e.what() << "\n" << sql.toStdString();
            }
        }
    }
}

class StockLineSets : public ReportDatabase
{
public:
    // Runs once for the whole suite. The tests below only read, so they can share these rows in
    // any order; a test that writes would have to undo its changes.
    static void SetUpTestSuite()
    {
        // Has to come first, because the inserts below go into the database that the base class
        // sets up.
        ReportDatabase::SetUpTestSuite();
        // Item 1 is counted in pieces (unit 1) and boxes of 24 (unit 2), crates of 48 (unit 3).
        Exec(QStringLiteral("INSERT INTO tblunit (ID, NAME, INACTIVE) VALUES (2, 'Thùng', 0), (3, 'Két', 0)"));
        Exec(QStringLiteral("INSERT INTO tblstock (ID, NAME, CODE, INACTIVE) VALUES (3, 'Kho 3', 'K3', 0), (4, 'Kho 4', 'K4', 0)"));
        // UNIT_ID 1 is the base unit and UNIT2_ID 2 the item's own conversion unit, the one meant
        // when a builder is asked for unit 0.
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, UNIT2_ID) VALUES (501, 'SUA', 'Sữa hộp', 1, 2)"));
        // Conversion rows of other items would show up in the pivot test, which expects the single
        // row of item 501.
        Exec(QStringLiteral("DELETE FROM tblunitcalc"));
        // RATE is the number of base units in one conversion unit, and INDEX decides which rate
        // column of the pivot a row fills.
        Exec(QStringLiteral("INSERT INTO tblunitcalc (CODE, NAME, ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES "
                            "('SUA-T', 'Thùng', 501, 1, 2, 24, 1), ('SUA-K', 'Két', 501, 1, 3, 48, 2)"));
        // Voucher 2 is dated a day later, which makes its issue the latest line for the last-cost
        // test.
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID) VALUES "
                            "(1, 1, 1, '2025-03-01', '2025-03-01', 3), (2, 1, 1, '2025-03-02', '2025-03-02', 3)"));
        // 2 boxes received at 240 a box; 5 pieces received; 1 box issued; 2 pieces moved from stock 3 to 4.
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                            "STOCK_ID, STOCKISSUE_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES "
                            "(11, 1, 501, 2, 2, 240, 480, 6, NULL, 6, 4), (12, 1, 501, 1, 5, 10, 50, 6, NULL, 6, 4), "
                            "(13, 2, 501, 2, 1, 240, 240, 6, NULL, 10, 6), (14, 2, 501, 1, 2, 10, 20, 4, 3, 6, 6)"));
    }

protected:
    // Joins the cells of a row with slashes and the rows with blanks, so a whole result compares
    // with one literal. Rows are sorted by the first column, which should therefore be unique.
    static QString Rows(const QString &sql, const QString &columns)
    {
        auto rows = OpenReportQuery(Cnn(), QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + sql
                                               + QStringLiteral(" ORDER BY 1"));
        QStringList out;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            QStringList cells;
            for (int c = 0; c < rows->FieldCount(); ++c) {
                const QVariant v = rows->Fields(c).Value();
                // NULL is spelled out, so a line without a unit differs from one with unit 0.
                // Other values pass through a decimal, so only numeric columns can be asked for.
                cells << (v.isNull() ? QStringLiteral("NULL") : TQorDecimal::FromVariant(v).ToString());
            }
            out << cells.join(u'/');
        }
        return out.join(u' ');
    }
};

TEST_F(StockLineSets, LinesComeInTheUnitAsked)
{
    TQorReportVars v = Year();
    const QString hd = QStringLiteral("tblinvoiceheader"), sr = QStringLiteral("tblstockreceive");
    // Base units: 2 boxes are 48 pieces at 10 each; lines in pieces keep their values and no unit.
    EXPECT_EQ(Rows(GetReportStockLinesSQL(v, hd, sr, 0, false, QStringLiteral("x"), QString()),
                   QStringLiteral("x.ID, x.QTY, x.UNITCOST, x.UNIT_ID")),
              "11/48/10/1 12/5/10/NULL 13/24/10/1 14/2/10/NULL");
    // In each item's own conversion unit (boxes): the boxes again as 2 and 1; lines in pieces
    // keep their quantity and have no unit. Asked for boxes by unit, only lines with a box row.
    EXPECT_EQ(Rows(GetUnitStockLinesSQL(v, 0, hd, sr, QStringLiteral("x"), 0), QStringLiteral("x.ID, x.QTY, x.UNITCOST, x.UNIT_ID")),
              "11/2/240/2 12/5/10/NULL 13/1/240/2 14/2/10/NULL");
    EXPECT_EQ(Rows(GetUnitStockLinesSQL(v, 2, hd, sr, QStringLiteral("x"), 0), QStringLiteral("x.ID, x.QTY")), "11/2 13/1");
    // In each item's largest unit (crates of 48): only lines with a conversion row of that unit.
    EXPECT_EQ(Rows(GetMinMaxUnitStockLinesSQL(v, QStringLiteral("x"), 2, 0), QStringLiteral("x.ID, x.QTY")),
              "11/1 13/0.5");
    // A stock filter on stock 3 keeps the transfer that leaves it.
    v.Stock.ListIDs = QStringLiteral("3");
    EXPECT_EQ(Rows(GetReportStockLinesSQL(v, hd, sr, 0, false, QStringLiteral("x"), QString()), QStringLiteral("x.ID")), "14");
}

TEST_F(StockLineSets, LastCostBalanceIsReceiptsLessIssues)
{
    // In boxes (the smallest rate): 2 boxes in, 1 box out; the transfer's pieces have no row of
    // the box unit and are left out. The last cost is that of the latest line, the issue of
    // voucher 2: 240 a box.
    EXPECT_EQ(Rows(GetLastCostStockBalanceSQL(Year(), QStringLiteral("b"), 0), QStringLiteral("b.ITEM_ID, b.QTY_BALANCE, b.ITEMSAMOUNT")),
              "501/1/240");
}

// UNIT1_RATE is 24 pieces to the box, UNIT2_RATE is 24 / 48 = 0.5 crate to the box. The item has
// no third unit, yet the column is there and holds 0, so a query may name it regardless of the
// data.
TEST_F(StockLineSets, ConversionPivotHasThreeRatesAtLeast)
{
    EXPECT_EQ(Rows(GetUnitIndexPivotSQL(Cnn(), QString(), 1) + QStringLiteral("p"),
                   QStringLiteral("p.ITEM_ID, p.UNIT_ACT_ID, p.UNIT1_RATE, p.UNIT2_RATE, p.UNIT3_RATE")),
              "501/2/24/0.5/0");
}

} // namespace
} // namespace qortest

namespace qortest {
namespace {

// A clerk of company 1 who chose jobs, goods or customers of a catalog bound to companies reads
// only the cards of company 1, never those of the branch; nothing chosen, a catalog not bound, or an administrator: as chosen.
TEST_F(ReportSqlServer, AClerksChosenCardsKeepOnlyThoseOfTheClerksCompanies)
{
    // Remembers which catalogs were bound to companies, because the update below switches three of
    // them on and the clean-up must bring back the former set.
    const QString bound = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CODE) FROM tblcards WHERE CHECK_COMPANY <> 0")).toString();
    // Job 9701 and customer 2 belong to company 1, job 9702 and item 1 to the branch. Customer 1
    // gets no row here, and the customers' case expects it to drop out as well.
    Exec(QStringLiteral("INSERT INTO tblcompany (ID, NAME, PERIOD_ID) VALUES (9702, 'Chi nhánh Huế', 1);"
                        "INSERT INTO tbljob (ID, CODE, NAME) VALUES (9701, 'VV1', 'Vụ việc 1'), (9702, 'VV2', 'Vụ việc 2');"
                        "INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID) VALUES ('tbljob', 9701, 1),"
                        " ('tbljob', 9702, 9702), ('tblinventory', 1, 9702), ('tblcustomer', 2, 1);"
                        "UPDATE tblcards SET CHECK_COMPANY = 1 WHERE CODE IN ('tbljob', 'tblinventory', 'tblcustomer')"));
    const QString savedCompanies = UserCompanyIDList;
    UserCompanyIDList = QStringLiteral("1");
    const struct
    {
        const char *name;
        bool admin;
        std::function<void(TQorReportVars &)> choose;
        // When no chosen card is left the text has IN (0), which finds nothing. Leaving the
        // condition out instead would show the clerk the lines of every job.
        const char *expected; // a condition the WHERE text holds
    } cases[] = {
        {"two jobs, one of another company", false, [](TQorReportVars &v) { v.Job.CardType = ctJob; v.Job.ListIDs = QStringLiteral("9701,9702"); },
         " AND PD.JOB_ID IN (9701) "},
        {"a job of another company alone", false, [](TQorReportVars &v) { v.Job.CardType = ctJob; v.Job.ID = 9702; },
         " AND PD.JOB_ID IN (0) "},
        {"goods of another company", false, [](TQorReportVars &v) { v.Inventory.CardType = ctInventory; v.Inventory.ListIDs = QStringLiteral("1"); },
         " AND PD.ITEM_ID IN (0) "},
        {"customers as objects", false,
         [](TQorReportVars &v) { v.Objects.CardType = ctCustomer; v.Objects.ListIDs = QStringLiteral("1,2"); },
         " AND PD.OBJECT_ID IN (2) "},
        {"the administrator", true, [](TQorReportVars &v) { v.Job.CardType = ctJob; v.Job.ListIDs = QStringLiteral("9701,9702"); },
         " AND PD.JOB_ID IN (9701,9702) "},
        {"a catalog not bound to companies", false,
         [](TQorReportVars &v) { v.Dep.CardType = ctDepartment; v.Dep.ListIDs = QStringLiteral("1,2"); },
         " AND PD.DEPARTMENT_ID IN (1,2) "},
    };
    for (const auto &c : cases) {
        UserDetails.IsAdmin = c.admin;
        TQorReportVars v = Year();
        c.choose(v);
        // The user-limits argument, the third flag, is false here and the cards are still
        // narrowed: this rule depends on the user and the catalog, not on that flag.
        const QString where = GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, false, false);
        // The expected text includes the closing bracket, so IN (9701) is not satisfied by IN
        // (9701,9702).
        EXPECT_TRUE(where.contains(QString::fromUtf8(c.expected))) << c.name << ": " << where.toStdString();
    }
    // Nothing chosen stands for every job.
    UserDetails.IsAdmin = false;
    TQorReportVars all = Year();
    all.Job.CardType = ctJob;
    EXPECT_FALSE(GetReportWhereSQL(all, QStringLiteral("HD"), QStringLiteral("PD"), true, true, false, false).contains(QStringLiteral("JOB_ID")));
    UserCompanyIDList = savedCompanies;
    // The database serves the whole suite, so the added rows are taken out by hand. All flags go
    // to 0 first and then the remembered codes back to 1, which also unbinds the catalogs bound
    // only for this test.
    Exec(QStringLiteral("DELETE FROM tblcardcard WHERE (TABLENAME = 'tbljob' AND CARD_ID IN (9701, 9702))"
                        " OR (TABLENAME = 'tblinventory' AND CARD_ID = 1) OR (TABLENAME = 'tblcustomer' AND CARD_ID = 2);"
                        "DELETE FROM tbljob WHERE ID IN (9701, 9702); DELETE FROM tblcompany WHERE ID = 9702;"
                        "UPDATE tblcards SET CHECK_COMPANY = 0;"
                        "UPDATE tblcards SET CHECK_COMPANY = 1 WHERE FIND_IN_SET(CODE, '%1')")
             .arg(bound));
}

} // namespace
} // namespace qortest
