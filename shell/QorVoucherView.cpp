/*
 * Turns the view type in the signed-in user's rights into a piece of WHERE clause, which the
 * caller appends to a condition that is already there.
 */
#include "shell/QorVoucherView.h"

#include "controls/QorCatalogSql.h"
#include "db/QorDBUtils.h"
#include "db/QorTypes.h"

QString VoucherViewCondition(const QString &AHeaderAlias, qint64 AUserID)
{
    const QString groups =
        QStringLiteral(" AND UG.GROUP_ID IN (") + SqlInList(UserGroupIDList) + QStringLiteral(")") + QStringLiteral(" ");
    switch (UserDetails.RightDetails.TransViewType) {
    case tvtUser:
        // A leader gets the group form even under the own-vouchers type, so the caller's query
        // needs the UG join for him as well.
        return UserDetails.IsLeader ? groups
                                    : QStringLiteral(" AND ") + AHeaderAlias + QStringLiteral(".USER_ID=")
                + QString::number(AUserID) + QStringLiteral(" ");
    case tvtStock:
        return QStringLiteral(" AND (") + AHeaderAlias + QStringLiteral(".STOCK_ID IN(") + SqlInList(UserStockIDList)
            + QStringLiteral(") OR ") + AHeaderAlias + QStringLiteral(".STOCK_ID IS NULL)") + QStringLiteral(" ");
    case tvtGroup:
        return groups;
    default:
        return QString();
    }
}
