#pragma once
// Small text functions many forms share: a part of a wide text, the n-th piece of a delimited
// text, the joining of integers into a list, the lookup of a key in key=value options, and the
// escaping of a text for a MySQL literal. Positions are 1-based and count UTF-16 code units.
#include <QString>
#include <QStringList>

#include <vector>

// ACount characters from AStart; a count of 0 means to the end; a count that works out at 0 or
// less gives an empty text.
QString MidW(const QString &AText, int AStart, int ACount);

// The text escaped for use inside a quoted MySQL literal: quotes and backslashes (and NUL, line
// breaks, Ctrl-Z) get a backslash, so that the stored value is the text given. Same as SqlEscape.
QString EscapeSqlQuotes(const QString &AText);

// The n-th piece (from 1) of a text cut at ASeparator; a missing separator at the end is added
// first when the text is longer than the separator. Each search starts one character after the
// last separator found, so with a separator of several characters the pieces begin inside it.
// Empty when there is no n-th piece, when n is 0 or less, or when the piece itself is empty.
QString SplitPart(const QString &AText, int AN, const QString &ASeparator);

// The decimal texts of the values with the separator between them; empty for no values.
QString IntArrayToStr(const std::vector<int> &AValues, const QString &ASeparator);

// The value of the key in items of the form key=value (cut at the first "="; keys compared in
// upper case); the last match wins; ADefault when no item matches. Items without "=" are skipped.
QString FindKeyValue(const QStringList &AItems, const QString &AKey, const QString &ADefault);

// FindKeyValue on the options text cut at every character that occurs in ASeparator ("||"
// when empty).
QString GetOptionValue(const QString &AOptions, const QString &AKey, const QString &ADefault,
                       const QString &ASeparator = QString());
