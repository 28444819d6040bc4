/*
 * Pins down the behaviour of the small helpers of QorCore.h: the overloads of IIf that choose
 * between two values, and the text functions that count positions from 1. The position tests are
 * mostly tables of input and expected result, with the extremes of int among them, and they count
 * UTF-16 units rather than visible characters.
 */
#include "util/QorCore.h"


#include <gtest/gtest.h>

#include <climits>
#include <type_traits>

namespace {

// The variant form must hand back the chosen argument as it is, without bringing both to a common
// type: an int beside a text stays an int.
TEST(IIfTest, VariantKeepsTheChosenValuesType)
{
    const QVariant chosenInt = IIf(true, QVariant(1), QVariant(QStringLiteral("a")));
    EXPECT_EQ(chosenInt.typeId(), QMetaType::Int);
    EXPECT_EQ(chosenInt.toInt(), 1);

    const QVariant chosenText = IIf(false, QVariant(1), QVariant(QStringLiteral("a")));
    EXPECT_EQ(chosenText.typeId(), QMetaType::QString);
    EXPECT_EQ(chosenText.toString(), QStringLiteral("a"));
}

TEST(IIfTest, VariantResultIsIndependentOfTheArgument)
{
    const QVariant list = QVariantList{1, 2};
    QVariant result = IIf(true, list, QVariant());
    // Appends through the result's own data pointer. If it shared storage with the argument, list
    // would grow to three items as well.
    static_cast<QVariantList *>(result.data())->append(3);
    EXPECT_EQ(result.toList().size(), 3);
    EXPECT_EQ(list.toList().size(), 2);
}

// The static_asserts check which overload is picked at compile time, so a wrong choice stops the
// build; the calls below them check the values.
TEST(IIfTest, TextArgumentsChooseTheTextForm)
{
    // Literals, char pointers and QStrings mixed stay text; a number with a literal is a variant,
    // and a literal 0 must not be taken for a null char pointer.
    const char *pointer = "p";
    static_assert(std::is_same_v<decltype(IIf(true, "a", "bc")), QString>);
    static_assert(std::is_same_v<decltype(IIf(true, QString(), "b")), QString>);
    static_assert(std::is_same_v<decltype(IIf(true, "a", QString())), QString>);
    static_assert(std::is_same_v<decltype(IIf(true, pointer, "b")), QString>);
    static_assert(std::is_same_v<decltype(IIf(true, QString(), QString())), QString>);
    static_assert(std::is_same_v<decltype(IIf(true, 1, "a")), QVariant>);
    static_assert(std::is_same_v<decltype(IIf(true, 0, "a")), QVariant>);

    EXPECT_EQ(IIf(true, "ASC", "DESC"), QStringLiteral("ASC"));
    EXPECT_EQ(IIf(false, QStringLiteral("NAME"), "CODE"), QStringLiteral("CODE"));
    EXPECT_EQ(IIf(false, pointer, QStringLiteral("q")), QStringLiteral("q"));
    EXPECT_EQ(IIf(true, 0, "NULL").typeId(), QMetaType::Int);
}

TEST(IIfTest, IIfInt)
{
    EXPECT_EQ(IIfInt(false, 5, 7), 7);
    EXPECT_EQ(IIfInt(true, 5, 7), 5);
}

// A row of the CopyW table; start is a position counted from 1.
struct CopyCase
{
    const char16_t *text;
    int start;
    int count;
    const char16_t *expected;
};

TEST(TextPositionTest, CopyW)
{
    // A count of -1 means up to the end, while another negative count gives an empty text. A start
    // below 1 acts as 1: (0, 2) on "abcdef" gives "ab". The INT_MAX and INT_MIN rows would go
    // wrong if start and count were simply added in an int.
    const CopyCase cases[] = {
        {u"abcdef", 3, -1, u"cdef"},
        {u"abcdef", 0, 2, u"ab"},
        {u"abcdef", 2, -5, u""},
        {u"abc", 5, -1, u""},
        {u"abc", 4, 1, u""},
        {u"abc", 2, 10, u"bc"},
        {u"abc", 2, 0, u""},
        {u"abc", -3, -1, u"abc"},
        {u"abc", 1, INT_MAX, u"abc"},
        {u"abc", INT_MIN, -1, u"abc"},
        {u"abc", INT_MAX, INT_MAX, u""},
        {u"Đà Nẵng", 4, 4, u"Nẵng"},
        {u"a\U0001F600b", 2, 2, u"\U0001F600"},   // a surrogate pair is two positions
    };
    for (const CopyCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(CopyW(text, c.start, c.count), QString::fromUtf16(c.expected))
            << "CopyW(" << text.toStdString() << ", " << c.start << ", " << c.count << ")";
    }
}

// A count longer than the text gives the whole text; zero or less gives an empty one.
TEST(TextPositionTest, LeftW)
{
    const QString abc = QStringLiteral("abc");
    EXPECT_EQ(LeftW(abc, 5), abc);
    EXPECT_EQ(LeftW(abc, 2), QStringLiteral("ab"));
    EXPECT_TRUE(LeftW(abc, 0).isEmpty());
    EXPECT_TRUE(LeftW(abc, -1).isEmpty());
}

// Positions count from 1 and 0 means not found, which is also the answer for an empty search text.
// Case matters. In the last row the surrogate pair fills positions 2 and 3, so "b" is at 4.
TEST(TextPositionTest, InStr)
{
    struct Case { const char16_t *text; const char16_t *sub; int expected; };
    const Case cases[] = {
        {u"abcabc", u"ca", 3},
        {u"abcabc", u"abc", 1},
        {u"abc", u"", 0},
        {u"abc", u"ABC", 0},
        {u"", u"a", 0},
        {u"ab", u"abc", 0},
        {u"a\U0001F600b", u"b", 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InStr(QString::fromUtf16(c.text), QString::fromUtf16(c.sub)), c.expected)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.sub).toStdString();
}

// The last match is reported, still counted from the left: the second backslash of a\b\c is at 4.
TEST(TextPositionTest, InStrRevChar)
{
    EXPECT_EQ(InStrRevChar(QStringLiteral("a\\b\\c"), u'\\'), 4);
    EXPECT_EQ(InStrRevChar(QString(), u'\\'), 0);
    EXPECT_EQ(InStrRevChar(QStringLiteral("abc"), u'x'), 0);
    EXPECT_EQ(InStrRevChar(QStringLiteral("aXa"), u'a'), 3);
    EXPECT_EQ(InStrRevChar(QStringLiteral("aXa"), u'x'), 0);
}

} // namespace
