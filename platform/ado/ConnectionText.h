#pragma once
// Reading the keys of a connection text: "key=value" items cut at ";" outside double quotes
// and braces, keys compared without regard to case and blanks around them.
#include <QString>

namespace ado {

// The value of the first item with the key, unquoted and trimmed; empty when missing.
QString ConnectionValue(const QString &text, const QString &key);

// The text with the values of password keys replaced by "***".
QString MaskedConnectionText(const QString &text);

// The text without its password items (PWD, and every key ending in "Password": "Jet
// OLEDB:Database Password"), whatever their values hold; the other items as they were.
QString WithoutPasswords(const QString &text);

} // namespace ado
