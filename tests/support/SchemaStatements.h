#pragma once
// Statements of the schema scripts the program carries, for fixtures that make a table exactly
// as a company database has it.
#include <QString>

namespace qortest {

// The first statement of the script (a path under the schema folder, "upgrade/x.sql") that begins
// with the words given, compared without regard to case and spacing. Raises qor::Error when the
// script has none.
QString SchemaStatement(const QString &AScript, const QString &ABeginning);

} // namespace qortest
