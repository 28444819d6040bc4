/*
 * Checks the text helpers for slicing, splitting, joining, key lookup and SQL quoting against
 * literal results. The tests call plain functions with no fixture or shared state, so they can run
 * in any order. An expected QString() equals an empty text too, so null and empty are not told
 * apart.
 */
#include "util/QorTextParts.h"

#include <gtest/gtest.h>

TEST(TextParts, MidW)
{
    const QString s = QStringLiteral("abcdef");
    // Positions count from 1 and a count of 0 means up to the end, so position 3 of "abcdef" gives
    // "cdef".
    EXPECT_EQ(MidW(s, 3, 0), QStringLiteral("cdef"));
    EXPECT_EQ(MidW(s, 7, 0), QString());
    EXPECT_EQ(MidW(s, 2, 3), QStringLiteral("bcd"));
    // A count past the end is cut: two characters remain from position 5, though ten are asked
    // for.
    EXPECT_EQ(MidW(s, 5, 10), QStringLiteral("ef"));
    // A negative count gives nothing, unlike 0.
    EXPECT_EQ(MidW(s, 2, -1), QString());
    EXPECT_EQ(MidW(QStringLiteral("Hà Nội"), 4, 0), QStringLiteral("Nội"));
}

TEST(TextParts, SplitPart)
{
    const QString date = QStringLiteral("01-02-2024");
    EXPECT_EQ(SplitPart(date, 1, QStringLiteral("-")), QStringLiteral("01"));
    EXPECT_EQ(SplitPart(date, 2, QStringLiteral("-")), QStringLiteral("02"));
    EXPECT_EQ(SplitPart(date, 3, QStringLiteral("-")), QStringLiteral("2024"));
    // Three pieces exist, so 4 lies past the last and 0 before the first; both give the empty
    // text.
    EXPECT_EQ(SplitPart(date, 4, QStringLiteral("-")), QString());
    EXPECT_EQ(SplitPart(date, 0, QStringLiteral("-")), QString());
    EXPECT_EQ(SplitPart(QStringLiteral("a--b"), 2, QStringLiteral("-")), QString());   // an empty piece
    // A separator of two characters: the next piece begins inside it.
    EXPECT_EQ(SplitPart(QStringLiteral("a||b||c"), 2, QStringLiteral("||")), QStringLiteral("|b"));
}

TEST(TextParts, IntArrayToStr)
{
    EXPECT_EQ(IntArrayToStr({1, 2, 3}, QStringLiteral(",")), QStringLiteral("1,2,3"));
    EXPECT_EQ(IntArrayToStr({-7}, QStringLiteral(",")), QStringLiteral("-7"));
    EXPECT_EQ(IntArrayToStr({}, QStringLiteral(",")), QString());
    EXPECT_EQ(IntArrayToStr({4, 20}, QStringLiteral(", ")), QStringLiteral("4, 20"));
}

TEST(TextParts, KeyValues)
{
    // Keys match without regard to case, and pairs are split at "||" unless another separator is
    // given.
    EXPECT_EQ(GetOptionValue(QStringLiteral("HDR=YES||PROVIDER=X"), QStringLiteral("provider"), QStringLiteral("d")),
              QStringLiteral("X"));
    EXPECT_EQ(GetOptionValue(QStringLiteral("HDR=YES||PROVIDER=X"), QStringLiteral("USER"), QStringLiteral("d")),
              QStringLiteral("d"));
    // The last of two equal keys wins.
    EXPECT_EQ(GetOptionValue(QStringLiteral("A=1||A=2"), QStringLiteral("A"), QString()), QStringLiteral("2"));
    // Only the first "=" divides key from value.
    EXPECT_EQ(GetOptionValue(QStringLiteral("A=1;B=x=y"), QStringLiteral("b"), QString(), QStringLiteral(";")),
              QStringLiteral("x=y"));
    // A key with nothing after "=" counts as found, so its empty value is answered instead of the
    // default.
    EXPECT_EQ(FindKeyValue({QStringLiteral("NOEQUALS"), QStringLiteral("K=")}, QStringLiteral("k"), QStringLiteral("d")),
              QString());
    EXPECT_EQ(FindKeyValue({QStringLiteral("NOEQUALS")}, QStringLiteral("NOEQUALS"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(TextParts, EscapeSqlQuotesAlsoEscapesBackslashes)
{
    EXPECT_EQ(EscapeSqlQuotes(QStringLiteral("O'Brien")), QStringLiteral("O\\'Brien"));
    // A backslash before a quote could otherwise end the literal: x\' OR 1=1 --
    EXPECT_EQ(EscapeSqlQuotes(QStringLiteral("x\\' OR 1=1 -- ")), QStringLiteral("x\\\\\\' OR 1=1 -- "));
    EXPECT_EQ(EscapeSqlQuotes(QStringLiteral("C:\\new\\table")), QStringLiteral("C:\\\\new\\\\table"));
}
