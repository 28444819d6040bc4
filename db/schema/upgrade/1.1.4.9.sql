-- The account journal (command 138): its report row, whose template, title and signers it prints
-- with, and its menu row among the detail books. A run stopped after either insert, or a database
-- whose user already made such a row, keeps the rows it has: each is added only once. The menu row
-- is numbered after the last panel, so that every run gives it the number of a clean one.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

INSERT INTO tblreport (`ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`)
  SELECT 1, 'Sổ chi tiết theo tài khoản', 138, NULL, 1, 1, 'SỔ CHI TIẾT TÀI KHOẢN', 'Reports\\QorSOCHITIETTK.fr3', NULL, 1, NULL, 0
  FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM tblreport r WHERE r.COMMAND_ID = 138);

INSERT INTO tblpanel (`ID`, `PARENT_ID`, `NAME`, `DESCRIPTION`, `PANELCAT_ID`, `COMMAND_ID`, `INACTIVE`, `NOTE`, `INDEX`, `IMAGELIST_INDEX`, `TITLE`, `FILE`, `REPORTINFO_ID`, `OPTION_ID`)
  SELECT (SELECT IFNULL(MAX(ID), 0) FROM tblpanel) + 1, 0, 'Sổ chi tiết theo tài khoản', NULL, 15, 138, 0, NULL, 13, 4,
         'SỔ CHI TIẾT TÀI KHOẢN', 'Reports\\QorSOCHITIETTK.fr3', 1, 1
  FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM tblpanel p WHERE p.COMMAND_ID = 138);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
