#pragma once
// Rows for one table written many to an INSERT, in the order they were added (their IDs follow
// that order, as one statement a row would give them): a long import spent its time on the
// server's round trips, one a row.
#include "db/QorDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TQorInsertBatch
{
public:
    // ARowError, when given, names a failing row: a statement that fails is run again a row at a
    // time and the first row that fails throws ARowError(its key, the server's message).
    using TRowError = std::function<QString(int AKey, const QString &AMessage)>;

    // AColumns: the columns every row gives, as SQL text.
    TQorInsertBatch(TQorConnection &AConnection, const QString &ATable, const QString &AColumns, TRowError ARowError = {});

    // AValues: the row's values as SQL text, in the order of the columns; AKey names it to ARowError.
    void Add(const QString &AValues, int AKey = 0);
    // Writes the rows still held; call it before reading the table.
    void Flush();

    static constexpr int kRowsPerStatement = 1000;

private:
    QString Statement(const QStringList &ARows) const;
    void NameFailingRow();

    TQorConnection &FConnection;
    QString FTable;
    TRowError FRowError;
    QString FColumns;
    QStringList FRows;
    QList<int> FKeys;
};
