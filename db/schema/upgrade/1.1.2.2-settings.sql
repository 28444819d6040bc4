-- Accounts and services for returns, payments and counter sales; the system settings; contracts;
-- vehicle capacities; project accounts with their own numbering; grid column rights by group;
-- the order and contract of vouchers; and the unit conversions of goods built again. Guarded so
-- that a run stopped halfway can run again to the end.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

DELETE FROM tblaccount WHERE ID = 33;

INSERT IGNORE INTO tblaccount (`ID`, `NAME`, `CODE`, `PARENT_ID`, `ACCOUNTCAT_ID`, `ISHEADER`, `NOTE`, `INACTIVE`) VALUES
  (33, 'Chi phí sản xuất chung', '627', NULL, 6, 0, '', 0),
  (34, 'Chi phí SXKD dở dang', '154', NULL, 1, NULL, NULL, 0),
  (35, 'Nguyên vật liệu', '152', NULL, 25, NULL, NULL, 0),
  (36, 'Công cụ, dụng cụ', '153', NULL, 24, NULL, NULL, 0),
  (37, 'Sản phẩm', '155', NULL, 1, NULL, NULL, 0),
  (38, 'Nguồn vốn', '4111', NULL, 3, NULL, NULL, 0),
  (39, 'Doanh thu tài chính', '515', NULL, 20, 0, '', 0),
  (40, 'Chi phí tài chính', '635', NULL, 21, 0, '', 0),
  (41, 'Chi tơ vấn', '64271', NULL, 6, 0, '', 0),
  (42, 'Phải thu khác', '138', NULL, 1, 1, '', 0),
  (43, 'Tài sản thiếu chờ xử lý', '1381', NULL, 1, 0, '', 0),
  (44, 'Phải thu khác', '1382', NULL, 1, 0, '', 0),
  (45, 'Phải trả người lao động', '334', NULL, 26, 0, '', 0),
  (46, 'Chi phí phải trả', '335', NULL, 9, 0, '', 0),
  (47, 'Phải trả, phải nộp khác', '338', NULL, 9, 1, '', 0),
  (48, 'Tài sản thừa chờ giải quyết', '3381', NULL, 9, 0, '', 0),
  (49, 'Kinh phí công đoàn', '3382', NULL, 9, 0, '', 0),
  (50, 'Bảo hiểm xã hội', '3383', NULL, 9, 0, '', 0),
  (51, 'Bảo hiểm y tế', '3384', NULL, 9, 0, '', 0),
  (52, 'Nhận ký quỹ, ký cược ngắn hạn', '3386', NULL, 9, 0, '', 0),
  (53, 'Doanh thu chưa thực hiện', '3387', NULL, 9, 0, '', 0),
  (54, 'Phải trả, phải nộp khác', '3388', NULL, 9, 0, '', 0),
  (55, 'Tiền thu tại quầy', 'quay', NULL, 27, 0, 'Dùng cho thu ngân. Theo dõi công nợ nhân viên bán hàng...', 0);

-- Service 12 may already be one of the firm's own: it is kept then.
DELETE FROM tblservice WHERE ID = 11;

INSERT IGNORE INTO tblservice (`ID`, `NAME`, `CODE`, `RATE`, `TAX_ID`, `PRICE`, `UNIT_ID`, `SERVICECAT_ID`, `PURCHASEACCOUNT_ID`, `SALEACCOUNT_ID`, `NOTE`, `INACTIVE`) VALUES
  (11, 'Thu khác', 'SV011', 0.00, NULL, 0.0000, NULL, 2, 40, 39, '', 1),
  (12, 'Thanh toán trước', 'SV012', 0.00, NULL, 0.0000, NULL, 1, 1, 1, '', 1);

-- @unless-table tblsystem
CREATE TABLE tblsystem (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  CODE VARCHAR(15) NOT NULL,
  NAME VARCHAR(125) NOT NULL,
  ACCOUNT_ID INT(11) DEFAULT NULL,
  COS_ID INT(11) DEFAULT NULL,
  VAT_ID INT(11) DEFAULT NULL,
  KEYVALUE_ID INT(11) DEFAULT NULL,
  VALUE VARCHAR(255) DEFAULT NULL,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID),
  UNIQUE INDEX CODE (CODE),
  INDEX FK_tblsystem_tblaccount_ID (ACCOUNT_ID),
  INDEX FK_tblsystem_tblcos_ID (COS_ID),
  CONSTRAINT FK_tblsystem_tblaccount_ID FOREIGN KEY (ACCOUNT_ID) REFERENCES tblaccount (ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblsystem_tblcos_ID FOREIGN KEY (COS_ID) REFERENCES tblcos (ID) ON DELETE RESTRICT ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 1
AVG_ROW_LENGTH = 1024
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

INSERT IGNORE INTO tblsystem (`ID`, `CODE`, `NAME`, `ACCOUNT_ID`, `COS_ID`, `VAT_ID`, `KEYVALUE_ID`, `VALUE`, `NOTE`, `INACTIVE`) VALUES
  (1, '1561', 'Hàng hóa', 6, NULL, NULL, NULL, NULL, NULL, NULL),
  (2, '5111', 'Doanh thu bán hàng', 9, NULL, NULL, NULL, NULL, NULL, NULL),
  (3, '632', 'Giá vốn hàng bán', 10, NULL, NULL, NULL, NULL, NULL, NULL),
  (4, '531', 'Hàng bán bị trả lại', 11, NULL, NULL, NULL, NULL, NULL, NULL),
  (5, '1331', 'Thuế GTGT đầu vào', 16, NULL, NULL, NULL, NULL, NULL, NULL),
  (6, '33311', 'Thuế GTGT phải nộp', 24, NULL, NULL, NULL, NULL, NULL, NULL),
  (7, 'FIFO', 'Nhập trước xuất trước', NULL, 2, NULL, NULL, NULL, NULL, NULL),
  (8, 'LIFO', 'Nhập sau xuất trước', NULL, 3, NULL, NULL, NULL, NULL, NULL),
  (9, 'AVG', 'Bình quân liên hoàn', NULL, 1, NULL, NULL, NULL, NULL, NULL),
  (10, 'VAT10', 'Thuế GTGT 10%', NULL, NULL, 5, NULL, NULL, NULL, NULL),
  (11, 'AtCos', 'Đích danh', NULL, 4, NULL, NULL, NULL, NULL, NULL),
  (12, 'PACKAGEMETHOD', 'Quản lý theo lô, hạn sử dụng', NULL, NULL, NULL, NULL, '0', NULL, NULL),
  (13, 'PETROL', 'Quản lý hàng hóa xăng dầu', NULL, NULL, NULL, NULL, '0', NULL, NULL),
  (14, 'COSTMETHOD', 'Phương thức tính giá xuất kho', NULL, NULL, NULL, NULL, '1', NULL, NULL),
  (15, 'MEDICINES', 'Quản lý hàng thuốc, thực phẩm', NULL, NULL, NULL, NULL, '0', NULL, NULL),
  (16, 'REQUESTJOB', 'Yêu cầu nhập mã vụ việc', NULL, NULL, NULL, NULL, '0', NULL, NULL);

-- Contracts, their lines and their suppliers; made only when missing, so that the contracts entered
-- after a stopped run stay.
CREATE TABLE IF NOT EXISTS tblcontract (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  NAME VARCHAR(255) NOT NULL,
  CODE VARCHAR(15) NOT NULL,
  CONTRACTTYPE_ID TINYINT(4) DEFAULT NULL COMMENT '0-mua; 1-bán',
  CONTRACTCAT_ID INT(11) DEFAULT NULL,
  SUPPLIER_ID INT(11) DEFAULT NULL,
  DATE_SIGN DATE DEFAULT NULL,
  DATE_BEGIN DATE DEFAULT NULL,
  DATE_END DATE DEFAULT NULL,
  PROJECT_ID INT(11) DEFAULT NULL,
  AMOUNT DECIMAL(20, 4) DEFAULT 0.0000,
  SUPERVISER_ID INT(11) DEFAULT NULL,
  MANAGER_ID INT(11) DEFAULT NULL,
  QUOTE_ID INT(11) DEFAULT NULL,
  STATUS_ID TINYINT(4) DEFAULT 0 COMMENT '0 - doing; 1 - done',
  CODE_ACCEPT VARCHAR(15) DEFAULT NULL,
  DATE_ACCEPT DATE DEFAULT NULL,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID),
  UNIQUE INDEX CODE (CODE),
  INDEX FK_tblcontract_tblproject_ID (PROJECT_ID),
  INDEX FK_tblproject_tblprojectcat_ID (CONTRACTCAT_ID),
  UNIQUE INDEX ID (ID),
  UNIQUE INDEX NAME (NAME),
  CONSTRAINT FK_tblcontract_tblcontract_ID FOREIGN KEY (CONTRACTCAT_ID) REFERENCES tblcontractcat (ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblcontract_tblproject_ID FOREIGN KEY (PROJECT_ID) REFERENCES tblproject (ID) ON DELETE RESTRICT ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 3
AVG_ROW_LENGTH = 16384
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

CREATE TABLE IF NOT EXISTS tblcontractdetails (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  CONTRACT_ID INT(11) DEFAULT NULL,
  SERVICE_ID INT(11) DEFAULT NULL,
  AMOUNT DECIMAL(20, 4) DEFAULT 0.0000,
  OBJECT_ID INT(11) DEFAULT NULL,
  LINE INT(11) DEFAULT 0,
  NOTE TEXT DEFAULT NULL,
  PRIMARY KEY (ID),
  INDEX FK_tblcontractdetails_tblcontract_ID (CONTRACT_ID),
  INDEX FK_tblcontractdetails_tblexpense_ID (SERVICE_ID),
  CONSTRAINT FK_tblcontractdetails_tblcontract_ID FOREIGN KEY (CONTRACT_ID) REFERENCES tblcontract (ID) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT FK_tblcontractdetails_tblservice_ID FOREIGN KEY (SERVICE_ID) REFERENCES tblservice (ID) ON DELETE RESTRICT ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 1
CHARACTER SET utf8
COLLATE utf8_general_ci;

CREATE TABLE IF NOT EXISTS tblcontractsupplier (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  CONTRACT_ID INT(11) DEFAULT NULL,
  OBJECTTYPE_ID TINYINT(4) DEFAULT NULL,
  OBJECT_ID INT(11) DEFAULT NULL,
  LINE INT(11) DEFAULT 0,
  NOTE TEXT DEFAULT NULL,
  PRIMARY KEY (ID),
  INDEX FK_tblcontractsupplier_tblcontract_ID (CONTRACT_ID),
  INDEX FK_tblcontractsupplier_tblsupplier_ID (OBJECT_ID),
  CONSTRAINT FK_tblcontractsupplier_tblcontract_ID FOREIGN KEY (CONTRACT_ID) REFERENCES tblcontract (ID) ON DELETE CASCADE ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 1
AVG_ROW_LENGTH = 3276
CHARACTER SET utf8
COLLATE utf8_general_ci;

DELETE FROM tblcontractstatus;

INSERT INTO tblcontractstatus (`ID`, `NAME`, `CODE`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Chờ xét duyệt', NULL, NULL, NULL),
  (2, 'Đã ký', NULL, NULL, NULL),
  (3, 'Đang triển khai', '12', NULL, NULL),
  (4, 'Hoàn thành, chờ nghiệm thu', '111', NULL, NULL),
  (5, 'Đã nghiệm thu', NULL, NULL, NULL),
  (6, 'Chờ thanh toán', NULL, NULL, NULL),
  (7, 'Đã thanh toán', NULL, NULL, NULL);

-- Vehicles: their load capacity in a unit, and the capacities of each vehicle.
-- @unless-column tblvehicle CAPACITY
ALTER TABLE tblvehicle
  ADD COLUMN CAPACITY DECIMAL(30, 9) DEFAULT 0.000000000;

-- @unless-column tblvehicle UNIT_ID
ALTER TABLE tblvehicle
  ADD COLUMN UNIT_ID INT(11) DEFAULT NULL;

-- @unless-fk tblvehicle FK_tblvehicle_tblunit_ID
ALTER TABLE tblvehicle
  ADD CONSTRAINT FK_tblvehicle_tblunit_ID FOREIGN KEY (UNIT_ID) REFERENCES tblunit (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-table tblvehiclecapacity
CREATE TABLE tblvehiclecapacity (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  CODE VARCHAR(15) DEFAULT NULL,
  NAME VARCHAR(50) NOT NULL,
  VEHICLE_ID INT(11) NOT NULL,
  CAPACITY DECIMAL(18, 4) DEFAULT 0.0000,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT NULL,
  PRIMARY KEY (ID),
  INDEX FK_tblvehiclecapacity_tblvehicle_ID (VEHICLE_ID),
  UNIQUE INDEX ID (ID),
  CONSTRAINT FK_tblvehiclecapacity_tblvehicle_ID FOREIGN KEY (VEHICLE_ID) REFERENCES tblvehicle (ID) ON DELETE CASCADE ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 1
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

-- Project accounts are numbered on their own; the account number is optional.
-- @if-index tblprojectaccount CODE
ALTER TABLE tblprojectaccount
  DROP INDEX CODE;

ALTER TABLE tblprojectaccount
  MODIFY COLUMN CODE VARCHAR(50) DEFAULT NULL,
  DROP PRIMARY KEY,
  MODIFY COLUMN ID INT(11) NOT NULL AUTO_INCREMENT PRIMARY KEY;

-- Grid columns are shown by user group and may be read-only; the existing rows go to the
-- administrators' group.
-- @unless-column tbltranstypecolumns READONLY
ALTER TABLE tbltranstypecolumns
  ADD COLUMN READONLY TINYINT(1) DEFAULT 0;

-- @unless-column tbltranstypecolumns GROUP_ID
ALTER TABLE tbltranstypecolumns
  ADD COLUMN GROUP_ID INT(11) DEFAULT NULL;

-- @unless-fk tbltranstypecolumns FK_tbltranstypecolumns_tblgroup_ID
ALTER TABLE tbltranstypecolumns
  ADD CONSTRAINT FK_tbltranstypecolumns_tblgroup_ID FOREIGN KEY (GROUP_ID) REFERENCES tblgroup (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

UPDATE tbltranstypecolumns SET GROUP_ID = 12;

-- Printing is allowed wherever viewing is.
UPDATE tblgroupfunction SET `PRINT` = `VIEW`;

-- The order of a stock line and the contract of a voucher.
-- @unless-column tblstockreceive ORDERHEADER_ID
ALTER TABLE tblstockreceive
  ADD COLUMN ORDERHEADER_ID INT(11) DEFAULT NULL;

-- @unless-fk tblstockreceive FK_tblstockreceive_tblorderheader_ID
ALTER TABLE tblstockreceive
  ADD CONSTRAINT FK_tblstockreceive_tblorderheader_ID FOREIGN KEY (ORDERHEADER_ID) REFERENCES tblorderheader (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-column tblinvoiceheader CONTRACT_ID
ALTER TABLE tblinvoiceheader
  ADD COLUMN CONTRACT_ID INT(11) DEFAULT NULL;

-- @unless-fk tblinvoiceheader FK_tblinvoiceheader_tblcontract_ID
ALTER TABLE tblinvoiceheader
  ADD CONSTRAINT FK_tblinvoiceheader_tblcontract_ID FOREIGN KEY (CONTRACT_ID) REFERENCES tblcontract (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

UPDATE tblcommands SET INACTIVE = 0 WHERE ID IN (2, 1, 3, 4, 5, 6, 36, 8, 30);

-- Every goods row gets its base conversion, numbered 1 among its conversions. The conversions the
-- firm entered stay with their rates (quantities entered in those units depend on them) and are
-- numbered after it; a goods row that already converts between its two units keeps that
-- conversion as its base one.
-- @unless-column tblunitcalc INDEX
ALTER TABLE tblunitcalc
  ADD COLUMN `INDEX` INT(11) DEFAULT NULL;

UPDATE tblinventory SET UNIT2_ID = UNIT_ID WHERE UNIT2_ID IS NULL;

INSERT INTO tblunitcalc (ID, CODE, NAME, UNIT_ID, RATE, UNIT2_ID, ITEM_ID, NOTE, INACTIVE, `INDEX`)
  SELECT NULL, NULL, CONCAT('1.00 ', CHAR(9 USING utf8), u.NAME, ' = 1 ', u2.NAME), i.UNIT_ID, 1, i.UNIT2_ID, i.ID, NULL, 0, 1
  FROM tblinventory i
    INNER JOIN tblunit u ON u.ID = i.UNIT_ID
    INNER JOIN tblunit u2 ON u2.ID = i.UNIT2_ID
  WHERE NOT EXISTS (SELECT 1 FROM tblunitcalc c WHERE c.ITEM_ID = i.ID AND c.UNIT_ID = i.UNIT_ID AND c.UNIT2_ID = i.UNIT2_ID);

UPDATE tblunitcalc c
  INNER JOIN (SELECT c2.ID,
                     ROW_NUMBER() OVER (PARTITION BY c2.ITEM_ID
                                        ORDER BY IFNULL(c2.UNIT_ID = i.UNIT_ID AND c2.UNIT2_ID = i.UNIT2_ID, 0) DESC, c2.ID) AS N
              FROM tblunitcalc c2
                LEFT JOIN tblinventory i ON i.ID = c2.ITEM_ID) n ON n.ID = c.ID
  SET c.`INDEX` = n.N;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
