#include "stock/QorInsertBatch.h"

#include "platform/core/QorError.h"
#include "platform/dac/DbError.h"
#include "util/SqlGuards.h"

TQorInsertBatch::TQorInsertBatch(TQorConnection &AConnection, const QString &ATable, const QString &AColumns,
                                 TRowError ARowError)
    : FConnection(AConnection)
    , FTable(ATable)
    , FColumns(AColumns)
    , FRowError(std::move(ARowError))
{
}

void TQorInsertBatch::Add(const QString &AValues, int AKey)
{
    if (FRows.size() >= kRowsPerStatement)
        Flush();
    FRows << u'(' + AValues + u')';
    FKeys << AKey;
}

QString TQorInsertBatch::Statement(const QStringList &ARows) const
{
    return QStringLiteral("INSERT INTO `%1` (%2) VALUES ").arg(SqlIdent(FTable), FColumns) + ARows.join(u',');
}

void TQorInsertBatch::Flush()
{
    if (FRows.isEmpty())
        return;
    try {
        FConnection.ExecuteDirect(Statement(FRows));
    } catch (const std::exception &error) {
        const auto *db = dynamic_cast<const dac::DbError *>(&error);
        // A lost connection took the session and its transaction: nothing is run again on it.
        if (!FRowError || (db && db->isConnectionLost()))
            throw;
        if (FRows.size() == 1)
            throw qor::Error(FRowError(FKeys.constFirst(), QString::fromUtf8(error.what())));
        NameFailingRow();
        throw;
    }
    FRows.clear();
    FKeys.clear();
}

void TQorInsertBatch::NameFailingRow()
{
    // Only to name the row: the write fails either way (with the statement's own error when no
    // row fails alone), and its transaction is rolled back.
    for (int r = 0; r < FRows.size(); ++r) {
        try {
            FConnection.ExecuteDirect(Statement({FRows.at(r)}));
        } catch (const std::exception &error) {
            throw qor::Error(FRowError(FKeys.at(r), QString::fromUtf8(error.what())));
        }
    }
}
