-- Company 1 with its working period, the user groups the upgrades give rights to, and the one
-- administrator of a new database. The administrator's password is empty: change it at the first
-- sign-in. Group 28 becomes the administrators' group (ISADMIN) during the upgrades; group 12, the
-- group of the template's store, is given every right on every active command but administration.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

INSERT INTO tblcountry (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Việt Nam', NULL, 0);
INSERT INTO tblprovince (`ID`, `NAME`, `CODE`, `COUNTRY_ID`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Hà Nội', 'HN', 1, NULL, 0),
  (2, 'Hồ Chí Minh', 'HCM', 1, NULL, 0);
INSERT INTO tblcurrency (`ID`, `NAME`, `CODE`, `NAME2`, `RATE`, `DEC`, `NOTE`, `INACTIVE`) VALUES
  (1, 'đồng', 'VND', 'xu', 1, 0, NULL, 0);
INSERT INTO tblbooktype (`ID`, `NAME`, `CODE`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Nhật ký chung', 'NKC', NULL, 0);
INSERT INTO tblperiod (`ID`, `NAME`, `CODE`, `DATE`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Năm 2025', '2025', '2025-01-01', NULL, 0);
INSERT INTO tblcompany (`ID`, `NAME`, `CODE`, `ADDRESS`, `PROVINCE_ID`, `COUNTRY_ID`, `CURRENCY_ID`, `PERIOD_ID`, `PERIODS`, `BOOKTYPE_ID`, `INACTIVE`) VALUES
  (1, 'Công ty của bạn', 'CTY', '', 1, 1, 1, 1, 12, 1, 0);

INSERT INTO tblgroup (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (12, 'Quản lý', NULL, 0),
  (27, 'Nhân viên', NULL, 0),
  (28, 'Quản trị hệ thống', NULL, 0);
INSERT INTO tbluser (`ID`, `NAME`, `CODE`, `PASSWORD`, `EMPLOYEE_ID`, `GROUP_ID`, `NOTE`, `INACTIVE`) VALUES
  (1, 'admin', NULL, '', NULL, 28, NULL, 0);
INSERT INTO tblusergroup (`USER_ID`, `GROUP_ID`) VALUES
  (1, 28);

INSERT INTO tblmonth (`MONTH`, `DAY1`, `DAY2`) VALUES
  (1, 31, 31), (2, 28, 29), (3, 31, 31), (4, 30, 30), (5, 31, 31), (6, 30, 30),
  (7, 31, 31), (8, 31, 31), (9, 30, 30), (10, 31, 31), (11, 30, 30), (12, 31, 31);
INSERT INTO tbldayofmonth (`DAY`) VALUES
  (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12), (13), (14), (15), (16),
  (17), (18), (19), (20), (21), (22), (23), (24), (25), (26), (27), (28), (29), (30), (31);
INSERT INTO tblobjecttype (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Khách hàng', NULL, 0),
  (2, 'Nhà cung cấp', NULL, 0),
  (3, 'Nhân viên', NULL, 0),
  (4, 'Cá nhân', NULL, 0),
  (5, 'Công ty', NULL, 0);

INSERT INTO tblreportinfo (`ID`, `NAME`, `RIGHT1`, `RIGHT2`, `RIGHT3`, `RIGHT4`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Tiêu đề báo cáo', NULL, NULL, NULL, NULL, '', 0),
  (2, 'Tiêu đề chứng từ bán hàng', NULL, NULL, NULL, NULL, '', 0);
INSERT INTO tblreportoptions (`ID`, `DIRECTOR`, `CHIEFACC`, `ACCOUTAN`, `TREASURER`, `STOREKEEPER`, `SHIPPER`, `HIDEINFO`) VALUES
  (1, 'Giám đốc', 'Kế toán trưởng', 'Người lập phiếu', 'Thủ quỹ', 'Thủ kho', 'Người giao hàng', 0);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
