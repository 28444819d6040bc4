#pragma once
// Carrying the stock over to a new period: the closing quantities and values of the working
// period become, in the new period, one opening-stock voucher (type 9) per stock (and, on
// request, per customer, supplier or employee), with one line per item (and lot, location and,
// on request, job as the company keeps them; goods costed by lot always by lot and location);
// then the new period becomes the working company's period. Goods costed first in first out or
// last in first out open with one line per layer their store still holds, at its own cost and
// naming the purchase it came with (ORDERHEADER_ID), so that the new period issues them, and
// sends them back to their supplier, as the old one would have (shell/QorCarryOverLines.h).
// Only stock is carried over; account and object balances are not.
//
// The run is all or nothing: it writes inside the caller's transaction (or one of its own when
// none is open) and raises on the first line the server refuses, naming it, so that every voucher
// of the run is rolled back. It keeps no state between runs and may be run again from the start
// after a rollback. Opening vouchers an earlier carry-over wrote into the new period are
// replaced, never doubled, each only where the write gate lets the user delete it, checked in
// the run's transaction with the vouchers read FOR UPDATE; the new period's lock is read there
// too. One held refuses the whole run (TQorWriteRefused in the caller's transaction).
#include "db/QorDatabase.h"
#include "db/QorProgress.h"

#include <QDateTime>
#include <QString>

// The carry-over's command in the menu.
inline constexpr int kCarryOverCommandID = 120;

enum TCarryOverOption : int { coDeleteOpening = 1, coSplitByObject = 2, coSplitByJob = 4 };
using TCarryOverOptions = int;

// The closing balances of the working period per stock (object, job, lot, location as asked and
// kept), one row per group in the order the vouchers are written: stock, then object, job, lot,
// item. QTY and M are the quantity and value; AOldStart is the working period's first day,
// ANewStart the new period's.
QString GetCarryOverSQL(TCarryOverOptions AOptions, const QDateTime &AOldStart, const QDateTime &ANewStart);

// Writes the opening vouchers of the new period ANewPeriodID and makes it the working company's
// period. Answers false (nothing to undo but the caller's transaction) when the working period
// has no stock line, or when the company's period did not change; raises on a server error,
// naming the line for a refused line. CurrentPeriodID is the new period while the run writes
// (numbers and stamps belong to it) and after a true answer; otherwise the old one again.
// AProgress, when given, gets the number of rows as its maximum, a position per row and a chance
// to process events after each.
// ACommandID is the command that runs it: the signed-in user's rights for it govern what is
// replaced and written.
bool CarryOverToNewPeriod(TQorConnection &AConnection, int ANewPeriodID, TCarryOverOptions AOptions,
                          const QDateTime &AOldStart, const QDateTime &ANewStart, TQorProgress *AProgress,
                          int ACommandID = kCarryOverCommandID);
