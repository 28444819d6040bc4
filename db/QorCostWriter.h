#pragma once
// Writes recalculated costs back to the stock lines in bulk: the new values go into a
// temporary table of the session as they come, loaded as rows from memory (LOAD DATA LOCAL, the
// server's fastest way in; many-row INSERTs where the server does not take local rows), and
// joined UPDATEs, each over a range of the lines' IDs, carry them over at the end. A temporary
// table neither commits nor ends the caller's transaction, and the UPDATEs count only the lines
// whose values really change. A flush of a few lines and nothing before writes each line with an
// UPDATE of its own instead, all in one text.
#include "db/QorDatabase.h"
#include "util/QorDecimal.h"
#include "util/QorDecimalData.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// Whether a line's stored value (NULL counts as different) must be written again as AValue.
inline bool StoredDiffers(const dac::DataSet &ARows, int ARow, int ACol, const TQorDecimal &AValue)
{
    const std::optional<TQorDecimal> stored = StoredDecimal(ARows, ARow, ACol);
    return !stored || *stored != AValue;
}

// Whether the writer first offers its rows as local rows (tests turn it off to write as for a
// server that takes none).
extern bool CostLinesAsLocalRows;
// Lines written back by one UPDATE (tests lower it to see the lines cross UPDATEs).
extern int CostLinesPerUpdate;

class TCostLineWriter
{
public:
    explicit TCostLineWriter(TQorConnection &AConnection);
    ~TCostLineWriter();
    TCostLineWriter(const TCostLineWriter &) = delete;
    TCostLineWriter &operator=(const TCostLineWriter &) = delete;

    // New values of one stock line; a value left out keeps what the line holds.
    struct TValues
    {
        std::optional<TQorDecimal> UnitCost, CostBalance, QtyBalance, Amount, Amount2;
    };
    void Add(int ALineID, const TValues &AValues);
    // Writes what was added; answers the lines changed so far. ABeforeRange, when given, is
    // called before the lines of each range of IDs are written, with the range's last ID: what
    // else goes to the same lines (their cost items) is written then, while their pages are at
    // hand.
    int Flush(const std::function<void(int ALastLineID)> &ABeforeRange = {});
    int Changed() const { return FChanged; }

private:
    void MakeTable();
    void SortRows();
    void SendRows();
    void InsertRows();
    void UpdateEach();

    TQorConnection &FConnection;
    QString FTable;
    QByteArray FRows; // tab-separated lines, as LOAD DATA reads them
    std::vector<int> FIDs; // the lines added since the last Flush
    qint64 FRowCount = 0;
    bool FLocalRowsRefused = false; // the server takes no local rows: INSERTs instead
    qint64 FPending = 0;
    bool FCarried = false;
    int FChanged = 0;
};

// Cost items held back and written by line (Flush, and every CostItemsPerLoad of them).
extern int CostItemsPerLoad;

// New cost item rows, written many at a time in the order of their lines' IDs, each line's in the
// order they were added. A recalculation adds them in posting order, which jumps all over the
// stock lines: written so, every row costs the server a look at a page of the lines and of each
// index far from the last one, which a large company no longer holds in memory. In the lines'
// order the pages are visited one after another. Sent as local rows (see TCostLineWriter), or as
// many-row INSERTs.
class TCostItemInserter
{
public:
    explicit TCostItemInserter(TQorConnection &AConnection);
    struct TRow
    {
        int LineID = 0, FromInvoiceID = 0, ItemID = 0, InvoiceID = 0;
        TQorDecimal Qty, Cost;
    };
    void Add(const TRow &ARow);
    // Writes the rows held of the lines up to ALastLineID; the others wait.
    void WriteUpTo(int ALastLineID);
    void Flush();

private:
    void Load(std::span<const TRow> ARows);
    void Insert(std::span<const TRow> ARows);

    TQorConnection &FConnection;
    std::vector<TRow> FRows;
    size_t FWritten = 0; // the rows before it (in line order) are written
    bool FLocalRowsRefused = false;
};
