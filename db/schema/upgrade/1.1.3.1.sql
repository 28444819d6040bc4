-- Finished goods get an account category of their own, numbered 26 among the stock categories
-- (23 to 26); the category that held 26 (employees' payables) moves to 28, and its accounts move
-- with it. The exchange is made once: a database whose category 26 is already the finished goods
-- has been through it.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-row tblaccountcat ID = 26 AND NAME = 'THÀNH PHẨM'
INSERT IGNORE INTO tblaccountcat (`ID`, `NAME`, `ACCOUNTRULE_ID`, `ACCOUNTCAT_QD_ID`, `NOTE`, `INACTIVE`) VALUES
  (288, 'THÀNH PHẨM', 1, 1, 'Thành Phẩm', 0);

-- @unless-row tblaccountcat ID = 26 AND NAME = 'THÀNH PHẨM'
UPDATE tblaccountcat SET ID = 28 WHERE ID = 26;

-- @unless-row tblaccountcat ID = 26 AND NAME = 'THÀNH PHẨM'
UPDATE tblaccount SET ACCOUNTCAT_ID = 28 WHERE ACCOUNTCAT_ID = 26;

-- @unless-row tblaccountcat ID = 26 AND NAME = 'THÀNH PHẨM'
UPDATE tblaccountcat SET ID = 26 WHERE ID = 288;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
