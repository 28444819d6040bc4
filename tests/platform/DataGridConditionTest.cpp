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

} // namespace
