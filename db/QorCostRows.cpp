#include "db/QorCostRows.h"

int CostRowsPageSize = 50000;

QString ScratchTableName(const QString &ABase)
{
    // A recalculation may start inside another one's progress events: each gets tables of its own.
    static int serial = 0;
    return ABase + u'_' + QString::number(++serial);
}

TCostRows::TCostRows(TQorConnection &AConnection, const QString &ATable, const QString &AColumns,
                     const QString &AFromWhere, const QString &AOrder, bool ADriveFromLines, bool ATryAtOnce,
                     const QString &AAlongside)
    : FConnection(AConnection), FPageSize(CostRowsPageSize), FPage(std::make_unique<dac::DataSet>())
{
    const QString select = QStringLiteral("SELECT %1%2\r\n%3\r\nORDER BY %4")
                               .arg(ADriveFromLines ? QStringLiteral("STRAIGHT_JOIN ") : QString(), AColumns,
                                    AFromWhere, AOrder);
    if (ATryAtOnce) {
        const QString atOnce = select + QStringLiteral(" LIMIT %1").arg(FPageSize + 1);
        if (AAlongside.isEmpty()) {
            FPage = FConnection.Native().Query(atOnce);
        } else {
            auto sets = FConnection.Native().QueryEach(atOnce + u';' + AAlongside);
            FPage = std::move(sets.at(0));
            FAlongside = std::move(sets.at(1));
        }
        if (FPage->RecordCount() <= FPageSize) {
            FHeld = true;
            FCount = FPage->RecordCount();
            return;
        }
    }
    FTable = ScratchTableName(ATable);
    FConnection.ExecuteDirect(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(FTable));
    // N numbers the rows in the order they are inserted, which is the order of the SELECT (the
    // table is the session's own: no other insert takes numbers in between). A sort with an
    // insert is much faster on the server than numbering by a window function.
    FConnection.ExecuteDirect(
        QStringLiteral("CREATE TEMPORARY TABLE %1 (N INT NOT NULL AUTO_INCREMENT PRIMARY KEY) ").arg(FTable) + select);
    FCount = FConnection.Native()
                 .Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(FTable))
                 ->Fields(0)
                 .AsInteger();
}

TCostRows::TCostRows(TQorConnection &AConnection, std::shared_ptr<dac::DataSet> ARows,
                     std::shared_ptr<dac::DataSet> AAlongside)
    : FConnection(AConnection), FPageSize(CostRowsPageSize), FCount(ARows->RecordCount()), FHeld(true),
      FPage(std::move(ARows)), FAlongside(std::move(AAlongside))
{
}

TCostRows::~TCostRows()
{
    try {
        DropTable();
    } catch (const std::exception &) {
        // The session keeps a scratch table until it ends; nothing of the caller's depends on it.
    }
}

void TCostRows::DropTable()
{
    if (FHeld || FDropped)
        return;
    FDropped = true;
    FConnection.ExecuteDirect(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(FTable));
}

bool TCostRows::Next()
{
    if (FHeld) {
        // The one page was read with the rows; a second call finds nothing more.
        const bool first = !FHeldRead;
        FHeldRead = true;
        return first && FCount > 0;
    }
    // Once every row counted has been handed out there is nothing to ask the server for: a walk
    // that has passed the last row asks again for each line it goes on with.
    if (FRead >= FCount)
        return false;
    FPage = FConnection.Native().Query(
        QStringLiteral("SELECT * FROM %1 WHERE N > %2 ORDER BY N LIMIT %3").arg(FTable).arg(FLast).arg(FPageSize));
    if (FPage->IsEmpty())
        return false;
    FLast = FPage->Cell(FPage->RecordCount() - 1, 0).toLongLong();
    FRead += FPage->RecordCount();
    // The last page is at hand: the table goes now, so that the server's memory holds the pages
    // the recalculation writes next (the lines, their cost items) instead of rows read already.
    if (FRead >= FCount)
        DropTable();
    return true;
}
