-- The name indexes of the employees, made again.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @if-index tblemployee NAME
DROP INDEX NAME ON tblemployee;

-- @unless-index tblemployee NAME
CREATE INDEX NAME ON tblemployee (NAME);

-- @if-index tblemployee LASTNAME
DROP INDEX LASTNAME ON tblemployee;

-- @unless-index tblemployee LASTNAME
CREATE INDEX LASTNAME ON tblemployee (LASTNAME);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
