-- The driver of a vehicle; the discount on one unit of a line.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @if-fk tblvehicle FK_tblvehicle_tblemployee_ID
ALTER TABLE tblvehicle
  DROP FOREIGN KEY FK_tblvehicle_tblemployee_ID;

-- @unless-fk tblvehicle FK_tblvehicle_tblemployee_ID
ALTER TABLE tblvehicle
  ADD CONSTRAINT FK_tblvehicle_tblemployee_ID FOREIGN KEY (EMPLOYEE_ID) REFERENCES tblemployee (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-column tblstockreceive DISCOUNTUNIT
ALTER TABLE tblstockreceive
  ADD COLUMN `DISCOUNTUNIT` DECIMAL(30, 9) DEFAULT 0.000000000;

-- @unless-column tbljournaldetails DISCOUNTUNIT
ALTER TABLE tbljournaldetails
  ADD COLUMN `DISCOUNTUNIT` DECIMAL(30, 9) DEFAULT 0.000000000;

-- @unless-column tblorderdetails DISCOUNTUNIT
ALTER TABLE tblorderdetails
  ADD COLUMN `DISCOUNTUNIT` DECIMAL(30, 9) DEFAULT 0.000000000;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
