#pragma once
// The smallest value helpers, used everywhere: a choice between two values by a condition, and
// position and part functions on texts. Positions are 1-based and count UTF-16 code units, as
// QString does; comparisons are exact (case matters). No state: safe from any thread.
//
// Both values of an IIf are computed by the caller before the call, whatever the condition; a
// caller that must not compute the other value branches itself.
#include <QString>
#include <QVariant>

#include <concepts>
#include <type_traits>

// The chosen value keeps its own type: IIf(true, 1, "a") is the integer 1. QVariant shares its
// data copy-on-write, so changing the result never changes the argument and the other way round.
QVariant IIf(bool condition, const QVariant &ifTrue, const QVariant &ifFalse);

template <typename T>
concept QorTextArgument = std::same_as<std::decay_t<T>, QString>
    || std::same_as<std::decay_t<T>, const char *> || std::same_as<std::decay_t<T>, char *>;

// The text form: QStrings, string literals and char pointers mix freely and stay text, so
// IIf(c, "ASC", "DESC") is a QString. A template, so that a literal 0 (a null pointer constant)
// never makes IIf(c, 0, "NULL") ambiguous: that call is the variant form.
template <QorTextArgument A, QorTextArgument B>
QString IIf(bool condition, const A &ifTrue, const B &ifFalse)
{
    return condition ? QString(ifTrue) : QString(ifFalse);
}

int IIfInt(bool condition, int ifTrue, int ifFalse);

// The part of the text from start. A count of exactly -1 means to the end; any other negative
// count gives an empty text; a start below 1 counts as 1; the count is cut to what remains.
QString CopyW(const QString &text, int start, int count);

// The first count code units; the whole text when shorter; empty for a count of 0 or less.
QString LeftW(const QString &text, int count);

// Position of the first occurrence of sub in text (text searched first), 0 when absent or when
// sub is empty.
int InStr(const QString &text, const QString &sub);

// Position of the last occurrence of ch in text, 0 when absent.
int InStrRevChar(const QString &text, QChar ch);
