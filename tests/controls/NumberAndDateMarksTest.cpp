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
