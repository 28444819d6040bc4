// Typed and pasted text kept within the width of the column the control is saved to.
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "controls/QorTextLimit.h"

#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

TEST(QorTextLimitTest, EditsAndDropDownsTakeNoMoreThanTheColumnHolds)
{
    TQorEdit edit;
    LimitTextToWidth(&edit, 5);
    QTest::keyClicks(&edit, QStringLiteral("Ha Noi 36"));
    EXPECT_EQ(edit.text(), QStringLiteral("Ha No"));

    TQorComboBox combo;
    combo.setEditable(true);
    LimitTextToWidth(&combo, 3);
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("KHO01"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("KHO"));

    LimitTextToWidth(&edit, 0);
    edit.setText(QString(400, u'a'));
    EXPECT_EQ(edit.text().size(), 400) << "a width of 0 lifts the limit";
}

TEST(QorTextLimitTest, AMemoKeepsWhatFitsAndDropsWhatCameLast)
{
    TQorMemo memo;
    LimitTextToWidth(&memo, 10);
    QTest::keyClicks(memo.viewport(), QStringLiteral("Ghi chu dai hon muoi ky tu"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Ghi chu da"));

    // Pasted in the middle (Vietnamese as an input method commits it): the pasted text is what
    // does not fit, the rest stays.
    memo.setPlainText(QStringLiteral("0123456789"));
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(4);
    memo.setTextCursor(cursor);
    memo.insertPlainText(QStringLiteral("Ấn"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("0123456789"));

    // Text set by the program loses its end; a memo already dirty stays so, a clean one is
    // marked once for the change.
    memo.SetIsDirty(false);
    memo.setPlainText(QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_TRUE(memo.IsDirty());

    // A narrower width cuts what is there already.
    memo.SetMaxLength(4);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("ABCD"));
}

} // namespace
