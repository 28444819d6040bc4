#include "stock/QorOpeningImport.h"

#include "catalogs/vouchers/QorStockLineAccounts.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "db/QorCodes.h"
#include "db/QorCostRecalc.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "shell/QorRowProgress.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "stock/QorInsertBatch.h"
#include "util/SqlGuards.h"

#include <QSet>

#include <algorithm>

namespace {

QString openingQuoted(const QString &AValue)
{
    return u'\'' + SqlEscape(AValue) + u'\'';
}

QString openingId(qint64 AValue)
{
    return AValue > 0 ? QString::number(AValue) : QStringLiteral("NULL");
}

QString idList(const QSet<qint64> &AIDs)
{
    QList<qint64> sorted(AIDs.begin(), AIDs.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList ids;
    for (const qint64 id : sorted)
        ids << QString::number(id);
    return ids.join(u',');
}

// The lines a caller hands over wait here, many to a statement, for the one statement that writes
// them as the goods' lines do. Wider than the voucher's own columns: a value too long is refused
// by the voucher's line, with its own column's name.
const char *const kOpeningLines =
    "CREATE TEMPORARY TABLE IF NOT EXISTS temopeningline (LINE INT NOT NULL, ITEM_ID INT NOT NULL, NAME VARCHAR(255)"
    " DEFAULT NULL, LOCATION_ID INT DEFAULT NULL, UNIT_ID INT DEFAULT NULL, QTY DECIMAL(30, 9) NOT NULL, PRICE"
    " DECIMAL(30, 9) NOT NULL, JOB_ID INT DEFAULT NULL, PACKAGE VARCHAR(255) DEFAULT NULL, EXPIREDDATE DATETIME DEFAULT"
    " NULL) ENGINE = INNODB CHARACTER SET utf8 COLLATE utf8_unicode_ci";

// The costs of the goods recalculated from ADate on, both methods, in one pass over all of them.
void costOpeningItems(TQorConnection &AConnection, const QSet<qint64> &AItems, const QDateTime &ADate)
{
    QSet<qint64> items;
    for (const qint64 item : AItems)
        if (item > 0)
            items.insert(item);
    if (items.isEmpty())
        return;
    TQorCardDetails chosen;
    chosen.HasList = true;
    chosen.ListIDs = idList(items);
    chosen.CountChecked = int(items.size());
    chosen.ID = items.size() == 1 ? *items.begin() : 0;
    RecalcAllCosts(AConnection, CurrentPeriodID, ADate, nullptr, &chosen, QString(), rcmFromBalance);
}

// The voucher of the lines ASource selects (LINE, ITEM_ID, NAME, LOCATION_ID, UNIT_ID, QTY, PRICE,
// JOB_ID, PACKAGE, EXPIREDDATE), all of them written by one statement on the server: a goods
// import of thousands of lines spent most of its time sending them to the server as texts.
qint64 writeOpeningVoucher(TQorConnection &AConnection, const TQorCardDetails &AForm, qint64 AStock,
                           const QString &AStockName, const QString &ASource)
{
    const QString code = GetNewVoucherCode(AConnection, CurrentPeriodID, 9, QStringLiteral("tblinvoiceheader"), QString(),
                                           QStringLiteral("CODE"), QString(), 8);
    QString name = QStringLiteral("Tồn đầu kho: [%1]").arg(code);
    if (!AStockName.isEmpty())
        name += QStringLiteral(" - ") + AStockName;
    const QDateTime date(SessionInfo[lrPeriodStart].toDate().addDays(-1), QTime(0, 0));
    // The goods account (1561) of the chart as it is, not the ID a template gives it.
    AConnection.ExecuteDirect(
        QStringLiteral("INSERT INTO tblinvoiceheader SET NAME = %1, CODE = %2, BILLDATE = %3, POSTEDDATE = %3,"
                       " DEBITACCOUNT_ID = %6, CREDITACCOUNT_ID = NULL, S_P_PERSON_ID = NULL, STOCK_ID = %4,"
                       " TRANSTYPE_ID = 9, SCREENTYPE_ID = 8, CURRENCY_ID = %5")
            .arg(openingQuoted(name), openingQuoted(code), DateToSqlStr(date, true), openingId(AStock),
                 openingId(SessionInfo[lrCurrencyID].toLongLong()), openingId(AccountByCode(AConnection, "1561"))) +
        GetTransStampSQL(false));
    const qint64 voucher = GetLastInsertID(AConnection);
    if (voucher <= 0)
        throw qor::Error(QStringLiteral("Lỗi nhập chứng từ: \"%1\".").arg(code));
    TQorCardDetails header = AForm;
    header.TABLENAME = QStringLiteral("tblinvoiceheader");
    // With approval switched on, only an approver books the opening as approved.
    SetTransStatus(AConnection, header, int(voucher), !SessionFlag(lrApproveTrans) || CanApprove(AForm) ? tsApproved : tsWaiting,
                   true);
    // Each goods' opening stock is debited to its own stock account (its card's purchase account,
    // as the chart has it); the first line of goods without one stops the voucher, by its name.
    const QString source = QStringLiteral("(%1) s LEFT JOIN tblinventory i ON i.ID = s.ITEM_ID LEFT JOIN tblaccount pa ON"
                                          " pa.ID = i.PURCHASEACCOUNT_ID")
                               .arg(ASource);
    const auto missing =
        ExecuteOrRaise(AConnection, QStringLiteral("SELECT s.NAME FROM %1 WHERE pa.ID IS NULL ORDER BY s.LINE LIMIT 1").arg(source));
    if (!missing->Eof())
        throw GoodsAccountMissing(missing->Fields(0).AsString().trimmed(), QStringLiteral("hàng tồn kho"));
    // Only goods that lines of other vouchers name have costs to work out again: the opening line
    // of goods without any other is costed at its own price as it is written.
    QSet<qint64> items;
    const auto goods = ExecuteOrRaise(AConnection, QStringLiteral("SELECT DISTINCT s.ITEM_ID FROM (%1) s WHERE EXISTS (SELECT 1"
                                                                 " FROM tblstockreceive r WHERE r.ITEM_ID = s.ITEM_ID)")
                                                      .arg(ASource));
    for (goods->First(); !goods->Eof(); goods->Next())
        items.insert(goods->Fields(0).AsLargeInt());
    // The amount is the quantity times the price, worked out whole and rounded once as the column
    // keeps it; the voucher's total adds the whole amounts. A name keeps no surrounding blanks.
    AConnection.ExecuteDirect(
        QStringLiteral("INSERT INTO tblstockreceive (LINE, ITEM_ID, NAME, LOCATION_ID, UNIT_ID, QTY, UNIT2_ID, ACTQTY, RATEQTY,"
                       " UNITCOST, ITEMSAMOUNT, AMOUNT, AMOUNT2, PACKAGE, EXPIREDDATE, DEBITACCOUNT_ID, CREDITACCOUNT_ID,"
                       " STOCK_ID, JOB_ID, INVOICEHEADER_ID, QTY_BALANCE, COST_BALANCE) SELECT s.LINE, s.ITEM_ID,"
                       " REGEXP_REPLACE(s.NAME, '(*UCP)^\\\\s+|\\\\s+$', ''), NULLIF(s.LOCATION_ID, 0), NULLIF(s.UNIT_ID, 0), s.QTY,"
                       " NULLIF(s.UNIT_ID, 0), s.QTY, 1, s.PRICE, s.PRICE, s.QTY * s.PRICE, s.QTY * s.PRICE, s.PACKAGE,"
                       " s.EXPIREDDATE, pa.ID, NULL, %1, NULLIF(s.JOB_ID, 0), %2, s.QTY, s.PRICE FROM %3 ORDER BY s.LINE")
            .arg(openingId(AStock), QString::number(voucher), source));
    AConnection.ExecuteDirect(
        QStringLiteral("UPDATE tblinvoiceheader SET ITEMSAMOUNT = (SELECT IFNULL(SUM(s.QTY * s.PRICE), 0) FROM (%1) s) WHERE ID = %2")
            .arg(ASource)
            .arg(voucher));
    // Issues already saved in the period take their cost from the opening stock: every item of the
    // voucher costed in one pass, not one pass an item.
    costOpeningItems(AConnection, items, date);
    return voucher;
}

} // namespace

qint64 WriteOpeningStockVoucher(TQorConnection &AConnection, const TQorCardDetails &AForm, qint64 AStock,
                                const QString &AStockName, const QList<TQorOpeningLine> &ALines,
                                TQorRowProgress *AProgress)
{
    AConnection.ExecuteDirect(QString::fromLatin1(kOpeningLines));
    AConnection.ExecuteDirect(QStringLiteral("DELETE FROM temopeningline"));
    if (AProgress)
        AProgress->Restart(QStringLiteral("Đang nhập số dư đầu..."), int(ALines.size()));
    TQorInsertBatch rows(AConnection, QStringLiteral("temopeningline"),
                         QStringLiteral("LINE, ITEM_ID, NAME, LOCATION_ID, UNIT_ID, QTY, PRICE, JOB_ID, PACKAGE, EXPIREDDATE"));
    int staged = 0;
    for (const TQorOpeningLine &line : ALines) {
        if (AProgress)
            AProgress->Step(staged++);
        rows.Add(QStringList{QString::number(line.Line), QString::number(line.Item), openingQuoted(line.Name.trimmed()),
                             openingId(line.Location), openingId(line.Unit), line.Qty.ToString(), line.Price.ToString(),
                             openingId(line.Job),
                             line.HasBatch && !line.Batch.isEmpty() ? openingQuoted(line.Batch) : QStringLiteral("NULL"),
                             line.HasBatch ? DateToSqlStr(line.Expiry, true) : QStringLiteral("NULL")}
                     .join(u','));
    }
    rows.Flush();
    return writeOpeningVoucher(AConnection, AForm, AStock, AStockName, QStringLiteral("SELECT * FROM temopeningline"));
}

qint64 WriteOpeningStockOfGoods(TQorConnection &AConnection, const TQorCardDetails &AForm, qint64 AStock,
                                const QString &AStockName)
{
    return writeOpeningVoucher(AConnection, AForm, AStock, AStockName,
                               QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY ID) AS LINE, ID AS ITEM_ID, NAME, NULL AS"
                                              " LOCATION_ID, PURCHASEUNIT_ID AS UNIT_ID, ONHAND AS QTY, PURCHASEPRICE AS PRICE,"
                                              " NULL AS JOB_ID, NULL AS PACKAGE, NULL AS EXPIREDDATE FROM tblinventory WHERE"
                                              " ONHAND > 0"));
}
