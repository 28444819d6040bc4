#pragma once
// A small firm's data in a company database at structure version 1.0.0.0, and the means to compare
// a database with itself before and after an upgrade: texts with Vietnamese letters, quotes and
// backslashes, NULLs, zero dates, pictures as bytes, vouchers with their stock lines and cost
// items, users, groups and rights, the firm's own accounts, units and voucher type.
#include "platform/dac/Connection.h"

#include <QMap>
#include <QStringList>

namespace qortest {

// Fills the firm's rows into a database at 1.0.0.0 (IDs from 901 on, beside the template's).
void FillFirmData(dac::Connection &AAdmin);

// The firm's rows of its business tables, one text a value: "table|ID|column" -> value. Only the
// columns the tables have now; decimals without trailing zeros (widening a column adds some),
// pictures as hexadecimal.
QMap<QString, QString> FirmRows(dac::Connection &AAdmin);

// What differs between two readings of FirmRows: "table|ID|column: before -> after", or
// "... : before -> (gone)" for a value that is no longer there (a column renamed is followed
// under its new name).
QStringList FirmRowChanges(const QMap<QString, QString> &ABefore, const QMap<QString, QString> &AAfter);

// The whole database as sorted text lines: every column, index and foreign key, and every row of
// every table; the rows of the tables named in AWithoutIDs are read without their ID (the server
// numbers them, and a rolled-back insert uses numbers up).
QStringList WholeDatabase(dac::Connection &AAdmin, const QStringList &AWithoutIDs = {});

// The lines of AActual that AExpected lacks ("unexpected: ") and the other way round ("missing: ").
QStringList LineDifferences(const QStringList &AExpected, const QStringList &AActual);

} // namespace qortest
