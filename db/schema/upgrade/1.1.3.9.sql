-- Pictures on vouchers and orders, the input and output plans of goods, and the vehicle
-- catalog in the stock and accounting menus.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblinvoiceheader PIC
ALTER TABLE tblinvoiceheader
  ADD COLUMN PIC MEDIUMBLOB DEFAULT NULL COMMENT 'Tối đa 16MB';

-- @unless-column tblorderheader PIC
ALTER TABLE tblorderheader
  ADD COLUMN PIC MEDIUMBLOB DEFAULT NULL COMMENT 'Tối đa 16MB';

CREATE TABLE IF NOT EXISTS tblitemplan (
  `ID` INT(11) NOT NULL AUTO_INCREMENT,
  `NAME` VARCHAR(255) DEFAULT NULL,
  `ITEM_ID` INT(11) DEFAULT NULL,
  `EMPLOYEE_ID` INT(11) DEFAULT NULL,
  `POSTEDDATE` DATETIME DEFAULT NULL,
  `INACTIVE` TINYINT(1) DEFAULT 0,
  `IOTYPE` TINYINT(1) DEFAULT 0 COMMENT '0- Nhập; 1 - Xuất',
  `NOTE` TEXT DEFAULT NULL,
  `AMOUNT_INPUT` DECIMAL(30, 9) DEFAULT 0.000000000,
  `AMOUNT_OUTPUT` DECIMAL(30, 9) DEFAULT 0.000000000,
  `QTY_INPUT` DECIMAL(30, 9) DEFAULT 0.000000000,
  `QTY_OUTPUT` DECIMAL(30, 9) DEFAULT 0.000000000,
  PRIMARY KEY (ID),
  INDEX `FK_tblitemplan_tblemployee_ID` (EMPLOYEE_ID),
  INDEX `FK_tblitemplan_tblinventory_ID` (ITEM_ID),
  CONSTRAINT `FK_tblitemplan_tblemployee_ID` FOREIGN KEY (EMPLOYEE_ID) REFERENCES tblemployee (ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT `FK_tblitemplan_tblinventory_ID` FOREIGN KEY (ITEM_ID) REFERENCES tblinventory (ID) ON DELETE RESTRICT ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 1
AVG_ROW_LENGTH = 264
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

-- A run stopped after a later table change has kept these panels: they are added only once. They
-- are numbered after the last panel rather than by the table's counter, which a stopped run has
-- moved on, so that every run gives them the numbers of a clean one.
INSERT INTO tblpanel (ID, NAME, PANELCAT_ID, COMMAND_ID, `INDEX`)
  SELECT (SELECT IFNULL(MAX(ID), 0) FROM tblpanel) + n.ORD, n.NAME, n.PANELCAT_ID, n.COMMAND_ID, n.`INDEX`
  FROM (SELECT 1 AS ORD, 'Phương tiện vận chuyển' AS NAME, 18 AS PANELCAT_ID, 157 AS COMMAND_ID, 7 AS `INDEX`
        UNION ALL SELECT 2, 'Phương tiện vận chuyển', 8, 157, 7) n
  WHERE NOT EXISTS (SELECT 1 FROM tblpanel p WHERE p.PANELCAT_ID <=> n.PANELCAT_ID AND p.COMMAND_ID <=> n.COMMAND_ID)
  ORDER BY n.ORD;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
