#pragma once
// A count of the schema changes this process has sent to a server (a table, view or database
// defined, altered, renamed or dropped, or another database chosen for a session; temporary tables
// do not count), so that what was read of the schema once may be kept until the next change.
#include <QString>

#include <cstdint>

namespace dac {

// Whether the text defines, alters, renames or drops a table, view or database (or may do so).
bool ChangesSchema(const QString &sql);
// Counts the text when it changes the schema.
void NoteSchemaChange(const QString &sql);
// Counts a change made otherwise (a session's database chosen through the client library).
void CountSchemaChange();
// The changes counted so far.
std::uint64_t SchemaChanges();

} // namespace dac
