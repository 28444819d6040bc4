-- More voucher types came without a print template, so printing one said that no template file
-- was found: the accounting voucher of the general journal, the opening account balances and the
-- opening balances of every kind of object, and the stock count. The journal types get the
-- accounting voucher "PHIẾU KẾ TOÁN", the stock count its count record. A type that already has a
-- template, one its user chose among them, keeps it, and a second run finds nothing left to add.
--
-- The receipt order printed headed "ĐƠN MUA HÀNG", the title of a purchase order: the shipped
-- row takes its voucher's own title. A title its user typed stays.

SET NAMES 'utf8';

INSERT INTO tblreport (`ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`)
  SELECT 1, n.NAME, n.COMMAND_ID, NULL, 1, 1, n.TITLE, n.FILE, n.TRANSTYPE_ID, 1, NULL, 0
  FROM (SELECT 'Phiếu kế toán' AS NAME, 97 AS COMMAND_ID, 'PHIẾU KẾ TOÁN' AS TITLE, 'reports\\QorPHIEUKT.fr3' AS FILE, 17 AS TRANSTYPE_ID
        UNION ALL SELECT 'Phiếu kế toán tồn đầu tài khoản', 73, 'PHIẾU KẾ TOÁN', 'reports\\QorPHIEUKT.fr3', 34
        UNION ALL SELECT 'Phiếu kế toán tồn đầu khách hàng', 70, 'PHIẾU KẾ TOÁN', 'reports\\QorPHIEUKT.fr3', 28
        UNION ALL SELECT 'Phiếu kế toán tồn đầu nhà cung cấp', 71, 'PHIẾU KẾ TOÁN', 'reports\\QorPHIEUKT.fr3', 29
        UNION ALL SELECT 'Phiếu kế toán tồn đầu nhân viên', 69, 'PHIẾU KẾ TOÁN', 'reports\\QorPHIEUKT.fr3', 30
        UNION ALL SELECT 'Phiếu kế toán tồn đầu vụ việc', 172, 'PHIẾU KẾ TOÁN', 'reports\\QorPHIEUKT.fr3', 31
        UNION ALL SELECT 'Phiếu kế toán tồn đầu đối tượng chi phí', 173, 'PHIẾU KẾ TOÁN', 'reports\\QorPHIEUKT.fr3', 32
        UNION ALL SELECT 'Phiếu kế toán tồn đầu các đối tượng', 72, 'PHIẾU KẾ TOÁN', 'reports\\QorPHIEUKT.fr3', 33
        UNION ALL SELECT 'Biên bản kiểm kê kho', 74, 'BIÊN BẢN KIỂM KÊ KHO', 'reports\\QorPHIEUKK.fr3', 16) n
  WHERE NOT EXISTS (SELECT 1 FROM tblreport r WHERE r.TRANSTYPE_ID = n.TRANSTYPE_ID);

UPDATE tblreport SET `TITLE` = 'LỆNH NHẬP HÀNG'
  WHERE `TRANSTYPE_ID` = 25 AND `NAME` = 'In phiếu đặt hàng' AND `TITLE` = 'ĐƠN MUA HÀNG';
