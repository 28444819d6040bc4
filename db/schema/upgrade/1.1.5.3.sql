-- The accounting panel "Sổ cái, Bảng CĐPS" listed nothing: its two rows, the ledger and the trial
-- balance, came without a command, and a row without a command is not shown. They get the
-- commands of those books (81 and 82). A row its user already linked keeps its command, and a
-- second run finds nothing left to fill.

SET NAMES 'utf8';

UPDATE tblpanel SET `COMMAND_ID` = 81 WHERE `ID` = 66 AND `PANELCAT_ID` = 9 AND `COMMAND_ID` IS NULL;
UPDATE tblpanel SET `COMMAND_ID` = 82 WHERE `ID` = 72 AND `PANELCAT_ID` = 9 AND `COMMAND_ID` IS NULL;
