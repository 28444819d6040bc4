/*
 * Finds the posting account for an exchange gain or loss by its code prefix, and adds one to the
 * chart when the search comes back empty.
 */
#include "stock/QorExchangeAccounts.h"

#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"

#include <QString>

qint64 ExchangeDifferenceAccount(TQorConnection &AConnection, bool AGain)
{
    const QString code = AGain ? QStringLiteral("515") : QStringLiteral("635");
    // The account itself first, then its own sub-accounts; a header takes no posting.
    const auto rows = ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID FROM tblaccount WHERE CODE LIKE '%1%' AND "
                                                                 "IFNULL(ISHEADER, 0) = 0 ORDER BY IFNULL(INACTIVE, 0), "
                                                                 "CODE <> '%1', CODE LIMIT 1")
                                                      .arg(code));
    // The sort puts active accounts before inactive ones, and only then the bare code before
    // longer ones: an active 5151 is taken ahead of an inactive 515.
    if (!rows->Eof())
        return rows->FieldByName(QStringLiteral("ID")).AsInteger();
    const QString name = AGain ? QStringLiteral("Doanh thu hoạt động tài chính") : QStringLiteral("Chi phí tài chính");
    // The chart's categories of financial income and financial expense.
    const int category = AGain ? 20 : 21;
    AConnection.ExecuteDirect(QStringLiteral("INSERT INTO tblaccount (NAME, CODE, ACCOUNTCAT_ID, ISHEADER, NOTE, INACTIVE) "
                                             "VALUES ('%1', '%2', %3, 0, '', 0)")
                                  .arg(name, code)
                                  .arg(category));
    // The last insert ID belongs to the connection, so no other insert may come between.
    return GetLastInsertID(AConnection);
}
