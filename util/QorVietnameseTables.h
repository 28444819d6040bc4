#pragma once
// The letters of the three Vietnamese encodings, built once from the encodings' own tables:
// TCVN3 (the byte of each letter) and VNI (a base letter followed by a mark, or one special
// character). Used by the conversions only; 8-bit text is carried one code unit per byte.
#include <QtGlobal>

#include <array>
#include <vector>

namespace vn {

// One Vietnamese letter with diacritics.
struct Letter
{
    char16_t unicode = 0;
    char16_t capital = 0;       // the capital letter; the letter itself for a capital
    char16_t tcvn3 = 0;         // its TCVN3 byte (a capital TCVN3 lacks: the byte of the small letter)
    char16_t vni[2] = {0, 0};   // its VNI form: one or two characters (vni[1] == 0 for one)
};

class Tables
{
public:
    static const Tables &instance();

    // The letters, from index 1 (index 0 is no letter): 67 small letters and their 67 capitals.
    const std::vector<Letter> &letters() const { return m_letters; }

    // The letter a Unicode code unit is, 0 for none.
    int letterOfUnicode(char16_t u) const { return m_byUnicode[u]; }
    // The letter a TCVN3 byte is, 0 for none (and for any code unit above 0xFF).
    int letterOfTcvn3(char16_t u) const { return u < 0x100 ? m_byTcvn3[u] : 0; }
    // The VNI reading: the mark number (1..34) of a mark character, the base number (1..14) of a
    // base letter, the letter a base and a mark make, the letter a special character is.
    int vniMark(char16_t u) const { return u < 0x100 ? m_vniMark[u] : 0; }
    int vniBase(char16_t u) const { return u < 0x100 ? m_vniBase[u] : 0; }
    int vniPair(int base, int mark) const { return m_vniPair[base][mark]; }
    int vniSpecial(char16_t u) const { return u < 0x100 ? m_vniSpecial[u] : 0; }

private:
    Tables();
    int addLetter(char16_t small);
    void buildTcvn3();
    void buildVni();

    std::vector<Letter> m_letters;
    std::array<quint8, 0x10000> m_byUnicode{};
    std::array<quint8, 0x100> m_byTcvn3{};
    std::array<quint8, 0x100> m_vniMark{};
    std::array<quint8, 0x100> m_vniBase{};
    std::array<quint8, 0x100> m_vniSpecial{};
    std::array<std::array<quint8, 35>, 15> m_vniPair{};
};

} // namespace vn
