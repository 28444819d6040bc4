#pragma once
// Fills a data set from a result of the client library, stored or read row by row; a read that
// fails half way leaves the error on the connection for the caller to check.
#include "platform/dac/DataSet.h"

struct st_mysql_field;
struct st_mysql_res;

namespace dac {

// The character set number the server gives binary columns (BLOB, BINARY): bytes, not text.
inline constexpr unsigned int kBinaryCharset = 63;

// The data set's type of a column of the server: its values' kind, and for text and blob
// columns whether they hold bytes.
FieldType FieldTypeOf(const st_mysql_field &f);

void ReadResult(st_mysql_res *result, DataSet &target);

} // namespace dac
