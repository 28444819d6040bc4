-- The first form of the journal lines gives way to the later one. The lines a firm has entered are
-- kept: the table is put aside, the later form made (next part), and the lines copied back into
-- it (last part of the step), so that a run stopped anywhere in between finds them again.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @if-table tbljournaldetails
-- @unless-column tbljournaldetails NAME2
-- @unless-table tbljournaldetails_first
RENAME TABLE tbljournaldetails TO tbljournaldetails_first;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
