#pragma once
// What the voucher and stock-balance tests add to a company database as the template makes it:
// stocks 1 and 2, units 2 ("Hộp") and 3 ("Bộ"), goods 1 to 9, a second period and a second
// company. The template's own accounts serve: 6 goods (an inventory account), 10 cost of goods
// sold, 4 payable to suppliers.

inline const char *StockSeedSql()
{
    return R"SQL(
INSERT INTO tblstock (ID, CODE, NAME) VALUES (1, 'K1', 'Kho 1'), (2, 'K2', 'Kho 2');
INSERT INTO tblunit (ID, NAME) VALUES (2, 'Hộp'), (3, 'Bộ');
INSERT INTO tblinventory (ID, CODE, NAME) VALUES (1, 'H1', 'Hàng 1'), (2, 'H2', 'Hàng 2'), (3, 'H3', 'Hàng 3'),
  (4, 'H4', 'Hàng 4'), (5, 'H5', 'Hàng 5'), (6, 'H6', 'Hàng 6'), (7, 'H7', 'Hàng 7'), (8, 'H8', 'Hàng 8'),
  (9, 'H9', 'Hàng 9');
INSERT INTO tblperiod (ID, NAME, CODE, `DATE`) VALUES (2, 'Năm 2026', '2026', '2026-01-01');
INSERT INTO tblcompany (ID, NAME, CODE, PERIOD_ID) VALUES (2, 'Công ty B', 'CTB', 1);
UPDATE tblcards SET CHECK_COMPANY = 0 WHERE CODE = 'tblstock';
)SQL";
}
