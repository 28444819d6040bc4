#pragma once
// The parts of a StringGrid that stay in place while its data scroll (private to the grid): the
// fixed columns at the left, which follow the rows up and down; the footer rows at the bottom,
// which follow the columns left and right; and the corner where the two meet, which never moves.
// Each part is a view over the grid's own model laid over the grid, showing only its own cells,
// so the same cells underneath scroll away behind it.
#include <QTableView>

namespace grid {

class StringGrid;

class StringGridFrozenView : public QTableView
{
    Q_OBJECT
public:
    enum class Part { FixedCols, Footers, Corner };
    StringGridFrozenView(StringGrid *AGrid, Part APart);

    Part FrozenPart() const { return FPart; }
    // Shows the columns and rows of its part with the grid's sizes; answers whether it has any.
    bool Sync();

protected:
    // The wheel scrolls the grid, wherever the mouse is.
    void wheelEvent(QWheelEvent *AEvent) override;

private:
    StringGrid *FGrid;
    Part FPart;
};

} // namespace grid
