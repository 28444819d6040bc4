#pragma once
// Paths relative to a folder, as the program's settings give them.
#include <QString>

// Whether a text reads as an address: it begins with "http", "ftp", "www" or "localhost:", or a
// "." occurs among its first five characters (case-sensitive tests).
bool IsUrlText(const QString &text);

// A relative path made absolute against a base folder: one trailing separator of the base and
// one leading separator of the path are dropped and the two joined with "/", unless the path
// holds both a separator and ":" (a drive path). The path comes back unchanged when IsUrlText
// calls it an address (so "book.xls" and "..\x.xls" stay as they are), when it is a network path
// ("\\..." after trimming blanks) and when it begins with "/".
QString ResolveRelPath(const QString &base, const QString &relativePath);
