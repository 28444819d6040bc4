#pragma once
// Values as the voucher forms write them into their rows' statements.
#include <QDate>
#include <QString>

// A number with up to 15 significant digits.
QString VoucherSqlNumber(double AValue);
// A date at midnight; NULL when there is none.
QString VoucherSqlDate(const QDate &ADate);
// The date a grid cell holds as typed; NULL when the cell is empty.
QString VoucherSqlCellDate(const QString &AText);
// A line's text in double quotes, escaped; NULL when empty.
QString VoucherSqlOptionalText(const QString &AText);
