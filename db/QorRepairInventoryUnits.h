#pragma once
// The unit conversions of goods (tblunitcalc) rebuilt from the goods' units: used by the
// structure upgrade and offered to the user from the settings form.
#include "db/QorDatabase.h"

// Gives goods without units their purchase unit, gives every goods whose unit exists its base
// conversion (1 of the unit = 1 of the unit), keeps one row of each distinct conversion, names
// each conversion "<rate, two decimals><tab><unit> = 1 <second unit>" and numbers the rows:
// INDEX 1, 2, ... within a goods by ascending rate, ID 1, 2, ... over the whole table. Links of
// tblunitcalcitem follow their conversion to its new number. Raises the server's error; true.
bool RepairInventoryUnits(TQorConnection &AConnection);
