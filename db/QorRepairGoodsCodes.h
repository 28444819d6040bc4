#pragma once
// Goods written by older program versions may have no code; every goods row needs one.
#include "db/QorDatabase.h"

// Gives every goods row whose CODE is NULL or empty the next free goods code (the goods
// numbering rule when the database has one, else the next free number, eight digits wide).
// Raises the server's error. True.
bool RepairGoodsCodes(TQorConnection &AConnection);
