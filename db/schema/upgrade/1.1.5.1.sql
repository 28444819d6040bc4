-- VAT paid on imported goods is owed to customs, not to the foreign supplier: purchases of goods
-- with an import tax credit their VAT to account 33312 "Thuế GTGT hàng nhập khẩu". A company
-- without that account gets it, under 3331 when the company keeps one (else beside 33311); a
-- company that has its own 33312 keeps it as it is, and a second run finds nothing to add. The
-- new row takes the number after the highest one, whatever numbers an interrupted run used up.

SET NAMES 'utf8';

INSERT INTO tblaccount (`ID`, `NAME`, `CODE`, `PARENT_ID`, `ACCOUNTCAT_ID`, `ISHEADER`, `NOTE`, `INACTIVE`)
SELECT (SELECT IFNULL(MAX(m.ID), 0) + 1 FROM tblaccount m), 'Thuế GTGT hàng nhập khẩu', '33312',
       IFNULL((SELECT p.ID FROM tblaccount p WHERE p.CODE = '3331' LIMIT 1),
              (SELECT v.PARENT_ID FROM tblaccount v WHERE v.CODE = '33311' LIMIT 1)),
       IFNULL((SELECT v.ACCOUNTCAT_ID FROM tblaccount v WHERE v.CODE = '33311' LIMIT 1), 7), 0, '', 0
  FROM DUAL
 WHERE NOT EXISTS (SELECT 1 FROM tblaccount a WHERE a.CODE = '33312');
