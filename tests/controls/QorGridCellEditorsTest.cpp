// The cell editors: a lookup cell loads its card into the control and writes the chosen card
// back (keeping the line record), an empty lookup cell starts without a card but with the
// column's catalog, Enter in a code cell takes the card of the whole code typed however little of
// it the list has searched, a date cell stays empty when left empty and moves on once a whole
// date is typed, a combo cell by ID shows and stores the ID, a picture cell offers the grid's
// pictures.
#include "support/ManualClockSteps.h"
#include "VoucherGrid.h"
#include "platform/ui/MessageSink.h"
#include "platform/win/WinMessages.h"

#include "controls/QorComboBox.h"
#include "controls/QorComboBoxEditLink.h"
#include "controls/QorComboBoxImageLink.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorListBoxSeach.h"
#include "controls/QorSearchHook.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ImageList.h"

#include <gtest/gtest.h>

namespace controlstest {
namespace {

TEST(QorGridCellEditors, ALookupCellLoadsItsCardAndWritesTheChosenOneBack)
{
    VoucherGrid v;
    v.Show();
    TQorItemsGrid &g = *v.grid;
    v.Fill(1, 2);
    GoodsLine *line = g.SetCellData<GoodsLine>(colGoods, 1, {5, 2, QStringLiteral("L1")});

    ASSERT_TRUE(g.FocusCell(colGoods, 1));
    ASSERT_TRUE(g.EditMode());
    TQorLookupCellEditor *editor = v.goodsLink.Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Widget()->isVisible());
    EXPECT_EQ(editor->Owner()->LookupText(), "NM02");
    EXPECT_EQ(editor->Lookup()->CardDetails.ID, 2);
    EXPECT_TRUE(v.goodsLink.HasPointer());

    // The user types another code over it and moves on.
    editor->Owner()->SetLookupText(QString());
    v.Type(QStringLiteral("CF03"));
    v.Key(Qt::Key_Tab);
    EXPECT_FALSE(editor->Widget()->isVisible()) << "hidden, not destroyed";
    EXPECT_EQ(g.Cells(colGoods, 1), "CF03");
    const TQorCardDetails *card = g.GetCellCardDetails(colGoods, 1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ID, 3);
    EXPECT_EQ(card->NAME, "Cà phê Buôn Ma Thuột");
    EXPECT_EQ(card->Data, line) << "the line record survives the edit";
    EXPECT_EQ(line->DetailID, 5);
    EXPECT_EQ(g.Col(), int(colStock));
    EXPECT_EQ(g.Cells(colNo, 1), "1");

    // The empty stock cell: no card, but the column's catalog.
    ASSERT_TRUE(g.EditMode());
    TQorSQLLookup *stock = v.stockLink.EditLookup();
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->CardDetails.ID, 0);
    EXPECT_TRUE(stock->CardDetails.TextDisplay.isEmpty());
    EXPECT_EQ(stock->SQL(), v.stockLink.SQLLookup()->SQL());
    EXPECT_EQ(stock->LinkQuery(), &v.stocks);
    EXPECT_FALSE(v.stockLink.HasPointer());

    // A cell whose card is of another kind switches the control to that kind.
    g.HideInplaceEdit();
    TQorCardDetails supplier;
    supplier.CardType = ctSupplier;
    supplier.ID = 8;
    supplier.TextDisplay = QStringLiteral("Kho Đà Nẵng");
    g.SetCellCardDetails(colStock, 1, supplier);
    g.SetCells(colStock, 1, supplier.TextDisplay);
    ASSERT_TRUE(g.FocusCell(colStock, 1));
    EXPECT_EQ(stock->CardType(), ctSupplier);
    EXPECT_EQ(stock->CardDetails.ID, 8);
    EXPECT_EQ(v.stockLink.Editor()->Owner()->LookupText(), "Kho Đà Nẵng");
}

// The grid shown with its goods column set up as the voucher forms set a catalog column: a list
// that contains the text typed, not completing it, over three goods coded HH001 to HH003.
struct CodeCellGrid : VoucherGrid
{
    dac::DataSet codedGoods = CardRows({{1, QStringLiteral("Gạo ST25"), QStringLiteral("HH001")},
                                        {2, QStringLiteral("Nước mắm Phú Quốc"), QStringLiteral("HH002")},
                                        {3, QStringLiteral("Đường cát trắng"), QStringLiteral("HH003")}});
    CodeCellGrid()
    {
        OpenOn(*goodsLink.SQLLookup(), codedGoods);
        goodsLink.SQLLookup()->UpdateItemsLater = true;
        goodsLink.SQLLookup()->EnableCheck = true;
        goodsLink.SQLLookup()->SearchType = stContains;
        Show();
    }
};

// A new line's code cell opened by a double click, the start of a code typed and its list shown
// (HH001, the first row of "H", current), then the rest typed fast and Enter at once, before the
// list has searched it: the line takes the card of the whole code typed, never the row the list
// showed for the shorter text; a code of no card chooses nothing, and the line stays empty.
TEST(QorGridCellEditors, EnterInAnEmptyCodeCellTakesTheWholeCodeTyped)
{
    CodeCellGrid v;
    TQorItemsGrid &g = *v.grid;
    g.SetRowCount(6);
    const struct
    {
        const char *settled; // typed first; the list then shows its rows (none: no list yet)
        int shown;           // rows the list shows for it
        const char *typed;   // typed fast after it, then Enter
        qint64 id;           // 0: no card has that code
        const char *name;
    } cases[] = {{"H", 3, "H002", 2, "Nước mắm Phú Quốc"},
                 {"HH00", 3, "3", 3, "Đường cát trắng"},
                 {"", 0, "HH002", 2, "Nước mắm Phú Quốc"},
                 {"H", 3, "H009", 0, ""}};
    int row = 1;
    for (const auto &c : cases) {
        const QString code = QString::fromLatin1(c.settled) + QString::fromLatin1(c.typed);
        const QRect cell = g.visualRect(g.model()->index(row - g.FixedRows(), colGoods));
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(g.EditMode()) << qPrintable(code);
        auto *edit = qobject_cast<TQorEditBtn *>(v.goodsLink.Editor()->Widget());
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; })) << qPrintable(code);
        if (c.shown > 0) {
            v.Type(QString::fromLatin1(c.settled));
            ASSERT_TRUE(QTest::qWaitFor([&] {
                TQorSearchHook *hook = edit->SearchWindow();
                return hook && hook->Showing() && hook->ListBoxSeach()->Model()->rowCount() == c.shown;
            })) << qPrintable(code);
        }
        v.Type(QString::fromLatin1(c.typed));
        v.Key(Qt::Key_Return);
        const TQorCardDetails *card = g.GetCellCardDetails(colGoods, row);
        if (c.id == 0) {
            EXPECT_TRUE(card == nullptr || card->ID == 0) << qPrintable(code);
            EXPECT_TRUE(g.Cells(colGoods, row).isEmpty()) << qPrintable(code);
            EXPECT_EQ(v.goodsLink.Editor()->Lookup()->CardDetails.ID, 0) << qPrintable(code);
            EXPECT_EQ(g.Col(), int(colGoods)) << "Enter chose nothing and stays in the cell";
            continue;
        }
        EXPECT_EQ(g.Cells(colGoods, row), code);
        ASSERT_NE(card, nullptr) << qPrintable(code);
        EXPECT_EQ(card->ID, c.id) << qPrintable(code);
        EXPECT_EQ(card->NAME, QString::fromUtf8(c.name)) << qPrintable(code);
        EXPECT_EQ(g.Col(), int(colStock)) << "Enter moves on";
        g.HideInplaceEdit();
        ++row;
    }
}

// Keys pressed at once in a new line's empty code cell whose list has never been shown, before
// any of its rows have come: the moving keys count from the first row of the list the keys open
// (HH001, HH002, HH003), Enter takes the row they reach, and the grid never takes Down to leave
// the line. On a clock of the test's own, so that no key-up has run when the next key comes.
TEST(QorGridCellEditors, KeysPressedAheadOfTheListsRowsTakeTheRowTheyReach)
{
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers shift = Qt::NoModifier;
    };
    const struct
    {
        const char *label;
        const char *typed;
        std::vector<Key> keys; // Enter follows
        qint64 id;
    } cases[] = {
        {"H, Down", "H", {{Qt::Key_Down}}, 2},
        {"Ctrl+J, Down", "", {{Qt::Key_J, Qt::ControlModifier}, {Qt::Key_Down}}, 2},
        {"Ctrl+J, Down x4", "", {{Qt::Key_J, Qt::ControlModifier}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down}}, 3},
    };
    const char *codes[] = {"", "HH001", "HH002", "HH003"};
    for (const auto &c : cases) {
        ui::ManualClock clock;
        ui::ScopedClock clockInUse{clock};
        CodeCellGrid v;
        TQorItemsGrid &g = *v.grid;
        g.SetRowCount(4);
        const int row = 1;
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(row - g.FixedRows(), colGoods)).center());
        ASSERT_TRUE(g.EditMode()) << c.label;
        v.Type(QString::fromLatin1(c.typed));
        for (const Key &k : c.keys)
            v.Key(k.key, k.shift);
        EXPECT_EQ(g.Row(), row) << c.label << ": the grid kept its line";
        v.Key(Qt::Key_Return);
        const TQorCardDetails *card = g.GetCellCardDetails(colGoods, row);
        ASSERT_NE(card, nullptr) << c.label;
        EXPECT_EQ(card->ID, c.id) << c.label;
        EXPECT_EQ(g.Cells(colGoods, row), QString::fromLatin1(codes[c.id])) << c.label;
    }
}

// "H" typed into a new line's code cell and its list settled (HH001, HH002, HH003), the moving
// keys bring the highlight to HH002: Enter takes HH002, the row the user sees, also when Ctrl+J has just
// asked the list to search the same text again and that search has not run yet. On a clock of
// the test's own, so that the search Ctrl+J starts is still waiting when Enter comes.
TEST(QorGridCellEditors, EnterTakesTheRowMovedToWhileTheSameTextIsSearchedAgain)
{
    ui::ManualClock clock;
    ui::ScopedClock clockInUse{clock};
    const auto advance = [&](int AMs) { qortest::AdvanceWithEvents(clock, AMs); };
    CodeCellGrid v;
    TQorItemsGrid &g = *v.grid;
    g.SetRowCount(4);
    for (const bool searchAgain : {false, true}) {
        const int row = searchAgain ? 2 : 1;
        const QRect cell = g.visualRect(g.model()->index(row - g.FixedRows(), colGoods));
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(g.EditMode());
        auto *edit = qobject_cast<TQorEditBtn *>(v.goodsLink.Editor()->Widget());
        ASSERT_NE(edit, nullptr);
        advance(5);
        v.Type(QStringLiteral("H"));
        TfrmQorListBoxSeach *list = nullptr;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            advance(2);
            TQorSearchHook *hook = edit->SearchWindow();
            list = hook && hook->Showing() ? hook->ListBoxSeach() : nullptr;
            if (list && list->Data().Engine().Complete() && list->Model()->rowCount() == 3 && list->FocusedRow() >= 0)
                break;
        }
        advance(20);
        ASSERT_NE(list, nullptr) << "the list of \"H\" shows its three goods";
        // The moving keys bring the highlight to HH002 (the table's third row, after its header).
        for (int keys = 0; keys < 4 && list->FocusedRow() != 3; ++keys)
            v.Key(list->FocusedRow() < 3 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(list->FocusedRow(), 3);
        if (searchAgain) {
            v.Key(Qt::Key_J, Qt::ControlModifier);
            advance(10); // the key's search is started, and waits for the typing pause
        }
        v.Key(Qt::Key_Return);
        const TQorCardDetails *card = g.GetCellCardDetails(colGoods, row);
        ASSERT_NE(card, nullptr) << "search again: " << searchAgain;
        EXPECT_EQ(card->ID, 2) << "search again: " << searchAgain;
        EXPECT_EQ(card->NAME, QStringLiteral("Nước mắm Phú Quốc"));
        g.HideInplaceEdit();
    }
}

TEST(QorGridCellEditors, ADateCellLeftEmptyStaysEmptyAndAWholeDateMovesOn)
{
    VoucherGrid v;
    v.Show();
    TQorItemsGrid &g = *v.grid;
    v.Fill(1, 1);
    v.Fill(2, 2);

    ASSERT_TRUE(g.FocusCell(colExpiry, 1));
    v.Key(Qt::Key_Tab);
    EXPECT_EQ(g.Cells(colExpiry, 1), "") << "never the null date 30/12/1899";
    EXPECT_EQ(g.Col(), int(colAmount));

    ASSERT_TRUE(g.FocusCell(colExpiry, 2));
    TQorDateEdit *edit = v.dateLink.DateEdit();
    ASSERT_NE(edit, nullptr);
    edit->setCursorPosition(0);
    v.Type(QStringLiteral("31122026"));
    QCoreApplication::processEvents();
    EXPECT_EQ(g.Col(), int(colAmount)) << "the whole date moved the caret on";
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Cells(colExpiry, 2), "31/12/2026");

    // Back in the cell: the edit shows the date; emptied, the cell is emptied.
    ASSERT_TRUE(g.FocusCell(colExpiry, 2));
    EXPECT_EQ(edit->text(), "31/12/2026");
    edit->clear();
    v.Key(Qt::Key_Tab);
    EXPECT_EQ(g.Cells(colExpiry, 2), "");
}

// A date that is no date (31/02/2026) and Tab: said once, the caret stays in the cell and the
// cell keeps the date it held; fixed, Tab takes it. A click into the empty cell types the date
// from the day on, wherever the click fell.
TEST(QorGridCellEditors, ADateCellRefusesANonDateOnceAndKeepsItsDate)
{
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scopedSink{sink};
    VoucherGrid v;
    v.Show();
    TQorItemsGrid &g = *v.grid;
    v.Fill(1, 1);
    v.Fill(2, 2);
    g.SetCells(colExpiry, 1, QStringLiteral("31/12/2026"));

    ASSERT_TRUE(g.FocusCell(colExpiry, 1));
    TQorDateEdit *edit = v.dateLink.DateEdit();
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("31/02/2026"));
    v.Key(Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("\"31/02/2026\" không phải là ngày hợp lệ."));
    EXPECT_EQ(g.Col(), int(colExpiry)) << "the caret stays in the cell";
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Cells(colExpiry, 1), "31/12/2026");
    // Left another way (the editor closed), the cell still keeps its date.
    EXPECT_EQ(v.dateLink.GetEditorValue(), "31/12/2026");

    edit->setText(QStringLiteral("28/02/2026"));
    v.Key(Qt::Key_Tab);
    EXPECT_EQ(g.Cells(colExpiry, 1), "28/02/2026");
    EXPECT_EQ(g.Col(), int(colAmount));
    EXPECT_EQ(sink.shown().size(), 1);

    // Clicked into the middle of an empty cell, the digits fill it from the day on.
    ASSERT_TRUE(g.FocusCell(colExpiry, 2));
    ASSERT_TRUE(edit->isVisible());
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() / 2, edit->height() / 2));
    EXPECT_EQ(edit->cursorPosition(), 0);
    QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() / 2, edit->height() / 2));
    EXPECT_EQ(edit->cursorPosition(), 0);
    v.Type(QStringLiteral("31122027"));
    QCoreApplication::processEvents();
    EXPECT_EQ(g.Cells(colExpiry, 2), "31/12/2027");
}

// A message box as the program shows one: a window of its own that takes the focus from the
// window the user typed in while it is up, and gives it back when closed.
class FocusTakingSink final : public ui::MessageSink
{
public:
    int show(const ui::MessageRequest &ARequest) override
    {
        texts << ARequest.text;
        QWidget *window = QApplication::activeWindow();
        QWidget box;
        box.setFocusPolicy(Qt::StrongFocus);
        box.show();
        QApplication::setActiveWindow(&box);
        box.setFocus();
        QCoreApplication::processEvents();
        box.hide();
        if (window)
            QApplication::setActiveWindow(window);
        return win::IDOK;
    }
    QStringList texts;
};

// The box saying why 31/02/2026 is no date takes the focus from the cell's edit: that leaving
// checks the date no second time, so the user reads it once, by Tab and by Enter alike.
TEST(QorGridCellEditors, ADateCellsRefusalIsShownOnceThoughItsBoxTakesTheFocus)
{
    FocusTakingSink sink;
    ui::ScopedMessageSink scopedSink{sink};
    VoucherGrid v;
    v.Show();
    TQorItemsGrid &g = *v.grid;
    v.Fill(1, 1);
    g.SetCells(colExpiry, 1, QStringLiteral("31/12/2026"));
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(g.FocusCell(colExpiry, 1));
        TQorDateEdit *edit = v.dateLink.DateEdit();
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("31/02/2026"));
        sink.texts.clear();
        v.Key(key);
        QCoreApplication::processEvents();
        EXPECT_EQ(sink.texts, QStringList{QStringLiteral("\"31/02/2026\" không phải là ngày hợp lệ.")});
        EXPECT_EQ(QApplication::focusWidget(), edit) << "the caret is back in the cell";
        EXPECT_EQ(g.Cells(colExpiry, 1), "31/12/2026");
        edit->setText(QStringLiteral("31/12/2026"));   // mended, so that the next focus leaves quietly
    }
}

TEST(QorGridCellEditors, AComboCellByIDShowsAndStoresTheID)
{
    VoucherGrid v;
    TQorComboBoxEditLink comboLink;
    comboLink.ResultType = ccID;
    OpenOn(*comboLink.SQLLookup(), v.stocks);
    TQorItemsGrid &g = *v.grid;
    v.links[colStock] = &comboLink;
    v.Show();
    v.Fill(1, 1);
    g.SetCells(colStock, 1, QStringLiteral("8"));

    ASSERT_TRUE(g.FocusCell(colStock, 1));
    TQorComboBox *combo = comboLink.ComboBox();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Text(), "Kho Đà Nẵng");
    combo->SetItemIndex(combo->findText(QStringLiteral("Kho chính")));
    g.HideInplaceEdit();
    EXPECT_EQ(g.Cells(colStock, 1), "7");
    ASSERT_NE(g.GetCellCardDetails(colStock, 1), nullptr);
    EXPECT_EQ(g.GetCellCardDetails(colStock, 1)->ID, 7);
    EXPECT_EQ(g.GetCellCardDetails(colStock, 1)->NAME, "Kho chính");
}

TEST(QorGridCellEditors, APictureCellOffersEveryPictureOfTheGrid)
{
    VoucherGrid v;
    ui::ImageList images(QSize(16, 16));
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(colour);
        images.add(picture);
    }
    TQorComboBoxImageLink imageLink;
    TQorItemsGrid &g = *v.grid;
    g.SetGridImages(&images);
    v.links[colStock] = &imageLink;
    v.Show();
    v.Fill(1, 1);
    g.SetCells(colStock, 1, QStringLiteral("1"));
    ASSERT_TRUE(g.FocusCell(colStock, 1));
    TQorComboBox *combo = imageLink.Combo();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 1);
    for (int index = 0; index < 3; ++index) {
        const QImage drawn = combo->itemIcon(index).pixmap(QSize(16, 16)).toImage();
        EXPECT_EQ(drawn.pixelColor(8, 8), images.image(index).pixelColor(8, 8)) << index;
    }
    combo->setCurrentIndex(2);
    g.HideInplaceEdit();
    EXPECT_EQ(g.Cells(colStock, 1), "2");
    EXPECT_EQ(imageLink.Combo(), nullptr) << "made for the edit and freed after it";
}

} // namespace
} // namespace controlstest
