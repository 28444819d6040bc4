/*
 * Finds accounts by their code or through a goods card, querying the database on each call. An ID
 * of 0 stands for no account, and GoodsAccountMissing only builds the error, leaving the throw to
 * its caller. NewGoodsAccountsSet joins the pairs from NewGoodsAccounts into the text of an SQL
 * assignment list.
 */
#include "catalogs/vouchers/QorStockLineAccounts.h"

#include "db/QorDBUtils.h"

#include <memory>

int AccountByCode(TQorConnection &AConnection, const char *ACode)
{
    const std::unique_ptr<TQorQuery> row =
        ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID FROM tblaccount WHERE CODE = '%1'").arg(QLatin1String(ACode)));
    return row->IsEmpty() ? 0 : row->FieldByName(QStringLiteral("ID")).AsInteger();
}

int SupplierPayableAccount(TQorConnection &AConnection)
{
    return AccountByCode(AConnection, "331");
}

qor::Error GoodsAccountMissing(const QString &AGoods, const QString &AWhat)
{
    return qor::Error(QStringLiteral("Hàng hóa \"%1\" không có tài khoản %2 trong hệ thống tài khoản.").arg(AGoods, AWhat));
}

TGoodsAccounts GoodsAccounts(TQorConnection &AConnection, qint64 AItemID)
{
    // Left joins keep the card's row when one account is missing, so the other is still found.
    const std::unique_ptr<TQorQuery> row = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT IFNULL(pa.ID, 0) AS STOCK, IFNULL(ca.ID, 0) AS COST FROM tblinventory i"
                                    " LEFT JOIN tblaccount pa ON pa.ID = i.PURCHASEACCOUNT_ID"
                                    " LEFT JOIN tblaccount ca ON ca.ID = i.COSACCOUNNT_ID WHERE i.ID = %1")
                         .arg(AItemID));
    // An unknown item gives 0 for both, the same as a card without accounts.
    if (row->IsEmpty())
        return {};
    return {row->FieldByName(QStringLiteral("STOCK")).AsInteger(), row->FieldByName(QStringLiteral("COST")).AsInteger()};
}

QList<std::pair<QString, QString>> NewGoodsAccounts(TQorConnection &AConnection)
{
    // COSACCOUNNT_ID is spelled as in the query of GoodsAccounts; both must match the table.
    const std::pair<const char *, const char *> accounts[] = {
        {"PURCHASEACCOUNT_ID", "1561"}, {"COSACCOUNNT_ID", "632"}, {"INCOMEACCOUNT_ID", "5111"}, {"SALERETURNACCOUNT_ID", "531"}};
    QList<std::pair<QString, QString>> values;
    for (const auto &[column, code] : accounts) {
        // A missing account is written as NULL, not as the 0 that the lookup answers.
        const int id = AccountByCode(AConnection, code);
        values.append({QString::fromLatin1(column), id > 0 ? QString::number(id) : QStringLiteral("NULL")});
    }
    return values;
}

QString NewGoodsAccountsSet(TQorConnection &AConnection)
{
    QStringList set;
    for (const auto &[column, value] : NewGoodsAccounts(AConnection))
        set << column + QStringLiteral(" = ") + value;
    return set.join(u',');
}
