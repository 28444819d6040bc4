// The lookup combo: a choice is resolved at once, typed text that names no item clears the card,
// fixed items are chosen by their text, Esc goes back to the card of entry, the closed combo
// leaves its choice alone on the movement keys, and a read-only combo resolves nothing on exit.
#include "LookupItems.h"

#include "controls/QorComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace controlstest {
namespace {

// Every test starts with a new combo that has taken its list from `rows`. `found` keeps the
// OnFound reports in order, so a test can tell no report from a report of false.
class LookupComboTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // OnFound is set only after the list is open, so nothing reported while it fills can land
        // in `found`.
        OpenOn(*combo.SQLLookup(), rows);
        combo.OnFound = [&](QObject *, bool AFound) { found.append(AFound); };
    }
    void enter()
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&combo, &in);
    }
    void leave()
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&combo, &out);
    }

    // Declared ahead of the combo, so the rows outlive it. The IDs 3, 5 and 8 differ from the
    // positions 0, 1 and 2, so mixing up an index and an ID shows at once.
    dac::DataSet rows = CardRows({{3, QStringLiteral("Kho chính"), QStringLiteral("K01")},
                                  {5, QStringLiteral("Kho phụ"), QStringLiteral("K02")},
                                  {8, QStringLiteral("Quầy bán lẻ"), QStringLiteral("Q01")}});
    TQorComboBox combo;
    QList<bool> found;
};

TEST_F(LookupComboTest, TheListHoldsTheCardsAndChoosesNothingUntilTheUserDoes)
{
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Kho phụ"));
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_FALSE(combo.IsDirty());
}

TEST_F(LookupComboTest, PickingAnItemResolvesItsCardAtOnce)
{
    emit combo.activated(1); // as the drop-down list reports a click
    ASSERT_EQ(found, QList<bool>{true});
    const TQorCardDetails card = combo.CardDetails();
    EXPECT_EQ(card.ID, 5);
    EXPECT_EQ(card.CODE, QStringLiteral("K02"));
    EXPECT_EQ(card.NAME, QStringLiteral("Kho phụ"));
    EXPECT_EQ(card.TextDisplay, QStringLiteral("Kho phụ"));
    EXPECT_TRUE(combo.IsDirty());
}

TEST_F(LookupComboTest, TypedTextThatNamesNoItemClearsTheCardBeforeLeaving)
{
    // A QComboBox has a line edit only while it is editable; before this call lineEdit() is null.
    combo.setEditable(true);
    emit combo.activated(0);
    ASSERT_EQ(combo.CardDetails().ID, 3);
    found.clear();
    combo.lineEdit()->selectAll();
    // The first key replaces the selected text. "Kho xa" begins like two of the items, so only the
    // last report is checked, whatever the earlier keys reported.
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("Kho xa"));
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.CardDetails().ID, 0);
    EXPECT_FALSE(combo.CardDetails().Found);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_FALSE(found.last());
    EXPECT_EQ(combo.currentText(), QStringLiteral("Kho xa")); // the typed text stays
}

TEST_F(LookupComboTest, EscGoesBackToTheCardOfEntryAndMovementKeysLeaveAClosedCombo)
{
    emit combo.activated(0);
    // Focus comes in after the first pick, which makes card 3 the one Esc returns to; the pick of
    // card 8 is what gets undone.
    enter();
    emit combo.activated(2);
    ASSERT_EQ(combo.CardDetails().ID, 8);
    // Item 2 is the last one, so Up and Home are the keys that would show an unwanted move.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(&combo, key);
    EXPECT_EQ(combo.ItemIndex(), 2);
    QTest::keyClick(&combo, Qt::Key_Escape);
    EXPECT_EQ(combo.CardDetails().ID, 3);
}

TEST_F(LookupComboTest, AReadOnlyComboResolvesNothingButStillReportsLeaving)
{
    emit combo.activated(1);
    enter();
    combo.SetReadOnly(true);
    // Now no item is chosen while the card is still 5. Resolving again on exit would lose that
    // card, which the last check would catch.
    combo.setCurrentIndex(-1);
    int exits = 0;
    combo.OnExit = [&](QObject *) { ++exits; };
    found.clear();
    leave();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(combo.CardDetails().ID, 5);
}

TEST(LookupComboFixedItems, TextChoosesTheItemOfThatTextInAnyCase)
{
    TQorComboBox combo;
    combo.addItems({QStringLiteral("Tiền mặt"), QStringLiteral("CHUYỂN KHOẢN")});
    // The item is in capitals, so the match has to fold the accented letters too, not just the
    // ASCII ones.
    combo.SetText(QStringLiteral("chuyển khoản"));
    EXPECT_EQ(combo.ItemIndex(), 1);
    combo.Clear();
    EXPECT_EQ(combo.count(), 0);
}

} // namespace
} // namespace controlstest
