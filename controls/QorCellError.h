#pragma once
// A cell that holds an error code instead of a value (a spreadsheet's #DIV/0! and its kin), as
// the search list and the column conditions meet it among the values of a row.
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>

struct TQorCellError
{
    std::uint32_t Code = 0;
};
Q_DECLARE_METATYPE(TQorCellError)

// The spreadsheet's text of an error code: 0x800A07D0 "#NULL!", 0x800A07D7 "#DIV/0!",
// 0x800A07DF "#VALUE!", 0x800A07E7 "#REF!", 0x800A07ED "#NAME?", 0x800A07F4 "#NUM!",
// 0x800A07FA "#N/A", 0x800A07FD "#SPILL", any other "#Error".
QString CellErrorText(std::uint32_t ACode);

bool IsCellError(const QVariant &AValue);
// The error text of an error cell; empty for any other value.
QString CellErrorText(const QVariant &AValue);
