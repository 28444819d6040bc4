#pragma once
// EAN-13 bar codes, as goods carry them on their packs.
#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

// The check digit of the first twelve digits; -1 when the text is not twelve digits.
int Ean13CheckDigit(const QString &ATwelveDigits);

// The modules of the symbol (true: a bar), guards included, 95 in all: for twelve digits (the
// check digit is added) or thirteen with the right check digit; empty for any other text.
std::vector<bool> Ean13Modules(const QString &AText);

// The symbol one pixel per module with a quiet zone of eleven modules on the left and seven on
// the right, AHeight pixels high; a null image when the text cannot be encoded.
QImage RenderEan13(const QString &AText, const QColor &ADark, int AHeight = 60);
