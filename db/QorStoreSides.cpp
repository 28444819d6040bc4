#include "db/QorStoreSides.h"

QString ReceivingStoreSql(const QString &ALine, const QString &AHeader)
{
    return QStringLiteral("(CASE WHEN %2.TRANSTYPE_ID = 10 THEN %1.STOCKISSUE_ID ELSE %1.STOCK_ID END)").arg(ALine, AHeader);
}

QString IssuingStoreSql(const QString &ALine, const QString &AHeader)
{
    return QStringLiteral("(CASE WHEN %2.TRANSTYPE_ID = 15 THEN %1.STOCKISSUE_ID ELSE %1.STOCK_ID END)").arg(ALine, AHeader);
}
