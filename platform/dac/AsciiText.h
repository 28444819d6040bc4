#pragma once
// Number texts are read with the standard library's parsers, which take plain bytes.
#include <QStringView>

namespace dac {

// Copies a text of ASCII characters only into `out` (no terminating zero); false for a text
// longer than `capacity` or with any other character.
inline bool CopyAscii(QStringView text, char *out, qsizetype capacity)
{
    if (text.size() > capacity)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7F)
            return false;
        out[i] = char(c);
    }
    return true;
}

} // namespace dac
