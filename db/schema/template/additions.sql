-- What a new company database needs beyond the structure upgrades: the commands of the
-- production-plan catalog (230) and of the construction-contract module (231 to 241), their
-- command categories, the module and panel categories that hold their menus, and the panels.
-- The upgrades rewrite the command and panel lists without these rows, so they are added to
-- the template after the last upgrade step.
--   module 7 "Hợp đồng xây lắp": category 38 "Danh mục" (the module's catalogs) and
--   category 39 "Hợp đồng - Số liệu" (contracts, appendices, entered figures);
--   module 4 "Kho, mua hàng, bán hàng": category 40 "Kế hoạch sản xuất" (command 230).
-- Panels take IDs from 301 so that they stay clear of the upgrades' own panels.
-- The cash receipt (voucher type 7) and the cash payment (type 8) print through report rows of
-- their types; the upgrades leave both without one, so a new company gets them here, over the
-- shipped cash note templates.
-- The sale (voucher type 14) prints on the ordinary goods issue note and the purchase (type 11) on
-- the ordinary goods receipt note: the upgrades leave the petrol station's notes as the types'
-- chosen templates. A company made before keeps what it has, as nothing there tells the shipped
-- choice from a user's own.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

INSERT INTO tblmodule (`ID`, `NAME`, `DESCRIPTION`, `IMAGELIST_INDEX`, `INDEX`, `INACTIVE`) VALUES
  (7, 'Hợp đồng xây lắp', NULL, 0, 7, 0);

INSERT INTO tblcommandcat (`ID`, `NAME`, `INDEX`, `DESCRIPTION`, `INACTIVE`) VALUES
  (31, 'Hợp đồng xây lắp', 21, NULL, 0),
  (32, 'Kế hoạch sản xuất', 22, NULL, 0);

INSERT INTO tblcommands (`ID`, `NAME`, `DESCRIPTION`, `COMMANDCAT_ID`, `INDEX`, `COMMANDTYPE_ID`, `INACTIVE`) VALUES
  (230, 'cmdPlanDepartment', 'Bộ phận sản xuất và công đoạn', 32, 1, 0, 0),
  (231, 'cmdDMCBNV', 'Danh mục cán bộ nhân viên', 31, 1, 0, 0),
  (232, 'cmdDMDA', 'Danh mục dự án xây lắp', 31, 2, 0, 0),
  (233, 'cmdDMNV', 'Danh mục nghiệp vụ', 31, 3, 0, 0),
  (234, 'cmdDMHH', 'Danh mục vật liệu, sản phẩm, hàng hóa', 31, 4, 0, 0),
  (235, 'cmdDMGTXL', 'Danh mục gói thầu xây lắp', 31, 5, 0, 0),
  (236, 'cmdDMKH', 'Danh mục khách hàng (hợp đồng xây lắp)', 31, 6, 0, 0),
  (237, 'cmdDMNB', 'Danh mục người bán - nhà cung cấp', 31, 7, 0, 0),
  (238, 'cmdDMPL', 'Phụ lục hợp đồng', 31, 9, 0, 0),
  (239, 'cmdDMHD', 'Hợp đồng xây lắp', 31, 10, 0, 0),
  (240, 'cmdDATA', 'Nhập số liệu hợp đồng', 31, 11, 0, 0),
  (241, 'cmdDMKM', 'Danh mục khoản mục', 31, 8, 0, 0);

INSERT INTO tblpanelcat (`ID`, `NAME`, `DESCRIPTION`, `INDEX`, `INACTIVE`, `IMAGELIST_INDEX`, `MODULE_ID`) VALUES
  (38, 'Danh mục', NULL, 1, 0, 0, 7),
  (39, 'Hợp đồng - Số liệu', NULL, 2, 0, 1, 7),
  (40, 'Kế hoạch sản xuất', NULL, 5, 0, 0, 4);

INSERT INTO tblpanel (`ID`, `PARENT_ID`, `NAME`, `DESCRIPTION`, `PANELCAT_ID`, `COMMAND_ID`, `INACTIVE`, `INDEX`, `IMAGELIST_INDEX`) VALUES
  (301, 0, 'Danh mục cán bộ nhân viên', NULL, 38, 231, 0, 1, 0),
  (302, 0, 'Danh mục dự án', NULL, 38, 232, 0, 2, 0),
  (303, 0, 'Danh mục nghiệp vụ', NULL, 38, 233, 0, 3, 0),
  (304, 0, 'Danh mục vật liệu, sản phẩm, hàng hóa', NULL, 38, 234, 0, 4, 0),
  (305, 0, 'Danh mục gói thầu xây lắp', NULL, 38, 235, 0, 5, 0),
  (306, 0, 'Danh mục khách hàng', NULL, 38, 236, 0, 6, 0),
  (307, 0, 'Danh mục người bán - nhà cung cấp', NULL, 38, 237, 0, 7, 0),
  (308, 0, 'Danh mục khoản mục', NULL, 38, 241, 0, 8, 0),
  (309, 0, 'Hợp đồng', NULL, 39, 239, 0, 1, 1),
  (310, 0, 'Phụ lục hợp đồng', NULL, 39, 238, 0, 2, 1),
  (311, 0, 'Nhập số liệu', NULL, 39, 240, 0, 3, 1),
  (312, 0, 'Bộ phận sản xuất và công đoạn', NULL, 40, 230, 0, 1, 0);

INSERT INTO tblreport (`ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `INACTIVE`) VALUES
  (1, 'Phiếu thu tiền mặt', 58, NULL, 1, 1, 'PHIẾU THU', 'Reports\\QorPHIEUTHU.fr3', 7, 1, 0),
  (1, 'Phiếu chi tiền mặt', 59, NULL, 1, 1, 'PHIẾU CHI', 'Reports\\QorPHIEUCHI.fr3', 8, 1, 0);

UPDATE tblreport SET `ACTIVE` = (`FILE` = 'reports\\QorPHIEUXK.fr3') WHERE `TRANSTYPE_ID` = 14;
UPDATE tblreport SET `ACTIVE` = (`FILE` = 'reports\\QorPHIEUNK.fr3') WHERE `TRANSTYPE_ID` = 11;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
