#include "reports/engine/sales/QorJobReports.h"

#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/stock/QorStockReportParts.h"

using rptsql::CrLf;

namespace {

// Statement groups of the account categories: 5 and 6 expense, 4 revenue.
const QStringList JobGroups{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("4")};

// The group numbers go into the fixed texts alone, before the filters' texts join them.
QString Groups(const QString &text)
{
    return rptsql::Fill(text, JobGroups);
}

QString JobLines(const TQorReportVars &v, const QString &lineTable)
{
    return rptsql::Lines({
        QStringLiteral("SELECT JOB.ID"), QStringLiteral("     , JOB.CODE"), QStringLiteral("     , JOB.NAME"),
        QStringLiteral("     , JOB.JOBCAT_ID"), QStringLiteral("     , sum(PD.AMOUNT) AS AMOUNT"),
        Groups(QStringLiteral("     , sum(if(catdr.ACCOUNTCAT_QD_ID IN (%0:d,%1:d), PD.AMOUNT, 0)) - "
                              "sum(if(catcr.ACCOUNTCAT_QD_ID IN (%0:d,%1:d), PD.AMOUNT, 0)) AS EXPENSE_AMOUNT")),
        Groups(QStringLiteral("     , sum(if(catcr.ACCOUNTCAT_QD_ID IN (%2:d), PD.AMOUNT, 0)) - "
                              "sum(if(catdr.ACCOUNTCAT_QD_ID IN (%2:d), PD.AMOUNT, 0)) AS REVENUE_AMOUNT")),
        QStringLiteral("     , JOB.NOTE"), QStringLiteral("FROM"),
        GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), lineTable, QStringLiteral("HD"), QStringLiteral("PD"), false, false),
        QStringLiteral(" WHERE ") + GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true),
        QStringLiteral("AND JOB.ID IS NOT NULL"), Groups(QStringLiteral("  AND (catdr.ACCOUNTCAT_QD_ID IN (%0:d,%1:d,%2:d)")),
        Groups(QStringLiteral("  OR catcr.ACCOUNTCAT_QD_ID IN (%0:d,%1:d,%2:d))")),
        QStringLiteral("  AND ") + GetAccountCatQDFilterSQL(QStringLiteral("catdr"), QStringLiteral("catcr")),
        QStringLiteral("GROUP BY"), QStringLiteral("  JOB.ID"),
    });
}

} // namespace

QString GetJobTotalSQL(const TQorReportVars &AVars)
{
    const QString lines = JobLines(AVars, QStringLiteral("tblstockreceive")) + QStringLiteral("\r\nUNION ALL\r\n")
        + JobLines(AVars, QStringLiteral("tbljournaldetails"));
    const QString text = rptsql::Lines({
        QStringLiteral("SELECT PD.ID"), QStringLiteral("     , JCAT.NAME AS JOBCAT_NAME"), QStringLiteral("     , PD.CODE"),
        QStringLiteral("     , PD.NAME"), QStringLiteral("     , sum(REVENUE_AMOUNT) AS REVENUE_AMOUNT"),
        QStringLiteral("     , sum(EXPENSE_AMOUNT) AS EXPENSE_AMOUNT"),
        QStringLiteral("     , sum(REVENUE_AMOUNT)-sum(EXPENSE_AMOUNT) AS PROFIT"), QStringLiteral("     , PD.NOTE"),
        QStringLiteral("FROM (") + lines + QStringLiteral(") PD"), QStringLiteral(" LEFT JOIN tbljobcat JCAT "),
        QStringLiteral(" ON PD.JOBCAT_ID = JCAT.ID "), QStringLiteral("GROUP BY"), QStringLiteral("  PD.ID"),
    });
    // The server drops an ORDER BY inside a derived table: the rows are numbered and ordered by
    // job name outside it.
    return QStringLiteral("SELECT ID\r\n     , ROW_NUMBER() OVER (ORDER BY d.NAME, d.ID) AS STT\r\n     ,d.*\r\n"
                          "     ,d.EXPENSE_AMOUNT AS AMOUNT\r\nFROM\r\n(")
        + text + QStringLiteral(") d") + CrLf + QStringLiteral("ORDER BY STT");
}

void RunJobTotalReport(const TQorReportVars &AVars)
{
    RunOneDataSetReport(AVars, GetJobTotalSQL(AVars), QStringLiteral("frxJob"));
}
