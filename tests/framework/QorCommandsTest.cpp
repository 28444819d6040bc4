/*
 * Tests the two button bars and the card commands behind them, with no database. A click passes
 * from a bar through its OnClickButton hook to the attached card, which checks the right the
 * command needs and then calls the handler assigned to it; a menu item may take the command's
 * place. Refused commands and errors caught on the way end as messages, which the fixture's
 * recording sink collects so that a test can count them. The remaining tests compare positions and
 * sizes in pixels after a resize, so a change to a bar's border or margins changes the expected
 * numbers.
 */
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorTransCard.h"
#include "framework/QorTransaction.h"
#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so recorded messages do not carry over. The
// scoped member refers to sink and must stay declared after it: members are destroyed in reverse
// order, so the scope ends while the sink still exists.
class CommandsTest : public ::testing::Test
{
protected:
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scoped{sink};
};

struct RightCase
{
    TQorCardButtonType command;
    bool TQorRightDetails::*right; // null: none needed
};

TEST_F(CommandsTest, EachCommandChecksItsRightUnlessRightsAreNotChecked)
{
    const RightCase cases[] = {
        {cbtNew, &TQorRightDetails::INSERT},   {cbtNewEasy, &TQorRightDetails::INSERT},
        {cbtEdit, &TQorRightDetails::VIEW},    {cbtDelete, &TQorRightDetails::DELETE},
        {cbtPrint, &TQorRightDetails::PRINT},  {cbtSendTo, &TQorRightDetails::PRINT},
        {cbtSelect, nullptr},                  {cbtCancel, nullptr},
        {cbtRefresh, nullptr},                 {cbtCommands, nullptr},
        {cbtHelp, nullptr},                    {cbtOptions, nullptr},
    };
    for (const RightCase &c : cases) {
        for (int variant = 0; variant < 3; ++variant) { // 0 right missing, 1 granted, 2 not checked
            SCOPED_TRACE(::testing::Message() << "command " << c.command << " variant " << variant);
            sink.clear();
            // A new card for each pass starts with its rights not granted, which variant 0 relies
            // on to see the command refused.
            TQorTransCard card;
            // The null test comes first because applying a null member pointer is undefined
            // behaviour. Commands without a right therefore run the same way in all three
            // variants.
            if (variant == 1 && c.right)
                card.CardDetails.RightDetails.*c.right = true;
            card.CardDetails.RightDetails.NotCheckRights = variant == 2;
            int fired = 0;
            const TOnClickButton count = [&](QObject *sender, bool &) {
                EXPECT_EQ(sender, &card);
                ++fired;
            };
            card.OnNew = card.OnNewEasy = card.OnEdit = card.OnPrint = card.OnSendTo = card.OnSelect = count;
            card.OnCancel = card.OnRefresh = card.OnCommands = card.OnHelp = card.OnOptions = count;
            // The delete handler has one more bool than the others, through which it reports its
            // result, so it cannot share the common lambda.
            card.OnDelete = [&](QObject *, bool &, bool &) { ++fired; };
            card.DoCommand(c.command);
            // For cbtDelete, variant 0 gives false, so no handler runs and one message is shown;
            // variants 1 and 2 give true, so one handler runs and nothing is shown. cbtHelp has no
            // right and is allowed even in variant 0.
            const bool allowed = !c.right || variant > 0;
            EXPECT_EQ(fired, allowed ? 1 : 0);
            EXPECT_EQ(sink.shown().size(), allowed ? 0 : 1);
        }
    }
}

TEST_F(CommandsTest, DeleteAnswersWhatTheHandlerSaid)
{
    TQorTransCard card;
    card.CardDetails.RightDetails.DELETE = true;
    EXPECT_FALSE(card.DoDelete()); // no handler: false, no message
    EXPECT_TRUE(sink.shown().isEmpty());
    card.OnDelete = [](QObject *, bool &, bool &deleted) { deleted = true; };
    EXPECT_TRUE(card.DoDelete());
    // The handler is still assigned and would answer true, so the false below comes from the
    // missing right alone.
    card.CardDetails.RightDetails.DELETE = false;
    EXPECT_FALSE(card.DoDelete());
}

// A type of its own lets the next test tell an error passed on unchanged from one rethrown as the
// plain base class.
struct DerivedError : qor::Error
{
    using qor::Error::Error;
};

TEST_F(CommandsTest, HandlerErrorsReachTheCallerAsPlainErrorsExceptSendTo)
{
    TQorTransaction trans;
    trans.CardDetails.RightDetails.NotCheckRights = true;
    const TOnClickButton fail = [](QObject *, bool &) { throw DerivedError(QStringLiteral("hỏng")); };
    trans.OnRefresh = trans.OnSendTo = trans.OnJournal = fail;
    // EXPECT_THROW with qor::Error would also accept the derived type, so the catches are written
    // out. The derived one must come first, or the base catch would take both.
    try {
        trans.DoRefresh();
        FAIL();
    } catch (const DerivedError &) {
        FAIL() << "not wrapped";
    } catch (const qor::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("hỏng"));
    }
    // These two let the handler's own exception through with its type intact, unlike DoRefresh
    // above.
    EXPECT_THROW(trans.DoSendTo(), DerivedError);
    EXPECT_THROW(trans.DoJournal(), DerivedError);
    EXPECT_EQ(trans.TransType, ttUnknown);
}

TEST_F(CommandsTest, TheCommandBarDispatchesClicks)
{
    TQorCardButtons bar;
    TQorTransCard card;
    card.CardDetails.RightDetails.NotCheckRights = true;
    bar.SetTransCard(&card);
    QStringList calls;
    card.OnPrint = [&](QObject *, bool &) { calls << QStringLiteral("DoPrint"); };
    card.OnRefresh = [&](QObject *, bool &) { calls << QStringLiteral("DoRefresh"); };
    bar.SetVisibleButtons({cbtRefresh, cbtPrint});

    // Print runs the enabled default item of its menu instead of its command; without an enabled
    // default item, its command. SetPopupDefault makes the item the button's own click, whose tag
    // the button takes.
    QMenu menu;
    QAction *other = menu.addAction(QStringLiteral("In mã vạch DM hàng"));
    QAction *item = menu.addAction(QStringLiteral("In phiếu"));
    // The tag is what SetPopupDefault later copies to the button, where it is read back as 42.
    item->setProperty("tag", 42);
    QObject::connect(other, &QAction::triggered, [&] { calls << QStringLiteral("other"); });
    QObject::connect(item, &QAction::triggered, [&] { calls << QStringLiteral("item"); });
    bar.SetButtonMenu(cbtPrint, &menu);
    bar.ClickButton(cbtPrint);
    EXPECT_EQ(calls, QStringList{QStringLiteral("DoPrint")});   // no default item
    calls.clear();
    menu.setDefaultAction(item);
    bar.ClickButton(cbtPrint);
    EXPECT_EQ(calls, QStringList{QStringLiteral("item")});
    calls.clear();
    item->setEnabled(false);
    bar.ClickButton(cbtPrint);
    EXPECT_EQ(calls, QStringList{QStringLiteral("DoPrint")});   // the default item is disabled
    calls.clear();
    item->setEnabled(true);
    bar.SetPopupDefault();
    bar.ClickButton(cbtPrint);
    EXPECT_EQ(calls, QStringList{QStringLiteral("item")});
    EXPECT_EQ(bar.Button(cbtPrint)->property("tag").toInt(), 42);
    // The calls are not cleared here, so the single entry below is the one from the click before;
    // a second entry would mean that the disabled item ran.
    item->setEnabled(false);
    bar.ClickButton(cbtPrint);
    EXPECT_EQ(calls, QStringList{QStringLiteral("item")});   // a disabled item does nothing

    // A handler that clears the default stops the command; a disabled button does nothing.
    calls.clear();
    bar.OnClickButton = [&](QObject *, int type, bool &isDefault) {
        calls << QStringLiteral("click %1").arg(type);
        isDefault = false;
    };
    // Only the hook's entry is expected. Had the card's command run too, DoRefresh would follow it
    // in the list.
    bar.ClickButton(cbtRefresh);
    EXPECT_EQ(calls, QStringList{QStringLiteral("click 4")});
    calls.clear();
    // An empty set disables the buttons. The hook is still assigned, so an empty list shows that
    // the click did not get even that far.
    bar.SetEnabledButtons({});
    bar.ClickButton(cbtRefresh);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(CommandsTest, TheCommandBarLaysItsButtonsOutSharingOneBorder)
{
    // Sizes follow resize events, which a shown bar gets at once.
    TQorCardButtons bar;
    bar.show();
    bar.SetVisibleButtons({cbtNew, cbtEdit, cbtHelp});
    bar.resize(301, 60);
    // Neighbours overlap by one pixel, so three buttons fill 301 as 3 * 101 - 2, and they start at
    // 0, 100 and 200.
    EXPECT_EQ(bar.ButtonWidth(), 101);
    EXPECT_EQ(bar.Button(cbtNew)->geometry(), QRect(0, 0, 101, 60));
    EXPECT_EQ(bar.Button(cbtEdit)->x(), 100);
    EXPECT_EQ(bar.Button(cbtHelp)->x(), 200);
    // A button that is not shown is parked outside the bar, ten pixels beyond its own width: x is
    // -111 here.
    EXPECT_EQ(bar.Button(cbtDelete)->x(), -(101 + 10));

    // No button shown counts as one.
    bar.SetVisibleButtons({});
    bar.resize(120, 60);
    EXPECT_EQ(bar.ButtonWidth(), 120);

    TQorCardButtons column;
    column.show();
    column.SetOrientation(blVertical);
    column.resize(80, 301);
    column.SetVisibleButtons({cbtNew, cbtEdit, cbtHelp});
    // Changing the set of buttons can change the size of the bar itself, so the size is given
    // again before measuring.
    column.resize(80, 301);
    EXPECT_EQ(column.ButtonHeight(), 101);
    EXPECT_EQ(column.Button(cbtHelp)->y(), 200);
}

// A list shows one more button before it is first shown: the buttons keep the size the bar was
// given, whole across the bar, and the bar grows by one button.
TEST_F(CommandsTest, AnotherButtonShownKeepsTheButtonSizeAndGrowsTheBar)
{
    TQorCardButtons bar;
    bar.SetVisibleButtons({cbtNew, cbtEdit, cbtRefresh, cbtOptions, cbtHelp});
    // Five buttons of 86 sharing borders need 5 * 85 + 1 = 426 pixels. With the sixth the bar must
    // grow to 511, and the last button starts at 425.
    bar.resize(5 * (86 - 1) + 1, 40);
    bar.SetVisibleButtons({cbtNew, cbtEdit, cbtDelete, cbtRefresh, cbtOptions, cbtHelp});
    bar.show();
    EXPECT_EQ(bar.ButtonWidth(), 86);
    EXPECT_EQ(bar.ButtonHeight(), 40);
    EXPECT_EQ(bar.width(), 6 * (86 - 1) + 1);
    EXPECT_EQ(bar.Button(cbtHelp)->geometry(), QRect(5 * 85, 0, 86, 40));
}

TEST_F(CommandsTest, TheRecordBarPlacesAndDispatches)
{
    TQorCardRecord bar;
    bar.show();
    bar.resize(90, 60);
    EXPECT_EQ(bar.RecordButton()->geometry(), QRect(0, 0, 90, 25));
    // With both buttons shown, Close sits one pixel above the bottom edge: 60 - 25 - 1 = 34.
    EXPECT_EQ(bar.CloseButton()->y(), 60 - 25 - 1);
    bar.SetVisibleButtons({TQorCardRecord::cbtSelect});
    bar.resize(90, 60);
    // A lone button is centred with integer division: 35 / 2 - 1 = 16. Close is parked above the
    // bar at -35.
    EXPECT_EQ(bar.RecordButton()->y(), (60 - 25) / 2 - 1);
    EXPECT_EQ(bar.CloseButton()->y(), -(25 + 10));

    EXPECT_EQ(bar.RecordButton()->text(), QStringLiteral("&Chọn"));
    EXPECT_EQ(bar.CloseButton()->text(), QStringLiteral("Đóng"));

    TQorTransCard card;
    bar.SetTransCard(&card);
    QList<int> types;
    bar.OnClickButton = [&](QObject *, int type, bool &) { types << type; };
    // The error must not leave ClickButton: the bar turns it into the one message counted below.
    // Select has no handler on the card and adds none.
    card.OnCancel = [](QObject *, bool &) { throw qor::Error(QStringLiteral("không đóng được")); };
    bar.ClickButton(TQorCardRecord::cbtSelect);
    bar.ClickButton(TQorCardRecord::cbtCancel);
    EXPECT_EQ(types, (QList<int>{10, 11}));
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().flags, 0x4010u);
}

} // namespace

TEST_F(CommandsTest, RightClickOnASplitButtonPopsUpItsMenu)
{
    TQorCardButtons bar;
    bar.SetVisibleButtons({cbtPrint, cbtOptions});
    QMenu printMenu, optionsMenu;
    printMenu.addAction(QStringLiteral("In phiếu"));
    optionsMenu.addAction(QStringLiteral("Tùy chọn 1"));
    bar.SetButtonMenu(cbtPrint, &printMenu);
    bar.SetDropDownMenu(&optionsMenu);
    bar.show();
    // The release alone is sent, with no press before it, because the menu opens on the release.
    QTest::mouseRelease(bar.Button(cbtPrint), Qt::RightButton);
    EXPECT_TRUE(printMenu.isVisible());
    // An open popup takes mouse input, so it is closed before the next button is tried.
    printMenu.hide();
    // The Options drop-down is not a right-click menu.
    EXPECT_EQ(bar.ButtonMenu(cbtOptions), &optionsMenu);
    QTest::mouseRelease(bar.Button(cbtOptions), Qt::RightButton);
    EXPECT_FALSE(optionsMenu.isVisible());
}
