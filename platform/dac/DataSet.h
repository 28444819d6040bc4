#pragma once
// A data set held in memory: the rows of a query result, or rows a program builds itself.
// Fields are reached by name (without regard to case) or by position. Where a result has two
// columns of the same name, the second is named NAME_1, the third NAME_2, as the forms expect.
// Flag columns (TINYINT(1)) are integer fields: nothing is turned into a Boolean.
// DATETIME and TIMESTAMP columns hold calendar values (qor::CalendarDateTime): the stored date
// and time, also a time the machine's zone skips.
#include "platform/dac/DataColumn.h"
#include "platform/dac/FieldType.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace dac {

struct FieldDef
{
    QString name;        // as the data set names it (duplicates get "_1", "_2" …)
    QString origName;    // as the server named it
    QString table;       // table of the column, when the server tells
    FieldType type = FieldType::Unknown;
    int serverType = 0;  // the server's column type number
    qint64 length = 0;
    int decimals = 0;
    bool isUnsigned = false;
    bool notNull = false;
    bool primaryKey = false;
    bool autoIncrement = false;
};

class DataSet;

// A field of the current row. A light handle: it reads and writes its data set's current row.
class Field
{
public:
    Field(DataSet *ds, int index) : m_ds(ds), m_index(index) {}

    const FieldDef &Def() const;
    const QString &FieldName() const { return Def().name; }
    FieldType DataType() const { return Def().type; }
    int Index() const { return m_index; }

    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    // Dates and date-times as calendar values (qor::CalendarDateTime): as stored, whatever the
    // machine's time zone.
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    QByteArray AsBytes() const;

    void SetValue(const QVariant &v);
    void Clear() { SetValue(QVariant()); }

private:
    DataSet *m_ds;
    int m_index;
};

class DataSet
{
public:
    DataSet() = default;
    virtual ~DataSet() = default;
    DataSet(const DataSet &) = default;
    DataSet &operator=(const DataSet &) = default;
    DataSet(DataSet &&) noexcept = default;
    DataSet &operator=(DataSet &&) noexcept = default;

    // Structure.
    void AddField(FieldDef def);
    void AddField(const QString &name, FieldType type);
    int FieldCount() const { return int(m_fields.size()); }
    const std::vector<FieldDef> &FieldDefs() const { return m_fields; }
    int FindFieldIndex(const QString &name) const;   // -1 when there is none
    bool HasField(const QString &name) const { return FindFieldIndex(name) >= 0; }
    QStringList FieldNames() const;

    // Fields of the current row. FieldByName raises when the field does not exist.
    Field FieldByName(const QString &name);
    Field Fields(int index);
    Field operator[](const QString &name) { return FieldByName(name); }

    // Cursor. Bof/Eof as in the data-access library: an empty set is both.
    bool Active() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    int RecordCount() const { return m_rowCount; }
    bool IsEmpty() const { return m_rowCount == 0; }
    int RecNo() const { return m_rowCount == 0 ? 0 : m_pos + 1; }
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return m_rowCount == 0 || m_eof; }
    bool Bof() const { return m_rowCount == 0 || m_bof; }

    // Finds the first row whose fields (names separated by ';') hold the values (one value, or a
    // list with one value per field) and makes it current. Texts compare exactly unless told
    // otherwise; a partial key matches the start of the text.
    bool Locate(const QString &fieldNames, const QVariant &values, bool caseInsensitive = false,
                bool partialKey = false);
    QVariant Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultField);

    // Rows built by a program.
    void Append();                         // a new empty row, made current
    void AppendRow(std::vector<QVariant> values);
    void Delete();                         // removes the current row
    void ClearRows();
    void Close();                          // drops rows and fields

    // Raw access for bulk readers (grids, exports). Cells are made into values as they are read.
    QVariant Cell(int row, int col) const { return m_columns[size_t(col)].At(row); }
    void SetCell(int row, int col, const QVariant &v) { m_columns[size_t(col)].Set(row, v); }
    int CurrentRow() const { return m_pos; }
    // A decimal cell as the double its text reads as, without making the text; false when the
    // column holds no decimals in its own type or the cell is NULL.
    bool DecimalAsDouble(int row, int col, double &out) const { return m_columns[size_t(col)].DecimalAsDouble(row, out); }
    // A decimal cell as whole units of its column's scale, and storing units × 10^-scale; false
    // where the column cannot (see DataColumn).
    bool DecimalUnitsAt(int row, int col, __int128 &units, int &scale) const
    {
        return m_columns[size_t(col)].DecimalUnitsAt(row, units, scale);
    }
    bool SetDecimalUnits(int row, int col, __int128 units, int scale)
    {
        return m_columns[size_t(col)].SetDecimalUnits(row, units, scale);
    }
    // A text cell as the UTF-8 it is held in, without making a QString; false when the column
    // holds no texts in its own type or the cell is NULL.
    bool Utf8At(int row, int col, QUtf8StringView &out) const { return m_columns[size_t(col)].Utf8At(row, out); }

    // For readers that fill a set in bulk: cells appended row after row with AppendCell (or
    // straight into each column's typed store through BulkColumn), then EndBulkRows counts the
    // whole rows they make. The cursor does not move.
    void AppendCell(QVariant &&v);
    void AppendNullCell();
    DataColumn &BulkColumn(int col) { return m_columns[size_t(col)]; }
    void EndBulkRows();

private:
    friend class Field;
    void AppendEmptyRow();
    bool RowMatches(int row, const std::vector<int> &cols, const QVariantList &values,
                    bool caseInsensitive, bool partialKey) const;

    std::vector<FieldDef> m_fields;
    QHash<QString, int> m_index;           // upper-cased name -> position
    std::vector<DataColumn> m_columns;     // one for each field, each in its own type
    int m_bulkColumn = 0;                  // the column the next AppendCell fills
    int m_rowCount = 0;
    int m_pos = 0;
    bool m_eof = true;
    bool m_bof = true;
    bool m_active = false;
};

} // namespace dac
