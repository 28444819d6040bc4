-- Longer names for the category, department and store tables; a name column that is already
-- wider keeps its width (it may hold longer names).

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @if-shorter tblinventorycat NAME 125
ALTER TABLE tblinventorycat MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tblinventorycat NAME 125
ALTER TABLE tblinventorycat MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tblinventorycat NAME 125
ALTER TABLE tblinventorycat MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tblsuppliercat NAME 125
ALTER TABLE tblsuppliercat MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tblcustomercat NAME 125
ALTER TABLE tblcustomercat MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tbldepartment NAME 125
ALTER TABLE tbldepartment MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tblemployeecat NAME 125
ALTER TABLE tblemployeecat MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tblexpensecat NAME 125
ALTER TABLE tblexpensecat MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tbltaxcat NAME 125
ALTER TABLE tbltaxcat MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tbljobcat NAME 125
ALTER TABLE tbljobcat MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tblaccountcat NAME 125
ALTER TABLE tblaccountcat MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tblaccountcat_qd NAME 125
ALTER TABLE tblaccountcat_qd MODIFY COLUMN NAME VARCHAR(125);

-- @if-shorter tblstock NAME 125
ALTER TABLE tblstock MODIFY COLUMN NAME VARCHAR(125);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
