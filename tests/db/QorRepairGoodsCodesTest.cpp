// Goods without a code get the next free code; goods with one keep it.
#include "support/TemplateDatabase.h"

#include "db/QorRepairGoodsCodes.h"

#include <gtest/gtest.h>

using namespace qortest;

class RepairGoodsCodes_ : public TemplateDatabase
{
};

TEST_F(RepairGoodsCodes_, NullAndEmptyCodesGetFreeCodesAndOthersStay)
{
    ReloadBase();
    auto cnn = OpenConnection();
    // Emptied so that the counts below cover just the four goods inserted next.
    Exec(QStringLiteral("DELETE FROM tblinventory"));
    // Row 5 already holds a code of eight digits, the length expected of the new codes; the key
    // checks are off so that the category need not exist.
    Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; INSERT INTO tblinventory (ID, NAME, CODE, INVENTORYCAT_ID) VALUES "
                        "(9, 'a', NULL, 1), (4, 'b', '', 1), (7, 'c', 'HH00007', 1), (5, 'd', '00000002', 1); SET FOREIGN_KEY_CHECKS = 1"));
    ASSERT_TRUE(RepairGoodsCodes(*cnn));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CODE FROM tblinventory WHERE ID = 7")).toString(), QStringLiteral("HH00007"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CODE FROM tblinventory WHERE ID = 5")).toString(), QStringLiteral("00000002"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinventory WHERE CODE IS NULL OR CODE = ''")).toInt(), 0);
    // Four different codes for four goods: neither new code may repeat the other or one already in
    // use.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT CODE) FROM tblinventory")).toInt(), 4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MIN(LENGTH(CODE)) FROM tblinventory WHERE ID IN (4, 9)")).toInt(), 8);
}
