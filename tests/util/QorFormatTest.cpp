/*
 * Pins the exact text that the display formatters and the SQL formatters produce, and the message
 * of the qor::Error thrown when a pattern does not fit its arguments. Cases sit in tables that a
 * loop runs one by one, so a wrong row is reported and the rows after it still run. Display
 * formatting reads the object that FormatSettings() returns; tests change it in place through a
 * reference and the fixture puts it back afterwards. The SQL functions run under the same changed
 * settings to show that these do not reach their output.
 */
#include "util/QorFormat.h"

#include "platform/core/QorError.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

struct FormatCase
{
    const char16_t *pattern;
    // Each value keeps its C++ type inside the QVariant, and the type matters: %f takes 1.5 but
    // refuses the int 5, so a literal here must be written with the type the case is about.
    QVariantList args;
    const char16_t *expected;
};

// The try block is inside the loop, so an unexpected qor::Error fails its own row and the next
// rows still run. The pattern is printed with each failure because the row has no other name.
void expectFormats(const std::vector<FormatCase> &cases)
{
    for (const FormatCase &c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        try {
            EXPECT_EQ(Format(pattern, c.args), QString::fromUtf16(c.expected)) << pattern.toStdString();
        } catch (const qor::Error &e) {
            ADD_FAILURE() << pattern.toStdString() << " threw " << e.what();
        }
    }
}

// Every test starts and ends with the en-US defaults and the C locale of Qt.
class FormatTest : public ::testing::Test
{
protected:
    // Assigning a fresh structure resets each setting at once, so a test may change any of them
    // without undoing it. The numeric locale of the C library is not reset here: a test that
    // changes it must restore it itself.
    void TearDown() override
    {
        FormatSettings() = TQorFormatSettings{};
        QLocale::setDefault(QLocale::c());
    }
};

// A null QString prints as empty text, whereas an invalid QVariant is refused in the mismatch test
// below. The lowest 64-bit number is written as a subtraction because its digits alone do not fit
// a signed literal. %d also prints an unsigned 64-bit value in full instead of turning it
// negative.
TEST_F(FormatTest, TextsAndIntegers)
{
    expectFormats({
        {u"UPDATE %s SET CODE='%s' WHERE ID=%d;", {"tblunit", "KG", 15}, u"UPDATE tblunit SET CODE='KG' WHERE ID=15;"},
        {u"Đối tượng '%s' đang ở chế độ ngừng hoạt động", {QStringLiteral("Kho Hà Nội")},
         u"Đối tượng 'Kho Hà Nội' đang ở chế độ ngừng hoạt động"},
        {u"%s%s", {QChar(u'Đ'), QString()}, u"Đ"},
        {u"100%% of %d%%", {5}, u"100% of 5%"},
        {u"no directives", {}, u"no directives"},
        {u"%d", {Q_INT64_C(-9223372036854775807) - 1}, u"-9223372036854775808"},
        {u"%d", {std::numeric_limits<quint64>::max()}, u"18446744073709551615"},
        {u"%D|%S", {-7, "x"}, u"-7|x"},
    });
}

// An index moves the position that plain directives count from. In "%1:s %s %0:s %s" with a, b, c,
// index 1 gives b, the plain one takes argument 2, c, index 0 gives a, and the last takes argument
// 1, b. Arguments that no directive reaches are no error, as the unused 1 in the last row shows.
TEST_F(FormatTest, IndexedArguments)
{
    expectFormats({
        {u"SELECT DISTINCT %0:s FROM tblcardcard WHERE strcmp(TABLENAME,'%1:s')=0 AND CARD_ID IN (%2:s)",
         {"STOCK_ID", "tblstock", "1,2,3"},
         u"SELECT DISTINCT STOCK_ID FROM tblcardcard WHERE strcmp(TABLENAME,'tblstock')=0 AND CARD_ID IN (1,2,3)"},
        {u"%1:s %0:s", {"a", "b"}, u"b a"},
        {u"%0:s-%0:s", {"x"}, u"x-x"},
        // After an indexed directive the next plain one takes the following argument.
        {u"%1:s %s %0:s %s", {"a", "b", "c"}, u"b c a b"},
        {u"%1:-4d|", {1, 2}, u"2   |"},
    });
}

// Width is a minimum and never cuts: 12345 in width 2 stays whole. Precision is a maximum for text
// but a minimum count of digits for integers, without the sign: -5 at .3 is -005, four characters,
// so width 6 adds two blanks. A star takes its number from the arguments ahead of the value: 8, 1,
// 2.25 means width 8, one decimal, and the value 2.25.
TEST_F(FormatTest, WidthJustificationAndPrecision)
{
    expectFormats({
        {u"[%5d]", {42}, u"[   42]"},
        {u"[%-5d]", {42}, u"[42   ]"},
        {u"[%2d]", {12345}, u"[12345]"},
        {u"[%5s]", {"ab"}, u"[   ab]"},
        {u"[%-5s]", {"ab"}, u"[ab   ]"},
        {u"[%.3s]", {"abcdef"}, u"[abc]"},
        {u"[%5.2s]", {"abcdef"}, u"[   ab]"},
        {u"[%0.s]", {"abc"}, u"[]"},
        {u"[%.3d]", {5}, u"[005]"},
        {u"[%.3d]", {-5}, u"[-005]"},
        {u"[%6.3d]", {-5}, u"[  -005]"},
        {u"[%.2d]", {123}, u"[123]"},
        {u"[%.0d]", {0}, u"[0]"},
        {u"[%*d]", {5, 42}, u"[   42]"},
        {u"[%-*d]", {4, 7}, u"[7   ]"},
        {u"[%.*f]", {3, 1.5}, u"[1.500]"},
        {u"[%*.*f]", {8, 1, 2.25}, u"[     2.3]"},
        {u"[%*d]", {-3, 7}, u"[7]"},          // a negative width pads nothing
        {u"[%.*f]", {-1, 1.5}, u"[1.50]"},    // a negative precision is the default one
    });
}

// The size of the argument's type decides the result: a 32-bit -1 becomes 4294967295, a 64-bit -1
// becomes 18446744073709551615. Hex digits are capitals for both %x and %X, and precision fills
// with zeros on the left.
TEST_F(FormatTest, UnsignedHexAndPointer)
{
    expectFormats({
        {u"%u", {-1}, u"4294967295"},
        {u"%u", {Q_INT64_C(-1)}, u"18446744073709551615"},
        {u"%x", {255}, u"FF"},
        {u"%X", {255}, u"FF"},
        {u"%.4x", {255}, u"00FF"},
        {u"%x", {-1}, u"FFFFFFFF"},
        {u"%x", {Q_INT64_C(-1)}, u"FFFFFFFFFFFFFFFF"},
        {u"%p", {QVariant::fromValue(reinterpret_cast<void *>(0x1234))}, u"0000000000001234"},
    });
}

// The count of digits taken before rounding shows in 2.675: its 18 digits are 2.67499999999999982,
// which gives 2.67, while 15 digits would read 2.67500000000000 and give 2.68. A carry may
// lengthen the number, as 9.96 becomes 10.0, and a value whose kept digits are all zero loses its
// minus.
TEST_F(FormatTest, FixedRoundsHalfAwayFromZeroOnEighteenDigits)
{
    expectFormats({
        {u"%f", {1.5}, u"1.50"},
        {u"%f", {0.0}, u"0.00"},
        {u"%.2f", {0.125}, u"0.13"},
        {u"%.2f", {-0.125}, u"-0.13"},
        {u"%.2f", {2.675}, u"2.67"},     // 2.67499999999999982...
        {u"%.2f", {1.005}, u"1.00"},     // 1.00499999999999989...
        {u"%.0f", {0.5}, u"1"},
        {u"%.0f", {2.5}, u"3"},
        {u"%.0f", {-2.5}, u"-3"},
        {u"%.2f", {0.005}, u"0.01"},
        {u"%.2f", {0.004}, u"0.00"},
        {u"%.2f", {-0.001}, u"0.00"},    // no negative zero
        {u"%.1f", {9.96}, u"10.0"},
        {u"%.1f", {-99.96}, u"-100.0"},
        {u"%.3f", {1234567.891}, u"1234567.891"},
        {u"%.2f", {0.1 + 0.2}, u"0.30"},
        {u"%.4f", {static_cast<float>(0.5)}, u"0.5000"},
        {u"%f", {1e20}, u"100000000000000000000.00"},
        // Whole numbers below 10^15 have their digits exactly; 10^15 and beyond go by 18 digits.
        {u"%.2f", {999999999999999.0}, u"999999999999999.00"},
        {u"%.0f", {-1000000000000000.0}, u"-1000000000000000"},
        {u"%.0f", {-7.0}, u"-7"},
        {u"%f", {std::nan("")}, u"NAN"},
        {u"%f", {-std::numeric_limits<double>::infinity()}, u"-INF"},
    });
}

// Precision counts significant digits here, not decimals: %.3e gives 1.23E-004, and without one
// there are 15 digits. Rounding can raise the exponent: 9.9951 to three digits becomes 10.0 and is
// written 1.00E+001. %g drops trailing zeros where %e keeps them.
TEST_F(FormatTest, ScientificAndGeneral)
{
    expectFormats({
        {u"%e", {1234.5}, u"1.23450000000000E+003"},
        {u"%.3e", {-0.000123456}, u"-1.23E-004"},
        {u"%.3e", {9.9951}, u"1.00E+001"},
        {u"%.2e", {125.0}, u"1.3E+002"},            // a whole number rounded to 2 digits
        {u"%.3e", {-999999.0}, u"-1.00E+006"},
        {u"%g", {123456789012345.0}, u"123456789012345"},
        {u"%e", {0.0}, u"0.00000000000000E+000"},
        {u"%g", {1.5}, u"1.5"},
        {u"%g", {123.456}, u"123.456"},
        {u"%g", {0.0001}, u"0.0001"},
        {u"%g", {0.0}, u"0"},
    });
}

// The sign is settled after rounding: -0.4 without decimals is zero, so it prints as $0 and not in
// the brackets of a negative amount.
TEST_F(FormatTest, NumberAndMoneyFollowTheFormatSettings)
{
    expectFormats({
        {u"%n", {1234567.891}, u"1,234,567.89"},
        {u"%.0n", {999.5}, u"1,000"},
        {u"%.1n", {-1234.5}, u"-1,234.5"},
        {u"%2.3n", {0.5}, u"0.500"},
        {u"%n", {123.0}, u"123.00"},
        {u"%m", {1234.5}, u"$1,234.50"},
        {u"%m", {-1234.5}, u"($1,234.50)"},
        {u"%.0m", {-0.4}, u"$0"},
    });

    // The reference points at the live settings, so the assignments below take effect at the next
    // call of Format.
    TQorFormatSettings &fs = FormatSettings();
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u'.';
    fs.CurrencyString = QStringLiteral("đ");
    fs.CurrencyFormat = 3;
    fs.NegCurrFormat = 8;
    // Only %m without a precision takes its decimals from here: 1234.5 becomes 1.235 while %n
    // keeps two decimals, and %2.3m overrides it with three. %f follows the decimal separator but
    // is never grouped.
    fs.CurrencyDecimals = 0;
    expectFormats({
        {u"%n", {1234567.891}, u"1.234.567,89"},
        {u"%f", {1234567.891}, u"1234567,89"},
        {u"%m", {1234.5}, u"1.235 đ"},
        {u"%m", {-1234.5}, u"-1.235 đ"},
        {u"%2.3m", {1234.5}, u"1.234,500 đ"},
        {u"%s: %m", {"Doanh thu", 2500000.0}, u"Doanh thu: 2.500.000 đ"},
    });

    // A null character switches grouping off. The comma as decimal separator and the zero currency
    // decimals carry over from the block above, which is why -1234.5 still rounds to 1235.
    fs.ThousandSeparator = QChar();
    fs.NegCurrFormat = 14;
    fs.CurrencyString = QStringLiteral("VND");
    expectFormats({
        {u"%n", {1234567.891}, u"1234567,89"},
        {u"%m", {-1234.5}, u"(VND 1235)"},
    });
}

// Two messages are told apart, one for a bad directive or argument type and one for a missing
// argument, and both quote the whole pattern. A star needs an integer, so the text "5" is refused.
// In "%1:s %s" with two arguments the plain directive asks for argument 2, one past the end.
TEST_F(FormatTest, MismatchesAndMissingArgumentsThrow)
{
    struct Case { const char16_t *pattern; QVariantList args; const char *message; };
    const Case cases[] = {
        {u"%d", {"abc"}, "Format '%d' invalid or incompatible with argument"},
        {u"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {u"%d", {true}, "Format '%d' invalid or incompatible with argument"},
        {u"%s", {5}, "Format '%s' invalid or incompatible with argument"},
        {u"%s", {QVariant()}, "Format '%s' invalid or incompatible with argument"},
        {u"%f", {5}, "Format '%f' invalid or incompatible with argument"},
        {u"%x", {"F"}, "Format '%x' invalid or incompatible with argument"},
        {u"%*d", {"5", 1}, "Format '%*d' invalid or incompatible with argument"},
        {u"%y", {1}, "Format '%y' invalid or incompatible with argument"},
        {u"100%", {}, "Format '100%' invalid or incompatible with argument"},
        {u"%5", {1}, "Format '%5' invalid or incompatible with argument"},
        {u"%d", {}, "No argument for format '%d'"},
        {u"%s and %s", {"a"}, "No argument for format '%s and %s'"},
        {u"%2:s", {"a", "b"}, "No argument for format '%2:s'"},
        {u"%1:s %s", {"a", "b"}, "No argument for format '%1:s %s'"},
    };
    for (const Case &c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        try {
            // The result is kept so that a row that wrongly succeeds can show what it printed.
            const QString text = Format(pattern, c.args);
            ADD_FAILURE() << pattern.toStdString() << " gave " << text.toStdString();
        } catch (const qor::Error &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Up to 15 significant digits are kept, which hides binary noise: 0.1 + 0.2 reads 0.3.
// 123456789012345 fits in plain form, but 1e15 needs a 16th digit and gets an exponent, written
// without the plus sign and the padding zeros of %e. Small values switch between 0.0001 and 1E-5.
TEST_F(FormatTest, FloatToStrIsTheShortGeneralForm)
{
    struct Case { double value; const char *expected; };
    const Case cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {100.0, "100"},
        {-1.5, "-1.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.23456789012345678e17, "1.23456789012346E17"},
        {0.0001, "0.0001"},
        {1e-5, "1E-5"},
        {-2.5e-7, "-2.5E-7"},
        {std::nan(""), "NAN"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.expected)) << c.expected;

    // The decimal separator applies here, so this text is for display; SqlFloat is the one for
    // statements.
    FormatSettings().DecimalSeparator = u',';
    EXPECT_EQ(FloatToStr(0.5), QStringLiteral("0,5"));
}

// SQL text must read the same whatever the user's locale and display settings.
TEST_F(FormatTest, SqlNumbersIgnoreLocaleAndSettings)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A null locale only asks for the current name. It is copied into a string because the next
    // setlocale call may overwrite the buffer it points to.
    const std::string savedNumeric = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");   // when installed; the C library must not matter
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';

    // SqlFloat keeps the digits needed to read the same double back, so 0.1 + 0.2 stays
    // 0.30000000000000004 where FloatToStr gives 0.3. Negative zero loses its sign.
    struct Case { double value; const char *expected; };
    const Case floats[] = {
        {1234567.89, "1234567.89"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-10, "0.0000000001"},
        {5.0, "5"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {-987654321.125, "-987654321.125"},
    };
    for (const Case &c : floats)
        EXPECT_EQ(SqlFloat(c.value), QString::fromLatin1(c.expected)) << c.expected;

    EXPECT_EQ(SqlInt(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(SqlInt(-42), QStringLiteral("-42"));
    EXPECT_EQ(SqlInt(std::numeric_limits<qint64>::min()), QStringLiteral("-9223372036854775808"));

    // FormatSql still rounds %f to two decimals but writes a point. The two Format calls after it
    // print a comma, which proves that the changed settings were in force during the comparison.
    EXPECT_EQ(FormatSql("UPDATE `tblitemplan` SET `QTY_INPUT` = %f WHERE ID=%d", {1234.5, 7}),
              QStringLiteral("UPDATE `tblitemplan` SET `QTY_INPUT` = 1234.50 WHERE ID=7"));
    EXPECT_EQ(Format("%f", {1234.5}), QStringLiteral("1234,50"));
    EXPECT_EQ(Format("%e", {1234.5}), QStringLiteral("1,23450000000000E+003"));

    // The C locale belongs to the whole process, so it would stay changed for later tests.
    std::setlocale(LC_NUMERIC, savedNumeric.c_str());
}

TEST_F(FormatTest, MoneyInTheSettingsFilesDefaultFormats)
{
    // The settings file's defaults: the symbol right after the amount, a negative amount in
    // brackets with the symbol inside.
    TQorFormatSettings &fs = FormatSettings();
    fs.CurrencyFormat = 1;
    fs.NegCurrFormat = 4;
    fs.CurrencyString = QStringLiteral("đ");
    fs.CurrencyDecimals = 0;
    // The grouping comma is still the default one. In the last row the precision replaces the zero
    // currency decimals, so -0.5 does not round to a whole amount.
    expectFormats({
        {u"%m", {1234.5}, u"1,235đ"},
        {u"%m", {-1234.5}, u"(1,235đ)"},
        {u"%.2m", {-0.5}, u"(0.50đ)"},
    });
}

// The plain form reaches up to 65 digits before the point and 30 after it. 1e64 has 65 digits and
// is written out, with zeros after the shortest digits that read back; 1e65 has one too many.
// 1e-30 just fits, while 1.5e-30 would need a 31st decimal and takes an exponent.
TEST_F(FormatTest, SqlFloatTakesAnExponentOnlyBeyondAnExactDecimal)
{
    struct Case { double value; const char *expected; };
    const Case cases[] = {
        {1e64, "10000000000000000000000000000000000000000000000000000000000000000"},   // 65 digits
        {1e65, "1e+65"},
        {1e300, "1e+300"},
        {-1.7976931348623157e308, "-1.7976931348623157e+308"},
        {1e-30, "0.000000000000000000000000000001"},   // 30 decimals
        {1.5e-30, "1.5e-30"},
        {1e-31, "1e-31"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {5e-324, "5e-324"},
        {-5e-324, "-5e-324"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SqlFloat(c.value), QString::fromLatin1(c.expected)) << c.expected;
}

// Neither value has a numeric literal in SQL, so an exception stops the text before it can end up
// in a statement.
TEST_F(FormatTest, SqlFloatRefusesValuesSqlCannotHold)
{
    EXPECT_THROW(SqlFloat(std::nan("")), qor::Error);
    EXPECT_THROW(SqlFloat(std::numeric_limits<double>::infinity()), qor::Error);
}

} // namespace

// A pattern read once and applied to many values prints as Format prints it.
TEST_F(FormatTest, AFloatPatternReadOnceFormatsEachValue)
{
    struct Case
    {
        const char16_t *pattern;
        double value;
        const char16_t *expected;
    };
    // Each row builds its own format object; one object used for several values is tested with
    // money below.
    const auto expectApplied = [](const std::vector<Case> &cases) {
        for (const Case &c : cases) {
            const TQorFloatFormat format(QString::fromUtf16(c.pattern));
            EXPECT_EQ(format.Apply(c.value), QString::fromUtf16(c.expected))
                << QString::fromUtf16(c.pattern).toStdString() << " " << c.value;
        }
    };
    expectApplied({
        {u"%2.2m", 1234.5, u"$1,234.50"},
        {u"%2.2m", -0.125, u"($0.13)"},
        {u"%2.0n", 7, u" 7"},                          // the least width pads
        {u"[%-6.1f]", 2.25, u"[2.3   ]"},
        {u"Tổng: %.1n đ, 100%%", 1234.56, u"Tổng: 1,234.6 đ, 100%"},
        {u"%.3e", 9.9951, u"1.00E+001"},
        {u"%g", 0.0001, u"0.0001"},
        {u"%n", std::nan(""), u"NAN"},
    });

    // The settings are read when a value is formatted, not when the pattern is read.
    const TQorFloatFormat money(QStringLiteral("%2.0m"));
    TQorFormatSettings &fs = FormatSettings();
    fs.ThousandSeparator = u'.';
    fs.CurrencyString = QStringLiteral("đ");
    fs.CurrencyFormat = 3;
    fs.NegCurrFormat = 8;
    // 2500000.5 rounds half away from zero to 2500001. Separators and symbol come from the
    // settings made after money was built, while the .0 of the pattern fixes the decimals.
    EXPECT_EQ(money.Apply(2500000.5), QStringLiteral("2.500.001 đ"));
    EXPECT_EQ(money.Apply(-2500000), QStringLiteral("-2.500.000 đ"));
}

// A number given by its exact digits (a sum of money) is rounded from those digits, half away from
// zero, on up to 18 significant digits: a rounding may carry into a new leading digit (9.999 to two
// decimals is 10.00, 999.5 to none is 1,000), and 17 digits before the point keep the 18th after it
// where a double would have lost both.
TEST_F(FormatTest, AnExactNumberIsRoundedFromItsOwnDigits)
{
    const struct
    {
        const char16_t *pattern, *exact, *expected;
    } cases[] = {
        {u"%2.2n", u"9.999", u"10.00"},
        {u"%.2n", u"-0.995", u"-1.00"},
        {u"%.0n", u"999.5", u"1,000"},
        {u"%.1n", u"12345678901234567.89", u"12,345,678,901,234,567.9"},
    };
    for (const auto &c : cases) {
        const QString exact = QString::fromUtf16(c.exact);
        // The double made from the same text would give other results: 12345678901234567.89
        // becomes 12345678901234568, and -0.995 lies just under the half and would round to -0.99.
        // The expected texts therefore hold only if the digits of the string decide.
        EXPECT_EQ(TQorFloatFormat(QString::fromUtf16(c.pattern)).ApplyExact(exact, exact.toDouble()),
                  QString::fromUtf16(c.expected))
            << exact.toStdString();
    }
}

// Patterns other than one float directive go through Format: the same text or the same error.
TEST_F(FormatTest, OtherPatternsReadOnceGiveFormatsTextOrError)
{
    // Apply offers its value as the only argument. An index may read it twice, so 1.25 gives 1.3
    // and 1.25, but a second plain %f finds nothing left, and %d or %s meets a double it refuses.
    EXPECT_EQ(TQorFloatFormat(QStringLiteral("no directive")).Apply(1), QStringLiteral("no directive"));
    EXPECT_EQ(TQorFloatFormat(QStringLiteral("%0:.1f|%0:.2f")).Apply(1.25), QStringLiteral("1.3|1.25"));
    struct Case
    {
        const char16_t *pattern;
        const char *message;
    };
    const Case cases[] = {
        {u"%d", "Format '%d' invalid or incompatible with argument"},
        {u"%s", "Format '%s' invalid or incompatible with argument"},
        {u"%2.2", "Format '%2.2' invalid or incompatible with argument"},
        {u"%.*f", "Format '%.*f' invalid or incompatible with argument"},   // 1.5 is no precision
        {u"%f and %f", "No argument for format '%f and %f'"},
    };
    for (const Case &c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        try {
            // Reading the pattern and applying it share one expression, so the test accepts the
            // error from either step.
            const QString text = TQorFloatFormat(pattern).Apply(1.5);
            ADD_FAILURE() << pattern.toStdString() << " gave " << text.toStdString();
        } catch (const qor::Error &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
