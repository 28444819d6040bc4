#include "db/QorStockRepair.h"
#include "util/QorMessageTypes.h"

#include "db/QorCostSql.h"
#include "util/QorFormat.h"

#include <QStringList>

namespace {


// Default goods accounts: purchase (stock), cost of goods, income, sale returns.
constexpr int kPurchaseAccount = 6;
constexpr int kCostAccount = 10;
constexpr int kIncomeAccount = 9;
constexpr int kSaleReturnAccount = 11;

const QString kForeignKeysOff =
    QStringLiteral("/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;");
const QString kForeignKeysBack = QStringLiteral("/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;");

// Lines of the voucher types of one side that have no account on that side take the goods'
// accounts; an account the line already has on the other side stays.
QString lineAccounts(const QString &setClause, const QString &missing, int periodID, const QList<int> &types)
{
    return QStringLiteral("UPDATE tblstockreceive SR\r\nINNER JOIN tblinvoiceheader HD\r\nON HD.ID = SR.INVOICEHEADER_ID"
                          "\r\nINNER JOIN tblinventory IV\r\nON IV.ID = SR.ITEM_ID\r\nSET\r\n  ")
        + setClause + QStringLiteral("\r\nWHERE\r\n  ") + missing
        + (periodID > 0 ? QStringLiteral(" AND HD.PERIOD_ID = ") + QString::number(periodID) : QString()) + kCrLf
        + QStringLiteral("  AND") + kCrLf
        + FormatSql(QStringLiteral("  HD.TRANSTYPE_ID IN (%d,%d, %d, %d, %d);"),
                 {types[0], types[1], types[2], types[3], types[4]});
}

const QStringList kZeroWhenEmpty{QStringLiteral("ITEMSAMOUNT"), QStringLiteral("ITEMSAMOUNT2"), QStringLiteral("QTY"),
                                 QStringLiteral("ACTQTY"), QStringLiteral("UNITCOST"), QStringLiteral("AMOUNT"),
                                 QStringLiteral("AMOUNT2")};

// Empty values of the lines become 0, all columns in one pass over the lines: a pass per column
// would read every line of every period once for each of them. With costsFrom, an empty average
// cost of a line posted on or after that date stays empty (see RepairStockDataBeforeRecalc).
QString nullsToZero(const QString &costsFrom)
{
    QStringList set, where;
    for (const QString &column : kZeroWhenEmpty) {
        set << QStringLiteral("  SR.%1 = IFNULL(SR.%1, 0)").arg(column);
        where << QStringLiteral("SR.%1 IS NULL").arg(column);
    }
    QString tables = QStringLiteral("tblstockreceive SR");
    if (costsFrom.isEmpty()) {
        set << QStringLiteral("  SR.COST_BALANCE = IFNULL(SR.COST_BALANCE, 0)");
        where << QStringLiteral("SR.COST_BALANCE IS NULL");
    } else {
        tables += QStringLiteral(" LEFT JOIN tblinvoiceheader HD ON HD.ID = SR.INVOICEHEADER_ID");
        const QString before = QStringLiteral("SR.COST_BALANCE IS NULL AND NOT IFNULL(HD.POSTEDDATE >= %1, 0)").arg(costsFrom);
        set << QStringLiteral("  SR.COST_BALANCE = IF(%1, 0, SR.COST_BALANCE)").arg(before);
        where << QStringLiteral("(%1)").arg(before);
    }
    return QStringLiteral("UPDATE ") + tables + QStringLiteral("\r\nSET\r\n") + set.join(QStringLiteral(",\r\n"))
        + QStringLiteral("\r\nWHERE\r\n  ") + where.join(QStringLiteral(" OR ")) + u';';
}

QString repairBatch(int periodID, const QString &costsFrom)
{
    QStringList batch;
    batch << kForeignKeysOff;
    // The repair fills in what is missing and never replaces an account the firm entered.
    batch << FormatSql(QStringLiteral("UPDATE tblinventory inv\r\nSET\r\n  inv.PURCHASEACCOUNT_ID = %d, "
                                   "inv.COSACCOUNNT_ID = IFNULL(inv.COSACCOUNNT_ID, %d), inv.INCOMEACCOUNT_ID = "
                                   "IFNULL(inv.INCOMEACCOUNT_ID, %d), inv.SALERETURNACCOUNT_ID = IFNULL(inv.SALERETURNACCOUNT_ID, "
                                   "%d)\r\nWHERE\r\n  inv.PURCHASEACCOUNT_ID IS NULL;"),
                    {kPurchaseAccount, kCostAccount, kIncomeAccount, kSaleReturnAccount});
    batch << lineAccounts(QStringLiteral("SR.DEBITACCOUNT_ID = IV.PURCHASEACCOUNT_ID, SR.CREDITACCOUNT_ID = "
                                         "IFNULL(SR.CREDITACCOUNT_ID, IV.COSACCOUNNT_ID)"),
                          QStringLiteral("SR.DEBITACCOUNT_ID IS NULL"), periodID, {1, 2, 6, 11, 15});
    batch << lineAccounts(QStringLiteral("SR.DEBITACCOUNT_ID = IFNULL(SR.DEBITACCOUNT_ID, IV.COSACCOUNNT_ID), "
                                         "SR.CREDITACCOUNT_ID = IV.PURCHASEACCOUNT_ID"),
                          QStringLiteral("SR.CREDITACCOUNT_ID IS NULL"), periodID, {3, 4, 5, 10, 14});
    batch << nullsToZero(costsFrom);
    batch << QStringLiteral("-- Enable foreign keys") << QStringLiteral("-- ") << kForeignKeysBack;
    return batch.join(kCrLf);
}

} // namespace

// The group is a store's working group, not an administrators' one: the commands of the two
// administration categories (users, groups and rights, settings, backup and restore, database
// tools) stay out of its seed, so that its users reach them only when an administrator grants
// them. Changing one's own password is the one command of those categories a clerk needs.
QString GetSeedGroupRightsSQL()
{
    return FormatSql(QStringLiteral(
                      "INSERT INTO tblgroupfunction\r\n  (GROUP_ID, COMMAND_ID, VIEW, `INSERT`, EDIT, `DELETE`, PRINT, "
                      "`MENU`, APPROVAL)\r\nSELECT %0:d AS GROUP_ID\r\n     , C.ID AS COMMAND_ID\r\n     , 1 AS VIEW\r\n"
                      "     , 1 AS `INSERT`\r\n     , 1 AS EDIT\r\n     , 1 AS `DELETE`\r\n     , 1 AS PRINT\r\n     , 1 "
                      "AS `MENU`\r\n     , 1 AS APPROVAL\r\nFROM\r\n  tblcommands c\r\nINNER JOIN tblcommandcat cc\r\n"
                      "ON cc.ID = c.COMMANDCAT_ID\r\n\r\nWHERE\r\n  c.INACTIVE = 0\r\n  AND cc.INACTIVE = 0\r\n  AND "
                      "(cc.ID NOT IN (%1:d, %2:d) OR c.ID = %3:d)\r\n  AND "
                      "c.ID NOT IN (SELECT gf.COMMAND_ID\r\n                   FROM\r\n                     "
                      "tblgroupfunction gf\r\n                   WHERE\r\n                     gf.GROUP_ID = %0:d)"),
                  {StoreGroupID, SystemAdministrationCategory, DataAdministrationCategory, ChangePasswordCommand});
}

namespace {

bool repair(TQorConnection &AConnection, int APeriodID, const QString &ACostsFrom)
{
    try {
        AConnection.ExecuteDirect(repairBatch(APeriodID, ACostsFrom));
    } catch (...) {
        // A statement that fails stops the batch before its last one: the session must not stay
        // without foreign-key checks.
        try {
            AConnection.ExecuteDirect(kForeignKeysBack);
        } catch (const std::exception &) {
        }
        throw;
    }
    try {
        AConnection.ExecuteDirect(GetSeedGroupRightsSQL());
    } catch (const std::exception &) {
        // Older structures lack some of the rights columns; the seed is then left out.
    }
    return true;
}

} // namespace

bool RepairStockData(TQorConnection &AConnection, int APeriodID)
{
    return repair(AConnection, APeriodID, QString());
}

bool RepairStockDataBeforeRecalc(TQorConnection &AConnection, int APeriodID, const QDateTime &AFromDate)
{
    return repair(AConnection, APeriodID, AFromDate.isValid() ? qorcost::DateLiteral(AFromDate) : QString());
}

void FinishStockRepair(TQorConnection &AConnection)
{
    AConnection.ExecuteDirect(QStringLiteral("UPDATE tblstockreceive SET COST_BALANCE = 0 WHERE COST_BALANCE IS NULL"));
}
