-- Order of a voucher among its linked vouchers, the link of a linked voucher, the object and the
-- conversion quantities of goods lines, the capital of a company. Each change is made only where it
-- is missing, so that one already present does not keep the others from being made.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblinvoiceheader INDEX
ALTER TABLE tblinvoiceheader ADD COLUMN `INDEX` INT(11) DEFAULT NULL;

-- @unless-fk tblinvoiceheader FK_tblinvoiceheader_tblinvoiceheader_ID
ALTER TABLE tblinvoiceheader ADD CONSTRAINT FK_tblinvoiceheader_tblinvoiceheader_ID FOREIGN KEY (INVOICELINK_ID)
  REFERENCES tblinvoiceheader(ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @unless-column tblstockreceive OBJECTTYPE_ID
ALTER TABLE tblstockreceive ADD COLUMN OBJECTTYPE_ID INT(11) DEFAULT NULL;

-- @unless-column tblstockreceive OBJECT_ID
ALTER TABLE tblstockreceive ADD COLUMN OBJECT_ID INT(11) DEFAULT NULL COMMENT 'Khách hàng , nhà cung cấp , nhân viên';

-- @unless-column tblstockreceive RATEQTY
ALTER TABLE tblstockreceive ADD COLUMN RATEQTY DECIMAL(20, 4) DEFAULT 0.0000;

-- @unless-column tblstockreceive ACTQTY
ALTER TABLE tblstockreceive ADD COLUMN ACTQTY DECIMAL(20, 4) DEFAULT 0.0000;

-- @unless-column tblstockreceive ITEMSAMOUNT2
ALTER TABLE tblstockreceive ADD COLUMN ITEMSAMOUNT2 DECIMAL(30, 9) DEFAULT 0.000000000;

-- @unless-column tblcompany AMOUNT
ALTER TABLE tblcompany ADD COLUMN AMOUNT DECIMAL(30, 9) DEFAULT 0.000000000;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
