#pragma once
// The rows of a SELECT read in their order a page at a time, so that a recalculation over
// millions of stock lines neither holds them all in memory nor asks the server for each item
// apart (which would read the whole table once per item). The rows are numbered in the wanted
// order into a temporary table of the session, in one pass of the server, and then read a page
// after another by that number. A temporary table neither commits nor ends the caller's transaction;
// it is dropped when the object goes.
#include "db/QorDatabase.h"

// Rows per page, read when the rows are selected (tests lower it to see rows cross pages).
extern int CostRowsPageSize;

// A name for a temporary table of the session made of the base name and a serial number.
QString ScratchTableName(const QString &ABase);

class TCostRows
{
public:
    // Selects AColumns AFromWhere (a FROM clause and its conditions) ordered by AOrder into a
    // temporary table named after ATable (a name of the program's own; see Table()).
    // ADriveFromLines joins in the order written, the stock lines first (see TRecalcScope).
    TCostRows(TQorConnection &AConnection, const QString &ATable, const QString &AColumns, const QString &AFromWhere,
              const QString &AOrder, bool ADriveFromLines = false);
    ~TCostRows();
    TCostRows(const TCostRows &) = delete;
    TCostRows &operator=(const TCostRows &) = delete;

    const QString &Table() const { return FTable; }
    int Count() const { return FCount; }
    // Loads the next page; false when every row has been read.
    bool Next();
    const dac::DataSet &Page() const { return *FPage; }

private:
    TQorConnection &FConnection;
    QString FTable;
    int FPageSize;
    int FCount = 0;
    qint64 FLast = 0; // the number of the last row read
    std::unique_ptr<dac::DataSet> FPage;
};
