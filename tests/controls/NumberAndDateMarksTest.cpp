// Numbers and dates as the boxes show them and read them back, with the marks and the date format
// of the settings: a number box refuses what is no number in words and keeps what it had; a date
// box and a grid's date cell read every date format the settings card accepts.
#include "controls/QorAdvEdit.h"
#include "controls/QorDateEdit.h"
#include "controls/QorDateEditLink.h"
#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"
#include "support/VietnameseMarks.h"
#include "util/QorDateText.h"
#include "util/QorFormat.h"

#include <QApplication>
#include <QFocusEvent>

#include <gtest/gtest.h>

namespace {

// What the user typed, as the strict reader reads it with ',' for decimals and '.' for thousands.
TEST(NumberMarksTest, TypedNumbersAreReadWholeOrRefused)
{
    const qortest::VietnameseMarks desktop;
    const struct
    {
        const char *typed;
        const char *plain;   // nullptr: refused
    } cases[] = {
        {"1.234.567,5", "1234567.5"}, {"12,5", "12.5"}, {"-0,5", "-0.5"}, {"26.000,5", "26000.5"},
        {"1234567", "1234567"},       {"12.345", "12345"}, {",5", ".5"},   {" 1 500 ", "1500"},
        {"1,5,0", nullptr},           {"12,5%", nullptr},  {"1.5.0", nullptr}, {"1.23.456", nullptr},
        {"12.34", nullptr},           {"", nullptr},       {"-", nullptr},     {"1e5", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QString> plain = StrictTypedNumberText(QString::fromUtf8(c.typed));
        if (c.plain)
            EXPECT_EQ(plain.value_or(QStringLiteral("(refused)")), QString::fromLatin1(c.plain));
        else
            EXPECT_FALSE(plain.has_value()) << plain->toStdString();
    }
}

class NumberBoxTest : public ::testing::Test
{
protected:
    static void focus(QWidget *AWidget, QEvent::Type AType)
    {
        QFocusEvent event(AType, Qt::TabFocusReason);
        QApplication::sendEvent(AWidget, &event);
    }

    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scopedSink{sink};
};

// A money box left holding "1,5,0" or "12,5%" takes back the text it had and says why; a number
// written with the user's marks is left as typed.
TEST_F(NumberBoxTest, ABoxLeftWithNoNumberTakesBackItsTextAndSaysWhy)
{
    const qortest::VietnameseMarks desktop;
    TQorAdvEdit box;
    box.SetEditType(etFloat);
    box.SetPrecision(2);
    for (const char *typed : {"1,5,0", "12,5%", "1.5.0"}) {
        SCOPED_TRACE(typed);
        sink.clear();
        box.SetFloatValue(1500.25);
        ASSERT_EQ(box.text(), QStringLiteral("1.500,25"));
        focus(&box, QEvent::FocusIn);
        box.setText(QString::fromUtf8(typed));
        focus(&box, QEvent::FocusOut);
        ASSERT_EQ(sink.shown().size(), 1);
        EXPECT_EQ(sink.last().text, RefusedNumberText(QString::fromUtf8(typed)));
        EXPECT_TRUE(sink.last().text.contains(QStringLiteral("\"%1\" không phải là số").arg(QString::fromUtf8(typed))));
        EXPECT_EQ(box.text(), QStringLiteral("1.500,25"));
        EXPECT_DOUBLE_EQ(box.FloatValue(), 1500.25);
    }
    sink.clear();
    focus(&box, QEvent::FocusIn);
    box.setText(QStringLiteral("1.234.567,5"));
    focus(&box, QEvent::FocusOut);
    EXPECT_TRUE(sink.shown().isEmpty());
    EXPECT_DOUBLE_EQ(box.FloatValue(), 1234567.5);
}

// What a number box holds is read as its check on leaving reads it: with the user's marks, the
// symbol beside it, negative in parentheses; a text that check refuses holds no number ("1.5.0"
// was once 150, "12.34" 1234). A value handed to the box, a data set's exact decimal text among
// them, is shown with the marks it is read back with ("12.5000" once showed as it is and read
// back as 125,000).
TEST(NumberBoxValueTest, TheBoxReadsAndShowsItsNumberWithTheUsersMarks)
{
    const qortest::VietnameseMarks desktop(true);
    TQorAdvEdit box;
    box.SetEditType(etMoney);
    box.SetPrecision(2);
    box.SetSuffix(QStringLiteral(" đ"));
    const struct
    {
        const char *text;
        double value;
    } held[] = {
        {"1.234,5", 1234.5}, {"(1.234,5) đ", -1234.5}, {"1.234.567 đ", 1234567.0}, {"-0,25", -0.25},
        {"12.34", 0.0},      {"1.5.0", 0.0},           {"1,5,0", 0.0},            {"", 0.0},
    };
    for (const auto &c : held) {
        SCOPED_TRACE(c.text);
        box.setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(box.FloatValue(), c.value);
    }
    const struct
    {
        QVariant value;
        const char *shown;
        double read;
    } given[] = {
        {QStringLiteral("12.5000"), "12,50", 12.5},
        {QStringLiteral("1500.25"), "1.500,25", 1500.25},   // 1500.25 with '.' for thousands
        {1234.5, "1.234,50", 1234.5},
        {qlonglong(-7), "-7,00", -7.0},
    };
    for (const auto &c : given) {
        SCOPED_TRACE(c.shown);
        box.SetValue(c.value);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.shown));
        EXPECT_DOUBLE_EQ(box.FloatValue(), c.read);
    }
    TQorAdvEdit count;
    count.SetEditType(etNumeric);
    count.SetValue(QStringLiteral("1500.0000"));
    EXPECT_EQ(count.IntValue(), 1500);
    TQorAdvEdit name;
    name.SetValue(QStringLiteral("12.5000"));
    EXPECT_EQ(name.text(), QStringLiteral("12.5000")) << "a text box shows a text as it is";
}

// Every date format the settings card accepts: the date box shows a date in the format's order and
// reads it back, and the grid's date cell hands over the date in the program's format and takes it
// back.
TEST(DateMarksTest, EveryAcceptedDateFormatWorksInTheDateBoxAndTheGridCell)
{
    const qortest::VietnameseMarks desktop;
    const QDate day(2024, 3, 1);
    const struct
    {
        const char *format;
        const char *cell;   // the cell's text, in the program's format
        const char *box;    // the box's own mask: four-digit years in the format's order
    } cases[] = {
        {"dd/MM/yyyy", "01/03/2024", "01/03/2024"},
        {"MM/dd/yyyy", "03/01/2024", "03/01/2024"},
        {"yyyy/MM/dd", "2024/03/01", "2024/03/01"},
        {"d/M/yy", "1/3/24", "01/03/2024"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        FormatSettings().ShortDateFormat = QString::fromLatin1(c.format);
        TQorDateEdit box;
        box.SetValue(day);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.box));
        EXPECT_NO_THROW(EXPECT_EQ(box.Value(), day));

        TQorDateEditLink cell;
        TQorDateEdit *editor = new TQorDateEdit;
        cell.SetDateEdit(editor);
        cell.SetEditorValue(QString::fromLatin1(c.cell));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.box));
        // Handed back as a text the program's format reads as the same date.
        QDate back;
        EXPECT_TRUE(TryStrToDate(cell.GetEditorValue(), back)) << cell.GetEditorValue().toStdString();
        EXPECT_EQ(back, day);
        delete editor;
    }
}

} // namespace
