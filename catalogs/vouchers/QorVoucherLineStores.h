#pragma once
// Every line of goods that enters or leaves stock names its store: a line without one would be
// costed from no store's layers (at 0) and counted in the company's stock but in no store's.
#include <QString>

#include <vector>

class TQorStringGrid;

// A store column of a line and what the message calls it ("kho", "kho nhập", "kho xuất").
struct TLineStoreColumn
{
    int Col = -1;
    QString Name;
};

// The first filled line of AGrid (goods in AItemCol) with an empty store in one of AStores is
// refused: the message names the line, its goods and the store it lacks, and the caret goes to
// that cell. True when a line was refused.
bool RefuseLineWithoutStore(TQorStringGrid &AGrid, int AItemCol, const std::vector<TLineStoreColumn> &AStores);
