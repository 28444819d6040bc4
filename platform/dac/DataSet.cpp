/*
 * Holds rows as one DataColumn per field and walks them with the cursor m_pos and the flags m_eof
 * and m_bof. FieldByName and Fields hand out a Field made of the set and a column number, so its
 * getters and SetValue act on the row the cursor stands on at that moment. Rows come whole through
 * Append and AppendRow, or cell by cell through AppendCell and AppendNullCell, after which
 * EndBulkRows must settle the row count. m_fields, m_columns and m_index have to stay in step,
 * since a field's number is its place in them.
 */
#include "platform/dac/DataSet.h"
#include "platform/dac/ValueText.h"
#include "platform/dac/AsciiText.h"

#include "platform/core/CalendarDateTime.h"
#include "platform/core/QorError.h"

#include <charconv>
#include <cmath>

namespace dac {
namespace {

QString notFound(const QString &name)
{
    return QStringLiteral("Không tìm thấy trường '%1' trong dữ liệu.").arg(name);
}

[[noreturn]] void badConversion(const QVariant &v, const char *what)
{
    throw qor::Error(QStringLiteral("'%1' không phải là %2 hợp lệ.")
                         .arg(v.toString(), QString::fromUtf8(what)));
}

qint64 roundToInt(double d)
{
    return qint64(std::llround(d));
}

// Number text of the server ('.' decimals) to a double, without Qt's locale machinery, which is
// slow enough to show when a report reads a hundred thousand amounts.
bool parseNumber(const QString &text, double &out)
{
    const QString s = text.trimmed();
    char buf[64];
    if (s.isEmpty() || !CopyAscii(s, buf, qsizetype(sizeof buf) - 1))
        return false;
    // from_chars accepts no leading '+', so it is stepped over here.
    const char *begin = buf[0] == '+' ? buf + 1 : buf;
    const char *end = buf + s.size();
    // The whole text must be used up: "12.5" passes, while "12,5" and "12 kg" do not.
    const auto r = std::from_chars(begin, end, out);
    return r.ec == std::errc() && r.ptr == end;
}

} // namespace

// ---- Field -------------------------------------------------------------------------------------

const FieldDef &Field::Def() const { return m_ds->m_fields[size_t(m_index)]; }

// An empty set reads as an invalid QVariant, which the getters turn into their own empty answer,
// such as 0 or false.
QVariant Field::Value() const
{
    return m_ds->m_rowCount == 0 ? QVariant() : m_ds->Cell(m_ds->m_pos, m_index);
}

bool Field::IsNull() const { return Value().isNull(); }

QString Field::AsString() const
{
    return ValueText(Value());
}

QString ValueText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 is written as 0.3.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// Numbers convert directly and text must be a whole number; only a Decimal field may carry places,
// rounded with halves away from zero, so "2.50" gives 3. NULL gives 0, and text that cannot be
// read throws.
qint64 Field::AsLargeInt() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return v.toLongLong();
    case QMetaType::Double:
        return roundToInt(v.toDouble());
    default:
        break;
    }
    const QString s = v.toString().trimmed();
    bool ok = false;
    // Tried before the way through double, which would lose digits of whole decimals beyond 2^53.
    const qint64 i = s.toLongLong(&ok);
    if (ok)
        return i;
    double d = 0;
    if (Def().type == FieldType::Decimal && parseNumber(s, d))
        return roundToInt(d);
    badConversion(v, "số nguyên");
}

int Field::AsInteger() const { return int(AsLargeInt()); }

double Field::AsFloat() const
{
    double exact = 0;
    // The quick way for decimals in their own store; NULL, other types and converted columns give
    // false and are handled from the value below.
    if (m_ds->m_rowCount > 0 && m_ds->m_columns[size_t(m_index)].DecimalAsDouble(m_ds->m_pos, exact))
        return exact;
    const QVariant v = Value();
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (!parseNumber(v.toString(), d))
            badConversion(v, "số");
        return d;
    }
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        badConversion(v, "số");
    return v.toDouble();
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.isEmpty())
            return false;
    }
    // Other text must be a number: "1" is true, "0.00" is false, and a word throws in AsFloat.
    return AsFloat() != 0.0;
}

// NULL and values of other types give an invalid QDateTime, not an error. Text must have 10
// characters, a date taken at midnight, or 19 with a space between date and time.
QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return qor::CalendarDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        const QDate date = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (s.size() == 10)
            return qor::CalendarDateTime(date, QTime(0, 0));
        const QTime time = QTime::fromString(s.mid(11), QStringLiteral("HH:mm:ss"));
        return s.size() == 19 && s[10] == u' ' && time.isValid() ? qor::CalendarDateTime(date, time) : QDateTime();
    }
    default:
        return QDateTime();
    }
}

QDate Field::AsDate() const { return AsDateTime().date(); }

QByteArray Field::AsBytes() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return AsString().toUtf8();
}

void Field::SetValue(const QVariant &v)
{
    if (m_ds->m_rowCount == 0)
        throw qor::Error(QStringLiteral("Không thể ghi vào dữ liệu rỗng."));
    m_ds->SetCell(m_ds->m_pos, m_index, v);
}

// ---- DataSet -----------------------------------------------------------------------------------

void DataSet::AddField(FieldDef def)
{
    // A column name seen before gets the first free suffix "_1", "_2" …
    QString name = def.name;
    // Names are compared in upper case: after "ID", a second "Id" becomes "Id_1" and a third "ID"
    // becomes "ID_2".
    for (int n = 1; m_index.contains(name.toUpper()); ++n)
        name = def.name + QLatin1Char('_') + QString::number(n);
    if (def.origName.isEmpty())
        def.origName = def.name;
    def.name = name;
    // Read before m_fields grows, so the size is the new field's number.
    m_index.insert(name.toUpper(), int(m_fields.size()));
    // Rows already held get the new field as NULL.
    DataColumn column(def.type, def.decimals);
    column.Resize(m_rowCount);
    m_columns.push_back(std::move(column));
    m_fields.push_back(std::move(def));
}

void DataSet::AddField(const QString &name, FieldType type)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    AddField(std::move(def));
}

int DataSet::FindFieldIndex(const QString &name) const
{
    return m_index.value(name.toUpper(), -1);
}

QStringList DataSet::FieldNames() const
{
    QStringList out;
    for (const FieldDef &f : m_fields)
        out << f.name;
    return out;
}

Field DataSet::FieldByName(const QString &name)
{
    const int i = FindFieldIndex(name);
    if (i < 0)
        throw qor::Error(notFound(name));
    return Field(this, i);
}

Field DataSet::Fields(int index)
{
    if (index < 0 || index >= FieldCount())
        throw qor::Error(QStringLiteral("Chỉ số trường %1 nằm ngoài giới hạn.").arg(index));
    return Field(this, index);
}

void DataSet::SetRecNo(int recNo)
{
    if (m_rowCount == 0)
        return;
    // Record numbers count from 1 and are pulled into range: with 5 rows, 0 goes to the first and
    // 9 to the last.
    m_pos = std::clamp(recNo - 1, 0, m_rowCount - 1);
    m_eof = m_bof = false;
}

void DataSet::First()
{
    m_pos = 0;
    m_bof = true;
    m_eof = m_rowCount == 0;
}

void DataSet::Last()
{
    m_pos = std::max(0, m_rowCount - 1);
    m_eof = true;
    m_bof = m_rowCount == 0;
}

// On the last row the cursor stays put and only m_eof is raised, so a Field still reads that row.
// Prior mirrors this with m_bof.
void DataSet::Next()
{
    m_bof = false;
    if (m_pos + 1 < m_rowCount)
        ++m_pos;
    else
        m_eof = true;
}

void DataSet::Prior()
{
    m_eof = false;
    if (m_pos > 0)
        --m_pos;
    else
        m_bof = true;
}

// Fills rows from left to right: with 3 fields, the fourth cell opens the second row. m_rowCount
// lags behind until EndBulkRows, and the modulo needs at least one field.
void DataSet::AppendCell(QVariant &&v)
{
    m_columns[size_t(m_bulkColumn)].Append(v);
    m_bulkColumn = (m_bulkColumn + 1) % int(m_columns.size());
}

void DataSet::AppendNullCell()
{
    m_columns[size_t(m_bulkColumn)].AppendNull();
    m_bulkColumn = (m_bulkColumn + 1) % int(m_columns.size());
}

// A row counts only once each column has reached it: sizes 5, 5 and 4 leave 4 rows. The next batch
// starts at column 0 again; the cursor is not moved.
void DataSet::EndBulkRows()
{
    // A row the reader left unfinished is dropped.
    qsizetype rows = m_columns.empty() ? 0 : m_columns.front().Size();
    for (const DataColumn &column : m_columns)
        rows = std::min(rows, column.Size());
    for (DataColumn &column : m_columns)
        column.Resize(rows);
    m_rowCount = int(rows);
    m_bulkColumn = 0;
}

void DataSet::AppendEmptyRow()
{
    for (DataColumn &column : m_columns)
        column.AppendNull();
    ++m_rowCount;
}

void DataSet::Append()
{
    AppendEmptyRow();
    m_pos = m_rowCount - 1;
    m_eof = m_bof = false;
}

void DataSet::AppendRow(std::vector<QVariant> values)
{
    // Checked before a row is added, so a wrong count leaves the set unchanged. Values follow the
    // order of the fields.
    if (values.size() != m_fields.size())
        throw qor::Error(QStringLiteral("Số giá trị (%1) khác số trường (%2).")
                             .arg(values.size())
                             .arg(m_fields.size()));
    AppendEmptyRow();
    for (size_t c = 0; c < values.size(); ++c)
        m_columns[c].Set(m_rowCount - 1, values[c]);
    m_pos = m_rowCount - 1;
    m_eof = m_bof = false;
}

// The cursor keeps its number and so comes to stand on the following row. Deleting the last of 3
// rows moves it from 2 to 1, and m_eof is raised only when no row is left.
void DataSet::Delete()
{
    if (m_rowCount == 0)
        return;
    for (DataColumn &column : m_columns)
        column.Erase(m_pos);
    --m_rowCount;
    if (m_pos >= m_rowCount)
        m_pos = std::max(0, m_rowCount - 1);
    m_eof = m_rowCount == 0;
}

void DataSet::ClearRows()
{
    for (DataColumn &column : m_columns)
        column.Clear();
    // Must be 0 before First runs, since First sets m_eof from it.
    m_rowCount = 0;
    m_bulkColumn = 0;
    First();
}

void DataSet::Close()
{
    ClearRows();
    m_fields.clear();
    m_columns.clear();
    m_index.clear();
    m_active = false;
}

// All keys must match, and NULL matches only NULL, whatever the type. cols and values must be of
// equal length, which Locate checks.
bool DataSet::RowMatches(int row, const std::vector<int> &cols, const QVariantList &values,
                         bool caseInsensitive, bool partialKey) const
{
    for (size_t k = 0; k < cols.size(); ++k) {
        const DataColumn &column = m_columns[size_t(cols[k])];
        const QVariant &want = values[qsizetype(k)];
        const bool cellIsNull = column.IsNullValue(row);
        if (cellIsNull || want.isNull()) {
            if (cellIsNull != want.isNull())
                return false;
            continue;
        }
        // Cells are compared where they are held when they can be: a search over a long set
        // makes no value of each row it passes.
        const FieldType t = m_fields[size_t(cols[k])].type;
        // Compared as doubles, so a decimal 2.50 matches a wanted 2.5 or "2.5". The case and
        // partial options have no effect here, and a wanted value that is no number matches
        // nothing.
        if (t == FieldType::Integer || t == FieldType::Float || t == FieldType::Decimal) {
            bool ok = false;
            const double w = want.toDouble(&ok);
            double held = 0;
            if (!column.NumberAt(row, held))
                held = Cell(row, cols[k]).toDouble();
            if (!ok || held != w)
                return false;
            continue;
        }
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString b = want.toString();
        QUtf8StringView utf8;
        // Compares without making a QString of the cell. A partial key needs startsWith and takes
        // the way below, as do dates and converted columns.
        if (!partialKey && column.Utf8At(row, utf8)) {
            if (QtPrivate::compareStrings(QStringView(b), utf8, cs) != 0)
                return false;
            continue;
        }
        const QString a = Cell(row, cols[k]).toString();
        if (partialKey ? !a.startsWith(b, cs) : a.compare(b, cs) != 0)
            return false;
    }
    return true;
}

// Searches from the first row, not from the cursor, and stops at the first match. Without one the
// cursor stays where it was; an unknown field or a wrong number of values throws before the
// search.
bool DataSet::Locate(const QString &fieldNames, const QVariant &values, bool caseInsensitive,
                     bool partialKey)
{
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<int> cols;
    for (const QString &n : names)
        cols.push_back(FieldByName(n.trimmed()).Index());
    QVariantList wanted = values.typeId() == QMetaType::QVariantList ? values.toList()
                                                                      : QVariantList{values};
    if (wanted.size() != qsizetype(cols.size()))
        throw qor::Error(QStringLiteral("Số giá trị tìm kiếm khác số trường."));
    for (int r = 0; r < m_rowCount; ++r) {
        if (RowMatches(r, cols, wanted, caseInsensitive, partialKey)) {
            m_pos = r;
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

// An invalid QVariant answers both for no match and for a NULL cell, so a caller cannot tell the
// two apart.
QVariant DataSet::Lookup(const QString &keyFields, const QVariant &keyValues,
                         const QString &resultField)
{
    const int keep = m_pos;
    const bool keepEof = m_eof, keepBof = m_bof;
    QVariant out;
    if (Locate(keyFields, keyValues))
        out = FieldByName(resultField).Value();
    m_pos = keep;
    m_eof = keepEof;
    m_bof = keepBof;
    return out;
}

} // namespace dac
