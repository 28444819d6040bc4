#pragma once
// Small lookups the voucher, report, import and database forms share: account categories and
// accounts, taxes and service accounts, the default payment kind, object kinds, quoted lists,
// and the fields of an imported table.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"
#include "platform/ado/Recordset.h"

#include <QList>
#include <QStringList>

class TQorStringGrid;

struct TQorTaxInfo
{
    int TaxID = 0;
    int PURCHASEACCOUNT_ID = 0;
    int SALEACCOUNT_ID = 0;
    double RATE = 0;
};

struct TQorAccountInfo
{
    int AccountID = 0;
    int ACCOUNTCAT_ID = 0;
    int ACCOUNTCAT_QD_ID = 0;   // the statutory category
    int ACCOUNTRULE_ID = 0;
};

enum TQorAccountRule : int { acrUnknown = 0, acrDebit, acrCredit, acrTemp, acrOutOfSheet };

// Category 11 is payment in money; 11, 12 and 27 are paid categories.
bool IsCashAccountCat(int ACatID);
bool IsPaidAccountCat(int ACatID);
// The object lookup of a journal line by its account's category: 10 customers, 9 suppliers,
// 26 and 27 employees; ctUnknown for any other.
TQorCardType AccountCatToCardType(int ACatID);

// The account's category; 0 when there is no such account. Server errors raise.
int GetAccountCatID(TQorConnection &AConnection, int AAccountID);
TQorAccountRule GetAccountRule(TQorConnection &AConnection, int AAccountID);
void GetAccountInfo(TQorConnection &AConnection, int AAccountID, TQorAccountInfo &AInfo);
// Fills the tax's accounts and rate (TaxID kept); whether the tax exists.
bool GetTaxInfo(TQorConnection &AConnection, TQorTaxInfo &AInfo);
void GetServiceAccounts(TQorConnection &AConnection, int AServiceID, int &APurchaseAccountID, int &ASaleAccountID);
// The first payment kind paid in money (an account of category 11 before one of 12); 0 when none.
int GetDefaultPaymentKind(TQorConnection &AConnection, bool ASale);

TQorObjectType CardTypeToObjectType(TQorCardType ACardType);
TQorCardType ObjectTypeToCardType(TQorObjectType AObjectType);

// The items of the text cut at the separator, each as a quoted SQL text, joined with ",". An
// item that is already a whole quoted literal is taken as it is; any other is quoted with its
// quotes and backslashes escaped.
QString QuoteListItems(const QString &AText, const QString &ASeparator);

// The walks over a column of a line grid's data rows (after the fixed rows, before the footers)
// whose cell text, trimmed, is not empty. GetGridColumnIDs takes the rows whose cell carries a
// card with an ID above 0: that ID, or with AFromData the first integer of the line record the
// card carries (the stored line ID; 0 without a record). GetGridColumnValues takes every such
// row: the cell's integer value (0 when it is none) and its text. Both give the values in order
// and as one text (IDs joined by ",", texts by ASeparator), and answer the count.
int GetGridColumnIDs(const TQorStringGrid &AGrid, int ACol, QList<qint64> &AIDs, bool AFromData, QString &AText);
int GetGridColumnValues(const TQorStringGrid &AGrid, int ACol, QList<qint64> &AValues, const QString &ASeparator,
                        QString &AText);

// Whether every non-empty name is a field of the table (without regard to case).
bool DataSetHasFields(const ado::Recordset &ATable, const QStringList &AFieldNames);
