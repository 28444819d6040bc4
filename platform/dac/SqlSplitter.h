#pragma once
// Splits SQL text into statements at ';' outside quotes, backquotes and comments. Used to name the
// statement of a batch that failed, and to run scripts statement by statement.
#include <QString>
#include <QStringList>

namespace dac {

// The statements of a text, trimmed, without their ';' and without empty ones. A text that only
// holds comments gives no statement.
QStringList splitStatements(const QString &sql);

// The positions of the ';' that end the statements splitStatements gives, in order: one for each
// but a last statement left without its ';'.
QList<qsizetype> statementDelimiters(const QString &sql);

// True when the text holds nothing but white space and comments.
bool isBlankSql(const QString &sql);

} // namespace dac
