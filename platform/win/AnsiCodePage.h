#pragma once
// The 8-bit code page that stands for the system's ANSI code page: Windows-1258, the Vietnamese
// one. Every byte maps to exactly one character and back; nothing is composed or decomposed, so
// a precomposed letter that the page lacks (ấ) becomes "?" rather than a base and a mark.
#include <QByteArray>
#include <QString>

namespace win {

// The number of the code page the conversions use.
int GetACP();

// The text as bytes of the code page; a character the page lacks becomes "?".
QByteArray WideToAnsi(const QString &text);

// The bytes read in the code page; every byte gives one character.
QString AnsiToWide(const QByteArray &bytes);

} // namespace win
