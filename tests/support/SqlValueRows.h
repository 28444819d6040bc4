#pragma once
// Reads the rows that a data script writes: every parenthesised value list after "VALUES", as the
// server would store them (quoted texts unescaped, NULL as "\N", other values as written).
#include <QList>
#include <QStringList>

namespace qortest {

QList<QStringList> SqlValueRows(const QString &AScript);

} // namespace qortest
