#pragma once
// The cells of one column of a data set, held in the column's own type: integers and doubles as
// numbers, exact decimals as a whole number of units of the column's scale, dates, times and
// date-times as Qt's small value types, texts and bytes packed one after another in one buffer.
// A cell becomes a QVariant only when it is read, and reads back exactly as the value stored
// (the same type, the same text of a decimal, the same nullness of an empty text).
//
// A value the column's type cannot hold exactly (another type, a decimal of another scale, a
// null QString, a number too large) turns the whole column into plain QVariant cells, so that
// programs that build and edit sets themselves get back whatever they put in.
//
// Reading is free of side effects: several threads may read one column at the same time.
#include "platform/dac/FieldType.h"
#include "platform/dac/PodVector.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QTime>
#include <QUtf8StringView>
#include <QVariant>

#include <vector>

namespace dac {

class DataColumn
{
public:
    DataColumn() : d(new Cells) {}
    // A column for values of the type given; decimals with `scale` places after the point.
    DataColumn(FieldType type, int scale);

    qsizetype Size() const { return qsizetype(d->m_null.size()); }
    bool IsNull(qsizetype row) const { return d->m_null[size_t(row)]; }
    QVariant At(qsizetype row) const;
    void Set(qsizetype row, const QVariant &value);
    // A decimal cell as the double its text reads as, without making the text; false when the
    // column holds no decimals in its own type or the cell is NULL.
    bool DecimalAsDouble(qsizetype row, double &out) const;
    // A decimal cell as whole units of the column's scale, which is given back too; false when
    // the column holds no decimals in its own type or the cell is NULL.
    bool DecimalUnitsAt(qsizetype row, __int128 &units, int &scale) const;
    // Stores the decimal units × 10^-scale; false, and nothing stored, when the column holds no
    // decimals in its own type or its places and digits cannot hold the value exactly.
    bool SetDecimalUnits(qsizetype row, __int128 units, int scale);
    // For searches, without making a value: a number cell as a double, and a text cell as the
    // UTF-8 it is held in; false when the column does not hold such values in its own type or
    // the cell is NULL.
    bool NumberAt(qsizetype row, double &out) const;
    bool Utf8At(qsizetype row, QUtf8StringView &out) const;
    // NULL as QVariant::isNull() tells it of the value the cell reads as.
    bool IsNullValue(qsizetype row) const;

    void Append(const QVariant &value);
    void AppendNull();
    void Resize(qsizetype rows);            // new rows are NULL
    void Reserve(qsizetype rows);
    void Erase(qsizetype row);
    void Clear();

    // For readers: a value in the server's text form, the column's type given by the reader.
    void AppendInt(qint64 value);
    void AppendDouble(double value);
    void AppendDecimalText(const char *text, qsizetype length);
    void AppendDate(QDate value);
    void AppendTime(QTime value);
    void AppendDateTime(const QDateTime &value);
    void AppendUtf8(const char *text, qsizetype length);    // a text column
    void AppendBytes(const char *data, qsizetype length);   // a binary column

private:
    enum class Store : quint8 { Variant, Int, Double, Decimal, Date, Time, DateTime, Text, Bytes };

    // Where a text or byte cell lies in the buffer. 40 bits reach 1 TiB, 24 bits 16 MiB a cell.
    struct Span
    {
        quint64 offset : 40;
        quint64 length : 24;
    };
    static constexpr qsizetype kLongestSpan = (qsizetype(1) << 24) - 1;
    static constexpr qint64 kFarthestOffset = (qint64(1) << 40) - 1;

    template <class F>
    decltype(auto) VisitCells(F &&f);
    bool TryStore(qsizetype row, const QVariant &value);   // false: the typed store cannot hold it
    bool TryPackSpan(const char *data, qsizetype length, Span &out);
    void BecomeVariant();
    void ForgetSpan(qsizetype row);
    void CompactBuffer();
    void AppendSpanOrVariant(const char *data, qsizetype length);
    static constexpr int kDecimalTextSize = 41;   // 38 digits, the point, the sign and one spare
    QVariant DecimalAt(qsizetype row) const;
    char *DecimalText(qsizetype row, char *end) const;
    bool ParseDecimal(const char *text, qsizetype length, __int128 &out) const;

    // The cells, shared by copies of the column until one of them is written to: a data set is
    // copied as cheaply as before, and a copy read on other threads never sees the original's edits.
    struct Cells : QSharedData
    {
        Store m_store = Store::Variant;
        Store m_typedStore = Store::Variant;   // the store of the column's type, before any fallback
        int m_scale = 0;
        std::vector<bool> m_null;
        PodVector<qint64> m_ints;
        PodVector<double> m_doubles;
        PodVector<__int128> m_decimals;
        PodVector<QDate> m_dates;
        PodVector<QTime> m_times;
        std::vector<QDateTime> m_dateTimes;
        PodVector<Span> m_spans;
        PodVector<char> m_buffer;               // the bytes of text and binary cells
        qint64 m_unusedBytes = 0;               // bytes of the buffer no cell points at any longer
        std::vector<QVariant> m_variants;
    };
    QSharedDataPointer<Cells> d;
};

} // namespace dac
