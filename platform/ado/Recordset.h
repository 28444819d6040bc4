#pragma once
// The rows a query gave, held whole (a static cursor): fields by name and ADO type number,
// a current record, BOF and EOF.
#include "platform/core/QorError.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace ado {

// ADO's field type numbers, as the callers test them.
enum FieldType {
    adInteger = 3,
    adDouble = 5,
    adDate = 7,
    adBoolean = 11,
    adBigInt = 20,
    adVarWChar = 202,
};

// Values of a connection's and a recordset's State.
constexpr int adStateClosed = 0;
constexpr int adStateOpen = 1;

// A provider's error, with the HRESULT it would carry.
class Error : public qor::Error
{
public:
    Error(long hresult, const QString &text) : qor::Error(text), m_hresult(hresult) {}
    long hresult() const { return m_hresult; }

private:
    long m_hresult;
};

constexpr long kEFail = -2147467259;   // 0x80004005

struct Field
{
    QString name;
    int type = adVarWChar;
};

class Recordset
{
public:
    Recordset(QList<Field> fields, QList<QVariantList> rows);

    int State() const { return m_open ? adStateOpen : adStateClosed; }
    void Close() { m_open = false; }

    const QList<Field> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    // -1 when no field has the name (compared without regard to case).
    int fieldIndex(const QString &name) const;

    bool Bof() const { return m_rows.isEmpty() || m_position < 0; }
    bool Eof() const { return m_rows.isEmpty() || m_position >= m_rows.size(); }
    void MoveFirst() { m_position = 0; }
    void MoveNext();
    int RecordCount() const { return int(m_rows.size()); }
    // The current record's value of the field; raises at BOF or EOF.
    QVariant value(int field) const;
    const QList<QVariantList> &rows() const { return m_rows; }

private:
    QList<Field> m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_position = 0;
    bool m_open = true;
};

} // namespace ado
