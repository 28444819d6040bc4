#include "db/QorRepairInventoryUnits.h"

namespace {

// Goods without units take their purchase unit.
const QString kGoodsUnits = QStringLiteral(
    "UPDATE tblinventory SET UNIT_ID = PURCHASEUNIT_ID WHERE UNIT_ID IS NULL;"
    "UPDATE tblinventory SET  UNIT2_ID = PURCHASEUNIT_ID WHERE UNIT2_ID IS NULL;");

// The conversions are made unique in place rather than through copies, so that a conversion
// with a code (a unique key) survives and the rows that name a conversion can follow it; the
// foreign-key checks are off, so nothing cascades on its own. The links take their new numbers
// first; the rows then pass through numbers above every stored one (which keeps their order), so
// that no two rows ever hold the same ID on the way.
const QString kConversions = QStringLiteral(R"SQL(
/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

INSERT INTO tblunitcalc (ID, CODE, NAME, UNIT_ID, RATE, UNIT2_ID, ITEM_ID, NOTE, INACTIVE, `INDEX`)
  SELECT NULL, NULL, CONCAT('1.00 ', CHAR(9 USING utf8), u.NAME, ' = 1 ', u.NAME), i.UNIT_ID, 1, i.UNIT_ID, i.ID, NULL, 0, 1
  FROM tblinventory i
    INNER JOIN tblunit u ON u.ID = i.UNIT_ID
    INNER JOIN tblunit u2 ON u2.ID = i.UNIT2_ID;

UPDATE tblunitcalcitem ci
  INNER JOIN (SELECT ID, FIRST_VALUE(ID) OVER (PARTITION BY CODE, UNIT_ID, RATE, UNIT2_ID, ITEM_ID, INACTIVE ORDER BY ID) AS KEPT_ID
              FROM tblunitcalc) k ON k.ID = ci.UNITCALC_ID
  SET ci.UNITCALC_ID = k.KEPT_ID;

DELETE c FROM tblunitcalc c
  INNER JOIN (SELECT ID, ROW_NUMBER() OVER (PARTITION BY CODE, UNIT_ID, RATE, UNIT2_ID, ITEM_ID, INACTIVE ORDER BY ID) AS COPY_NO
              FROM tblunitcalc) d ON d.ID = c.ID
  WHERE d.COPY_NO > 1;

UPDATE tblunitcalc c
  LEFT JOIN tblunit u ON u.ID = c.UNIT_ID
  LEFT JOIN tblunit u2 ON u2.ID = c.UNIT2_ID
  SET c.NOTE = IF(u.ID IS NULL OR u2.ID IS NULL, '1', NULL),
      c.NAME = IF(u.ID IS NULL OR u2.ID IS NULL, '',
                  CONCAT(CAST(ROUND(c.RATE, 2) AS CHAR), CHAR(9 USING utf8), u.NAME, ' = 1 ', u2.NAME));

UPDATE tblunitcalcitem ci
  INNER JOIN (SELECT ID, ROW_NUMBER() OVER (ORDER BY ITEM_ID, RATE, ID) AS NEW_ID FROM tblunitcalc) n ON n.ID = ci.UNITCALC_ID
  SET ci.UNITCALC_ID = n.NEW_ID;

SET @QOR_UNITCALC_SHIFT := (SELECT IFNULL(MAX(ID), 0) FROM tblunitcalc);

UPDATE tblunitcalc SET ID = ID + @QOR_UNITCALC_SHIFT;

UPDATE tblunitcalc c
  INNER JOIN (SELECT ID,
                     ROW_NUMBER() OVER (ORDER BY ITEM_ID, RATE, ID) AS NEW_ID,
                     ROW_NUMBER() OVER (PARTITION BY ITEM_ID ORDER BY RATE, ID) AS NEW_INDEX
              FROM tblunitcalc) n ON n.ID = c.ID
  SET c.ID = n.NEW_ID, c.`INDEX` = n.NEW_INDEX;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
)SQL");

} // namespace

bool RepairInventoryUnits(TQorConnection &AConnection)
{
    AConnection.ExecuteDirect(kGoodsUnits);
    AConnection.ExecuteDirect(kGoodsUnits + kConversions);
    return true;
}
