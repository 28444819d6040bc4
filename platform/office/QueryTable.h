#pragma once
// A query kept in a workbook with its result: where its rows stand, the text it runs, and the
// cells its parameters read. The workbook runs it again when one of those cells changes.
#include "platform/office/CellRef.h"

#include <QList>
#include <QString>

#include <functional>

namespace office {

class Workbook;

struct QueryParameter
{
    QString name;
    CellArea cell;          // the cell the value comes from
    int type = 0;           // 9 date, 2 number, -8 text
    bool refreshOnChange = true;
};

struct QueryTable
{
    QString name;
    CellArea result;        // the rows as the last run left them
    QString connection;
    QString commandText;    // "?" where a parameter's value goes
    QList<QueryParameter> parameters;
    // Runs the query and writes its rows over the result.
    std::function<void(Workbook &, QueryTable &)> refresh;

    bool readsCell(const QString &sheet, int row, int column) const;
};

} // namespace office
