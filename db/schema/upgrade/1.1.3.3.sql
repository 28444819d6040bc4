-- Stock lines take the stores of their voucher again; wider person and department columns of
-- the issue-order grid; vehicles linked to companies and numbered by a rule of their own.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblcardcard VEHICLE_ID
ALTER TABLE tblcardcard
  ADD COLUMN `VEHICLE_ID` INT(11) DEFAULT NULL;

UPDATE tblstockreceive sr
  INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID
  SET sr.STOCK_ID = ih.STOCK_ID, sr.STOCKISSUE_ID = ih.STOCKISSUE_ID;

UPDATE tblinvoicecolumns SET WIDTH = 180 WHERE FORMTYPE_ID = 5 AND COLUMN_ID IN (12, 14);

INSERT IGNORE INTO tblcards (`ID`, `CODE`, `NAME`, `CODE_FIRSTSTR`, `CODE_COUNTCHARS`, `CODE_AUTO`, `CODE_AUTO_NAME`, `CHECK_COMPANY`, `INACTIVE`, `NOTE`) VALUES
  (NULL, 'tblvehicle', 'Phương tiện vận chuyển', 'XE', 5, 1, 0, 0, 0, NULL);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
