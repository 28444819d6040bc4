#pragma once
// What every saved catalog or voucher row carries (company, period, user and times) and the two
// guards that decide whether a stored record may still be changed: its creator and age, and the
// lock of the record or of its period.
#include "db/QorDatabase.h"
#include "db/QorTypes.h"

#include <QList>
#include <QSet>
#include <QString>

// Whether the user of ACardDetails (with the rights of its RightDetails) may change the record
// ARecordID of its TABLENAME. An administrator (the signed-in user) always may; without the EDIT
// right no one may. Otherwise the creator may, and so may the leader of the creator's department;
// with ALLOWCHANGETRANSOTHERCGROUP also anyone who shares no group with the creator. A record
// whose creator is not known (no user, employee or group row) may be changed by no one else.
// When TIMETOLOCKTRANS is 0 or more, a record older than that many minutes (server time) may no
// longer be changed. A failing statement raises.
bool CanChangeRecord(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, int ARecordID);

// The records of AIDs that CanChangeRecord allows, read in one statement for them all.
QSet<qint64> ChangeableRecords(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, const QList<qint64> &AIDs);

// The tail of a SET clause that stamps a saved row, beginning with a comma. For an insert: the
// signed-in user, the working company, the modify and access times and, with AWithPeriod, the
// working period. For an update: the modify and access times; the working company when the row's
// company is 0 or less; the working period when the row's period is 0 or less and AWithPeriod;
// the user with AWithUser. IDs of 0 are written NULL.
QString GetAuditSetClause(bool AForUpdate, bool AWithPeriod, bool AWithUser, int ARowCompanyID, int ARowPeriodID);

// Whether the record ARecordID of ATable is locked itself or lies in a locked period; false when
// the record or its period does not exist. A failing statement raises.
bool IsRecordPeriodLocked(TQorConnection &AConnection, int ARecordID, const QString &ATable);
