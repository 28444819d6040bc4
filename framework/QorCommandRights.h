#pragma once
// Which right each command of the button bars needs: New and quick New need INSERT, View/Edit
// needs VIEW (the save checks EDIT), Delete needs DELETE, Print and Send to need PRINT; the
// others need none. NotCheckRights grants them all.
#include "db/QorTypes.h"

bool HasCommandRight(const TQorRightDetails &ARights, TQorCardButtonType ACommand);

// The commands of a card button bar that the rights allow, to enable the bar by rights.
TQorCardButtonSet CardButtonsAllowed(const TQorRightDetails &ARights);
