/*
 * Builds the company and period condition as bare text, without WHERE or a leading AND, so a
 * caller that adds it to other conditions must handle an empty result.
 */
#include "db/QorCompanyPeriodWhere.h"

#include "db/QorDBUtils.h"
#include "util/QorFormat.h"

QString GetCompanyPeriodWhere(int APeriodID, const QString &AAlias, int ACompanyID, bool ANoDefault)
{
    // Only 0 stands for the working company; a negative ACompanyID leaves the company part out
    // even without ANoDefault.
    const int company = (ACompanyID == 0 && !ANoDefault) ? CurrentCompanyID : ACompanyID;
    const QString prefix = AAlias.isEmpty() ? QString() : AAlias + QLatin1Char('.');
    QString where;
    if (company > 0)
        where = prefix + FormatSql(QStringLiteral("COMPANY_ID = %d"), {company});
    if (APeriodID > 0) {
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        where += prefix + FormatSql(QStringLiteral("PERIOD_ID = %d"), {APeriodID});
    }
    return where;
}

void AppendCompanyPeriodWhere(const QString &AAlias, bool AFlag, QString &AText, qint64 AID1, qint64 AID2)
{
    Q_UNUSED(AAlias);
    Q_UNUSED(AFlag);
    Q_UNUSED(AText);
    Q_UNUSED(AID1);
    Q_UNUSED(AID2);
}
