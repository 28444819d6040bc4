#pragma once
// What the cost tests and benchmarks add to a company database as the template makes it: stocks
// 1 and 2, locations 1 and 2, units 2 and 3. The template's own accounts serve: 6 goods (1561,
// an inventory account), 10 cost of goods sold (632), 4 payable to suppliers (331), 9 sales
// (5111), 11 sale returns (531).

inline const char *CostSeedSql()
{
    return R"SQL(
INSERT INTO tblstock (ID, CODE, NAME) VALUES (1, 'K1', 'Kho 1'), (2, 'K2', 'Kho 2');
INSERT INTO tbllocation (ID, NAME) VALUES (1, 'Kệ A'), (2, 'Kệ B');
INSERT INTO tblunit (ID, NAME) VALUES (2, 'Hộp'), (3, 'Bộ');
)SQL";
}
