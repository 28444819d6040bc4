#include "stock/QorOpeningImport.h"

#include "catalogs/vouchers/QorStockLineAccounts.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "shell/QorRowProgress.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "util/SqlGuards.h"

#include <QSet>

namespace {

QString openingQuoted(const QString &AValue)
{
    return u'\'' + SqlEscape(AValue) + u'\'';
}

QString openingId(qint64 AValue)
{
    return AValue > 0 ? QString::number(AValue) : QStringLiteral("NULL");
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
    TQorDecimal total;
    QSet<qint64> items;
    if (AProgress)
        AProgress->Restart(QStringLiteral("Đang nhập số dư đầu..."), int(ALines.size()));
    int written = 0;
    for (const TQorOpeningLine &line : ALines) {
        if (AProgress)
            AProgress->Step(written++);
        const TQorDecimal amount = TQorDecimal::Mul(line.Qty, line.Price);
        total += amount;
        items.insert(line.Item);
        QString set = QStringLiteral("LINE = %1, ITEM_ID = %2, NAME = %3, LOCATION_ID = %4, UNIT_ID = %5, QTY = %6,"
                                     " UNIT2_ID = %5, ACTQTY = %6, RATEQTY = 1, UNITCOST = %7, ITEMSAMOUNT = %7,"
                                     " AMOUNT = %8, AMOUNT2 = %8")
                          .arg(line.Line)
                          .arg(line.Item)
                          .arg(openingQuoted(line.Name.trimmed()), openingId(line.Location), openingId(line.Unit),
                               line.Qty.ToString(), line.Price.ToString(), amount.ToString());
        if (line.HasBatch)
            set += QStringLiteral(", PACKAGE = %1, EXPIREDDATE = %2")
                       .arg(line.Batch.isEmpty() ? QStringLiteral("NULL") : openingQuoted(line.Batch),
                            DateToSqlStr(line.Expiry, true));
        // Each goods' opening stock is debited to its own stock account; the opening has no other side.
        const int stockAccount = GoodsAccounts(AConnection, line.Item).Stock;
        if (stockAccount <= 0)
            throw GoodsAccountMissing(line.Name.trimmed(), QStringLiteral("hàng tồn kho"));
        set += QStringLiteral(", DEBITACCOUNT_ID = %6, CREDITACCOUNT_ID = NULL, STOCK_ID = %1, JOB_ID = %2,"
                              " INVOICEHEADER_ID = %3, QTY_BALANCE = %4, COST_BALANCE = %5")
                   .arg(openingId(AStock), openingId(line.Job))
                   .arg(voucher)
                   .arg(line.Qty.ToString(), line.Price.ToString())
                   .arg(stockAccount);
        AConnection.ExecuteDirect(QStringLiteral("INSERT INTO `tblstockreceive` SET ") + set);
    }
    AConnection.ExecuteDirect(
        QStringLiteral("UPDATE tblinvoiceheader SET ITEMSAMOUNT=%1 WHERE ID=%2").arg(total.ToString()).arg(voucher));
    // Issues already saved in the period take their cost from the opening stock.
    RecalcItemCosts(AConnection, voucher, items, date);
    return voucher;
}
