#pragma once
// A grid cell editor that chooses catalog cards: it has a lookup of its own, which holds the
// column's catalog settings, and the lookup of the control it lends to the cell. The grid asks it
// to find a card by ID when a form puts a card into a cell by code.
#include "platform/grid/EditLink.h"

class TQorSQLLookup;
struct TQorCardDetails;

class TQorGridLookupLink : public grid::EditLink
{
public:
    // The link's own lookup (the column's catalog, SQL and card type).
    virtual TQorSQLLookup *LinkLookup() const = 0;
    // The lookup of the control lent to the cells; null while the control is not made.
    virtual TQorSQLLookup *EditLookup() const = 0;
    // The grid gave the link a cell that holds a card: the link takes it (keeping its own
    // result fields).
    virtual void TakeCellCard(const TQorCardDetails &ACard) = 0;

    // The column the link was last given by the grid.
    int Column() const { return FColumn; }
    void SetColumn(int AValue) { FColumn = AValue; }

private:
    int FColumn = -1;
};
