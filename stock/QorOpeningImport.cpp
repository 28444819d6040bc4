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

#include <QHash>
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

// The stock account of each of the goods, as GoodsAccounts reads it (0 when the chart lacks the
// account the card names), in one statement.
QHash<qint64, int> openingStockAccounts(TQorConnection &AConnection, const QSet<qint64> &AItems)
{
    QHash<qint64, int> accounts;
    if (AItems.isEmpty())
        return accounts;
    const auto rows = ExecuteOrRaise(AConnection, QStringLiteral("SELECT i.ID, IFNULL(pa.ID, 0) FROM tblinventory i LEFT JOIN "
                                                                 "tblaccount pa ON pa.ID = i.PURCHASEACCOUNT_ID WHERE i.ID IN (%1)")
                                                      .arg(idList(AItems)));
    for (rows->First(); !rows->Eof(); rows->Next())
        accounts.insert(rows->Fields(0).AsLargeInt(), int(rows->Fields(1).AsInteger()));
    return accounts;
}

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

} // namespace

qint64 WriteOpeningStockVoucher(TQorConnection &AConnection, const TQorCardDetails &AForm, qint64 AStock,
                                const QString &AStockName, const QList<TQorOpeningLine> &ALines,
                                TQorRowProgress *AProgress)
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
    // Each goods' opening stock is debited to its own stock account, read for all the goods at once.
    QSet<qint64> items;
    for (const TQorOpeningLine &line : ALines)
        items.insert(line.Item);
    const QHash<qint64, int> stockAccounts = openingStockAccounts(AConnection, items);
    TQorDecimal total;
    if (AProgress)
        AProgress->Restart(QStringLiteral("Đang nhập số dư đầu..."), int(ALines.size()));
    // The voucher's lines many to an INSERT, in their order; a line with a batch and its expiry
    // starts a statement of its own columns.
    TQorInsertBatch rows(AConnection, QStringLiteral("tblstockreceive"));
    int written = 0;
    for (const TQorOpeningLine &line : ALines) {
        if (AProgress)
            AProgress->Step(written++);
        const TQorDecimal amount = TQorDecimal::Mul(line.Qty, line.Price);
        total += amount;
        QStringList columns{QStringLiteral("LINE"),    QStringLiteral("ITEM_ID"), QStringLiteral("NAME"),
                            QStringLiteral("LOCATION_ID"), QStringLiteral("UNIT_ID"), QStringLiteral("QTY"),
                            QStringLiteral("UNIT2_ID"), QStringLiteral("ACTQTY"), QStringLiteral("RATEQTY"),
                            QStringLiteral("UNITCOST"), QStringLiteral("ITEMSAMOUNT"), QStringLiteral("AMOUNT"),
                            QStringLiteral("AMOUNT2")};
        QStringList values{QString::number(line.Line), QString::number(line.Item), openingQuoted(line.Name.trimmed()),
                           openingId(line.Location), openingId(line.Unit), line.Qty.ToString(), openingId(line.Unit),
                           line.Qty.ToString(), QStringLiteral("1"), line.Price.ToString(), line.Price.ToString(),
                           amount.ToString(), amount.ToString()};
        if (line.HasBatch) {
            columns << QStringLiteral("PACKAGE") << QStringLiteral("EXPIREDDATE");
            values << (line.Batch.isEmpty() ? QStringLiteral("NULL") : openingQuoted(line.Batch)) << DateToSqlStr(line.Expiry, true);
        }
        const int stockAccount = stockAccounts.value(line.Item);
        if (stockAccount <= 0)
            throw GoodsAccountMissing(line.Name.trimmed(), QStringLiteral("hàng tồn kho"));
        columns << QStringLiteral("DEBITACCOUNT_ID") << QStringLiteral("CREDITACCOUNT_ID") << QStringLiteral("STOCK_ID")
                << QStringLiteral("JOB_ID") << QStringLiteral("INVOICEHEADER_ID") << QStringLiteral("QTY_BALANCE")
                << QStringLiteral("COST_BALANCE");
        values << QString::number(stockAccount) << QStringLiteral("NULL") << openingId(AStock) << openingId(line.Job)
               << QString::number(voucher) << line.Qty.ToString() << line.Price.ToString();
        rows.Add(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    }
    rows.Flush();
    AConnection.ExecuteDirect(
        QStringLiteral("UPDATE tblinvoiceheader SET ITEMSAMOUNT=%1 WHERE ID=%2").arg(total.ToString()).arg(voucher));
    // Issues already saved in the period take their cost from the opening stock: every item of the
    // voucher costed in one pass, not one pass an item.
    costOpeningItems(AConnection, items, date);
    return voucher;
}
