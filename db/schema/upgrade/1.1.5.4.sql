-- Two voucher types came without a print template, so printing one said that no template file
-- was found: the payment to a supplier and the opening stock. They get the notes that print the
-- same kind of voucher: the cash payment note and the receipt note. A type that already has a template, one its user chose among them, keeps it, and a
-- second run finds nothing left to add.

SET NAMES 'utf8';

INSERT INTO tblreport (`ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`)
  SELECT n.ACTIVE, n.NAME, n.COMMAND_ID, NULL, n.REPORTINFO_ID, n.OPTION_ID, n.TITLE, n.FILE, n.TRANSTYPE_ID, 1, NULL, 0
  FROM (SELECT 1 AS ACTIVE, 'Phiếu chi thanh toán nhà cung cấp' AS NAME, 41 AS COMMAND_ID, 1 AS REPORTINFO_ID, 1 AS OPTION_ID,
               'PHIẾU CHI' AS TITLE, 'reports\\QorPHIEUCHI.fr3' AS FILE, 36 AS TRANSTYPE_ID
        UNION ALL SELECT 1, 'Phiếu nhập tồn đầu kho', 68, 1, 1, 'PHIẾU NHẬP KHO', 'reports\\QorPHIEUNK.fr3', 9) n
  WHERE NOT EXISTS (SELECT 1 FROM tblreport r WHERE r.TRANSTYPE_ID = n.TRANSTYPE_ID);
