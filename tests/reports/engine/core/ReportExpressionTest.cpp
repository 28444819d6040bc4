// The expression language of templates, evaluated over a small context.
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/core/ReportFunctions.h"
#include "reports/engine/core/ReportPreparer.h"
#include "util/QorFormat.h"

#include "platform/core/QorError.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Runs template expressions through the parser and evaluator and compares the resulting text, then
// covers memo splitting, report variables, the Time value and the limit on nesting. ItemsContext
// stands in for a report by answering a few fixed names and fields, and Eval parses a text,
// evaluates it against a fresh context and turns the value into display text. FormatSettings() is
// shared state that decides the separators and the time format, so a test that alters it copies it
// first and puts the copy back as its last step.
class ItemsContext : public rpt::ExprContext
{
public:
    // Names match in any case, so both <Rate> and RATE give 0.1. An unknown name leaves found
    // false and returns an invalid QVariant, which keeps it distinct from a name whose value is
    // empty.
    QVariant Name(const QString &name, bool &found) override
    {
        found = true;
        if (name.compare(QLatin1String("Stamp"), Qt::CaseInsensitive) == 0)
            return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4));
        if (name.compare(QLatin1String("Day"), Qt::CaseInsensitive) == 0)
            return QDate(2026, 12, 31);
        found = name.compare(QLatin1String("Rate"), Qt::CaseInsensitive) == 0;
        return found ? QVariant(0.1) : QVariant();
    }
    // Unlike Name, this compares in exact case, and a field it does not know gives an invalid
    // QVariant with no error.
    QVariant Field(const QString &ds, const QString &field) override
    {
        if (ds == QLatin1String("frxTD") && field == QLatin1String("QTY_TD"))
            return 12.5;
        // The dataset is not looked at here, which is why frxItems."NAME" resolves although the
        // context knows no dataset called frxItems.
        if (field == QLatin1String("NAME"))
            return QStringLiteral("Xi măng");
        return {};
    }
    // Declines every call, so the results of IIF, Copy, Round and the rest in the table below come
    // from the evaluator's own functions.
    QVariant Function(const QString &, const QVariantList &, bool &handled) override
    {
        handled = false;
        return {};
    }
    QVariant Aggregate(const rpt::ExprNode &) override { return {}; }
};

// Parse errors and evaluation errors both leave as exceptions, which the test of malformed
// expressions relies on.
QString Eval(const QString &text)
{
    ItemsContext context;
    return rpt::ValueToText(rpt::Evaluate(*rpt::ParseExpression(text), context));
}

} // namespace

TEST(ReportExpression, EvaluatesLiteralsOperatorsFieldsAndBuiltIns)
{
    TQorFormatSettings saved = FormatSettings();
    // Fixed separators make the expected texts independent of the settings in force before: 10 / 4
    // must read "2,5" and not "2.5".
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    // Some rows pin a less obvious rule. 7 div 2 is 3 and 7 mod 2 is 1, together 4. Round(2.5) is
    // 3, not the even 2, so adding Abs(-1) gives 4. Copy counts from 1, so position 4 of 'Hà Nội'
    // is the N. IntToStr and FloatToStr give texts, so "+" joins "42" and "0,5" instead of adding
    // them.
    const std::pair<const char *, const char *> cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 div 2 + 7 mod 2", "4"},
        {"10 / 4", "2,5"},
        {"-3 + 1", "-2"},
        {"'Tên: ' + frxItems.\"NAME\"", "Tên: Xi măng"},
        {"'It''s'", "It's"},
        {"<frxTD.\"QTY_TD\"> * 2", "25"},
        {"frxTD.\"QTY_TD\" > 12", "True"},
        {"(1 = 1) and not (2 < 1)", "True"},
        {"'a' <> 'b'", "True"},
        {"IIF(<Rate> > 0, 'có', 'không')", "có"},
        {"IIF(RATE > 1, 1 / 0, 'lười')", "lười"},   // only the chosen branch is evaluated
        {"FormatFloat('#,##0.00', 1234567.891)", "1.234.567,89"},
        {"FormatFloat('0.###', 2.5)", "2,5"},
        {"FormatFloat('#,##0.00', -1234.5)", "-1.234,50"},
        {"FormatFloat('0.00', 0.125)", "0,13"},   // half away from zero
        {"FormatFloat('0.00', -0.004)", "0,00"},  // no sign before a nought
        {"Copy('Hà Nội', 4, 3)", "Nội"},
        {"UpperCase('đồng')", "ĐỒNG"},
        {"Length(Trim('  ab '))", "2"},
        {"Round(2.5) + Abs(-1)", "4"},
        {"IntToStr(42) + FloatToStr(0.5)", "420,5"},
        // "m" is the month, and the minutes right after an hour; a date alone is midnight.
        {"FormatDateTime('dd/mm/yyyy hh:nn:ss', Stamp)", "07/03/2026 09:05:04"},
        {"FormatDateTime('d/m/yy h:mm', Stamp)", "7/3/26 9:05"},
        {"FormatDateTime('hh:mm, mm/yyyy', Stamp)", "09:05, 03/2026"},
        {"FormatDateTime('yyyy-mm-dd hh:nn', Day)", "2026-12-31 00:00"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(Eval(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
    // EXPECT_EQ lets the test go on after a mismatch, so this line is still reached; an ASSERT in
    // the loop could return before it.
    FormatSettings() = saved;
}

// The report's Time is written in the settings' long time format, as every time the program
// shows, not in a form of its own.
TEST(ReportExpression, TheTimeFollowsTheSettingsTimeFormat)
{
    const TQorFormatSettings saved = FormatSettings();
    rpt::Report report;
    // The preparer is asked for the name directly, with no report laid out.
    rpt::ReportPreparer preparer(report, 1, nullptr);
    // The clock moves on, so only the shape is compared. "h" has no leading zero and may give one
    // or two digits, and the point of "h.mm" must survive although the time separator is ':'.
    const std::pair<const char *, const char *> cases[] = {{"HH:mm:ss", "^\\d\\d:\\d\\d:\\d\\d$"},
                                                           {"h:mm:ss AMPM", "^\\d{1,2}:\\d\\d:\\d\\d (AM|PM)$"},
                                                           {"h.mm", "^\\d{1,2}\\.\\d\\d$"}};
    for (const auto &[format, shape] : cases) {
        FormatSettings().LongTimeFormat = QString::fromLatin1(format);
        FormatSettings().TimeSeparator = u':';
        bool found = false;
        const QString shown = preparer.Name(QStringLiteral("TIME"), found).toString();
        EXPECT_TRUE(found);
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(shape)).match(shown).hasMatch()) << format << " " << shown.toStdString();
    }
    FormatSettings() = saved;
}

TEST(ReportExpression, MalformedExpressionsAndDivisionByZeroRaise)
{
    // "1 / 0" parses, as the untaken IIF branch above shows, and fails only when evaluated. Eval
    // does both steps, so errors of either stage are caught here.
    for (const char *text : {"1 +", "(1", "'open", "frxItems.", "<NAME", "1 / 0", "FormatFloat(1)"})
        EXPECT_THROW(Eval(QString::fromUtf8(text)), qor::Error) << text;
}

TEST(ReportExpression, MemoTextsSplitIntoTextAndExpressions)
{
    // The last bracket holds a quoted ']'. Were it taken as the end of the expression, the rest
    // would become a further literal and there would be more than six parts.
    const auto parts = rpt::SplitMemoText(QStringLiteral("Trang [Page#] / [TotalPages] [ ] [IIF(1=1,']','x')]"));
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0].literal, "Trang ");
    EXPECT_TRUE(parts[1].expression);
    EXPECT_EQ(parts[2].literal, " / ");
    EXPECT_TRUE(parts[3].expression);
    EXPECT_EQ(parts[4].literal, " [ ] ");   // an empty bracket stays text
    EXPECT_TRUE(parts[5].expression);
}

TEST(ReportVariables, NamesIgnoreCaseAndQuotedTextsSurviveTheirOwnQuotes)
{
    rpt::Report report;
    // SetVariable takes expression text, hence the inner quotes, while SetVariableValue below
    // takes the value itself.
    report.SetVariable(QStringLiteral("Title3"), QStringLiteral("'Khách hàng: A'"));
    report.SetVariable(QStringLiteral("OBJECTNAMES"), QStringLiteral("'Nhà hàng O'Brien'"));
    report.SetVariable(QStringLiteral("QTY_BALANCE"), QStringLiteral("12.5"));
    // This text also begins and ends with a quote, like the O'Brien one, yet must give "ab".
    // Stripping the outer quotes cannot be the first resort: it would give a' + 'b.
    report.SetVariable(QStringLiteral("JOINED"), QStringLiteral("'a' + 'b'"));
    report.SetVariableValue(QStringLiteral("COST_BALANCE"), 3.25);
    EXPECT_EQ(report.VariableValue(QStringLiteral("TITLE3")).toString(), "Khách hàng: A");
    EXPECT_EQ(report.VariableValue(QStringLiteral("objectnames")).toString(), "Nhà hàng O'Brien");
    EXPECT_DOUBLE_EQ(report.VariableValue(QStringLiteral("Qty_Balance")).toDouble(), 12.5);
    EXPECT_EQ(report.VariableValue(QStringLiteral("joined")).toString(), "ab");
    EXPECT_DOUBLE_EQ(report.VariableValue(QStringLiteral("cost_balance")).toDouble(), 3.25);
    // Setting a name again in another case replaces the variable.
    report.SetVariable(QStringLiteral("TITLE3"), QStringLiteral("''"));
    EXPECT_EQ(report.VariableValue(QStringLiteral("Title3")).toString(), "");
    // Six assignments leave five names, because Title3 and TITLE3 are one variable.
    EXPECT_EQ(report.VariableNames().size(), 5);
}

// Expressions nested past the bound, however they nest, are refused with the bound in the message
// before the parser or the evaluator runs out of stack; one level inside the bound still works.
TEST(ReportExpression, NestingPastTheBoundIsRefusedNotACrash)
{
    const auto repeated = [](const char *part, int times) { return QString::fromLatin1(part).repeated(times); };
    const QString tooDeep[] = {
        repeated("(", 10000) + u'1' + repeated(")", 10000),                 // parentheses, 20 KB
        repeated("-", 100000) + u'1',                                       // signs
        repeated("not ", 20000) + QStringLiteral("True"),
        repeated("ABS(", 5000) + u'1' + repeated(")", 5000),               // calls
        QStringLiteral("1") + repeated("+1", 100000),                       // a chain: no recursion, a deep tree
        QStringLiteral("1") + repeated("+1", 128),                          // a tree of 129 levels
        repeated("(", 129) + u'1' + repeated(")", 129),                     // 129 parentheses
        QStringLiteral("2") + repeated("*2", 200),
    };
    for (const QString &text : tooDeep) {
        // A try block is used because the message is checked too; an exception of another type is
        // not caught here and fails the test.
        try {
            rpt::ParseExpression(text);
            ADD_FAILURE() << "parsed: " << text.left(30).toStdString();
        } catch (const rpt::ExpressionTooDeep &e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("lồng nhau quá 128 tầng"))) << e.text().toStdString();
            EXPECT_LT(e.text().size(), 200) << "the message shows the start of the expression only";
        }
        EXPECT_THROW(rpt::TryParseExpression(text), rpt::ExpressionTooDeep) << "never taken for plain text";
    }
    ItemsContext context;
    // 128 parentheses around 1: 1; 127 signs before it (the literal the 128th level): -1.
    EXPECT_EQ(rpt::Evaluate(*rpt::ParseExpression(repeated("(", 128) + u'1' + repeated(")", 128)), context).toLongLong(), 1);
    // The number of signs is odd, so the result is -1 only if none of them is lost.
    EXPECT_EQ(rpt::Evaluate(*rpt::ParseExpression(repeated("-", 127) + u'1'), context).toLongLong(), -1);
    // 1 followed by 127 "+1": a tree 128 levels deep, 128.
    EXPECT_EQ(rpt::Evaluate(*rpt::ParseExpression(u'1' + repeated("+1", 127)), context).toLongLong(), 128);
}
