#include "controls/QorSearchFold.h"

#include <array>
#include <memory>

namespace {

// The units below U+2000 (Latin with its Vietnamese letters, the combining marks) lower-cased
// one by one; built once from Qt's own case tables.
constexpr char16_t TableEnd = 0x2000;

std::unique_ptr<std::array<char16_t, TableEnd>> buildTable()
{
    auto table = std::make_unique<std::array<char16_t, TableEnd>>();
    for (char32_t c = 0; c < TableEnd; ++c)
        (*table)[c] = QChar(char16_t(c)).toLower().unicode();
    return table;
}

const std::array<char16_t, TableEnd> &table()
{
    static const std::unique_ptr<std::array<char16_t, TableEnd>> folded = buildTable();
    return *folded;
}

// A lowered UTF-16 unit (a surrogate stays as it is).
inline char16_t foldUnit(const std::array<char16_t, TableEnd> &ATable, char16_t AUnit)
{
    if (AUnit < TableEnd)
        return ATable[AUnit];
    if (AUnit >= 0xD800 && AUnit < 0xE000)
        return AUnit;
    return QChar(AUnit).toLower().unicode();
}

// The text with its letters composed when it holds a combining mark of its own (U+0300 to
// U+036F): a decomposed letter compares as the composed one.
QString composed(const QString &AText)
{
    for (QChar c : AText)
        if (c.unicode() >= 0x300 && c.unicode() < 0x370)
            return AText.normalized(QString::NormalizationForm_C);
    return AText;
}

} // namespace

QString FoldSearchText(const QString &AGiven)
{
    const QString AText = composed(AGiven);
    const std::array<char16_t, TableEnd> &folded = table();
    QString out;
    out.reserve(AText.size());
    for (QChar c : AText)
        if (const char16_t unit = foldUnit(folded, c.unicode()))
            out += QChar(unit);
    return out;
}

void AppendFoldedUtf8(const QString &AGiven, std::string &ATo)
{
    const QString AText = composed(AGiven);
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
