/*
 * Gives a filter's IDs as text, preferring a list that isn't blank.
 */
#include "reports/engine/QorTypesApp.h"

QString CardDetailsIDs(const TQorCardDetails &details)
{
    if (details.ListIDs.trimmed().isEmpty() && details.ID != 0)
        return QString::number(details.ID);
    return details.ListIDs;
}
