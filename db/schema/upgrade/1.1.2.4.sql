-- Vouchers and their stock lines keep the order they came from without a foreign key (a return
-- names a voucher there); batch numbers get longer.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @if-fk tblinvoiceheader FK_tblinvoiceheader_tblorderheader_ID
ALTER TABLE tblinvoiceheader
  DROP FOREIGN KEY FK_tblinvoiceheader_tblorderheader_ID;

-- @if-fk tblstockreceive FK_tblstockreceive_tblorderheader_ID
ALTER TABLE tblstockreceive
  DROP FOREIGN KEY FK_tblstockreceive_tblorderheader_ID;

ALTER TABLE tblstockreceive
  MODIFY `PACKAGE` VARCHAR(125) DEFAULT NULL;

ALTER TABLE tblorderdetails
  MODIFY `PACKAGE` VARCHAR(125) DEFAULT NULL;

ALTER TABLE tbljournaldetails
  MODIFY `PACKAGE` VARCHAR(125) DEFAULT NULL;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
