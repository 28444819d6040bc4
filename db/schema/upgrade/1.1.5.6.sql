-- A sale made out on a VAT invoice had only stock slips to print on. The sale and the retail sale
-- are offered the VAT invoice among their templates; the slip their user prints on by default
-- stays the active one. A type that has the invoice already, one its user added, is left alone,
-- and a second run finds nothing left to add.

SET NAMES 'utf8';

INSERT INTO tblreport (`ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`)
  SELECT 0, 'Hóa đơn GTGT', n.COMMAND_ID, NULL, 1, 1, 'HÓA ĐƠN GIÁ TRỊ GIA TĂNG', 'reports\\QorHOADONGTGT.fr3', n.TRANSTYPE_ID, 1, NULL, 0
  FROM (SELECT 45 AS COMMAND_ID, 14 AS TRANSTYPE_ID
        UNION ALL SELECT 205, 37) n
  WHERE NOT EXISTS (SELECT 1 FROM tblreport r WHERE r.TRANSTYPE_ID = n.TRANSTYPE_ID AND r.FILE = 'reports\\QorHOADONGTGT.fr3');
