// The grid's row order and filter over a list long enough to be sorted and filtered in shares:
// the shares must give the order and the rows one walk would.
#include "platform/dac/DataSet.h"
#include "platform/grid/DataGridRows.h"

#include <gtest/gtest.h>

namespace {

// Record i holds a name of prefix i % 4 and number N - 1 - i. In the Vietnamese alphabet "an"
// comes before "Ăn" before "du" before "Đu" (letter case does not count), so an ascending sort
// walks prefix 3, 2, 1, 0, and within a prefix the numbers upwards, that is the records
// downwards.
constexpr int N = 60000;
const char *const kPrefixes[] = {"Đu", "du", "Ăn", "an"};

dac::DataSet names()
{
    dac::DataSet data;
    data.AddField(QStringLiteral("NAME"), dac::FieldType::String);
    for (int i = 0; i < N; ++i)
        data.AppendRow({QStringLiteral("%1 %2").arg(QString::fromUtf8(kPrefixes[i % 4])).arg(N - 1 - i, 5, 10, QLatin1Char('0'))});
    return data;
}

std::vector<int> expectedAscending()
{
    std::vector<int> order;
    for (int prefix = 3; prefix >= 0; --prefix) {
        for (int i = N - 1; i >= 0; --i) {
            if (i % 4 == prefix)
                order.push_back(i);
        }
    }
    return order;
}

std::vector<int> displayed(const grid::DataGridRows &rows)
{
    std::vector<int> records;
    for (int r = 0; r < rows.DisplayCount(); ++r)
        records.push_back(rows.RecordOfDisplay(r));
    return records;
}

TEST(DataGridRows, SortsALongTextColumnInVietnameseOrderBothWays)
{
    const dac::DataSet data = names();
    grid::DataGridRows rows;
    rows.Reset(&data);
    rows.Sort(0, true);
    std::vector<int> expected = expectedAscending();
    EXPECT_EQ(displayed(rows), expected);
    rows.Sort(0, false);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(displayed(rows), expected);
}

TEST(DataGridRows, FiltersALongColumnKeepingTheSortOrder)
{
    const dac::DataSet data = names();
    grid::DataGridRows rows;
    rows.Reset(&data);
    rows.Sort(0, true);
    rows.SetActive(true);
    // "U 0001": prefixes 0 and 1, numbers 10 to 19 (records 59989 down to 59980).
    rows.SetCondition(0, grid::DataGridCondition(QStringLiteral("*U 0001*")));
    rows.Apply();
    EXPECT_EQ(displayed(rows), (std::vector<int>{59989, 59985, 59981, 59988, 59984, 59980}));
    EXPECT_EQ(rows.DisplayOfRecord(59981), 2);
    EXPECT_EQ(rows.DisplayOfRecord(59982), -1);
}

} // namespace
