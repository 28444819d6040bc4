// The rebuild of the goods' unit conversions: goods without units take their purchase unit, every
// goods whose units exist has its base conversion, each distinct conversion is kept once, and the
// rows are named and numbered by goods and rate, the links to them following.
#include "UpgradeRecorder.h"
#include "support/TemplateDatabase.h"

#include "db/QorDBUtils.h"
#include "db/QorRepairInventoryUnits.h"
#include "db/QorUpgrade.h"

#include <gtest/gtest.h>

using namespace qortest;

class RepairInventoryUnitsTest : public TemplateDatabase
{
protected:
    static void SetUpTestSuite()
    {
        TemplateDatabase::SetUpTestSuite();
        // The version whose conversions carry their number (INDEX).
        StartAtVersion(QStringLiteral("1.1.2.2"));
    }

    void SetUp() override
    {
        cnn = OpenConnection();
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; DELETE FROM tblunitcalcitem; DELETE FROM tblunitcalc; "
                             "DELETE FROM tblinventory; DELETE FROM tblunit"));
        Exec(QStringLiteral("INSERT INTO tblunit (ID, NAME) VALUES (1, 'Cái'), (2, 'Thùng'), (3, 'Hộp')"));
        // A has both units; B has none yet (its purchase unit is 3); C's second unit is missing.
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, NAME, CODE, PURCHASEUNIT_ID, UNIT_ID, UNIT2_ID) VALUES "
                             "(9003, 'C', 'C', 1, 1, 99), (9001, 'A', 'A', 1, 1, 2), (9002, 'B', 'B', 3, NULL, NULL)"));
        // Out of order, with gaps: 40 repeats 7, 22 is A's base conversion already, 15 has a code.
        Exec(QStringLiteral("INSERT INTO tblunitcalc (ID, CODE, NAME, UNIT_ID, RATE, UNIT2_ID, ITEM_ID, NOTE, INACTIVE, `INDEX`) VALUES "
                             "(40, NULL, 'x', 1, 12, 2, 9001, NULL, 0, 9), (3, NULL, 'y', 1, 10, 99, 9003, NULL, 0, 1), "
                             "(15, 'H', 'z', 3, 0.5, 1, 9001, NULL, 0, 4), (7, NULL, 'x', 1, 12, 2, 9001, NULL, 0, 2), "
                             "(22, NULL, 'b', 1, 1, 1, 9001, NULL, 0, 1)"));
        Exec(QStringLiteral("INSERT INTO tblunitcalcitem (ID, NAME, ITEM_ID, UNITCALC_ID) VALUES "
                             "(1, 'copy', 9001, 40), (2, 'coded', 9001, 15), (3, 'lost', 9001, 500)"));
        Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
    }

    static QStringList rows(const QString &sql)
    {
        QStringList result;
        auto ds = Admin().Query(sql);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList row;
            for (int i = 0; i < ds->FieldCount(); ++i)
                row.append(ds->Fields(i).IsNull() ? QStringLiteral("NULL") : ds->Fields(i).AsString());
            result.append(row.join(QLatin1Char('|')));
        }
        return result;
    }

    std::unique_ptr<TQorConnection> cnn;
};

TEST_F(RepairInventoryUnitsTest, KeepsEachConversionOnceNamedAndNumberedByGoodsAndRate)
{
    const QString conversions = QStringLiteral(
        "SELECT ID, ITEM_ID, `INDEX`, CODE, UNIT_ID, UNIT2_ID, RATE, NAME, NOTE FROM tblunitcalc ORDER BY ID");
    const QStringList expected{
        QStringLiteral("1|9001|1|H|3|1|0.5000|0.50\tHộp = 1 Cái|NULL"),
        QStringLiteral("2|9001|2|NULL|1|1|1.0000|1.00\tCái = 1 Cái|NULL"),
        QStringLiteral("3|9001|3|NULL|1|2|12.0000|12.00\tCái = 1 Thùng|NULL"),
        QStringLiteral("4|9002|1|NULL|3|3|1.0000|1.00\tHộp = 1 Hộp|NULL"),
        // Its second unit is missing: kept, unnamed, marked.
        QStringLiteral("5|9003|1|NULL|1|99|10.0000||1"),
    };
    ASSERT_TRUE(RepairInventoryUnits(*cnn));
    EXPECT_EQ(rows(conversions), expected);
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, UNIT_ID, UNIT2_ID FROM tblinventory ORDER BY ID")),
              (QStringList{QStringLiteral("9001|1|2"), QStringLiteral("9002|3|3"), QStringLiteral("9003|1|99")}));
    // The links follow their conversion: from the repeated row to the one kept, then to its new
    // number; a link to no conversion is left as it was.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, UNITCALC_ID FROM tblunitcalcitem ORDER BY ID")),
              (QStringList{QStringLiteral("1|3"), QStringLiteral("2|1"), QStringLiteral("3|500")}));

    ASSERT_TRUE(RepairInventoryUnits(*cnn)) << "a second run";
    EXPECT_EQ(rows(conversions), expected);
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, UNITCALC_ID FROM tblunitcalcitem ORDER BY ID")),
              (QStringList{QStringLiteral("1|3"), QStringLiteral("2|1"), QStringLiteral("3|500")}));
}

TEST_F(RepairInventoryUnitsTest, AnErrorReachesTheCaller)
{
    Exec(QStringLiteral("ALTER TABLE tblunitcalc CHANGE `INDEX` `INDEX_OLD` INT(11) DEFAULT NULL"));
    EXPECT_ANY_THROW(RepairInventoryUnits(*cnn));
    Exec(QStringLiteral("ALTER TABLE tblunitcalc CHANGE `INDEX_OLD` `INDEX` INT(11) DEFAULT NULL"));
}
