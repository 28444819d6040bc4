// The lookup edit without a server: typing completes from the catalog list, the key-up delay fires
// once per pause on the program's clock, Esc goes back to the card of entry, barcode and input
// method input, the typed values and money formats, and completion from a list.
#include "LookupItems.h"

#include "controls/QorAutoComplete.h"
#include "controls/QorEdit.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageSink.h"
#include "util/QorFormat.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace controlstest {
namespace {

void leave(QWidget *AWidget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(AWidget, &out);
}

// A letter with marks comes as the keyboard's input method commits it.
void type(QWidget *AWidget, const QString &AKeys)
{
    for (QChar c : AKeys) {
        if (c == u'\b') {
            QTest::keyClick(AWidget, Qt::Key_Backspace);
        } else if (c.unicode() >= 0x80) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(AWidget, &commit);
        } else {
            QTest::keyClicks(AWidget, QString(c));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Key-up delay

struct KeyTiming
{
    qint64 at;    // ms on the clock when the keys are typed
    QString keys; // "\b" is Backspace
};

struct DelayCase
{
    const char *name;
    int delay;
    std::vector<KeyTiming> keys;
    std::vector<qint64> expectedFirings; // clock times at which OnKeyUpDelay fires
};

class KeyUpDelayTest : public ::testing::TestWithParam<DelayCase>
{
};

TEST_P(KeyUpDelayTest, FiresOncePerPauseWhenTheTextChanged)
{
    const DelayCase &c = GetParam();
    ui::ManualClock clock;
    ui::ScopedClock clockInUse(clock);
    TQorEdit edit;
    edit.SetKeyUpDelay(c.delay);
    std::vector<qint64> firings;
    edit.OnKeyUpDelay = [&](QObject *) { firings.push_back(clock.nowMs()); };

    auto advanceTo = [&](qint64 AMs) {
        while (clock.nowMs() < AMs) {
            clock.advance(1);
            QCoreApplication::processEvents(); // the event is posted, then handled
        }
    };
    for (const KeyTiming &k : c.keys) {
        advanceTo(k.at);
        type(&edit, k.keys);
    }
    advanceTo(c.keys.back().at + 2000);
    EXPECT_EQ(firings, c.expectedFirings) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Timings, KeyUpDelayTest,
    ::testing::Values(
        DelayCase{"three quick letters", 400, {{0, "a"}, {100, "b"}, {200, "c"}}, {600}},
        DelayCase{"two pauses", 400, {{0, "ab"}, {700, "c"}}, {400, 1100}},
        DelayCase{"a key just before the delay ends", 400, {{0, "a"}, {399, "b"}}, {799}},
        DelayCase{"typed and deleted back to the text of the last event", 400, {{0, "ab"}, {500, "c"}, {600, "\b"}}, {400}},
        DelayCase{"no delay set", 0, {{0, "abc"}, {1000, "d"}}, {}}),
    [](const auto &AInfo) { return std::to_string(AInfo.index); });

// ---------------------------------------------------------------------------------------------
// Typing search

class LookupEditTest : public ::testing::Test
{
protected:
    void SetUp() override { OpenOn(*edit.SQLLookup(), rows); }

    dac::DataSet rows = CardRows({{1, QStringLiteral("Abc"), QStringLiteral("A1")},
                                  {2, QStringLiteral("Abd"), QStringLiteral("A2")},
                                  {3, QStringLiteral("Ăn uống"), QStringLiteral("A3")},
                                  {4, QStringLiteral("Bánh mì"), QStringLiteral("B1")}});
    TQorEdit edit;
    QList<bool> found;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkInUse{sink};
};

TEST_F(LookupEditTest, TypingCompletesFromTheListAndRestartsWhenTheTypedTextChanges)
{
    edit.OnFound = [&](QObject *, bool AFound) { found.append(AFound); };
    type(&edit, QStringLiteral("a"));
    EXPECT_EQ(edit.text(), QStringLiteral("Abc"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("bc"));
    type(&edit, QStringLiteral("b"));
    EXPECT_EQ(edit.text(), QStringLiteral("Abc"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("c"));
    EXPECT_EQ(edit.CardDetails().ID, 1);
    type(&edit, QStringLiteral("d"));
    EXPECT_EQ(edit.text(), QStringLiteral("Abd"));
    const TQorCardDetails card = edit.CardDetails();
    EXPECT_EQ(card.ID, 2);
    EXPECT_EQ(card.NAME, QStringLiteral("Abd"));
    EXPECT_EQ(card.CODE, QStringLiteral("A2"));
    EXPECT_TRUE(card.Found);
    EXPECT_EQ(found.last(), true);

    // A text that matches nothing keeps what was typed and reports no card.
    edit.selectAll();
    type(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QStringLiteral("x"));
    EXPECT_FALSE(edit.CardDetails().Found);
    EXPECT_EQ(edit.CardDetails().ID, 0);
    EXPECT_EQ(found.last(), false);
}

TEST_F(LookupEditTest, OtherSearchTypesMatchTheEndOrAnyPartOfTheText)
{
    edit.SQLLookup()->SearchType = stRight;
    type(&edit, QStringLiteral("bd"));
    EXPECT_EQ(edit.text(), QStringLiteral("Abd"));
    EXPECT_EQ(edit.CardDetails().ID, 2);

    // Matching anywhere searches only when the edit is left, then shows the card found.
    edit.clear();
    edit.SQLLookup()->SearchType = stContains;
    type(&edit, QStringLiteral("n u"));
    EXPECT_EQ(edit.text(), QStringLiteral("n u"));
    leave(&edit);
    EXPECT_EQ(edit.text(), QStringLiteral("Ăn uống"));
    EXPECT_EQ(edit.CardDetails().ID, 3);
}

// The marks make the word: «bàn» (a table) completes to «Bàn gỗ» though «Bán lẻ» (to sell)
// stands first in the list, and a text typed without marks finds neither.
TEST(LookupEditMarks, TheMarksTypedChooseTheCard)
{
    dac::DataSet cards = CardRows({{1, QStringLiteral("Bán lẻ"), QStringLiteral("B1")},
                                   {2, QStringLiteral("Bàn gỗ"), QStringLiteral("B2")}});
    TQorEdit edit;
    OpenOn(*edit.SQLLookup(), cards);
    type(&edit, QStringLiteral("bàn"));
    EXPECT_EQ(edit.text(), QStringLiteral("Bàn gỗ"));
    EXPECT_EQ(edit.CardDetails().ID, 2);

    edit.clear();
    type(&edit, QStringLiteral("ban"));
    EXPECT_EQ(edit.text().toLower(), QStringLiteral("ban"));   // the first letter completed to «B»
    EXPECT_FALSE(edit.CardDetails().Found);

    // Anywhere in the name, left by Tab: "án" is «Bán lẻ», "àn" «Bàn gỗ».
    for (const auto &[typed, id] : {std::pair{QStringLiteral("àn"), 2}, std::pair{QStringLiteral("án"), 1}}) {
        edit.clear();
        edit.SQLLookup()->SearchType = stContains;
        type(&edit, typed);
        leave(&edit);
        EXPECT_EQ(edit.CardDetails().ID, id) << typed.toStdString();
    }
}

TEST_F(LookupEditTest, ANameFindsItsCardInAnyLetterCase)
{
    EXPECT_TRUE(edit.SQLLookup()->FindName(QStringLiteral("BÁNH MÌ"), true));
    EXPECT_EQ(edit.CardDetails().ID, 4);
    EXPECT_EQ(edit.text(), QStringLiteral("Bánh mì"));
    EXPECT_FALSE(edit.SQLLookup()->FindName(QStringLiteral("Bánh"), true));
    EXPECT_FALSE(edit.SQLLookup()->FindName(QString(), true));
}

TEST_F(LookupEditTest, AnInputMethodCommitSearchesAsTypedKeysDo)
{
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("Ă"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), QStringLiteral("Ăn uống"));
    EXPECT_EQ(edit.CardDetails().ID, 3);
}

TEST_F(LookupEditTest, EscGoesBackToTheCardTheEditHadWhenEntered)
{
    TQorCardDetails entered = edit.CardDetails();
    entered.ID = 4;
    entered.NAME = QStringLiteral("Bánh mì");
    entered.TextDisplay = QStringLiteral("Bánh mì");
    entered.Found = true;
    edit.SQLLookup()->CardDetails = entered;
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &in);
    edit.clear();
    type(&edit, QStringLiteral("ab"));
    ASSERT_EQ(edit.CardDetails().ID, 1);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.CardDetails().ID, 4);
    EXPECT_EQ(edit.CardDetails().NAME, QStringLiteral("Bánh mì"));
}

TEST_F(LookupEditTest, BarcodeInputSearchesOnlyAtEnterThenReportsTheKey)
{
    edit.SetUsedBarCode(true);
    QStringList steps;
    edit.OnFound = [&](QObject *, bool AFound) { steps << (AFound ? "found" : "not found"); };
    edit.OnKeyEnter = [&](QObject *) { steps << "enter"; };
    type(&edit, QStringLiteral("Ab"));
    EXPECT_EQ(edit.text(), QStringLiteral("Ab")); // no completion while the scanner types
    EXPECT_TRUE(steps.isEmpty());
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_GE(steps.size(), 2);
    EXPECT_EQ(steps.mid(0, 2), (QStringList{"found", "enter"}));
    EXPECT_EQ(edit.CardDetails().ID, 1);
}

TEST_F(LookupEditTest, LeavingAClearedEditClearsTheCard)
{
    type(&edit, QStringLiteral("b"));
    ASSERT_EQ(edit.CardDetails().ID, 4);
    edit.OnFound = [&](QObject *, bool AFound) { found.append(AFound); };
    edit.clear();
    leave(&edit);
    EXPECT_EQ(edit.CardDetails().ID, 0);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_FALSE(found.last());
}

TEST_F(LookupEditTest, AnUnmatchedTextGoesToTheCatalogListOnlyWhenOneIsGiven)
{
    edit.SQLLookup()->EnableCheck = true;
    edit.setText(QStringLiteral("Bánh ngọt"));
    leave(&edit); // no list to ask: the text stays as typed, nothing else happens
    EXPECT_EQ(edit.text(), QStringLiteral("Bánh ngọt"));
    EXPECT_TRUE(sink.shown().isEmpty());

    RecordingCardList list;
    list.choose = true;
    list.chosen.ID = 4;
    list.chosen.NAME = QStringLiteral("Bánh mì");
    list.chosen.TextDisplay = QStringLiteral("Bánh mì");
    edit.SQLLookup()->CardListForm = &list;
    leave(&edit);
    EXPECT_EQ(list.searches, QStringList{QStringLiteral("Bánh ngọt")});
    EXPECT_FALSE(list.multiSelect);
    // The list is offered the lookup's rows: its SQL is for its own query.
    EXPECT_TRUE(list.provided);
    EXPECT_EQ(list.listData.RecordCount(), 4);
    EXPECT_EQ(edit.text(), QStringLiteral("Bánh mì"));
    EXPECT_EQ(edit.CardDetails().ID, 4);
    edit.SQLLookup()->CardListForm = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Values and money

class FormatScope
{
public:
    FormatScope() : FSaved(FormatSettings()) {}
    ~FormatScope() { FormatSettings() = FSaved; }

private:
    TQorFormatSettings FSaved;
};

TEST(LookupEditValues, MoneyEditsPlaceTheCurrencyAsTheSettingsSay)
{
    FormatScope formats;
    struct Case
    {
        QString symbol;
        int format;
        QString prefix;
        QString suffix;
    };
    const Case cases[] = {
        {QStringLiteral("đ"), 0, QStringLiteral("đ"), QString()},
        {QStringLiteral("đ"), 1, QString(), QStringLiteral("đ")},
        {QStringLiteral("đ"), 2, QStringLiteral("đ "), QString()},
        {QStringLiteral("đ"), 3, QString(), QStringLiteral(" đ")},
        {QString(), 3, QString(), QString()}, // the settings show no currency
    };
    for (const Case &c : cases) {
        FormatSettings().CurrencyString = c.symbol;
        FormatSettings().CurrencyFormat = c.format;
        FormatSettings().CurrencyDecimals = 0;
        TQorEdit edit;
        edit.SetEditType(etMoney);
        EXPECT_EQ(edit.Prefix(), c.prefix) << c.format;
        EXPECT_EQ(edit.Suffix(), c.suffix) << c.format;
        EXPECT_EQ(edit.Precision(), 0);
        EXPECT_TRUE(edit.alignment() & Qt::AlignRight);
    }
}

TEST(LookupEditValues, ValuesHaveTheKindOfTheEditAndParenthesesAreNegative)
{
    FormatScope formats;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    TQorEdit edit;
    edit.SetEditType(etFloat);
    edit.setText(QStringLiteral("(1.500,25)"));
    EXPECT_DOUBLE_EQ(edit.FloatValue(), -1500.25);
    EXPECT_EQ(edit.Value().typeId(), QMetaType::Double);
    edit.SetEditType(etNumeric);
    edit.setText(QStringLiteral("(250)"));
    EXPECT_EQ(edit.IntValue(), -250);
    EXPECT_EQ(edit.Value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(edit.Value().toLongLong(), -250);
    edit.SetEditType(etString);
    edit.setText(QStringLiteral("Hà Nội"));
    EXPECT_EQ(edit.Value().typeId(), QMetaType::QString);
    edit.SetEditType(etFloat);
    edit.SetPrecision(2);
    edit.SetFloatValue(1234567.5);
    EXPECT_EQ(edit.text(), QStringLiteral("1.234.567,50"));
}

TEST(LookupEditAutoComplete, NothingIsMadeUntilItIsSwitchedOnThenItCompletesFromItsList)
{
    TQorEdit edit;
    EXPECT_FALSE(edit.AutoComplete()->HasCreatedAC());
    EXPECT_EQ(edit.completer(), nullptr);
    edit.AutoComplete()->SetItems({QStringLiteral("Hà Nội"), QStringLiteral("Hải Phòng"), QStringLiteral("Huế")});
    edit.AutoComplete()->SetEnabled(true);
    ASSERT_NE(edit.completer(), nullptr);
    edit.completer()->setCompletionPrefix(QStringLiteral("hả"));
    EXPECT_EQ(edit.completer()->currentCompletion(), QStringLiteral("Hải Phòng"));
    edit.AutoComplete()->SetEnabled(false);
    EXPECT_EQ(edit.completer(), nullptr);
}

// The list of completions open under the edit: a click on a button beside it closes the list and
// presses the button, as the user meant.
TEST(LookupEditAutoComplete, AClickBesideTheOpenListStillReachesItsButton)
{
    QWidget form;
    form.resize(400, 300);
    auto *edit = new TQorEdit(&form);
    edit->setGeometry(10, 10, 200, 24);
    auto *button = new QPushButton(QStringLiteral("Sao lưu"), &form);
    button->setGeometry(250, 250, 120, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    edit->AutoComplete()->SetItems({QStringLiteral("/srv/backup/a.qrd"), QStringLiteral("/srv/backup/b.qrd")});
    edit->AutoComplete()->SetEnabled(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("/srv"));
    ASSERT_TRUE(edit->completer()->popup()->isVisible());
    // While the list is open the window system hands it every click, this one outside it; the
    // release that follows goes to the form.
    QWidget *popup = edit->completer()->popup();
    const QPoint onButton = button->mapToGlobal(button->rect().center());
    QTest::mousePress(popup->window()->windowHandle(), Qt::LeftButton, {}, popup->window()->mapFromGlobal(onButton));
    EXPECT_FALSE(popup->isVisible());
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, form.mapFromGlobal(onButton));
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace controlstest
