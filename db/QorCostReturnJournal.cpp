#include "db/QorCostReturnJournal.h"

#include "db/QorCostSql.h"
#include "util/QorDecimalData.h"
#include "util/QorMessageTypes.h"

#include <QStringList>

namespace {

constexpr int kCostKind = 8;

} // namespace

TReturnCostJournal::TReturnCostJournal(TQorConnection &AConnection, QString ARangeLines)
    : FConnection(AConnection), FRangeLines(std::move(ARangeLines))
{
}

void TReturnCostJournal::Add(int ALineID, const TQorDecimal &ADifference)
{
    FDifferences.insert(ALineID, ADifference);
}

void TReturnCostJournal::Flush()
{
    const std::unique_ptr<dac::DataSet> stored = FConnection.Native().Query(
        QStringLiteral("SELECT j.ID, j.STOCKRECEIVE_ID, j.AMOUNT * IF(j.`ABS` < 0, -1, 1) AS SIGNED FROM tbljournaldetails j")
        + kCrLf + QStringLiteral("INNER JOIN tblstockreceive sr ON sr.ID = j.STOCKRECEIVE_ID") + kCrLf
        + QStringLiteral("INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID") + kCrLf
        + QStringLiteral("WHERE j.SERVICE_ID = %1 AND ").arg(kCostKind) + FRangeLines);
    QHash<int, TQorDecimal> missing = FDifferences;
    QStringList gone;
    for (int r = 0; r < stored->RecordCount(); ++r) {
        const int line = qorcost::IntAt(*stored, r, 1);
        const auto wanted = missing.constFind(line);
        if (wanted != missing.constEnd() && *wanted == DecimalCell(*stored, r, 2))
            missing.remove(line);
        else
            gone << QString::number(qorcost::IntAt(*stored, r, 0));
    }
    if (!gone.isEmpty())
        FConnection.ExecuteDirect(QStringLiteral("DELETE FROM tbljournaldetails WHERE ID IN (%1)").arg(gone.join(u',')));
    QStringList rows;
    for (auto it = missing.constBegin(); it != missing.constEnd(); ++it)
        if (!it->IsZero())
            rows << QStringLiteral("SELECT %1 AS ID, %2 AS AMOUNT, %3 AS SIGN")
                        .arg(it.key())
                        .arg((it->Sign() < 0 ? -*it : *it).ToString())
                        .arg(it->Sign());
    if (rows.isEmpty())
        return;
    const QString cost = QStringLiteral("IFNULL(NULLIF(i.COSACCOUNNT_ID, 0), (SELECT s.PURCHASEACCOUNT_ID FROM tblservice s "
                                        "WHERE s.ID = %1))")
                             .arg(kCostKind);
    FConnection.ExecuteDirect(
        QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, INVOICEHEADER2_ID, STOCKRECEIVE_ID, DEBITACCOUNT_ID, "
                       "CREDITACCOUNT_ID, AMOUNT, SERVICE_ID, LINE, JOB_ID, ITEM_ID, STOCK_ID, STOCKISSUE_ID, OBJECTTYPE_ID, "
                       "OBJECT_ID, EMPLOYEE_ID, `ABS`)")
        + kCrLf
        + QStringLiteral("SELECT sr.INVOICEHEADER_ID, sr.INVOICEHEADER2_ID, sr.ID, IF(d.SIGN > 0, %1, sr.CREDITACCOUNT_ID), "
                         "IF(d.SIGN > 0, sr.CREDITACCOUNT_ID, %1), d.AMOUNT, %2, sr.LINE, sr.JOB_ID, sr.ITEM_ID, sr.STOCK_ID, "
                         "sr.STOCKISSUE_ID, sr.OBJECTTYPE_ID, sr.OBJECT_ID, sr.EMPLOYEE_ID, d.SIGN")
              .arg(cost)
              .arg(kCostKind)
        + kCrLf + QStringLiteral("FROM (") + rows.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") d") + kCrLf
        + QStringLiteral("INNER JOIN tblstockreceive sr ON sr.ID = d.ID") + kCrLf
        + QStringLiteral("INNER JOIN tblinventory i ON i.ID = sr.ITEM_ID"));
}
