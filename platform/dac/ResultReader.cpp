/*
 * Turns a result of the client library into typed columns of a data set. ReadResult maps each
 * server column to a field type through FieldTypeOf, adds the fields, then fetches row after row
 * and hands each cell that is not NULL to appendFromServer, which parses the server's text by that
 * type and appends it to the column's store. The columns are filled side by side, so each cell
 * must add exactly one value, a NULL included, or the columns would no longer line up as rows.
 * EndBulkRows closes the rows before the set moves to its first one.
 */
#include "platform/dac/ResultReader.h"

#include "platform/core/CalendarDateTime.h"

#include <mysql.h>

#include <charconv>
#include <limits>

namespace dac {

FieldType FieldTypeOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_BIT:
        return FieldType::Integer;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return FieldType::Float;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return FieldType::Decimal;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return FieldType::Date;
    case MYSQL_TYPE_TIME:
        return FieldType::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return FieldType::DateTime;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
        // Text and bytes come under the same type codes and differ by character set: a VARBINARY
        // column becomes Blob, a VARCHAR in utf8mb4 String.
        return f.charsetnr == kBinaryCharset ? FieldType::Blob : FieldType::String;
    case MYSQL_TYPE_NULL:
        return FieldType::Unknown;
    // Types not listed, JSON among them, are kept as text.
    default:
        return FieldType::String;
    }
}

namespace {

// Takes n characters as decimal digits without checking them, so callers test the length first:
// "2024" builds up 2, 20, 202, 2024.
int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

QDate parseDate(const char *p, unsigned long len)
{
    // The parts sit at fixed offsets, as in 2024-03-15. Shorter text gives an invalid date, which
    // appendFromServer stores as NULL.
    if (len < 10)
        return QDate();
    return QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2)); // zero dates are invalid
}

QTime parseTime(const char *p, unsigned long len)
{
    if (len < 8)
        return QTime();
    int ms = 0;
    if (len > 9 && p[8] == '.') {
        // At most three digits of the fraction are read and fewer are padded to milliseconds: .5
        // reads 5 and becomes 500, .123456 keeps 123.
        const int n = std::min<int>(3, int(len) - 9);
        ms = digits(p + 9, n);
        for (int i = n; i < 3; ++i)
            ms *= 10;
    }
    return QTime(digits(p, 2), digits(p + 3, 2), digits(p + 6, 2), ms);
}

// One cell in the server's text form into the column's typed store.
void appendFromServer(DataColumn &column, FieldType type, const MYSQL_FIELD &f, const char *p, unsigned long len)
{
    switch (type) {
    case FieldType::Integer: {
        if (f.type == MYSQL_TYPE_BIT) {
            // BIT arrives as bytes, highest first, not as digits: the bytes 1 and 2 give 1 * 256 +
            // 2 = 258.
            qulonglong v = 0;
            for (unsigned long i = 0; i < len; ++i)
                v = (v << 8) | static_cast<unsigned char>(p[i]);
            return column.AppendInt(qlonglong(v));
        }
        if (f.flags & UNSIGNED_FLAG) {
            qulonglong v = 0;
            std::from_chars(p, p + len, v);
            // A value above the signed range, such as 18446744073709551615, would turn negative as
            // qlonglong, so it is appended as an unsigned variant.
            if (v > qulonglong(std::numeric_limits<qlonglong>::max()))
                return column.Append(QVariant(v));
            return column.AppendInt(qlonglong(v));
        }
        qlonglong v = 0;
        std::from_chars(p, p + len, v);
        return column.AppendInt(v);
    }
    case FieldType::Float: {
        double v = 0;
        std::from_chars(p, p + len, v);
        return column.AppendDouble(v);
    }
    case FieldType::Decimal:
        return column.AppendDecimalText(p, qsizetype(len));
    case FieldType::Date: {
        const QDate d = parseDate(p, len);
        return d.isValid() ? column.AppendDate(d) : column.AppendNull();
    }
    case FieldType::Time:
        return column.AppendTime(parseTime(p, len));
    case FieldType::DateTime: {
        const QDate d = parseDate(p, len);
        if (!d.isValid())
            return column.AppendNull();
        // The time follows ten date characters and one separator; a date alone gets midnight.
        const QTime t = len > 11 ? parseTime(p + 11, len - 11) : QTime(0, 0);
        // The calendar value as stored: no time zone is applied, and a reading that the
        // machine's zone skips (summer time) is kept too.
        return column.AppendDateTime(qor::CalendarDateTime(d, t));
    }
    case FieldType::Blob:
        return column.AppendBytes(p, qsizetype(len));
    case FieldType::String:
    case FieldType::Unknown:
        break;
    }
    column.AppendUtf8(p, qsizetype(len));
}

} // namespace

// The result stays the caller's to free; what the target held before is dropped.
void ReadResult(MYSQL_RES *result, DataSet &target)
{
    target.Close();
    const unsigned int columns = mysql_num_fields(result);
    MYSQL_FIELD *fields = mysql_fetch_fields(result);
    std::vector<FieldType> types(columns);
    for (unsigned int c = 0; c < columns; ++c) {
        const MYSQL_FIELD &f = fields[c];
        FieldDef def;
        def.name = QString::fromUtf8(f.name, qsizetype(f.name_length));
        def.origName = def.name;
        def.table = QString::fromUtf8(f.org_table, qsizetype(f.org_table_length));
        def.type = types[c] = FieldTypeOf(f);
        def.serverType = int(f.type);
        def.length = qint64(f.length);
        def.decimals = int(f.decimals);
        def.isUnsigned = f.flags & UNSIGNED_FLAG;
        def.notNull = f.flags & NOT_NULL_FLAG;
        def.primaryKey = f.flags & PRI_KEY_FLAG;
        def.autoIncrement = f.flags & AUTO_INCREMENT_FLAG;
        target.AddField(std::move(def));
    }
    // A stored result knows its row count: each column takes its room once.
    const qsizetype rows = qsizetype(mysql_num_rows(result));
    std::vector<DataColumn *> stores(columns);
    for (unsigned int c = 0; c < columns; ++c) {
        stores[c] = &target.BulkColumn(int(c));
        stores[c]->Reserve(rows);
    }
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        // The lengths belong to the row just fetched. Blob cells may hold zero bytes, so a length
        // cannot be found by looking for the terminator.
        const unsigned long *lengths = mysql_fetch_lengths(result);
        for (unsigned int c = 0; c < columns; ++c) {
            // A null pointer is SQL NULL; an empty text is a real pointer with length 0.
            if (row[c])
                appendFromServer(*stores[c], types[c], fields[c], row[c], lengths[c]);
            else
                stores[c]->AppendNull();
        }
    }
    target.EndBulkRows();
    target.First();
    target.SetActive(true);
}

} // namespace dac
