/*
 * Checks an in-memory table of typed columns: how columns are named, how the cursor moves, how
 * cells convert, and how rows are found, added and removed. The tests start from the same three
 * rows, built afresh for each, so a change made by one never reaches another. Cells are read
 * through the current row, so a cursor move has to come before the reads that depend on it.
 */
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"

#include <gtest/gtest.h>

using dac::DataSet;
using dac::FieldType;

namespace {

// The second NAME is there to be renamed. The empty cells are NAME_1 in row 2 and AMOUNT in row 3,
// and the tests below count on those places. First() leaves the cursor on row 1 for the caller.
DataSet sample()
{
    DataSet ds;
    ds.AddField(QStringLiteral("ID"), FieldType::Integer);
    ds.AddField(QStringLiteral("NAME"), FieldType::String);
    ds.AddField(QStringLiteral("NAME"), FieldType::String);
    ds.AddField(QStringLiteral("AMOUNT"), FieldType::Decimal);
    ds.AppendRow({qlonglong(1), QStringLiteral("Hàng A"), QStringLiteral("x"), QStringLiteral("10.500000000")});
    ds.AppendRow({qlonglong(2), QStringLiteral("hàng b"), QVariant(), QStringLiteral("-3.250000000")});
    ds.AppendRow({qlonglong(3), QStringLiteral("Hàng C"), QStringLiteral("z"), QVariant()});
    ds.First();
    return ds;
}

} // namespace

TEST(DataSet, DuplicateNamesGetSuffixesAndNamesIgnoreCase)
{
    DataSet ds = sample();
    EXPECT_EQ(ds.FieldNames(), (QStringList{"ID", "NAME", "NAME_1", "AMOUNT"}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("name_1")).AsString(), QStringLiteral("x"));
    EXPECT_THROW(ds.FieldByName(QStringLiteral("MISSING")), qor::Error);
}

TEST(DataSet, CursorWalksEveryRowOnce)
{
    DataSet ds = sample();
    QList<int> ids;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids << ds.FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_EQ(ids, (QList<int>{1, 2, 3}));
    DataSet empty;
    empty.AddField(QStringLiteral("ID"), FieldType::Integer);
    empty.First();
    EXPECT_TRUE(empty.Eof());
    // With no rows the cursor is at both ends at once, and a field reads as NULL instead of
    // throwing.
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_TRUE(empty.FieldByName(QStringLiteral("ID")).IsNull());
}

TEST(DataSet, ConversionsOfDecimalsNullsAndTexts)
{
    DataSet ds = sample();
    auto amount = ds.FieldByName(QStringLiteral("AMOUNT"));
    EXPECT_EQ(amount.AsString(), QStringLiteral("10.500000000"));   // the server's exact text
    EXPECT_DOUBLE_EQ(amount.AsFloat(), 10.5);
    // 10.5 gives 11, so a half is neither cut off nor rounded to the even number, which would be
    // 10.
    EXPECT_EQ(amount.AsInteger(), 11);
    ds.Last();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("AMOUNT")).IsNull());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AMOUNT")).AsFloat(), 0.0);
    EXPECT_THROW(ds.FieldByName(QStringLiteral("NAME")).AsInteger(), qor::Error);
}

TEST(DataSet, LocateByOneOrSeveralFields)
{
    DataSet ds = sample();
    EXPECT_TRUE(ds.Locate(QStringLiteral("ID"), 2));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_FALSE(ds.Locate(QStringLiteral("NAME"), QStringLiteral("HÀNG B")));
    EXPECT_TRUE(ds.Locate(QStringLiteral("NAME"), QStringLiteral("HÀNG B"), true));
    // The cursor stands on row 2 here, yet row 1 is found and not row 3, so the search starts from
    // the top.
    EXPECT_TRUE(ds.Locate(QStringLiteral("NAME"), QStringLiteral("Hàng"), false, true));
    EXPECT_EQ(ds.RecNo(), 1);
    // The names, split at the semicolon, pair with the list's values by position.
    EXPECT_TRUE(ds.Locate(QStringLiteral("ID;NAME_1"), QVariantList{3, QStringLiteral("z")}));
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_TRUE(ds.Locate(QStringLiteral("NAME_1"), QVariant()));   // NULL finds NULL
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.Lookup(QStringLiteral("ID"), 1, QStringLiteral("NAME")).toString(), QStringLiteral("Hàng A"));
    EXPECT_EQ(ds.RecNo(), 2);   // Lookup leaves the cursor where it was
}

TEST(DataSet, RowsBuiltByProgram)
{
    DataSet ds = sample();
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetValue(9);
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 9);
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.AddField(QStringLiteral("EXTRA"), FieldType::String);   // widens the rows held
    ds.First();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("EXTRA")).IsNull());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AMOUNT")).AsString(), QStringLiteral("10.500000000"));
    // One value for five fields is refused.
    EXPECT_THROW(ds.AppendRow({1}), qor::Error);
}
