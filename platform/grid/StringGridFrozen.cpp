/*
 * Sets up table views laid over a grid and keeps them in step with it. The constructor copies the
 * grid's look and ties one scroll bar to the grid's where the part needs it. Sync then copies
 * hidden states, sizes and scroll position, and has to run again when any of these sizes or counts
 * change. Wheel input goes back to the grid, whose scroll bars in turn move the view.
 */
#include "platform/grid/StringGridFrozen.h"

#include "platform/grid/StringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>

namespace grid {

StringGridFrozenView::StringGridFrozenView(StringGrid *AGrid, Part APart)
    : QTableView(AGrid)
    , FGrid(AGrid)
    , FPart(APart)
{
    // The grid must already have its model and header settings here, as they are read only once.
    setModel(AGrid->model());
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll values are copied raw between the views, so they have to count in the same unit,
    // pixels.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(AGrid->wordWrap());
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(AGrid->horizontalHeader()->defaultAlignment());
    horizontalHeader()->setFont(AGrid->horizontalHeader()->font());
    if (APart != Part::FixedCols)
        horizontalHeader()->hide();
    // Rows follow the grid up and down at the left, columns left and right at the bottom.
    if (APart == Part::FixedCols) {
        connect(AGrid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        // A scroll bar clamps a value to its own range, so the grid's value is applied again once
        // the range changes.
        connect(AGrid->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
            verticalScrollBar()->setValue(FGrid->verticalScrollBar()->value());
        });
    } else if (APart == Part::Footers) {
        connect(AGrid->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
        connect(AGrid->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
            horizontalScrollBar()->setValue(FGrid->horizontalScrollBar()->value());
        });
    }
    hide();
}

bool StringGridFrozenView::Sync()
{
    const int cols = model()->columnCount();
    const int rows = model()->rowCount();
    // With 10 model rows and 2 footers this is 8, so rows 8 and 9 are footers.
    const int firstFooter = rows - FGrid->FixedFooters();
    bool anyCol = false;
    for (int col = 0; col < cols; ++col) {
        const bool shownInGrid = !FGrid->isColumnHidden(col);
        // The corner passes neither shortcut, here or in the row loop, so it keeps only fixed
        // columns within footer rows.
        const bool mine = FPart == Part::Footers || col < FGrid->FixedCols();
        setColumnHidden(col, !(shownInGrid && mine));
        if (shownInGrid && mine) {
            setColumnWidth(col, FGrid->columnWidth(col));
            anyCol = anyCol || FGrid->columnWidth(col) > 0;
        }
    }
    verticalHeader()->setDefaultSectionSize(FGrid->verticalHeader()->defaultSectionSize());
    verticalHeader()->setMinimumSectionSize(FGrid->verticalHeader()->minimumSectionSize());
    bool anyRow = false;
    for (int row = 0; row < rows; ++row) {
        const bool mine = FPart == Part::FixedCols || row >= firstFooter;
        setRowHidden(row, !mine || FGrid->isRowHidden(row));
        if (mine) {
            setRowHeight(row, FGrid->rowHeight(row));
            anyRow = true;
        }
    }
    if (FPart == Part::FixedCols) {
        // isHidden tells an explicit hide apart from a grid that is merely not on screen yet.
        horizontalHeader()->setVisible(!FGrid->horizontalHeader()->isHidden());
        horizontalHeader()->setFixedHeight(FGrid->horizontalHeader()->height());
        verticalScrollBar()->setValue(FGrid->verticalScrollBar()->value());
    } else if (FPart == Part::Footers) {
        horizontalScrollBar()->setValue(FGrid->horizontalScrollBar()->value());
    }
    return anyCol && anyRow;
}

void StringGridFrozenView::wheelEvent(QWheelEvent *AEvent)
{
    QApplication::sendEvent(FGrid->viewport(), AEvent);
}

} // namespace grid
