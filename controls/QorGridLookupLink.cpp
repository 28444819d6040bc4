#include "controls/QorGridLookupLink.h"

#include "controls/QorStringGrid.h"

TQorGridLookupLink::TQorGridLookupLink()
    : FSQLLookup(std::make_unique<TQorSQLLookup>(nullptr, nullptr))
{
    // The cards the link is handed belong to the grid's cells.
    FSQLLookup->IsEditLink = true;
}

TQorGridLookupLink::~TQorGridLookupLink() = default;

TQorStringGrid *TQorGridLookupLink::LineGrid() const
{
    return dynamic_cast<TQorStringGrid *>(Grid());
}
