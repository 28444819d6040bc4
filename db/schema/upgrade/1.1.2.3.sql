-- Kinds of goods (goods, products, materials, tools) with their default accounts; the menu right
-- of a command; administrators' groups; the stock summaries by job. Guarded so that a run stopped
-- halfway can run again to the end.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-table tblkindofinventory
CREATE TABLE tblkindofinventory (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  NAME VARCHAR(125) DEFAULT NULL,
  PURCHASEACCOUNT_ID INT(11) DEFAULT NULL,
  COSACCOUNNT_ID INT(11) DEFAULT NULL,
  INCOMEACCOUNT_ID INT(11) DEFAULT NULL,
  SALERETURNACCOUNT_ID INT(11) DEFAULT NULL,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID),
  UNIQUE INDEX NAME (NAME),
  CONSTRAINT FK_tblkindofinventory_tblaccount_ID_cos FOREIGN KEY (COSACCOUNNT_ID) REFERENCES tblaccount (ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblkindofinventory_tblaccount_ID_purchase FOREIGN KEY (PURCHASEACCOUNT_ID) REFERENCES tblaccount (ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblkindofinventory_tblaccount_ID_sale FOREIGN KEY (INCOMEACCOUNT_ID) REFERENCES tblaccount (ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblkindofinventory_tblaccount_ID_salereturn FOREIGN KEY (SALERETURNACCOUNT_ID) REFERENCES tblaccount (ID) ON DELETE RESTRICT ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 1
CHARACTER SET utf8
COLLATE utf8_unicode_ci
COMMENT = 'Không được sửa giá trị trên table này!';

INSERT IGNORE INTO tblkindofinventory (`ID`, `NAME`, `PURCHASEACCOUNT_ID`, `COSACCOUNNT_ID`, `INCOMEACCOUNT_ID`, `SALERETURNACCOUNT_ID`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Hàng Hóa', 6, 10, 9, 11, NULL, NULL),
  (2, 'Sản Phẩm', 37, 10, 9, 11, NULL, NULL),
  (3, 'Nguyên Vật Liệu', 35, 34, 9, 11, NULL, NULL),
  (4, 'Công cụ, Dụng cụ', 36, 8, 9, 11, NULL, NULL);

-- Goods: whether they are a cost object, and their kind.
-- @unless-column tblinventory ISEXPENSEOBJECT
ALTER TABLE tblinventory
  ADD COLUMN `ISEXPENSEOBJECT` TINYINT(1) DEFAULT 0;

-- @unless-column tblinventory KIND_ID
ALTER TABLE tblinventory
  ADD COLUMN `KIND_ID` INT(11) DEFAULT NULL;

-- @unless-fk tblinventory FK_tblinventory_tblinventory_ID_KIND_ID
ALTER TABLE tblinventory
  ADD CONSTRAINT FK_tblinventory_tblinventory_ID_KIND_ID FOREIGN KEY (KIND_ID) REFERENCES tblkindofinventory (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

UPDATE tblinventory SET KIND_ID = 1;

-- A unit conversion goes with its goods.
-- @if-fk tblunitcalc FK_tblunitcalc_tblinventory_ID
ALTER TABLE tblunitcalc
  DROP FOREIGN KEY FK_tblunitcalc_tblinventory_ID;

-- @unless-fk tblunitcalc FK_tblunitcalc_tblinventory_ID
ALTER TABLE tblunitcalc
  ADD CONSTRAINT FK_tblunitcalc_tblinventory_ID FOREIGN KEY (ITEM_ID) REFERENCES tblinventory (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- Rights: whether the command shows in the menu, at first wherever it may be seen.
-- @unless-column tblgroupfunction MENU
ALTER TABLE tblgroupfunction
  ADD COLUMN `MENU` TINYINT(1) DEFAULT 1;

UPDATE tblgroupfunction SET `MENU` = `VIEW`;

-- @unless-column tblgroup ISADMIN
ALTER TABLE tblgroup
  ADD COLUMN `ISADMIN` TINYINT(1) DEFAULT 0;

UPDATE tblgroup SET ISADMIN = 1 WHERE ID = 28;

-- Stock summaries by job, the kinds of goods, and their menus and reports.
INSERT IGNORE INTO tblcommands (`ID`, `NAME`, `DESCRIPTION`, `COMMANDCAT_ID`, `INDEX`, `COMMANDTYPE_ID`, `IMAGELIST_INDEX`, `INACTIVE`) VALUES
  (219, 'cmdReportNXTAndJobs1_1', 'Báo cáo THNXT có vụ Việc 1-1', 21, 0, 1, NULL, 0),
  (220, 'cmdReportNXTAndJobs2_3', 'Báo cáo THNXT có vụ Việc 2-3', 21, 0, 1, NULL, 0),
  (221, 'cmdKindOfInventory', 'Chủng loại VL.SP.HH', 1, NULL, 0, NULL, 0);

INSERT IGNORE INTO tblpanel (`ID`, `PARENT_ID`, `NAME`, `DESCRIPTION`, `PANELCAT_ID`, `COMMAND_ID`, `INACTIVE`, `NOTE`, `INDEX`, `IMAGELIST_INDEX`, `TITLE`, `FILE`, `REPORTINFO_ID`, `OPTION_ID`) VALUES
  (283, 0, 'Tổng hợp Nhập Xuất Tồn có Vụ việc 1-1', NULL, 25, 219, 0, NULL, 18, 4, NULL, NULL, NULL, NULL),
  (284, 0, 'Tổng hợp Nhập Xuất Tồn có Vụ việc 2-3', NULL, 25, 220, 0, NULL, 19, 4, NULL, NULL, NULL, NULL);

INSERT IGNORE INTO tblreport (`ID`, `ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`) VALUES
  (214, 1, 'Báo cáo chi tiết hàng xuất', 156, NULL, 1, 1, 'BÁO CÁO HÀNG XUẤT', 'reports\\QorCHUNGTU2 - LOCATION.fr3', NULL, 1, NULL, 0),
  (215, 0, 'Xuất kho', 49, NULL, 1, 1, 'PHIẾU XUẤT KHO', 'Reports\\QorPHIEUXK2.fr3', 4, 1, NULL, 0),
  (216, 1, 'Báo cáo tổng hợp NXT theo Vụ việc 1-1', 219, NULL, NULL, 1, 'BÁO CÁO TỔNG HỢP NHẬP XUẤT TỒN', 'reports\\BCTHN-X-T - VV.fr3', NULL, 1, NULL, 0),
  (217, 1, 'Báo cáo tổng hợp NXT theo Vụ việc 2-3', 220, NULL, NULL, 1, 'BÁO CÁO TỔNG HỢP NHẬP XUẤT TỒN', 'reports\\BCTHN-X-T - VV4-5.fr3', NULL, 1, NULL, 0);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
