// The C face of the SQL translation: the extension calls of a query text (VALUESTOCOLUMNS, VTC,
// FIELDIF) and the RANGE calls that name cells of a workbook.
#include "util/exports/ExportValues.h"

#include "util/sheet/QorRangeSql.h"
#include "util/sheet/QorSheetSql.h"

#include <algorithm>

using namespace qorexp;
using Kind = LibraryObject::Kind;

namespace {

// The cells a host stands for: a range as it is, a worksheet or a workbook from its first cell.
office::Range hostRange(const QORVARIANT &host)
{
    if (LibraryObject *o = objectOf(host, Kind::Range))
        return o->officeRange();
    LibraryObject *o = objectOf(host, Kind::Worksheet);
    if (!o)
        o = objectOf(host, Kind::Workbook);
    if (!o || o->book()->sheetCount() == 0)
        throw qor::Error(QStringLiteral("Không phải một vùng, trang hay sổ tính."));
    const QString sheet = o->kind() == Kind::Worksheet ? o->sheetName() : o->book()->sheet(0)->name();
    return office::Range{o->book().get(), office::CellArea{sheet, 1, 1, 1, 1}};
}

} // namespace

QOR_EXPORT_FN(QORVARIANT, ConvertToSql, (QORVARIANT sql, QORVARIANT connection))
{
    return guarded(emptyVariant(), [&] {
        LibraryObject *o = objectOf(connection, Kind::Connection);
        return textVariant(ConvertToSql(textOf(sql), o ? o->adoConnection() : AdoConnection()));
    });
}

QOR_EXPORT_FN(QORVARIANT, ConvertRangeFunc, (QORVARIANT host, QORVARIANT sql, uint8_t evaluate, uint16_t kind))
{
    return guarded(emptyVariant(), [&] {
        return textVariant(ConvertRangeFunc(hostRange(host), textOf(sql), evaluate != 0, TDataSourceKind(kind)));
    });
}

QOR_EXPORT_FN(int32_t, GetRangeFromSql, (QORVARIANT host, uint16_t kind, QORBSTR *sql, QORBSTR *references, int32_t *types,
                                         int32_t capacity, uint8_t asFormula))
{
    return guarded(int32_t(0), [&] {
        if (!sql)
            return int32_t(0);
        QString text = fromBstr(*sql);
        QStringList found;
        QList<int> kinds;
        const int calls = GetRangeFromSql(hostRange(host), TDataSourceKind(kind), text, found, kinds, asFormula != 0);
        const qsizetype n = std::min<qsizetype>(found.size(), std::max(capacity, 0));
        for (qsizetype i = 0; i < n; ++i) {
            if (references)
                references[i] = toBstr(found[i]);
            if (types)
                types[i] = kinds.value(i);
        }
        freeBstr(*sql);
        *sql = toBstr(text);
        return int32_t(calls);
    });
}
