/*
 * Checks how typed column conditions such as "1,3=a,b" are split into columns and criteria, and
 * how single values and whole rows are then matched against them. ParseColumnConditions fills two
 * variants that belong together item by item, and the row test hands both on to MatchRow.
 * MatchValue is also tried alone, with one criterion or a list of alternatives. Tests that depend
 * on number marks or date order first create a VietnameseFormats object, and their expected texts
 * use ',' for decimals and put the day first.
 */
#include "VietnameseFormats.h"

#include "controls/QorCellError.h"
#include "controls/QorColumnConditions.h"
#include "platform/core/QorError.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace controlstest {
namespace {

// Boxes each number as a short, the type the parser gives column numbers. The list is returned as
// one QVariant, so a result placed inside a QVariantList becomes a nested entry.
QVariant shorts(std::initializer_list<short> AValues)
{
    QVariantList list;
    for (short v : AValues)
        list.append(QVariant::fromValue(v));
    return list;
}

// The char16_t literals carry Vietnamese letters straight into QString, and the boxed type is
// QString, as in the parsed criteria.
QVariant texts(std::initializer_list<const char16_t *> AValues)
{
    QVariantList list;
    for (const char16_t *v : AValues)
        list.append(QString::fromUtf16(v));
    return list;
}

TEST(ColumnConditions, WhatCountsAsACondition)
{
    // Spaces around numbers and operators are allowed, as in " 1 , 3 = x". A condition needs an
    // operator, a criterion after it and digits alone as column: "1=" lacks the criterion, "1a=5"
    // has a letter, and the eight digits of "12345678" are too many.
    const struct
    {
        const char16_t *text;
        bool condition;
    } cases[] = {{u"12>5", true},  {u" 1 , 3 = x", true}, {u"abc", false},
                 {u"1=", false},   {u"12345678=1", false}, {u"1a=5", false}, {u"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsColumnCondition(QString::fromUtf16(c.text)), c.condition) << QString::fromUtf16(c.text).toStdString();
    EXPECT_TRUE(IsCompareOpChar(u'<'));
    EXPECT_FALSE(IsCompareOpChar(u'!'));
}

TEST(ColumnConditions, ParsingGivesColumnsAndCriteria)
{
    // An item with several columns or several criteria gets a nested list; one with a single entry
    // stays flat. In "1=abc, 2>5" the comma starts a new item because "2>5" is itself a condition,
    // while in "4=a,b" it adds an alternative. The operator stays on the first alternative only,
    // giving "=a" and "b". Parentheses group alternatives and are dropped from the result.
    const struct
    {
        const char16_t *text;
        int items;
        QVariant columns;
        QVariant values;
    } cases[] = {
        {u"1=abc, 2>5", 2, shorts({1, 2}), texts({u"=abc", u">5"})},
        {u"1,3=x", 1, QVariantList{shorts({1, 3})}, texts({u"=x"})},
        {u"4=a,b", 1, shorts({4}), QVariantList{texts({u"=a", u"b"})}},
        {u"1=(a,2)", 1, shorts({1}), QVariantList{texts({u"=a", u"2"})}},
        // No item can be read: the whole text cut at ",", and no columns.
        {u"1=", 0, QVariant(), texts({u"1="})},
        {u"(1=a", 0, QVariant(), texts({u"(1=a"})},
    };
    for (const auto &c : cases) {
        QVariant columns;
        QVariant values;
        const QString text = QString::fromUtf16(c.text);
        // The count matters as much as the outputs: when it is 0 the values still hold text, but
        // the columns are an invalid QVariant.
        EXPECT_EQ(ParseColumnConditions(text, columns, values, TQorFindOption(), QStringLiteral(",")), c.items) << text.toStdString();
        EXPECT_EQ(columns, c.columns) << text.toStdString();
        EXPECT_EQ(values, c.values) << text.toStdString();
    }

    // Column numbers are 16-bit integers, criteria texts, lists of them arrays.
    QVariant columns;
    QVariant values;
    ParseColumnConditions(QStringLiteral("1,3=a,b"), columns, values, TQorFindOption(), QStringLiteral(","));
    // QVariant compares numbers of different integer types as equal, so the table above would not
    // notice a change from short to int; the type ids do.
    const QVariant inner = columns.toList().at(0);
    EXPECT_EQ(inner.typeId(), QMetaType::QVariantList);
    EXPECT_EQ(inner.toList().at(0).typeId(), QMetaType::Short);
    EXPECT_EQ(values.toList().at(0).toList().at(0).typeId(), QMetaType::QString);

    // An empty column number between separators cannot be read: the caller hears of it.
    EXPECT_THROW(ParseColumnConditions(QStringLiteral("1,=5"), columns, values, TQorFindOption(), QStringLiteral(",")),
                 qor::Error);
}

// The options change the criterion while it is parsed. By default it is lower-cased,
// RemoveAccentedChars strips the marks as well, and MatchCase leaves the letters as typed. The
// same two variants serve all three calls, each of which replaces their contents.
TEST(ColumnConditions, CaseAndMarksFollowTheFindOptions)
{
    QVariant columns;
    QVariant values;
    ParseColumnConditions(QStringLiteral("2=ABC"), columns, values, TQorFindOption(), QStringLiteral(","));
    EXPECT_EQ(values, texts({u"=abc"}));
    TQorFindOption plain;
    plain.RemoveAccentedChars = true;
    ParseColumnConditions(QStringLiteral("3=Hà Nội"), columns, values, plain, QStringLiteral(","));
    EXPECT_EQ(values, texts({u"=ha noi"}));
    TQorFindOption matchCase;
    matchCase.MatchCase = true;
    ParseColumnConditions(QStringLiteral("2=ABC"), columns, values, matchCase, QStringLiteral(","));
    EXPECT_EQ(values, texts({u"=ABC"}));
}

TEST(ColumnConditions, OneValueAgainstOneCriterion)
{
    VietnameseFormats formats;
    const QVariant divByZero = QVariant::fromValue(TQorCellError{0x800A07D7});
    // Quotes ask for the whole text but still ignore case. A pattern is anchored where it has no
    // star, so "ab*" refuses "xab". Numbers with an operator compare by value: 1000 fails "=100",
    // although its text contains "100". "#err" accepts both error codes, "div" only the matching
    // one.
    const struct
    {
        QVariant value;
        const char16_t *criterion;
        bool match;
    } cases[] = {
        {QStringLiteral("abc"), u"*", true},
        {QStringLiteral("abc"), u"", true},
        {QStringLiteral("abc"), u"<>", false},
        {QStringLiteral("ab"), u"\"ab\"", true},
        {QStringLiteral("AB"), u"\"ab\"", true},
        {QStringLiteral("abc"), u"\"ab\"", false},
        {QStringLiteral("Abc"), u"ab*", true},
        {QStringLiteral("xab"), u"ab*", false},
        {QStringLiteral("abc"), u"*bc", true},
        {QStringLiteral("abcd"), u"*bc", false},
        {QStringLiteral("abxc"), u"a*c", true},
        {QStringLiteral("abxd"), u"a*c", false},
        {5, u">=5", true},
        {7.0, u">=5", true},
        {4, u">=5", false},
        {100, u"=100", true},
        {1000, u"=100", false},
        {99, u"<>100", true},
        {100, u"<>100", false},
        {12.75, u">12,5", true},
        {QVariant(), u"null", true},
        {QString(), u"null", true},
        {QStringLiteral("x"), u"null", false},
        {divByZero, u"#err", true},
        {QVariant::fromValue(TQorCellError{0x800A07FA}), u"#err", true},
        {divByZero, u"div", true},
        {divByZero, u"ref", false},
        // On texts the operators other than "<>" only fall away: containment.
        {QStringLiteral("xabcx"), u"=abc", true},
        {QStringLiteral("xabcx"), u">abc", true},
        {QStringLiteral("xabcx"), u"<>abc", false},
        {QStringLiteral("xyz"), u"<>abc", true},
        // A number without operator is found in its text.
        {1250, u"25", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MatchValue(c.value, QString::fromUtf16(c.criterion)), c.match)
            << c.value.toString().toStdString() << " against " << QString::fromUtf16(c.criterion).toStdString();

    // Any one of the alternatives.
    EXPECT_TRUE(MatchValue(QStringLiteral("bánh mì"), texts({u"=phở", u"mì"})));
    EXPECT_FALSE(MatchValue(QStringLiteral("bánh mì"), texts({u"=phở", u"cơm"})));
}

TEST(ColumnConditions, DatesCompareAsDates)
{
    VietnameseFormats formats;
    const QVariant may2 = QDateTime(QDate(2024, 5, 2), QTime(0, 0));
    const QVariant april30 = QDateTime(QDate(2024, 4, 30), QTime(9, 0));
    // As text "30/04/2024 09:00:00" would be greater than "01/05/2024".
    EXPECT_TRUE(MatchValue(may2, QStringLiteral(">=01/05/2024")));
    EXPECT_FALSE(MatchValue(april30, QStringLiteral(">=01/05/2024")));
    // A plain QDate is accepted just as a QDateTime is, and "=" holds on the typed day itself.
    EXPECT_TRUE(MatchValue(QDate(2024, 5, 1), QStringLiteral("=01/05/2024")));
}

// Under ',' for decimals and '.' for thousands a criterion is read as a number box reads it:
// "<1.000" is below a thousand (7 passes), "=1.234,5" is 1,234.5, and "1,5,0" is no number, so
// it compares as a text and no number equals it.
TEST(ColumnConditions, NumbersAreReadWithTheUsersMarks)
{
    VietnameseFormats formats;
    EXPECT_TRUE(MatchValue(7.0, QStringLiteral("<1.000")));
    EXPECT_FALSE(MatchValue(1500.0, QStringLiteral("<1.000")));
    EXPECT_TRUE(MatchValue(1234.5, QStringLiteral("=1.234,5")));
    // 150 is what "1,5,0" would give if the commas were dropped, and 1.5 if reading stopped at the
    // second one; neither may match.
    EXPECT_FALSE(MatchValue(150.0, QStringLiteral("=1,5,0")));
    EXPECT_FALSE(MatchValue(1.5, QStringLiteral("=1,5,0")));
}

TEST(ColumnConditions, RowsAgainstParsedConditions)
{
    // Both dimensions run from 1 to 3, hence the + 1 when the zero-based cells are copied in.
    TVarArray rows({{1, 3}, {1, 3}});
    const QStringList cells[] = {{"a", "x", "b"}, {"b", "x", "a"}, {"c", "x", "a"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rows.at(r + 1, c + 1) = cells[r].at(c);

    // Returns the numbers of the matching rows, counted from 1. MatchRow takes the values before
    // the columns, the reverse of ParseColumnConditions; both are QVariants, so a swap would still
    // compile. With as many criteria as columns they pair by position: "1,3=a,b" takes row 1 (a,
    // b) but not row 2 (b, a).
    auto matching = [&](const QString &AText) {
        QVariant columns;
        QVariant values;
        ParseColumnConditions(AText, columns, values, TQorFindOption(), QStringLiteral(","));
        QList<int> found;
        for (int r = 1; r <= 3; ++r)
            if (MatchRow(rows, r, values, columns))
                found.append(r);
        return found;
    };
    // Column 1 holds "a" and column 3 holds "b".
    EXPECT_EQ(matching(QStringLiteral("1,3=a,b")), QList<int>({1}));
    // Either column holds "a".
    EXPECT_EQ(matching(QStringLiteral("1,3=a")), QList<int>({1, 2, 3}));
    // Either column holds any of the three.
    EXPECT_EQ(matching(QStringLiteral("1,3=a,b,c")), QList<int>({1, 2, 3}));
    // Two items must both hold.
    EXPECT_EQ(matching(QStringLiteral("1=b, 3=a")), QList<int>({2}));
    // A column outside the row cannot be read and matches nothing.
    EXPECT_EQ(matching(QStringLiteral("9=a")), QList<int>());
}

// The 14:30 is dropped from the text, so a date-time cannot be restored from it. An empty variant
// gives an empty text.
TEST(ColumnConditions, VariantToTextWritesDatesWithoutTime)
{
    VietnameseFormats formats;
    EXPECT_EQ(VariantToText(QDateTime(QDate(2024, 3, 5), QTime(14, 30))), QStringLiteral("05/03/2024"));
    EXPECT_EQ(VariantToText(2.5), QStringLiteral("2,5"));
    EXPECT_EQ(VariantToText(true), QStringLiteral("True"));
    EXPECT_EQ(VariantToText(QVariant()), QString());
    EXPECT_EQ(CellErrorText(0x800A07D7u), QStringLiteral("#DIV/0!"));
    // A code without a text of its own falls back to "#Error".
    EXPECT_EQ(CellErrorText(0x12345678u), QStringLiteral("#Error"));
}

} // namespace
} // namespace controlstest
