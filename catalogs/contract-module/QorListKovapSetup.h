#pragma once
// What each list of the construction-contract module shows, by the command that opens it
// (231 to 241): its caption, the table its cards and approvals write, its SQL, its columns, the
// column that is totalled and the query of the total. The contracts (239) and the entered rows
// (240) are chosen by a date range; every list shows only the rows of the companies the signed-in
// user may see.
#include "db/QorTypes.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

struct TQorKovapColumn
{
    int Col = 0;
    QString Caption;
    int Width = -1;                       // -1: the width the list gives
    std::optional<Qt::Alignment> Align;   // none: the alignment the list gives
};

struct TQorKovapList
{
    QString Caption;
    QString TableName;
    QString SQL;
    QString TotalSQL;        // empty: the list has no total
    int TotalCol = 0;        // the grid column the total sums
    bool HasDateRange = false;
    QString StatusTable;     // empty: no approval menu
    QList<TQorKovapColumn> Columns;
};

inline constexpr int KovapFirstCommand = 231;
inline constexpr int KovapLastCommand = 241;
inline constexpr int KovapAppendixCommand = 238;
inline constexpr int KovapContractCommand = 239;
inline constexpr int KovapDataCommand = 240;
// The hidden column of the row's status, and the column that shows its name.
inline constexpr int KovapStatusIDCol = 18;
inline constexpr int KovapStatusNameCol = 16;

bool IsKovapCommand(int ACommand);

// The list of ACommand; ABegin and AEnd bound the dates of 239 and 240 (whole days). Answers
// false for a command outside 231 to 241.
bool GetKovapList(int ACommand, const QDate &ABegin, const QDate &AEnd, TQorKovapList &AList);

// The condition that keeps the rows of ATableAlias to the companies the user may see (rows of
// no company are everyone's).
QString KovapCompanyScope(const QString &ATableAlias);

// The font colour of the status cell of a row with AStatusID; invalid: unchanged.
QColor KovapStatusColor(int ACommand, int AStatusID);
