/*
 * Builds the SQL text that lists goods or partners with their balances; nothing is executed here.
 * Both queries left join a balance subquery, so a row without a balance stays listed with 0.
 */
#include "shell/QorLookupBalances.h"

#include "controls/QorCatalogSql.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <algorithm>

QString GoodsLookupSql(TQorConnection *AConnection, bool AWithMakerCode)
{
    const QString maker = AWithMakerCode ? QStringLiteral(", i.CODEMAKER") : QString();
    // The stock subquery needs a connection to be built; without one, a constant 0 keeps the same
    // columns.
    if (!AConnection)
        return QStringLiteral("select i.ID, i.CODE, i.NAME, 0 AS `BALANCE`") + maker
            + QStringLiteral(" from `tblinventory` i order by 2");
    return QStringLiteral("select i.ID, i.CODE, i.NAME, IFNULL(b.QTY_BALANCE, 0) AS `BALANCE`") + maker
        + QStringLiteral(" from `tblinventory` i LEFT JOIN (")
        + GetItemBalanceSQL(*AConnection, CurrentPeriodID, 0, nullptr, 0, QString(), QString(), false)
        + QStringLiteral(") b ON b.ITEM_ID = i.ID order by 2");
}

QString PartnerLookupSql(TQorCardType AKind)
{
    // At least two decimals are kept: a currency setting of 0 rounds to 2, one of 3 to 3.
    const int decimals = std::max(2, FormatSettings().CurrencyDecimals);
    return QStringLiteral("select c.ID, IF(c.INDIVIDUAL = 0, c.NAME, CONCAT(c.LASTNAME,' ',c.NAME)) AS NAME, c.CODE, "
                          "%1 AS `BALANCE` from `%2` c LEFT JOIN (")
               .arg(BalanceShownSql(AKind, QStringLiteral("ROUND(IFNULL(b.BALANCE, 0), %1)").arg(decimals)),
                    SqlIdent(CardTableNames[AKind].toString()))
        + PartnerBalancesSql(AKind) + QStringLiteral(") b ON b.OBJECT_ID = c.ID order by 2");
}
