// A number cell of a line grid reads what is typed or pasted into it with the user's marks, by the
// same strict reader as a number box: under ',' for decimals and '.' for thousands "12,5" is 12.5
// and "1.234,5" is 1234.5, while "12.34", "1.5.0" and "1,5,0" are refused with the number box's
// reason and the cell keeps its value. A save takes the cell still being edited the same way.
#include "VoucherGrid.h"
#include "platform/ui/MessageSink.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace controlstest {
namespace {

// The reason a number box gives for a text under ',' and '.', written out by hand.
QString refused(const char *ATyped)
{
    return QStringLiteral("\"%1\" không phải là số. Số được viết với dấu \",\" ngăn phần thập phân và dấu \".\" "
                          "ngăn hàng nghìn.")
        .arg(QString::fromLatin1(ATyped));
}

struct TypedCase
{
    const char *typed;
    const char *stored;   // the cell's plain text; nullptr: refused, the cell keeps "10"
    const char *shown;    // the cell as the grid shows it with "%2.2n"
};

// The amount cell holds 10 (shown "10,00"); each text is typed over it.
const TypedCase kCases[] = {
    {"12,5", "12.5", "12,50"},             // ',' marks the decimals
    {"1.234,5", "1234.5", "1.234,50"},     // '.' groups the thousands: 1,234.5
    {"-1.000", "-1000", "-1.000,00"},      // one group of three after the mark
    {"", "", ""},                          // emptied: the cell is empty
    {"12.34", nullptr, "10,00"},           // a group of two after the thousands mark
    {"1.5.0", nullptr, "10,00"},           // groups of one
    {"1,5,0", nullptr, "10,00"},           // two decimal marks
    {"1.234.5", nullptr, "10,00"},         // a last group of one
};

class StringGridNumbers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        v.Show();
        v.Fill(1, 1);
        v.grid->SetCells(colAmount, 1, QStringLiteral("10"));
    }
    QLineEdit *Editor() const { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }
    void Check(const TypedCase &ACase)
    {
        TQorItemsGrid &g = *v.grid;
        if (ACase.stored) {
            EXPECT_TRUE(sink.shown().empty()) << sink.last().text.toStdString();
            EXPECT_EQ(g.Cells(colAmount, 1), QString::fromLatin1(ACase.stored));
        } else {
            ASSERT_EQ(sink.shown().size(), 1);
            EXPECT_EQ(sink.last().text, refused(ACase.typed));
            EXPECT_EQ(g.Cells(colAmount, 1), QStringLiteral("10"));
        }
        EXPECT_EQ(g.DisplayText(colAmount, 1), QString::fromUtf8(ACase.shown));
    }

    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scopedSink{sink};
    VoucherGrid v;
};

// Typed and left with Tab or Enter: a refused text keeps the caret in the cell, whose editor shows
// the cell's value again.
TEST_F(StringGridNumbers, TypedTextIsReadWithTheUsersMarksOrRefused)
{
    TQorItemsGrid &g = *v.grid;
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        for (const TypedCase &c : kCases) {
            SCOPED_TRACE(std::string(c.typed) + (key == Qt::Key_Tab ? " Tab" : " Enter"));
            g.SetCells(colAmount, 1, QStringLiteral("10"));
            sink.clear();
            g.EditCell(colAmount, 1);
            QLineEdit *editor = Editor();
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), QStringLiteral("10"));
            editor->selectAll();
            if (*c.typed)
                v.Type(QString::fromLatin1(c.typed));
            else
                v.Key(Qt::Key_Delete);
            ASSERT_EQ(editor->text(), QString::fromLatin1(c.typed)) << "the editor lets it be typed";
            v.Key(key);
            Check(c);
            if (!c.stored) {
                EXPECT_TRUE(g.EditMode()) << "the caret stays in the cell";
                EXPECT_EQ(g.Col(), int(colAmount));
                EXPECT_EQ(g.Row(), 1);
                EXPECT_EQ(Editor(), editor) << "its editor still open";
                EXPECT_EQ(editor->text(), QStringLiteral("10"));
                g.HideInplaceEdit();
            }
            EXPECT_EQ(sink.shown().size(), c.stored ? 0 : 1) << "said once";
        }
    }
}

// A number is given to its editor with the user's decimal mark, so that leaving it unchanged
// keeps it; an edit ended without a key (a click elsewhere) refuses as leaving by a key does.
TEST_F(StringGridNumbers, AStoredNumberIsEditedWithTheUsersMarkAndAnyLeavingRefuses)
{
    TQorItemsGrid &g = *v.grid;
    g.SetCells(colAmount, 1, QStringLiteral("1234.5"));
    g.EditCell(colAmount, 1);
    QLineEdit *editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("1234,5"));
    v.Key(Qt::Key_Tab);
    EXPECT_TRUE(sink.shown().empty());
    EXPECT_EQ(g.Cells(colAmount, 1), QStringLiteral("1234.5"));

    g.EditCell(colAmount, 1);
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("1,5,0"));
    g.HideInplaceEdit();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, refused("1,5,0"));
    EXPECT_EQ(g.Cells(colAmount, 1), QStringLiteral("1234.5"));
    EXPECT_FALSE(g.EditMode());
}

// Pasted with Ctrl+V on the cell: the same reading, the same refusal.
TEST_F(StringGridNumbers, PastedTextIsReadAsTypedTextIs)
{
    TQorItemsGrid &g = *v.grid;
    for (const TypedCase &c : kCases) {
        if (!*c.typed)
            continue;
        SCOPED_TRACE(c.typed);
        g.SetCells(colAmount, 1, QStringLiteral("10"));
        sink.clear();
        ASSERT_TRUE(g.FocusCell(colAmount, 1));
        g.setFocus();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.typed) + QStringLiteral("\r\nnext line"));
        v.Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(g.EditMode());
        v.Key(Qt::Key_Tab);
        Check(c);
        g.HideInplaceEdit();
    }
}

// A save takes the cell still being edited: a number is put into the cell (its handlers run),
// anything else is refused with the reason and the editor shows the cell's value again.
TEST_F(StringGridNumbers, ASaveTakesTheCellStillBeingEdited)
{
    TQorItemsGrid &g = *v.grid;
    int done = 0;
    g.OnEditCellDone = [&](int ACol, int) { done += ACol == colAmount; };
    for (const TypedCase &c : kCases) {
        SCOPED_TRACE(c.typed);
        g.SetCells(colAmount, 1, QStringLiteral("10"));
        sink.clear();
        done = 0;
        g.EditCell(colAmount, 1);
        QLineEdit *editor = Editor();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(g.TakePendingEdit(), c.stored != nullptr);
        Check(c);
        EXPECT_EQ(done, c.stored ? 1 : 0);
        EXPECT_EQ(g.EditMode(), !c.stored);
        if (!c.stored) {
            EXPECT_EQ(editor->text(), QStringLiteral("10"));
            EXPECT_TRUE(g.TakePendingEdit()) << "what the editor holds now is the cell's own value";
            EXPECT_EQ(g.Cells(colAmount, 1), QStringLiteral("10"));
        }
    }
    EXPECT_TRUE(g.TakePendingEdit()) << "nothing is being edited";
}

// A date cell holding a text that is no date refuses it at a save as leaving the cell does.
TEST_F(StringGridNumbers, ASaveRefusesADateCellsTextThatIsNoDate)
{
    TQorItemsGrid &g = *v.grid;
    g.SetCells(colExpiry, 1, QStringLiteral("31/12/2026"));
    ASSERT_TRUE(g.FocusCell(colExpiry, 1));
    TQorDateEdit *edit = v.dateLink.DateEdit();
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("31/02/2026"));
    EXPECT_FALSE(g.TakePendingEdit());
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("\"31/02/2026\" không phải là ngày hợp lệ."));
    EXPECT_EQ(g.Cells(colExpiry, 1), QStringLiteral("31/12/2026"));
    edit->setText(QStringLiteral("28/02/2026"));
    EXPECT_TRUE(g.TakePendingEdit());
    EXPECT_EQ(g.Cells(colExpiry, 1), QStringLiteral("28/02/2026"));
}

} // namespace
} // namespace controlstest
