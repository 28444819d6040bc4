#pragma once
// Writes recalculated costs back to the stock lines in bulk: the new values go into a
// temporary table of the session as they come, many rows per statement, and one joined UPDATE
// carries them all over at the end. A temporary table neither commits nor ends the caller's transaction, and the
// UPDATE counts only the lines whose values really change.
#include "db/QorDatabase.h"
#include "util/QorDecimal.h"

#include <QStringList>
#include <QVariant>

#include <optional>

// Whether a line's stored value (NULL counts as different) must be written again as AValue.
inline bool StoredDiffers(const QVariant &AStored, const TQorDecimal &AValue)
{
    return AStored.isNull() || TQorDecimal::FromVariant(AStored) != AValue;
}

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
    // Writes what was added; answers the lines changed so far.
    int Flush();
    int Changed() const { return FChanged; }

private:
    void SendRows();

    TQorConnection &FConnection;
    QString FTable;
    QStringList FRows;
    qint64 FPending = 0;
    bool FCarried = false;
    int FChanged = 0;
};

// Cost item rows, inserted many at a time.
class TCostItemInserter
{
public:
    explicit TCostItemInserter(TQorConnection &AConnection) : FConnection(AConnection) {}
    void Add(const QString &ARow);
    void Flush();

private:
    TQorConnection &FConnection;
    QStringList FRows;
};
