-- The account detail book of the detail books menu (command 149): its report row came with neither
-- title nor template, so the command could not print. It gets those of the same book on the other
-- menu (command 191). A row whose user already chose a template keeps it, and a second run finds
-- nothing left to fill.

SET NAMES 'utf8';

UPDATE tblreport
   SET `TITLE` = IF(IFNULL(`TITLE`, '') = '', 'SỔ CHI TIẾT TÀI KHOẢN', `TITLE`),
       `FILE` = 'reports\\QorKT-CT-CN.fr3'
 WHERE `COMMAND_ID` = 149 AND IFNULL(`FILE`, '') = '';
