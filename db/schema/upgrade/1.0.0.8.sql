-- Excise and import taxes of goods; purchase and sale accounts of tax categories.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblinventory EXCISETAX_ID
ALTER TABLE tblinventory ADD COLUMN EXCISETAX_ID INT(11) DEFAULT NULL COMMENT 'Thuế TTĐB';

-- @unless-column tblinventory IMPORTTAX_ID
ALTER TABLE tblinventory ADD COLUMN IMPORTTAX_ID INT(11) DEFAULT NULL COMMENT 'Thuế NK';

ALTER TABLE tblinventory MODIFY COLUMN TAX_ID INT(11) DEFAULT NULL COMMENT 'VAT';

-- @unless-fk tblinventory FK_tblinventory_tbltax_ID_EXCISETAX_ID
ALTER TABLE tblinventory ADD CONSTRAINT FK_tblinventory_tbltax_ID_EXCISETAX_ID FOREIGN KEY (EXCISETAX_ID)
  REFERENCES tbltax(ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-fk tblinventory FK_tblinventory_tbltax_ID_IMPORTTAX_ID
ALTER TABLE tblinventory ADD CONSTRAINT FK_tblinventory_tbltax_ID_IMPORTTAX_ID FOREIGN KEY (IMPORTTAX_ID)
  REFERENCES tbltax(ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-column tbltaxcat PURCHASEACCOUNT_ID
ALTER TABLE tbltaxcat ADD COLUMN PURCHASEACCOUNT_ID INT(11) DEFAULT NULL;

-- @unless-column tbltaxcat SALEACCOUNT_ID
ALTER TABLE tbltaxcat ADD COLUMN SALEACCOUNT_ID INT(11) DEFAULT NULL;

-- @unless-fk tbltaxcat FK_tbltaxcat_pur_tblaccount_ID
ALTER TABLE tbltaxcat ADD CONSTRAINT FK_tbltaxcat_pur_tblaccount_ID FOREIGN KEY (PURCHASEACCOUNT_ID)
  REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-fk tbltaxcat FK_tbltaxcat_sal_tblaccount_ID
ALTER TABLE tbltaxcat ADD CONSTRAINT FK_tbltaxcat_sal_tblaccount_ID FOREIGN KEY (SALEACCOUNT_ID)
  REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
