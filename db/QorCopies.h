#pragma once
// Copies of catalog data: a free name for a copied card, and a group's voucher-column settings
// given to another group.
#include "db/QorDatabase.h"

#include <QString>

// AName when no row of ATable has it; else the name with 1 appended, then 2 appended to that,
// and so on (ABC, ABC1, ABC12, ABC123 ...) until no row has it. A failing statement raises.
QString GetUniqueName(TQorConnection &AConnection, const QString &AName, const QString &ATable);

// Replaces the voucher-column settings of group ATargetGroupID by those of ASourceGroupID;
// answers the rows changed. Nothing is done (0) when the groups are the same or the source is 0.
int CopyGroupVoucherColumns(TQorConnection &AConnection, int ASourceGroupID, int ATargetGroupID);
