#pragma once
// The rows of a SELECT read in their order a page at a time, so that a recalculation over
// millions of stock lines neither holds them all in memory nor asks the server for each item
// apart (which would read the whole table once per item). The rows are numbered in the wanted
// order into a temporary table of the session, in one pass of the server, and then read a page
// after another by that number. A temporary table neither commits nor ends the caller's transaction;
// it is dropped when the object goes. Rows that may well fit one page are first asked for at
// once: when they do, they are the one page and no table is made.
#include "db/QorDatabase.h"

#include <memory>

// Rows per page, read when the rows are selected (tests lower it to see rows cross pages).
extern int CostRowsPageSize;

// A name for a temporary table of the session made of the base name and a serial number.
QString ScratchTableName(const QString &ABase);

class TCostRows
{
public:
    // Selects AColumns AFromWhere (a FROM clause and its conditions) ordered by AOrder into a
    // temporary table named after ATable (a name of the program's own; see Table()).
    // ADriveFromLines joins in the order written (the stock lines first, see TRecalcScope).
    // ATryAtOnce first reads the rows directly, up to one page and one row more: for a range known
    // to be short, where the table would cost more than the rows. AAlongside, a SELECT sent with
    // that read in the same round trip, answers in Alongside().
    TCostRows(TQorConnection &AConnection, const QString &ATable, const QString &AColumns, const QString &AFromWhere,
              const QString &AOrder, bool ADriveFromLines = false, bool ATryAtOnce = false,
              const QString &AAlongside = QString());
    // Rows read already, every one of them, in their order; AAlongside as above.
    TCostRows(TQorConnection &AConnection, std::shared_ptr<dac::DataSet> ARows,
              std::shared_ptr<dac::DataSet> AAlongside);
    ~TCostRows();
    TCostRows(const TCostRows &) = delete;
    TCostRows &operator=(const TCostRows &) = delete;

    // The temporary table; none when the rows are held (Held()).
    const QString &Table() const { return FTable; }
    bool Held() const { return FHeld; }
    // The rows of AAlongside; none when it was not sent.
    const dac::DataSet *Alongside() const { return FAlongside.get(); }
    int Count() const { return FCount; }
    // Loads the next page; false when every row has been read.
    bool Next();
    const dac::DataSet &Page() const { return *FPage; }

private:
    void DropTable();

    TQorConnection &FConnection;
    QString FTable;
    int FPageSize;
    int FCount = 0;
    qint64 FLast = 0; // the number of the last row read
    qint64 FRead = 0; // the rows read so far
    bool FHeld = false;     // every row is in the page, read at once
    bool FHeldRead = false; // and Next() has handed it out
    bool FDropped = false;  // the table is gone, its last page read
    std::shared_ptr<dac::DataSet> FPage;
    std::shared_ptr<dac::DataSet> FAlongside;
};
