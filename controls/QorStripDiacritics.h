#pragma once
// Vietnamese (and some Latin-1) letters with diacritics turned into their plain ASCII letters.
#include <QString>

// Character by character, stopping at a U+0000: a listed letter with diacritics becomes its plain
// letter (đ d, Đ D, ộ o, Ý Y ...); any other character below U+0100 stays (ç, ñ, ß); any character
// from U+0100 up that is not listed is dropped (a combining mark thus leaves its base letter).
QString StripDiacritics(const QString &text);
