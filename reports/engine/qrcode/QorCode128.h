#pragma once
// Code 128 bar codes (code set B: printable ASCII), as label templates print goods codes.
#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

// The symbol's bar and space widths in modules, start and check symbol and stop included;
// empty for a text that code set B cannot hold (outside ASCII 32 to 126) or an empty text.
std::vector<int> Code128BWidths(const QString &AText);

// The symbol drawn one pixel per module with a quiet zone of ten modules on each side, AHeight
// pixels high; a null image when the text cannot be encoded.
QImage RenderCode128(const QString &AText, const QColor &ADark, int AHeight = 60);
