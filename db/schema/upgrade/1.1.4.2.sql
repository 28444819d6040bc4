-- Approval: team leaders and approvers among the employees, the groups' rules on vouchers of
-- others and on locking, the lock and approval state of vouchers and orders, and the right to
-- approve.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblemployee ISLEADER
ALTER TABLE tblemployee
  ADD COLUMN ISLEADER TINYINT(1) DEFAULT 0,
  ADD COLUMN ALLOWAPPROVE TINYINT(1) DEFAULT 0,
  ADD COLUMN JOB_ID INT(11) DEFAULT NULL,
  ADD COLUMN LOCATION_ID INT(11) DEFAULT NULL;

-- @unless-fk tblemployee FK_tblemployee_tbllocation_ID
ALTER TABLE tblemployee
  ADD CONSTRAINT FK_tblemployee_tbllocation_ID FOREIGN KEY (LOCATION_ID) REFERENCES tbllocation (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-fk tblemployee FK_tblemployee_tblJOB_ID
ALTER TABLE tblemployee
  ADD CONSTRAINT FK_tblemployee_tblJOB_ID FOREIGN KEY (JOB_ID) REFERENCES tbljob (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-column tblgroup ALLOWCHANGETRANSOTHERCGROUP
ALTER TABLE tblgroup
  ADD COLUMN ALLOWCHANGETRANSOTHERCGROUP TINYINT(1) DEFAULT 0,
  ADD COLUMN SHOWTRANSOWNERSTOCK TINYINT(1) DEFAULT 0,
  ADD COLUMN SHOWSELFTRANS TINYINT(1) DEFAULT 0,
  ADD COLUMN TIMETOLOCKTRANS INT(11) DEFAULT -1;

-- @unless-column tblinvoiceheader ISLOCKED
ALTER TABLE tblinvoiceheader
  ADD COLUMN ISLOCKED TINYINT(1) DEFAULT 0,
  ADD COLUMN STATUSEXT INT(11) DEFAULT 0;

-- @unless-column tblorderheader ISLOCKED
ALTER TABLE tblorderheader
  ADD COLUMN ISLOCKED TINYINT(1) DEFAULT 0,
  ADD COLUMN STATUSEXT INT(11) DEFAULT 0;

-- @unless-column tblgroupfunction APPROVAL
ALTER TABLE tblgroupfunction
  ADD COLUMN APPROVAL TINYINT(1) DEFAULT 0;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
