/*
 * Looks up fields by name and steps through rows held in memory, raising ADO's error numbers when
 * there is no current record or no such field.
 */
#include "platform/ado/Recordset.h"

namespace ado {

Recordset::Recordset(QList<Field> fields, QList<QVariantList> rows) : m_fields(std::move(fields)), m_rows(std::move(rows)) {}

int Recordset::fieldIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void Recordset::MoveNext()
{
    // Stops one past the last row, where Eof holds; further calls change nothing.
    if (m_position < m_rows.size())
        ++m_position;
}

QVariant Recordset::value(int field) const
{
    if (Bof() || Eof())
        throw Error(-2146825267, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (field < 0 || field >= m_fields.size())
        throw Error(-2146825023, QStringLiteral("Item cannot be found in the collection."));
    // A row shorter than the field list gives an invalid QVariant here instead of failing.
    return m_rows[m_position].value(field);
}

} // namespace ado
