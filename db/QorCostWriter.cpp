#include "db/QorCostWriter.h"

#include "db/QorCostRows.h"
#include "db/QorCostSql.h"

namespace {

constexpr int kRowsPerStatement = 5000;

QString valueOrNull(const std::optional<TQorDecimal> &v) { return v ? v->ToString() : QStringLiteral("NULL"); }

// Sends the rows as INSERT statements of kRowsPerStatement rows each.
template <typename MakeSql>
void insertInChunks(TQorConnection &cnn, QStringList &rows, MakeSql makeSql)
{
    for (qsizetype from = 0; from < rows.size(); from += kRowsPerStatement)
        cnn.ExecuteDirect(makeSql(rows.mid(from, kRowsPerStatement)));
    rows.clear();
}

} // namespace

TCostLineWriter::TCostLineWriter(TQorConnection &AConnection)
    : FConnection(AConnection), FTable(ScratchTableName(QStringLiteral("qor_cost_lines")))
{
    FConnection.ExecuteDirect(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(FTable));
    FConnection.ExecuteDirect(QStringLiteral("CREATE TEMPORARY TABLE %1 (ID INT NOT NULL PRIMARY KEY, "
                                             "UNITCOST DECIMAL(30,9) NULL, COST_BALANCE DECIMAL(30,9) NULL, "
                                             "QTY_BALANCE DECIMAL(30,9) NULL, AMOUNT DECIMAL(30,9) NULL, "
                                             "AMOUNT2 DECIMAL(30,9) NULL)")
                                  .arg(FTable));
}

TCostLineWriter::~TCostLineWriter()
{
    try {
        FConnection.ExecuteDirect(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(FTable));
    } catch (const std::exception &) {
        // The session keeps a scratch table until it ends; nothing of the caller's depends on it.
    }
}

void TCostLineWriter::Add(int ALineID, const TValues &AValues)
{
    FRows << u'(' + QString::number(ALineID) + u',' + valueOrNull(AValues.UnitCost) + u','
            + valueOrNull(AValues.CostBalance) + u',' + valueOrNull(AValues.QtyBalance) + u','
            + valueOrNull(AValues.Amount) + u',' + valueOrNull(AValues.Amount2) + u')';
    if (FRows.size() >= kRowsPerStatement)
        SendRows();
}

void TCostLineWriter::SendRows()
{
    if (FRows.isEmpty())
        return;
    if (FCarried) {
        FConnection.ExecuteDirect(QStringLiteral("DELETE FROM %1").arg(FTable));
        FCarried = false;
    }
    FPending += FRows.size();
    insertInChunks(FConnection, FRows, [this](const QStringList &rows) {
        return QStringLiteral("INSERT INTO %1 (ID, UNITCOST, COST_BALANCE, QTY_BALANCE, AMOUNT, AMOUNT2) VALUES ")
                   .arg(FTable)
            + rows.join(u',');
    });
}

int TCostLineWriter::Flush()
{
    SendRows();
    if (FPending == 0)
        return FChanged;
    // One UPDATE for everything: it walks the lines in ID order and touches each page of the
    // table once, where several smaller ones would each touch the pages again.
    FChanged += FConnection.ExecuteDirect(
        QStringLiteral("UPDATE tblstockreceive i INNER JOIN %1 t ON i.ID = t.ID SET "
                       "i.UNITCOST = ifnull(t.UNITCOST, i.UNITCOST), "
                       "i.COST_BALANCE = ifnull(t.COST_BALANCE, i.COST_BALANCE), "
                       "i.QTY_BALANCE = ifnull(t.QTY_BALANCE, i.QTY_BALANCE), "
                       "i.AMOUNT = ifnull(t.AMOUNT, i.AMOUNT), i.AMOUNT2 = ifnull(t.AMOUNT2, i.AMOUNT2)")
            .arg(FTable));
    FPending = 0;
    FCarried = true; // emptied before more rows go in
    return FChanged;
}

void TCostItemInserter::Add(const QString &ARow)
{
    FRows << ARow;
    if (FRows.size() >= kRowsPerStatement)
        Flush();
}

void TCostItemInserter::Flush() { insertInChunks(FConnection, FRows, qorcost::InsertCostItemsSql); }
