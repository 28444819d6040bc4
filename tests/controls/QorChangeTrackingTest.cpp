/*
 * Checks how the input controls note that they were changed and pass this up to the form they
 * stand on, followed by the behaviour of the date box, the label placement and the memo. In the
 * tracking tests a DirtyFormDouble stands in for the form and records each report as a pair of
 * control and state, so a test changes a control and then reads both the control's own flag and
 * the form's list. Tests that depend on focus show a window and run the event loop before
 * checking, since focus changes need an active window. The date tests set the shared short date
 * format first, because the box reads and shows its text by it.
 */
#include "DirtyFormDouble.h"

#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditLabel.h"
#include "controls/QorLabelPosition.h"
#include "controls/QorMemo.h"
#include "controls/QorRadioGroup.h"
#include "controls/QorSpinEdit.h"
#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"
#include "util/QorFormat.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The first three fields are the conditions under which a change happens; reported tells whether
// the form should hear of it.
struct DirtyRuleCase
{
    bool allowDirtyForm;
    bool notDirty;
    bool reading;
    bool reported;
};

class DirtyRuleTest : public ::testing::TestWithParam<DirtyRuleCase>
{
};

// The control marks itself in every case; the conditions only decide whether the form is told.
TEST_P(DirtyRuleTest, ReportsToTheFormOnlyWhenNothingHoldsItBack)
{
    const DirtyRuleCase c = GetParam();
    DirtyFormDouble form;
    form.notDirty = c.notDirty;
    form.reading = c.reading;
    auto *box = new QWidget(&form); // the report passes through intermediate panels
    auto *edit = new TQorEdit(box);
    edit->SetAllowDirtyForm(c.allowDirtyForm);

    edit->setText(QStringLiteral("x"));

    EXPECT_TRUE(edit->IsDirty());
    // This check has to be fatal, since the lines below read the first report and would run past
    // the end of an empty list.
    ASSERT_EQ(form.reports.size(), c.reported ? 1 : 0);
    if (c.reported) {
        EXPECT_EQ(form.reports[0].first, edit);
        EXPECT_TRUE(form.reports[0].second);
    }
}

// The first row holds nothing back and is reported; each of the others switches one condition, so
// a failure points at the rule that broke.
INSTANTIATE_TEST_SUITE_P(Table, DirtyRuleTest,
                         ::testing::Values(DirtyRuleCase{true, false, false, true},
                                           DirtyRuleCase{false, false, false, false},
                                           DirtyRuleCase{true, true, false, false},
                                           DirtyRuleCase{true, false, true, false}));

TEST(ChangeTracking, ClearingOneControlReportsFalseAndAPlainParentGetsNothing)
{
    DirtyFormDouble form;
    auto *check = new TQorCheckBox(QStringLiteral("Ngừng"), &form);
    // Clearing is reported too, with false as the state, so a form can follow changes in both
    // directions.
    check->SetIsDirty(false);
    ASSERT_EQ(form.reports.size(), 1);
    EXPECT_FALSE(form.reports[0].second);

    QWidget plain;
    // No form stands above this box, so there is nobody to report to; it must still mark itself.
    auto *orphan = new TQorCheckBox(&plain);
    orphan->setChecked(true);
    EXPECT_TRUE(orphan->IsDirty());
}

// Edits are marked by any change of their value, whoever makes it. A combo box is marked only by
// the signal for a user's choice, so a program may select a row without making the form look
// changed.
TEST(ChangeTracking, ProgramChangesMarkEditsButNotComboBoxes)
{
    DirtyFormDouble form;
    auto *check = new TQorCheckBox(&form);
    auto *memo = new TQorMemo(&form);
    auto *spin = new TQorSpinEdit(&form);
    auto *radio = new TQorRadioGroup(&form);
    radio->SetItems({QStringLiteral("A"), QStringLiteral("B")});
    auto *combo = new TQorComboBox(&form);
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    combo->setCurrentIndex(1);

    check->setChecked(true);
    memo->setPlainText(QStringLiteral("ghi chú"));
    spin->setValue(5);
    radio->SetItemIndex(1);

    EXPECT_TRUE(check->IsDirty());
    EXPECT_TRUE(memo->IsDirty());
    EXPECT_TRUE(spin->IsDirty());
    EXPECT_TRUE(radio->IsDirty());
    EXPECT_EQ(radio->ItemIndex(), 1);
    EXPECT_FALSE(combo->IsDirty());

    emit combo->activated(0); // what a choice of the user sends
    EXPECT_TRUE(combo->IsDirty());
}

TEST(ChangeTracking, TypingInAnEditableComboBoxMarksIt)
{
    DirtyFormDouble form;
    auto *combo = new TQorComboBox(&form);
    combo->setEditable(true);
    combo->setEditable(true);   // the same edit again
    combo->setEditText(QStringLiteral("x"));   // a program change
    EXPECT_FALSE(combo->IsDirty());
    // The key goes to the inner line edit, which is where typing in an editable combo box lands; a
    // real key press counts as the user's edit, setEditText does not.
    QTest::keyClick(combo->lineEdit(), Qt::Key_A);
    EXPECT_TRUE(combo->IsDirty());
}

// 30/12/1899 is a real calendar day but stands for "no date" here, so it is treated like the empty
// text, a word, and 31 April, which does not exist.
TEST(DateEdit, TextsThatAreNoDateShowTheEmptyMask)
{
    FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    TQorDateEdit edit;
    for (const QString &text : {QStringLiteral("30/12/1899"), QString(), QStringLiteral("abc"),
                                QStringLiteral("31/04/2024")}) {
        SCOPED_TRACE(text.toStdString());
        edit.SetText(text);
        EXPECT_EQ(edit.Text(), edit.EmptyValue());
        EXPECT_TRUE(edit.IsEmpty());
    }
    edit.SetText(QStringLiteral("29/02/2024"));
    EXPECT_FALSE(edit.IsEmpty());
    EXPECT_EQ(edit.Value(), QDate(2024, 2, 29));
    edit.SetValue(TQorDateEdit::NullDate());
    EXPECT_TRUE(edit.IsEmpty());
}

TEST(DateEdit, LeavingWithAnInvalidDateShowsTheErrorOnceAndKeepsTheFocus)
{
    FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    // The sink records messages in place of showing them, so the error can be counted and its text
    // read.
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scoped(sink);
    QWidget window;
    auto *date = new TQorDateEdit(&window);
    auto *other = new QLineEdit(&window);
    date->move(0, 0);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int exits = 0;
    QObject::connect(date, &TQorDateEdit::Exit, [&] { ++exits; });

    date->setFocus();
    date->setText(QStringLiteral("31/04/2024"));
    // Reading the value of an impossible date throws; it does not quietly give the null date.
    EXPECT_THROW(date->Value(), qor::Error);
    other->setFocus();
    // Two rounds of events, so that work queued during the first is also done before the checks.
    QApplication::processEvents();
    QApplication::processEvents();

    // Exactly one message: moving the focus back to the box must not raise the error again. Exit
    // fires once even though the date was refused.
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("31/04/2024")));
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(date->hasFocus());

    // Left empty: the null date, and the exit still fires.
    date->SetText(QString());
    other->setFocus();
    QApplication::processEvents();
    // Both counts run on from above: still the one earlier message, and a second exit.
    EXPECT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(date->Value(), TQorDateEdit::NullDate());
}

TEST(LabelPosition, PlacesTheLabelByTheTable)
{
    const QRect memo(100, 50, 80, 40); // left 100, top 50, width 80, height 40
    const QSize label(30, 10);
    // W differs from the label's real width of 30 on purpose: it shows which positions use the
    // given width and which use the label's own size.
    const int W = 28;
    const int M = 4;
    struct Case
    {
        TLabelPosition position;
        QPoint expected;
    };
    // Left positions step back by W and the margin, 100 - 28 - 4 = 68, but lpLeftTopLeft only by
    // the margin, 96. Right positions start at 100 + 80 + 4 = 184 and those below at 50 + 40 + 4 =
    // 94. Centring uses the label's own size, 100 + (80 - 30) / 2 = 125.
    const Case cases[] = {
        {lpLeftTop, {100 - 28 - 4, 50}},       {lpLeftCenter, {68, 50 + 15}},
        {lpLeftBottom, {68, 50 + 40 - 10}},    {lpTopLeft, {100, 50 - 10 - 4}},
        {lpBottomLeft, {100, 94}},             {lpLeftTopLeft, {96, 50}},
        {lpTopCenter, {100 + 25, 36}},         {lpBottomCenter, {125, 94}},
        {lpRightTop, {184, 50}},               {lpRighBottom, {184, 80}},
        {lpTopRight, {100 + 80 - 30, 36}},     {lpBottomRight, {150, 94}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LabelTopLeft(c.position, memo, label, W, M), c.expected) << int(c.position);

    // A label wider than the control overhangs both sides equally; a taller one is centred too.
    EXPECT_EQ(LabelTopLeft(lpTopCenter, QRect(100, 50, 20, 40), QSize(60, 10), 58, 4).x(), 80);
    // The halved difference may be negative: 100 + (20 - 60) / 2 = 80 across, and 50 + (10 - 20) /
    // 2 = 45 down.
    EXPECT_EQ(LabelTopLeft(lpLeftCenter, QRect(100, 50, 80, 10), QSize(30, 20), 28, 4).y(), 45);
}

TEST(Memo, EnablingRestoresTheColourItHadBeforeItWasDisabled)
{
    TQorMemo memo;
    QPalette p = memo.palette();
    p.setColor(QPalette::Base, QColor(10, 20, 30));
    memo.setPalette(p);

    memo.setEnabled(false);
    // The grey is written into the palette's active group, replacing the memo's own colour there,
    // which is why that colour has to be remembered.
    EXPECT_EQ(memo.palette().color(QPalette::Active, QPalette::Base), QColor(192, 192, 192));
    // A new disabled colour set while the memo is disabled must not replace the remembered one, or
    // enabling would bring back the wrong colour.
    memo.SetDisabledColor(QColor(1, 2, 3));
    memo.setEnabled(true);
    EXPECT_EQ(memo.palette().color(QPalette::Active, QPalette::Base), QColor(10, 20, 30));
}

TEST(Memo, LabelFollowsTheMemo)
{
    QWidget parent;
    auto *memo = new TQorMemo(&parent);
    memo->setGeometry(100, 100, 200, 60);
    memo->SetLabelCaption(QStringLiteral("&Ghi chú"));
    QLabel *label = memo->EditLabel()->Label();
    ASSERT_NE(label, nullptr);
    // The buddy is what makes the "&" in the caption work: its shortcut moves the focus to the
    // memo.
    EXPECT_EQ(label->buddy(), memo);
    EXPECT_EQ(label->y(), 100);                  // lpLeftTop
    EXPECT_EQ(label->x() + label->width() <= 100, true);
    // A new position moves the label at once, without waiting for the memo to move or be resized.
    memo->EditLabel()->SetPosition(lpTopLeft);
    EXPECT_EQ(label->x(), 100);
    EXPECT_EQ(label->y(), 100 - label->height() - 4);
    memo->hide();
    EXPECT_TRUE(label->isHidden());
}

// Tab in a note goes on to the next box and Shift+Tab back, writing nothing into the note;
// Enter still breaks a line.
TEST(Memo, TabMovesOnAndWritesNoTab)
{
    QWidget form;
    auto *before = new QLineEdit(&form);
    auto *memo = new TQorMemo(&form);
    auto *after = new QLineEdit(&form);
    QWidget::setTabOrder(before, memo);
    QWidget::setTabOrder(memo, after);
    form.show();
    // QApplication::focusWidget() gives nothing while no window of the program is active, so the
    // form is made active first.
    QApplication::setActiveWindow(&form);
    memo->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(memo, QStringLiteral("Giao"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("sang"));
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    memo->setFocus();
    // Qt delivers Shift+Tab as its own key, Backtab, with the Shift modifier.
    QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    // The whole text is compared, so a tab character left by either key would show here, as would
    // a missing line break.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Giao\nsang"));
}

} // namespace
