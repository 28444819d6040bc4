#pragma once
// Small look-ups the sign-in needs before any form opens: the employee of a user and the working
// period stored for the working company.
#include "db/QorDatabase.h"

#include <QString>

// The employee linked to the user: answers its ID (0 when none) and puts "LASTNAME NAME" into
// AName (empty when none). The server's error reaches the caller.
int GetUserEmployee(TQorConnection &AConnection, int AUserID, QString &AName);

// Makes APeriodID the stored working period of the working company (CurrentCompanyID) only; true
// when its row changed. The server's error reaches the caller.
bool SetCompanyPeriod(TQorConnection &AConnection, int APeriodID);

