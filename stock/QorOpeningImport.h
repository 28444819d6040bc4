#pragma once
// The opening stock voucher an import of goods books: one receipt dated the day before the
// working period, a line per good with a quantity, its status by the approval rule, and the costs
// of its goods worked out again, all inside the caller's transaction.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"
#include "util/QorDecimal.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TQorRowProgress;

struct TQorOpeningLine
{
    int Line = 0;
    qint64 Item = 0;
    QString Name;
    qint64 Unit = 0;
    TQorDecimal Qty, Price;
    qint64 Location = 0, Job = 0;
    bool HasBatch = false; // PACKAGE and EXPIREDDATE are written
    QString Batch;
    QDateTime Expiry;
};

// Writes the voucher of ALines into stock AStock (its name, when given, follows the voucher's
// own); the form's card details decide the approval. Answers the voucher's ID.
// AProgress, when given, shows the lines as they are sent.
qint64 WriteOpeningStockVoucher(TQorConnection &AConnection, const TQorCardDetails &AForm, qint64 AStock,
                                const QString &AStockName, const QList<TQorOpeningLine> &ALines,
                                TQorRowProgress *AProgress = nullptr);

// The same voucher for every goods card with a stock on hand (ONHAND above 0), a line each in the
// order of their IDs, at its purchase unit and price, written on the server without sending the
// lines to the client and back.
qint64 WriteOpeningStockOfGoods(TQorConnection &AConnection, const TQorCardDetails &AForm, qint64 AStock,
                                const QString &AStockName);
