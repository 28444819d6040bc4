// Filter conditions as users type them: wildcards, comparisons, negation, and/or.
#include "platform/grid/DataGridCondition.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *condition;
    const char *cell;
    bool matches;
};

class DataGridConditionTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(DataGridConditionTest, MatchesAsTyped)
{
    const Case &c = GetParam();
    const grid::DataGridCondition condition(QString::fromUtf8(c.condition));
    EXPECT_EQ(condition.Matches(QString::fromUtf8(c.cell)), c.matches) << c.condition << " on " << c.cell;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataGridConditionTest,
    ::testing::Values(
        // a pattern covers the whole cell; letter case does not count
        Case{"hàng", "hàng", true}, Case{"hàng", "Hàng hóa", false}, Case{"HÀNG", "hàng", true},
        Case{"*hàng*", "Mặt hàng số 1", true}, Case{"*hàng*", "Mặt hang", false},
        Case{"bút*", "Bút bi", true}, Case{"bút*", "Hộp bút", false}, Case{"*bi", "Bút bi", true},
        Case{"B?t*", "Bút bi", true}, Case{"B?t*", "Bt", false}, Case{"*a*c", "xabxc", true},
        Case{"*", "", true}, Case{"a*b*c", "aXXbYYc", true}, Case{"a*b*c", "aXXbYY", false},
        // comparisons: numbers by value, not as texts
        Case{">20 & <50", "30", true}, Case{">20 & <50", "100", false}, Case{">20 & <50", "20", false},
        Case{"<10 | >50", "5", true}, Case{"<10 | >50", "75", true}, Case{"<10 | >50", "30", false},
        Case{">=20", "20", true}, Case{"<=20", "20.5", false}, Case{"<>5", "5.0", false}, Case{"<>5", "6", true},
        Case{">9", "10", true}, Case{"=1500.5", "1500.500000000", true},
        // texts compare as texts when either side is no number
        Case{">b", "c", true}, Case{">b", "a", false}, Case{"=Hàng", "hàng", true}, Case{"=hà*", "hàng", false},
        // negation
        Case{"!*hàng*", "Mặt hàng", false}, Case{"!*hàng*", "Bút bi", true}, Case{"!5", "5", false},
        Case{"!5", "6", true}));

TEST(DataGridCondition, LetterCaseCountsOnlyWhenAsked)
{
    EXPECT_FALSE(grid::DataGridCondition(QStringLiteral("*Hàng*"), true).Matches(QStringLiteral("mặt hàng")));
    EXPECT_TRUE(grid::DataGridCondition(QStringLiteral("*hàng*"), true).Matches(QStringLiteral("mặt hàng")));
    EXPECT_TRUE(grid::DataGridCondition().Matches(QStringLiteral("anything")));
}

// A typed column's cell is compared by its value: a number by number whatever its text, a date
// by its day; readers given to the condition read its operands (here a decimal comma, '.' for
// thousands, day-first dates) and text cells alike.
TEST(DataGridCondition, TypedCellsCompareByValueWithTheConditionsReaders)
{
    using Value = grid::DataGridCondition::Value;
    grid::DataGridCondition::Readers comma;
    comma.Number = [](const QString &AText, double &ANumber) {
        QString plain = AText;
        plain.remove(u'.').replace(u',', u'.');
        bool ok = false;
        ANumber = plain.toDouble(&ok);
        return ok;
    };
    comma.Date = [](const QString &AText, QDate &ADate) {
        ADate = QDate::fromString(AText, QStringLiteral("dd/MM/yyyy"));
        return ADate.isValid();
    };
    const auto number = [](double AValue) { return Value{Value::Kind::Number, AValue, 0}; };
    const auto date = [](QDate ADate) { return Value{Value::Kind::Date, 0, ADate.toJulianDay()}; };
    const auto matches = [&](const char *ACondition, const char *AText, const Value &AValue) {
        return grid::DataGridCondition(QString::fromUtf8(ACondition), false, nullptr, comma).Matches(QString::fromUtf8(AText), AValue);
    };
    EXPECT_TRUE(matches("<1.000", "7", number(7)));                   // 7 < 1,000
    EXPECT_FALSE(matches("<1.000", "1500.5", number(1500.5)));
    EXPECT_TRUE(matches("=1.234,5", "1234.500000000", number(1234.5)));
    EXPECT_TRUE(matches("=15/01/2026", "2026-01-15", date(QDate(2026, 1, 15))));
    EXPECT_FALSE(matches("=15/01/2026", "2026-01-16", date(QDate(2026, 1, 16))));
    EXPECT_TRUE(matches("<15/01/2026", "2025-12-31", date(QDate(2025, 12, 31))));
    EXPECT_TRUE(matches(">2", "12,5", Value()));                       // a text cell read by the readers
    EXPECT_TRUE(matches(">2", "10/01/2026", Value()) == false);        // a date text is no number
    // Without readers given, values are read as the data set writes them.
    EXPECT_TRUE(grid::DataGridCondition(QStringLiteral("=2026-01-15")).Matches(QStringLiteral("x"), date(QDate(2026, 1, 15))));
    EXPECT_TRUE(grid::DataGridCondition(QStringLiteral("<1.5")).Matches(QStringLiteral("1"), number(1)));
}

} // namespace
