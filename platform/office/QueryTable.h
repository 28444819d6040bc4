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
    // What runs it again: the text as given (its RANGE calls kept), the kind of its source, a
    // header row or not, and the columns numbered 1, 2, ... (from 0).
    QString sourceSql;
    int kind = 0;
    bool header = true;
    QList<int> numbered;
    // Runs the query and writes its rows over the result.
    std::function<void(Workbook &, QueryTable &)> refresh;

    bool readsCell(const QString &sheet, int row, int column) const;
};

// How a query read back from a file runs again: the spreadsheet SQL sets it, as only it can
// open the query's source. Until it is set, a query read back keeps its rows and does not run.
using QueryRefresh = std::function<void(Workbook &, QueryTable &)>;
void SetQueryRefreshMaker(std::function<QueryRefresh(const QueryTable &)> maker);
QueryRefresh MakeQueryRefresh(const QueryTable &table);

} // namespace office
