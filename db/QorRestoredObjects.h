#pragma once
// The second look at what a restored dump made, after it ran into its staging database and
// before that takes the target's place: the server's own record of the database's triggers,
// views, routines and events (information_schema) is read, whatever text the dump used to make
// them. A routine or event (the program keeps none), a trigger made in a session mode that reads
// names otherwise, or a trigger or view that names another database of the server refuses the
// restore.
#include "platform/dac/Connection.h"

#include <QString>

// Raises qor::Error (in Vietnamese, naming the object) when an object of the database reaches
// outside it. AAdmin sees every database of the server.
void RefuseObjectsReachingOut(dac::Connection &AAdmin, const QString &ADatabase);
