#pragma once
// The codes the forms propose for new catalog cards and new vouchers. A code is a prefix, fill
// zeros and a running number, padded to a total width and never cut. Card codes must be free in
// their whole table; voucher numbers only within one period of the working company
// (CurrentCompanyID), and the running number of each voucher category is kept per company in
// tbltranstypecatcompany.CODE_FROM.
//
// A code is only proposed, never reserved: two clients may propose the same one, and the save is
// where a duplicate shows (the voucher form renumbers after its commit). Table and field names
// must be names (SqlIdent); codes and prefixes may be any text.
#include "db/QorDatabase.h"

#include <QChar>
#include <QString>

// The prefix, then AFill repeated as often as the width exceeds the length of the prefix and the
// value's digits together (never negative), then the digits: (15, "P", 8) gives "P0000015".
QString PadCodeNumber(int AValue, const QString &APrefix, int AWidth, QChar AFill = u'0');

// The code to propose for a new card of the table. A current code that no row of the table uses
// is answered unchanged. Otherwise the table's tblcards row gives the prefix (CODE_FIRSTSTR, when
// APrefix is empty) and the width (CODE_COUNTCHARS, or AWidth when that is 0), and the search
// starts at AStart, or the table's next AUTO_INCREMENT when AStart is -1; a table without such a
// row starts at the number of codes beginning with APrefix. The first free code from there on is
// answered. An empty field means "CODE"; a width of 0 means 8.
QString GetNewCardCode(TQorConnection &AConnection, const QString &ATableName, const QString &AFieldCode,
                       const QString &ACurrentCode, const QString &APrefix, int AWidth = 8,
                       qint64 AStart = -1);

// The number to propose for a new voucher of the transaction type in the period. A current code
// free in the period is answered unchanged. Otherwise the category's numbering row for the
// working company gives table, prefix and width, and the search starts at the larger of CODE_FROM
// and the number of the period's highest code of that prefix and width; the number handed out is
// stored in CODE_FROM. The numbering row is locked before it is read, so that inside a save's
// transaction (read committed) a second save of the series waits for the first one's commit and
// proposes the number after its voucher. An empty table means "tblinvoiceheader", an empty field
// "CODE", a width of 0 means 8.
QString GetNewVoucherCode(TQorConnection &AConnection, int APeriodID, int ATransTypeID,
                          const QString &ATableName, const QString &ACurrentCode,
                          const QString &AFieldCode, const QString &APrefix, int AWidth = 8);

// The code to propose among the codes of the period that start with ACountPrefix: the search
// starts at their count and takes the first free code of ACodePrefix, the width and the number.
// A code prefix as long as the width or longer widens the code to its length + 2. Nothing is
// stored. An empty table means "tblinvoiceheader".
QString GetNewCodeByPrefix(TQorConnection &AConnection, int APeriodID, const QString &ACountPrefix,
                           const QString &ATableName, const QString &ACurrentCode,
                           const QString &AFieldCode, const QString &ACodePrefix, int AWidth);

// The number of rows of the table in the period and the working company whose field holds the
// code; 0 for an empty code.
int CountCodeInPeriod(TQorConnection &AConnection, int APeriodID, const QString &ATableName,
                      const QString &ACode, const QString &AFieldCode);

// Gives a company without numbering rows one row per voucher category, copied from the default
// rows of tbltranstypecat with CODE_FROM 1; a company that has rows is left alone.
void CreateCompanyNumbering(TQorConnection &AConnection, int ACompanyID);
