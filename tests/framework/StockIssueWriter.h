#pragma once
// A clerk saving internal stock issues of goods 1 one after another on a connection of their
// own, the way the voucher forms save: the number proposed inside the save's transaction, the
// header and its line written, the issue costs recalculated from the voucher's date, all of it
// through the retried transaction, then the look for a number taken twice after the commit.
// Clerk W's voucher I is named "<tag> W I", dated 2025-03-01 08:00 plus 2·I + W seconds, and
// issues 1 + I mod 3 units from stock 1.
#include "db/QorCodes.h"
#include "db/QorCostRecalc.h"
#include "db/QorDatabase.h"
#include "db/QorRetriedTransaction.h"
#include "framework/QorVoucherNumbering.h"
#include "util/SqlGuards.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>

#include <functional>

namespace qortest {

struct StockIssueWriter
{
    static constexpr int kTransType = 5;    // "Xuất kho nội bộ"
    static constexpr int kScreenType = 6;   // a stock issue
    static constexpr int kItem = 1;

    TQorConnection &Connection;
    int Clerk = 1;
    QString Tag;
    // Runs inside every run of the save, before anything is written (a test provokes crossings).
    std::function<void(TQorConnection &, int run)> BeforeWrite;
    int Retries = 0;
    // A clerk types between two saves: up to this many milliseconds, at random. Without it one
    // clerk's saves follow each other so closely on a cluster that the other's never get through.
    int MaxThinkMs = 0;

    void Think() const
    {
        if (MaxThinkMs > 0)
            QThread::msleep(ulong(QRandomGenerator::global()->bounded(MaxThinkMs + 1)));
    }

    static QDateTime PostedAt(int clerk, int index)
    {
        return QDateTime(QDate(2025, 3, 1), QTime(8, 0)).addSecs(2 * index + clerk);
    }
    static QString PostedDate(int clerk, int index)
    {
        return PostedAt(clerk, index).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    static int Quantity(int index) { return 1 + index % 3; }

    void Save(int index)
    {
        // The form holds the date as a date: it is not parsed back from its text inside the save.
        const QDateTime posted = PostedAt(Clerk, index);
        const QString date = PostedDate(Clerk, index);
        QString code;
        qint64 id = 0;
        int run = 0;
        RunRetriedTransaction(
            Connection,
            [&] {
                ++run;
                if (BeforeWrite)
                    BeforeWrite(Connection, run);
                code = GetNewVoucherCode(Connection, 1, kTransType, QStringLiteral("tblinvoiceheader"), QString(),
                                         QStringLiteral("CODE"), QString(), 8);
                Connection.ExecuteDirect(
                    QStringLiteral("INSERT INTO tblinvoiceheader SET CODE='%1', NAME='%2 %3 %4', TRANSTYPE_ID=%5, "
                                   "SCREENTYPE_ID=%6, COMPANY_ID=1, PERIOD_ID=1, STATUS_ID=3, POSTEDDATE='%7', "
                                   "BILLDATE='%7', USER_ID=1")
                        .arg(SqlEscape(code), SqlEscape(Tag))
                        .arg(Clerk)
                        .arg(index)
                        .arg(kTransType)
                        .arg(kScreenType)
                        .arg(date));
                id = Connection.LastInsertID();
                Connection.ExecuteDirect(
                    QStringLiteral("INSERT INTO tblstockreceive SET INVOICEHEADER_ID=%1, ITEM_ID=%2, UNIT_ID=1, QTY=%3, "
                                   "UNITCOST=0, AMOUNT=0, AMOUNT2=0, STOCK_ID=1, DEBITACCOUNT_ID=10, CREDITACCOUNT_ID=6")
                        .arg(id)
                        .arg(kItem)
                        .arg(Quantity(index)));
                RecalcCost(Connection, 1, posted, int(id), kItem, 1);
                return true;
            },
            [&] { ++Retries; });
        RenumberTakenVoucherCode(Connection, 1, QStringLiteral("tblinvoiceheader"), kTransType, id, code);
    }
};

// The stock the clerks issue from: a receipt of 10000 units of goods 1 at 10 on 2025-02-01, and
// goods 1 costed by moving average; every issue then costs 10 a unit.
inline void SeedStockToIssue(TQorConnection &AConnection)
{
    AConnection.ExecuteDirect(QStringLiteral(
        "UPDATE tblinventory SET COS_ID = 1 WHERE ID = 1;"
        "INSERT INTO tblinvoiceheader SET CODE='NK-DAU', NAME='Tồn để xuất', TRANSTYPE_ID=1, SCREENTYPE_ID=2, "
        "COMPANY_ID=1, PERIOD_ID=1, STATUS_ID=3, POSTEDDATE='2025-02-01', BILLDATE='2025-02-01', USER_ID=1;"
        "INSERT INTO tblstockreceive SET INVOICEHEADER_ID=LAST_INSERT_ID(), ITEM_ID=1, UNIT_ID=1, QTY=10000, "
        "UNITCOST=10, AMOUNT=100000, AMOUNT2=100000, STOCK_ID=1, DEBITACCOUNT_ID=6, CREDITACCOUNT_ID=4, "
        "QTY_BALANCE=10000, COST_BALANCE=10"));
}

} // namespace qortest
