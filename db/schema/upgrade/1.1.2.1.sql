-- The job of a voucher.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblinvoiceheader JOB_ID
ALTER TABLE tblinvoiceheader
  ADD COLUMN JOB_ID INT(11) DEFAULT NULL;

-- @unless-fk tblinvoiceheader FK_tblinvoiceheader_tbljob_ID
ALTER TABLE tblinvoiceheader
  ADD CONSTRAINT FK_tblinvoiceheader_tbljob_ID FOREIGN KEY (JOB_ID) REFERENCES tbljob (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
