-- Reports of warehouse orders and of stock by location, batch and issue order: their command
-- category, commands, menu panels and report rows; the caption of the order reports' panel
-- category; the amount column of the stock-count grid made wider.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

UPDATE tblinvoicecolumns SET WIDTH = 90 WHERE FORMTYPE_ID = 5 AND COLUMN_ID = 10;

UPDATE tblpanelcat SET NAME = 'Báo cáo Lệnh, Phiếu đặt hàng' WHERE ID = 32;

INSERT IGNORE INTO tblcommandcat (`ID`, `NAME`, `INDEX`, `DESCRIPTION`, `INACTIVE`) VALUES
(30, 'Báo cáo lệnh nhập xuất và đơn hàng', 13, NULL, 0);

INSERT IGNORE INTO tblcommands (`ID`, `NAME`, `DESCRIPTION`, `COMMANDCAT_ID`, `INDEX`, `COMMANDTYPE_ID`, `IMAGELIST_INDEX`, `INACTIVE`) VALUES
(223, 'cmdReportOrderStockReceiveDetails', 'Báo cáo chi tiết lệnh nhập', 30, 0, 1, NULL, 0),
(224, 'cmdReportOrderStockEssueDetails', 'Báo cáo chi tiết lệnh xuất', 30, 1, 1, NULL, 0),
(225, 'cmdReportOrderStockReceiveSummary', 'Báo cáo tổng hợp lệnh nhập', 30, 2, 1, NULL, 0),
(226, 'cmdReportOrderStockEssueSummary', 'Báo cáo tổng hợp lệnh xuất', 30, 3, 1, NULL, 0),
(227, 'cmdReportOnHandWithLocation', 'Báo cáo tồn kho theo vị trí', 21, 8, 0, NULL, 0),
(228, 'cmdReportOnHandWithPackage', 'Báo cáo tồn kho theo lô', 21, 9, 0, NULL, 0),
(229, 'cmdReportOnHandWithOrder', 'Báo cáo tồn kho với lệnh xuất', 21, 10, 0, NULL, 0);

INSERT IGNORE INTO tblpanel (`ID`, `PARENT_ID`, `NAME`, `DESCRIPTION`, `PANELCAT_ID`, `COMMAND_ID`, `INACTIVE`, `NOTE`, `INDEX`, `IMAGELIST_INDEX`, `TITLE`, `FILE`, `REPORTINFO_ID`, `OPTION_ID`) VALUES
(285, 0, 'Báo cáo chi tiết lệnh nhập hàng', NULL, 32, 223, 0, NULL, 3, 4, NULL, NULL, NULL, NULL),
(286, 0, 'Báo cáo chi tiết lệnh xuất hàng', NULL, 32, 224, 0, NULL, 4, 4, NULL, NULL, NULL, NULL),
(287, 0, 'Báo cáo tổng hợp lệnh nhập hàng', NULL, 32, 225, 0, NULL, 5, 4, NULL, NULL, NULL, NULL),
(288, 0, 'Báo cáo tổng hợp lệnh xuất hàng', NULL, 32, 226, 0, NULL, 6, 4, NULL, NULL, NULL, NULL),
(289, 0, 'Báo cáo tồn kho theo vị trí', NULL, 25, 227, 0, NULL, 6, 4, NULL, NULL, NULL, NULL),
(290, 0, 'Báo cáo tồn kho theo lô', NULL, 25, 228, 0, NULL, 7, 4, NULL, NULL, NULL, NULL),
(291, 0, 'Báo cáo tồn kho với lệnh xuất', NULL, 25, 229, 0, NULL, 8, 4, NULL, NULL, NULL, NULL);

INSERT IGNORE INTO tblreport (`ID`, `ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`) VALUES
(218, 1, 'Chi tiết lệnh nhập', 223, NULL, NULL, 1, 'BÁO CÁO CHI TIẾT LỆNH NHẬP HÀNG', 'reports\\QorCTORDER.fr3', NULL, 1, NULL, 0),
(219, 1, 'Chi tiết lệnh nhập', 224, NULL, NULL, 1, 'BÁO CÁO CHI TIẾT LỆNH XUẤT HÀNG', 'reports\\QorCTORDER.fr3', NULL, 1, NULL, 0),
(220, 1, 'Báo cáo tồn kho theo vị trí', 227, NULL, NULL, 1, 'BÁO CÁO TỒN KHO THEO VỊ TRÍ', 'reports\\QorTONKHO2.fr3', NULL, 1, NULL, 0),
(221, 1, 'Báo cáo tồn kho theo lô', 228, NULL, NULL, 1, 'BÁO CÁO TỒN KHO THEO LÔ', 'reports\\QorTONKHO2.fr3', NULL, 1, NULL, 0),
(222, 1, 'Báo cáo tồn kho với lệnh xuất', 229, NULL, NULL, 1, 'BÁO CÁO TỒN KHO THEO LỆNH XUẤT', 'reports\\QorTONKHO2.fr3', NULL, 1, NULL, 0),
(223, 1, 'Tổng hợp lệnh xuất hàng', 226, NULL, NULL, 1, 'BÁO CÁO TỔNG HỢP LỆNH XUẤT HÀNG', 'reports\\QorTHORDER-SLG.fr3', NULL, 1, NULL, 0),
(224, 1, 'Tổng hợp lệnh nhập hàng', 225, NULL, NULL, 1, 'BÁO CÁO TỔNG HỢP LỆNH NHẬP HÀNG', 'reports\\QorTHORDER-SLG.fr3', NULL, 1, NULL, 0);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
