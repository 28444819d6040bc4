-- The accounting detail books and the stock summary with revenue: commands 147 to 151 and 154,
-- and the summary's report.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

INSERT IGNORE INTO tblcommands (`ID`, `NAME`, `DESCRIPTION`, `COMMANDCAT_ID`, `INDEX`, `COMMANDTYPE_ID`, `IMAGELIST_INDEX`, `INACTIVE`) VALUES
  (147, 'cmdReportDetailsAccountingOfGoods', 'Sổ chi tiết hàng hóa', 16, 0, 0, NULL, 0),
  (148, 'cmdReportDetailsAccountingOfObject', 'Sổ chi tiết công nợ', 16, 0, 0, NULL, 0),
  (149, 'cmdReportDetailsAccountingOfAccount', 'Sổ chi tiết tài khoản', 16, 0, 0, NULL, 0),
  (150, 'cmdReportNXTDetailsSale', 'Thẻ kho theo giá trị', 7, 1, 0, NULL, 0),
  (151, 'cmdReportTHNXTsale', 'Báo cáo TH NXT có doanh thu', 21, 0, 0, NULL, 0),
  (154, 'cmdAllInvoice', 'Các chứng từ đã ghi sổ', 2, 10, 0, NULL, 0);

-- A run stopped after a later table change has kept these rows: they are added only once.
DROP TEMPORARY TABLE IF EXISTS tmpnewreport;
CREATE TEMPORARY TABLE tmpnewreport LIKE tblreport;
INSERT INTO tmpnewreport (`ID`, `ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`) VALUES
  (NULL, 0, 'Tổng hợp Nhập Xuất Tồn có doanh thu', 151, NULL, 1, 1, 'BÁO CÁO TỔNG HỢP NHẬP XUẤT TỒN', 'reports\\QorTHN-X-T.fr3', NULL, 1, NULL, 0);
INSERT INTO tblreport (ACTIVE, NAME, COMMAND_ID, REPORTCAT_ID, REPORTINFO_ID, OPTION_ID, TITLE, FILE, TRANSTYPE_ID, ISSYS, NOTE, INACTIVE)
  SELECT n.ACTIVE, n.NAME, n.COMMAND_ID, n.REPORTCAT_ID, n.REPORTINFO_ID, n.OPTION_ID, n.TITLE, n.FILE, n.TRANSTYPE_ID, n.ISSYS, n.NOTE, n.INACTIVE
  FROM tmpnewreport n
  WHERE NOT EXISTS (SELECT 1 FROM tblreport r WHERE r.NAME <=> n.NAME AND r.COMMAND_ID <=> n.COMMAND_ID
                      AND r.TRANSTYPE_ID <=> n.TRANSTYPE_ID AND r.FILE <=> n.FILE)
  ORDER BY n.ID;
DROP TEMPORARY TABLE tmpnewreport;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
