#pragma once
// What a dump may do when it is restored. A dump holds table, view and trigger definitions for
// the database it is loaded into, its rows, table locks and a few session settings of its own
// kinds; nothing else gets through (the program keeps no routines: a dump with one is refused). The check reads a statement as the server
// will: version comments ("/*!40101 … */", "/*M!100616 … */") are opened where the server would
// run them and dropped where it would not, other comments are dropped, and the text so obtained
// is both what is checked and what is sent. Every name that leads to a table, view or routine is
// resolved: one that names a database is refused, so every name resolves to the database the
// dump is loaded into.
#include <QString>
#include <QStringList>

// The statement as the server of that version would read it, without any comment. Text inside
// quotes is kept as it is.
QString ExpandVersionComments(const QString &AStatement, unsigned long AServerVersion, bool AMariaDB);

// Why a dump may not run the statement (already expanded), in Vietnamese; empty when it may.
QString DumpStatementRefusal(const QString &AStatement);

// Why a dump may not work in that sql_mode (the server's text of it), in Vietnamese; empty when
// it may. Only the modes the program's own dumps and servers use pass: a mode such as
// ANSI_QUOTES or NO_BACKSLASH_ESCAPES would have the server read names and quoted text
// otherwise than the check above.
QString SqlModeRefusal(const QString &AMode);

// Every name of the text that stands first before a dot ("a" of a.b and of a.b.c): each database
// the text may reach is among them, however the statement around it is built. Version comments
// are opened, quoted text is passed over.
QStringList QualifierNames(const QString &AText);

// The name as the server compares database names (lower_case_table_names=1): each letter folded
// to its one lower-case letter.
QString ServerFoldedName(const QString &AName);
