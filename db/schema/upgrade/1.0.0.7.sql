-- Plan amounts become exact decimals; a plan goes with its department or job.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

ALTER TABLE tblplan MODIFY COLUMN AMOUNT DECIMAL(30, 9) DEFAULT NULL;

-- @if-fk tblplan FK_tblplan_tbldepartment_ID
ALTER TABLE tblplan DROP FOREIGN KEY FK_tblplan_tbldepartment_ID;

-- @unless-fk tblplan FK_tblplan_tbldepartment_ID
ALTER TABLE tblplan ADD CONSTRAINT FK_tblplan_tbldepartment_ID FOREIGN KEY (DEPARTMENT_ID)
  REFERENCES tbldepartment(ID) ON DELETE CASCADE ON UPDATE CASCADE;

ALTER TABLE tbljobplan MODIFY COLUMN AMOUNT DECIMAL(30, 9) DEFAULT NULL;

-- @if-fk tbljobplan FK_tbljobplan_tbljob_ID
ALTER TABLE tbljobplan DROP FOREIGN KEY FK_tbljobplan_tbljob_ID;

-- @unless-fk tbljobplan FK_tbljobplan_tbljob_ID
ALTER TABLE tbljobplan ADD CONSTRAINT FK_tbljobplan_tbljob_ID FOREIGN KEY (JOB_ID)
  REFERENCES tbljob(ID) ON DELETE CASCADE ON UPDATE CASCADE;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
