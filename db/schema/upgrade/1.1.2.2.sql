-- Store locations, barcodes, the goods' and lines' new columns, returns and opening balances as
-- voucher types, and the full grid column layouts. Guarded so that a run stopped halfway can run
-- again to the end.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-table tbllocation
CREATE TABLE tbllocation (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  NAME VARCHAR(125) NOT NULL DEFAULT '',
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID, NAME),
  UNIQUE INDEX ID (ID),
  UNIQUE INDEX NAME (NAME)
)
ENGINE = INNODB
AUTO_INCREMENT = 1
AVG_ROW_LENGTH = 8192
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

-- @unless-table tblbarcode
CREATE TABLE tblbarcode (
  ID DOUBLE NOT NULL,
  ITEM_ID VARCHAR(125) DEFAULT NULL,
  BARCODE VARCHAR(125) DEFAULT NULL,
  ITEM_NAME VARCHAR(50) DEFAULT NULL,
  ITEMAMOUNT DECIMAL(30, 4) DEFAULT NULL,
  NAMEPRODUC VARCHAR(125) DEFAULT NULL,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID)
)
ENGINE = INNODB
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

-- Goods: store location and the medicine and food details.
-- @unless-column tblinventory LOCATION_ID
ALTER TABLE tblinventory
  ADD COLUMN `LOCATION_ID` INT(11) DEFAULT NULL;

-- @unless-column tblinventory HOWUSE
ALTER TABLE tblinventory
  ADD COLUMN `HOWUSE` VARCHAR(255) DEFAULT NULL COMMENT 'Liều dùng';

-- @unless-column tblinventory CAUSE
ALTER TABLE tblinventory
  ADD COLUMN `CAUSE` VARCHAR(255) DEFAULT NULL COMMENT 'Tác dụng phụ';

-- @unless-column tblinventory PROHIBITED
ALTER TABLE tblinventory
  ADD COLUMN `PROHIBITED` VARCHAR(255) DEFAULT NULL COMMENT 'Những điều không đuợc phép sử dụng';

-- @unless-column tblinventory MAXRECEIVE
ALTER TABLE tblinventory
  ADD COLUMN `MAXRECEIVE` INT(11) DEFAULT NULL COMMENT 'Số lượng tồn tối đa';

-- @unless-column tblinventory DAYBEFOREXPIRED
ALTER TABLE tblinventory
  ADD COLUMN `DAYBEFOREXPIRED` INT(11) DEFAULT NULL COMMENT 'Số ngày trước khi hết hạn';

-- @unless-fk tblinventory FK_tblinventory_tbllocation_ID
ALTER TABLE tblinventory
  ADD CONSTRAINT FK_tblinventory_tbllocation_ID FOREIGN KEY (LOCATION_ID) REFERENCES tbllocation (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- Journal lines: the link to a stock line loses its foreign key (its index stays); lines get the
-- second voucher, the store location, the batch, the expiry date and the order.
-- @if-fk tbljournaldetails FK_tbljournaldetails_tblstockreceive_ID
ALTER TABLE tbljournaldetails
  DROP FOREIGN KEY FK_tbljournaldetails_tblstockreceive_ID;

-- @unless-column tbljournaldetails ABS
ALTER TABLE tbljournaldetails
  ADD COLUMN `ABS` TINYINT(4) DEFAULT 1;

-- @unless-column tbljournaldetails SALEPRICE
ALTER TABLE tbljournaldetails
  ADD COLUMN `SALEPRICE` DECIMAL(30, 9) DEFAULT 0.000000000;

-- @unless-column tbljournaldetails LOCATION_ID
ALTER TABLE tbljournaldetails
  ADD COLUMN `LOCATION_ID` INT(11) DEFAULT NULL;

-- @unless-column tbljournaldetails INVOICEHEADER2_ID
ALTER TABLE tbljournaldetails
  ADD COLUMN `INVOICEHEADER2_ID` INT(11) DEFAULT NULL;

-- @unless-column tbljournaldetails PACKAGE
ALTER TABLE tbljournaldetails
  ADD COLUMN `PACKAGE` VARCHAR(15) DEFAULT NULL COMMENT 'LÔ SẢN XUẤT';

-- @unless-column tbljournaldetails EXPIREDDATE
ALTER TABLE tbljournaldetails
  ADD COLUMN `EXPIREDDATE` DATE DEFAULT NULL COMMENT 'NGÀY HẾT HẠN SỬ DỤNG';

-- @unless-column tbljournaldetails ORDERHEADER_ID
ALTER TABLE tbljournaldetails
  ADD COLUMN `ORDERHEADER_ID` INT(11) DEFAULT NULL;

-- @unless-fk tbljournaldetails FK_tbljournaldetails_tblinvoiceheader2_ID
ALTER TABLE tbljournaldetails
  ADD CONSTRAINT FK_tbljournaldetails_tblinvoiceheader2_ID FOREIGN KEY (INVOICEHEADER2_ID) REFERENCES tblinvoiceheader (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @unless-fk tbljournaldetails FK_tbljournaldetails_tbllocation_ID
ALTER TABLE tbljournaldetails
  ADD CONSTRAINT FK_tbljournaldetails_tbllocation_ID FOREIGN KEY (LOCATION_ID) REFERENCES tbllocation (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-fk tbljournaldetails FK_tbljournaldetails_tblorderheader_ID
ALTER TABLE tbljournaldetails
  ADD CONSTRAINT FK_tbljournaldetails_tblorderheader_ID FOREIGN KEY (ORDERHEADER_ID) REFERENCES tblorderheader (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- Stock lines: the same details, and the stock line a line returns.
-- @unless-column tblstockreceive ABS
ALTER TABLE tblstockreceive
  ADD COLUMN `ABS` TINYINT(4) DEFAULT 1;

-- @unless-column tblstockreceive STOCKRECEIVE_ID
ALTER TABLE tblstockreceive
  ADD COLUMN `STOCKRECEIVE_ID` INT(11) DEFAULT NULL;

-- @unless-column tblstockreceive SALEPRICE
ALTER TABLE tblstockreceive
  ADD COLUMN `SALEPRICE` DECIMAL(30, 9) DEFAULT 0.000000000;

-- @unless-column tblstockreceive LOCATION_ID
ALTER TABLE tblstockreceive
  ADD COLUMN `LOCATION_ID` INT(11) DEFAULT NULL;

-- @unless-column tblstockreceive INVOICEHEADER2_ID
ALTER TABLE tblstockreceive
  ADD COLUMN `INVOICEHEADER2_ID` INT(11) DEFAULT NULL;

-- @unless-column tblstockreceive PACKAGE
ALTER TABLE tblstockreceive
  ADD COLUMN `PACKAGE` VARCHAR(15) DEFAULT NULL COMMENT 'LÔ SẢN XUẤT';

-- @unless-column tblstockreceive EXPIREDDATE
ALTER TABLE tblstockreceive
  ADD COLUMN `EXPIREDDATE` DATE DEFAULT NULL COMMENT 'HẠN SỬ DỤNG';

-- @unless-fk tblstockreceive FK_tblstockreceive_tblinvoiceheader2_ID
ALTER TABLE tblstockreceive
  ADD CONSTRAINT FK_tblstockreceive_tblinvoiceheader2_ID FOREIGN KEY (INVOICEHEADER2_ID) REFERENCES tblinvoiceheader (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @unless-fk tblstockreceive FK_tblstockreceive_tblstockreceive_ID
ALTER TABLE tblstockreceive
  ADD CONSTRAINT FK_tblstockreceive_tblstockreceive_ID FOREIGN KEY (STOCKRECEIVE_ID) REFERENCES tblstockreceive (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-fk tblstockreceive FK_tblstockreceive_tbllocation_ID
ALTER TABLE tblstockreceive
  ADD CONSTRAINT FK_tblstockreceive_tbllocation_ID FOREIGN KEY (LOCATION_ID) REFERENCES tbllocation (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- Vouchers: the refund and a third account.
-- @unless-column tblinvoiceheader REFUND
ALTER TABLE tblinvoiceheader
  ADD COLUMN `REFUND` DECIMAL(20, 4) DEFAULT 0.0000;

-- @unless-column tblinvoiceheader ACCOUNT3_ID
ALTER TABLE tblinvoiceheader
  ADD COLUMN `ACCOUNT3_ID` INT(11) DEFAULT NULL;

-- @unless-fk tblinvoiceheader FK_tblinvoiceheader_tblaccount_ID
ALTER TABLE tblinvoiceheader
  ADD CONSTRAINT FK_tblinvoiceheader_tblaccount_ID FOREIGN KEY (ACCOUNT3_ID) REFERENCES tblaccount (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- Account names need not be indexed.
-- @if-index tblaccount NAME
ALTER TABLE tblaccount
  DROP INDEX NAME;

-- Returned goods, opening balances of all kinds of objects, payments and quotations.
INSERT IGNORE INTO tblinvoicetype (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (6, 'HÀNG TRẢ LẠI', NULL, NULL);

INSERT IGNORE INTO tblscreentype (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (19, 'Tồn đầu các đối tượng', NULL, NULL),
  (20, 'Tồn đầu vụ việc', NULL, NULL),
  (21, 'Tồn đầu đối tượng chi phí', NULL, NULL),
  (22, 'Khách hàng thanh toán', NULL, NULL),
  (23, 'Thanh toán người bán', NULL, NULL);

UPDATE tbltranstype SET SCREENTYPE_ID = 6 WHERE ID = 4;

INSERT IGNORE INTO tbltranstypecat (`ID`, `NAME`, `TABLENAME`, `CODE_FIRSTSTR`, `CODE_COUNTCHARS`, `CODE_FROM`, `CODE_AUTO`, `CODE_AUTO_NAME`, `RECORDANDPRINT`, `PRINTCOUNT`, `NOTE`, `INACTIVE`) VALUES
  (16, 'Tồn đầu đối tượng', 'tblinvoiceheader', 'TD', 8, 10, 1, 0, 0, 1, NULL, 0),
  (17, 'Mua hàng trả lại', 'tblinvoiceheader', 'MHTL', 8, 3, 1, 0, 0, 1, NULL, 0),
  (18, 'Bán hàng trả lại', 'tblinvoiceheader', 'BHTL', 8, 2, 1, 0, 0, 1, NULL, 0),
  (19, 'Nhận báo giá', 'tblorderheader', 'BGM', 8, 5, 1, 0, 0, 1, NULL, 0),
  (20, 'Gửi báo giá', 'tblorderheader', 'BGB', 8, 1, 1, 0, 0, 1, NULL, 0);

INSERT IGNORE INTO tbltranstype (ID, NAME, NOTE, TRANSTYPECAT_ID, SCREENTYPE_ID, INACTIVE) VALUES
  (28, 'Tồn đầu khách hàng', NULL, 16, 19, 0),
  (29, 'Tồn đầu nhà cung cấp', NULL, 16, 19, 0),
  (30, 'Tồn đầu nhân viên', NULL, 16, 19, 0),
  (31, 'Tồn đầu vụ việc', NULL, 16, 19, 0),
  (32, 'Tồn đầu đối tượng chi phí', NULL, 16, 19, 0),
  (33, 'Tồn đầu các đối tượng', NULL, 16, 19, 0),
  (34, 'Tồn đầu tài khoản', NULL, 16, 19, 0),
  (35, 'Khách hàng thanh toán', NULL, 6, 3, 0),
  (36, 'Thanh toán nhà cung cấp', NULL, 7, 4, 0),
  (37, 'Bán lẻ', NULL, 4, 5, 0),
  (38, 'Mua hàng trả lại', NULL, 17, 1, 0),
  (39, 'Bán hàng trả lại', NULL, 18, 5, 0),
  (40, 'Bán lẻ trả lại', NULL, 18, 5, 0);

-- The grid layouts are written again in full by the next parts of the step. The group rights
-- columns a stopped run may have added come off, so that the layout rows fit the table again
-- (the last script of the step adds them back).
DELETE FROM tblinvoicecolumns WHERE CODE = 'cNOTE' AND FORMTYPE_ID IN (1, 2);
DELETE FROM tblinvoicecolumns;

-- @if-fk tbltranstypecolumns FK_tbltranstypecolumns_tblgroup_ID
ALTER TABLE tbltranstypecolumns
  DROP FOREIGN KEY FK_tbltranstypecolumns_tblgroup_ID;

ALTER TABLE tbltranstypecolumns
  DROP COLUMN IF EXISTS GROUP_ID,
  DROP COLUMN IF EXISTS READONLY;

DELETE FROM tbltranstypecolumns;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
