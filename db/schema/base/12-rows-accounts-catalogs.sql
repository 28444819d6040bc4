-- Chart of accounts, taxes, costing methods and the catalog rows that the upgrades and the
-- voucher forms refer to by number. Account categories 23 to 25 hold stock accounts; 26 is the
-- employees' payables until an upgrade moves it to 28 and gives 26 to finished goods.
-- Accounts 34 and above come with the upgrades.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

INSERT INTO tblaccountrule (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Dư Nợ', NULL, 0),
  (2, 'Dư Có', NULL, 0),
  (3, 'Không có số dư', NULL, 0),
  (4, 'Ngoài bảng', NULL, 0);
INSERT INTO tblaccountcat_qd (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Theo chế độ kế toán doanh nghiệp', NULL, 0);
INSERT INTO tblaccountcat (`ID`, `NAME`, `ACCOUNTRULE_ID`, `ACCOUNTCAT_QD_ID`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Tài sản ngắn hạn khác', 1, 1, NULL, 0),
  (2, 'Tài sản cố định', 1, 1, NULL, 0),
  (3, 'Vốn chủ sở hữu', 2, 1, NULL, 0),
  (4, 'Doanh thu', 2, 1, NULL, 0),
  (5, 'Xác định kết quả', 3, 1, NULL, 0),
  (6, 'Chi phí', 1, 1, NULL, 0),
  (7, 'Thuế phải nộp', 2, 1, NULL, 0),
  (8, 'Thuế được khấu trừ', 1, 1, NULL, 0),
  (9, 'Phải trả người bán', 2, 1, NULL, 0),
  (10, 'Phải thu khách hàng', 1, 1, NULL, 0),
  (11, 'Tiền mặt', 1, 1, NULL, 0),
  (12, 'Tiền gửi ngân hàng', 1, 1, NULL, 0),
  (13, 'Phải thu khác', 1, 1, NULL, 0),
  (14, 'Phải trả khác', 2, 1, NULL, 0),
  (15, 'Phải thu nội bộ', 1, 1, NULL, 0),
  (16, 'Phải trả nội bộ', 2, 1, NULL, 0),
  (17, 'Giá vốn hàng bán', 1, 1, NULL, 0),
  (18, 'Chi phí bán hàng', 1, 1, NULL, 0),
  (19, 'Chi phí khác', 1, 1, NULL, 0),
  (20, 'Doanh thu tài chính', 2, 1, NULL, 0),
  (21, 'Chi phí tài chính', 1, 1, NULL, 0),
  (22, 'Thu nhập khác', 2, 1, NULL, 0),
  (23, 'Hàng hóa', 1, 1, NULL, 0),
  (24, 'Công cụ, dụng cụ', 1, 1, NULL, 0),
  (25, 'Nguyên vật liệu', 1, 1, NULL, 0),
  (26, 'Phải trả người lao động', 2, 1, NULL, 0),
  (27, 'Tạm ứng', 1, 1, NULL, 0);
INSERT INTO tblaccount (`ID`, `NAME`, `CODE`, `PARENT_ID`, `ACCOUNTCAT_ID`, `ISHEADER`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Tiền mặt', '111', NULL, 11, 0, '', 0),
  (2, 'Tiền gửi ngân hàng', '112', NULL, 12, 0, '', 0),
  (3, 'Phải thu của khách hàng', '131', NULL, 10, 0, '', 0),
  (4, 'Phải trả cho người bán', '331', NULL, 9, 0, '', 0),
  (5, 'Tiền Việt Nam', '1111', 1, 11, 0, '', 0),
  (6, 'Hàng hóa', '1561', NULL, 23, 0, '', 0),
  (7, 'Chi phí thu mua hàng hóa', '1562', NULL, 23, 0, '', 0),
  (8, 'Chi phí quản lý doanh nghiệp', '642', NULL, 6, 0, '', 0),
  (9, 'Doanh thu bán hàng', '5111', NULL, 4, 0, '', 0),
  (10, 'Giá vốn hàng bán', '632', NULL, 17, 0, '', 0),
  (11, 'Hàng bán bị trả lại', '531', NULL, 4, 0, '', 0),
  (12, 'Tạm ứng', '141', NULL, 27, 0, '', 0),
  (13, 'Phải thu khác', '1388', NULL, 13, 0, '', 0),
  (14, 'Phải trả nội bộ khác', '3368', NULL, 16, 0, '', 0),
  (15, 'Phải thu nội bộ khác', '1368', NULL, 15, 0, '', 0),
  (16, 'Thuế GTGT đầu vào', '1331', NULL, 8, 0, '', 0),
  (17, 'Tài sản cố định hữu hình', '211', NULL, 2, 0, '', 0),
  (18, 'Hao mòn tài sản cố định', '214', NULL, 2, 0, '', 0),
  (19, 'Vốn đầu tư của chủ sở hữu', '411', NULL, 3, 0, '', 0),
  (20, 'Lợi nhuận sau thuế chưa phân phối', '421', NULL, 3, 0, '', 0),
  (21, 'Doanh thu cung cấp dịch vụ', '5113', NULL, 4, 0, '', 0),
  (22, 'Tiền Việt Nam gửi ngân hàng', '1121', 2, 12, 0, '', 0),
  (23, 'Chi phí bán hàng', '641', NULL, 18, 0, '', 0),
  (24, 'Thuế GTGT phải nộp', '33311', NULL, 7, 0, '', 0),
  (25, 'Thuế tiêu thụ đặc biệt', '3332', NULL, 7, 0, '', 0),
  (26, 'Thuế xuất, nhập khẩu', '3333', NULL, 7, 0, '', 0),
  (27, 'Thu nhập khác', '711', NULL, 22, 0, '', 0),
  (28, 'Chi phí khác', '811', NULL, 19, 0, '', 0),
  (29, 'Xác định kết quả kinh doanh', '911', NULL, 5, 0, '', 0),
  (30, 'Thuế thu nhập doanh nghiệp', '3334', NULL, 7, 0, '', 0),
  (31, 'Cầm cố, thế chấp, ký quỹ, ký cược', '244', NULL, 13, 0, '', 0),
  (32, 'Chi phí nhân công', '6421', 8, 6, 0, '', 0),
  (33, 'Chi phí sản xuất chung', '627', NULL, 6, 0, '', 0);
INSERT INTO tbltaxcat (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Thuế GTGT', NULL, 0),
  (2, 'Thuế nhập khẩu', NULL, 0),
  (3, 'Thuế tiêu thụ đặc biệt', NULL, 0);
INSERT INTO tbltax (`ID`, `NAME`, `CODE`, `RATE`, `TAXCAT_ID`, `PURCHASEACCOUNT_ID`, `SALEACCOUNT_ID`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Không chịu thuế GTGT', 'KCT', 0, 1, NULL, NULL, NULL, 0),
  (2, 'Thuế GTGT 0%', 'VAT0', 0, 1, 16, 24, NULL, 0),
  (3, 'Thuế GTGT 5%', 'VAT5', 5, 1, 16, 24, NULL, 0),
  (4, 'Thuế GTGT 8%', 'VAT8', 8, 1, 16, 24, NULL, 0),
  (5, 'Thuế GTGT 10%', 'VAT10', 10, 1, 16, 24, NULL, 0),
  (6, 'Thuế nhập khẩu 10%', 'NK10', 10, 2, 26, 26, NULL, 0);
INSERT INTO tblcos (`ID`, `NAME`, `CODE`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Bình quân liên hoàn', 'AVG', NULL, 0),
  (2, 'Nhập trước xuất trước', 'FIFO', NULL, 0),
  (3, 'Nhập sau xuất trước', 'LIFO', NULL, 0),
  (4, 'Đích danh', 'AtCos', NULL, 0);

INSERT INTO tblunit (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Cái', NULL, 0);
INSERT INTO tblstock (`ID`, `NAME`, `CODE`, `ADDRESS`, `EMPLOYEE_ID`, `ACCOUNT_ID`, `NOTE`, `INACTIVE`) VALUES
  (6, 'Kho hàng hóa', 'KHO00006', NULL, NULL, 6, NULL, 0);
INSERT INTO tbldisburses (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Tạm ứng', NULL, 0),
  (2, 'Thanh toán', NULL, 0);
INSERT INTO tblcontractcat (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (1, 'GK', 'Hợp đồng giao khoán', 0),
  (2, 'LD', 'Hợp đồng liên doanh', 0),
  (3, 'MB', 'Hợp đồng mua bán', 0),
  (4, 'DV', 'Hợp đồng dịch vụ', 0);
INSERT INTO tblcontractstatus (`ID`, `NAME`, `CODE`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Chờ xét duyệt', NULL, NULL, NULL),
  (2, 'Đã ký', NULL, NULL, NULL),
  (3, 'Đang triển khai', '12', NULL, NULL),
  (4, 'Hoàn thành, chờ nghiệm thu', '111', NULL, NULL),
  (5, 'Đã nghiệm thu', NULL, NULL, NULL),
  (6, 'Chờ thanh toán', NULL, NULL, NULL),
  (7, 'Đã thanh toán', NULL, NULL, NULL);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
