-- The import tax amount of voucher and order lines under its right name. (The audit columns of
-- the catalogs follow in the same step.)

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblstockreceive IMPORTTAXAMOUNT
ALTER TABLE tblstockreceive
  CHANGE COLUMN IMPORTAXAMOUNT IMPORTTAXAMOUNT DECIMAL(30, 4) DEFAULT 0.0000;

-- @unless-column tblorderdetails IMPORTTAXAMOUNT
ALTER TABLE tblorderdetails
  CHANGE COLUMN IMPORTAXAMOUNT IMPORTTAXAMOUNT DECIMAL(30, 4) DEFAULT 0.0000;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
