#pragma once
// The floor beside the voucher-save benchmark's program: what a stock issue's save needs and no
// more, on the client library. One transaction: the numbering row locked, the period's highest
// number of the series looked up on the code's key, the header and its line written, the goods'
// last line before the date found, the line's cost and balances written from it, the running
// number stored, commit.
//
// The last line is looked up as fast as an honest look can: among the last few vouchers before
// the date (where a busy goods' last line lies), else on the goods' own key, which reads the
// goods' lines and never the vouchers of other goods. Both give the right line whatever lies
// between: a line of the goods among the last vouchers is later than any line before them.
#include "ClientLibrary.h"

#include "../tests/framework/StockIssueWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <stdexcept>

namespace qorbench {

struct VoucherSaveFloor
{
    MYSQL *M = nullptr;

    explicit VoucherSaveFloor(const QString &ADatabase)
    {
        bool ok = false;
        M = ConnectClientLibrary("QOR_APP_USER", "QOR_APP_PASSWORD", ADatabase, ok);
        if (!ok) {
            const std::runtime_error error(mysql_error(M));
            mysql_close(M);
            throw error;
        }
    }
    ~VoucherSaveFloor() { mysql_close(M); }
    VoucherSaveFloor(const VoucherSaveFloor &) = delete;
    VoucherSaveFloor &operator=(const VoucherSaveFloor &) = delete;

    [[noreturn]] void failed() const { throw std::runtime_error(mysql_error(M)); }

    void run(const QString &sql) const
    {
        const QByteArray text = sql.toUtf8();
        if (mysql_real_query(M, text.constData(), text.size()) != 0)
            failed();
    }

    // The first row's cells; empty when there is none.
    QList<QByteArray> row(const QString &sql) const
    {
        run(sql);
        MYSQL_RES *res = mysql_store_result(M);
        if (!res)
            failed();
        QList<QByteArray> cells;
        if (MYSQL_ROW r = mysql_fetch_row(res))
            for (unsigned i = 0; i < mysql_num_fields(res); ++i)
                cells << QByteArray(r[i] ? r[i] : "");
        mysql_free_result(res);
        return cells;
    }

    // The balances of the goods' last approved line before the date; empty when it has none.
    QList<QByteArray> lastLine(int AItem, const QString &ADate) const
    {
        const QString counted = QStringLiteral("ih.COMPANY_ID = 1 AND ih.PERIOD_ID = 1 AND ih.STATUS_ID = 3 AND "
                                               "ih.POSTEDDATE < '%1'")
                                    .arg(ADate);
        const QString lastFirst = QStringLiteral(" ORDER BY %1.POSTEDDATE DESC, %1.SCREENTYPE_ID DESC, %1.ID DESC, "
                                                 "l.ID DESC LIMIT 1");
        const QList<QByteArray> recent = row(
            QStringLiteral("SELECT l.QTY_BALANCE, l.COST_BALANCE FROM (SELECT ih.ID, ih.POSTEDDATE, ih.SCREENTYPE_ID "
                           "FROM tblinvoiceheader ih FORCE INDEX (IX_tblinvoiceheader_POSTEDDATE) WHERE %1 ORDER BY "
                           "ih.POSTEDDATE DESC, ih.SCREENTYPE_ID DESC, ih.ID DESC LIMIT 20) r STRAIGHT_JOIN "
                           "tblstockreceive l ON l.INVOICEHEADER_ID = r.ID WHERE l.ITEM_ID = %2 AND l.FLAT IS NULL")
                .arg(counted)
                .arg(AItem)
            + lastFirst.arg(QLatin1String("r")));
        if (!recent.isEmpty())
            return recent;
        return row(QStringLiteral("SELECT l.QTY_BALANCE, l.COST_BALANCE FROM tblstockreceive l FORCE INDEX "
                                  "(FK_tblstockreceive_tblinventory_ID) STRAIGHT_JOIN tblinvoiceheader ih ON ih.ID = "
                                  "l.INVOICEHEADER_ID WHERE l.ITEM_ID = %1 AND l.FLAT IS NULL AND %2")
                       .arg(AItem)
                       .arg(counted)
                   + lastFirst.arg(QLatin1String("ih")));
    }

    void save(int clerk, int index, int round) const
    {
        using Writer = qortest::StockIssueWriter;
        const QString date = Writer::PostedDate(clerk, index);
        const int qty = Writer::Quantity(index);
        run(QStringLiteral("START TRANSACTION"));
        const auto numbering = row(QStringLiteral(
            "SELECT tc.ID, IFNULL(tc.CODE_FIRSTSTR, ''), tc.CODE_COUNTCHARS, tc.CODE_FROM FROM tbltranstypecatcompany tc "
            "INNER JOIN tbltranstype tt ON tt.TRANSTYPECAT_ID = tc.TRANSTYPECAT_ID WHERE tt.ID = %1 AND tc.COMPANY_ID = 1 "
            "FOR UPDATE").arg(Writer::kTransType));
        const QString prefix = QString::fromUtf8(numbering[1]);
        const int width = numbering[2].toInt() > 0 ? numbering[2].toInt() : 8;
        const auto highest = row(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE CODE LIKE '%1%' AND "
                                                "CHAR_LENGTH(CODE) = %2 AND PERIOD_ID = 1 AND COMPANY_ID = 1 ORDER BY "
                                                "CODE DESC LIMIT 1")
                                     .arg(prefix)
                                     .arg(width));
        const qint64 number =
            std::max(numbering[3].toLongLong(), highest.isEmpty() ? 1 : highest[0].mid(prefix.size()).toLongLong() + 1);
        const QString code = prefix + QStringLiteral("%1").arg(number, width - int(prefix.size()), 10, QLatin1Char('0'));
        run(QStringLiteral("INSERT INTO tblinvoiceheader SET CODE='%1', NAME='sàn %2 %3 %4', TRANSTYPE_ID=%5, "
                           "SCREENTYPE_ID=%6, COMPANY_ID=1, PERIOD_ID=1, STATUS_ID=3, POSTEDDATE='%7', BILLDATE='%7', "
                           "USER_ID=1")
                .arg(code)
                .arg(round)
                .arg(clerk)
                .arg(index)
                .arg(Writer::kTransType)
                .arg(Writer::kScreenType)
                .arg(date));
        const qint64 header = qint64(mysql_insert_id(M));
        run(QStringLiteral("INSERT INTO tblstockreceive SET INVOICEHEADER_ID=%1, ITEM_ID=%2, UNIT_ID=1, QTY=%3, "
                           "UNITCOST=0, AMOUNT=0, AMOUNT2=0, STOCK_ID=1, DEBITACCOUNT_ID=10, CREDITACCOUNT_ID=6")
                .arg(header)
                .arg(Writer::kItem)
                .arg(qty));
        const qint64 line = qint64(mysql_insert_id(M));
        const auto last = lastLine(Writer::kItem, date);
        const double balance = last.isEmpty() ? 0 : last[0].toDouble();
        const double cost = last.isEmpty() ? 0 : last[1].toDouble();
        run(QStringLiteral("UPDATE tblstockreceive SET UNITCOST=%1, AMOUNT=%2, AMOUNT2=%2, QTY_BALANCE=%3, "
                           "COST_BALANCE=%1 WHERE ID=%4")
                .arg(cost)
                .arg(cost * qty)
                .arg(balance - qty)
                .arg(line));
        run(QStringLiteral("UPDATE tbltranstypecatcompany SET CODE_FROM=%1 WHERE ID=%2").arg(number).arg(
            QString::fromUtf8(numbering[0])));
        run(QStringLiteral("COMMIT"));
    }
};

} // namespace qorbench
