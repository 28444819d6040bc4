-- The issue report: command 156, its panels and its five report variants. Panel 172 and the
-- reports open command 156 until a later version exchanges the numbers 105 and 156.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

INSERT IGNORE INTO tblcommands (`ID`, `NAME`, `DESCRIPTION`, `COMMANDCAT_ID`, `INDEX`, `COMMANDTYPE_ID`, `IMAGELIST_INDEX`, `INACTIVE`) VALUES
  (156, 'cmdReportIssue', 'Báo cáo phiếu xuất', 7, 3, 0, NULL, 0);

INSERT IGNORE INTO tblpanel (`ID`, `PARENT_ID`, `NAME`, `DESCRIPTION`, `PANELCAT_ID`, `COMMAND_ID`, `INACTIVE`, `NOTE`, `INDEX`, `IMAGELIST_INDEX`, `TITLE`, `FILE`, `REPORTINFO_ID`, `OPTION_ID`) VALUES
  (169, 0, 'Các chứng từ đã ghi sổ', NULL, 14, 154, 0, NULL, 15, 1, NULL, NULL, NULL, NULL),
  (172, 0, 'Chi tiết hàng nhập', NULL, 24, 156, 0, NULL, 6, 4, NULL, NULL, NULL, NULL),
  (174, 0, 'Các chứng từ đã ghi sổ', NULL, 19, 154, 0, NULL, 1, 1, NULL, NULL, NULL, NULL);

INSERT IGNORE INTO tblreport (`ID`, `ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`) VALUES
  (134, 0, 'Báo cáo hàng nhập', 156, NULL, NULL, 1, 'BÁO CÁO HÀNG  NHẬP', 'reports\\QorCHUNGTU.fr3', NULL, 1, NULL, 0),
  (135, 0, 'Báo cáo hàng nhập: nhóm theo mặt hàng', 156, NULL, NULL, 1, 'BÁO CÁO HÀNG  NHẬP', 'reports\\QorCTXUAT.fr3', NULL, 1, NULL, 0),
  (137, 0, 'Báo cáo hàng xuất: nhóm theo mặt hàng', 156, NULL, 1, 1, 'BÁO CÁO HÀNG XUẤT', 'Reports\\QorCTXUAT.fr3', NULL, 1, NULL, 0),
  (138, 1, 'Báo cáo hàng nhập: nhóm theo chứng từ', 156, NULL, NULL, 1, 'BÁO CÁO HÀNG  NHẬP', 'reports\\QorCHUNGTU1.fr3', NULL, 1, NULL, 0),
  (139, 0, 'Báo cáo hàng xuất:  nhóm theo chứng từ', 156, NULL, 1, 1, 'BÁO CÁO HÀNG XUẤT', 'reports\\QorCHUNGTU1.fr3', NULL, 1, NULL, 0);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
