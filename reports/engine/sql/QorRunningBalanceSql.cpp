/*
 * Wraps a grouped statement in an outer SELECT that numbers its rows and adds the running
 * balances. The numbering and the balances use the same ORDER BY text, so STT follows the order in
 * which the balances grow.
 */
#include "reports/engine/sql/QorRunningBalanceSql.h"

#include "reports/engine/sql/QorReportSqlText.h"
#include "util/QorDecimal.h"

QString SqlDecimalText(const QString &AValue)
{
    return TQorDecimal::Parse(AValue.trimmed().isEmpty() ? QStringLiteral("0") : AValue.trimmed()).ToString();
}

QString RunningBalanceSQL(const QString &AInner, const QString &AOrder, const QList<TRunningBalance> &ABalances)
{
    const QString over = QStringLiteral("OVER (ORDER BY ") + AOrder;
    QStringList lines{QStringLiteral("     (SELECT d.*"), QStringLiteral("     , ROW_NUMBER() ") + over + QStringLiteral(") AS STT")};
    // The opening value joins the sum before rounding, so rounding differences do not pile up:
    // opening 100 with movements 10 and -30 gives 110, then 80.
    for (const TRunningBalance &b : ABalances)
        lines << QStringLiteral("     , ROUND(CAST(") + SqlDecimalText(b.Opening) + QStringLiteral(" AS DECIMAL(30, 9)) + SUM(")
                     + b.Movement + QStringLiteral(") ") + over
                     + QStringLiteral(" ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW),") + QString::number(b.Decimals)
                     + QStringLiteral(") AS ") + b.Name;
    lines << QStringLiteral("     FROM") << AInner + QStringLiteral(" d)");
    return rptsql::Lines(lines);
}
