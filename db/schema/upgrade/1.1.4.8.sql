-- Country codes; currencies, bank accounts, companies and banks for electronic payments; the
-- flag of voucher and order lines and headers and the version of vouchers and orders; stock
-- lines that lack an account are flagged.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblcountry CODE
ALTER TABLE tblcountry
  ADD COLUMN CODE VARCHAR(25) DEFAULT NULL;

-- @unless-column tblcurrency CODENUMBER
ALTER TABLE tblcurrency
  ADD COLUMN CODENUMBER VARCHAR(25) UNIQUE DEFAULT NULL,
  ADD COLUMN COUNTRY_ID INT(11) DEFAULT 1;

-- @unless-column tblbankaccount CURRENCY_ID
ALTER TABLE tblbankaccount
  ADD COLUMN CURRENCY_ID INT(11) NOT NULL DEFAULT 1,
  ADD COLUMN COMPANYOWNER_ID INT(11) DEFAULT NULL;

-- @unless-column tblcompany BANKACCOUNT_ID
ALTER TABLE tblcompany
  ADD COLUMN BANKACCOUNT_ID INT(11) DEFAULT NULL;

-- @unless-column tblbank URLLOGO
ALTER TABLE tblbank
  ADD COLUMN URLLOGO VARCHAR(255) DEFAULT NULL,
  ADD COLUMN SHORTNAME VARCHAR(125) UNIQUE DEFAULT NULL,
  ADD COLUMN BIN VARCHAR(25) UNIQUE DEFAULT NULL,
  ADD COLUMN SWIFTCODE VARCHAR(25) UNIQUE DEFAULT NULL,
  ADD COLUMN COUNTRY_ID INT(11) DEFAULT 1;

-- @unless-column tblstockreceive FLAT
ALTER TABLE tblstockreceive
  ADD COLUMN FLAT INT(11) DEFAULT NULL;

-- @unless-column tbljournaldetails FLAT
ALTER TABLE tbljournaldetails
  ADD COLUMN FLAT INT(11) DEFAULT NULL;

-- @unless-column tblorderdetails FLAT
ALTER TABLE tblorderdetails
  ADD COLUMN FLAT INT(11) DEFAULT NULL;

-- @unless-column tblinvoiceheader FLAT
ALTER TABLE tblinvoiceheader
  ADD COLUMN FLAT INT(11) DEFAULT NULL,
  ADD COLUMN VERSION INT(11) DEFAULT NULL;

-- @unless-column tblorderheader FLAT
ALTER TABLE tblorderheader
  ADD COLUMN FLAT INT(11) DEFAULT NULL,
  ADD COLUMN VERSION INT(11) DEFAULT NULL;

UPDATE tblstockreceive sr
  INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID
  SET sr.FLAT = 2
  WHERE ih.TRANSTYPE_ID <> 9 AND (sr.DEBITACCOUNT_ID IS NULL OR sr.CREDITACCOUNT_ID IS NULL);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
