#include "platform/dac/DataColumn.h"
#include "platform/dac/AsciiText.h"

#include <QString>

namespace dac {
namespace {

// The most digits a decimal of the column's store holds (a 128-bit whole number reaches 1.7e38).
constexpr int kMostDecimalDigits = 38;

// A text of which UTF-8 gives every character back: no half of a surrogate pair stands alone.
bool Utf8KeepsText(const QString &text)
{
    const QChar *c = text.constData();
    const QChar *end = c + text.size();
    for (; c != end; ++c) {
        if (c->isHighSurrogate()) {
            if (c + 1 == end || !c[1].isLowSurrogate())
                return false;
            ++c;
        } else if (c->isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// A value of exactly the cells' own type is stored as it is.
template <class T>
bool StoreOfType(std::vector<T> &cells, size_t row, const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<T>())
        return false;
    cells[row] = value.value<T>();
    return true;
}

} // namespace

template <class F>
decltype(auto) DataColumn::VisitCells(F &&f)
{
    switch (m_store) {
    case Store::Int:
        return f(m_ints);
    case Store::Double:
        return f(m_doubles);
    case Store::Decimal:
        return f(m_decimals);
    case Store::Date:
        return f(m_dates);
    case Store::Time:
        return f(m_times);
    case Store::DateTime:
        return f(m_dateTimes);
    case Store::Text:
    case Store::Bytes:
        return f(m_spans);
    case Store::Variant:
        break;
    }
    return f(m_variants);
}

DataColumn::DataColumn(FieldType type, int scale) : m_scale(scale)
{
    switch (type) {
    case FieldType::Integer:
        m_store = Store::Int;
        break;
    case FieldType::Float:
        m_store = Store::Double;
        break;
    case FieldType::Decimal:
        m_store = scale >= 0 && scale < kMostDecimalDigits ? Store::Decimal : Store::Variant;
        break;
    case FieldType::String:
        m_store = Store::Text;
        break;
    case FieldType::Date:
        m_store = Store::Date;
        break;
    case FieldType::Time:
        m_store = Store::Time;
        break;
    case FieldType::DateTime:
        m_store = Store::DateTime;
        break;
    case FieldType::Blob:
        m_store = Store::Bytes;
        break;
    case FieldType::Unknown:
        m_store = Store::Variant;
        break;
    }
    m_typedStore = m_store;
}

QVariant DataColumn::At(qsizetype row) const
{
    const size_t r = size_t(row);
    if (m_null[r])
        return QVariant();
    switch (m_store) {
    case Store::Int:
        return QVariant(qlonglong(m_ints[r]));
    case Store::Double:
        return QVariant(m_doubles[r]);
    case Store::Decimal:
        return DecimalAt(row);
    case Store::Date:
        return QVariant(m_dates[r]);
    case Store::Time:
        return QVariant(m_times[r]);
    case Store::DateTime:
        return QVariant(m_dateTimes[r]);
    case Store::Text:
        return QVariant(QString::fromUtf8(m_buffer.constData() + m_spans[r].offset, qsizetype(m_spans[r].length)));
    case Store::Bytes:
        return QVariant(QByteArray(m_buffer.constData() + m_spans[r].offset, qsizetype(m_spans[r].length)));
    case Store::Variant:
        break;
    }
    return m_variants[r];
}

void DataColumn::Set(qsizetype row, const QVariant &value)
{
    const size_t r = size_t(row);
    if (!value.isValid()) {
        if (m_store == Store::Text || m_store == Store::Bytes)
            ForgetSpan(row);
        m_null[r] = true;
        if (m_store == Store::Variant)
            m_variants[r] = QVariant();
        return;
    }
    if (!TryStore(row, value)) {
        BecomeVariant();
        m_variants[r] = value;
    }
    m_null[r] = false;
}

bool DataColumn::TryStore(qsizetype row, const QVariant &value)
{
    const size_t r = size_t(row);
    const int type = value.typeId();
    switch (m_store) {
    case Store::Int:
        return StoreOfType(m_ints, r, value);
    case Store::Double:
        return StoreOfType(m_doubles, r, value);
    case Store::Decimal: {
        if (type != QMetaType::QString)
            return false;
        const QString text = value.toString();
        char latin[kMostDecimalDigits + 3];
        return CopyAscii(text, latin, qsizetype(sizeof latin)) && ParseDecimal(latin, text.size(), m_decimals[r]);
    }
    case Store::Date:
        return StoreOfType(m_dates, r, value);
    case Store::Time:
        return StoreOfType(m_times, r, value);
    case Store::DateTime:
        return StoreOfType(m_dateTimes, r, value);
    case Store::Text: {
        if (type != QMetaType::QString)
            return false;
        const QString text = value.toString();
        if (text.isNull() || !Utf8KeepsText(text))
            return false;
        const QByteArray utf8 = text.toUtf8();
        ForgetSpan(row);
        return TryPackSpan(utf8.constData(), utf8.size(), m_spans[r]);
    }
    case Store::Bytes: {
        if (type != QMetaType::QByteArray)
            return false;
        const QByteArray bytes = value.toByteArray();
        if (bytes.isNull())
            return false;
        ForgetSpan(row);
        return TryPackSpan(bytes.constData(), bytes.size(), m_spans[r]);
    }
    case Store::Variant:
        m_variants[r] = value;
        return true;
    }
    return false;
}

// Cells of a text or binary column are written at the end of the buffer; a cell written again or
// deleted leaves its old bytes behind, and once those are most of the buffer it is packed anew.
bool DataColumn::TryPackSpan(const char *data, qsizetype length, Span &out)
{
    if (m_unusedBytes > (qint64(1) << 20) && m_unusedBytes > m_buffer.size() / 2)
        CompactBuffer();
    const qint64 offset = m_buffer.size();
    if (length > kLongestSpan || offset + length > kFarthestOffset)
        return false;
    m_buffer.append(data, length);
    out.offset = quint64(offset);
    out.length = quint64(length);
    return true;
}

void DataColumn::ForgetSpan(qsizetype row)
{
    if (!m_null[size_t(row)])
        m_unusedBytes += qint64(m_spans[size_t(row)].length);
    m_spans[size_t(row)] = Span{};
}

void DataColumn::CompactBuffer()
{
    QByteArray packed;
    packed.reserve(m_buffer.size() - m_unusedBytes);
    for (size_t r = 0; r < m_spans.size(); ++r) {
        Span &span = m_spans[r];
        if (m_null[r]) {
            span = Span{};
            continue;
        }
        const quint64 offset = quint64(packed.size());
        packed.append(m_buffer.constData() + span.offset, qsizetype(span.length));
        span.offset = offset;
    }
    m_buffer = std::move(packed);
    m_unusedBytes = 0;
}

void DataColumn::BecomeVariant()
{
    if (m_store == Store::Variant)
        return;
    std::vector<QVariant> cells;
    cells.reserve(m_null.size());
    for (qsizetype r = 0; r < Size(); ++r)
        cells.push_back(At(r));
    Clear();
    m_store = Store::Variant;
    m_variants = std::move(cells);
    m_null.resize(m_variants.size());
    for (size_t r = 0; r < m_variants.size(); ++r)
        m_null[r] = !m_variants[r].isValid();
}

void DataColumn::Append(const QVariant &value)
{
    Resize(Size() + 1);
    Set(Size() - 1, value);
}

void DataColumn::AppendNull()
{
    Resize(Size() + 1);
}

void DataColumn::Resize(qsizetype rows)
{
    VisitCells([rows](auto &cells) { cells.resize(size_t(rows)); });
    m_null.resize(size_t(rows), true);
}

void DataColumn::Reserve(qsizetype rows)
{
    VisitCells([rows](auto &cells) { cells.reserve(size_t(rows)); });
    m_null.reserve(size_t(rows));
}

void DataColumn::Erase(qsizetype row)
{
    if (m_store == Store::Text || m_store == Store::Bytes)
        ForgetSpan(row);
    VisitCells([row](auto &cells) { cells.erase(cells.begin() + row); });
    m_null.erase(m_null.begin() + row);
}

void DataColumn::Clear()
{
    m_null.clear();
    m_ints.clear();
    m_doubles.clear();
    m_decimals.clear();
    m_dates.clear();
    m_times.clear();
    m_dateTimes.clear();
    m_spans.clear();
    m_buffer.clear();
    m_unusedBytes = 0;
    m_variants.clear();
    m_store = m_typedStore;   // rows read again are held in the column's own type
}

void DataColumn::AppendInt(qint64 value)
{
    if (m_store != Store::Int)
        return Append(QVariant(qlonglong(value)));
    m_ints.push_back(value);
    m_null.push_back(false);
}

void DataColumn::AppendDouble(double value)
{
    if (m_store != Store::Double)
        return Append(QVariant(value));
    m_doubles.push_back(value);
    m_null.push_back(false);
}

void DataColumn::AppendDecimalText(const char *text, qsizetype length)
{
    __int128 units = 0;
    if (m_store != Store::Decimal || !ParseDecimal(text, length, units))
        return Append(QVariant(QString::fromLatin1(text, length)));
    m_decimals.push_back(units);
    m_null.push_back(false);
}

void DataColumn::AppendDate(QDate value)
{
    if (m_store != Store::Date)
        return Append(QVariant(value));
    m_dates.push_back(value);
    m_null.push_back(false);
}

void DataColumn::AppendTime(QTime value)
{
    if (m_store != Store::Time)
        return Append(QVariant(value));
    m_times.push_back(value);
    m_null.push_back(false);
}

void DataColumn::AppendDateTime(const QDateTime &value)
{
    if (m_store != Store::DateTime)
        return Append(QVariant(value));
    m_dateTimes.push_back(value);
    m_null.push_back(false);
}

void DataColumn::AppendSpanOrVariant(const char *data, qsizetype length)
{
    Span span{};
    if (!TryPackSpan(data, length, span)) {
        BecomeVariant();
        m_variants.push_back(m_store == Store::Bytes ? QVariant(QByteArray(data, length))
                                                     : QVariant(QString::fromUtf8(data, length)));
        m_null.push_back(false);
        return;
    }
    m_spans.push_back(span);
    m_null.push_back(false);
}

void DataColumn::AppendUtf8(const char *text, qsizetype length)
{
    if (m_store != Store::Text)
        return Append(QVariant(QString::fromUtf8(text, length)));
    AppendSpanOrVariant(text, length);
}

void DataColumn::AppendBytes(const char *data, qsizetype length)
{
    if (m_store != Store::Bytes)
        return Append(QVariant(QByteArray(data, length)));
    AppendSpanOrVariant(data, length);
}

// The server writes a DECIMAL as an optional '-', the whole part without leading zeros (a single
// 0 when it is nought) and, for a scale above nought, '.' and exactly that many places; "-0" never.
// Only a text in that form is held as a number, since only it is written back to the same text.
bool DataColumn::ParseDecimal(const char *text, qsizetype length, __int128 &out) const
{
    const char *p = text;
    const char *end = text + length;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    const char *wholeBegin = p;
    while (p != end && *p >= '0' && *p <= '9')
        ++p;
    const qsizetype wholeDigits = p - wholeBegin;
    if (wholeDigits == 0 || (wholeDigits > 1 && *wholeBegin == '0'))
        return false;
    const char *placesBegin = p;
    if (m_scale > 0) {
        if (p == end || *p != '.')
            return false;
        placesBegin = ++p;
        while (p != end && *p >= '0' && *p <= '9')
            ++p;
        if (p - placesBegin != m_scale)
            return false;
    }
    if (p != end || wholeDigits + m_scale > kMostDecimalDigits)
        return false;
    __int128 units = 0;
    for (const char *d = wholeBegin; d != end; ++d)
        if (*d != '.')
            units = units * 10 + (*d - '0');
    if (negative && units == 0)
        return false;
    out = negative ? -units : units;
    return true;
}

QVariant DataColumn::DecimalAt(qsizetype row) const
{
    __int128 units = m_decimals[size_t(row)];
    const bool negative = units < 0;
    if (negative)
        units = -units;
    char digits[kMostDecimalDigits + 3];
    char *p = digits + sizeof digits;
    int written = 0;
    do {
        *--p = char('0' + int(units % 10));
        units /= 10;
        if (++written == m_scale)
            *--p = '.';
    } while (units != 0 || written <= m_scale);
    if (negative)
        *--p = '-';
    return QVariant(QString::fromLatin1(p, qsizetype(digits + sizeof digits - p)));
}

} // namespace dac
