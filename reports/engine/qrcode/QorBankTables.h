#pragma once
// The built-in tables of banks and currencies a payment QR code can name, and their look-ups.
#include "reports/engine/qrcode/QorNapasTypes.h"
#include <initializer_list>

// Bank table columns.
enum TQorBankColumn { bcCode = 0, bcShortName = 1, bcBin = 2, bcName = 3, bcSwiftCode = 4, bcUrlLogo = 5 };
inline constexpr int BankInfoRowCount = 63;
inline constexpr int BankInfoColumnCount = 6;
// A cell of the bank table (row from 0); throws std::out_of_range outside it.
const QString &BankInfoCell(int row, int column);

// Currency table columns.
enum TQorCurrencyColumn { cuCode = 0, cuNumber = 1, cuName = 2, cuCountry = 3 };
inline constexpr int CurrencyInfoRowCount = 9;
inline constexpr int CurrencyInfoColumnCount = 4;
const QString &CurrencyInfoCell(int row, int column);

// Walks the bank rows in order and in each compares the text with the cells of the given columns,
// in the given order, ASCII letters without regard to case. At the first match the cell of the
// result column goes into value and the row (from 0) is returned; -1 leaves value as it was.
int FindBankInfo(const QString &text, std::initializer_list<int> columns, QString &value, int resultColumn);

// The same over the currency rows, with one search column.
int FindCurrencyInfo(const QString &text, int searchColumn, int resultColumn, QString &value);

// Fields of a downloaded bank, as bits of a field set, in this order.
enum TQorBankField : unsigned {
    bfCode = 1u << 0, bfShortName = 1u << 1, bfBin = 1u << 2, bfName = 1u << 3, bfSwiftCode = 1u << 4,
    bfUrlLogo = 1u << 5,
};
// The index of the first bank whose field equals the text (ASCII letters without regard to case);
// only the first field of the set, in the order above, is compared. -1 when none matches.
int FindBankInList(const QString &text, const TQorBankList &list, unsigned fields);
