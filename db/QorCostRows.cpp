#include "db/QorCostRows.h"

QString ScratchTableName(const QString &ABase)
{
    // A recalculation may start inside another one's progress events: each gets tables of its own.
    static int serial = 0;
    return ABase + u'_' + QString::number(++serial);
}

TCostRows::TCostRows(TQorConnection &AConnection, const QString &ATable, const QString &AColumns,
                     const QString &AFromWhere, const QString &AOrder, bool ADriveFromLines, int APageSize)
    : FConnection(AConnection), FTable(ScratchTableName(ATable)), FPageSize(APageSize),
      FPage(std::make_unique<dac::DataSet>())
{
    FConnection.ExecuteDirect(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(FTable));
    FConnection.ExecuteDirect(QStringLiteral("CREATE TEMPORARY TABLE %1 (PRIMARY KEY (N)) SELECT %2ROW_NUMBER() OVER "
                                             "(ORDER BY %3) AS N, %4\r\n%5")
                                  .arg(FTable, ADriveFromLines ? QStringLiteral("STRAIGHT_JOIN ") : QString(), AOrder,
                                       AColumns, AFromWhere));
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
    if (FRead >= FCount)
        return false;
    FPage = FConnection.Native().Query(QStringLiteral("SELECT * FROM %1 WHERE N > %2 AND N <= %3 ORDER BY N")
                                           .arg(FTable)
                                           .arg(FRead)
                                           .arg(FRead + FPageSize));
    FRead += FPageSize;
    return !FPage->IsEmpty();
}
