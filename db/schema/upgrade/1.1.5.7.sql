-- The reports find revenue, the cost of what was sold and the other expenses by the statement
-- group of an account's category: 4 revenue and income, 5 the cost of goods sold, 6 expenses, 7
-- the closing of the year's result, whose lines the job reports leave out. The template gave every
-- category the one group 1, so no sale ever showed its revenue or its profit. The groups are
-- added where missing, and each category of the template takes its own group only while it is
-- still the template's, under its number and name and in group 1: a category the user named or
-- grouped otherwise is left as it is, and a second run finds nothing left to change.

SET NAMES 'utf8';

UPDATE tblaccountcat_qd SET NAME = 'Tài sản' WHERE ID = 1 AND NAME = 'Theo chế độ kế toán doanh nghiệp';

INSERT IGNORE INTO tblaccountcat_qd (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Tài sản', NULL, 0),
  (2, 'Nợ phải trả', NULL, 0),
  (3, 'Vốn chủ sở hữu', NULL, 0),
  (4, 'Doanh thu', NULL, 0),
  (5, 'Giá vốn', NULL, 0),
  (6, 'Chi phí', NULL, 0),
  (7, 'Xác định kết quả', NULL, 0);

UPDATE tblaccountcat c
  INNER JOIN (SELECT 3 AS CAT_ID, 'Vốn chủ sở hữu' AS CAT, 3 AS GROUP_ID UNION ALL
              SELECT 4, 'Doanh thu', 4 UNION ALL
              SELECT 5, 'Xác định kết quả', 7 UNION ALL
              SELECT 6, 'Chi phí', 6 UNION ALL
              SELECT 7, 'Thuế phải nộp', 2 UNION ALL
              SELECT 9, 'Phải trả người bán', 2 UNION ALL
              SELECT 14, 'Phải trả khác', 2 UNION ALL
              SELECT 16, 'Phải trả nội bộ', 2 UNION ALL
              SELECT 17, 'Giá vốn hàng bán', 5 UNION ALL
              SELECT 18, 'Chi phí bán hàng', 6 UNION ALL
              SELECT 19, 'Chi phí khác', 6 UNION ALL
              SELECT 20, 'Doanh thu tài chính', 4 UNION ALL
              SELECT 21, 'Chi phí tài chính', 6 UNION ALL
              SELECT 22, 'Thu nhập khác', 4 UNION ALL
              SELECT 28, 'Phải trả người lao động', 2) g
    ON g.CAT_ID = c.ID AND g.CAT = c.NAME COLLATE utf8_unicode_ci
  SET c.ACCOUNTCAT_QD_ID = g.GROUP_ID
  WHERE c.ACCOUNTCAT_QD_ID = 1;
