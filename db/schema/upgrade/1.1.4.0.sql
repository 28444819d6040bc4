-- The number of months of a company's fiscal year, and of each fiscal period.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- A company without a number keeps a twelve-month year: the change of the column alone would
-- store 0 there.
UPDATE tblcompany SET PERIODS = 12 WHERE PERIODS IS NULL;

ALTER TABLE tblcompany
  MODIFY PERIODS INT(11) NOT NULL DEFAULT 12 COMMENT 'Months in the financial year';

-- @unless-column tblperiod MONTHS
ALTER TABLE tblperiod
  ADD COLUMN MONTHS INT(11) NOT NULL DEFAULT 12 COMMENT 'Months in the financial year';

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
