// The lookup edit with button on a form over a live goods catalog made from the template: typing
// drops the search list down (once per burst of keys), barcode mode never does, Esc and leaving put
// back input that found nothing, Enter passes only on a match, the arrow keys work the list while
// the caret stays in the edit, input-method commits search as keys do, and an edit destroyed with
// its list open leaves nothing behind. Then what leaving the edit resolves, multi-select texts and
// the key-up delay, and Enter over a few thousand cards taking the row of the whole text typed
// however little of it the list has searched yet. Time runs on a hand-moved clock.
#include "CatalogDatabase.h"
#include "ListScreenshot.h"
#include "LookupItems.h"
#include "UserScope.h"

#include "controls/QorEditBtn.h"
#include "controls/QorListBoxSeach.h"
#include "controls/QorSearchHook.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageSink.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace controlstest {
namespace {

class EditBtnTest : public CatalogDatabase
{
public:
    static void SetUpTestSuite()
    {
        CatalogDatabase::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblinventory (CODE, NAME, INACTIVE) VALUES "
                            "('HQV101', 'Bánh mì Sài Gòn', 0), ('HQV102', 'Bánh chưng', 0), ('HQV201', 'Cà phê sữa', 0), "
                            "('HQV202', 'Trà đá', 0), ('HQV301', 'Nước cam', 1)"));
    }
    static qint64 IdOf(const QString &ACode)
    {
        return Scalar(QStringLiteral("SELECT ID FROM tblinventory WHERE CODE = '%1'").arg(ACode)).toLongLong();
    }

protected:
    void SetUp() override
    {
        UserScope::User(tvtAll, false);
        form.resize(460, 110);
        auto *label = new QLabel(QStringLiteral("Hàng hóa:"), &form);
        label->setGeometry(16, 20, 80, 24);
        MakeEdit();
        other = new QLineEdit(&form);
        other->setGeometry(100, 60, 300, 24);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::setActiveWindow(&form);
        Enter(QString());
    }

    // A goods edit whose list has never been shown, in place of the one before.
    void MakeEdit()
    {
        delete edit;
        edit = new TQorEditBtn(&form);
        edit->setGeometry(100, 20, 300, 24);
        edit->show();
        TQorSQLLookup &lookup = *edit->SQLLookup();
        lookup.SetConnection(&Cnn());
        lookup.SetCardType(ctInventory);
        lookup.SetEnableSQLLookup(true);
    }

    // Gives the edit the focus with AText in it.
    void Enter(const QString &AText)
    {
        other->setFocus();
        QCoreApplication::processEvents();
        edit->setText(AText);
        edit->setFocus();
        QCoreApplication::processEvents();
        edit->selectAll();
    }
    void Leave()
    {
        other->setFocus();
        QCoreApplication::processEvents();
    }

    void Advance(int AMs)
    {
        for (int i = 0; i < AMs; ++i) {
            clock.advance(1);
            QCoreApplication::processEvents();
        }
    }
    // The typing pause, the search and its last refresh.
    void Settle()
    {
        Advance(700);
        TfrmQorListBoxSeach *l = list();
        QElapsedTimer waited;
        waited.start();
        while (l && waited.elapsed() < 20000) {
            Advance(2);
            if (l->Data().Engine().Complete() && l->Model()->rowCount() == l->Data().ListRows().Count())
                break;
        }
        Advance(5);
    }
    TfrmQorListBoxSeach *list() const { return edit->SearchWindow()->ListBoxSeach(); }
    bool Showing() const { return edit->SearchWindow()->Showing(); }
    QStringList ShownCodes() const
    {
        QStringList codes;
        for (int node = 0; node < list()->Model()->rowCount(); ++node)
            codes.append(list()->Model()->NodeText(node, 1));
        return codes;
    }
    // Types the first key, then counts what the list does for the rest of the keys.
    void TypeCounting(const QString &AKeys)
    {
        QTest::keyClicks(edit, AKeys.left(1));
        ASSERT_NE(list(), nullptr);
        list()->OnListShow = [this] { ++shows; };
        list()->OnKeyUpDelay = [this] { ++searches; };
        QTest::keyClicks(edit, AKeys.mid(1));
    }

    UserScope user;
    ui::ManualClock clock;
    ui::ScopedClock clockInUse{clock};
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scopedSink{sink};
    QWidget form;
    TQorEditBtn *edit = nullptr;
    QLineEdit *other = nullptr;
    int shows = 0;
    int searches = 0;
};

// A catalog with no card yet, in a required edit: typing finds nothing to drop the list down
// with, yet Enter, a double-click and Ctrl+J drop the search list down (Enter never reaches the
// form's own Enter), F4 opens the catalog list and Ctrl+F3 a new card named as typed.
TEST_F(EditBtnTest, AnEmptyCatalogStillOpensItsListsAndANewCardNamedAsTyped)
{
    UserScope::Administrator();
    struct Cards : TQorCardDetailsLauncher
    {
        QStringList names;
        TQorCardDetails saved;
        void SetOwningLookup(TQorSQLLookup *) override {}
        bool OpenCard(TQorSQLLookup *, TQorConnection *, dac::DataSet *, const TQorCardDetails &, bool AIsEdit,
                      QWidget *) override
        {
            names.append(AIsEdit ? QStringLiteral("(edit)") : NewCardName);
            return false;
        }
        const TQorCardDetails &SavedCardDetails() const override { return saved; }
    } cards;
    struct List : TQorCardListLauncher
    {
        int runs = 0;
        TQorCardDetails chosen;
        void GetParams(TQorSQLLookup *, const TQorCardDetails &, TQorConnection *) override {}
        bool Execute(QWidget *, const QString &, const TProvideListData &, bool) override
        {
            ++runs;
            return false;
        }
        const TQorCardDetails &CardDetails() const override { return chosen; }
        int CountSaved() const override { return 0; }
    } catalog;
    TQorSQLLookup &lookup = *edit->SQLLookup();
    lookup.SetSQL(QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from tblinventory where ID < 0"));
    lookup.SetEnableSQLLookup(true);
    lookup.CardDetailsForm = &cards;
    lookup.CardListForm = &catalog;
    edit->SetAllowEmpty(false);
    // The form's own keys (a card saves on Enter, a voucher goes to its lines on Ctrl+F3) wait
    // while the edit takes them.
    int formKeys = 0;
    for (const QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_F3)}) {
        auto *action = new QAction(&form);
        action->setShortcut(key);
        form.addAction(action);
        QObject::connect(action, &QAction::triggered, [&] { ++formKeys; });
    }
    auto closeList = [&] {
        QTest::keyClick(edit, Qt::Key_Escape);
        Advance(100);
        ASSERT_FALSE(Showing());
    };

    QTest::keyClick(edit, Qt::Key_Return);
    Advance(100);
    EXPECT_TRUE(Showing());
    closeList();
    QTest::mouseDClick(edit, Qt::LeftButton);
    Advance(100);
    EXPECT_TRUE(Showing());
    closeList();
    QTest::keyClick(edit, Qt::Key_J, Qt::ControlModifier);
    Advance(100);
    EXPECT_TRUE(Showing());
    closeList();

    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_EQ(catalog.runs, 1);
    edit->setText(QStringLiteral("Gạo nếp"));
    QTest::keyClick(edit, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(cards.names, QStringList{QStringLiteral("Gạo nếp")});
    EXPECT_EQ(formKeys, 0);
}

// The list is where it belongs, under the edit, from the moment it first shows: a window manager
// keeps a window where it was mapped, and a list placed only after it showed stayed at the
// screen's top-left corner.
TEST_F(EditBtnTest, TheListIsUnderTheEditWhenItFirstShows)
{
    struct ShownAt : QObject
    {
        QPoint at{-1, -1};
        bool eventFilter(QObject *AWatched, QEvent *AEvent) override
        {
            if (AEvent->type() == QEvent::Show && at == QPoint(-1, -1))
                at = static_cast<QWidget *>(AWatched)->pos();
            return false;
        }
    } shown;
    edit->SearchWindow()->CreateListBox();
    ASSERT_NE(list(), nullptr);
    list()->installEventFilter(&shown);
    QTest::keyClick(edit, Qt::Key_J, Qt::ControlModifier);
    Advance(100);
    ASSERT_TRUE(Showing());
    const QPoint under = edit->mapToGlobal(QPoint(0, edit->height()));
    // Under the edit; moved left as far as the screen's right edge asks.
    EXPECT_GE(shown.at.y(), under.y()) << shown.at.x() << "," << shown.at.y();
    EXPECT_GT(shown.at.x(), 0) << shown.at.x() << "," << shown.at.y();
    EXPECT_LE(shown.at.x(), under.x()) << shown.at.x() << "," << shown.at.y();
}

TEST_F(EditBtnTest, ThreeQuickKeysOpenTheListOnceAndSearchOnce)
{
    TypeCounting(QStringLiteral("QV1"));
    EXPECT_FALSE(Showing()); // nothing before the next tick of the typing pause
    Settle();
    EXPECT_TRUE(Showing());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("QV1"));
    EXPECT_EQ(ShownCodes(), QStringList({"HQV101", "HQV102"}));
    EXPECT_TRUE(edit->SearchWindow()->AppHookActive());
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

// A Vietnamese input method may still rewrite the letter after A, D, E, I, O, U, W or Y: a
// search typed up to one of them waits 400 ms from the last key; after any other key it starts at
// the timer's next tick.
TEST_F(EditBtnTest, ASearchWaitsLongerAfterALetterAnInputMethodRewrites)
{
    const struct
    {
        const char *typed;
        bool waits;
    } cases[] = {{"b", false}, {"a", true}, {"hqv", false}, {"hqvd", true}, {"cy", true}, {"ab", false}, {"w", true}};
    for (const auto &c : cases) {
        edit->SearchWindow()->Close();
        Enter(QString());
        edit->SQLLookup()->Clear();   // the card the last case found
        const QString typed = QString::fromLatin1(c.typed);
        QTest::keyClicks(edit, typed);
        ASSERT_NE(list(), nullptr);
        QStringList searched;
        list()->OnKeyUpDelay = [&] { searched.append(list()->NewText()); };
        // Well past the next tick of the 50 ms timer, yet before the wait: the typed keys are
        // still held back, so the list neither opens nor searches.
        Advance(350);
        EXPECT_NE(Showing(), c.waits) << c.typed;
        Advance(60);
        EXPECT_TRUE(Showing()) << c.typed;
        Settle();
        EXPECT_EQ(searched.value(0), typed) << c.typed;
        list()->OnKeyUpDelay = nullptr;
    }
}

TEST_F(EditBtnTest, BarcodeModeNeverOpensTheListButTheEditSeesTheKeys)
{
    edit->SetUsedBarCode(true);
    edit->SetKeyUpDelay(100);
    int delays = 0;
    edit->OnKeyUpDelay = [&](QObject *) { ++delays; };
    QTest::keyClicks(edit, QStringLiteral("HQV101"));
    Advance(1000);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(edit->text(), QStringLiteral("HQV101"));
    EXPECT_EQ(delays, 1); // the held-back key-up reached the edit
}

struct InputCase
{
    const char *name;
    const char16_t *typed;
    bool esc;          // else the edit is left for another control
    const char16_t *expected;
};

class EditBtnInputTest : public EditBtnTest, public ::testing::WithParamInterface<InputCase>
{
};

TEST_P(EditBtnInputTest, InputThatFoundNothingIsPutBack)
{
    const InputCase &c = GetParam();
    Enter(QStringLiteral("Bánh"));
    QTest::keyClicks(edit, QString::fromUtf16(c.typed));
    Settle();
    ASSERT_TRUE(Showing());
    if (c.esc)
        QTest::keyClick(edit, Qt::Key_Escape);
    else
        Leave();
    Advance(60);
    EXPECT_EQ(edit->text(), QString::fromUtf16(c.expected)) << c.name;
    EXPECT_FALSE(Showing()) << c.name;
    EXPECT_FALSE(edit->SearchWindow()->AppHookActive()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    EditBtn, EditBtnInputTest,
    ::testing::Values(InputCase{"esc after a match", u"QV1", true, u"Bánh"},
                      InputCase{"esc without a match", u"zzz", true, u"Bánh"},
                      InputCase{"leaving without a match", u"zzz", false, u"Bánh"},
                      InputCase{"leaving after a match", u"QV1", false, u"QV1"}),
    [](const auto &AInfo) {
        QString name = QString::fromLatin1(AInfo.param.name);
        return name.replace(u' ', u'_').toStdString();
    });

TEST_F(EditBtnTest, EnterReachesTheEditOnlyWithAMatch)
{
    int enters = 0;
    edit->OnKeyEnter = [&](QObject *) { ++enters; };
    QTest::keyClicks(edit, QStringLiteral("zzz"));
    Settle();
    ASSERT_TRUE(Showing());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(enters, 0);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(edit->SQLLookup()->CardDetails.ID, 0);

    Enter(QString());
    QTest::keyClicks(edit, QStringLiteral("QV2"));
    Settle();
    ASSERT_EQ(ShownCodes(), QStringList({"HQV201", "HQV202"}));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    EXPECT_FALSE(Showing());
    const TQorCardDetails &card = edit->SQLLookup()->CardDetails;
    EXPECT_EQ(card.ID, IdOf(QStringLiteral("HQV201")));
    EXPECT_EQ(card.CODE, QStringLiteral("HQV201"));
    EXPECT_EQ(edit->text(), card.TextDisplay);
    EXPECT_FALSE(edit->text().isEmpty());
}

// In a card, the Enter that chooses from the list chooses only: the card's default button (its
// save, which also closes it) is pressed by the next Enter, not by that one.
TEST_F(EditBtnTest, TheEnterThatChoosesFromTheListDoesNotPressTheCardsDefaultButton)
{
    QDialog card;
    card.resize(460, 110);
    edit->setParent(&card);
    edit->setGeometry(100, 20, 300, 24);
    auto *save = new QPushButton(QStringLiteral("Lưu"), &card);
    save->setGeometry(100, 60, 80, 24);
    save->setDefault(true);
    int saves = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QApplication::setActiveWindow(&card);
    edit->setFocus();
    QCoreApplication::processEvents();

    QTest::keyClicks(edit, QStringLiteral("QV2"));
    Settle();
    ASSERT_TRUE(Showing());
    QTest::keyClick(edit, Qt::Key_Return);
    Advance(100);
    EXPECT_EQ(edit->SQLLookup()->CardDetails.ID, IdOf(QStringLiteral("HQV201")));
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(card.isVisible());

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    edit->setParent(&form);
}

// The catalog list answered with Enter: the key's release is still on its way when the list has
// closed, and reaches the edit, still empty, while the list's card is taken. The card chosen is
// the one the edit shows, whatever card it held before.
TEST_F(EditBtnTest, TheCardChosenInTheCatalogListSurvivesTheEnterReleasedAfterIt)
{
    struct EnterChosenList : TQorCardListLauncher
    {
        TQorCardDetails chosen;
        QWidget *releasedIn = nullptr;
        void GetParams(TQorSQLLookup *, const TQorCardDetails &, TQorConnection *) override {}
        bool Execute(QWidget *, const QString &, const TProvideListData &, bool) override
        {
            QTimer::singleShot(0, releasedIn, [this] { QTest::keyRelease(releasedIn, Qt::Key_Return); });
            return true;
        }
        const TQorCardDetails &CardDetails() const override { return chosen; }
        int CountSaved() const override { return 0; }
    } catalog;
    TQorSQLLookup &lookup = *edit->SQLLookup();
    lookup.CardListForm = &catalog;
    catalog.releasedIn = edit;
    for (const char *before : {"", "HQV101"}) {
        SCOPED_TRACE(before);
        lookup.SetID(before[0] ? IdOf(QString::fromLatin1(before)) : 0);
        Enter(QString());
        catalog.chosen = TQorCardDetails{};
        catalog.chosen.ID = IdOf(QStringLiteral("HQV202"));
        catalog.chosen.TextDisplay = QStringLiteral("HQV202");
        edit->ChooseFromListForm();
        Advance(100);
        EXPECT_EQ(lookup.CardDetails.ID, IdOf(QStringLiteral("HQV202")));
        EXPECT_EQ(lookup.CardDetails.CODE, QStringLiteral("HQV202"));
        EXPECT_EQ(edit->text(), lookup.CardDetails.TextDisplay);
        EXPECT_FALSE(edit->text().isEmpty());
    }
}

TEST_F(EditBtnTest, ArrowKeysMoveInTheListWhileTheCaretStaysInTheEdit)
{
    QTest::keyClicks(edit, QStringLiteral("QV"));
    Settle();
    ASSERT_EQ(ShownCodes(), QStringList({"HQV101", "HQV102", "HQV201", "HQV202", "HQV301"}));
    const auto current = [this] { return list()->Tree()->currentIndex().row(); };
    EXPECT_EQ(current(), 0);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(current(), 2);
    QTest::keyClick(edit, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("QV"));
    // Enter takes the row the arrows reached.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->SQLLookup()->CardDetails.ID, IdOf(QStringLiteral("HQV102")));
}

// Ctrl+J's release is held back like a typed key's, but leaves the text the list searched as it
// was: Enter just after it still takes the row the arrows reached.
TEST_F(EditBtnTest, EnterAfterCtrlJKeepsTheRowTheArrowsReached)
{
    QTest::keyClicks(edit, QStringLiteral("QV"));
    Settle();
    ASSERT_EQ(ShownCodes(), QStringList({"HQV101", "HQV102", "HQV201", "HQV202", "HQV301"}));
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->SQLLookup()->CardDetails.ID, IdOf(QStringLiteral("HQV102")));
}

// Moving keys pressed before the list has the rows of the text typed (Ctrl+J on a list never
// shown, letters whose search has not begun) count from the first row of the rows to come, as if
// the user had waited for them: Enter takes the row they reach. No time passes between the keys.
TEST_F(EditBtnTest, MovingKeysPressedBeforeTheRowsCameCountFromTheirFirstRow)
{
    struct Case
    {
        const char *settled;  // typed and searched first ("" for none)
        int settledDowns;     // Down pressed in its rows, shown whole
        const char *typed;    // typed just before the keys, with no pause
        Qt::KeyboardModifier opener;  // Ctrl: Ctrl+J, Alt: Alt+Down opens the list of the text in the edit
        std::vector<Qt::Key> moves;
        const char *after;    // typed after the keys: a new text, whose rows start at the first
        const char *code;
        std::vector<Qt::Key> afterMoves = {};  // pressed after that text, still ahead of its rows
    };
    // "QV" lists HQV101, HQV102, HQV201, HQV202, HQV301; "QV2" lists HQV201, HQV202.
    const Case cases[] = {
        {"", 0, "", Qt::ControlModifier, {Qt::Key_Down}, "", "HQV102"},  // the text "QV" already in the edit
        {"", 0, "", Qt::ControlModifier, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, "", "HQV102"},
        {"", 0, "", Qt::ControlModifier, {Qt::Key_Up}, "", "HQV101"},  // no row above the first
        {"", 0, "", Qt::ControlModifier,
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "", "HQV301"},  // six steps down five rows: the last
        {"", 0, "", Qt::AltModifier, {Qt::Key_Down}, "", "HQV102"},  // no key left to search: the list searches first
        {"", 0, "QV", Qt::NoModifier, {Qt::Key_Down}, "", "HQV102"},  // the list these letters open takes the key
        {"Q", 0, "V2", Qt::NoModifier, {Qt::Key_Down}, "", "HQV202"},  // the rows on show are still those of "Q"
        {"Q", 2, "V", Qt::NoModifier, {Qt::Key_Up}, "", "HQV101"},     // ... and where their highlight stood counts not
        {"", 0, "QV", Qt::NoModifier, {Qt::Key_Down}, "2", "HQV201"},  // the move was for the rows of "QV"
        {"", 0, "Q", Qt::NoModifier, {Qt::Key_Down, Qt::Key_Down}, "V", "HQV102", {Qt::Key_Down}},  // only the move made for "QV" counts
    };
    for (const Case &c : cases) {
        const QString label = QStringLiteral("%1+%2, %3 keys").arg(c.settled, c.typed).arg(c.moves.size());
        MakeEdit();
        Enter(c.opener != Qt::NoModifier ? QStringLiteral("QV") : QString());
        if (*c.settled) {
            QTest::keyClicks(edit, QString::fromLatin1(c.settled));
            Settle();
            for (int i = 0; i < c.settledDowns; ++i)
                QTest::keyClick(edit, Qt::Key_Down);
        }
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        if (c.opener != Qt::NoModifier)
            QTest::keyClick(edit, c.opener == Qt::ControlModifier ? Qt::Key_J : Qt::Key_Down, c.opener);
        for (const Qt::Key key : c.moves)
            QTest::keyClick(edit, key);
        QTest::keyClicks(edit, QString::fromLatin1(c.after));
        for (const Qt::Key key : c.afterMoves)
            QTest::keyClick(edit, key);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->SQLLookup()->CardDetails.CODE, QString::fromLatin1(c.code)) << qPrintable(label);
        Leave();
    }
}

// Ctrl+J and Down at once, then a pause: the rows come with the highlight on the second, where
// the key would have put it. A refresh after it starts over at the first row.
TEST_F(EditBtnTest, ARowMovedToBeforeTheRowsCameIsHighlightedWhenTheyShow)
{
    Enter(QStringLiteral("QV"));
    QTest::keyClick(edit, Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Down);
    Settle();
    ASSERT_EQ(ShownCodes(), QStringList({"HQV101", "HQV102", "HQV201", "HQV202", "HQV301"}));
    EXPECT_EQ(list()->Tree()->currentIndex().row(), 1);
    QTest::keyClick(edit, Qt::Key_F5);
    Settle();
    EXPECT_EQ(list()->Tree()->currentIndex().row(), 0);
}

TEST_F(EditBtnTest, AnInputMethodCommitSearchesAsTypedKeys)
{
    QTest::keyClicks(edit, QStringLiteral("Q"));
    list()->OnKeyUpDelay = [this] { ++searches; };
    // A Telex engine commits the letters it composed; no key reaches the edit for them.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("V2"));
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(edit->text(), QStringLiteral("QV2"));
    Settle();
    EXPECT_TRUE(Showing());
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(ShownCodes(), QStringList({"HQV201", "HQV202"}));
}

TEST_F(EditBtnTest, AfterAFoundCardOnlyDeletingReopensTheList)
{
    edit->SQLLookup()->SetID(IdOf(QStringLiteral("HQV102")));
    Enter(edit->text());
    // A letter that completes to a card keeps the list shut; Backspace opens it.
    QTest::keyClicks(edit, QStringLiteral("H"));
    Advance(100);
    EXPECT_TRUE(edit->SQLLookup()->CardDetails.Found);
    EXPECT_EQ(edit->text(), QStringLiteral("HQV101"));
    EXPECT_FALSE(Showing());
    QTest::keyClick(edit, Qt::Key_Backspace);
    Advance(100);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(edit->text(), QStringLiteral("H"));
}

std::size_t ThreadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

TEST_F(EditBtnTest, DestroyingTheEditWithItsListOpenLeavesNothingBehind)
{
    // A first open and close, so that whatever Qt starts once is running already.
    QTest::keyClicks(edit, QStringLiteral("QV"));
    Settle();
    Leave();
    Advance(10);
    const std::size_t threadsBefore = ThreadCount();

    Enter(QString());
    QTest::keyClicks(edit, QStringLiteral("QV1"));
    Advance(60);
    ASSERT_TRUE(Showing());
    QPointer<TfrmQorListBoxSeach> open(list());
    delete edit;
    edit = nullptr;
    EXPECT_TRUE(open.isNull());
    Advance(50);
    // A worker the list started ends on its own; on a loaded machine that may take a moment.
    for (int i = 0; i < 100 && ThreadCount() > threadsBefore; ++i)
        QTest::qWait(50);
    EXPECT_LE(ThreadCount(), threadsBefore);
    // Esc reaches the form's shortcut again: no filter of the dead edit is left to take it.
    int closes = 0;
    QAction close(&form);
    close.setShortcut(Qt::Key_Escape);
    close.setShortcutContext(Qt::WindowShortcut);
    form.addAction(&close);
    QObject::connect(&close, &QAction::triggered, [&] { ++closes; });
    QApplication::setActiveWindow(&form);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
}

// ------------------------------------------------------------------------------------------------
// Leaving the edit, multi-select and the key-up delay

TEST_F(EditBtnTest, LeavingResolvesTheTypedText)
{
    RecordingCardList catalog;
    TQorSQLLookup &lookup = *edit->SQLLookup();
    lookup.CardListForm = &catalog;
    lookup.EnableCheck = true;
    edit->SearchWindow()->DisplayForSearch = true; // the list stays shut: this is about leaving
    std::vector<bool> founds;
    edit->OnFound = [&](QObject *, bool AFound) { founds.push_back(AFound); };

    // The chosen card's own name in any case: nothing opens, the card stays.
    lookup.SetID(IdOf(QStringLiteral("HQV102")));
    const QString name = lookup.CardDetails.TextDisplay;
    Enter(name);
    edit->setText(name.toUpper());
    Leave();
    EXPECT_TRUE(catalog.searches.isEmpty());
    EXPECT_EQ(lookup.CardDetails.ID, IdOf(QStringLiteral("HQV102")));
    EXPECT_TRUE(lookup.CardDetails.Found);

    // Another text goes to the catalog list; cancelling it puts the focus back.
    Enter(name);
    edit->setText(QStringLiteral("bánh xèo"));
    Leave();
    EXPECT_EQ(catalog.searches, QStringList({"bánh xèo"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // Emptied: no card, and OnFound says so.
    founds.clear();
    edit->clear();
    Leave();
    EXPECT_EQ(lookup.CardDetails.ID, 0);
    ASSERT_FALSE(founds.empty());
    EXPECT_FALSE(founds.back());
}

// A card was chosen and the user types over it: leaving sends what he typed to the catalog list,
// once, never the card's old name; Esc puts the card back, and leaving then opens nothing.
TEST_F(EditBtnTest, LeavingAfterTypingOverACardSearchesTheTypedTextOnce)
{
    RecordingCardList catalog;
    TQorSQLLookup &lookup = *edit->SQLLookup();
    lookup.CardListForm = &catalog;
    lookup.EnableCheck = true;
    lookup.SetID(IdOf(QStringLiteral("HQV102")));
    const QString name = lookup.CardDetails.TextDisplay;

    Enter(name);
    QTest::keyClicks(edit, QStringLiteral("zzq"));
    Settle();
    Leave();
    EXPECT_EQ(catalog.searches, QStringList({"zzq"}));

    catalog.searches.clear();
    lookup.SetID(IdOf(QStringLiteral("HQV102")));
    Enter(name);
    QTest::keyClicks(edit, QStringLiteral("zzq"));
    Settle();
    QTest::keyClick(edit, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(edit->text(), name);
    Leave();
    EXPECT_TRUE(catalog.searches.isEmpty()) << catalog.searches.join(u'|').toStdString();
    EXPECT_EQ(lookup.CardDetails.ID, IdOf(QStringLiteral("HQV102")));
}

// A card chosen by its ID in an edit narrower than its name shows the name's start, as a report
// opened from another's row shows its chosen job; the end would read as a cut word.
TEST_F(EditBtnTest, ANameLongerThanTheEditReadsFromItsStart)
{
    edit->setGeometry(100, 20, 36, 24);
    other->setFocus();
    QCoreApplication::processEvents();
    edit->SQLLookup()->SetID(IdOf(QStringLiteral("HQV101")));
    ASSERT_EQ(edit->text(), QStringLiteral("HQV101"));
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());
    EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST_F(EditBtnTest, AnInactiveCardTypedByNameIsRefusedAndEmptied)
{
    TQorSQLLookup &lookup = *edit->SQLLookup();
    lookup.EnableCheck = true;
    lookup.SetID(IdOf(QStringLiteral("HQV301")));
    ASSERT_EQ(lookup.CardDetails.ID, IdOf(QStringLiteral("HQV301")));
    Enter(lookup.CardDetails.TextDisplay);
    edit->setText(lookup.CardDetails.TextDisplay);
    Leave();
    ASSERT_FALSE(sink.shown().isEmpty());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(lookup.CardDetails.ID, 0);
}

TEST_F(EditBtnTest, MultiSelectTexts)
{
    TQorSQLLookup &lookup = *edit->SQLLookup();
    edit->TextStartChar = QStringLiteral("[");
    edit->TextEndChar = QStringLiteral("]");
    edit->SetAllowMultiSelect(true);
    EXPECT_EQ(edit->text(), QStringLiteral("<<TẤT CẢ>>"));

    // Two chosen in the catalog list: their names in brackets.
    RecordingCardList catalog;
    catalog.choose = true;
    catalog.chosen.CardType = ctInventory;
    catalog.chosen.Found = true;
    catalog.chosen.ListIDs = QStringLiteral("%1,%2").arg(IdOf(QStringLiteral("HQV101"))).arg(IdOf(QStringLiteral("HQV202")));
    catalog.chosen.HasList = true;
    catalog.chosen.TextDisplay = QStringLiteral("Bánh mì Sài Gòn, Trà đá"); // as the list joins them
    lookup.CardListForm = &catalog;
    edit->Button()->click();
    EXPECT_TRUE(catalog.multiSelect);
    EXPECT_EQ(edit->text(), QStringLiteral("[Bánh mì Sài Gòn, Trà đá]"));

    // A letter typed opens the list instead of editing the names.
    Enter(edit->text());
    catalog.choose = false;
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(catalog.searches.size(), 2);
    EXPECT_EQ(edit->text(), QStringLiteral("[Bánh mì Sài Gòn, Trà đá]"));

    // Emptied and left: every card.
    edit->setText(QString());
    Leave();
    EXPECT_TRUE(lookup.CardDetails.IsCheckAll);
    EXPECT_TRUE(lookup.CardDetails.ListIDs.isEmpty());
    EXPECT_EQ(edit->text(), QStringLiteral("<<TẤT CẢ>>"));
}

TEST_F(EditBtnTest, KeyUpDelayFiresTwoIntervalsAfterTheLastKeyOncePerText)
{
    edit->SearchWindow()->DisplayForSearch = true;
    edit->SetKeyUpDelay(400);
    std::vector<qint64> firings;
    edit->OnKeyUpDelay = [&](QObject *) { firings.push_back(clock.nowMs()); };
    const qint64 start = clock.nowMs();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    Advance(1000);
    QTest::keyClick(edit, Qt::Key_C);
    QTest::keyClick(edit, Qt::Key_Backspace);
    Advance(1000);
    EXPECT_EQ(firings, std::vector<qint64>({start + 800}));
}

TEST_F(EditBtnTest, ScreenshotOfTheListOpenUnderTheEdit)
{
    QTest::keyClicks(edit, QStringLiteral("QV"));
    Settle();
    ASSERT_TRUE(Showing());
    bool saved = false;
    const QPoint listAt = SaveFormWithList(form, *list(), QStringLiteral("edit-button-list.png"), saved);
    EXPECT_TRUE(saved);
    EXPECT_GE(listAt.y(), 20 + 24); // under the edit
}

// KH001 … KH3000 besides the goods above: "KH00" lists KH001 to KH009, KH001 first; "KH002"
// only KH002.
class EnterPickTest : public EditBtnTest
{
public:
    static void SetUpTestSuite()
    {
        EditBtnTest::SetUpTestSuite();
        QStringList rows;
        for (int n = 1; n <= 3000; ++n)
            rows << QStringLiteral("('KH%1', 'Khách số %2', 0)").arg(n, 3, 10, QLatin1Char('0')).arg(n);
        Exec(QStringLiteral("INSERT INTO tblinventory (CODE, NAME, INACTIVE) VALUES ") + rows.join(u','));
    }

protected:
    void SetUp() override
    {
        EditBtnTest::SetUp();
        // As a voucher's partner box: typing lists what contains the text, never completes it.
        edit->SQLLookup()->SearchType = stContains;
    }
};

// How far the list got with the last keys before Enter.
enum class PickPause {
    None,          // Enter straight after the keys: their key-ups are still held back
    KeyUpsRun,     // the key-ups ran: the search waits for its pause
    SearchPosted,  // the pause ran out: the search is asked for but not begun
    SearchUnshown, // the search began and ended, but the list has not taken its rows in
};

struct EnterPickCase
{
    const char *name;
    const char *settled;  // typed first, the list then shows its rows
    const char *typed;    // typed quickly after it ('\b': Backspace), then Enter
    PickPause pause;
    const char *expected; // the code chosen; null: nothing
};

class EnterPickCases : public EnterPickTest, public ::testing::WithParamInterface<EnterPickCase>
{
};

TEST_P(EnterPickCases, EnterTakesTheRowOfTheWholeTypedText)
{
    const EnterPickCase &c = GetParam();
    QTest::keyClicks(edit, QString::fromLatin1(c.settled));
    Settle();
    ASSERT_TRUE(Showing());
    for (const QChar key : QString::fromLatin1(c.typed)) {
        if (key == u'\b')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString(key));
    }
    if (c.pause != PickPause::None)
        Advance(60); // past the 50 ms of the held key-ups, short of the 300 ms pause of a long list
    if (c.pause == PickPause::SearchPosted || c.pause == PickPause::SearchUnshown)
        clock.advance(600); // two ticks of the 300 ms pause run out; the search asked waits in the event queue
    if (c.pause == PickPause::SearchUnshown) {
        // The search asked begins; the refreshes its workers ask for meanwhile stay queued.
        QCoreApplication::sendPostedEvents(list(), QEvent::MetaCall);
        QElapsedTimer waited;
        waited.start();
        while (!list()->Data().Engine().Complete() && waited.elapsed() < 20000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QTest::keyClick(edit, Qt::Key_Return);
    Advance(20);
    const qint64 expected = c.expected ? IdOf(QString::fromLatin1(c.expected)) : 0;
    ASSERT_TRUE(!c.expected || expected > 0) << c.name;
    EXPECT_EQ(edit->SQLLookup()->CardDetails.ID, expected) << c.name;
    EXPECT_FALSE(Showing()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Typing, EnterPickCases,
    ::testing::Values(
        // KH002 differs from KH001, the first row of "KH00", by its last key alone.
        EnterPickCase{"LastKeyHeld", "KH00", "2", PickPause::None, "KH002"},
        EnterPickCase{"LastKeyWaitsForItsPause", "KH00", "2", PickPause::KeyUpsRun, "KH002"},
        EnterPickCase{"LastKeySearchAsked", "KH00", "2", PickPause::SearchPosted, "KH002"},
        EnterPickCase{"LastKeySearchedNotShown", "KH00", "2", PickPause::SearchUnshown, "KH002"},
        // From a list that found nothing, a typo put right.
        EnterPickCase{"TypoPutRight", "KH0029", "\b", PickPause::None, "KH002"},
        // No row was current yet: the rows searched must be taken in before the choice.
        EnterPickCase{"TypoPutRightSearchedNotShown", "KH0029", "\b", PickPause::SearchUnshown, "KH002"},
        // Over the whole list (first row KH001), a whole code typed at once.
        EnterPickCase{"WholeCodeOverTheWholeList", "K", "H2345", PickPause::None, "KH2345"},
        EnterPickCase{"WholeCodeWaitsForItsPause", "K", "H2345", PickPause::KeyUpsRun, "KH2345"},
        // No card has it: nothing is chosen.
        EnterPickCase{"NoMatch", "KH00", "9x", PickPause::None, nullptr}),
    [](const ::testing::TestParamInfo<EnterPickCase> &AInfo) { return std::string(AInfo.param.name); });

} // namespace
} // namespace controlstest
