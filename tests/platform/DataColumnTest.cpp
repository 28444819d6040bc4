#include "platform/dac/DataColumn.h"

#include <gtest/gtest.h>

#include <charconv>

using dac::DataColumn;
using dac::FieldType;

TEST(DataColumn, DecimalTextsReadBackExactlyWhateverTheirForm)
{
    // The server's own form is held as a number; any other text must still come back unchanged.
    struct Case
    {
        int scale;
        const char *text;
        bool serverForm;   // held as a number: it reads as a double without a text being made
    };
    const Case cases[] = {
        {2, "0.05", true}, {2, "-0.05", true}, {2, "123.45", true},
        {2, "-98765432109876543210987654321098765.43", true}, {0, "0", true}, {0, "-7", true},
        {9, "0.000000000", true}, {9, "123456789012345678901.123456789", true},
        {20, "0.00000000000000000005", true}, {37, "-0.0000000000000000000000000000000000001", true},
        {19, "1234567890123456789.1234567890123456789", true}, {0, "1000000000000000000", true},
        {18, "999999999999999999.999999999999999999", true},
        // Around the units a double holds exactly (2^53 = 9007199254740992) and the powers of ten
        // it holds exactly (up to 10^22): the same double as the text either way.
        {1, "0.3", true}, {2, "-0.07", true}, {3, "2.675", true}, {0, "9007199254740992", true},
        {0, "9007199254740993", true}, {6, "9007199254.740991", true}, {2, "90071992547409.93", true},
        {22, "0.0000000000000000000003", true}, {23, "0.00000000000000000000003", true},
        // Not the server's form: another scale, leading zeros, a sign, blanks, a negative nought.
        {2, "1.5", false}, {2, "01.50", false}, {2, "+1.50", false}, {2, " 1.50", false},
        {2, "-0.00", false}, {0, "1.", false}, {2, ".50", false}, {2, "1e5", false},
        {0, "123456789012345678901234567890123456789", false}, {2, "", false},
    };
    DataColumn column(FieldType::Decimal, 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        DataColumn read(FieldType::Decimal, c.scale);
        read.AppendDecimalText(c.text, qsizetype(strlen(c.text)));
        EXPECT_EQ(read.At(0), QVariant(QString::fromLatin1(c.text)));
        // A number read from it is the number its text reads as.
        double asDouble = 0, fromText = 0;
        EXPECT_EQ(read.DecimalAsDouble(0, asDouble), c.serverForm);
        if (c.serverForm) {
            std::from_chars(c.text, c.text + strlen(c.text), fromText);
            EXPECT_EQ(asDouble, fromText);
        }
        // A cell the column cannot hold as a number leaves the others as they were.
        read.AppendDecimalText("1.", 2);
        EXPECT_EQ(read.At(0), QVariant(QString::fromLatin1(c.text)));
        EXPECT_EQ(read.At(1), QVariant(QStringLiteral("1.")));

        column.Append(QString::fromLatin1(c.text));
    }
    for (qsizetype r = 0; r < column.Size(); ++r)
        EXPECT_EQ(column.At(r), QVariant(QString::fromLatin1(cases[r].text)));
}

// Units given at another scale are stored only where the column's places and digits hold them
// exactly; a refused value leaves the cell as it was.
TEST(DataColumn, DecimalUnitsAreStoredOnlyWhenTheColumnHoldsThemExactly)
{
    const __int128 e18 = 1000000000000000000;
    struct Case
    {
        int columnScale;
        __int128 units;
        int scale;
        const char *stored;   // nullptr: refused
    };
    const Case cases[] = {
        {2, 1230000000, 9, "1.23"},            // 1.230000000 at nine places is 1.23
        {2, -50000000, 9, "-0.05"},
        {2, 1234567, 9, nullptr},              // 0.001234567 needs more than two places
        {2, 7, 0, "7.00"},                     // 7 with no places becomes 700 hundredths
        {0, 1500000000, 9, nullptr},           // 1.5 has no whole-number form
        {4, -25, 1, "-2.5000"},
        // 10^36 - 1 with two places is 38 digits, the most a column holds; 10^36 is one more.
        {2, e18 * e18 - 1, 0, "999999999999999999999999999999999999.00"},
        {2, e18 * e18, 0, nullptr},
        {2, e18 * e18 * 100 - 1, 2, "999999999999999999999999999999999999.99"},
        {2, e18 * e18 * 100, 2, nullptr},      // the same at the column's own places
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "refused");
        DataColumn column(FieldType::Decimal, c.columnScale);
        const QByteArray zero = c.columnScale ? "0." + QByteArray(c.columnScale, '0') : QByteArray("0");
        column.AppendDecimalText(zero.constData(), zero.size());
        const QVariant before = column.At(0);
        EXPECT_EQ(column.SetDecimalUnits(0, c.units, c.scale), c.stored != nullptr);
        EXPECT_EQ(column.At(0), c.stored ? QVariant(QString::fromLatin1(c.stored)) : before);
        __int128 units = 0;
        int scale = -1;
        ASSERT_TRUE(column.DecimalUnitsAt(0, units, scale)) << "still a column of decimals";
        EXPECT_EQ(scale, c.columnScale);
    }
    DataColumn text(FieldType::String, 0);
    text.AppendUtf8("1", 1);
    EXPECT_FALSE(text.SetDecimalUnits(0, 1, 0));
    EXPECT_EQ(text.At(0), QVariant(QStringLiteral("1")));
}

TEST(DataColumn, TextsWrittenOverAndDeletedManyTimesKeepEveryOtherCell)
{
    DataColumn column(FieldType::String, 0);
    for (int r = 0; r < 100; ++r)
        column.AppendUtf8(QByteArray::number(r).constData(), QByteArray::number(r).size());
    // Several megabytes written over one cell and rows deleted: the bytes no longer used are
    // dropped on the way, and no cell may point at the wrong bytes afterwards.
    for (int i = 0; i < 3000; ++i)
        column.Set(50, QString(1000, QChar(u'a' + i % 26)) + QString::number(i));
    for (int r = 0; r < 10; ++r)
        column.Erase(0);
    column.Set(5, QVariant());
    column.Set(6, QStringLiteral("Đã sửa"));
    ASSERT_EQ(column.Size(), 90);
    for (qsizetype r = 0; r < column.Size(); ++r) {
        SCOPED_TRACE(r);
        const QVariant want = r == 5    ? QVariant()
                              : r == 6  ? QVariant(QStringLiteral("Đã sửa"))
                              : r == 40 ? QVariant(QString(1000, QChar(u'a' + 2999 % 26)) + QStringLiteral("2999"))
                                        : QVariant(QString::number(r + 10));
        EXPECT_EQ(column.At(r), want);
    }
    // A lone half of a surrogate pair does not survive UTF-8: such a text is kept as it is.
    const QString lone = QStringLiteral("a") + QChar(0xD800);
    column.Set(0, lone);
    EXPECT_EQ(column.At(0).toString(), lone);
    EXPECT_EQ(column.At(1), QVariant(QStringLiteral("11")));
}
