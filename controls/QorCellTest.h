#pragma once
// The test of one cell against the text typed into the search list, for each of the twelve
// search types of the list's type box. The text is prepared once per search (TQorSearchNeedle);
// the cell's own text comes prepared from the search table. No state: the search threads call
// it at once.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <string_view>

// The captions of the search types, in their order (0 "Chứa trong" ... 11 "Nhỏ hơn hoặc bằng").
const QStringList &SearchTypeCaptions();

enum TQorSearchKind : int {
    skContains = 0, skNotContains, skStartsWith, skNotStartsWith, skEndsWith, skNotEndsWith,
    skEqual, skNotEqual, skGreater, skGreaterEqual, skLess, skLessEqual
};

struct TQorSearchNeedle
{
    // The text as the list hands it (lower case) and the search type; out-of-range types count
    // as "Chứa trong".
    TQorSearchNeedle(const QString &AText, int AType);

    QString Text;              // lower case (FoldSearchText)
    std::string Utf8;
    int Type = skContains;
    int Length = 0;            // characters of the text as typed
    QString Upper;             // for the texts of error cells
    bool IsNull = false;       // "null": matches empty cells
    bool IsError = false;      // "#err": matches error cells
    bool HasDateOrTime = false;// holds the date or the time separator
    double NumberAsDate = 0;   // the text as a number for date and floating cells in range
    double Number = 0;         // and for the others
};

// Whether the cell matches; AFolded is its prepared text (FoldSearchText of CellText).
bool CellMatches(const TQorSearchNeedle &ANeedle, const QVariant &ACell, std::string_view AFolded);
