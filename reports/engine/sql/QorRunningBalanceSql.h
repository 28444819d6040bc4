#pragma once
// Line numbers and running balances of a report in posting order, computed by the server's window
// functions over a grouped inner statement, whatever order its rows are stored in. An opening
// value reaches the text as an exact decimal with '.', whatever the locale.
#include <QList>
#include <QString>

struct TRunningBalance
{
    QString Name;      // the balance's column
    QString Opening;   // the value brought forward, as decimal text ("" is 0)
    QString Movement;  // the change a row brings, over the inner rows' alias d
    int Decimals = 2;  // rounding of the balance
};

// "(SELECT d.*, ROW_NUMBER() ... AS STT, <balances> FROM <AInner> d)" without an alias of its
// own: AInner is a parenthesised SELECT; AOrder the posting order over d ("d.POSTEDDATE, d.CODE,
// ..."), which must settle every tie. Raises qor::Error for an opening value that is no number.
QString RunningBalanceSQL(const QString &AInner, const QString &AOrder, const QList<TRunningBalance> &ABalances);

// An exact decimal text for the SQL text ("" is "0"); raises for one that is no number.
QString SqlDecimalText(const QString &AValue);
