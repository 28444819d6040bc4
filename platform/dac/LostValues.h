#pragma once
// Values the server cut or could not convert on a write. The session's sql_mode is not strict
// (the program's SQL relies on columns taking their implicit defaults), so the server stores a
// text too long for its column cut short, and a character its column cannot hold as "?", and
// says so only in a warning. A write that drew such a warning fails instead, with the column
// named: 1265 (data truncated), 1366 (incorrect value, such as an emoji in a utf8mb3 column),
// 1406 (data too long) and 1264 (a number beyond its column, which the server would store as the
// column's largest: an amount or a rate that is no longer the one computed). Notes (a decimal
// rounded to the column's scale) do not count.
//
// The server keeps the warnings of the last statement that used a table only, so the connection
// reads the warnings of every statement of a text of several right after it, in the same round
// trip (platform/dac/Connection.cpp). The warning comes after the value is stored: inside a
// transaction the caller rolls back; outside one the connection runs a text that writes rows in
// a transaction of its own and rolls that back, so nothing of a text that lost a value is kept.
#include "platform/dac/DbError.h"

#include <optional>

struct st_mysql;
struct st_mysql_res;

namespace dac {

// The error for the first warning of a lost value the server holds for this session, read
// with SHOW WARNINGS; none when there is no such warning. Raises DbError when the warnings
// cannot be read.
std::optional<DbError> LostValueError(st_mysql *handle);
// The same over the rows of a SHOW WARNINGS already read.
std::optional<DbError> LostValueIn(st_mysql_res *warnings);

// The message for a lost value of the column: Vietnamese, the column named, the server's own
// warning on a line after it.
QString LostValueText(unsigned int code, const QString &column, const QString &serverMessage);

} // namespace dac
