-- Screen types 2 and 5 exchange their numbers. The exchange commits together with the second
-- unit of the goods lines, which the step adds right after it; a database that has that column
-- has been through the exchange already.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblstockreceive UNIT2_ID
UPDATE tblscreentype SET ID = 22 WHERE ID = 2;

-- @unless-column tblstockreceive UNIT2_ID
UPDATE tblscreentype SET ID = 55 WHERE ID = 5;

-- @unless-column tblstockreceive UNIT2_ID
UPDATE tblscreentype SET ID = 5 WHERE ID = 22;

-- @unless-column tblstockreceive UNIT2_ID
UPDATE tblscreentype SET ID = 2 WHERE ID = 55;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
