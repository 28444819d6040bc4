#include "db/QorCostReturnJournal.h"

#include "db/QorCostSql.h"
#include "util/QorDecimalData.h"
#include "util/QorMessageTypes.h"

#include "platform/core/QorError.h"

#include <QStringList>

namespace {

constexpr int kCostKind = 8;

// The account the difference goes to: the goods card's cost of goods sold account, else that of
// amount kind 8; an ID the chart does not hold counts as none, so NULL when neither is there.
QString costAccountSql()
{
    return QStringLiteral("COALESCE((SELECT a.ID FROM tblaccount a WHERE a.ID = i.COSACCOUNNT_ID), (SELECT a.ID FROM tblservice s "
                          "INNER JOIN tblaccount a ON a.ID = s.PURCHASEACCOUNT_ID WHERE s.ID = %1))")
        .arg(kCostKind);
}

// A journal line posts to both its accounts or not at all: a return whose difference has no cost
// account stops the recalculation, naming the voucher and the goods, before anything is written.
// (Its other side is the return line's credit, a stock account: the engine takes the line for a
// return by that account.)
void refuseLineWithoutSide(TQorConnection &AConnection, const QString &ADifferences)
{
    const std::unique_ptr<dac::DataSet> row = AConnection.Native().Query(
        QStringLiteral("SELECT ih.CODE, i.NAME FROM ") + ADifferences
        + QStringLiteral(" INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID WHERE ") + costAccountSql()
        + QStringLiteral(" IS NULL ORDER BY ih.POSTEDDATE, ih.ID, sr.LINE LIMIT 1"));
    if (row->RecordCount() == 0)
        return;
    throw qor::Error(QStringLiteral("Không tính lại được giá vốn: chênh lệch giá vốn của hàng \"%1\" trả lại trên chứng từ \"%2\" "
                                    "không ghi được vì cả hàng hóa lẫn khoản mục giá vốn đều không có tài khoản giá vốn trong hệ "
                                    "thống tài khoản. Hãy khai báo tài khoản rồi tính lại.")
                         .arg(row->Fields(1).AsString(), row->Fields(0).AsString()));
}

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
    QStringList rows;
    for (auto it = missing.constBegin(); it != missing.constEnd(); ++it)
        if (!it->IsZero())
            rows << QStringLiteral("SELECT %1 AS ID, %2 AS AMOUNT, %3 AS SIGN")
                        .arg(it.key())
                        .arg((it->Sign() < 0 ? -*it : *it).ToString())
                        .arg(it->Sign());
    const QString differences = QStringLiteral("(") + rows.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") d") + kCrLf
                                + QStringLiteral("INNER JOIN tblstockreceive sr ON sr.ID = d.ID") + kCrLf
                                + QStringLiteral("INNER JOIN tblinventory i ON i.ID = sr.ITEM_ID");
    if (!rows.isEmpty())
        refuseLineWithoutSide(FConnection, differences);
    if (!gone.isEmpty())
        FConnection.ExecuteDirect(QStringLiteral("DELETE FROM tbljournaldetails WHERE ID IN (%1)").arg(gone.join(u',')));
    if (rows.isEmpty())
        return;
    FConnection.ExecuteDirect(
        QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, INVOICEHEADER2_ID, STOCKRECEIVE_ID, DEBITACCOUNT_ID, "
                       "CREDITACCOUNT_ID, AMOUNT, SERVICE_ID, LINE, JOB_ID, ITEM_ID, STOCK_ID, STOCKISSUE_ID, OBJECTTYPE_ID, "
                       "OBJECT_ID, EMPLOYEE_ID, `ABS`)")
        + kCrLf
        + QStringLiteral("SELECT sr.INVOICEHEADER_ID, sr.INVOICEHEADER2_ID, sr.ID, IF(d.SIGN > 0, %1, sr.CREDITACCOUNT_ID), "
                         "IF(d.SIGN > 0, sr.CREDITACCOUNT_ID, %1), d.AMOUNT, %2, sr.LINE, sr.JOB_ID, sr.ITEM_ID, sr.STOCK_ID, "
                         "sr.STOCKISSUE_ID, sr.OBJECTTYPE_ID, sr.OBJECT_ID, sr.EMPLOYEE_ID, d.SIGN")
              .arg(costAccountSql())
              .arg(kCostKind)
        + kCrLf + QStringLiteral("FROM ") + differences);
}
