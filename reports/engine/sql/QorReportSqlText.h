#pragma once
// Small pieces every report query builder shares: the line break of the texts, the ID list of a
// filter made safe for an IN (...) list, and the positional formatting of the builders' texts.
#include "reports/engine/QorTypesApp.h"

#include <QString>
#include <QStringList>

namespace rptsql {

inline const QString CrLf = QStringLiteral("\r\n");

// The filter's own ListIDs, checked as a list of integers (a text that is no such list raises
// qor::Error instead of reaching the server); empty when the list is empty.
QString ListOf(const TQorCardDetails &details);

// The filter's IDs by the usual rule (its ListIDs, or its single ID when the list is empty),
// checked the same way.
QString IdsOf(const TQorCardDetails &details);

// Replaces "%0:s" ... "%9:s" of the text by the values in one pass, so that a value is never
// read as a placeholder itself.
QString Fill(const QString &text, const QStringList &values);

// The lines joined by CR LF.
QString Lines(const QStringList &lines);

} // namespace rptsql
