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

-- The index comes before its foreign key, under the key's own name as the server would give it. A
-- key whose index the same statement builds looks up its parent table again as it ends; with the
-- checks off, nothing keeps a parent that no key holds yet in the server's table cache meanwhile,
-- and a busy server that drops it from there fails the statement ("Incorrect options in FOREIGN
-- KEY constraint") or stops. Over an index that already exists, the key never looks again.
-- @unless-index tbltaxcat FK_tbltaxcat_pur_tblaccount_ID
ALTER TABLE tbltaxcat ADD INDEX FK_tbltaxcat_pur_tblaccount_ID (PURCHASEACCOUNT_ID);

-- @unless-fk tbltaxcat FK_tbltaxcat_pur_tblaccount_ID
ALTER TABLE tbltaxcat ADD CONSTRAINT FK_tbltaxcat_pur_tblaccount_ID FOREIGN KEY (PURCHASEACCOUNT_ID)
  REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-index tbltaxcat FK_tbltaxcat_sal_tblaccount_ID
ALTER TABLE tbltaxcat ADD INDEX FK_tbltaxcat_sal_tblaccount_ID (SALEACCOUNT_ID);

-- @unless-fk tbltaxcat FK_tbltaxcat_sal_tblaccount_ID
ALTER TABLE tbltaxcat ADD CONSTRAINT FK_tbltaxcat_sal_tblaccount_ID FOREIGN KEY (SALEACCOUNT_ID)
  REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- An import duty is owed to customs on 3333, never input VAT: the template's import category gives
-- a new tax of its kind that account on both sides, while the category is still the template's
-- and has no accounts of its own.
UPDATE tbltaxcat SET PURCHASEACCOUNT_ID = (SELECT ID FROM tblaccount WHERE CODE = '3333' LIMIT 1),
  SALEACCOUNT_ID = (SELECT ID FROM tblaccount WHERE CODE = '3333' LIMIT 1)
WHERE ID = 2 AND NAME = 'Thuế nhập khẩu' AND PURCHASEACCOUNT_ID IS NULL AND SALEACCOUNT_ID IS NULL;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
