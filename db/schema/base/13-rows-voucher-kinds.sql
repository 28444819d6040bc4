-- Voucher categories (with their default numbering), voucher types, screen types, invoice types
-- and the voucher print list. Screen types 2 and 5 carry each other's names here: an upgrade
-- exchanges the two numbers, after which 2 is the stock receipt and 5 the sale.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

INSERT INTO tblscreentype (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Mua hàng', NULL, 0),
  (2, 'Bán hàng', NULL, 0),
  (3, 'Phiếu thu', NULL, 0),
  (4, 'Phiếu chi', NULL, 0),
  (5, 'Nhập kho', NULL, 0),
  (6, 'Xuất kho', NULL, 0),
  (7, 'Chứng từ khác', NULL, 0),
  (8, 'Kiểm kê kho', NULL, 0),
  (9, 'Tồn đầu', NULL, 0),
  (10, 'Chuyển kho', NULL, 0),
  (11, 'Dịch vụ', NULL, 0),
  (12, 'Tồn đầu kho', NULL, 0),
  (13, 'Giấy báo nợ', NULL, 0),
  (14, 'Giấy báo có', NULL, 0);
INSERT INTO tbltranstypecat (`ID`, `NAME`, `TABLENAME`, `CODE_FIRSTSTR`, `CODE_COUNTCHARS`, `CODE_FROM`, `CODE_AUTO`, `CODE_AUTO_NAME`, `RECORDANDPRINT`, `PRINTCOUNT`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Mua hàng', 'tblinvoiceheader', 'MH', 8, 1, 1, 0, 0, 1, NULL, 0),
  (2, 'Nhập kho', 'tblinvoiceheader', 'NK', 8, 1, 1, 0, 0, 1, NULL, 0),
  (3, 'Đơn đặt hàng', 'tblinvoiceheader', 'DH', 8, 1, 1, 0, 0, 1, NULL, 0),
  (4, 'Bán hàng', 'tblinvoiceheader', 'BH', 8, 1, 1, 0, 0, 1, NULL, 0),
  (5, 'Xuất kho', 'tblinvoiceheader', 'XK', 8, 1, 1, 0, 0, 1, NULL, 0),
  (6, 'Phiếu thu', 'tblinvoiceheader', 'PT', 8, 1, 1, 0, 0, 1, NULL, 0),
  (7, 'Phiếu chi', 'tblinvoiceheader', 'PC', 8, 1, 1, 0, 0, 1, NULL, 0),
  (8, 'Chứng từ khác', 'tblinvoiceheader', 'KT', 8, 1, 1, 0, 0, 1, NULL, 0),
  (9, 'Tồn đầu kho', 'tblinvoiceheader', 'TDK', 8, 1, 1, 0, 0, 1, NULL, 0),
  (10, 'Báo giá', 'tblinvoiceheader', 'BG', 8, 1, 1, 0, 0, 1, NULL, 0),
  (11, 'Giấy báo nợ', 'tblinvoiceheader', 'BN', 8, 1, 1, 0, 0, 1, NULL, 0),
  (12, 'Giấy báo có', 'tblinvoiceheader', 'BC', 8, 1, 1, 0, 0, 1, NULL, 0);
-- Type 16 (stock count) names category 13, which an upgrade adds.
INSERT INTO tbltranstype (`ID`, `NAME`, `NOTE`, `TRANSTYPECAT_ID`, `SCREENTYPE_ID`, `INACTIVE`) VALUES
  (1, 'Nhập kho - Mua', NULL, 2, 2, 0),
  (2, 'Nhập kho nội bộ', NULL, 2, 2, 0),
  (3, 'Hàng mua trả lại', NULL, 5, 6, 0),
  (4, 'Xuất kho - Bán', NULL, 5, 5, 0),
  (5, 'Xuất kho nội bộ', NULL, 5, 6, 0),
  (6, 'Hàng xuất trả lại', NULL, 2, 2, 0),
  (7, 'Phiếu thu', NULL, 6, 3, 0),
  (8, 'Phiếu chi', NULL, 7, 4, 0),
  (9, 'Tồn đầu kho', NULL, 9, 12, 0),
  (10, 'Chuyển kho - Xuất', NULL, 5, 6, 0),
  (11, 'Mua hàng - Nhập kho', NULL, 1, 1, 0),
  (12, 'Khách đặt hàng', NULL, 3, 5, 0),
  (13, 'Đặt hàng tới người bán', NULL, 3, 1, 0),
  (14, 'Bán hàng - Xuất kho', NULL, 4, 5, 0),
  (15, 'Chuyển kho - Nhập', NULL, 2, 2, 0),
  (16, 'Kiểm kê - Tồn cuối kho', NULL, 13, 8, 0),
  (17, 'Chứng từ khác - Phiếu kế toán', NULL, 8, 7, 0),
  (18, 'Mua hàng dịch vụ', NULL, 1, 1, 0),
  (19, 'Bán hàng dịch vụ', NULL, 4, 5, 0),
  (21, 'Báo giá từ người bán', NULL, 10, 1, 0),
  (22, 'Báo giá khách hàng', NULL, 10, 5, 0),
  (23, 'Giấy báo nợ', NULL, 11, 4, 0),
  (24, 'Giấy báo có', NULL, 12, 3, 0);
INSERT INTO tblinvoicetype (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (1, 'HÓA ĐƠN GTGT', NULL, 0),
  (2, 'HÓA ĐƠN BÁN HÀNG', NULL, 0),
  (3, 'PHIẾU XUẤT KHO KIÊM VẬN CHUYỂN NỘI BỘ', NULL, 0),
  (4, 'HÓA ĐƠN ĐIỆN TỬ', NULL, 0),
  (5, 'KHÔNG CÓ HÓA ĐƠN', NULL, 0);
INSERT INTO tblreportinvoice (`ID`, `NAME`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `REPORTINFO_ID`, `OPTION_ID`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Phiếu nhập kho - mua', 'PHIẾU NHẬP KHO', 'Reports\\QorPHIEUNK2.fr3', 1, 1, 1, NULL, 0),
  (2, 'Phiếu nhập kho nội bộ', 'PHIẾU NHẬP KHO', 'Reports\\QorPHIEUNK.fr3', 2, 1, 1, NULL, 0),
  (3, 'Phiếu xuất hàng mua trả lại', 'PHIẾU XUẤT KHO', 'Reports\\QorPHIEUNK.fr3', 3, 1, 1, NULL, 0),
  (4, 'Phiếu xuất kho - bán', 'PHIẾU XUẤT KHO', 'reports\\QorPHIEUXK.fr3', 4, 2, 1, NULL, 0),
  (5, 'Phiếu xuất kho nội bộ', 'PHIẾU XUẤT KHO', 'reports\\QorPHIEUXK.fr3', 5, 1, 1, NULL, 0),
  (6, 'Phiếu nhập hàng xuất trả lại', 'PHIẾU NHẬP KHO', 'Reports\\QorPHIEUNK.fr3', 6, 1, 1, NULL, 0);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
