#pragma once
// The second search syntax of the drop-down search list: column conditions such as «2>=100,
// 4=abc» (column 2 at least 100 and column 4 containing "abc"), and the text helpers they use.
//
// Values are QVariants; a one-dimensional array is a QVariantList (lower bound 0). The parser
// gives column numbers as 16-bit integers (short), criteria as texts and lists as QVariantLists.
// MatchRow and MatchValue keep no state and write nothing shared, so the search threads call
// them at once over the same parsed conditions.
#include "util/QorUtilsVarArray.h"

#include <QString>
#include <QVariant>

#include <functional>

// The criterion that matches every error cell and the one that matches every empty cell.
inline const QString CriterionError = QStringLiteral("#err");
inline const QString CriterionNull = QStringLiteral("null");

struct TQorFindOption
{
    bool MatchCase = false;
    bool RemoveAccentedChars = false;
    bool Exactly = false;
};

// A value as display text: floating values by FloatToStr, a date-time as its date alone in the
// short date format, texts as they are, Booleans "True"/"False", anything else by VarToStr.
QString VariantToText(const QVariant &AValue);

// Cuts the text at every character of ASeparators into AResult, one element per piece (trimmed):
// texts for AElementType QMetaType::QString, else integers of that type (QMetaType::Short, say).
// Two separators in a row give an empty piece; an empty text gives none. A piece that is no
// integer raises qor::Error. Answers the number of pieces.
int SplitToVariantArray(const QString &AText, QVariant &AResult, int AElementType, const QString &ASeparators);

bool IsCompareOpChar(QChar ACh);

// Whether the text is a column condition: it begins with a digit and, among its 2nd to 7th
// characters (never its last), the first one that is not a digit, blank or comma is "<", "=" or
// ">".
bool IsColumnCondition(const QString &AText);

// Reads the condition text into AColumns (one element per item: a column number, or a list of
// them) and AValues (operator and value text, or a list of alternatives). Lower-cased unless
// MatchCase, without diacritics when RemoveAccentedChars. When no item can be read, AValues is
// the whole text cut at "," and the answer is 0. A column part with an empty or non-numeric
// piece («1,=5») raises qor::Error.
int ParseColumnConditions(const QString &AText, QVariant &AColumns, QVariant &AValues,
                          const TQorFindOption &AFindOption, const QString &ASeparator);

// One value against one criterion (or a list of alternatives: any one).
bool MatchValue(const QVariant &AValue, const QVariant &ACriterion);

// The cells of one row of a table, by column; an invalid QVariant for a cell that cannot be read.
struct TQorRowCells
{
    int LowCol = 0;
    int HighCol = -1;
    std::function<QVariant(int ACol)> Cell;
};

// One row against parsed conditions: paired items must all hold; inside an item, several
// columns need any one to match, and several alternatives any one.
bool MatchRow(const TQorRowCells &ARow, const QVariant &ACriteria, const QVariant &AColumns);
bool MatchRow(const TVarArray &AArray, int ARow, const QVariant &ACriteria, const QVariant &AColumns);
