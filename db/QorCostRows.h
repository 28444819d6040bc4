#pragma once
// The rows of a SELECT read in their order a page at a time, so that a recalculation over
// millions of stock lines neither holds them all in memory nor asks the server for each item
// apart (which would read the whole table once per item). The rows are numbered in the wanted
// order into a temporary table of the session, in one pass of the server, and then read by
// ranges of that number. A temporary table neither commits nor ends the caller's transaction;
// it is dropped when the object goes.
#include "db/QorDatabase.h"

// A name for a temporary table of the session made of the base name and a serial number.
QString ScratchTableName(const QString &ABase);

class TCostRows
{
public:
    // Selects AColumns AFromWhere (a FROM clause and its conditions) ordered by AOrder into a
    // temporary table named after ATable (a name of the program's own; see Table()).
    // ADriveFromLines joins in the order written, the stock lines first (see TRecalcScope).
    TCostRows(TQorConnection &AConnection, const QString &ATable, const QString &AColumns, const QString &AFromWhere,
              const QString &AOrder, bool ADriveFromLines = false, int APageSize = 50000);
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
    qint64 FRead = 0;
    std::unique_ptr<dac::DataSet> FPage;
};
