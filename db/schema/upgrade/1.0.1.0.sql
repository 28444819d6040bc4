-- The report list, filled from the report panels; the service and company list commands.
-- A report list that holds rows already has been filled by an earlier run of this step, which
-- later rows (of later steps) may have followed: it is kept as it is.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @if-empty tblreport
DROP TABLE IF EXISTS tblreport;

CREATE TABLE IF NOT EXISTS tblreport (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  ACTIVE TINYINT(1) DEFAULT 0,
  NAME VARCHAR(125) NOT NULL,
  COMMAND_ID INT(11) DEFAULT NULL,
  REPORTCAT_ID INT(11) DEFAULT NULL,
  REPORTINFO_ID INT(11) DEFAULT NULL,
  OPTION_ID INT(11) DEFAULT NULL,
  TITLE VARCHAR(255) DEFAULT NULL,
  FILE VARCHAR(255) DEFAULT NULL,
  TRANSTYPE_ID INT(11) DEFAULT NULL,
  ISSYS TINYINT(1) DEFAULT 1,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID),
  INDEX FK_tblreport_tblreportcat_ID (REPORTCAT_ID),
  UNIQUE INDEX ID (ID),
  INDEX UK_tblreport_NAME (NAME),
  CONSTRAINT FK_tblreport_tblcommands_ID FOREIGN KEY (COMMAND_ID)
    REFERENCES tblcommands(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblreport_tblreportoptions_ID FOREIGN KEY (OPTION_ID)
    REFERENCES tblreportoptions(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblreport_tblreportinfo_ID FOREIGN KEY (REPORTINFO_ID)
    REFERENCES tblreportinfo(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblreport_tbltranstype_ID FOREIGN KEY (TRANSTYPE_ID)
    REFERENCES tbltranstype(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblreport_tblreportcat_ID FOREIGN KEY (REPORTCAT_ID)
    REFERENCES tblreportcat(ID) ON DELETE CASCADE ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 1
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

-- @if-empty tblreport
-- The rows are numbered from 1 here, in the order of the panels they come from: a server that
-- numbers by steps (a cluster, a replicating server) would otherwise give them IDs that the
-- written reports below take.
INSERT INTO tblreport (ID, `NAME`, COMMAND_ID, REPORTINFO_ID, OPTION_ID, TITLE, FILE)
SELECT ROW_NUMBER() OVER (ORDER BY MIN(ID)), `NAME`, COMMAND_ID, REPORTINFO_ID, OPTION_ID, TITLE, FILE
FROM tblpanel WHERE COMMAND_ID IS NOT NULL
GROUP BY `NAME`, COMMAND_ID, REPORTINFO_ID, OPTION_ID, TITLE, FILE;

INSERT IGNORE INTO tblreport (`ID`, `ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`) VALUES
  (128, 0, 'Thẻ kho theo số lượng', 102, NULL, 1, 1, 'THẺ KHO', 'reports\\QorTHEKHO.fr3', NULL, 1, NULL, 0),
  (129, 0, 'Thẻ kho có giá vốn, doanh thu', 102, NULL, 1, 1, 'THẺ KHO', 'reports\\QorTHEKHO-TT2.fr3', NULL, 1, NULL, 0),
  (130, 0, 'Tổng hợp Nhập Xuất Tồn & Doanh thu', 106, NULL, 1, 1, 'BÁO CÁO TỔNG HỢP NHẬP XUẤT TỒN', 'reports\\QorTHN-X-T.fr3', NULL, 1, NULL, 0);

INSERT IGNORE INTO tblpanel (`ID`, `PARENT_ID`, `NAME`, `DESCRIPTION`, `PANELCAT_ID`, `COMMAND_ID`, `INACTIVE`, `NOTE`, `INDEX`, `IMAGELIST_INDEX`, `TITLE`, `FILE`, `REPORTINFO_ID`, `OPTION_ID`) VALUES
  (170, 240, 'Mua hàng - Nhập kho', NULL, 19, 40, 0, NULL, 1, 1, NULL, NULL, NULL, NULL),
  (171, 241, 'Bán hàng - Xuất kho', NULL, 19, 45, 0, NULL, 1, 1, 'PHIẾU XUẤT KHO', 'Reports\\QorPHIEUXK2.fr3', NULL, NULL);

INSERT IGNORE INTO tblcommands (`ID`, `NAME`, `DESCRIPTION`, `COMMANDCAT_ID`, `INDEX`, `COMMANDTYPE_ID`, `IMAGELIST_INDEX`, `INACTIVE`) VALUES
  (145, 'cmdCardServiceCat', 'Danh mục nhóm dịch vụ, chi phí', 1, 20, 0, NULL, 0),
  (146, 'cmdCardService', 'Danh mục dịch vụ, chi phí', 1, 21, 0, NULL, 0),
  (152, 'cmdCardListServices', 'Danh mục dịch vụ', 1, 0, 0, NULL, 0),
  (153, 'cmdCardListCompanies', 'Danh mục các công ty', 1, 34, 0, NULL, 0),
  (155, 'cmdSetting', 'Thiết lập tham số hệ thống', 5, 3, 0, NULL, 0);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
