#pragma once
// Finding and splitting the calls of user functions in the SQL text that spreadsheet formulas
// and macros write (VTC, RANGE, SUBT, IN, FIELDIF, DATA ...). The parser knows nothing of what
// the functions mean; it hands back where the first call of a name stands, its whole text, the
// text between its parentheses and its parameters. Positions are 1-based and count UTF-16 code
// units; names are compared with the ASCII letters upper-cased. Errors are qor::Error.
#include <QString>
#include <QStringList>

#include <cstdint>

struct FuncParams
{
    QString Name;             // the name as asked for, ASCII letters upper-cased
    QStringList Params;       // trimmed parameter texts, in order
    std::uint8_t ParamCount = 0;   // kept in 8 bits: 256 parameters read as 0; use Params.size()
    QString FullName;         // the call's text, with the single quotes around it (not for DATA)
    QString ListParams;       // the text between the call's parentheses
    QString FormatDate;       // VTC / VALUESTOCOLUMNS: the cleaned fourth parameter
    int Pos = 0;              // where the name stands in the formula
};

// 0 with the positions and the call's text when a call of the name is found, -1 when not (the
// out values then stay 0 and the text untouched). A call that is never closed raises.
int GetFuncPos(const QString &AName, const QString &AFormula, int &AStart, int &AOpen, int &AClose,
               QString &ACallText);

// The first call of the name parsed into AParams: 0 when found, -1 for an empty formula or no
// call (the fields set so far stay, Params as it was). Raises for an unclosed call and for a
// VTC call without its third parameter.
int GetFuncFromStr(const QString &AName, const QString &AFormula, FuncParams &AParams);

// The parameters of a list cut at the separator outside parentheses (a list without "(" is cut
// as SplitPlainParams does); the number of parameters. A missing separator at the end is added
// first, so an empty list gives one empty parameter and a trailing separator no extra one.
int SplitFuncParams(const QString &AList, QStringList &AParams, const QString &ASeparator, const QString &AName);
int SplitPlainParams(const QString &AList, QStringList &AParams, const QString &ASeparator, const QString &AName);
