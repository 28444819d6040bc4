// The plain text a list grid shows for a value without an owner's date format: as the data set
// writes it; vouchers keep their day in a date-time column, so a moment at midnight reads as the
// day alone.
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
        {QDateTime(QDate(2025, 1, 2), QTime(0, 0)), QStringLiteral("2025-01-02")},
        {QDateTime(QDate(2025, 1, 2), QTime(0, 0, 1)), QStringLiteral("2025-01-02 00:00:01")},
        {QDateTime(QDate(2025, 1, 2), QTime(13, 5)), QStringLiteral("2025-01-02 13:05:00")},
        {QDate(2025, 12, 31), QStringLiteral("2025-12-31")},
        {QVariant(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(grid.ValueDisplayText(0, c.value), c.text) << c.value.toString().toStdString();
}

} // namespace
