// The data scripts that rewrite the command, menu, report and grid rows: each one, run on a
// database at the version before the rewrite, stores exactly the rows it gives (texts with their
// trailing blanks, diacritics and backslashes), as many as the layouts call for, and the rows
// refer to one another consistently.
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
        TQorDBInfo info;
        UpgradeRecorder rec;
        ASSERT_TRUE(ReadDBInfo(*cnn, QorAppCode(), 0, info));
        ASSERT_TRUE(UpgradeDatabase(*cnn, info, QorUpgradeSteps(), QStringLiteral("1.1.2.1")));
        for (const QString table : {"tblcommands", "tblpanelcat", "tblpanel", "tblreport", "tblinvoicecolumns", "tbltranstypecolumns"})
            cnn->ExecuteDirect(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; DELETE FROM %1; SET FOREIGN_KEY_CHECKS = 1").arg(table));
        for (const RowData &data : kRowData)
            cnn->ExecuteDirect(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; ") + scriptOf(data) + QStringLiteral(" SET FOREIGN_KEY_CHECKS = 1"));
    }

    static QList<QStringList> stored(const QString &ASQL)
    {
        QList<QStringList> rows;
        auto ds = Admin().Query(ASQL);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList row;
            for (int i = 0; i < ds->FieldCount(); ++i)
                row.append(ds->Fields(i).IsNull() ? QStringLiteral("\\N") : ds->Fields(i).AsString());
            rows.append(row);
        }
        return rows;
    }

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
        for (const QStringList &row : rows)
            actual.append(row.join(QLatin1Char('|')));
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
