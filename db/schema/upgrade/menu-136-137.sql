-- Report commands 136 and 137 and their panels 149 and 150.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

INSERT IGNORE INTO tblcommands (`ID`, `NAME`, `DESCRIPTION`, `COMMANDCAT_ID`, `INDEX`, `COMMANDTYPE_ID`, `IMAGELIST_INDEX`, `INACTIVE`) VALUES
  (136, 'cmdReportDepInventory', 'Báo cáo tổng hợp hàng hóa theo bộ phận', 7, 0, 0, NULL, 0),
  (137, 'cmdReportJobInventory', 'Báo cáo tổng hợp hàng hóa theo vụ việc', 7, 0, 0, NULL, 0);

INSERT IGNORE INTO tblpanel (`ID`, `PARENT_ID`, `NAME`, `DESCRIPTION`, `PANELCAT_ID`, `COMMAND_ID`, `INACTIVE`, `NOTE`, `INDEX`, `IMAGELIST_INDEX`, `TITLE`, `FILE`, `REPORTINFO_ID`, `OPTION_ID`) VALUES
  (149, 0, 'Báo cáo tổng hợp hàng hóa theo bộ phận', NULL, 25, 136, 0, NULL, 2, 4, 'BÁO CÁO TỔNG HỢP HÀNG HÓA THEO BỘ PHẬN', 'Reports\\BCTH-HH-KH.fr3', NULL, NULL),
  (150, 0, 'Báo cáo tổng hợp hàng hóa theo vụ việc', NULL, 26, 137, 0, NULL, 7, 4, 'BÁO CÁO TỔNG HỢP HÀNG HÓA THEO VỤ VIỆC', 'Reports\\BCTH-HH-KH.fr3', NULL, NULL);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
