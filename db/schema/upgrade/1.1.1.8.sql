-- The loss quantity, the date at the store and the line note of goods lines and journal lines.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblstockreceive BILLDATE
ALTER TABLE tblstockreceive
  ADD COLUMN BILLDATE DATE DEFAULT NULL,
  ADD COLUMN QTY_LOSS DECIMAL(30, 9) DEFAULT 0.000000000,
  ADD COLUMN NOTEITEM TEXT DEFAULT NULL;

-- @unless-column tbljournaldetails QTY_LOSS
ALTER TABLE tbljournaldetails
  ADD COLUMN QTY_LOSS DECIMAL(30, 9) DEFAULT 0.000000000,
  ADD COLUMN NOTEITEM TEXT DEFAULT NULL;

-- The grid rows come after the table changes, which commit on their own: a run stopped later
-- rolls them back with the rest of its row changes.
INSERT INTO tblinvoicecolumns (`ID`, `COLUMN_ID`, `CODE`, `NAME`, `WIDTH`, `FORMTYPE_ID`, `NOTE`, `INACTIVE`) VALUES
  (81, 33, 'cLOSS', 'SLG HAO HỤT', 55, 1, NULL, 0),
  (82, 34, 'cDATE', 'NGÀY NHẬP/XUẤT TẠI KHO', 64, 1, NULL, 0),
  (83, 35, 'cNOTE', 'GHI CHÚ', 55, 1, NULL, 0),
  (84, 27, 'cLOSS', 'SLG HAO HỤT', 55, 2, NULL, 0),
  (85, 28, 'cDATE', 'NGÀY NHẬP/XUẤT TẠI KHO', 64, 2, NULL, 0),
  (86, 29, 'cNOTE', 'GHI CHÚ', 55, 2, NULL, 0);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
