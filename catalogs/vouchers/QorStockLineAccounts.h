#pragma once
// The accounts a stock line posts to when nobody typed them: its goods' own stock and cost
// accounts, and on the partner's side of goods bought the supplier's payable account. Each is an
// account of the chart as it is now: an ID that names no account counts as none (0), so that a
// line is never written against an account the chart lacks.
#include "db/QorDatabase.h"

#include "platform/core/QorError.h"

#include <QList>
#include <QString>

#include <utility>

// The account of the code; 0 when the chart has none.
int AccountByCode(TQorConnection &AConnection, const char *ACode);
// The payable account of suppliers (331), found by its code; 0 when the chart has none.
int SupplierPayableAccount(TQorConnection &AConnection);

struct TGoodsAccounts
{
    int Stock = 0;   // the goods card's purchase account (1561 for goods)
    int Cost = 0;    // the goods card's cost of goods sold account (632)
};
TGoodsAccounts GoodsAccounts(TQorConnection &AConnection, qint64 AItemID);
// The refusal of a line whose goods lack an account of the chart: AWhat names the account's kind
// ("hàng tồn kho", "giá vốn hàng bán").
qor::Error GoodsAccountMissing(const QString &AGoods, const QString &AWhat);

// The accounts a new goods card takes, as assignments of tblinventory, found by their codes: the
// stock 1561, cost of goods sold 632, sales 5111 and sales returns 531; NULL for a code the
// chart lacks.
QString NewGoodsAccountsSet(TQorConnection &AConnection);
// The same accounts as their columns and values: the column, then the account's ID or NULL.
QList<std::pair<QString, QString>> NewGoodsAccounts(TQorConnection &AConnection);
