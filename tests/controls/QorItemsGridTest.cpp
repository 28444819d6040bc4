// The voucher line grid: lines are filled in order, Tab and Down append lines only after a filled
// last line, Ctrl+Delete removes a line and renumbers, Delete empties a cell with its card, copies
// of lines are deep, the form may keep a card the grid would free, the row count follows the
// height, number cells show the display format and hold exact decimals.
#include "VoucherGrid.h"

#include "controls/QorKeyColumn.h"
#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace controlstest {
namespace {

// ARow counts the fixed rows, as the grid's own calls do, while the model's index counts from the
// first row below them. With one fixed row, grid row 2 is model row 1. Columns are not shifted.
// visualRect answers in viewport coordinates, so a click at this point must be sent to the
// viewport, not to the grid.
QPoint cellCentre(TQorStringGrid &AGrid, int ACol, int ARow)
{
    return AGrid.visualRect(AGrid.model()->index(ARow - AGrid.FixedRows(), ACol)).center();
}

TEST(QorItemsGrid, LinesAreFilledInOrderAndDisabledColumnsAreNeverEntered)
{
    VoucherGrid v;
    v.Show();
    TQorItemsGrid &g = *v.grid;
    ASSERT_TRUE(g.FocusCell(colGoods, 1));
    // FocusCell leaves an editor open on the cell. It is closed here so that the selecting and
    // clicking below meet the grid alone.
    g.HideInplaceEdit();

    // Line 1 has no goods yet: nothing of line 2 can be reached.
    EXPECT_FALSE(g.SelectCell(colStock, 2));
    // CanClickCell and CanEditCell take the row first, whereas SelectCell, FocusCell and Cells
    // take the column first. Both are plain ints, so a swapped pair would compile and ask about
    // another cell.
    EXPECT_FALSE(g.CanClickCell(2, colStock));
    EXPECT_FALSE(g.CanEditCell(2, colStock));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellCentre(g, colStock, 2));
    EXPECT_EQ(g.Row(), 1) << "a click on line 2 is refused";

    v.Fill(1, 2);
    EXPECT_EQ(g.Cells(colGoods, 1), "NM02");
    EXPECT_TRUE(g.SelectCell(colStock, 2));
    EXPECT_TRUE(g.CanEditCell(2, colStock));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellCentre(g, colStock, 2));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), int(colStock));

    // The line-number column, whatever the form answers.
    g.OnCanEditCell = [](int, int, bool &ACanEdit) { ACanEdit = true; };
    for (int row : {1, 2}) {
        EXPECT_FALSE(g.SelectCell(colNo, row)) << row;
        EXPECT_FALSE(g.CanEditCell(row, colNo)) << row;
    }
    EXPECT_FALSE(g.FocusCell(colNo, 1));
}

TEST(QorItemsGrid, PaintingAsksTheFormNothingAndTheFormDecidesWhenAnEditorOpens)
{
    VoucherGrid v;
    v.Show();
    TQorItemsGrid &g = *v.grid;
    // As the vouchers do: an empty line sends the cursor back to its goods cell.
    int asked = 0;
    // AValid arrives with the grid's own verdict, and the handler moves the cursor when it is
    // false. If painting asked about the empty lines through this handler, a mere repaint would
    // pull the cursor out of the stock cell, which the Row and Col checks would show.
    g.OnValidRow = [&](QObject *, qint64 ARow, bool &AValid) {
        ++asked;
        if (!AValid)
            g.GotoCell(colGoods, int(ARow));
    };
    v.Fill(1, 2);
    ASSERT_TRUE(g.FocusCell(colStock, 1));
    g.HideInplaceEdit();
    // Filling and focusing may have asked the form already. Only calls made by the painting that
    // follows are to be counted.
    asked = 0;
    (void)v.window.grab();
    // repaint paints before it returns, unlike update, which only queues a paint event. The count
    // can therefore be read on the next line without running the event loop.
    g.viewport()->repaint();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), int(colStock));

    // A cell the form refuses takes no typing; one it allows opens its editor on the key.
    g.OnCanEditCell = [](int, int ACol, bool &ACanEdit) { ACanEdit = ACol != colExpiry; };
    ASSERT_TRUE(g.FocusCell(colExpiry, 1));
    g.HideInplaceEdit();
    // The key goes to the grid itself while no editor is open, so the grid has to decide whether
    // the digit starts an edit. The refused cell must stay both closed and empty.
    QTest::keyClick(&g, Qt::Key_5);
    EXPECT_FALSE(g.EditMode());
    EXPECT_EQ(g.Cells(colExpiry, 1), QString());
    ASSERT_TRUE(g.FocusCell(colAmount, 1));
    g.HideInplaceEdit();
    QTest::keyClick(&g, Qt::Key_5);
    EXPECT_TRUE(g.EditMode());
    g.HideInplaceEdit();
}

TEST(QorItemsGrid, TabInTheEndColumnOfTheLastLineAppendsALine)
{
    VoucherGrid v;
    v.grid->SetRowCount(2);
    v.Show();
    TQorItemsGrid &g = *v.grid;
    v.Fill(1, 1);
    ASSERT_TRUE(g.FocusCell(colAmount, 1));
    ASSERT_TRUE(g.EditMode());
    // The digits go into the editor that FocusCell opened. Tab then has to store them in the cell,
    // number the line and append the next one, and the checks below cover each of these.
    v.Type(QStringLiteral("150"));
    v.Key(Qt::Key_Tab);
    EXPECT_EQ(g.RowCount(), 3) << "one line appended";
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), int(colGoods)) << "the caret is in the new line's key column";
    EXPECT_EQ(g.Cells(colAmount, 1), "150");
    EXPECT_EQ(g.Cells(colNo, 1), "1") << "the edited line is numbered";

    // The new line has no goods: Tab in its end column neither appends nor moves.
    ASSERT_TRUE(g.FocusCell(colAmount, 2));
    v.Key(Qt::Key_Tab);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), int(colAmount));
    g.HideInplaceEdit();
    g.setFocus();
    v.Key(Qt::Key_Down);
    EXPECT_EQ(g.RowCount(), 3) << "Down cannot leave an unfilled line either";
    EXPECT_EQ(g.Row(), 2);
}

TEST(QorItemsGrid, KeysStepOverHiddenAndDisabledColumns)
{
    VoucherGrid v;
    v.Show();
    TQorItemsGrid &g = *v.grid;
    g.SetColWidths(colStock, 0); // a column the user's groups may not see
    v.Fill(1, 1);
    ASSERT_TRUE(g.FocusCell(colGoods, 1));
    // Stock lies between goods and expiry, so landing on expiry after one Tab shows that the
    // zero-width column was passed over. The Left key below has to skip it in the other direction
    // too.
    v.Key(Qt::Key_Tab);
    EXPECT_EQ(g.Col(), int(colExpiry));
    g.HideInplaceEdit();
    g.setFocus();
    v.Key(Qt::Key_Left);
    EXPECT_EQ(g.Col(), int(colGoods));
    g.HideInplaceEdit();
    g.setFocus();
    v.Key(Qt::Key_Left);
    EXPECT_EQ(g.Col(), int(colGoods)) << "the line-number column is never entered";
    g.HideInplaceEdit();
    g.setFocus();
    v.Key(Qt::Key_End);
    EXPECT_EQ(g.Col(), int(colAmount));
}

TEST(QorItemsGrid, CtrlDeleteRemovesTheLineKeepsTheCountAndRenumbers)
{
    VoucherGrid v;
    v.grid->SetRowCount(5);
    v.Show();
    TQorItemsGrid &g = *v.grid;
    for (int row = 1; row <= 3; ++row)
        v.Fill(row, row);
    g.SetCells(colAmount, 2, QStringLiteral("5"));
    g.ReOrderValue();
    // Filling and renumbering have already changed the grid. Reports and the dirty flag are reset
    // so that whatever is found after the key comes from the removal itself.
    v.window.reports.clear();
    g.SetIsDirty(false);

    // The cursor stands in the stock column on purpose: the whole line goes, whichever of its
    // cells is current.
    ASSERT_TRUE(g.FocusCell(colStock, 2));
    g.HideInplaceEdit();
    g.setFocus();
    v.Key(Qt::Key_Delete, Qt::ControlModifier);

    EXPECT_EQ(g.RowCount(), 5) << "an empty line takes the removed one's place";
    EXPECT_EQ(g.Cells(colGoods, 2), "CF03");
    ASSERT_NE(g.GetCellCardDetails(colGoods, 2), nullptr);
    EXPECT_EQ(g.GetCellCardDetails(colGoods, 2)->ID, 3);
    EXPECT_EQ(g.Cells(colAmount, 2), "");
    const QStringList numbers{g.Cells(colNo, 1), g.Cells(colNo, 2), g.Cells(colNo, 3), g.Cells(colNo, 4)};
    EXPECT_EQ(numbers, (QStringList{"1", "2", "", ""}));
    EXPECT_TRUE(g.IsDirty());
    EXPECT_FALSE(v.window.reports.isEmpty()) << "the form heard of the change";
}

TEST(QorItemsGrid, DeleteEmptiesTheLookupCellAndItsCard)
{
    VoucherGrid v;
    v.Show();
    TQorItemsGrid &g = *v.grid;
    v.Fill(1, 1);
    v.Fill(2, 2);
    ASSERT_EQ(g.CountValues(), 2);
    ASSERT_TRUE(g.FocusCell(colGoods, 2));
    // With an editor open, Delete would be an editing key for its text. Closed, and with the focus
    // on the grid, the key empties the cell as a whole.
    g.HideInplaceEdit();
    g.setFocus();
    v.Key(Qt::Key_Delete);
    EXPECT_EQ(g.Cells(colGoods, 2), "");
    EXPECT_EQ(g.GetCellCardDetails(colGoods, 2), nullptr);
    EXPECT_EQ(g.CountValues(), 1);
    EXPECT_EQ(g.RowCount(), 4) << "plain Delete removes no row";
}

TEST(QorItemsGrid, AFormMayKeepACardTheGridWouldFree)
{
    VoucherGrid v;
    TQorItemsGrid &g = *v.grid;
    v.Fill(1, 1);
    v.Fill(2, 2);
    QList<QPair<int, int>> asked;
    g.OnCellDestroy = [&](QObject *, int ARow, int ACol, bool AIsPointer, bool &ACanDestroy) {
        EXPECT_TRUE(AIsPointer);
        asked.append({ARow, ACol});
        ACanDestroy = ARow != 1;
    };
    g.ClearRect(colGoods, 1, colGoods, 2);
    // The list is compared in order, so each card must be asked about exactly once, from the top
    // line down. A kept card stays in its cell after the text is gone, so an empty text does not
    // prove that there is no card.
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{1, colGoods}, {2, colGoods}}));
    ASSERT_NE(g.GetCellCardDetails(colGoods, 1), nullptr) << "kept";
    EXPECT_EQ(g.GetCellCardDetails(colGoods, 1)->ID, 1);
    EXPECT_EQ(g.GetCellCardDetails(colGoods, 2), nullptr);
    EXPECT_EQ(g.Cells(colGoods, 1), "") << "the text is cleared all the same";
}

TEST(QorItemsGrid, AGridGoingWithItsFormAsksTheFormNothing)
{
    // The counter lives outside the inner block because the handler holds a reference to it and
    // the grid is destroyed at that block's closing brace. It must still exist then, and
    // afterwards for the check.
    int asked = 0;
    {
        VoucherGrid v;
        v.Fill(1, 1);
        v.grid->SetCellData<GoodsLine>(colGoods, 1, {1, 1, QString()});
        v.grid->OnCellDestroy = [&asked](QObject *, int, int, bool, bool &) { ++asked; };
    }
    EXPECT_EQ(asked, 0) << "the cells' records go with the grid; the form is gone by then";
}

TEST(QorItemsGrid, CopiedLinesAreIndependentAndTakeTheItemsLineRecord)
{
    VoucherGrid v;
    TQorItemsGrid &g = *v.grid;
    v.Fill(1, 1);
    // SetCellData hands back the record now held in the cell, the same pointer as the card's Data.
    // It is kept to tell later whether a line's record was copied or moved.
    GoodsLine *line = g.SetCellData<GoodsLine>(colGoods, 1, {11, 1, QStringLiteral("LÔ-A")});
    TQorCardDetails *source = g.GetCellCardDetails(colGoods, 1);
    ASSERT_EQ(source->Data, line);
    // A lookup result is put on the source card so that the copy has something to drop: ID, name
    // and text go along, the array result does not.
    source->HasArrayResult = true;
    source->ArrayResult = QStringList{QStringLiteral("ID=1")};
    g.SetCellCardDetailsID(colStock, 1, &v.stockLink, 7);
    // This record is a plain int and not a GoodsLine. It sets up the opposite case to the goods
    // cell: the stock card is copied with its ID 7, but its Data stays null.
    g.SetCellData<int>(colStock, 1, 99);
    g.SetCells(colAmount, 1, QStringLiteral("1500.25"));

    g.CopyRow(1, 2, false);
    TQorCardDetails *copy = g.GetCellCardDetails(colGoods, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->ID, 1);
    EXPECT_EQ(g.Cells(colGoods, 2), "GAO01");
    EXPECT_FALSE(copy->HasArrayResult);
    EXPECT_TRUE(copy->ArrayResult.isEmpty());
    GoodsLine *copiedLine = g.CellData<GoodsLine>(colGoods, 2);
    ASSERT_NE(copiedLine, nullptr);
    EXPECT_NE(copiedLine, line);
    EXPECT_EQ(copy->Data, copiedLine);
    EXPECT_EQ(copiedLine->Batch, "LÔ-A");
    copiedLine->Batch = QStringLiteral("LÔ-B");
    copy->NAME = QStringLiteral("đổi");
    EXPECT_EQ(line->Batch, "LÔ-A");
    EXPECT_EQ(source->NAME, "Gạo tám thơm");
    ASSERT_NE(g.GetCellCardDetails(colStock, 2), nullptr);
    EXPECT_EQ(g.GetCellCardDetails(colStock, 2)->ID, 7);
    EXPECT_EQ(g.GetCellCardDetails(colStock, 2)->Data, nullptr) << "only an item's line record goes along";
    EXPECT_EQ(g.Cells(colAmount, 2), "1500.25");

    // Inserting: the new line comes in at the target and the source moves down one.
    const int rows = g.RowCount();
    g.CopyRow(1, 1, true, {colAmount});
    EXPECT_EQ(g.RowCount(), rows + 1);
    EXPECT_EQ(g.GetCellCardDetails(colGoods, 1)->ID, 1);
    EXPECT_EQ(g.Cells(colAmount, 1), "") << "an excepted column is not copied";
    EXPECT_EQ(g.Cells(colAmount, 2), "1500.25");
    // The same pointer as before the insertion: shifting a line moves its record, and only the
    // inserted line gets a new one.
    EXPECT_EQ(g.CellData<GoodsLine>(colGoods, 2), line);
}

TEST(QorItemsGrid, CardsAndValuesForLinesWithTheSameKeyIgnoreCase)
{
    VoucherGrid v;
    TQorItemsGrid &g = *v.grid;
    g.SetCells(colGoods, 1, QStringLiteral("gao01"));
    g.SetCells(colGoods, 2, QStringLiteral("GAO01"));
    g.SetCells(colGoods, 3, QStringLiteral("NM02"));
    EXPECT_EQ(g.SetColumnValueWithSameKey(-1, colStock, &v.stockLink, QStringLiteral("8"), QStringLiteral("Gao01")), 2);
    EXPECT_EQ(g.Cells(colStock, 1), "Kho Đà Nẵng");
    EXPECT_EQ(g.Cells(colStock, 2), "Kho Đà Nẵng");
    EXPECT_EQ(g.Cells(colStock, 3), "");
    EXPECT_EQ(g.GetCellCardDetails(colStock, 2)->ID, 8);
    // Without a link the value is written as it stands, so the amount cell simply holds "5".
    EXPECT_EQ(g.SetColumnValueWithSameKey(-1, colAmount, nullptr, QStringLiteral("5"), QStringLiteral("nm02")), 1);
    EXPECT_EQ(g.Cells(colAmount, 3), "5");

    EXPECT_EQ(g.SetColumnValue(colGoods, colStock, &v.stockLink, 7), 3);
    TQorCardDetails seven;
    seven.ID = 7;
    EXPECT_EQ(g.FindCardDetails(colStock, seven), 3) << "the last line holding the card";
    seven.ID = 9;
    EXPECT_EQ(g.FindCardDetails(colStock, seven), -1);
    EXPECT_EQ(g.GetLastRow(colGoods), 3);
    EXPECT_EQ(g.GetLastRow(colAmount), 3);
    // An empty column gives 0, which is the header row and not a line, whereas FindCardDetails
    // reports nothing found as -1. Callers have to test for each in its own way.
    EXPECT_EQ(g.GetLastRow(colExpiry), 0) << "none: the fixed rows less one";
}

TEST(QorItemsGrid, TheRowCountFollowsTheHeightAndKeepsEveryFilledLine)
{
    VoucherGrid v;
    TQorItemsGrid &g = *v.grid;
    g.SetAutoChangeRowCount(true);
    g.SetDefaultRowHeight(20);
    v.Show();
    g.resize(620, 200); // 10 rows are seen
    // Pending events are handled before the count is read, so that any work queued by the resize
    // is done.
    QCoreApplication::processEvents();
    EXPECT_EQ(g.RowCount(), 10);
    for (int row = 1; row <= 6; ++row) {
        g.SetCells(colGoods, row, QStringLiteral("G%1").arg(row));
        g.SetCells(colNo, row, QString::number(row));
    }
    g.resize(620, 80); // 4 rows are seen, 6 lines are filled
    QCoreApplication::processEvents();
    // A height of 80 has room for 80 / 20 = 4 rows, but six filled lines and the header need 7.
    // The filled lines win over the height.
    EXPECT_EQ(g.RowCount(), 7);
    EXPECT_EQ(g.Cells(colGoods, 6), "G6");
    g.resize(620, 240);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.RowCount(), 12);
}

// Rows added one by one past the rows seen stay while still empty: the scroll bar they bring
// narrows the view but must not fit the rows again.
TEST(QorItemsGrid, AnEmptyRowAddedPastTheViewStaysWhenTheScrollBarComes)
{
    VoucherGrid v;
    TQorItemsGrid &g = *v.grid;
    g.SetAutoChangeRowCount(true);
    g.SetDefaultRowHeight(20);
    v.Show();
    g.resize(620, 80); // 4 rows are seen
    QCoreApplication::processEvents();
    ASSERT_EQ(g.RowCount(), 4);
    for (int row = 1; row <= 6; ++row) {
        if (g.LastDataRow() < row)
            g.SetRowCount(g.RowCount() + 1);
        // The events run while the added line is still empty, since that is when a refit caused by
        // the scroll bar would cut it off again. Filling it first would hide such a loss, because
        // filled lines are kept anyway.
        QCoreApplication::processEvents();
        ASSERT_EQ(g.LastDataRow(), std::max(row, 3)) << row;
        g.SetCells(colGoods, row, QStringLiteral("G%1").arg(row));
        g.SetCells(colNo, row, QString::number(row));
    }
}

TEST(QorItemsGrid, MoneyCellsShowTheFormatAndHoldTheExactDecimal)
{
    VoucherGrid v;
    v.Show();
    TQorItemsGrid &g = *v.grid;
    // The cell stores the plain decimal with a point, and the format is applied for display. Code
    // that computes has to read Cells or the number accessors, not DisplayText.
    g.SetDecimals(colAmount, 1, TQorDecimal::Parse(u"1234567.5"));
    EXPECT_EQ(g.Cells(colAmount, 1), "1234567.5");
    EXPECT_EQ(g.DisplayText(colAmount, 1), "1.234.567,50");
    EXPECT_EQ(g.GetAlignment(1, colAmount), Qt::AlignRight | Qt::AlignVCenter);

    v.Fill(1, 1);
    v.Fill(2, 2);
    ASSERT_TRUE(g.FocusCell(colAmount, 1));
    // FocusCell opens the editor and gives it the focus, so the focused widget must be the line
    // edit. The cast yields null for anything else, which the assertion stops before the pointer
    // is used.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "1234567,5") << "edited with the decimal comma, without grouping";
    // The old amount is selected so that the typing replaces it. The comma in "0,1" must come back
    // as a point when the editor closes.
    editor->selectAll();
    v.Type(QStringLiteral("0,1"));
    v.Key(Qt::Key_Escape); // Esc does not throw the typing away
    g.HideInplaceEdit();
    EXPECT_EQ(g.Cells(colAmount, 1), "0.1");
    ASSERT_TRUE(g.FocusCell(colAmount, 2));
    v.Type(QStringLiteral("1.000,2"));
    g.HideInplaceEdit();
    EXPECT_EQ(g.Cells(colAmount, 2), "1000.2") << "the thousands dot is grouping, the comma the decimal point";
    EXPECT_EQ(g.Floats(colAmount, 2), 1000.2);

    g.SetFixedFooters(1);
    g.FFooterSumCols.set(colAmount);
    g.SetCells(colAmount, 2, QStringLiteral("0.2"));
    g.UpdateFooter();
    EXPECT_EQ(g.Cells(colAmount, 3), "0.3") << "0.1 + 0.2 summed exactly";
    EXPECT_EQ(g.DisplayText(colAmount, 3), "0,30");
    EXPECT_FALSE(g.CanEditCell(3, colAmount)) << "the footer is not edited";
}

TEST(QorItemsGrid, ErrorsNameTheOperation)
{
    VoucherGrid v;
    TQorItemsGrid &g = *v.grid;
    try {
        g.SetCellCardDetailsID(colGoods, 1, nullptr, 1);
        // Reached only when nothing was thrown. Without it the test would pass silently, as the
        // text is checked inside the catch alone.
        ADD_FAILURE() << "no error";
    } catch (const qor::Error &error) {
        EXPECT_EQ(error.text(), "AEditLink is nothing");
    }
    // The handler fails while the card is being made. The error has to come out with the
    // operation's name in front of the handler's text, and the cell must be left without a card.
    g.OnCellCreateCardDetails = [](QObject *, int, int, TQorCardDetails &) {
        throw qor::Error(QStringLiteral("không tạo được"));
    };
    try {
        v.Fill(1, 1);
        ADD_FAILURE() << "no error";
    } catch (const qor::Error &error) {
        EXPECT_EQ(error.text(), "SetCellCardDetailsID:\r\nkhông tạo được");
    }
    EXPECT_EQ(g.GetCellCardDetails(colGoods, 1), nullptr) << "nothing half made";
}

TEST(QorItemsGrid, AFailingFormHandlerIsShownAndTheGridGoesOn)
{
    // The sink and its scope are declared before the grid. Locals are destroyed in reverse order,
    // so both are still there while the grid goes.
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scoped(sink);
    VoucherGrid v;
    v.Show();
    TQorItemsGrid &g = *v.grid;
    v.Fill(1, 1);
    g.OnEditCellDone = [](int, int) { throw qor::Error(QStringLiteral("không tính được thành tiền")); };
    ASSERT_TRUE(g.FocusCell(colAmount, 1));
    v.Type(QStringLiteral("12"));
    v.Key(Qt::Key_Tab);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, "OnEditCellDone:\r\nkhông tính được thành tiền");
    EXPECT_EQ(g.Cells(colAmount, 1), "12") << "what was typed is kept";
    EXPECT_EQ(g.Row(), 2) << "and the key still moved on";
}

// A key-column companion: it gives the grid its key column (or takes the grid's), decides what a
// line is, lends its link to the key column, hears each edited cell, and takes a user trying to
// get past an unfilled line to that line's key cell.
TEST(QorItemsGrid, AKeyColumnCompanionDecidesTheLinesAndEditsTheKeyColumn)
{
    VoucherGrid v;
    v.Show();
    TQorItemsGrid &g = *v.grid;
    TQorKeyColumn unnamed;
    g.SetKeyColumnControl(&unnamed);
    EXPECT_EQ(unnamed.KeyColumn(), int(colGoods)) << "a companion naming no column takes the grid's";
    g.SetKeyColumn(colExpiry);
    EXPECT_EQ(unnamed.KeyColumn(), int(colExpiry));

    TQorKeyColumn stock;
    // The column is named before the companion is attached, so this time the grid takes its key
    // column from the companion, the reverse of the unnamed one above.
    stock.SetKeyColumn(colStock);
    stock.SetEditLink(&v.stockLink);
    QList<QPoint> done;
    stock.OnKeyColumnDone = [&](QObject *ASender, int ACol, int ARow) {
        EXPECT_EQ(ASender, &stock);
        done.append(QPoint(ACol, ARow));
    };
    g.SetKeyColumnControl(&stock);
    EXPECT_EQ(g.KeyColumn(), int(colStock));

    // The stock cell, not the goods cell, makes a line.
    v.Fill(1, 1);
    EXPECT_FALSE(g.ValidRow(1));
    EXPECT_EQ(g.CountValues(), 0);
    g.SetCellCardDetailsID(colStock, 1, &v.stockLink, 7);
    EXPECT_TRUE(g.ValidRow(1));
    EXPECT_EQ(g.ReOrderValue(), 1);

    // The companion's link edits its column, whatever the form's handler does.
    g.OnGetEditorType = nullptr;
    // The stock cell is edited through the companion's link although no form handler is left to
    // name an editor type. The amount column is not the companion's and still comes out as Float.
    EXPECT_EQ(g.GetEditorType(colStock, 2), ::grid::EditorType::Custom);
    EXPECT_EQ(g.CurrentEditLink(), &v.stockLink);
    EXPECT_EQ(g.GetEditorType(colAmount, 2), ::grid::EditorType::Float);

    // The amount is not the companion's column, yet it hears of the edit: it is told of other
    // cells too, with the column first. QPoint holds the column as x and the row as y.
    g.EditCellDone(colAmount, 1);
    EXPECT_EQ(done, QList<QPoint>{QPoint(colAmount, 1)});

    // Line 2 has goods but no stock: a click on line 3 is refused and the caret goes to the
    // stock cell of line 2. Counting lines moves nothing.
    v.Fill(2, 2);
    ASSERT_TRUE(g.FocusCell(colAmount, 1));
    g.HideInplaceEdit();
    EXPECT_EQ(g.CountValues(), 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_FALSE(g.CanClickCell(3, colAmount));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), int(colStock));
    // The companion was declared after the grid's fixture and is destroyed before it. Taking it
    // off first means the grid no longer holds it by then.
    g.SetKeyColumnControl(nullptr);
}

// Walking the lines may keep to those whose box is ticked in the column walked.
TEST(QorItemsGrid, TheLineWalkCanKeepToTickedBoxes)
{
    VoucherGrid v;
    TQorItemsGrid &g = *v.grid;
    g.SetRowCount(6);
    g.SetCheckBoxColumn(colExpiry, true);
    const char *ticks[] = {"1", "0", "1", "", "1"};
    for (int row = 1; row <= 5; ++row) {
        // The goods IDs run 2, 3, 1, 2, 3, so each line has a known item and differs from the
        // others only in its tick.
        v.Fill(row, 1 + row % 3);
        g.SetCells(colExpiry, row, QString::fromLatin1(ticks[row - 1]));
    }
    const struct
    {
        bool checked;
        int column;
        QList<int> rows;
    } cases[] = {{true, colExpiry, {1, 3, 5}}, {false, colExpiry, {1, 2, 3, 5}}, {true, colGoods, {}}, {false, -1, {1, 2, 3, 4, 5}}};
    for (const auto &c : cases) {
        QList<int> rows;
        QList<bool> firsts;
        const int count = g.DoEnumGridRows(c.checked, [&](TQorStringGrid *ASender, int ARow, bool AIsFirst) {
            EXPECT_EQ(ASender, &g);
            rows.append(ARow);
            firsts.append(AIsFirst);
        }, c.column);
        EXPECT_EQ(rows, c.rows) << c.checked << " " << c.column;
        EXPECT_EQ(count, c.rows.size()) << c.checked << " " << c.column;
        for (int i = 0; i < firsts.size(); ++i)
            EXPECT_EQ(firsts[i], i == 0) << c.checked << " " << c.column;
    }
}

// Number columns sort as financial numbers (signs in parentheses, shown separators, the form's
// prefix), other columns as texts ignoring case; each line's card goes with it. A cell keeps the
// number its editor stored, '.' before the decimals: "2.500" is 2.5 there, whatever the marks.
TEST(QorItemsGrid, NumberColumnsSortAsFinancialNumbers)
{
    VoucherGrid v;
    TQorItemsGrid &g = *v.grid;
    g.SetRowCount(8);
    const struct
    {
        qint64 goods;
        const char *stock;
        const char *amount;
    } lines[] = {{1, "kho B", "1250000"}, {2, "Kho a", "(300)"}, {3, "kho c", "87500.5"},
                 {1, "KHO D", "1.250.000,75"}, {2, "kho e", "đ 2000"}, {3, "Kho f", "chưa có"},
                 {2, "kho g", "2.500"}};
    int row = 1;
    for (const auto &line : lines) {
        v.Fill(row, line.goods);
        g.SetCells(colStock, row, QString::fromUtf8(line.stock));
        g.SetCells(colAmount, row, QString::fromUtf8(line.amount));
        ++row;
    }
    QString askedPrefix;
    // The style arrives already set to Financial for the amount column, and the handler only adds
    // the prefix. With "đ " taken off, "đ 2000" sorts as 2000 and not as a text without a number.
    g.OnGetFormat = [&](int ACol, ::grid::SortStyle &AStyle, QString &APrefix, QString &) {
        if (ACol == colAmount) {
            EXPECT_EQ(AStyle, ::grid::SortStyle::Financial);
            APrefix = QStringLiteral("đ ");
        }
    };
    auto column = [&](int ACol) {
        QStringList texts;
        for (int r = 1; r <= 7; ++r)
            texts.append(g.Cells(ACol, r));
        return texts;
    };
    g.SortByColumn(colAmount, true);
    // The texts are ordered as no number, -300, 2.5, 2000, 87500.5, 1250000 and 1250000.75. The
    // single point in "2.500" marks decimals, while the points in "1.250.000,75" are grouping
    // because a decimal comma follows. The cells keep their texts as entered.
    EXPECT_EQ(column(colAmount), QStringList({"chưa có", "(300)", "2.500", "đ 2000", "87500.5", "1250000", "1.250.000,75"}));
    EXPECT_EQ(column(colGoods), QStringList({"CF03", "NM02", "NM02", "NM02", "CF03", "GAO01", "GAO01"}));
    EXPECT_EQ(g.GetCellCardDetails(colGoods, 5)->ID, 3) << "the card went with its line";
    g.SortByColumn(colAmount, false);
    EXPECT_EQ(column(colAmount).first(), QStringLiteral("1.250.000,75"));
    g.SortByColumn(colStock, true);
    // By character code all capitals would come before small letters, putting "KHO D" first.
    // Ignoring case leaves the last letters, a to g, to decide.
    EXPECT_EQ(column(colStock), QStringList({"Kho a", "kho B", "kho c", "KHO D", "kho e", "Kho f", "kho g"}));
}

} // namespace
} // namespace controlstest
