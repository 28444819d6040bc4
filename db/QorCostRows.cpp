#include "db/QorCostRows.h"

int CostRowsPageSize = 50000;

QString ScratchTableName(const QString &ABase)
{
    // A recalculation may start inside another one's progress events: each gets tables of its own.
    static int serial = 0;
    return ABase + u'_' + QString::number(++serial);
}

TCostRows::TCostRows(TQorConnection &AConnection, const QString &ATable, const QString &AColumns,
                     const QString &AFromWhere, const QString &AOrder, bool ADriveFromLines)
    : FConnection(AConnection), FTable(ScratchTableName(ATable)), FPageSize(CostRowsPageSize),
      FPage(std::make_unique<dac::DataSet>())
{
    FConnection.ExecuteDirect(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(FTable));
    // N numbers the rows in the order they are inserted, which is the order of the SELECT (the
    // table is the session's own: no other insert takes numbers in between). A sort with an
    // insert is much faster on the server than numbering by a window function.
    FConnection.ExecuteDirect(QStringLiteral("CREATE TEMPORARY TABLE %1 (N INT NOT NULL AUTO_INCREMENT PRIMARY KEY) "
                                             "SELECT %2%3\r\n%4\r\nORDER BY %5")
                                  .arg(FTable, ADriveFromLines ? QStringLiteral("STRAIGHT_JOIN ") : QString(),
                                       AColumns, AFromWhere, AOrder));
    FCount = FConnection.Native()
                 .Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(FTable))
                 ->Fields(0)
                 .AsInteger();
}

TCostRows::~TCostRows()
{
    try {
        FConnection.ExecuteDirect(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(FTable));
    } catch (const std::exception &) {
        // The session keeps a scratch table until it ends; nothing of the caller's depends on it.
    }
}

bool TCostRows::Next()
{
    FPage = FConnection.Native().Query(
        QStringLiteral("SELECT * FROM %1 WHERE N > %2 ORDER BY N LIMIT %3").arg(FTable).arg(FLast).arg(FPageSize));
    if (FPage->IsEmpty())
        return false;
    FLast = FPage->Cell(FPage->RecordCount() - 1, 0).toLongLong();
    return true;
}
