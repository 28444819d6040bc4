// Every list text of the dispatcher and of the catalog list set-up runs on a database made from
// the template; where a list computes something (balances of the year, the opening balances of
// the period, what a project account was paid earlier) the rows are checked against figures
// worked out by hand.
#include "MainWindowFixture.h"

#include "db/QorDatabase.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandDispatcher.h"
#include "shell/QorCommandTables.h"
#include "shell/QorSessionInfo.h"

#include <memory>

using namespace shelltest;

namespace {

// Builds the list texts the shell uses and runs them against the fixture's database. A command
// number and a card kind go through listOf, which returns the finished TQorCardDetails, while
// voucher lists come straight from TransListOfCommand; rowsOf then executes the SQL and hands the
// rows back as maps. The tests share the connection and the global session, so each signs in the
// administrator first, and those that depend on the working year set it before asking for a list.
// Tests that insert rows use fixed IDs and delete them again at their end.
class CommandSqlTest : public MainWindowFixture
{
protected:
    // The rows of the text: each row's values by column name.
    QList<QVariantMap> rowsOf(const QString &ASQL)
    {
        std::unique_ptr<TQorQuery> rows;
        cnn->Execute(ASQL, nullptr, &rows);
        QList<QVariantMap> out;
        // When no result set comes back the caller gets an empty list, so tests check the size
        // before they index a row.
        if (!rows)
            return out;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            QVariantMap row;
            // The map is keyed by name, so two columns with the same name would share one entry.
            for (const QString &name : rows->FieldNames())
                row.insert(name, rows->FieldByName(name).Value());
            out << row;
        }
        return out;
    }

    // The list set-up of a command, as the main window's list asks for it.
    TQorCardDetails listOf(int ACommandID, TQorCardType AKind, bool AForLookup)
    {
        TQorCommandInfo command;
        command.ID = command.COMMAND_ID = ACommandID;
        TQorCardDetails D = CommandCardDetails(command);
        // The kind has to be in place before the set-up call, which fills D in place according to
        // both the command and the kind. The call's result is dropped here;
        // ListsOfTheirOwnNameTheirTableCaptionAndKeys checks it.
        D.CardType = AKind;
        SetupCardListDetails(cnn.get(), D, AForLookup);
        return D;
    }
};

TEST_F(CommandSqlTest, EveryListTextRuns)
{
    signInAdministrator();
    SessionInfo[lrPeriodYear] = 2025;
    QStringList texts;
    // The sweep asks both tables about each number and skips those neither knows. A catalog
    // command such as 22 adds two texts, one for the main window's list and one for a lookup.
    for (int command = 1; command <= 260; ++command) {
        TQorTransList list;
        if (TransListOfCommand(command, 1, list))
            texts << list.SQL;
        TQorCardType kind = ctUnknown;
        if (CardTypeOfCommand(command, kind)) {
            for (bool forLookup : {false, true})
                texts << listOf(command, kind, forLookup).SQL;
        }
    }
    // The commands with lists of their own that no catalog command reaches.
    for (int command : {37, 116, 145, 146, 10, 216, 167})
        texts << listOf(command, command == 216 ? ctContractCat : ctUnknown, true).SQL;
    // Command 238 has no catalog kind, so the loop above adds no catalog text for it; the panel
    // query is written out here instead.
    texts << QStringLiteral("SELECT ID,NAME, TITLE, FILE, OPTION_ID FROM tblpanel WHERE tblpanel.COMMAND_ID = 238");
    // Lists without SQL leave empty strings, which are not statements to run. Many commands also
    // share a text, as 69 to 72 do, and running it once is enough.
    texts.removeAll(QString());
    texts.removeDuplicates();
    // Without a lower bound the test would pass even if the tables yielded nothing, because the
    // loop below would have nothing to run.
    EXPECT_GT(texts.size(), 30);
    // Only an exception fails a text; how many rows it returns does not matter. EXPECT lets the
    // loop go on, so one run reports every text that breaks.
    for (const QString &text : texts)
        EXPECT_NO_THROW(rowsOf(text)) << text.toStdString();
}

// Command 235 lists the production products, and the construction module's bid packages use the
// same number for their own table: a bid package's lookup keeps its table, text and code column
// (given the products' text it found no chosen package and left its box empty).
TEST_F(CommandSqlTest, ABidPackageLookupKeepsItsOwnListBesideTheProductsList)
{
    signInAdministrator();
    const QString bidsSql = QStringLiteral("SELECT ID, MA_CT AS CODE FROM dmct ORDER BY MA_CT");
    TQorCommandInfo command;
    command.ID = command.COMMAND_ID = 235;
    TQorCardDetails bids = CommandCardDetails(command);
    bids.CardType = ctUnknown;
    // Table, text and code column are filled in before the set-up call, which must leave them
    // alone for a ctUnknown kind. listOf cannot be used because it offers no way to preset them.
    bids.TABLENAME = QStringLiteral("dmct");
    bids.SQL = bidsSql;
    bids.FIELD_CODE_NAME = QStringLiteral("MA_CT");
    SetupCardListDetails(cnn.get(), bids, true);
    EXPECT_EQ(bids.TABLENAME, QStringLiteral("dmct"));
    EXPECT_EQ(bids.SQL, bidsSql);
    EXPECT_EQ(bids.FIELD_CODE_NAME, QStringLiteral("MA_CT"));

    // The same command number with the products' kind must still get the products' text, so the
    // kind is what separates the two lists. The two spaces after FROM are part of the text being
    // matched.
    const TQorCardDetails products = listOf(235, ctPlanProduct, true);
    EXPECT_TRUE(products.SQL.contains(QStringLiteral("FROM  tbl_pl_product"))) << products.SQL.toStdString();
    EXPECT_EQ(products.FIELD_CODE_NAME, QStringLiteral("CODE"));
}

// The main window's account list and an account lookup both show each account's balance; the
// lookup's list hides none of its columns.
TEST_F(CommandSqlTest, TheAccountListAndItsLookupShowBalances)
{
    signInAdministrator();
    const TQorCardDetails main = listOf(9, ctAccount, false);
    EXPECT_EQ(main.ListHiddenColIndexes, QStringLiteral("6,7,8"));
    EXPECT_TRUE(main.SQL.contains(QStringLiteral("BALANCE")));
    EXPECT_TRUE(main.CardColumns.isEmpty());
    EXPECT_EQ(main.RightDetails.VIEW, true);
    EXPECT_EQ(main.CommandInfo.COMMAND_ID, 9);

    const TQorCardDetails lookup = listOf(9, ctAccount, true);
    EXPECT_TRUE(lookup.SQL.contains(QStringLiteral(") AS BALANCE"))) << lookup.SQL.toStdString();
    EXPECT_TRUE(lookup.ListHiddenColIndexes.isEmpty());
    EXPECT_EQ(lookup.FIELD_ID_NAME, QStringLiteral("a.ID"));
    const auto rows = rowsOf(lookup.SQL);
    // Has to stop the test when there are no rows, since first() needs a non-empty list.
    ASSERT_FALSE(rows.isEmpty()) << "the template has a chart of accounts";
    EXPECT_TRUE(rows.first().contains(QStringLiteral("CAT")));
}

TEST_F(CommandSqlTest, BankAccountsShowTheBalanceOfTheWorkingYear)
{
    signInAdministrator();
    // Two yearly balances for one account: with 2025 as the working year the list must show 250.5,
    // not 100 and not the sum 350.5. A join that ignored the year could also return the account
    // twice, which the row count catches.
    Exec(QStringLiteral("INSERT INTO tblbankaccount (ID, CODE, NAME) VALUES (7701, 'TK-01', 'Tài khoản Vietcombank');"
                        "INSERT INTO tblbankaccountbalance (BANKACCOUNT_ID, BILLDATE, BALANCE) VALUES"
                        " (7701, '2024-01-01', 100), (7701, '2025-01-01', 250.5)"));
    SessionInfo[lrPeriodYear] = 2025;
    const TQorCardDetails D = listOf(3, ctBankAccount, false);
    EXPECT_EQ(D.FIELD_ID_NAME, QStringLiteral("c.ID"));
    const auto rows = rowsOf(D.SQL);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("NAME")).toString(), QStringLiteral("Tài khoản Vietcombank"));
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("BALANCE")).toDouble(), 250.5);
    Exec(QStringLiteral("DELETE FROM tblbankaccountbalance WHERE BANKACCOUNT_ID = 7701;"
                        "DELETE FROM tblbankaccount WHERE ID = 7701"));
}

TEST_F(CommandSqlTest, OpeningBalanceCommandsListThePeriodsOpeningVouchers)
{
    signInAdministrator();
    // Only TD-1 has both period 1 and type 9. TD-2 differs by period and KK-1 by type, so each
    // filter has a row it must reject.
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, NAME, PERIOD_ID, TRANSTYPE_ID) VALUES"
                        " (8801, 'TD-1', 'Tồn đầu kỳ này', 1, 9), (8802, 'TD-2', 'Tồn đầu kỳ khác', 2, 9),"
                        " (8803, 'KK-1', 'Kiểm kho', 1, 16)"));
    QString first;
    for (int command : {69, 70, 71, 72}) {
        TQorTransList list;
        ASSERT_TRUE(TransListOfCommand(command, 1, list));
        EXPECT_EQ(list.Caption, QStringLiteral("TỒN ĐẦU CÁC ĐỐI TƯỢNG"));
        if (first.isEmpty())
            first = list.SQL;
        // The four commands differ in the kind of object they open, yet must share one list text;
        // the first command's text is the reference.
        EXPECT_EQ(list.SQL, first) << command;
    }
    const auto rows = rowsOf(first);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("CODE")).toString(), QStringLiteral("TD-1"));
    TQorTransList count;
    // Command 74 reads the same table for type 16, so of the three vouchers it must find only
    // KK-1.
    ASSERT_TRUE(TransListOfCommand(74, 1, count));
    const auto counted = rowsOf(count.SQL);
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted[0].value(QStringLiteral("CODE")).toString(), QStringLiteral("KK-1"));
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID IN (8801, 8802, 8803)"));
}

TEST_F(CommandSqlTest, CapitalPaymentsShowTheirLinesAndWhatTheAccountWasPaidEarlierInTheYear)
{
    signInAdministrator();
    SessionInfo[lrPeriodYear] = 2025;
    Exec(QStringLiteral(
        "INSERT INTO tblproject (ID, CODE, NAME) VALUES (9901, 'DA1', 'Dự án cầu');"
        "INSERT INTO tblprojectaccount (ID, CODE, PROJECT_ID) VALUES (9901, 'TKDA1', 9901);"
        "INSERT INTO tblcapitalpayment (ID, CODE, NAME, BILLDATE, PROJECTACCOUNTCODE, DISBURSE_ID, AMOUNT) VALUES"
        " (9901, 'C1', 'Tạm ứng', '2025-01-10', 'TKDA1', 1, 100),"
        " (9902, 'C2', 'Thanh toán', '2025-02-10', 'TKDA1', 2, 200),"
        " (9903, 'C3', 'Năm trước', '2024-12-10', 'TKDA1', 2, 70),"
        " (9904, 'C4', 'Thanh toán', '2025-03-10', 'TKDA1', 2, 30);"
        "INSERT INTO tblcapitalpaymentdetails (CAPITALPAYMENT_ID, AMOUNT, RECOVERYOFADVANCE) VALUES"
        " (9902, 120, 40), (9902, 80, 0)"));
    const TQorCardDetails D = listOf(7, ctCapitalPayment, false);
    EXPECT_EQ(D.FIELD_ID_NAME, QStringLiteral("cp1.ID"));
    QHash<QString, QVariantMap> byCode;
    for (const QVariantMap &row : rowsOf(D.SQL))
        byCode.insert(row.value(QStringLiteral("CODE")).toString(), row);
    // All four payments are listed, C3 of 2024 included: the working year limits the earlier-paid
    // sum, not the rows.
    ASSERT_EQ(byCode.size(), 4);
    // Earlier in 2025: nothing before C1; C1 before C2; C1 and C2 before C4. C3 is of 2024.
    EXPECT_TRUE(byCode[QStringLiteral("C1")].value(QStringLiteral("LKVTT")).isNull());
    EXPECT_DOUBLE_EQ(byCode[QStringLiteral("C2")].value(QStringLiteral("LKVTT")).toDouble(), 100);
    // 100 of C1 plus 200 of C2. Counting C3 would give 370, and counting C4's own 30 would give
    // 330.
    EXPECT_DOUBLE_EQ(byCode[QStringLiteral("C4")].value(QStringLiteral("LKVTT")).toDouble(), 300);
    const QVariantMap c2 = byCode[QStringLiteral("C2")];
    // Sums over the two lines of C2: 120 + 80 = 200 here, and 40 + 0 = 40 for the recovered
    // advance below.
    EXPECT_DOUBLE_EQ(c2.value(QStringLiteral("DVTH")).toDouble(), 200);
    EXPECT_DOUBLE_EQ(c2.value(QStringLiteral("THTU")).toDouble(), 40);
    EXPECT_EQ(c2.value(QStringLiteral("PJNAME")).toString(), QStringLiteral("Dự án cầu"));
    EXPECT_DOUBLE_EQ(byCode[QStringLiteral("C1")].value(QStringLiteral("DUTU")).toDouble(), 100);
    // Checks that the columns are present, whatever their values; a null value would still count.
    for (const char *column : {"ID", "BILLDATE", "NAME", "LOAITT", "AMOUNT"})
        EXPECT_TRUE(c2.contains(QString::fromLatin1(column))) << column;
    // Dependent rows go first: lines before payments, and the account before its project.
    Exec(QStringLiteral("DELETE FROM tblcapitalpaymentdetails WHERE CAPITALPAYMENT_ID BETWEEN 9901 AND 9904;"
                        "DELETE FROM tblcapitalpayment WHERE ID BETWEEN 9901 AND 9904;"
                        "DELETE FROM tblprojectaccount WHERE ID = 9901; DELETE FROM tblproject WHERE ID = 9901"));
}

TEST_F(CommandSqlTest, ListsOfTheirOwnNameTheirTableCaptionAndKeys)
{
    signInAdministrator();
    struct Case
    {
        int command;
        TQorCardType kind;
        const char *table;
        // UTF-16 because the captions hold Vietnamese letters that Latin-1 cannot carry.
        const char16_t *caption;
        const char *idField;
        // The expected result of SetupCardListDetails: true where it supplies the command's own
        // list, false for the customers (22).
        bool own;
    };
    const Case cases[] = {
        {37, ctTaxCat, "tbltaxcat", u"DANH MỤC NHÓM THUẾ", "sv.ID", true},
        {116, ctUnknown, "tblmaker", u"DANH MỤC NHÀ SẢN XUẤT", "ID", true},
        {145, ctUnknown, "tblservicecat", u"DANH MỤC NHÓM DỊCH VỤ, CHI PHÍ", "sv.ID", true},
        {146, ctUnknown, "tblservice", u"DANH MỤC DỊCH VỤ, CHI PHÍ", "sv.ID", true},
        {10, ctTax, "tbltax", u"DANH MỤC THUẾ", "t.ID", true},
        {216, ctContractCat, "tblcontractcat", nullptr, "ID", true},
        {167, ctUnknown, "tblorderheader", nullptr, nullptr, true},
        {22, ctCustomer, nullptr, nullptr, nullptr, false},
    };
    for (const Case &c : cases) {
        TQorCommandInfo command;
        command.ID = command.COMMAND_ID = c.command;
        TQorCardDetails D = CommandCardDetails(command);
        D.CardType = c.kind;
        EXPECT_EQ(SetupCardListDetails(cnn.get(), D, false), c.own) << c.command;
        // A null entry means the case makes no claim about that field. Converting it would give an
        // empty string and wrongly demand an empty value.
        if (c.table) {
            EXPECT_EQ(D.TABLENAME, QString::fromLatin1(c.table)) << c.command;
        }
        if (c.caption) {
            EXPECT_EQ(D.CardListCaption, QString::fromUtf16(c.caption)) << c.command;
        }
        if (c.idField) {
            EXPECT_EQ(D.FIELD_ID_NAME, QString::fromLatin1(c.idField)) << c.command;
        }
        // Holds for every case, including 22, where the set-up returns false: the signed-in user
        // must be in the details either way.
        EXPECT_EQ(D.UserDetails.UserID, UserDetails.UserID);
    }
}

} // namespace
