// The structure upgrade from 1.1.3.7 to 1.1.5.6: what each version holds (structure and rows, as
// the schema manifest gives them), the totals of menu, report and grid rows it ends with, the data
// it mends, and that a run stopped in any of these steps ends, when run again, where a clean run
// ends.
#include "FailingUpgradeStep.h"
#include "UpgradeRecorder.h"
#include "support/SchemaManifest.h"
#include "support/TemplateDatabase.h"

#include "db/QorAuditColumns.h"
#include "db/QorDBUtils.h"
#include "db/QorUpgrade.h"

#include <gtest/gtest.h>


using namespace qortest;

namespace {

// Inclusive lower bound of the steps that the stopped-run test goes through.
const QString kFirstLater = QStringLiteral("1.1.3.7");
// Has to be the version of the last step in QorUpgradeSteps: the stopped-run test ends by
// upgrading to that step and compares the stored version with this one. rerunStep also writes it
// back after each run.
const QString kLastVersion = QStringLiteral("1.1.5.8");

// The version the step before the first later one reaches.
QString versionBeforeLater()
{
    // The last match wins, so the answer is the nearest lower version only as long as the steps
    // are listed in ascending order. It stays empty if no step lies below kFirstLater.
    QString before;
    for (const TQorUpgradeStep &step : QorUpgradeSteps())
        if (CompareVersions(step.Version, kFirstLater) < 0)
            before = step.Version;
    return before;
}

// The order counts: the audit column test compares it with the columns in table order, so a step
// that added them in another order would fail.
const char *const kAuditColumns[] = {"CREATEDTIME", "ACCESSTIME", "MODIFYTIME", "USER_ID", "COMPANY_ID", "PERIOD_ID", "ISLOCKED"};

} // namespace

// The tests share one database, brought to the last version once for the suite, while SetUp gives
// each only a new connection. A test therefore damages a few rows or columns, sends one step over
// them again with rerunStep, compares what it finds through column(), and puts the clean state
// back for the tests after it. Only the stopped-run test starts again from an earlier version.
class UpgradeLaterSteps : public TemplateDatabase
{
protected:
    static void SetUpTestSuite()
    {
        // This function hides the one of the base class, which the test framework then does not
        // call by itself, so it has to be called here before the database is used.
        TemplateDatabase::SetUpTestSuite();
        StartAtVersion(kLastVersion);
        // Taken before a test has changed anything; it is what the stopped-run test measures its
        // own result against.
        CleanRun = fingerprint();
    }

    void SetUp() override { cnn = OpenConnection(); }

    // Hands back the result instead of failing the test, because the stopped-run test expects some
    // of its runs to fail. The info is read anew on each call, so a run starts from the version
    // stored at that moment.
    static bool upgradeTo(TQorConnection &ACnn, const QString &ATarget, const TQorUpgradeSteps &ASteps = QorUpgradeSteps())
    {
        TQorDBInfo info;
        EXPECT_TRUE(ReadDBInfo(ACnn, QorAppCode(), 0, info));
        return UpgradeDatabase(ACnn, info, ASteps, ATarget);
    }

    // Runs the one step of the version on the database as it stands.
    bool rerunStep(const QString &AVersion)
    {
        storeVersion(previousVersion(AVersion));
        const bool done = upgradeTo(*cnn, AVersion);
        // Put back whether or not the step succeeded, so that a failure here does not leave the
        // shared database at a lower version for the next test.
        storeVersion(kLastVersion);
        return done;
    }

    // The comparison is strict, so the step of AVersion itself is not taken. As in
    // versionBeforeLater, the result relies on ascending steps and is empty for the first one.
    static QString previousVersion(const QString &AVersion)
    {
        QString before;
        for (const TQorUpgradeStep &step : QorUpgradeSteps())
            if (CompareVersions(step.Version, AVersion) < 0)
                before = step.Version;
        return before;
    }

    // Changes the number only; no step runs and no table is touched.
    static void storeVersion(const QString &AVersion)
    {
        Exec(QStringLiteral("UPDATE tbldbinfo SET VERSION = '%1'").arg(AVersion));
    }

    static QString storedVersion() { return Scalar(QStringLiteral("SELECT VERSION FROM tbldbinfo")).toString(); }

    // Begins with a space so that it can follow straight on the framework's own failure text; it
    // is empty when no message was recorded.
    static std::string lastMessage(const UpgradeRecorder &ARec)
    {
        return ARec.Messages.isEmpty() ? std::string() : " " + ARec.Messages.last().Text.toStdString();
    }

    static QList<QStringList> stored(const QString &ASQL) { return StoredRows(Admin(), ASQL); }

    // Makes one string of each row, its values parted by "|". A NULL shows as \N, so it can be
    // told from an empty text, which leaves nothing between the bars.
    static QStringList column(const QString &ASQL)
    {
        QStringList values;
        for (const QStringList &row : stored(ASQL))
            values.append(row.join(QLatin1Char('|')));
        return values;
    }

    // The structure and the menu, report and grid rows, leaving out the numbers the server gives
    // to rows added without one (a rolled-back insert uses some up).
    static QStringList fingerprint()
    {
        QStringList all;
        // Panels and reports name their columns so that ID can be left out, while commands,
        // categories and grid rows are taken whole, their numbers included. The word at the head
        // of each row query keeps rows of different tables apart once all lines are in one list.
        for (const char *sql : {
                 "SELECT TABLE_NAME, ORDINAL_POSITION, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '-'), EXTRA, "
                 "IFNULL(COLLATION_NAME, ''), COLUMN_COMMENT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()",
                 "SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME FROM information_schema.STATISTICS "
                 "WHERE TABLE_SCHEMA = DATABASE()",
                 "SELECT TABLE_NAME, CONSTRAINT_NAME, REFERENCED_TABLE_NAME, DELETE_RULE, UPDATE_RULE "
                 "FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE()",
                 "SELECT 'command', c.* FROM tblcommands c",
                 "SELECT 'command category', c.* FROM tblcommandcat c",
                 "SELECT 'panel category', c.* FROM tblpanelcat c",
                 "SELECT 'panel', PARENT_ID, NAME, DESCRIPTION, PANELCAT_ID, COMMAND_ID, INACTIVE, NOTE, `INDEX`, IMAGELIST_INDEX, "
                 "TITLE, FILE, REPORTINFO_ID, OPTION_ID FROM tblpanel",
                 "SELECT 'report', ACTIVE, NAME, COMMAND_ID, REPORTCAT_ID, REPORTINFO_ID, OPTION_ID, TITLE, FILE, TRANSTYPE_ID, "
                 "ISSYS, NOTE, INACTIVE FROM tblreport",
                 "SELECT 'grid', c.* FROM tblinvoicecolumns c",
                 "SELECT 'status', ID, NAME, NOTE, INACTIVE FROM tblstatus",
             })
            all += column(QLatin1String(sql));
        // The queries set no order, and the server may return rows in a different one on each
        // database; sorting makes two fingerprints comparable.
        all.sort();
        return all;
    }

    // Compares how often a line occurs, not just whether it does. A report row found twice where
    // the clean run has it once is given as "unexpected", which a comparison of sets would miss.
    static QStringList differencesFrom(const QStringList &AExpected, const QStringList &AActual)
    {
        QStringList diffs;
        for (const QString &line : AExpected)
            if (AActual.count(line) < AExpected.count(line))
                diffs.append(QStringLiteral("missing: ") + line);
        for (const QString &line : AActual)
            if (AExpected.count(line) < AActual.count(line))
                diffs.append(QStringLiteral("unexpected: ") + line);
        // A line that occurs several times is met once for each occurrence in the loops above; it
        // needs reporting once.
        diffs.removeDuplicates();
        return diffs;
    }

    // Shared by the suite and filled in SetUpTestSuite.
    static inline QStringList CleanRun;

    // The framework makes a new fixture object for each test, so lastMessage tells of this test's
    // runs only.
    UpgradeRecorder rec;
    std::unique_ptr<TQorConnection> cnn;
};

// Commands 219 to 221 and panels 283 and 284, which 1.1.2.3 inserts again, are already in the
// full sets of 1.1.2.2: they count once.
TEST_F(UpgradeLaterSteps, AFullUpgradeHoldsTheCountsOfMenusReportsAndGridRows)
{
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM tblcommands")), QStringList{"214"}) << "206, 222 and 223 to 229";
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM tblpanel")), QStringList{"241"})
        << "231, 285 to 291, two vehicle panels and the account journal's";
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM tblreport")), QStringList{"192"})
        << "167, 218 to 224, four stock cards, the account journal, two voucher templates, then eight accounting "
           "vouchers and the stock count, then the VAT invoice of the sale and of the retail sale";
    // The server sorts NULL before the numbers, which is why the row without a form type comes
    // first.
    EXPECT_EQ(column(QStringLiteral("SELECT IFNULL(FORMTYPE_ID, 'none'), COUNT(*) FROM tblinvoicecolumns GROUP BY FORMTYPE_ID ORDER BY FORMTYPE_ID")),
              (QStringList{"none|1", "1|40", "2|34", "3|14", "4|13", "5|24", "6|16", "10|13"}));
    // The sum counts the rows for which the condition holds. Both figures being 237 means that
    // each row belongs to group 12 and can be edited.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*), SUM(GROUP_ID = 12 AND READONLY = 0) FROM tbltranstypecolumns")), QStringList{"237|237"});
}

TEST_F(UpgradeLaterSteps, ARunStoppedInAnyLaterStepEndsWhereACleanRunEnds)
{
    // Leaves the state the suite was set up with, and the connection opened by SetUp is replaced
    // by one made after the change.
    StartAtVersion(versionBeforeLater());
    cnn = OpenConnection();
    const TQorUpgradeSteps &program = QorUpgradeSteps();
    // What has to hold after a failed run: the version is that of the last step completed, no
    // transaction is left open, and foreign key checks are on. The last two belong to the session,
    // so they are asked on the connection that ran the upgrade.
    const auto expectStoppedAt = [&](const QString &version) {
        EXPECT_EQ(storedVersion(), version);
        EXPECT_FALSE(cnn->InTransaction());
        EXPECT_EQ(GetSqlValue(*cnn, QStringLiteral("SELECT @@FOREIGN_KEY_CHECKS")).toInt(), 1);
    };
    // A run through all of them that fails at the very end: every step before the last is done.
    EXPECT_FALSE(upgradeTo(*cnn, kLastVersion, StepsFailingAt(program.size() - 1)));
    expectStoppedAt(program[program.size() - 2].Version);
    // Every later step then runs again over what that run left, each failing on its own first.
    storeVersion(versionBeforeLater());
    // Each round first fails in the step and then runs it for real, which leaves the next round
    // with its own step as the first one due. The stored version therefore moves up by one step a
    // round.
    for (size_t failing = 0; failing < program.size(); ++failing) {
        if (CompareVersions(program[failing].Version, kFirstLater) < 0)
            continue;
        SCOPED_TRACE(program[failing].Version.toStdString());
        EXPECT_FALSE(upgradeTo(*cnn, kLastVersion, StepsFailingAt(failing)));
        // Index failing - 1 exists only if a step lies below kFirstLater; were the first later
        // step also the first of all, this would reach before the start of the list.
        expectStoppedAt(program[failing - 1].Version);
        ASSERT_TRUE(upgradeTo(*cnn, program[failing].Version)) << lastMessage(rec);
    }
    EXPECT_EQ(storedVersion(), kLastVersion);
    // The steps here have run over tables that were already in their later form, so a column or
    // menu row added twice, or one lost, shows up as a difference.
    EXPECT_EQ(differencesFrom(CleanRun, fingerprint()), QStringList());
}

TEST_F(UpgradeLaterSteps, AuditColumnsLeftByAStoppedRunAreCompleted)
{
    // A run that stopped after the first twenty tables; a table that had one of the columns.
    const QStringList tables = AuditColumnTables();
    // The tables from the twenty-first on lose all seven columns, while the first twenty keep
    // theirs, so the step meets finished and unfinished tables in one run.
    for (const QString &table : tables.mid(20))
        Exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN CREATEDTIME, DROP COLUMN ACCESSTIME, DROP COLUMN MODIFYTIME, DROP COLUMN USER_ID, "
                            "DROP COLUMN COMPANY_ID, DROP COLUMN PERIOD_ID, DROP COLUMN ISLOCKED").arg(table));
    // One of the seven is put back alone, so the step has to add the other six without stumbling
    // over the one that is there.
    Exec(QStringLiteral("ALTER TABLE tblcustomer ADD COLUMN ISLOCKED TINYINT(1) DEFAULT 0"));
    // Here just the last two are missing, and the step has to fill them in behind the five that
    // stay.
    Exec(QStringLiteral("ALTER TABLE tblinvoicestatus DROP COLUMN PERIOD_ID, DROP COLUMN ISLOCKED"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.4.7"))) << lastMessage(rec);

    QStringList seven;
    for (const char *name : kAuditColumns)
        seven.append(QLatin1String(name));
    // Lists the audit columns a table has, in table order. CREATEDDATE is asked for as well,
    // because tblinvoicestatus carries it in place of CREATEDTIME.
    const auto auditColumnsOf = [](const QString &table) {
        return column(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' "
                                     "AND COLUMN_NAME IN ('CREATEDTIME', 'ACCESSTIME', 'MODIFYTIME', 'USER_ID', 'COMPANY_ID', 'PERIOD_ID', "
                                     "'ISLOCKED', 'CREATEDDATE') ORDER BY ORDINAL_POSITION").arg(table));
    };
    // Compares names and order at once; the last table of the list is left out of this loop.
    for (const QString &table : tables.mid(0, tables.size() - 1))
        EXPECT_EQ(auditColumnsOf(table), seven) << table.toStdString();
    EXPECT_EQ(auditColumnsOf(QStringLiteral("tblcustomer")),
              (QStringList{"ISLOCKED", "CREATEDTIME", "ACCESSTIME", "MODIFYTIME", "USER_ID", "COMPANY_ID", "PERIOD_ID"}))
        << "the column it had stays where it was";
    // CREATEDTIME is among the names asked for, so this also shows that the step adds none beside
    // the CREATEDDATE already there.
    EXPECT_EQ(auditColumnsOf(QStringLiteral("tblinvoicestatus")),
              (QStringList{"CREATEDDATE", "USER_ID", "MODIFYTIME", "ACCESSTIME", "COMPANY_ID", "PERIOD_ID", "ISLOCKED"}));
    EXPECT_EQ(auditColumnsOf(QStringLiteral("tblcapitalpayment")),
              (QStringList{"USER_ID", "COMPANY_ID", "CREATEDTIME", "ACCESSTIME", "MODIFYTIME", "PERIOD_ID", "ISLOCKED"}));
    // Back to the clean shape for the other tests.
    Exec(QStringLiteral("ALTER TABLE tblcustomer DROP COLUMN ISLOCKED, ADD COLUMN ISLOCKED TINYINT(1) DEFAULT 0"));
}

TEST_F(UpgradeLaterSteps, ImportTaxAmountsKeepTheirValuesUnderTheNewName)
{
    struct Case { const char *Table; const char *OldType; };
    // The two tables start from different widths, 20 and 30 digits, and both have to end at 30.
    for (const Case &c : {Case{"tblstockreceive", "DECIMAL(20, 4)"}, Case{"tblorderdetails", "DECIMAL(30, 4)"}}) {
        SCOPED_TRACE(c.Table);
        // Takes the column back to the name and type it had before the step, so that the step
        // finds something to rename.
        Exec(QStringLiteral("ALTER TABLE %1 CHANGE COLUMN IMPORTTAXAMOUNT IMPORTAXAMOUNT %2 DEFAULT 0.0000").arg(QLatin1String(c.Table), QLatin1String(c.OldType)));
        // Voucher 9701 does not exist, so the foreign key checks are off for the insert. The
        // amount uses all four decimals, so a rounded value would show, as would a column made
        // anew instead of renamed.
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; INSERT INTO %1 (ID, INVOICEHEADER_ID, ITEM_ID, IMPORTAXAMOUNT) VALUES (9701, 9701, 1, 1234.5678); "
                            "SET FOREIGN_KEY_CHECKS = 1").arg(QLatin1String(c.Table)));
        ASSERT_TRUE(rerunStep(QStringLiteral("1.1.4.7"))) << lastMessage(rec);
        EXPECT_EQ(column(QStringLiteral("SELECT IMPORTTAXAMOUNT FROM %1 WHERE ID = 9701").arg(QLatin1String(c.Table))), QStringList{"1234.5678"});
        // The type is checked apart from the value, since 1234.5678 would fit the narrower column
        // too.
        EXPECT_EQ(column(QStringLiteral("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                        "AND TABLE_NAME = '%1' AND COLUMN_NAME = 'IMPORTTAXAMOUNT'").arg(QLatin1String(c.Table))),
                  QStringList{"decimal(30,4)"});
        Exec(QStringLiteral("DELETE FROM %1 WHERE ID = 9701").arg(QLatin1String(c.Table)));
    }
}

TEST_F(UpgradeLaterSteps, BackslashesAreTakenOutOfBatchAndGoodsNamesOnly)
{
    // Backslashes are escaped twice, once for C++ and once for SQL: four in this source are one in
    // the table. The package 'L\\\\\\\\04' is thus stored with two, and both have to go. The lines
    // name a voucher that is not there, hence the foreign key checks switched off.
    Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; "
                        "INSERT INTO tblinventory (ID, NAME, CODE) VALUES (9801, 'Sữa\\\\ tươi\\\\', 'BS1'), (9802, 'Đường', 'BS2'); "
                        "INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, NAME, PACKAGE, NOTE) VALUES "
                        "(9801, 9801, 9801, 'A\\\\B', 'L\\\\01', 'ghi\\\\chú'), (9802, 9801, 9802, 'C', 'L02', NULL); "
                        "INSERT INTO tbljournaldetails (ID, INVOICEHEADER_ID, NAME, PACKAGE) VALUES (9801, 9801, 'x\\\\y', '\\\\L03'); "
                        "INSERT INTO tblorderdetails (ID, INVOICEHEADER_ID, ITEM_ID, NAME, PACKAGE) VALUES (9801, 9801, 9801, 'p\\\\q', 'L\\\\\\\\04'); "
                        "SET FOREIGN_KEY_CHECKS = 1"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.3.8"))) << lastMessage(rec);
    EXPECT_EQ(column(QStringLiteral("SELECT NAME FROM tblinventory WHERE ID IN (9801, 9802) ORDER BY ID")),
              (QStringList{QStringLiteral("Sữa tươi"), QStringLiteral("Đường")}));
    // The receipt line loses the backslash in its name and package but keeps it in the note, and
    // the line with a NULL note still has NULL.
    EXPECT_EQ(column(QStringLiteral("SELECT NAME, PACKAGE, NOTE FROM tblstockreceive WHERE ID IN (9801, 9802) ORDER BY ID")),
              (QStringList{QStringLiteral("AB|L01|ghi\\chú"), QStringLiteral("C|L02|\\N")}));
    EXPECT_EQ(column(QStringLiteral("SELECT NAME, PACKAGE FROM tbljournaldetails WHERE ID = 9801")), QStringList{QStringLiteral("x\\y|L03")})
        << "a journal line keeps the backslash of its name";
    // An order line is treated like a journal line: its package is mended and its name left alone.
    EXPECT_EQ(column(QStringLiteral("SELECT NAME, PACKAGE FROM tblorderdetails WHERE ID = 9801")), QStringList{QStringLiteral("p\\q|L04")});
    // The step ran a second time on this database: its stock-card layouts are there once.
    EXPECT_EQ(column(QStringLiteral("SELECT NAME, ACTIVE, ISSYS, COUNT(*) FROM tblreport WHERE NAME LIKE 'Thẻ kho - %' GROUP BY NAME, ACTIVE, ISSYS ORDER BY NAME")),
              (QStringList{QStringLiteral("Thẻ kho - Lô|1|0|1"), QStringLiteral("Thẻ kho - Lô-Tiền|0|0|1"),
                           QStringLiteral("Thẻ kho - Vị trí|0|0|1"), QStringLiteral("Thẻ kho - Vị trí - Tiền|0|0|1")}));
    // The lines go before the goods they name, as the foreign key checks are on again.
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID >= 9801; DELETE FROM tbljournaldetails WHERE ID = 9801; "
                        "DELETE FROM tblorderdetails WHERE ID = 9801; DELETE FROM tblinventory WHERE ID >= 9801"));
}

TEST_F(UpgradeLaterSteps, CardLinksGoWithTheRecordTheyPointAt)
{
    // Column is the field of tblcardcard that holds the link, Table the one it points to, and
    // Record the columns and values that make a minimal row there.
    struct Link { const char *Column; const char *Table; const char *Record; };
    const Link links[] = {{"COMPANY_ID", "tblcompany", "(ID, NAME) VALUES (9901, 'Xóa')"},
                          {"CUSTOMER_ID", "tblcustomer", "(ID, NAME, CODE) VALUES (9901, 'Xóa', 'XOA9901')"},
                          {"DEPARTMENT_ID", "tbldepartment", "(ID, NAME) VALUES (9901, 'Xóa')"},
                          {"EMPLOYEE_ID", "tblemployee", "(ID, NAME, CODE) VALUES (9901, 'Xóa', 'XOA9901')"},
                          {"JOB_ID", "tbljob", "(ID, NAME, CODE) VALUES (9901, 'Xóa', 'XOA9901')"},
                          {"GROUP_ID", "tblgroup", "(ID, NAME) VALUES (9901, 'Xóa')"},
                          {"SERVICE_ID", "tblservice", "(ID, NAME, CODE) VALUES (9901, 'Xóa', 'XOA9901')"},
                          {"USER_ID", "tbluser", "(ID, NAME) VALUES (9901, 'xoa9901')"},
                          {"VEHICLE_ID", "tblvehicle", "(ID, NAME, CODE) VALUES (9901, 'Xóa', 'XOA9901')"}};
    for (const Link &link : links) {
        SCOPED_TRACE(link.Table);
        // The checks are off so that each record can be entered with nothing but its number, name
        // and code. They have to be on again before the delete below, as the server carries a
        // delete through to linked rows only while it checks foreign keys.
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; INSERT INTO %1 %3; "
                            "INSERT INTO tblcardcard (TABLENAME, CARD_ID, %2) VALUES ('tblstock', 6, 9901); SET FOREIGN_KEY_CHECKS = 1")
                 .arg(QLatin1String(link.Table), QLatin1String(link.Column), QLatin1String(link.Record)));
        Exec(QStringLiteral("DELETE FROM %1 WHERE ID = 9901").arg(QLatin1String(link.Table)));
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM tblcardcard WHERE %1 = 9901").arg(QLatin1String(link.Column))), QStringList{"0"});
    }
}

TEST_F(UpgradeLaterSteps, StockLinesWithoutAnAccountAreFlagged)
{
    // Debit and Credit are pasted into the SQL as they stand, so "NULL" is a real NULL there. Flag
    // is what column() gives for FLAT afterwards, with \N for a line that stays unflagged.
    struct Line { int Id; int VoucherType; const char *Debit; const char *Credit; const char *Flag; };
    const Line lines[] = {
        {9601, 1, "NULL", "6", "2"},  {9602, 1, "6", "NULL", "2"}, {9603, 4, "NULL", "NULL", "2"},
        {9604, 1, "6", "9", "\\N"},   {9605, 9, "NULL", "NULL", "\\N"},
    };
    Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
    // Each line gets a voucher header under its own number, because the type that decides about
    // the flag is stored on the header and not on the line.
    for (const Line &l : lines)
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, NAME, SCREENTYPE_ID, TRANSTYPE_ID) VALUES (%1, 'v', 1, %2); "
                            "INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES (%1, %1, 1, %3, %4)")
                 .arg(l.Id).arg(l.VoucherType).arg(QLatin1String(l.Debit), QLatin1String(l.Credit)));
    // On again before the step, so that it runs under the same checks as in a normal upgrade.
    Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.4.8"))) << lastMessage(rec);
    for (const Line &l : lines)
        EXPECT_EQ(column(QStringLiteral("SELECT FLAT FROM tblstockreceive WHERE ID = %1").arg(l.Id)), QStringList{QLatin1String(l.Flag)})
            << "line " << l.Id;
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID BETWEEN 9601 AND 9605; DELETE FROM tblinvoiceheader WHERE ID BETWEEN 9601 AND 9605"));
}

// The account journal's report and menu rows come once, whether the step runs again or a user
// already made the report row.
TEST_F(UpgradeLaterSteps, TheAccountJournalGetsItsReportAndMenuRowsOnce)
{
    // GROUP_CONCAT gathers all the matches into one value, so a row added twice would lengthen the
    // text rather than pass unseen.
    const QString rows = QStringLiteral("SELECT (SELECT GROUP_CONCAT(FILE) FROM tblreport WHERE COMMAND_ID = 138), "
                                        "(SELECT GROUP_CONCAT(CONCAT(ID, ' ', PANELCAT_ID, ' ', FILE)) FROM tblpanel WHERE COMMAND_ID = 138)");
    const QStringList clean{QStringLiteral("Reports\\QorSOCHITIETTK.fr3|294 15 Reports\\QorSOCHITIETTK.fr3")};
    EXPECT_EQ(column(rows), clean);
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.4.9"))) << lastMessage(rec);
    EXPECT_EQ(column(rows), clean);
    // Stands for a user who put a template of his own on the row. The step has to recognise the
    // row by its command, 138, and not by its file.
    Exec(QStringLiteral("UPDATE tblreport SET FILE = 'Reports\\\\MINE.fr3' WHERE COMMAND_ID = 138"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.4.9"))) << lastMessage(rec);
    // A second row beside the user's would appear here as a second value.
    EXPECT_EQ(column(QStringLiteral("SELECT FILE FROM tblreport WHERE COMMAND_ID = 138")), QStringList{"Reports\\MINE.fr3"});
    // The step leaves a user's template alone, so running it again would not bring back the
    // shipped one; the test has to do it.
    Exec(QStringLiteral("UPDATE tblreport SET FILE = 'Reports\\\\QorSOCHITIETTK.fr3' WHERE COMMAND_ID = 138"));
}

// The account detail book of the detail books menu gets the title and template of its twin on the
// other menu where it has no template; a template its user chose stays, and a second run changes
// nothing.
TEST_F(UpgradeLaterSteps, TheAccountDetailBookGetsItsTemplateWhereItHasNone)
{
    const QString row = QStringLiteral("SELECT ACTIVE, TITLE, FILE FROM tblreport WHERE COMMAND_ID = 149");
    const QStringList filled{QStringLiteral("0|SỔ CHI TIẾT TÀI KHOẢN|reports\\QorKT-CT-CN.fr3")};
    EXPECT_EQ(column(row), filled);
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.0"))) << lastMessage(rec);
    EXPECT_EQ(column(row), filled);

    // Title and File are SQL literals with their own quotes, which lets a case tell NULL from the
    // empty text. After is the whole row as column() gives it.
    struct Before { const char *Title; const char *File; const char *After; };
    // NULL and the empty text both count as having none. Title and template are judged apart: the
    // third case keeps its typed title and still receives the template, while the fourth keeps
    // both.
    const Before cases[] = {
        {"NULL", "NULL", "0|SỔ CHI TIẾT TÀI KHOẢN|reports\\QorKT-CT-CN.fr3"},
        {"''", "''", "0|SỔ CHI TIẾT TÀI KHOẢN|reports\\QorKT-CT-CN.fr3"},
        {"'SỔ CỦA TÔI'", "NULL", "0|SỔ CỦA TÔI|reports\\QorKT-CT-CN.fr3"},
        {"'SỔ CỦA TÔI'", "'Reports\\\\MINE.fr3'", "0|SỔ CỦA TÔI|Reports\\MINE.fr3"},
    };
    for (const Before &c : cases) {
        SCOPED_TRACE(c.File);
        // Each case overwrites what the step made of the one before, so their order does not
        // matter.
        Exec(QStringLiteral("UPDATE tblreport SET TITLE = %1, FILE = %2 WHERE COMMAND_ID = 149").arg(QString::fromUtf8(c.Title), QLatin1String(c.File)));
        ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.0"))) << lastMessage(rec);
        EXPECT_EQ(column(row), QStringList{QString::fromUtf8(c.After)});
    }
    // The last case leaves the user's title and template in place, which the step would not
    // replace.
    Exec(QStringLiteral("UPDATE tblreport SET TITLE = 'SỔ CHI TIẾT TÀI KHOẢN', FILE = 'reports\\\\QorKT-CT-CN.fr3' WHERE COMMAND_ID = 149"));
    EXPECT_EQ(column(row), filled);
}

// VAT on imports gets its account 33312 once, beside 33311 in the template; a company keeping a
// 3331 gets it under that one, and a company's own 33312 stays as the company made it.
TEST_F(UpgradeLaterSteps, VatOnImportsGetsItsAccountOnceAndACompanysOwnStays)
{
    // The parent is joined from the left so that an account without one still gives a row, with
    // "-" in the parent's place.
    const QString row = QStringLiteral("SELECT a.NAME, IFNULL(p.CODE, '-'), a.ACCOUNTCAT_ID, a.ISHEADER FROM tblaccount a "
                                       "LEFT JOIN tblaccount p ON p.ID = a.PARENT_ID WHERE a.CODE = '33312'");
    const QStringList added{QStringLiteral("Thuế GTGT hàng nhập khẩu|-|7|0")};
    EXPECT_EQ(column(row), added);
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.1"))) << lastMessage(rec);
    EXPECT_EQ(column(row), added) << "a second run adds nothing";

    // Takes the added account away and enters a 3331, so the next run has to create 33312 again
    // and find its parent by code.
    Exec(QStringLiteral("DELETE FROM tblaccount WHERE CODE = '33312'; INSERT INTO tblaccount (NAME, CODE, ACCOUNTCAT_ID, "
                        "ISHEADER, NOTE, INACTIVE) VALUES ('Thuế GTGT', '3331', 7, 1, '', 0)"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.1"))) << lastMessage(rec);
    EXPECT_EQ(column(row), QStringList{QStringLiteral("Thuế GTGT hàng nhập khẩu|3331|7|0")});

    // The 3331 is still there, yet the step may neither hang the account under it again nor give
    // it back its shipped name: the code alone tells the step that it has nothing to add.
    Exec(QStringLiteral("UPDATE tblaccount SET NAME = 'VAT hàng nhập của tôi', PARENT_ID = NULL WHERE CODE = '33312'"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.1"))) << lastMessage(rec);
    EXPECT_EQ(column(row), QStringList{QStringLiteral("VAT hàng nhập của tôi|-|7|0")});

    // With both accounts gone the step meets the template's own state, which also cleans up for
    // the tests after this one.
    Exec(QStringLiteral("DELETE FROM tblaccount WHERE CODE IN ('3331', '33312')"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.1"))) << lastMessage(rec);
    EXPECT_EQ(column(row), added);
    // The accounts just deleted had taken numbers of their own, so 56 shows that the step counts
    // from the highest ID left in the table.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ID FROM tblaccount WHERE CODE = '33312'")).toInt(), 56)
        << "the number after the highest, as in the template";
}

// The ledger and trial balance rows of the accounting panel get their commands (81, 82) once; a
// row its user linked to another command keeps it.
TEST_F(UpgradeLaterSteps, TheLedgerPanelRowsGetTheirCommands)
{
    // A row without a command drops out of the text, as CONCAT gives NULL for it and GROUP_CONCAT
    // passes over NULL. A missing link would thus show as a missing pair.
    const QString rows = QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ID, ' ', COMMAND_ID) ORDER BY ID) FROM tblpanel "
                                        "WHERE PANELCAT_ID = 9");
    const QStringList linked{QStringLiteral("66 81,72 82")};
    EXPECT_EQ(column(rows), linked);
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.3"))) << lastMessage(rec);
    EXPECT_EQ(column(rows), linked);
    // One row without a command and one linked elsewhere: the step has to fill the first, 66, with
    // 81 and leave the second, 72, at 90.
    Exec(QStringLiteral("UPDATE tblpanel SET COMMAND_ID = NULL WHERE ID = 66; UPDATE tblpanel SET COMMAND_ID = 90 WHERE ID = 72"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.3"))) << lastMessage(rec);
    EXPECT_EQ(column(rows), QStringList{QStringLiteral("66 81,72 90")});
    Exec(QStringLiteral("UPDATE tblpanel SET COMMAND_ID = 82 WHERE ID = 72"));
}

// The supplier payment (type 36) and the opening stock (9) get a print template once; a type whose user chose a template keeps it, and nothing is added beside it.
TEST_F(UpgradeLaterSteps, VoucherTypesWithoutATemplateGetOne)
{
    const QString rows = QStringLiteral("SELECT CONCAT(TRANSTYPE_ID, ' ', FILE) FROM tblreport "
                                        "WHERE TRANSTYPE_ID IN (9, 36) ORDER BY TRANSTYPE_ID, ID");
    const QStringList added{QStringLiteral("9 reports\\QorPHIEUNK.fr3"), QStringLiteral("36 reports\\QorPHIEUCHI.fr3")};
    EXPECT_EQ(column(rows), added);
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.4"))) << lastMessage(rec);
    EXPECT_EQ(column(rows), added);
    // Type 9 is left with no template and type 36 with the user's only, so one run shows both
    // answers: a row added for 9, none for 36.
    Exec(QStringLiteral("DELETE FROM tblreport WHERE TRANSTYPE_ID IN (9, 36); "
                        "INSERT INTO tblreport (ACTIVE, NAME, TITLE, FILE, TRANSTYPE_ID) "
                        "VALUES (1, 'Mẫu riêng', 'PHIẾU CHI', 'reports\\\\QorPHIEUTHU.fr3', 36)"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.4"))) << lastMessage(rec);
    EXPECT_EQ(column(rows), (QStringList{added[0], QStringLiteral("36 reports\\QorPHIEUTHU.fr3")}))
        << "the opening stock's row comes back, the user's own stays alone";
    // Clears the user's row so that the run after it puts the shipped one back for the other
    // tests.
    Exec(QStringLiteral("DELETE FROM tblreport WHERE TRANSTYPE_ID = 36"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.4"))) << lastMessage(rec);
}

// The general journal (type 17), the opening balances of accounts (34) and of each kind of object
// (28 to 33) get the accounting voucher and the stock count (16) its count record, once; a type
// whose user chose a template keeps it. The receipt order's shipped title becomes its own, and a
// title its user typed stays.
TEST_F(UpgradeLaterSteps, JournalTypesAndTheStockCountGetATemplateAndTheReceiptOrderItsTitle)
{
    // CONCAT_WS leaves out a NULL altogether, so a missing command is written as "-" to keep the
    // fields in their places.
    const QString rows = QStringLiteral("SELECT CONCAT_WS(' ', TRANSTYPE_ID, IFNULL(COMMAND_ID, '-'), TITLE, FILE) FROM tblreport "
                                        "WHERE TRANSTYPE_ID IN (16, 17, 28, 29, 30, 31, 32, 33, 34) ORDER BY TRANSTYPE_ID, ID");
    const QString title = QStringLiteral("SELECT TITLE FROM tblreport WHERE TRANSTYPE_ID = 25");
    const QString journal = QStringLiteral(" PHIẾU KẾ TOÁN reports\\QorPHIEUKT.fr3");
    QStringList added{QStringLiteral("16 74 BIÊN BẢN KIỂM KÊ KHO reports\\QorPHIEUKK.fr3")};
    // Each pair is a voucher type and its command, in the order of the types, as the query sorts
    // them.
    for (const char *typeAndCommand : {"17 97", "28 70", "29 71", "30 69", "31 172", "32 173", "33 72", "34 73"})
        added << QLatin1String(typeAndCommand) + journal;
    EXPECT_EQ(column(rows), added);
    EXPECT_EQ(column(title), QStringList{QStringLiteral("LỆNH NHẬP HÀNG")}) << "not the purchase order's \"ĐƠN MUA HÀNG\"";
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.5"))) << lastMessage(rec);
    EXPECT_EQ(column(rows), added);

    // Type 16 is left without a template, type 17 gets one of the user's without a command, and
    // the receipt order a title of his own.
    Exec(QStringLiteral("DELETE FROM tblreport WHERE TRANSTYPE_ID IN (16, 17); "
                        "INSERT INTO tblreport (ACTIVE, NAME, TITLE, FILE, TRANSTYPE_ID) "
                        "VALUES (1, 'Mẫu riêng', 'CHỨNG TỪ GHI SỔ', 'reports\\\\QorPHIEUCHI.fr3', 17); "
                        "UPDATE tblreport SET TITLE = 'PHIẾU NHẬP THEO LỆNH' WHERE TRANSTYPE_ID = 25"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.5"))) << lastMessage(rec);
    QStringList kept = added;
    // Index 1 is type 17, as the stock count of type 16 comes first. Its row has "-" for the
    // command the user's template lacks.
    kept[1] = QStringLiteral("17 - CHỨNG TỪ GHI SỔ reports\\QorPHIEUCHI.fr3");
    EXPECT_EQ(column(rows), kept) << "the stock count's row comes back, the user's own stays alone";
    EXPECT_EQ(column(title), QStringList{QStringLiteral("PHIẾU NHẬP THEO LỆNH")});

    // 'ĐƠN MUA HÀNG' is the title the step replaces, so this run shows the change itself, where
    // the one before showed that another title stays. It also brings the clean rows back.
    Exec(QStringLiteral("DELETE FROM tblreport WHERE TRANSTYPE_ID = 17; "
                        "UPDATE tblreport SET TITLE = 'ĐƠN MUA HÀNG' WHERE TRANSTYPE_ID = 25"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.5"))) << lastMessage(rec);
    EXPECT_EQ(column(rows), added);
    EXPECT_EQ(column(title), QStringList{QStringLiteral("LỆNH NHẬP HÀNG")});
}

// The sale (type 14) and the retail sale (37) are offered the VAT invoice once, beside the slips
// their users print on, which stay active; a type whose user added the invoice already keeps his.
TEST_F(UpgradeLaterSteps, TheSalesAreOfferedTheVatInvoiceOnce)
{
    // Matched by file name, not by title, so an invoice that a user added under another title is
    // found as well.
    const QString rows = QStringLiteral("SELECT CONCAT_WS(' ', TRANSTYPE_ID, ACTIVE, TITLE, FILE) FROM tblreport "
                                        "WHERE FILE LIKE '%HOADONGTGT%' ORDER BY TRANSTYPE_ID, ID");
    // The templates the two types print on by default. One active row for each type is expected,
    // and neither may be the invoice.
    const QString active = QStringLiteral("SELECT CONCAT(TRANSTYPE_ID, ' ', FILE) FROM tblreport WHERE TRANSTYPE_ID IN (14, 37) "
                                          "AND ACTIVE = 1 ORDER BY TRANSTYPE_ID");
    // The 0 after the type is ACTIVE: the invoice is added as a choice and does not take the place
    // of the slip.
    const QStringList added{QStringLiteral("14 0 HÓA ĐƠN GIÁ TRỊ GIA TĂNG reports\\QorHOADONGTGT.fr3"),
                            QStringLiteral("37 0 HÓA ĐƠN GIÁ TRỊ GIA TĂNG reports\\QorHOADONGTGT.fr3")};
    const QStringList slips = column(active);
    EXPECT_EQ(column(rows), added);
    EXPECT_EQ(slips.size(), 2);
    EXPECT_FALSE(slips.join(u' ').contains(QStringLiteral("HOADONGTGT")));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.6"))) << lastMessage(rec);
    EXPECT_EQ(column(rows), added);

    // The user's invoice is active and bears a title of its own. Both have to stay as they are, so
    // the row expected below begins with "37 1".
    Exec(QStringLiteral("DELETE FROM tblreport WHERE FILE LIKE '%HOADONGTGT%'; "
                        "INSERT INTO tblreport (ACTIVE, NAME, TITLE, FILE, TRANSTYPE_ID) "
                        "VALUES (1, 'Hóa đơn của tôi', 'HÓA ĐƠN', 'reports\\\\QorHOADONGTGT.fr3', 37)"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.6"))) << lastMessage(rec);
    EXPECT_EQ(column(rows), (QStringList{added[0], QStringLiteral("37 1 HÓA ĐƠN reports\\QorHOADONGTGT.fr3")}))
        << "the sale's row comes back, the user's own stays alone";
    // With the user's row gone, the next run gives type 37 the shipped invoice again and the list
    // is as at the start.
    Exec(QStringLiteral("DELETE FROM tblreport WHERE TRANSTYPE_ID = 37 AND NAME = 'Hóa đơn của tôi'"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.6"))) << lastMessage(rec);
    EXPECT_EQ(column(rows), added);
}

// The template's account categories take the statement groups the reports find revenue (4), the
// cost of goods sold (5), expenses (6) and the year's closing (7) by; a category the user renamed
// or grouped otherwise keeps what he gave it, and a second run changes nothing.
TEST_F(UpgradeLaterSteps, TheTemplatesCategoriesTakeTheirStatementGroups)
{
    // Each value is a category and the group it belongs to, such as "17 5" for category 17 in
    // group 5.
    const QString categories = QStringLiteral("SELECT CONCAT(ID, ' ', ACCOUNTCAT_QD_ID) FROM tblaccountcat "
                                              "WHERE ID IN (3, 4, 5, 6, 8, 9, 10, 17, 20, 22, 26, 27, 28) ORDER BY ID");
    const QStringList grouped{"3 3", "4 4", "5 7", "6 6", "8 1", "9 2", "10 1", "17 5", "20 4", "22 4", "26 1", "27 1", "28 2"};
    const QString groups = QStringLiteral("SELECT CONCAT(ID, ' ', NAME) FROM tblaccountcat_qd ORDER BY ID");
    const QStringList named{"1 Tài sản", "2 Nợ phải trả", "3 Vốn chủ sở hữu", "4 Doanh thu", "5 Giá vốn", "6 Chi phí",
                            "7 Xác định kết quả"};
    EXPECT_EQ(column(categories), grouped);
    EXPECT_EQ(column(groups), named);

    // A company made before: every category in the one group, revenue renamed by its user, the
    // cost of goods sold put in a group of his own.
    Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 1; DELETE FROM tblaccountcat_qd WHERE ID > 1;"
                        "UPDATE tblaccountcat_qd SET NAME = 'Theo chế độ kế toán doanh nghiệp' WHERE ID = 1;"
                        "UPDATE tblaccountcat SET NAME = 'Doanh thu bán lẻ' WHERE ID = 4;"
                        "UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 3 WHERE ID = 17"));
    // The first run does the work and the second has to leave it as it is. Category 4 stays in
    // group 1 because its name was changed, and 17 in group 3 because it had been moved out of
    // group 1. The others, with their shipped names and still in group 1, go to their own groups.
    for (int run = 1; run <= 2; ++run) {
        ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.7"))) << lastMessage(rec);
        EXPECT_EQ(column(categories), (QStringList{"3 3", "4 1", "5 7", "6 6", "8 1", "9 2", "10 1", "17 3", "20 4", "22 4",
                                                   "26 1", "27 1", "28 2"}))
            << "run " << run;
        // Groups 2 to 7, deleted above, are back, and group 1 has exchanged its old name for 'Tài
        // sản'.
        EXPECT_EQ(column(groups), named) << "run " << run;
    }
    // With the shipped name and group 1 given back, nothing marks the two categories as the user's
    // any more, so the step moves 4 to group 4 and 17 to group 5. That also restores the clean
    // state.
    Exec(QStringLiteral("UPDATE tblaccountcat SET NAME = 'Doanh thu' WHERE ID = 4;"
                        "UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 1 WHERE ID = 17"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.7"))) << lastMessage(rec);
    EXPECT_EQ(column(categories), grouped);
}

// The conversions by item: an INACTIVE mark (0 by default), a unique code, and a key to their
// conversion. A company made before holds a row naming a conversion since deleted and two rows of
// one code: the first keeps its code, the row naming nothing names no conversion, and then the
// keys refuse both again; a second run changes nothing.
TEST_F(UpgradeLaterSteps, TheConversionsByItemTakeTheirKeys)
{
    // NON_UNIQUE is 0 for an index that refuses duplicates. BINARY sorts the names by their bytes,
    // so the order does not hang on the collation.
    const QString keys = QStringLiteral("SELECT CONCAT(INDEX_NAME, ' ', NON_UNIQUE, ' ', COLUMN_NAME) FROM information_schema.STATISTICS "
                                        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tblunitcalcitem' ORDER BY BINARY INDEX_NAME");
    const QStringList made{"CODE 0 CODE", "FK_tblunitcalc_tblinventory_ID 1 ITEM_ID",
                           "FK_tblunitcalcitem_tblunitcalc_ID 1 UNITCALC_ID", "ID 0 ID", "PRIMARY 0 ID"};
    // Read from the foreign key itself, as the index of the same name would exist without it. A
    // conversion in use cannot be deleted, and a change of its number is passed on.
    const QString reference = QStringLiteral("SELECT CONCAT(REFERENCED_TABLE_NAME, ' ', DELETE_RULE, ' ', UPDATE_RULE) "
                                             "FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE() "
                                             "AND CONSTRAINT_NAME = 'FK_tblunitcalcitem_tblunitcalc_ID'");
    EXPECT_EQ(column(keys), made);
    EXPECT_EQ(column(reference), QStringList{QStringLiteral("tblunitcalc RESTRICT CASCADE")});

    // Goes back to the table as it was before the step. The foreign key is dropped together with
    // its index, since the server does not let go of an index that a key still needs.
    Exec(QStringLiteral("ALTER TABLE tblunitcalcitem DROP FOREIGN KEY FK_tblunitcalcitem_tblunitcalc_ID, "
                        "DROP INDEX FK_tblunitcalcitem_tblunitcalc_ID, DROP INDEX FK_tblunitcalc_tblinventory_ID, "
                        "DROP INDEX CODE, DROP INDEX ID, DROP COLUMN INACTIVE"));
    const int conversion = 9001;
    Exec(QStringLiteral("INSERT INTO tblunit (ID, NAME) VALUES (9001, 'Lon'); "
                        "INSERT INTO tblunitcalc (ID, NAME, UNIT_ID, RATE, UNIT2_ID) VALUES (9001, 'Thùng', 9001, 24, 9001)"));
    // Possible only with the keys gone: 9002 repeats the code of 9001, and 9003 names conversion
    // 987654, which does not exist.
    Exec(QStringLiteral("INSERT INTO tblunitcalcitem (ID, CODE, NAME, UNITCALC_ID) VALUES "
                        "(9001, 'QD1', 'Thùng 24', %1), (9002, 'QD1', 'Thùng 12', %1), (9003, 'QD2', 'Lốc 6', 987654)")
             .arg(conversion));
    // The comparison gives 1 for a row that names the conversion made above and NULL, shown as
    // "-", for one that names none.
    const QString rows = QStringLiteral("SELECT CONCAT(ID, ' ', IFNULL(CODE, '-'), ' ', IFNULL(UNITCALC_ID = %1, '-'), ' ', "
                                        "IFNULL(INACTIVE, '-')) FROM tblunitcalcitem WHERE ID > 9000 ORDER BY ID")
                             .arg(conversion);
    for (int run = 1; run <= 2; ++run) {
        ASSERT_TRUE(rerunStep(QStringLiteral("1.1.5.8"))) << lastMessage(rec);
        EXPECT_EQ(column(keys), made) << "run " << run;
        // 9001 keeps its code as the first of the two, while 9002 loses the code but not its
        // conversion. With 9003 it is the other way round. INACTIVE is 0 on all three, although
        // they were entered while the column was missing.
        EXPECT_EQ(column(rows), (QStringList{"9001 QD1 1 0", "9002 - 1 0", "9003 QD2 - 0"})) << "run " << run;
    }
    // Code QD1 still belongs to 9001, so the unique index has to refuse it.
    EXPECT_THROW(Exec(QStringLiteral("UPDATE tblunitcalcitem SET CODE = 'QD1' WHERE ID = 9003")), std::exception);
    // The number that could be entered without the foreign key is now turned away.
    EXPECT_THROW(Exec(QStringLiteral("UPDATE tblunitcalcitem SET UNITCALC_ID = 987654 WHERE ID = 9003")), std::exception);
    // Items first, then the conversion they name, then its unit: the restored keys would refuse
    // the opposite order.
    Exec(QStringLiteral("DELETE FROM tblunitcalcitem WHERE ID > 9000; DELETE FROM tblunitcalc WHERE ID = 9001; DELETE FROM tblunit WHERE ID = 9001"));
}

TEST_F(UpgradeLaterSteps, ACompanyWithoutAYearLengthGetsTwelveMonths)
{
    // The column is made to accept NULL so that a company without a year length can be entered.
    // The one with 6 shows that a length already given is not overwritten.
    Exec(QStringLiteral("ALTER TABLE tblcompany MODIFY PERIODS INT(11) DEFAULT NULL; "
                        "INSERT INTO tblcompany (ID, NAME, PERIODS) VALUES (9501, 'Không rõ', NULL), (9502, 'Sáu tháng', 6)"));
    ASSERT_TRUE(rerunStep(QStringLiteral("1.1.4.0"))) << lastMessage(rec);
    EXPECT_EQ(column(QStringLiteral("SELECT PERIODS FROM tblcompany WHERE ID IN (9501, 9502) ORDER BY ID")), (QStringList{"12", "6"}));
    Exec(QStringLiteral("DELETE FROM tblcompany WHERE ID >= 9501"));
}
