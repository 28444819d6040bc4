/*
 * Decides whether a catalog's cards are bound to companies, writes the links that bind them, and
 * narrows a list to the cards a user may see. The CHECK_COMPANY answer is stored in the details by
 * FillCardDetailsInfo, which has to run before FillCardDetailsCompanyCards, since that method
 * tests the flag and the card count. GetUserStockIDs runs this chain for the stock catalog.
 * SaveCardCompanies stands apart and writes the rows of tblcardcard.
 */
#include "db/QorCardCompanies.h"

#include "db/QorCardLinks.h"
#include "db/QorDBUtils.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QStringList>

QString CheckCompanySql(TQorCardType ACardType)
{
    // With company links switched off there is no statement to send, so GetCheckCompany answers 0
    // and every catalog counts as unbound.
    if (!UseCardCompanyLinks)
        return QString();
    const QString table = CardTableNames[ACardType].toString();
    if (table.isEmpty())
        return QString();
    return FormatSql(QStringLiteral("SELECT CHECK_COMPANY FROM tblcards WHERE strcmp(CODE, '%s') = 0"),
                     {SqlEscape(table)});
}

int CheckCompanyIn(dac::DataSet &ARows)
{
    // Expects the rows of CheckCompanySql, with CHECK_COMPANY as the first column.
    return ARows.IsEmpty() ? 0 : ARows.Fields(0).AsInteger();
}

int GetCheckCompany(TQorConnection &AConnection, TQorCardType ACardType)
{
    const QString sql = CheckCompanySql(ACardType);
    if (sql.isEmpty())
        return 0;
    std::unique_ptr<TQorQuery> q = ExecuteOrRaise(AConnection, sql);
    return q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
}

bool HasCardCardField(TQorConnection &AConnection, const QString &AFieldName)
{
    // One row is enough: the column definitions come with the result even when the table is empty.
    std::unique_ptr<TQorQuery> q = ExecuteOrRaise(AConnection, QStringLiteral("SELECT * FROM tblcardcard LIMIT 0,1"));
    for (const dac::FieldDef &def : q->FieldDefs()) {
        if (def.origName.compare(AFieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

// The pieces of a company list: every piece counts, the empty ones write nothing.
struct CompanyPieces
{
    // Counts empty pieces too, and SaveCardCompanies chooses its path by this number: "5," gives
    // count 2 but only one ID, so it is treated as a list of several.
    int count = 0;
    QStringList ids;   // the non-empty pieces, each a checked ID
    QString idList() const { return ids.join(QLatin1Char(',')); }
};

CompanyPieces splitCompanies(const QString &list)
{
    CompanyPieces pieces;
    const QStringList parts = list.split(QLatin1Char(','));
    pieces.count = int(parts.size());
    for (const QString &part : parts) {
        // Each piece is checked before SaveCardCompanies sends a delete or insert, so a bad list
        // raises with the links unchanged.
        const QString id = SqlIdList(part);
        if (!id.isEmpty())
            pieces.ids.append(id);
    }
    return pieces;
}

// Matches only links to the listed companies; the card's links to other companies are left alone
// by the delete built on it.
QString linkCondition(const QString &tableName, int cardID, const QString &idList)
{
    return FormatSql(QStringLiteral("CARD_ID = %d AND (strcmp(TABLENAME,'%s')=0) AND COMPANY_ID IN(%s)"),
                     {cardID, SqlEscape(tableName), idList});
}

} // namespace

bool SaveCardCompanies(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, int ACardID,
                       const QString &ACompanyIDs, bool AReplace)
{
    if (CardTableNames[ACardDetails.CardType].isEmpty())
        return false;
    const QString idField = GetFieldNameByCardType(ACardDetails.CardType);
    // The column name goes into the INSERT below, so a kind without its own column in tblcardcard
    // must stop here.
    if (idField.isEmpty() || !HasCardCardField(AConnection, idField))
        return false;

    const QString list = ACompanyIDs.trimmed().isEmpty() ? QString::number(CurrentCompanyID) : ACompanyIDs;
    const CompanyPieces pieces = splitCompanies(list);
    if (pieces.ids.isEmpty())
        return false;
    // The links are stored under TABLENAME of the details, not under the kind's table tested
    // above, so the caller must have filled it.
    const QString where = linkCondition(ACardDetails.TABLENAME, ACardID, pieces.idList());

    // Only this path looks for an existing link. Without AReplace the insert runs straight away.
    if (AReplace && pieces.count == 1) {
        std::unique_ptr<TQorQuery> q =
            ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID FROM `tblcardcard` WHERE ") + where);
        if (!q->IsEmpty())
            return true;
    }
    // Old links to these companies go first, so the insert below does not double them.
    if (AReplace && pieces.count > 1)
        AConnection.ExecuteDirect(QStringLiteral("DELETE FROM `tblcardcard` WHERE ") + where);

    QString sql = QStringLiteral("INSERT INTO `tblcardcard` (TABLENAME,CARD_ID,COMPANY_ID,") + SqlIdent(idField)
                  + QStringLiteral(") VALUES");
    const QString table = SqlEscape(ACardDetails.TABLENAME);
    // The card ID is written twice, as CARD_ID and in the kind's own column: card 12 with
    // companies 3 and 5 gives the rows (table,12,3,12) and (table,12,5,12).
    for (qsizetype i = 0; i < pieces.ids.size(); ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += QStringLiteral("\r\n")
               + FormatSql(QStringLiteral("('%s',%d,%s,%d)"), {table, ACardID, pieces.ids[i], ACardID});
    }
    return AConnection.ExecuteDirect(sql) > 0;
}

void FillCardDetailsInfo(TQorConnection &AConnection, TQorCardDetails &ACardDetails)
{
    ACardDetails.RecordWithCompany = GetCheckCompany(AConnection, ACardDetails.CardType) != 0;
    if (ACardDetails.TABLENAME.isEmpty())
        ACardDetails.TABLENAME = CardTableNames[ACardDetails.CardType].toString();
    // Counted last because it needs TABLENAME, which may only just have been filled from the kind.
    ACardDetails.CountAll = GetRecordCount(AConnection, ACardDetails.TABLENAME);
}

bool FillCardDetailsCompanyCards(TQorConnection &AConnection, TQorCardDetails &ACardDetails, int ALinkKind,
                                 bool AWithStocks, const QString &AIDList)
{
    TQorCardDetails &cd = ACardDetails;
    // An empty catalog stops here as well: 0 checked of 0 cards counts as all checked, and ListIDs
    // stays empty.
    if (!cd.RecordWithCompany || !cd.ListIDs.isEmpty() || cd.CountChecked >= cd.CountAll)
        return false;
    const bool companyOrStock = cd.CardType == ctCompany || cd.CardType == ctStock;
    if (cd.CountChecked == 0 && !companyOrStock)
        return false;
    if (!AWithStocks && cd.CardType == ctStock)
        return false;

    QString ids = ALinkKind == 0 ? UserCompanyIDList : AIDList;
    if (AIDList.isEmpty() && !ids.isEmpty()) {
        TNativeIntArray found;
        // ids goes in as company IDs and comes back as the IDs of the cards linked to them; found
        // receives the same IDs as numbers and is not used further.
        GetCardCardLinks(AConnection, ALinkKind, ids, cd.TABLENAME, false, found);
    }
    // An empty list would show every company or stock; "0" shows none.
    if (companyOrStock && ids.isEmpty())
        ids = QStringLiteral("0");
    cd.ListIDs = ids;
    return true;
}

QString GetUserStockIDs(TQorConnection &AConnection)
{
    return GetUserStockIDs(AConnection, GetCheckCompany(AConnection, ctStock));
}

QString GetUserStockIDs(TQorConnection &AConnection, int AStockCheckCompany)
{
    // Stocks not bound to companies are open to every user: nothing to count or list (each save's
    // cost recalculation asks).
    if (AStockCheckCompany == 0)
        return QString();
    TQorCardDetails stocks;
    stocks.CardType = ctStock;
    // Sets the flag, table name and count that the next call tests; without them it would refuse
    // to fill ListIDs.
    FillCardDetailsInfo(AConnection, stocks);
    // AWithStocks must be true here, otherwise a stock list is turned away.
    FillCardDetailsCompanyCards(AConnection, stocks, 1, true, UserStockIDList);
    return SqlIdList(stocks.ListIDs);
}
