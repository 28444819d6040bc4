#include "util/QorVietnameseTables.h"

#include <QtGlobal>

#include <string_view>

namespace vn {
namespace {

// TCVN3 (TCVN 5712:1993, table VN3).
constexpr char16_t kTcvn3CapitalsAt = 0xA1;
constexpr std::u16string_view kTcvn3Capitals = u"ĂÂÊÔƠƯĐ";
constexpr char16_t kTcvn3SmallAt = 0xA8;
constexpr std::u16string_view kTcvn3Small = u"ăâêôơưđ";
// The small letters with a tone mark, in byte order from 0xB5 to 0xFE, skipping the bytes that
// are no letters.
constexpr char16_t kTcvn3ToneFrom = 0xB5;
constexpr char16_t kTcvn3ToneTo = 0xFE;
constexpr std::u16string_view kTcvn3ToneLetters =
    u"àảãáạ" u"ằẳẵắặ" u"ầẩẫấậ" u"èẻẽéẹ" u"ềểễếệ" u"ìỉĩíị"
    u"òỏõóọ" u"ồổỗốộ" u"ờởỡớợ" u"ùủũúụ" u"ừửữứự" u"ỳỷỹýỵ";

bool isTcvn3Gap(char16_t byte)
{
    return byte == 0xBA || (byte >= 0xBF && byte <= 0xC5) || byte == 0xCD
        || (byte >= 0xD9 && byte <= 0xDB) || byte == 0xE0 || byte == 0xF0;
}

// VNI: a base letter followed by a mark; the row of a mark gives the letter for each base
// (small forms; "-" where the pair is no letter). A capital base with the capital mark gives the
// capital letter.
constexpr std::u16string_view kVniSmallMarks = u"ùøûõïêéèúüëâáàåãä";
constexpr std::u16string_view kVniCapitalMarks = u"ÙØÛÕÏÊÉÈÚÜËÂÁÀÅÃÄ";
constexpr std::u16string_view kVniSmallBases = u"aeoôuöy";
constexpr std::u16string_view kVniCapitalBases = u"AEOÔUÖY";
constexpr std::u16string_view kVniMatrix[] = {
    //  a e o ô u ö y
    u"áéóớúứý",   // ù acute
    u"àèòờùừỳ",   // ø grave
    u"ảẻỏởủửỷ",   // û hook above
    u"ãẽõỡũữỹ",   // õ tilde
    u"ạẹọợụự-",   // ï dot below
    u"ă------",   // ê breve
    u"ắ------",   // é breve, acute
    u"ằ------",   // è breve, grave
    u"ẳ------",   // ú breve, hook
    u"ẵ------",   // ü breve, tilde
    u"ặ------",   // ë breve, dot
    u"âêô----",   // â circumflex
    u"ấếố----",   // á circumflex, acute
    u"ầềồ----",   // à circumflex, grave
    u"ẩểổ----",   // å circumflex, hook
    u"ẫễỗ----",   // ã circumflex, tilde
    u"ậệộ----",   // ä circumflex, dot
};
// One character, one letter.
constexpr std::u16string_view kVniSmallSpecials = u"ôöñíìæóòî";
constexpr std::u16string_view kVniSmallSpecialLetters = u"ơưđíìỉĩịỵ";
constexpr std::u16string_view kVniCapitalSpecials = u"ÔÖÑÍÌÆÓÒÎ";

constexpr int kMarksPerCase = 17;
constexpr int kBasesPerCase = 7;

// The capital of a small Vietnamese letter: 0x20 below in Latin-1, else the code point below.
char16_t capitalOf(char16_t small)
{
    return small < 0x100 ? char16_t(small - 0x20) : char16_t(small - 1);
}

} // namespace

const Tables &Tables::instance()
{
    static const Tables tables;
    return tables;
}

Tables::Tables()
{
    m_letters.emplace_back();   // index 0: no letter
    buildTcvn3();
    buildVni();
}

// Adds a small letter and its capital (at the next index); answers the small letter's index.
int Tables::addLetter(char16_t small)
{
    const int index = int(m_letters.size());
    Letter s;
    s.unicode = small;
    s.capital = capitalOf(small);
    Letter c;
    c.unicode = s.capital;
    c.capital = s.capital;
    m_letters.push_back(s);
    m_letters.push_back(c);
    m_byUnicode[s.unicode] = quint8(index);
    m_byUnicode[c.unicode] = quint8(index + 1);
    return index;
}

void Tables::buildTcvn3()
{
    for (size_t i = 0; i < kTcvn3Small.size(); ++i) {
        const int small = addLetter(kTcvn3Small[i]);
        const auto smallByte = char16_t(kTcvn3SmallAt + i);
        const auto capitalByte = char16_t(kTcvn3CapitalsAt + i);
        Q_ASSERT(m_letters[small + 1].unicode == kTcvn3Capitals[i]);
        m_letters[small].tcvn3 = smallByte;
        m_letters[small + 1].tcvn3 = capitalByte;
        m_byTcvn3[smallByte] = quint8(small);
        m_byTcvn3[capitalByte] = quint8(small + 1);
    }
    // TCVN3 has no capitals with a tone mark: they are written with the small letter's byte.
    size_t next = 0;
    for (char16_t byte = kTcvn3ToneFrom; byte <= kTcvn3ToneTo; ++byte) {
        if (isTcvn3Gap(byte))
            continue;
        const int small = addLetter(kTcvn3ToneLetters[next++]);
        m_letters[small].tcvn3 = byte;
        m_letters[small + 1].tcvn3 = byte;
        m_byTcvn3[byte] = quint8(small);
    }
    Q_ASSERT(next == kTcvn3ToneLetters.size());
}

void Tables::buildVni()
{
    for (int m = 0; m < kMarksPerCase; ++m) {
        m_vniMark[kVniSmallMarks[m]] = quint8(m + 1);
        m_vniMark[kVniCapitalMarks[m]] = quint8(kMarksPerCase + m + 1);
    }
    for (int b = 0; b < kBasesPerCase; ++b) {
        m_vniBase[kVniSmallBases[b]] = quint8(b + 1);
        m_vniBase[kVniCapitalBases[b]] = quint8(kBasesPerCase + b + 1);
    }
    for (int m = 0; m < kMarksPerCase; ++m) {
        for (int b = 0; b < kBasesPerCase; ++b) {
            const char16_t letter = kVniMatrix[m][b];
            if (letter == u'-')
                continue;
            const int small = m_byUnicode[letter];
            Q_ASSERT(small != 0 && m_letters[small].vni[0] == 0);
            m_letters[small].vni[0] = kVniSmallBases[b];
            m_letters[small].vni[1] = kVniSmallMarks[m];
            m_letters[small + 1].vni[0] = kVniCapitalBases[b];
            m_letters[small + 1].vni[1] = kVniCapitalMarks[m];
            m_vniPair[b + 1][m + 1] = quint8(small);
            m_vniPair[kBasesPerCase + b + 1][kMarksPerCase + m + 1] = quint8(small + 1);
        }
    }
    for (size_t i = 0; i < kVniSmallSpecials.size(); ++i) {
        const int small = m_byUnicode[kVniSmallSpecialLetters[i]];
        Q_ASSERT(small != 0 && m_letters[small].vni[0] == 0);
        m_letters[small].vni[0] = kVniSmallSpecials[i];
        m_letters[small + 1].vni[0] = kVniCapitalSpecials[i];
        m_vniSpecial[kVniSmallSpecials[i]] = quint8(small);
        m_vniSpecial[kVniCapitalSpecials[i]] = quint8(small + 1);
    }
}

} // namespace vn
