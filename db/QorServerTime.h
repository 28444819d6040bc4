#pragma once
#include "db/QorDatabase.h"

#include <QDateTime>

// The server's current date and time. A failing statement raises.
QDateTime GetServerTime(TQorConnection &AConnection);
