-- What a voucher or an order was paid at the till, and when it was last opened and changed;
-- overpayments as a service.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblinvoiceheader PAYMENT
ALTER TABLE tblinvoiceheader
  ADD COLUMN `PAYMENT` DECIMAL(20, 4) DEFAULT 0;

-- @unless-column tblinvoiceheader ACCESSTIME
ALTER TABLE tblinvoiceheader
  ADD COLUMN `ACCESSTIME` DATETIME DEFAULT NULL;

-- @unless-column tblinvoiceheader MODIFYTIME
ALTER TABLE tblinvoiceheader
  ADD COLUMN `MODIFYTIME` DATETIME DEFAULT NULL;

-- @unless-column tblorderheader PAYMENT
ALTER TABLE tblorderheader
  ADD COLUMN `PAYMENT` DECIMAL(20, 4) DEFAULT 0;

-- @unless-column tblorderheader ACCESSTIME
ALTER TABLE tblorderheader
  ADD COLUMN `ACCESSTIME` DATETIME DEFAULT NULL;

-- @unless-column tblorderheader MODIFYTIME
ALTER TABLE tblorderheader
  ADD COLUMN `MODIFYTIME` DATETIME DEFAULT NULL;

-- Purchases and sales were paid what they record as paid.
UPDATE tblinvoiceheader SET PAYMENT = PAYMENTED WHERE SCREENTYPE_ID IN (1, 5);

INSERT IGNORE INTO tblservice (`ID`, `NAME`, `CODE`, `RATE`, `TAX_ID`, `PRICE`, `UNIT_ID`, `SERVICECAT_ID`, `PURCHASEACCOUNT_ID`, `SALEACCOUNT_ID`, `NOTE`, `INACTIVE`) VALUES
  (11, 'Thanh toán thừa', 'SV011', 0.00, NULL, 0.0000, NULL, 1, 40, 39, '', 1);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
