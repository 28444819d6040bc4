-- Batch numbers once more; cost items go with their goods; the maker's code of a goods.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

ALTER TABLE tblstockreceive
  MODIFY `PACKAGE` VARCHAR(125) DEFAULT NULL;

ALTER TABLE tblorderdetails
  MODIFY `PACKAGE` VARCHAR(125) DEFAULT NULL;

-- @if-fk tblcositems FK_tblcositems_tblinventory_ID
ALTER TABLE tblcositems
  DROP FOREIGN KEY FK_tblcositems_tblinventory_ID;

-- @unless-fk tblcositems FK_tblcositems_tblinventory_ID
ALTER TABLE tblcositems
  ADD CONSTRAINT FK_tblcositems_tblinventory_ID FOREIGN KEY (ITEM_ID) REFERENCES tblinventory (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @unless-column tblinventory CODEMAKER
ALTER TABLE tblinventory
  ADD COLUMN `CODEMAKER` VARCHAR(125) DEFAULT NULL;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
