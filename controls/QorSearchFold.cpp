#include "controls/QorSearchFold.h"

#include <array>
#include <memory>

namespace {

// The letters below U+2000 (Latin, its Vietnamese additions, the combining marks) folded one by
// one: the lower-case letter without its marks, or 0 for a mark that is dropped. Built once from
// Qt's own decompositions; đ has none (it is a letter of its own) and is set by hand.
constexpr char16_t TableEnd = 0x2000;

std::unique_ptr<std::array<char16_t, TableEnd>> buildTable()
{
    auto table = std::make_unique<std::array<char16_t, TableEnd>>();
    for (char32_t c = 0; c < TableEnd; ++c) {
        QChar letter{char16_t(c)};
        if (letter.category() == QChar::Mark_NonSpacing) {
            (*table)[c] = 0;
            continue;
        }
        // A canonical decomposition begins with the base letter (ệ: ẹ and ̂, ẹ: e and ̣).
        letter = letter.toLower();
        for (QString parts = letter.decomposition(); letter.decompositionTag() == QChar::Canonical && !parts.isEmpty();
             parts = letter.decomposition())
            letter = parts.front();
        (*table)[c] = letter.unicode();
    }
    (*table)[0x110] = u'd';   // Đ
    (*table)[0x111] = u'd';   // đ
    (*table)[0] = 0;
    return table;
}

const std::array<char16_t, TableEnd> &table()
{
    static const std::unique_ptr<std::array<char16_t, TableEnd>> folded = buildTable();
    return *folded;
}

// A folded UTF-16 unit, 0 when it is dropped; units from U+2000 up are only lower-cased (a
// surrogate stays as it is).
inline char16_t foldUnit(const std::array<char16_t, TableEnd> &ATable, char16_t AUnit)
{
    if (AUnit < TableEnd)
        return ATable[AUnit];
    if (AUnit >= 0xD800 && AUnit < 0xE000)
        return AUnit;
    return QChar(AUnit).toLower().unicode();
}

} // namespace

QString FoldSearchText(const QString &AText)
{
    const std::array<char16_t, TableEnd> &folded = table();
    QString out;
    out.reserve(AText.size());
    for (QChar c : AText)
        if (const char16_t unit = foldUnit(folded, c.unicode()))
            out += QChar(unit);
    return out;
}

void AppendFoldedUtf8(const QString &AText, std::string &ATo)
{
    const std::array<char16_t, TableEnd> &folded = table();
    const qsizetype size = AText.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(AText.utf16());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < size && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            const char32_t code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            ATo += char(0xF0 | (code >> 18));
            ATo += char(0x80 | ((code >> 12) & 0x3F));
            ATo += char(0x80 | ((code >> 6) & 0x3F));
            ATo += char(0x80 | (code & 0x3F));
            ++i;
            continue;
        }
        const char16_t f = foldUnit(folded, unit);
        if (f == 0)
            continue;
        if (f < 0x80) {
            ATo += char(f);
        } else if (f < 0x800) {
            ATo += char(0xC0 | (f >> 6));
            ATo += char(0x80 | (f & 0x3F));
        } else {
            ATo += char(0xE0 | (f >> 12));
            ATo += char(0x80 | ((f >> 6) & 0x3F));
            ATo += char(0x80 | (f & 0x3F));
        }
    }
}
