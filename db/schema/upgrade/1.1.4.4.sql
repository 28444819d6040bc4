-- New captions of five stock reports.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

UPDATE tblcommands SET DESCRIPTION = 'Bảng kê xuất hàng' WHERE ID = 209;
UPDATE tblcommands SET DESCRIPTION = 'Bảng tổng hợp NXT theo khách hàng' WHERE ID = 210;
UPDATE tblcommands SET DESCRIPTION = 'Bảng kê xuất hàng cho từng KH' WHERE ID = 211;
UPDATE tblcommands SET DESCRIPTION = 'Bảng NXT tại các kho' WHERE ID = 212;
UPDATE tblcommands SET DESCRIPTION = 'Bảng kê xuất theo PTVC & Hao hụt' WHERE ID = 171;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
