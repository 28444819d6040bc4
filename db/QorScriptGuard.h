#pragma once
// What a dump may do when it is restored. A dump holds table, view, trigger and routine
// definitions for the database it is loaded into, its rows, table locks and a few session
// settings of its own kinds; nothing else gets through. The check reads a statement as the server
// will: version comments ("/*!40101 … */", "/*M!100616 … */") are opened where the server would
// run them and dropped where it would not, other comments are dropped, and the text so obtained
// is both what is checked and what is sent. Every name that leads to a table, view or routine is
// resolved: one that names a database is refused, so every name resolves to the database the
// dump is loaded into.
#include <QString>

// The statement as the server of that version would read it, without any comment. Text inside
// quotes is kept as it is.
QString ExpandVersionComments(const QString &AStatement, unsigned long AServerVersion, bool AMariaDB);

// Why a dump may not run the statement (already expanded), in Vietnamese; empty when it may.
QString DumpStatementRefusal(const QString &AStatement);
