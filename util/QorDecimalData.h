#pragma once
// Exact decimals taken from and given to data read or written in bulk: a data set's cells, read
// from the units its decimal columns hold rather than through their text, and the text rows a
// LOAD DATA statement reads, appended without a string of their own for each value.
#include "util/QorDecimal.h"

#include <QByteArray>

#include <optional>

namespace dac {
class DataSet;
}

// The exact value of a cell; none for NULL.
std::optional<TQorDecimal> StoredDecimal(const dac::DataSet &ARows, int ARow, int ACol);
// The exact value of a cell; null or empty is 0.
TQorDecimal DecimalCell(const dac::DataSet &ARows, int ARow, int ACol);
// Writes the exact value into a cell: a column of decimals whose places hold it stays one;
// elsewhere the cell takes the value's text.
void SetDecimalCell(dac::DataSet &ARows, int ARow, int ACol, TQorDecimal AValue);

// The value's text as TQorDecimal::ToString() writes it, appended to the bytes.
void AppendDecimalText(QByteArray &AOut, TQorDecimal AValue);
