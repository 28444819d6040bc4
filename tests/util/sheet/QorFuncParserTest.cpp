/*
 * Runs a parser that looks for a named function's call in a formula and takes it apart into
 * position, full text and trimmed parameters. GetFuncFromStr fills a FuncParams and is checked
 * mostly through one table of formulas; GetFuncPos, which reports where the name and its
 * parentheses stand, is also called directly. A call that isn't there is an ordinary result of -1,
 * while a broken one throws qor::Error, whose text errorOf hands back for comparison.
 */
#include "util/sheet/QorFuncParser.h"

#include "platform/core/QorError.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase
{
    const char *name;
    const char *formula;
    // Counted from 1 and set on the name's first letter, even when fullName begins earlier: in "x
    // = 'SUBT(x, y)' " the quote is character 5 and the S is 6.
    int pos;
    const char *fullName;
    const char *listParams;
    QStringList params;
};

// The fixed text for a call that does not throw makes a missing error show up as a plain mismatch.
QString errorOf(const QString &name, const QString &formula)
{
    FuncParams p;
    try {
        GetFuncFromStr(name, formula, p);
    } catch (const qor::Error &e) {
        return e.text();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(FuncParser, FindsAndSplitsTheFirstCall)
{
    // Empty parameters depend on their place: F() gives one empty parameter and F(a,,b) keeps the
    // middle one, but F(a,) gives just "a".
    const ParseCase cases[] = {
        {"range", "SELECT * FROM RANGE(A1:B9, 1)", 15, "RANGE(A1:B9, 1)", "A1:B9, 1", {"A1:B9", "1"}},
        // Single quotes around a call belong to it, except for DATA.
        {"SUBT", "x = 'SUBT(x, y)' ", 6, "'SUBT(x, y)'", "x, y", {"x", "y"}},
        {"SUBT", "x = '  SUBT(x, y)  ' ", 8, "'  SUBT(x, y)  '", "x, y", {"x", "y"}},
        {"DATA", "x = 'DATA(x, y)' ", 6, "DATA(x, y)", "x, y", {"x", "y"}},
        {"F", "F()", 1, "F()", "", {""}},
        {"F", "F(a,,b)", 1, "F(a,,b)", "a,,b", {"a", "", "b"}},
        {"F", "F(a,)", 1, "F(a,)", "a,", {"a"}},
        {"F", "F(a, G(b, c), d)", 1, "F(a, G(b, c), d)", "a, G(b, c), d", {"a", "G(b, c)", "d"}},
        // A parameter that is itself a call of the same function comes back whole.
        {"IN", "x IN(a, IN(b,c), d)", 3, "IN(a, IN(b,c), d)", "a, IN(b,c), d", {"a", "IN(b,c)", "d"}},
        {"IN", "x IN('MINH', 'AN')", 3, "IN('MINH', 'AN')", "'MINH', 'AN'", {"'MINH'", "'AN'"}},
        // The name is found inside a longer one, in any letter case.
        {"in", "select min(a) from t", 9, "in(a)", "a", {"a"}},
        // Tabs and line breaks around parameters are trimmed.
        {"F", "F(\ta\r\n,  b )", 1, "F(\ta\r\n,  b )", "\ta\r\n,  b ", {"a", "b"}},
    };
    for (const ParseCase &c : cases) {
        // A new FuncParams for each case, because a call that finds nothing leaves the old Params
        // in place.
        FuncParams p;
        ASSERT_EQ(GetFuncFromStr(QString::fromUtf8(c.name), QString::fromUtf8(c.formula), p), 0) << c.formula;
        // The name comes back in capitals, while FullName keeps the formula's own letters: "in"
        // gives IN and "in(a)".
        EXPECT_EQ(p.Name, QString::fromUtf8(c.name).toUpper()) << c.formula;
        EXPECT_EQ(p.Pos, c.pos) << c.formula;
        EXPECT_EQ(p.FullName, QString::fromUtf8(c.fullName)) << c.formula;
        EXPECT_EQ(p.ListParams, QString::fromUtf8(c.listParams)) << c.formula;
        EXPECT_EQ(p.Params, c.params) << c.formula;
        EXPECT_EQ(p.ParamCount, c.params.size()) << c.formula;
        EXPECT_EQ(p.FormatDate, QString()) << c.formula;
    }
}

// ParamCount drops to 0 but Params keeps its old list, so a caller has to look at the result or
// the count before reading Params.
TEST(FuncParser, NoCallLeavesTheParametersAsTheyWere)
{
    FuncParams p;
    p.Params = {QStringLiteral("kept")};
    p.ParamCount = 1;
    EXPECT_EQ(GetFuncFromStr(QStringLiteral("VTC"), QStringLiteral("SELECT a FROM t"), p), -1);
    EXPECT_EQ(p.ParamCount, 0);
    EXPECT_EQ(p.Params, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(GetFuncFromStr(QStringLiteral("VTC"), QString(), p), -1);

    // Values other than 0 make the reset visible.
    int start = 7, open = 7, close = 7;
    QString text = QStringLiteral("kept");
    EXPECT_EQ(GetFuncPos(QStringLiteral("F"), QStringLiteral("G(1)"), start, open, close, text), -1);
    EXPECT_EQ(start + open + close, 0);
    EXPECT_EQ(text, QStringLiteral("kept"));
}

TEST(FuncParser, PositionsOfACall)
{
    int start = 0, open = 0, close = 0;
    QString text;
    ASSERT_EQ(GetFuncPos(QStringLiteral("f"), QStringLiteral("a+F(b,(c))+d"), start, open, close, text), 0);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(open, 4);
    // The parenthesis at 7 opens a second level, so the one at 9 closes that and the call ends at
    // 10.
    EXPECT_EQ(close, 10);
    EXPECT_EQ(text, QStringLiteral("F(b,(c))"));
}

TEST(FuncParser, ValuesToColumnsCleansItsDateFormat)
{
    FuncParams p;
    ASSERT_EQ(GetFuncFromStr(QStringLiteral("VTC"), QStringLiteral("SELECT VTC(a, b, c, '#dd/MM/yyyy#') FROM t"), p), 0);
    // Quotes and # marks are stripped in the parameter itself as well as in FormatDate.
    EXPECT_EQ(p.Params[3], QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(p.FormatDate, QStringLiteral("dd/MM/yyyy"));
    ASSERT_EQ(GetFuncFromStr(QStringLiteral("ValuesToColumns"), QStringLiteral("ValuesToColumns(a, b, c, \"yyyy\")"), p), 0);
    EXPECT_EQ(p.FormatDate, QStringLiteral("yyyy"));
}

TEST(FuncParser, ErrorTexts)
{
    const QString crlf = QStringLiteral("\r\n");
    // The single ")" closes the inner parenthesis and leaves the call open; LEN is the formula's 8
    // characters.
    const QString unclosed = QStringLiteral("F(a, (b)");
    EXPECT_EQ(errorOf(QStringLiteral("f"), unclosed),
              QStringLiteral("Error in function GetFuncFromStr() with user function \"f\"") + crlf
                  + QStringLiteral("Error in GetFuncPos(): Error in GetFuncPos() with user function \"f\"") + crlf
                  + QStringLiteral("Expected \")\" in function") + crlf + unclosed + QStringLiteral(" LEN: 8"));

    const QString vtcError = QStringLiteral("Error in function GetFuncFromStr() with user function \"VTC\"") + crlf
                             + QStringLiteral("Invalid paramters in function ValuesToColumns (VTC).");
    // An empty third parameter and a list of only two give the same text.
    EXPECT_EQ(errorOf(QStringLiteral("VTC"), QStringLiteral("VTC(a, b, , x)")), vtcError);
    EXPECT_EQ(errorOf(QStringLiteral("VTC"), QStringLiteral("VTC(a, b)")), vtcError);
}

TEST(FuncParser, CountingStopsAtANul)
{
    // The ")" stands behind the NUL and is not counted, so the call is treated as unclosed.
    QString formula = QStringLiteral("F(a") + QChar(0) + QStringLiteral(")");
    FuncParams p;
    EXPECT_THROW(GetFuncFromStr(QStringLiteral("F"), formula, p), qor::Error);
}
