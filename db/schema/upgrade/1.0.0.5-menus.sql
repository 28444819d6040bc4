-- Report commands of stock counts and suppliers, their panel categories and panels.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

INSERT IGNORE INTO tblcommands (`ID`, `NAME`, `DESCRIPTION`, `COMMANDCAT_ID`, `INDEX`, `COMMANDTYPE_ID`, `IMAGELIST_INDEX`, `INACTIVE`) VALUES
  (138, 'cmdReportDetails', 'Báo cáo chi tiết', 19, 3, 0, NULL, 0),
  (139, 'cmdReportSubInvoice', 'Báo cáo chứng từ theo nhà cung cấp', 23, 0, 0, NULL, 0),
  (140, 'cmdReportSubInventory', 'Báo cáo tổng hợp hàng hóa theo nhà cung cấp', 23, 0, 0, NULL, 0),
  (143, 'cmdReportPeriodicCount', 'Báo cáo kiểm kê', 7, 8, 0, NULL, 0),
  (144, 'cmdReportOnhand', 'Báo cáo tồn kho', 7, 9, 0, NULL, 0);

INSERT IGNORE INTO tblpanelcat (`ID`, `NAME`, `DESCRIPTION`, `INDEX`, `INACTIVE`, `IMAGELIST_INDEX`, `MODULE_ID`) VALUES
  (34, 'Tồn cuối - Kiểm kho', NULL, 4, 0, 0, 4),
  (35, 'Báo cáo theo nhà cung cấp', NULL, 3, 0, 4, 5);

INSERT IGNORE INTO tblpanel (`ID`, `PARENT_ID`, `NAME`, `DESCRIPTION`, `PANELCAT_ID`, `COMMAND_ID`, `INACTIVE`, `NOTE`, `INDEX`, `IMAGELIST_INDEX`, `TITLE`, `FILE`, `REPORTINFO_ID`, `OPTION_ID`) VALUES
  (156, 0, 'Kiểm kho', NULL, 34, 74, 0, NULL, 1, 0, NULL, NULL, NULL, NULL),
  (157, 0, 'Danh mục Nhóm hàng', NULL, 18, 11, 0, NULL, 11, 0, NULL, NULL, NULL, NULL),
  (158, 0, 'Báo cáo chứng từ theo nhà cung cấp', NULL, 35, 139, 0, NULL, 1, 4, 'BÁO CÁO CHỨNG TỪ THEO NHÀ CUNG CẤP', 'Reports\\QorKH-HD.fr3', NULL, NULL),
  (159, 0, 'Báo cáo tổng hợp hàng hóa theo nhà cung cấp', NULL, 35, 140, 0, NULL, 2, 4, 'BÁO CÁO TỔNG HỢP HÀNG HÓA THEO NHÀ CUNG CẤP', 'Reports\\BCTH-HH-KH.fr3', NULL, NULL),
  (160, 0, 'Báo cáo kiểm kê', NULL, 25, 143, 0, NULL, 3, 4, 'BÁO CÁO KIỂM KHO', 'reports\\QorBBKK.fr3', NULL, NULL),
  (161, 0, 'Báo cáo tồn kho', NULL, 25, 144, 0, NULL, 4, 4, 'BÁO CÁO TỒN KHO', 'Reports\\QorTONKHO.fr3', NULL, NULL);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
