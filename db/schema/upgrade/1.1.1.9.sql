-- The reports of purchases and sales by vehicle, and the caption of the vehicle and customer
-- detail report.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- A run stopped after a later table change has kept these rows: they are added only once.
DROP TEMPORARY TABLE IF EXISTS tmpnewreport;
CREATE TEMPORARY TABLE tmpnewreport LIKE tblreport;
INSERT INTO tmpnewreport (`ID`, `ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`) VALUES
  (NULL, 1, 'Báo cáo hàng xuất:  nhóm theo PTVC', 159, NULL, NULL, 1, 'BÁO CÁO HÀNG XUẤT THEO PTVC', 'reports\\QorCHUNGTU1.fr3', NULL, 1, NULL, 0),
  (NULL, 0, 'Báo cáo chi tiết doanh thu - PTVC', 165, NULL, NULL, 1, 'BÁO CÁO CHI TIẾT DOANH THU', 'reports\\QorCHUNGTU.fr3', NULL, 1, NULL, 0),
  (NULL, 0, 'Sổ chi tiết hàng hóa', 147, NULL, 1, 1, 'BÁO CÁO CHI TIẾT', 'reports\\QorKT-CT-HH.fr3', NULL, 1, NULL, 0),
  (NULL, 0, 'Sổ chi tiết công nợ', 148, NULL, 1, 1, 'BÁO CÁO CHI TIẾT CÔNG NỢ', 'reports\\QorKT-CT-CN.fr3', NULL, 1, NULL, 0),
  (NULL, 0, 'Sổ chi tiết tài khoản', 149, NULL, NULL, 1, NULL, NULL, NULL, 1, NULL, 0),
  (NULL, 0, 'Thẻ kho theo giá trị, doanh thu', 150, NULL, 1, 1, 'THẺ KHO', 'reports\\QorTHEKHO-TT2.fr3', NULL, 1, NULL, 0);
INSERT INTO tblreport (ACTIVE, NAME, COMMAND_ID, REPORTCAT_ID, REPORTINFO_ID, OPTION_ID, TITLE, FILE, TRANSTYPE_ID, ISSYS, NOTE, INACTIVE)
  SELECT n.ACTIVE, n.NAME, n.COMMAND_ID, n.REPORTCAT_ID, n.REPORTINFO_ID, n.OPTION_ID, n.TITLE, n.FILE, n.TRANSTYPE_ID, n.ISSYS, n.NOTE, n.INACTIVE
  FROM tmpnewreport n
  WHERE NOT EXISTS (SELECT 1 FROM tblreport r WHERE r.NAME <=> n.NAME AND r.COMMAND_ID <=> n.COMMAND_ID
                      AND r.TRANSTYPE_ID <=> n.TRANSTYPE_ID AND r.FILE <=> n.FILE)
  ORDER BY n.ID;
DROP TEMPORARY TABLE tmpnewreport;

UPDATE tblcommands SET DESCRIPTION = 'Báo cáo chi tiết PTVC theo khách hàng' WHERE ID = 159;
UPDATE tblpanel SET NAME = 'Báo cáo chi tiết PTVC theo khách hàng' WHERE ID = 175;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
