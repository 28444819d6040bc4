-- A catalog record's links to companies, customers, departments, employees, jobs, groups,
-- services, users and vehicles go with the record they point at; backslashes are taken out of
-- batch and goods names; four more stock-card layouts.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @if-fk tblcardcard FK_tblcardcard_tblcompany_ID
ALTER TABLE tblcardcard
  DROP FOREIGN KEY FK_tblcardcard_tblcompany_ID;

-- @unless-fk tblcardcard FK_tblcardcard_tblcompany_ID
ALTER TABLE tblcardcard
  ADD CONSTRAINT FK_tblcardcard_tblcompany_ID FOREIGN KEY (COMPANY_ID) REFERENCES tblcompany (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @if-fk tblcardcard FK_tblcardcard_tblcustomer_ID
ALTER TABLE tblcardcard
  DROP FOREIGN KEY FK_tblcardcard_tblcustomer_ID;

-- @unless-fk tblcardcard FK_tblcardcard_tblcustomer_ID
ALTER TABLE tblcardcard
  ADD CONSTRAINT FK_tblcardcard_tblcustomer_ID FOREIGN KEY (CUSTOMER_ID) REFERENCES tblcustomer (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @if-fk tblcardcard FK_tblcardcard_tbldepartment_ID
ALTER TABLE tblcardcard
  DROP FOREIGN KEY FK_tblcardcard_tbldepartment_ID;

-- @unless-fk tblcardcard FK_tblcardcard_tbldepartment_ID
ALTER TABLE tblcardcard
  ADD CONSTRAINT FK_tblcardcard_tbldepartment_ID FOREIGN KEY (DEPARTMENT_ID) REFERENCES tbldepartment (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @if-fk tblcardcard FK_tblcardcard_tblemployee_ID
ALTER TABLE tblcardcard
  DROP FOREIGN KEY FK_tblcardcard_tblemployee_ID;

-- @unless-fk tblcardcard FK_tblcardcard_tblemployee_ID
ALTER TABLE tblcardcard
  ADD CONSTRAINT FK_tblcardcard_tblemployee_ID FOREIGN KEY (EMPLOYEE_ID) REFERENCES tblemployee (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @if-fk tblcardcard FK_tblcardcard_tbljob_ID
ALTER TABLE tblcardcard
  DROP FOREIGN KEY FK_tblcardcard_tbljob_ID;

-- @unless-fk tblcardcard FK_tblcardcard_tbljob_ID
ALTER TABLE tblcardcard
  ADD CONSTRAINT FK_tblcardcard_tbljob_ID FOREIGN KEY (JOB_ID) REFERENCES tbljob (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @if-fk tblcardcard FK_tblcardcard_tblgroup_ID
ALTER TABLE tblcardcard
  DROP FOREIGN KEY FK_tblcardcard_tblgroup_ID;

-- @unless-fk tblcardcard FK_tblcardcard_tblgroup_ID
ALTER TABLE tblcardcard
  ADD CONSTRAINT FK_tblcardcard_tblgroup_ID FOREIGN KEY (GROUP_ID) REFERENCES tblgroup (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @if-fk tblcardcard FK_tblcardcard_tblservice_ID
ALTER TABLE tblcardcard
  DROP FOREIGN KEY FK_tblcardcard_tblservice_ID;

-- @unless-fk tblcardcard FK_tblcardcard_tblservice_ID
ALTER TABLE tblcardcard
  ADD CONSTRAINT FK_tblcardcard_tblservice_ID FOREIGN KEY (SERVICE_ID) REFERENCES tblservice (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @if-fk tblcardcard FK_tblcardcard_tbluser_ID
ALTER TABLE tblcardcard
  DROP FOREIGN KEY FK_tblcardcard_tbluser_ID;

-- @unless-fk tblcardcard FK_tblcardcard_tbluser_ID
ALTER TABLE tblcardcard
  ADD CONSTRAINT FK_tblcardcard_tbluser_ID FOREIGN KEY (USER_ID) REFERENCES tbluser (ID) ON DELETE CASCADE ON UPDATE CASCADE;

-- @if-fk tblcardcard FK_tblcardcard_tblvehicle_ID
ALTER TABLE tblcardcard
  DROP FOREIGN KEY FK_tblcardcard_tblvehicle_ID;

-- @unless-fk tblcardcard FK_tblcardcard_tblvehicle_ID
ALTER TABLE tblcardcard
  ADD CONSTRAINT FK_tblcardcard_tblvehicle_ID FOREIGN KEY (VEHICLE_ID) REFERENCES tblvehicle (ID) ON DELETE CASCADE ON UPDATE CASCADE;

UPDATE tblstockreceive SET PACKAGE = REPLACE(PACKAGE, '\\', '') WHERE PACKAGE LIKE '%\\\\%';
UPDATE tblstockreceive SET NAME = REPLACE(NAME, '\\', '') WHERE NAME LIKE '%\\\\%';
UPDATE tblinventory SET NAME = REPLACE(NAME, '\\', '') WHERE NAME LIKE '%\\\\%';
UPDATE tbljournaldetails SET PACKAGE = REPLACE(PACKAGE, '\\', '') WHERE PACKAGE LIKE '%\\\\%';
UPDATE tblorderdetails SET PACKAGE = REPLACE(PACKAGE, '\\', '') WHERE PACKAGE LIKE '%\\\\%';

-- A run stopped after a later table change has kept these rows: they are added only once.
DROP TEMPORARY TABLE IF EXISTS tmpnewreport;
CREATE TEMPORARY TABLE tmpnewreport LIKE tblreport;
INSERT INTO tmpnewreport (`ID`, `ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`) VALUES
  (NULL, 1, 'Thẻ kho - Lô', 102, NULL, 1, 1, 'THẺ KHO', 'reports\\THEKHOLO-HSD-SOLUONG.fr3', NULL, 0, NULL, 0),
  (NULL, 0, 'Thẻ kho - Vị trí', 102, NULL, 1, 1, 'THẺ KHO', 'reports\\THEKHO-VITRI-SOLUONG.fr3', NULL, 0, NULL, 0),
  (NULL, 0, 'Thẻ kho - Vị trí - Tiền', 102, NULL, 1, 1, 'THẺ KHO', 'reports\\THEKHO-VITRI-THANHTIEN.fr3', NULL, 0, NULL, 0),
  (NULL, 0, 'Thẻ kho - Lô-Tiền', 102, NULL, 1, 1, 'THẺ KHO', 'reports\\THEKHOLO-HSD-THANHTIEN.fr3', NULL, 0, NULL, 0);
INSERT INTO tblreport (ACTIVE, NAME, COMMAND_ID, REPORTCAT_ID, REPORTINFO_ID, OPTION_ID, TITLE, FILE, TRANSTYPE_ID, ISSYS, NOTE, INACTIVE)
  SELECT n.ACTIVE, n.NAME, n.COMMAND_ID, n.REPORTCAT_ID, n.REPORTINFO_ID, n.OPTION_ID, n.TITLE, n.FILE, n.TRANSTYPE_ID, n.ISSYS, n.NOTE, n.INACTIVE
  FROM tmpnewreport n
  WHERE NOT EXISTS (SELECT 1 FROM tblreport r WHERE r.NAME <=> n.NAME AND r.COMMAND_ID <=> n.COMMAND_ID
                      AND r.TRANSTYPE_ID <=> n.TRANSTYPE_ID AND r.FILE <=> n.FILE)
  ORDER BY n.ID;
DROP TEMPORARY TABLE tmpnewreport;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
