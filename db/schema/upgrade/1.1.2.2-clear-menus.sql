-- The commands and panel categories are written again in full by the next parts of the step;
-- rights rows keep their command numbers.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

DELETE FROM tblcommands;
DELETE FROM tblpanelcat;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
