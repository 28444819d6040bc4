-- Barcodes refer to goods by number: the table is emptied and the goods column loses its text type.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

DELETE FROM tblbarcode;

ALTER TABLE tblbarcode
  MODIFY ITEM_ID INT(11);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
