#pragma once
// The audit columns of the catalog tables: when a row was created, last opened and last changed,
// by which user, for which company and period, and whether it is locked.
#include "db/QorDatabase.h"

#include <QStringList>

// The fifty catalog tables that carry all seven audit columns, in the order they receive them.
const QStringList &AuditColumnTables();

// Gives every table of AuditColumnTables() the seven audit columns, then the approval history
// (tblinvoicestatus) and the capital payments (tblcapitalpayment) those of the seven they lack.
// One ALTER TABLE a table, adding only the columns the table does not have yet, so that a run
// stopped halfway (each table change commits on its own) completes when run again. Raises the
// server's error.
void AddAuditColumns(TQorConnection &AConnection);
