// The plain text a list grid shows for a value: vouchers keep their day in a date-time column, so
// a moment at midnight reads as the day alone, and a whole date fits the date column.
#include "platform/grid/DataGrid.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

namespace {

class TextGrid : public grid::DataGrid
{
public:
    using grid::DataGrid::ValueDisplayText;
};

TEST(DataGridText, AMomentAtMidnightShowsAsItsDay)
{
    TextGrid grid;
    const struct
    {
        QVariant value;
        QString text;
    } cases[] = {
        {QDateTime(QDate(2025, 1, 2), QTime(0, 0)), QStringLiteral("02/01/2025")},
        {QDateTime(QDate(2025, 1, 2), QTime(0, 0, 1)), QStringLiteral("02/01/2025 00:00:01")},
        {QDateTime(QDate(2025, 1, 2), QTime(13, 5)), QStringLiteral("02/01/2025 13:05:00")},
        {QDate(2025, 12, 31), QStringLiteral("31/12/2025")},
        {QVariant(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(grid.ValueDisplayText(0, c.value), c.text) << c.value.toString().toStdString();
}

} // namespace
