/*
 * Answers small questions about accounts, taxes, services and payment kinds with one query each,
 * and turns lists and grid columns into values and text. The single-number lookups go through
 * intValue; those that fill several fields clear their outputs before they read the row, so a
 * missing row leaves zeros and not old values. The grid walks and QuoteListItems work without a
 * connection.
 */
#include "shell/QorAccountServices.h"

#include "controls/QorStringGrid.h"
#include "db/QorDBUtils.h"
#include "util/SqlGuards.h"

#include <QRegularExpression>

#include <cstring>

namespace {

// No row and a NULL value both give 0, so callers cannot tell them apart.
int intValue(TQorConnection &connection, const QString &sql)
{
    const QVariant v = GetSqlValue(connection, sql);
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

int intField(TQorQuery &q, const char *name) { return q.FieldByName(QString::fromLatin1(name)).AsInteger(); }

} // namespace

bool IsCashAccountCat(int ACatID) { return ACatID == 11; }

bool IsPaidAccountCat(int ACatID) { return ACatID == 11 || ACatID == 12 || ACatID == 27; }

TQorCardType AccountCatToCardType(int ACatID)
{
    switch (ACatID) {
    case 10: return ctCustomer;
    case 9: return ctSupplier;
    case 26:
    case 27: return ctEmployee;
    default: return ctUnknown;
    }
}

int GetAccountCatID(TQorConnection &AConnection, int AAccountID)
{
    return intValue(AConnection, QStringLiteral("SELECT ac.ACCOUNTCAT_ID FROM tblaccount ac WHERE ac.ID = %1").arg(AAccountID));
}

TQorAccountRule GetAccountRule(TQorConnection &AConnection, int AAccountID)
{
    // The stored number is cast as it stands: 2 becomes acrCredit, no row becomes acrUnknown, and
    // a number outside the enum is passed on unchanged.
    return TQorAccountRule(intValue(AConnection, QStringLiteral("SELECT acc.ACCOUNTRULE_ID FROM tblaccount ac INNER JOIN tblaccountcat "
                                                                "acc ON ac.ACCOUNTCAT_ID=acc.ID WHERE ac.ID=%1")
                                                     .arg(AAccountID)));
}

void GetAccountInfo(TQorConnection &AConnection, int AAccountID, TQorAccountInfo &AInfo)
{
    AInfo = {};
    auto q = ExecuteOrRaise(AConnection, QStringLiteral("SELECT ac.ACCOUNTCAT_ID , acc.ACCOUNTRULE_ID, acc.ACCOUNTCAT_QD_ID FROM "
                                                        "tblaccount ac INNER JOIN tblaccountcat acc ON ac.ACCOUNTCAT_ID=acc.ID WHERE "
                                                        "ac.ID=%1")
                                             .arg(AAccountID));
    // The inner join also drops an account whose category row is missing; AccountID left at 0
    // tells the caller that nothing was found.
    if (q->Eof())
        return;
    AInfo.AccountID = AAccountID;
    AInfo.ACCOUNTCAT_ID = intField(*q, "ACCOUNTCAT_ID");
    AInfo.ACCOUNTRULE_ID = intField(*q, "ACCOUNTRULE_ID");
    AInfo.ACCOUNTCAT_QD_ID = intField(*q, "ACCOUNTCAT_QD_ID");
}

bool GetTaxInfo(TQorConnection &AConnection, TQorTaxInfo &AInfo)
{
    // The braces are evaluated before the assignment, so TaxID survives the reset.
    AInfo = {AInfo.TaxID, 0, 0, 0};
    auto q = ExecuteOrRaise(AConnection, QStringLiteral("select * from `tbltax` where ID = %1").arg(AInfo.TaxID));
    if (q->Eof())
        return false;
    AInfo.PURCHASEACCOUNT_ID = intField(*q, "PURCHASEACCOUNT_ID");
    AInfo.SALEACCOUNT_ID = intField(*q, "SALEACCOUNT_ID");
    AInfo.RATE = q->FieldByName(QStringLiteral("RATE")).AsFloat();
    return true;
}

void GetServiceAccounts(TQorConnection &AConnection, int AServiceID, int &APurchaseAccountID, int &ASaleAccountID)
{
    APurchaseAccountID = ASaleAccountID = 0;
    auto q = ExecuteOrRaise(AConnection, QStringLiteral("select * from `tblservice` where ID = %1").arg(AServiceID));
    if (q->Eof())
        return;
    APurchaseAccountID = intField(*q, "PURCHASEACCOUNT_ID");
    ASaleAccountID = intField(*q, "SALEACCOUNT_ID");
}

int GetDefaultPaymentKind(TQorConnection &AConnection, bool ASale)
{
    // ASale picks which account column is joined; a payment kind without an account there drops
    // out. The arg calls bind to the third literal alone, giving IN (11,12), and the ordering
    // makes 11 win over 12.
    const QString sql = QStringLiteral("SELECT pm.ID FROM tblpaymentkind pm INNER JOIN tblaccount ac ON pm.")
                        + (ASale ? QStringLiteral("SALEACCOUNT_ID") : QStringLiteral("PURCHASEACCOUNT_ID"))
                        + QStringLiteral("=ac.ID WHERE ac.ACCOUNTCAT_ID IN (%1,%2) ").arg(11).arg(12)
                        + QStringLiteral("ORDER BY ac.ACCOUNTCAT_ID LIMIT 0,1;");
    return intValue(AConnection, sql);
}

// This and ObjectTypeToCardType mirror each other over the same kinds; a new kind needs a case in
// both, or it comes back as unknown.
TQorObjectType CardTypeToObjectType(TQorCardType ACardType)
{
    switch (ACardType) {
    case ctCustomer: return otCustomer;
    case ctSupplier: return otSupplier;
    case ctEmployee: return otEmployee;
    case ctPersonal: return otPersonal;
    case ctCompany: return otCompany;
    default: return otUnknown;
    }
}

TQorCardType ObjectTypeToCardType(TQorObjectType AObjectType)
{
    switch (AObjectType) {
    case otCustomer: return ctCustomer;
    case otSupplier: return ctSupplier;
    case otEmployee: return ctEmployee;
    case otPersonal: return ctPersonal;
    case otCompany: return ctCompany;
    default: return ctUnknown;
    }
}

QString QuoteListItems(const QString &AText, const QString &ASeparator)
{
    // Between the outer quotes a quote may stand only doubled or after a backslash, so 'a' OR 'b'
    // is not taken for one literal and is escaped whole.
    static const QRegularExpression quotedLiteral(QStringLiteral(R"(^\s*'(?:[^'\\]|''|\\.)*'\s*$)"));
    if (AText.isEmpty())
        return {};
    QStringList items;
    // Items are not trimmed and empty ones are kept: cut at the comma, a, b gives 'a',' b' and
    // a,,b gives 'a','','b'.
    for (const QString &item : AText.split(ASeparator.isEmpty() ? QStringLiteral(",") : ASeparator)) {
        if (item.contains(u'\'') && quotedLiteral.match(item).hasMatch())
            items.append(item);
        else
            items.append(u'\'' + SqlEscape(item) + u'\'');
    }
    return items.join(u',');
}

bool DataSetHasFields(const ado::Recordset &ATable, const QStringList &AFieldNames)
{
    if (ATable.State() != ado::adStateOpen)
        return false;
    // An empty name is skipped, and an open table passes with an empty list.
    for (const QString &name : AFieldNames) {
        if (!name.isEmpty() && ATable.fieldIndex(name) < 0)
            return false;
    }
    return true;
}

int GetGridColumnIDs(const TQorStringGrid &AGrid, int ACol, QList<qint64> &AIDs, bool AFromData, QString &AText)
{
    AIDs.clear();
    QStringList texts;
    for (int row = AGrid.FixedRows(); row <= AGrid.LastDataRow(); ++row) {
        if (AGrid.Cells(ACol, row).trimmed().isEmpty())
            continue;
        const TQorCardDetails *card = AGrid.GetCellCardDetails(ACol, row);
        if (!card || card->ID <= 0)
            continue;
        qint64 value = card->ID;
        if (AFromData) {
            // Every line record begins with its stored line ID.
            std::int32_t first = 0;
            // The record needs at least four bytes with the ID first; memcpy reads them without
            // knowing the record's type or alignment. A card with ID 15 whose record starts with
            // 42 gives 42 here, and 15 without AFromData.
            if (card->Data)
                std::memcpy(&first, card->Data, sizeof first);
            value = first;
        }
        AIDs.append(value);
        texts.append(QString::number(value));
    }
    AText = texts.join(u',');
    return int(AIDs.size());
}

int GetGridColumnValues(const TQorStringGrid &AGrid, int ACol, QList<qint64> &AValues, const QString &ASeparator,
                        QString &AText)
{
    AValues.clear();
    QStringList texts;
    for (int row = AGrid.FixedRows(); row <= AGrid.LastDataRow(); ++row) {
        const QString text = AGrid.Cells(ACol, row);
        if (text.trimmed().isEmpty())
            continue;
        // The number comes from the trimmed text, but the joined text keeps the cell as it stands:
        // a 7 with spaces around it gives the value 7 and a text with those spaces, and abc gives
        // 0 and abc.
        AValues.append(text.trimmed().toLongLong());
        texts.append(text);
    }
    AText = texts.join(ASeparator);
    return int(AValues.size());
}
