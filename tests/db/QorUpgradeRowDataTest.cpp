// The step that rewrites the command, menu, report and grid rows: run on a database at the version
// before it (after a run of it that failed at its very end), it stores exactly the rows its data
// files give (texts with their trailing blanks, diacritics and backslashes), as many as the
// layouts call for, the rows refer to one another consistently, and the rights rows keep their
// commands.
#include "support/SchemaManifest.h"
#include "support/SqlValueRows.h"
#include "support/TemplateDatabase.h"
#include "UpgradeRecorder.h"

#include "db/QorDBUtils.h"
#include "db/QorSchema.h"
#include "db/QorUpgrade.h"

#include <gtest/gtest.h>

using namespace qortest;

namespace {

struct RowData
{
    const char *Script; // under "upgrade/"
    const char *Table;
    int Count;
};

const RowData kRowData[] = {
    {"1.1.2.2-commands", "tblcommands", 206},
    {"1.1.2.2-panelcats", "tblpanelcat", 30},
    {"1.1.2.2-panels", "tblpanel", 231},
    {"1.1.2.2-reports", "tblreport", 167},
    {"1.1.2.2-gridcolumns", "tblinvoicecolumns", 148},
    {"1.1.2.2-gridcolumns-added", "tblinvoicecolumns", 6},
    {"1.1.2.2-gridvisibility", "tbltranstypecolumns", 237},
};

QString scriptOf(const RowData &AData)
{
    return SchemaScript(QStringLiteral("upgrade/%1.sql").arg(QLatin1String(AData.Script)));
}

} // namespace

class UpgradeRowData : public TemplateDatabase
{
protected:
    static void SetUpTestSuite()
    {
        TemplateDatabase::SetUpTestSuite();
        auto cnn = OpenConnection();
        UpgradeRecorder rec;
        StartAtVersion(QStringLiteral("1.1.2.1"));
        // Rights of a command that views but may not print, and of one that prints unseen.
        Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `PRINT`) "
                             "VALUES (12, 500, 1, 0), (12, 501, 0, 1)"));
        RightsBefore = stored(kRightsSQL);
        // Goods with a second unit, without one, and with one that does not exist; a conversion
        // left from before.
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
        Exec(QStringLiteral("INSERT INTO tblunit (ID, NAME) VALUES (2, 'Thùng')"));
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, NAME, CODE, UNIT_ID, UNIT2_ID) VALUES "
                             "(9001, 'A', 'A', 1, 2), (9002, 'B', 'B', 1, NULL), (9003, 'C', 'C', 1, 99)"));
        Exec(QStringLiteral("INSERT INTO tblunitcalc (CODE, NAME, UNIT_ID, RATE, UNIT2_ID, ITEM_ID) VALUES ('X', 'old', 1, 12, 2, 9001)"));
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));

        // The step does all its work and then fails: its table changes stay for the next run.
        TQorUpgradeSteps failing = QorUpgradeSteps();
        for (TQorUpgradeStep &step : failing)
            if (step.Version == QLatin1String("1.1.2.2"))
                step.Parts.push_back({QStringLiteral("SELECT * FROM tno_such_table"), uoeRaise});
        ASSERT_FALSE(upgradeTo(*cnn, failing, QStringLiteral("1.1.2.2")));
        ASSERT_TRUE(upgradeTo(*cnn, QorUpgradeSteps(), QStringLiteral("1.1.2.2")))
            << (rec.Messages.isEmpty() ? std::string() : rec.Messages.last().Text.toStdString());
    }

    static bool upgradeTo(TQorConnection &ACnn, const TQorUpgradeSteps &ASteps, const QString &ATarget)
    {
        TQorDBInfo info;
        EXPECT_TRUE(ReadDBInfo(ACnn, QorAppCode(), 0, info));
        return UpgradeDatabase(ACnn, info, ASteps, ATarget);
    }

    static inline const QString kRightsSQL = QStringLiteral(
        "SELECT ID, GROUP_ID, COMMAND_ID, `VIEW`, `INSERT`, `EDIT`, `DELETE`, `PRINT` FROM tblgroupfunction ORDER BY ID");
    static inline QList<QStringList> RightsBefore;

    static QList<QStringList> stored(const QString &ASQL) { return StoredRows(Admin(), ASQL); }

    static QStringList column(const QString &ASQL)
    {
        QStringList values;
        for (const QStringList &row : stored(ASQL))
            values.append(row.value(0));
        return values;
    }
};

TEST_F(UpgradeRowData, EachScriptStoresExactlyItsRows)
{
    for (const RowData &data : kRowData) {
        SCOPED_TRACE(data.Script);
        const QList<QStringList> given = SqlValueRows(scriptOf(data));
        EXPECT_EQ(given.size(), data.Count);
        QStringList ids;
        for (const QStringList &row : given)
            ids.append(row.value(0));
        const QList<QStringList> rows = stored(QStringLiteral("SELECT * FROM %1 WHERE ID IN (%2)")
                                                   .arg(QLatin1String(data.Table), ids.join(QLatin1Char(','))));
        QStringList expected, actual;
        for (const QStringList &row : given)
            expected.append(row.join(QLatin1Char('|')));
        // Columns a later script of the step adds are checked on their own.
        for (const QStringList &row : rows)
            actual.append(row.mid(0, given.value(0).size()).join(QLatin1Char('|')));
        expected.sort();
        actual.sort();
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(UpgradeRowData, TextsKeepTheirBlanksMarksAndBackslashes)
{
    for (const QString &file : column(QStringLiteral("SELECT FILE FROM tblreport WHERE FILE IS NOT NULL")))
        EXPECT_EQ(file.count(QLatin1Char('\\')), 1) << file.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT FILE FROM tblreport WHERE ID = 21")), QStringList{QStringLiteral("reports\\QorPHIEUXK.fr3")});
    EXPECT_EQ(column(QStringLiteral("SELECT NAME FROM tblcommands WHERE ID IN (193, 194) ORDER BY ID")),
              (QStringList{QStringLiteral("cmdInventBarcode "), QStringLiteral("cmdCardLocation ")}));
    EXPECT_EQ(column(QStringLiteral("SELECT NAME FROM tblreport WHERE ID = 2")), QStringList{QStringLiteral("Danh mục chi phí ")});
    EXPECT_EQ(column(QStringLiteral("SELECT DESCRIPTION FROM tblpanel WHERE ID = 118")), QStringList{QStringLiteral("`")});
    EXPECT_EQ(column(QStringLiteral("SELECT NAME FROM tblinvoicecolumns WHERE FORMTYPE_ID = 1 AND COLUMN_ID = 18")),
              QStringList{QStringLiteral("TK NỢ ")});
}

TEST_F(UpgradeRowData, RowsReferToCommandsThatExist)
{
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM tblpanel WHERE COMMAND_ID IS NOT NULL AND COMMAND_ID NOT IN (SELECT ID FROM tblcommands)")),
              QStringList());
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM tblreport WHERE COMMAND_ID IS NOT NULL AND COMMAND_ID NOT IN (SELECT ID FROM tblcommands)")),
              QStringList());
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM tblcommands WHERE INACTIVE = 1 ORDER BY ID")),
              (QStringList{QStringLiteral("7"), QStringLiteral("206")}));
}

TEST_F(UpgradeRowData, GridColumnsGoToTheAdministratorsAndStayEditable)
{
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM tbltranstypecolumns")), QStringList{QStringLiteral("237")});
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM tbltranstypecolumns WHERE NOT (GROUP_ID <=> 12) OR NOT (READONLY <=> 0)")),
              QStringList());
}

TEST_F(UpgradeRowData, RightsRowsAreKeptAndPrintFollowsView)
{
    QList<QStringList> expected = RightsBefore;
    for (QStringList &row : expected)
        row[7] = row[3];
    EXPECT_EQ(stored(kRightsSQL), expected);
    EXPECT_EQ(column(QStringLiteral("SELECT `PRINT` FROM tblgroupfunction WHERE COMMAND_ID IN (500, 501) ORDER BY COMMAND_ID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
}

// The conversion the firm entered between the two units of goods 9001 (12 to 1) stays as its
// base conversion, with its rate; goods 9002 gets the base conversion of its unit.
TEST_F(UpgradeRowData, EachGoodsGetsItsBaseConversionAndTheFirmsRatesStay)
{
    EXPECT_EQ(stored(QStringLiteral("SELECT ITEM_ID, NAME, UNIT_ID, RATE, UNIT2_ID, `INDEX`, CODE, NOTE, INACTIVE FROM tblunitcalc "
                                    "WHERE ITEM_ID >= 9001 ORDER BY ITEM_ID")),
              (QList<QStringList>{
                  {"9001", QStringLiteral("old"), "1", "12.0000", "2", "1", "X", "\\N", "0"},
                  {"9002", QStringLiteral("1.00 \tCái = 1 Cái"), "1", "1.0000", "1", "1", "\\N", "\\N", "0"},
              }));
    EXPECT_EQ(column(QStringLiteral("SELECT UNIT2_ID FROM tblinventory WHERE ID = 9002")), QStringList{QStringLiteral("1")});
}
