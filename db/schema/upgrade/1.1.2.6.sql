-- Working shifts, the numbering rules of the catalogs and the links of catalog records to
-- companies, groups and stores; vouchers and orders record their shift and when they were made.
-- Tables first and rows after them, so that the rows of a stopped run are rolled back whole.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-table tblshift
CREATE TABLE tblshift (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  CODE VARCHAR(15) DEFAULT NULL,
  NAME VARCHAR(50) NOT NULL,
  STARTHOUR TIME NOT NULL,
  ENDHOUR TIME NOT NULL,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT NULL,
  PRIMARY KEY (ID),
  UNIQUE INDEX ID (ID),
  UNIQUE INDEX NAME (NAME)
)
ENGINE = INNODB
AUTO_INCREMENT = 4
AVG_ROW_LENGTH = 5461
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

-- @unless-table tblcards
CREATE TABLE tblcards (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  CODE VARCHAR(125) NOT NULL COMMENT 'tên của table trong CSDL',
  NAME VARCHAR(125) NOT NULL,
  CODE_FIRSTSTR VARCHAR(6) DEFAULT NULL COMMENT 'Ký tự đầu của mã',
  CODE_COUNTCHARS TINYINT(4) NOT NULL DEFAULT 8,
  CODE_AUTO TINYINT(1) NOT NULL DEFAULT 1 COMMENT 'Kết hợp bởi FIRSTSTR + So ky tu (0) + COUNT',
  CODE_AUTO_NAME TINYINT(1) NOT NULL DEFAULT 0 COMMENT 'Tự động tạo mã từ tên',
  CHECK_COMPANY TINYINT(1) DEFAULT 0 COMMENT 'Nếu chọn thì ID của danh mục được lưu với COMPANY_ID trong tblcardcard',
  INACTIVE TINYINT(1) DEFAULT 0,
  NOTE TEXT DEFAULT NULL,
  PRIMARY KEY (ID),
  UNIQUE INDEX NAME (NAME),
  UNIQUE INDEX UK_tblcards_CODE (CODE)
)
ENGINE = INNODB
AUTO_INCREMENT = 52
AVG_ROW_LENGTH = 1170
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

-- @unless-table tblcardcard
CREATE TABLE tblcardcard (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  TABLENAME VARCHAR(25) NOT NULL,
  CARD_ID INT(11) NOT NULL,
  COMPANY_ID INT(11) DEFAULT NULL,
  GROUP_ID INT(11) DEFAULT NULL,
  STOCK_ID INT(11) DEFAULT NULL,
  USER_ID INT(11) DEFAULT NULL,
  JOB_ID INT(11) DEFAULT NULL,
  EMPLOYEE_ID INT(11) DEFAULT NULL,
  CUSTOMER_ID INT(11) DEFAULT NULL,
  SUPPLIER_ID INT(11) DEFAULT NULL,
  DEPARTMENT_ID INT(11) DEFAULT NULL,
  SERVICE_ID INT(11) DEFAULT NULL,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID),
  INDEX FK_tblcardcard_tblcustomer_ID (CUSTOMER_ID),
  INDEX FK_tblcardcard_tbldepartment_ID (DEPARTMENT_ID),
  INDEX FK_tblcardcard_tblemployee_ID (EMPLOYEE_ID),
  INDEX FK_tblcardcard_tblgroup_ID (GROUP_ID),
  INDEX FK_tblcardcard_tbljob_ID (JOB_ID),
  INDEX FK_tblcardcard_tblservice_ID (SERVICE_ID),
  INDEX FK_tblcardcard_tblstock_ID (STOCK_ID),
  INDEX FK_tblcardcard_tblsupplier_ID (SUPPLIER_ID),
  INDEX FK_tblcardcard_tbluser_ID (USER_ID),
  INDEX FK_tblcardgroup_tblcards_CODE (TABLENAME),
  INDEX FK_tblcarduser_tbluser_ID (COMPANY_ID),
  UNIQUE INDEX ID (ID),
  CONSTRAINT FK_tblcardcard_tblstock_ID FOREIGN KEY (STOCK_ID) REFERENCES tblstock (ID) ON DELETE RESTRICT ON UPDATE RESTRICT,
  CONSTRAINT FK_tblcardcard_tblsupplier_ID FOREIGN KEY (SUPPLIER_ID) REFERENCES tblsupplier (ID) ON DELETE CASCADE ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 17
AVG_ROW_LENGTH = 2730
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

-- Vouchers and orders: when they were made and in which shift.
-- @unless-column tblinvoiceheader CREATEDTIME
ALTER TABLE tblinvoiceheader
  ADD COLUMN `CREATEDTIME` TIMESTAMP DEFAULT CURRENT_TIMESTAMP;

-- @unless-column tblinvoiceheader SHIFT_ID
ALTER TABLE tblinvoiceheader
  ADD COLUMN `SHIFT_ID` INT(11) DEFAULT NULL;

-- The index comes before its foreign key, under the key's own name as the server would give it. A
-- key whose index the same statement builds looks up its parent table again as it ends; with the
-- checks off, nothing keeps a parent that no key holds yet in the server's table cache meanwhile,
-- and a busy server that drops it from there fails the statement ("Incorrect options in FOREIGN
-- KEY constraint") or stops. Over an index that already exists, the key never looks again.
-- @unless-index tblinvoiceheader FK_tblinvoiceheader_tblshift_ID
ALTER TABLE tblinvoiceheader ADD INDEX FK_tblinvoiceheader_tblshift_ID (SHIFT_ID);

-- @unless-fk tblinvoiceheader FK_tblinvoiceheader_tblshift_ID
ALTER TABLE tblinvoiceheader
  ADD CONSTRAINT FK_tblinvoiceheader_tblshift_ID FOREIGN KEY (SHIFT_ID) REFERENCES tblshift (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-column tblorderheader CREATEDTIME
ALTER TABLE tblorderheader
  ADD COLUMN `CREATEDTIME` TIMESTAMP DEFAULT CURRENT_TIMESTAMP;

-- @unless-column tblorderheader SHIFT_ID
ALTER TABLE tblorderheader
  ADD COLUMN `SHIFT_ID` INT(11) DEFAULT NULL;

-- @unless-index tblorderheader FK_tblorderheader_tblshift_ID
ALTER TABLE tblorderheader ADD INDEX FK_tblorderheader_tblshift_ID (SHIFT_ID);

-- @unless-fk tblorderheader FK_tblorderheader_tblshift_ID
ALTER TABLE tblorderheader
  ADD CONSTRAINT FK_tblorderheader_tblshift_ID FOREIGN KEY (SHIFT_ID) REFERENCES tblshift (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

INSERT IGNORE INTO tblcommands (`ID`, `NAME`, `DESCRIPTION`, `COMMANDCAT_ID`, `INDEX`, `COMMANDTYPE_ID`, `IMAGELIST_INDEX`, `INACTIVE`) VALUES
  (222, 'cmdShift', 'Ca làm việc', 1, 0, 0, NULL, 0);

INSERT IGNORE INTO tblshift (`ID`, `CODE`, `NAME`, `STARTHOUR`, `ENDHOUR`, `NOTE`, `INACTIVE`) VALUES
  (1, NULL, 'Ca sáng', '08:00:00', '12:00:01', '', 0),
  (2, NULL, 'Ca chiều', '12:30:00', '16:30:00', '', 0),
  (3, NULL, 'Ca tối', '18:00:00', '22:00:00', '', 0);

INSERT IGNORE INTO tblcards (`ID`, `CODE`, `NAME`, `CODE_FIRSTSTR`, `CODE_COUNTCHARS`, `CODE_AUTO`, `CODE_AUTO_NAME`, `CHECK_COMPANY`, `INACTIVE`, `NOTE`) VALUES
  (1, 'tblcustomer', 'Khách hàng', 'KH', 5, 1, 0, 0, 0, NULL),
  (2, 'tblsupplier', 'Người bán', 'NB', 5, 1, 0, 0, 0, NULL),
  (3, 'tblemployee', 'Nhân viên', 'NV', 5, 1, 0, 0, 0, NULL),
  (4, 'tblinventory', 'Hàng hóa', 'HH', 5, 1, 0, 0, 0, NULL),
  (5, 'tblasset', 'Tài sản', 'TS', 5, 1, 0, 0, 0, NULL),
  (6, 'tblopeninventory', 'Tồn đầu kho', 'TDK', 5, 1, 0, 0, 0, NULL),
  (7, 'tbljob', 'Vụ việc', 'VV', 5, 1, 0, 0, 0, NULL),
  (8, 'tblinvoiceheader', 'Mua Hàng', 'MH', 5, 1, 0, 0, 0, NULL),
  (9, 'tblstock', 'Kho', 'KHO', 5, 1, 0, 0, 0, NULL),
  (11, 'tblgroup', 'Nhóm - Quyền', '', 8, 1, 0, 0, 0, NULL),
  (12, 'tbluser', 'User - Tài khoản đăng nhập', '', 8, 1, 0, 0, 0, NULL),
  (13, 'tblcompany', 'Công ty', '', 8, 1, 0, 0, 0, NULL),
  (14, 'tbldepartment', 'Bộ phận', 'BP', 5, 1, 0, 0, 0, NULL),
  (20, 'tblservice', 'Dịch vụ, Chi phí', 'SV', 5, 1, 0, 0, 0, NULL);

-- Store 6 belongs to groups 12 and 28, groups 12 and 27 to company 1.
INSERT IGNORE INTO tblcardcard (ID, TABLENAME, CARD_ID, COMPANY_ID, GROUP_ID, NOTE, INACTIVE) VALUES
  (8, 'tblstock', 6, NULL, 12, NULL, 0),
  (9, 'tblstock', 6, NULL, 28, NULL, 0),
  (13, 'tblgroup', 12, 1, NULL, NULL, 0),
  (14, 'tblgroup', 27, 1, NULL, NULL, 0);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
