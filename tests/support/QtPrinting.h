#pragma once
// Lets GoogleTest print Qt values in failure messages as readable text. Every test program gets
// it through its precompiled header.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(QStringView text, std::ostream *os)
{
    PrintTo(text.toString(), os);
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

inline void PrintTo(const QVariant &value, std::ostream *os)
{
    *os << value.metaType().name() << '(' << value.toString().toStdString() << ')';
}
