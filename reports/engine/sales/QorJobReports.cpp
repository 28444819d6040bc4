#include "reports/engine/sales/QorJobReports.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/stock/QorStockReportParts.h"
#include "shell/QorSessionInfo.h"

using rptsql::CrLf;

namespace {

// Statement groups of the account categories: 5 and 6 expense, 4 revenue.
const QStringList JobGroups{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("4")};

// The group numbers go into the fixed texts alone, before the filters' texts join them.
QString Groups(const QString &text)
{
    return rptsql::Fill(text, JobGroups);
}

// The lines of one line table per job (ADetails: per voucher and job), with the revenue and
// expense of the job's lines.
QString JobLines(const TQorReportVars &v, const QString &lineTable, bool ADetails)
{
    const QStringList heads = ADetails
        ? QStringList{QStringLiteral("SELECT HD.ID"), QStringLiteral("     , HD.BILLDATE"), QStringLiteral("     , HD.CODE"),
                      QStringLiteral("     , HD.NAME"), QStringLiteral("     , HD.OBJECTNAME"),
                      QStringLiteral("     , JOB.NAME AS JOBNAME"), QStringLiteral("     , JOB.ID AS JOB_ID")}
        : QStringList{QStringLiteral("SELECT JOB.ID"), QStringLiteral("     , JOB.CODE"), QStringLiteral("     , JOB.NAME"),
                      QStringLiteral("     , JOB.JOBCAT_ID"), QStringLiteral("     , sum(PD.AMOUNT) AS AMOUNT")};
    QStringList lines = heads;
    lines << Groups(QStringLiteral("     , sum(if(catdr.ACCOUNTCAT_QD_ID IN (%0:d,%1:d), PD.AMOUNT, 0)) - "
                                   "sum(if(catcr.ACCOUNTCAT_QD_ID IN (%0:d,%1:d), PD.AMOUNT, 0)) AS EXPENSE_AMOUNT"))
          << Groups(QStringLiteral("     , sum(if(catcr.ACCOUNTCAT_QD_ID IN (%2:d), PD.AMOUNT, 0)) - "
                                   "sum(if(catdr.ACCOUNTCAT_QD_ID IN (%2:d), PD.AMOUNT, 0)) AS REVENUE_AMOUNT"));
    if (!ADetails)
        lines << QStringLiteral("     , JOB.NOTE");
    lines << QStringLiteral("FROM")
          << GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), lineTable, QStringLiteral("HD"), QStringLiteral("PD"), false,
                              false)
          << QStringLiteral(" WHERE ") + GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true)
          << QStringLiteral("AND JOB.ID IS NOT NULL") << Groups(QStringLiteral("  AND (catdr.ACCOUNTCAT_QD_ID IN (%0:d,%1:d,%2:d)"))
          << Groups(QStringLiteral("  OR catcr.ACCOUNTCAT_QD_ID IN (%0:d,%1:d,%2:d))"))
          << QStringLiteral("  AND ") + GetAccountCatQDFilterSQL(QStringLiteral("catdr"), QStringLiteral("catcr"))
          << QStringLiteral("GROUP BY") << (ADetails ? QStringLiteral("  HD.ID,JOB.ID") : QStringLiteral("  JOB.ID"));
    return rptsql::Lines(lines);
}

// Stock lines first, then journal lines.
QString JobUnion(const TQorReportVars &v, bool ADetails)
{
    return JobLines(v, QStringLiteral("tblstockreceive"), ADetails) + QStringLiteral("\r\nUNION ALL\r\n")
        + JobLines(v, QStringLiteral("tbljournaldetails"), ADetails);
}

// sum(CASE WHEN <when> THEN <value> ELSE 0 END), rounded to the quantity decimals for quantities.
QString JobSum(const QString &when, const QString &value, const QString &name, bool quantity)
{
    const QString sum = QStringLiteral("sum(\r\n          CASE\r\n          WHEN ") + when + QStringLiteral(" THEN\r\n            ")
        + value + QStringLiteral("\r\n          ELSE\r\n            0\r\n          END)");
    return QStringLiteral("        , ")
        + (quantity ? QStringLiteral("ROUND(") + sum + u',' + QString::number(QuantityDecimals) + u')' : sum) + QStringLiteral(" AS ")
        + name;
}

} // namespace

QString GetJobTotalSQL(const TQorReportVars &AVars)
{
    const QString lines = JobUnion(AVars, false);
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

QString GetJobDetailsSQL(const TQorReportVars &AVars)
{
    // A voucher's lines of two jobs of one name stay two rows: they group by the job's ID.
    const QString text = rptsql::Lines({
        QStringLiteral("SELECT PD.ID"), QStringLiteral("     , PD.BILLDATE"), QStringLiteral("     , PD.CODE"),
        QStringLiteral("     , PD.NAME"), QStringLiteral("     , PD.OBJECTNAME"), QStringLiteral("     , PD.JOBNAME"),
        QStringLiteral("     , PD.JOB_ID"), QStringLiteral("     , sum(REVENUE_AMOUNT) AS REVENUE_AMOUNT"), QStringLiteral("     , sum(EXPENSE_AMOUNT) AS EXPENSE_AMOUNT"),
        QStringLiteral("     , sum(REVENUE_AMOUNT)-sum(EXPENSE_AMOUNT) AS PROFIT"),
        QStringLiteral("FROM (") + JobUnion(AVars, true) + QStringLiteral(") PD"), QStringLiteral("GROUP BY"),
        QStringLiteral("  PD.ID,PD.JOB_ID"),
    });
    return QStringLiteral("SELECT ID\r\n     , ROW_NUMBER() OVER (ORDER BY d.BILLDATE, d.JOBNAME, d.ID, d.JOB_ID) AS STT\r\n"
                          "     ,d.ID, d.BILLDATE, d.CODE, d.NAME, d.OBJECTNAME, d.JOBNAME, d.REVENUE_AMOUNT, d.EXPENSE_AMOUNT, "
                          "d.PROFIT\r\nFROM\r\n(")
        + text + QStringLiteral(") d") + CrLf + QStringLiteral("ORDER BY STT");
}

namespace {

// What the goods-by-job reports share: the quantity, the rules of an issue to a job and of a
// return from it, and the stock lines of jobs within the filters.
struct JobGoodsParts
{
    QString qty, issued, returned, from, where;
};

JobGoodsParts MakeJobGoodsParts(const TQorReportVars &AVars)
{
    JobGoodsParts p;
    p.qty = AVars.UnitType != utBaseUnit && SessionInfo[lrPetrol].toBool() ? QStringLiteral("PD.ACTQTY") : QStringLiteral("PD.QTY");
    // Goods accounts sit in the asset group (1) too: a move between two goods accounts is
    // neither an issue nor a return.
    const QString goodsDebit = GetInventoryAccountCatFilter(QStringLiteral("dr.ACCOUNTCAT_ID"));
    const QString goodsCredit = GetInventoryAccountCatFilter(QStringLiteral("cr.ACCOUNTCAT_ID"));
    p.issued = QStringLiteral("catdr.ACCOUNTCAT_QD_ID IN(5,6,1) AND ") + goodsCredit + QStringLiteral(" AND NOT ") + goodsDebit;
    p.returned = goodsDebit + QStringLiteral(" AND catcr.ACCOUNTCAT_QD_ID IN(5,6,1) AND NOT ") + goodsCredit;
    p.from = GetReportFromSQL(AVars, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"), QStringLiteral("HD"),
                              QStringLiteral("PD"), false, true);
    p.where = GetReportWhereSQL(AVars, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true)
        + QStringLiteral(" AND PD.JOB_ID IS NOT NULL");
    return p;
}

} // namespace

QString GetJobWithInventoryTotalSQL(const TQorReportVars &AVars)
{
    const JobGoodsParts p = MakeJobGoodsParts(AVars);
    const QString &qty = p.qty, &issued = p.issued, &returned = p.returned;
    const QString value = QStringLiteral("PD.QTY * PD.UNITCOST");
    // Rows are a job and a goods item by their IDs: two jobs of one name stay apart. They are
    // numbered outside the derived table, whose order the server drops.
    return rptsql::Lines({
        QStringLiteral("SELECT     d.ID"), QStringLiteral("     , ROW_NUMBER() OVER (ORDER BY d.NCUS, d.NAME, d.JOB_ID, d.ID) AS STT"),
        QStringLiteral("     , d.ID, d.NCUS, d.CODE, d.NAME, d.NUNIT, d.QTY_X,d.X, d.QTY_N,d.N"),
        QStringLiteral("     , d.QTY_X - d.QTY_N AS QTY_TC"), QStringLiteral("     , d.X - d.N AS TC"), QStringLiteral("     , d.JOB_ID"),
        QStringLiteral("FROM"), QStringLiteral("  (SELECT IV.ID"), QStringLiteral("        , JOB.NAME AS NCUS"),
        QStringLiteral("        , IV.CODE"), QStringLiteral("        , IV.NAME"), QStringLiteral("        , UN.NAME AS NUNIT"),
        JobSum(issued, qty, QStringLiteral("QTY_X"), true), JobSum(issued, value, QStringLiteral("X"), false),
        JobSum(returned, qty, QStringLiteral("QTY_N"), true), JobSum(returned, value, QStringLiteral("N"), false),
        QStringLiteral("         ,PD.JOB_ID"), QStringLiteral("   FROM"), p.from, QStringLiteral("   WHERE"), p.where,
        QStringLiteral("   GROUP BY"), QStringLiteral("    PD.JOB_ID, IV.ID) d"), QStringLiteral("   ORDER BY"), QStringLiteral("    STT"),
    });
}

QString GetJobWithInventoryDetailsSQL(const TQorReportVars &AVars)
{
    const JobGoodsParts p = MakeJobGoodsParts(AVars);
    // Every stock line of a job is listed, lines that are neither issues nor returns with zeros.
    // The server drops an ORDER BY inside a derived table: the rows are numbered and ordered
    // outside it.
    const QString inner = rptsql::Lines({
        QStringLiteral("SELECT"), QStringLiteral("     HD.ID"), QStringLiteral("     , HD.BILLDATE"), QStringLiteral("     , HD.CODE"),
        QStringLiteral("     , HD.NAME"), QStringLiteral("     , HD.OBJECTNAME"), QStringLiteral("     , JOB.NAME AS JOBNAME"),
        QStringLiteral("     , IV.NAME AS IVNAME"),
        QStringLiteral("     , if(") + p.issued + QStringLiteral(", ") + p.qty + QStringLiteral(", 0) AS X"),
        QStringLiteral("     , if(") + p.issued + QStringLiteral(", PD.AMOUNT, 0) AS SLG_X"),
        QStringLiteral("     , if(") + p.returned + QStringLiteral(", ") + p.qty + QStringLiteral(", 0) AS N"),
        QStringLiteral("     , if(") + p.returned + QStringLiteral(", PD.AMOUNT, 0) AS SLG_N"),
        QStringLiteral("     , PD.ID AS LINE_ID"), QStringLiteral("FROM"), p.from, QStringLiteral("   WHERE"), p.where,
    });
    return QStringLiteral("SELECT ID\r\n     , ROW_NUMBER() OVER (ORDER BY d.BILLDATE, d.ID, d.IVNAME, d.LINE_ID) AS STT\r\n"
                          "     ,d.ID, d.BILLDATE, d.CODE, d.NAME, d.OBJECTNAME, d.JOBNAME, d.IVNAME, d.X, d.SLG_X, d.N, d.SLG_N\r\n"
                          "FROM\r\n(")
        + inner + QStringLiteral(") d") + CrLf + QStringLiteral("ORDER BY STT");
}

void RunJobWithInventoryTotalReport(const TQorReportVars &AVars)
{
    // The job and stock names are given as values: a quote in a name never reaches the
    // template's expressions.
    RunOneDataSetReport(AVars, GetJobWithInventoryTotalSQL(AVars), QStringLiteral("qry"),
                        [&AVars](rpt::Report &r, const dac::DataSet &) {
                            r.SetVariableValue(QStringLiteral("INVENTORY"), QStringLiteral("Vụ việc: ") + AVars.Job.TextDisplay);
                            r.SetVariableValue(QStringLiteral("STOCK"), QStringLiteral("Kho: ") + AVars.Stock.TextDisplay);
                        });
}
