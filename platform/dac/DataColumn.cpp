/*
 * Keeps the cells of one column in the vector that m_store selects, with m_null beside it telling
 * which rows hold no value. Set and Append go through TryStore and, when that refuses a value,
 * through BecomeVariant, while the typed appends push straight onto a store of their own type.
 * Text and bytes lie in m_buffer, reached by one Span a row, and At builds the QVariant on the way
 * out. Whatever adds or removes a row must change the active vector and m_null together, and a
 * span must be given up before its null flag changes.
 */
#include "platform/dac/DataColumn.h"
#include "platform/dac/AsciiText.h"

#include <QString>

#include <charconv>
#include <cstring>
#include <algorithm>
#include <iterator>
#include <type_traits>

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
        // A high half needs a low half right after it, and the pair is stepped over as one. toUtf8
        // would put a replacement character for a lone half, so the text would read back changed.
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
template <class Cells>
bool StoreOfType(Cells &cells, size_t row, const QVariant &value)
{
    using T = std::decay_t<decltype(cells[row])>;
    // The types must be identical, not merely convertible: an int given to an integer column would
    // read back as a qlonglong, so it is refused and Set moves the column to QVariant cells.
    if (value.metaType() != QMetaType::fromType<T>())
        return false;
    cells[row] = value.value<T>();
    return true;
}

} // namespace

// Hands f the one vector in use, so that Resize, Reserve and Erase need no switch of their own.
// Each branch is compiled, so f must accept all the vector types; text and bytes share m_spans.
template <class F>
decltype(auto) DataColumn::VisitCells(F &&f)
{
    switch (d->m_store) {
    case Store::Int:
        return f(d->m_ints);
    case Store::Double:
        return f(d->m_doubles);
    case Store::Decimal:
        return f(d->m_decimals);
    case Store::Date:
        return f(d->m_dates);
    case Store::Time:
        return f(d->m_times);
    case Store::DateTime:
        return f(d->m_dateTimes);
    case Store::Text:
    case Store::Bytes:
        return f(d->m_spans);
    case Store::Variant:
        break;
    }
    return f(d->m_variants);
}

DataColumn::DataColumn(FieldType type, int scale) : d(new Cells)
{
    d->m_scale = scale;
    switch (type) {
    case FieldType::Integer:
        d->m_store = Store::Int;
        break;
    case FieldType::Float:
        d->m_store = Store::Double;
        break;
    case FieldType::Decimal:
        // Scales 0 to 37 are held as units, which leaves at least one of the 38 digits for the
        // whole part; a negative scale or one of 38 and more starts as QVariant cells.
        d->m_store = scale >= 0 && scale < kMostDecimalDigits ? Store::Decimal : Store::Variant;
        break;
    case FieldType::String:
        d->m_store = Store::Text;
        break;
    case FieldType::Date:
        d->m_store = Store::Date;
        break;
    case FieldType::Time:
        d->m_store = Store::Time;
        break;
    case FieldType::DateTime:
        d->m_store = Store::DateTime;
        break;
    case FieldType::Blob:
        d->m_store = Store::Bytes;
        break;
    case FieldType::Unknown:
        d->m_store = Store::Variant;
        break;
    }
    d->m_typedStore = d->m_store;
}

QVariant DataColumn::At(qsizetype row) const
{
    const size_t r = size_t(row);
    if (d->m_null[r])
        return QVariant();
    switch (d->m_store) {
    case Store::Int:
        return QVariant(qlonglong(d->m_ints[r]));
    case Store::Double:
        return QVariant(d->m_doubles[r]);
    case Store::Decimal:
        return DecimalAt(row);
    case Store::Date:
        return QVariant(d->m_dates[r]);
    case Store::Time:
        return QVariant(d->m_times[r]);
    case Store::DateTime:
        return QVariant(d->m_dateTimes[r]);
    case Store::Text:
        return QVariant(QString::fromUtf8(d->m_buffer.data() + d->m_spans[r].offset, qsizetype(d->m_spans[r].length)));
    case Store::Bytes:
        return QVariant(QByteArray(d->m_buffer.data() + d->m_spans[r].offset, qsizetype(d->m_spans[r].length)));
    case Store::Variant:
        break;
    }
    return d->m_variants[r];
}

void DataColumn::Set(qsizetype row, const QVariant &value)
{
    const size_t r = size_t(row);
    if (!value.isValid()) {
        // Comes before the flag is set: ForgetSpan counts the old bytes as unused only while the
        // row is still marked as holding a value.
        if (d->m_store == Store::Text || d->m_store == Store::Bytes)
            ForgetSpan(row);
        d->m_null[r] = true;
        if (d->m_store == Store::Variant)
            d->m_variants[r] = QVariant();
        return;
    }
    // After a refusal the old text may already be gone, since TryStore gives up its span before
    // packing the new one. The cell converted by BecomeVariant is overwritten at once, so nobody
    // reads that state.
    if (!TryStore(row, value)) {
        BecomeVariant();
        d->m_variants[r] = value;
    }
    d->m_null[r] = false;
}

bool DataColumn::TryStore(qsizetype row, const QVariant &value)
{
    const size_t r = size_t(row);
    const int type = value.typeId();
    switch (d->m_store) {
    case Store::Int:
        return StoreOfType(d->m_ints, r, value);
    case Store::Double:
        return StoreOfType(d->m_doubles, r, value);
    case Store::Decimal: {
        // A decimal is taken only as text and only in the form ParseDecimal accepts: at scale 2,
        // "12.50" is kept as 1250, while "12.5" or a double 12.5 moves the column to QVariant
        // cells.
        if (type != QMetaType::QString)
            return false;
        const QString text = value.toString();
        char latin[kDecimalTextSize];
        return CopyAscii(text, latin, qsizetype(sizeof latin)) && ParseDecimal(latin, text.size(), d->m_decimals[r]);
    }
    case Store::Date:
        return StoreOfType(d->m_dates, r, value);
    case Store::Time:
        return StoreOfType(d->m_times, r, value);
    case Store::DateTime:
        return StoreOfType(d->m_dateTimes, r, value);
    case Store::Text: {
        if (type != QMetaType::QString)
            return false;
        const QString text = value.toString();
        // A null text is refused because its span would look just like that of an empty one, both
        // being of length 0.
        if (text.isNull() || !Utf8KeepsText(text))
            return false;
        const QByteArray utf8 = text.toUtf8();
        ForgetSpan(row);
        return TryPackSpan(utf8.constData(), utf8.size(), d->m_spans[r]);
    }
    case Store::Bytes: {
        if (type != QMetaType::QByteArray)
            return false;
        const QByteArray bytes = value.toByteArray();
        if (bytes.isNull())
            return false;
        ForgetSpan(row);
        return TryPackSpan(bytes.constData(), bytes.size(), d->m_spans[r]);
    }
    case Store::Variant:
        d->m_variants[r] = value;
        return true;
    }
    return false;
}

// Cells of a text or binary column are written at the end of the buffer; a cell written again or
// deleted leaves its old bytes behind, and once those are most of the buffer it is packed anew.
bool DataColumn::TryPackSpan(const char *data, qsizetype length, Span &out)
{
    Cells &cells = *d;
    // Both limits must be passed: with 3 MiB in the buffer, 1.6 MiB unused starts a packing and
    // 1.2 MiB does not. So less than half of the buffer is ever copied.
    if (cells.m_unusedBytes > (qint64(1) << 20) && cells.m_unusedBytes > qint64(cells.m_buffer.size() / 2))
        CompactBuffer();
    const qint64 offset = qint64(cells.m_buffer.size());
    // The bit fields of Span would cut larger numbers off silently, so a cell over 16,777,215
    // bytes or an end past 40 bits is refused.
    if (length > kLongestSpan || offset + length > kFarthestOffset)
        return false;
    cells.m_buffer.append(data, size_t(length));
    out.offset = quint64(offset);
    out.length = quint64(length);
    return true;
}

// Must run while the null flag still describes the old cell. Emptying the span makes a second call
// for the same row add 0.
void DataColumn::ForgetSpan(qsizetype row)
{
    if (!d->m_null[size_t(row)])
        d->m_unusedBytes += qint64(d->m_spans[size_t(row)].length);
    d->m_spans[size_t(row)] = Span{};
}

// Copies the bytes still in use, in row order, into a new buffer and repoints the spans. Views
// given out by Utf8At do not survive this.
void DataColumn::CompactBuffer()
{
    PodVector<char> packed;
    packed.reserve(d->m_buffer.size() - size_t(d->m_unusedBytes));
    for (size_t r = 0; r < d->m_spans.size(); ++r) {
        Span &span = d->m_spans[r];
        if (d->m_null[r]) {
            span = Span{};
            continue;
        }
        const quint64 offset = quint64(packed.size());
        packed.append(d->m_buffer.data() + span.offset, size_t(span.length));
        span.offset = offset;
    }
    d->m_buffer = std::move(packed);
    d->m_unusedBytes = 0;
}

// Reads the cells through At while the typed store is still in place. Clear then empties the
// vectors and puts m_store back to the column's type, so Variant must be set after it, not before.
// Rows keep their order and their NULLs.
void DataColumn::BecomeVariant()
{
    if (d->m_store == Store::Variant)
        return;
    std::vector<QVariant> cells;
    cells.reserve(d->m_null.size());
    for (qsizetype r = 0; r < Size(); ++r)
        cells.push_back(At(r));
    Clear();
    d->m_store = Store::Variant;
    d->m_variants = std::move(cells);
    d->m_null.resize(d->m_variants.size());
    for (size_t r = 0; r < d->m_variants.size(); ++r)
        d->m_null[r] = !d->m_variants[r].isValid();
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
    d->m_null.resize(size_t(rows), true);
}

void DataColumn::Reserve(qsizetype rows)
{
    VisitCells([rows](auto &cells) { cells.reserve(size_t(rows)); });
    d->m_null.reserve(size_t(rows));
}

void DataColumn::Erase(qsizetype row)
{
    // Counted before the row leaves both vectors, since the length of its text is lost with the
    // span.
    if (d->m_store == Store::Text || d->m_store == Store::Bytes)
        ForgetSpan(row);
    VisitCells([row](auto &cells) { cells.erase(cells.begin() + row); });
    d->m_null.erase(d->m_null.begin() + row);
}

void DataColumn::Clear()
{
    d->m_null.clear();
    d->m_ints.clear();
    d->m_doubles.clear();
    d->m_decimals.clear();
    d->m_dates.clear();
    d->m_times.clear();
    d->m_dateTimes.clear();
    d->m_spans.clear();
    d->m_buffer.clear();
    d->m_unusedBytes = 0;
    d->m_variants.clear();
    d->m_store = d->m_typedStore;   // rows read again are held in the column's own type
}

// Cell and flag are pushed together. After a fall back, or in a column of another type, Append
// takes the value in the type At would give. The other typed appends work alike.
void DataColumn::AppendInt(qint64 value)
{
    if (d->m_store != Store::Int)
        return Append(QVariant(qlonglong(value)));
    d->m_ints.push_back(value);
    d->m_null.push_back(false);
}

void DataColumn::AppendDouble(double value)
{
    if (d->m_store != Store::Double)
        return Append(QVariant(value));
    d->m_doubles.push_back(value);
    d->m_null.push_back(false);
}

// Parses into a local, so a refused text leaves the cells untouched. "1.5" at scale 2 goes on as a
// QString, which TryStore refuses as well, and the column is converted.
void DataColumn::AppendDecimalText(const char *text, qsizetype length)
{
    __int128 units = 0;
    if (d->m_store != Store::Decimal || !ParseDecimal(text, length, units))
        return Append(QVariant(QString::fromLatin1(text, length)));
    d->m_decimals.push_back(units);
    d->m_null.push_back(false);
}

void DataColumn::AppendDate(QDate value)
{
    if (d->m_store != Store::Date)
        return Append(QVariant(value));
    d->m_dates.push_back(value);
    d->m_null.push_back(false);
}

void DataColumn::AppendTime(QTime value)
{
    if (d->m_store != Store::Time)
        return Append(QVariant(value));
    d->m_times.push_back(value);
    d->m_null.push_back(false);
}

void DataColumn::AppendDateTime(const QDateTime &value)
{
    if (d->m_store != Store::DateTime)
        return Append(QVariant(value));
    d->m_dateTimes.push_back(value);
    d->m_null.push_back(false);
}

// Packs the bytes before the row is added, so after a failed pack BecomeVariant converts just the
// earlier rows. Either way one cell and one flag are pushed.
void DataColumn::AppendSpanOrVariant(const char *data, qsizetype length)
{
    Span span{};
    if (!TryPackSpan(data, length, span)) {
        BecomeVariant();
        d->m_variants.push_back(d->m_store == Store::Bytes ? QVariant(QByteArray(data, length))
                                                     : QVariant(QString::fromUtf8(data, length)));
        d->m_null.push_back(false);
        return;
    }
    d->m_spans.push_back(span);
    d->m_null.push_back(false);
}

void DataColumn::AppendUtf8(const char *text, qsizetype length)
{
    if (d->m_store != Store::Text)
        return Append(QVariant(QString::fromUtf8(text, length)));
    AppendSpanOrVariant(text, length);
}

void DataColumn::AppendBytes(const char *data, qsizetype length)
{
    if (d->m_store != Store::Bytes)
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
    // Refuses "", ".5" and "007", but lets the single 0 of "0.05" through.
    if (wholeDigits == 0 || (wholeDigits > 1 && *wholeBegin == '0'))
        return false;
    const char *placesBegin = p;
    if (d->m_scale > 0) {
        if (p == end || *p != '.')
            return false;
        placesBegin = ++p;
        while (p != end && *p >= '0' && *p <= '9')
            ++p;
        if (p - placesBegin != d->m_scale)
            return false;
    }
    // Refuses trailing characters and more than 38 digits, a single leading 0 included. The limit
    // also keeps the sums below within 128 bits.
    if (p != end || wholeDigits + d->m_scale > kMostDecimalDigits)
        return false;
    // Eighteen digits at a time in 64 bits: 128-bit arithmetic costs several times more.
    __int128 units = 0;
    quint64 chunk = 0;
    int chunkDigits = 0;
    // This d walks the characters and hides the member of the same name inside the loop. At scale
    // 2, "1234.56" passes over the point and gives 123456.
    for (const char *d = wholeBegin; d != end; ++d) {
        if (*d == '.')
            continue;
        chunk = chunk * 10 + quint64(*d - '0');
        if (++chunkDigits == 18) {
            units = units * __int128(1000000000000000000LL) + __int128(chunk);
            chunk = 0;
            chunkDigits = 0;
        }
    }
    // The last group has fewer than 18 digits, so the units move up by its own length: of 20
    // digits, the first 18 are multiplied by 100 and the final two added.
    if (chunkDigits > 0) {
        __int128 scale = 1;
        for (int i = 0; i < chunkDigits; ++i)
            scale *= 10;
        units = units * scale + __int128(chunk);
    }
    // Units have no signed zero, so "-0.00" would read back as "0.00"; it is refused to keep its
    // text.
    if (negative && units == 0)
        return false;
    out = negative ? -units : units;
    return true;
}

// The server's text of a decimal cell, written backwards to end at `end`; answers its start.
char *DataColumn::DecimalText(qsizetype row, char *end) const
{
    __int128 units = d->m_decimals[size_t(row)];
    const bool negative = units < 0;
    // Negated as unsigned, where even the lowest 128-bit value does not overflow.
    unsigned __int128 rest = negative ? 0 - static_cast<unsigned __int128>(units) : static_cast<unsigned __int128>(units);
    char *p = end;
    int written = 0;
    // Two digits at a time from a table, in 64-bit arithmetic: the chain of divisions by ten is
    // what writing a long amount costs.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    const auto digit = [&](int value) {
        *--p = char('0' + value);
        if (++written == d->m_scale)
            *--p = '.';
    };
    // 128-bit divisions are library calls: only the digits past the 64-bit range take them.
    constexpr quint64 kChunk = 1000000000000000000ULL;   // 10^18
    // Each round writes all 18 digits, zeros included, since higher ones follow. What is left is
    // at least 18, that is 2^64 / 10^18, so the loop below adds no false leading 0.
    while (rest >> 64 != 0) {
        quint64 chunk = quint64(rest % kChunk);
        rest /= kChunk;
        for (int i = 0; i < 18; ++i) {
            digit(int(chunk % 10));
            chunk /= 10;
        }
    }
    quint64 value = quint64(rest);
    // Goes on until a digit stands left of the point: 5 at scale 2 gives 5, 0, the point and
    // another 0, hence "0.05". 12345 gives 5 and 4 singly, the point, then the pair 23 and a 1,
    // hence "123.45".
    do {
        // A pair where both are digits the text needs and the point does not fall between them.
        if (value >= 100 && (written + 2 < d->m_scale || written >= d->m_scale)) {
            p -= 2;
            std::memcpy(p, kPairs + 2 * (value % 100), 2);
            value /= 100;
            written += 2;
        } else {
            digit(int(value % 10));
            value /= 10;
        }
    } while (value != 0 || written <= d->m_scale);
    if (negative)
        *--p = '-';
    return p;
}

QVariant DataColumn::DecimalAt(qsizetype row) const
{
    char text[kDecimalTextSize];
    const char *begin = DecimalText(row, text + sizeof text);
    // The digits go straight into the string's own characters: one allocation, no second pass.
    QString value(qsizetype(text + sizeof text - begin), Qt::Uninitialized);
    std::copy(begin, static_cast<const char *>(text + sizeof text), value.data());
    return QVariant(std::move(value));
}

// False for a converted column too, even if its cells are numbers; the caller must then read the
// value through At.
bool DataColumn::NumberAt(qsizetype row, double &out) const
{
    const size_t r = size_t(row);
    if (d->m_null[r])
        return false;
    switch (d->m_store) {
    case Store::Int:
        out = double(d->m_ints[r]);
        return true;
    case Store::Double:
        out = d->m_doubles[r];
        return true;
    case Store::Decimal:
        return DecimalAsDouble(row, out);
    default:
        return false;
    }
}

// The view points into m_buffer and is good only until the column is next written to.
bool DataColumn::Utf8At(qsizetype row, QUtf8StringView &out) const
{
    const size_t r = size_t(row);
    if (d->m_store != Store::Text || d->m_null[r])
        return false;
    out = QUtf8StringView(d->m_buffer.data() + d->m_spans[r].offset, qsizetype(d->m_spans[r].length));
    return true;
}

bool DataColumn::IsNullValue(qsizetype row) const
{
    const size_t r = size_t(row);
    // A value of a typed store is never null; a plain QVariant may be (a null pointer, say).
    return d->m_null[r] || (d->m_store == Store::Variant && d->m_variants[r].isNull());
}

bool DataColumn::DecimalUnitsAt(qsizetype row, __int128 &units, int &scale) const
{
    if (d->m_store != Store::Decimal || d->m_null[size_t(row)])
        return false;
    units = d->m_decimals[size_t(row)];
    scale = d->m_scale;
    return true;
}

// Unlike Set, a refusal here leaves the column in its own store and the old cell in place.
bool DataColumn::SetDecimalUnits(qsizetype row, __int128 units, int scale)
{
    if (d->m_store != Store::Decimal || scale < 0 || scale > kMostDecimalDigits)
        return false;
    const auto powerOfTen = [](int n) {
        __int128 p = 1;
        while (n-- > 0)
            p *= 10;
        return p;
    };
    const __int128 widest = powerOfTen(kMostDecimalDigits);   // more digits than a column holds
    // A finer value fits only when the places dropped are zeros: into scale 2, 1250 at scale 3
    // goes as 125, and 1255 is refused.
    if (scale > d->m_scale) {
        const __int128 step = powerOfTen(scale - d->m_scale);
        if (units % step != 0)
            return false;
        units /= step;
    } else if (scale < d->m_scale) {
        const __int128 step = powerOfTen(d->m_scale - scale);
        // Tested before multiplying, which could overflow otherwise. From scale 0 to scale 2 the
        // step is 100, so the units must stay below 10^36.
        if (units >= widest / step || units <= -widest / step)
            return false;
        units *= step;
    }
    // Also bounds values of equal scale and those scaled down, which have passed no test of size
    // yet.
    if (units >= widest || units <= -widest)
        return false;
    d->m_decimals[size_t(row)] = units;
    d->m_null[size_t(row)] = false;
    return true;
}

bool DataColumn::DecimalAsDouble(qsizetype row, double &out) const
{
    if (d->m_store != Store::Decimal || d->m_null[size_t(row)])
        return false;
    // Units and a power of ten that doubles hold exactly: their quotient, rounded once, is the
    // double nearest the decimal, as reading its text would give, without making the text.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Doubles hold whole numbers exactly up to 2^53 and powers of ten up to 10^22, where the table
    // ends: 1250 at scale 2 becomes 1250 / 100 = 12.5. Larger cells go through their text.
    constexpr __int128 kExactUnits = __int128(1) << 53;
    const __int128 units = d->m_decimals[size_t(row)];
    if (units <= kExactUnits && units >= -kExactUnits && d->m_scale >= 0
        && d->m_scale < int(std::size(kPowersOfTen))) {
        out = double(qint64(units)) / kPowersOfTen[d->m_scale];   // a 64-bit conversion is one instruction
        return true;
    }
    char text[kDecimalTextSize];
    const char *begin = DecimalText(row, text + sizeof text);
    return std::from_chars(begin, text + sizeof text, out).ec == std::errc();
}

} // namespace dac
