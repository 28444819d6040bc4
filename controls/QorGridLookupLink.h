#pragma once
// A grid cell editor that chooses catalog cards: it has a lookup of its own, which holds the
// column's catalog settings, and the lookup of the control it lends to the cell. The grid asks it
// to find a card by ID when a form puts a card into a cell by code.
#include "controls/QorSQLLookup.h"
#include "platform/grid/EditLink.h"

#include <memory>

class TQorStringGrid;

class TQorGridLookupLink : public grid::EditLink
{
public:
    TQorGridLookupLink();
    ~TQorGridLookupLink() override;

    // The link's own lookup (the column's catalog, SQL and card type).
    TQorSQLLookup *SQLLookup() const { return FSQLLookup.get(); }
    TQorSQLLookup *LinkLookup() const { return FSQLLookup.get(); }
    // The lookup of the control lent to the cells; null while the control is not made.
    virtual TQorSQLLookup *EditLookup() const = 0;
    // The grid gave the link a cell that holds a card: the link takes it (keeping its own
    // result fields).
    virtual void TakeCellCard(const TQorCardDetails &ACard) = 0;

    // A card the control's lookup takes when the control is made (not owned).
    const TQorCardDetails *CardDetails = nullptr;

    // The column the link was last given by the grid.
    int Column() const { return FColumn; }
    void SetColumn(int AValue) { FColumn = AValue; }

protected:
    // The line grid the link edits for; null for another grid.
    TQorStringGrid *LineGrid() const;

private:
    std::unique_ptr<TQorSQLLookup> FSQLLookup;
    int FColumn = -1;
};
