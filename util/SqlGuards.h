#pragma once
// The three guards every piece of outside text passes through on its way into SQL text. The
// program builds its statements by pasting text; these make sure a pasted value can only ever be
// a value, a name or a list of numbers, never a change to what the statement does. For ordinary
// input they give back exactly the text they were given, so the statements read as written.
//
// They assume the session's sql_mode has neither NO_BACKSLASH_ESCAPES nor ANSI_QUOTES (the
// connection pins it so).
#include <QString>

// Text for use inside a quoted SQL literal, single- or double-quoted: backslash, both quotes,
// NUL, line feed, carriage return and Ctrl-Z are written as backslash escapes, as the client
// library's own escaping does, so the value the server stores is always exactly the text given.
// Every other character, Vietnamese letters included, is left as it is. Never raises.
QString SqlEscape(const QString &text);

// A name of a database, table or column for pasting into SQL: 1 to 64 characters out of the
// Latin letters, digits, "_" and "$". Answers the name unchanged; raises qor::Error otherwise.
QString SqlIdent(const QString &name);

// A comma list of integers for an IN (...) list: each item an optional "-" and the digits 0-9,
// with any spaces around items and commas. Answers the list without the spaces ("1, 2 ,-3"
// gives "1,2,-3"); an empty or blank text answers an empty list. Raises qor::Error for anything
// else ("1,2);DROP TABLE x", "1,,2", "1,", "a").
//
// An empty list must never become "IN ()": the caller skips the statement instead (see
// IsEmptyIdList).
QString SqlIdList(const QString &text);

// Whether the list holds no ID, so that the statement built on it is to be skipped. Checks the
// list as SqlIdList does and raises the same way for a list that is not one.
bool IsEmptyIdList(const QString &text);
