#pragma once
// Small text functions of the general utilities.
#include <QString>
#include <QVariant>

// The text with the ASCII letters a to z upper-cased; every other character as it is.
QString UpperAscii(QString text);

// The text less blanks and control characters (U+0000 to U+0020) at both ends.
QString TrimBlanksAndControls(const QString &text);

// A copy of the text with every U+0002 replaced by a blank.
QString StxToSpace(const QString &text);

// The value of key in a text of key=value items separated by ";" ("DSN=abc;UID=sa" with the key
// uid gives "sa"). The key is found as plain text anywhere, ASCII letters compared in upper case,
// and the first occurrence counts, even inside a longer key ("USERID=5;ID=3" with the key ID
// gives "5"). The value is trimmed; empty when the key is missing or has no "=" or value.
QString GetKeyValue(const QString &text, const QString &key);

// Whether a value's text (VarToStr) is an address: it begins with "http", "ftp", "www" or
// "localhost:" (case-sensitive), or it is a dotted IPv4 address of four numeric parts.
bool IsUrl(const QVariant &value);

// A Google Drive sharing link ("https://drive.google.com/file/d/ID/view?usp=sharing", "\" read
// as "/") becomes its direct-download link "https://drive.google.com/uc?id=ID"; any other text,
// and a link without a file ID, comes back unchanged.
QString GoogleDriveDownloadUrl(const QString &link);

// Whether two texts are equal with ASCII letters compared without regard to case (other letters
// must match exactly).
bool SameTextAscii(const QString &a, const QString &b);
