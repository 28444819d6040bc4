#pragma once
// The fixed words that amounts are read out with. The Vietnamese words exist in three forms,
// picked by the output selector: 1 TCVN3, 2 VNI, 3 Unicode (8-bit forms hold one byte per code
// unit, as the Vietnamese conversions of util/ write them). Any other selector reads as Unicode.
#include <QString>
#include <array>

enum TQorWordsSelector { wsTCVN3 = 1, wsVNI = 2, wsUnicode = 3 };

// A Unicode text in the form of the selector.
QString ToSelectorForm(const QString &unicodeText, int selector);

struct TQorVietnameseWords
{
    std::array<QString, 10> Digits;   // " không" ... " chín"
    QString Hundred;                  // " trăm"
    QString TensSuffix;               // " mươi"
    QString Ten;                      // " mười"
    QString One;                      // " một"
    QString OneAfterTens;             // " mốt"
    QString FiveAfterTens;            // " lăm"
    QString Million;                  // " triệu"
    QString Billion;                  // " tỷ"
    QString Zero;                     // "không", no leading space
    QString Minus;                    // "Âm", no leading space
};

// The Vietnamese words in the form of the selector.
const TQorVietnameseWords &VietnameseWords(int selector);

struct TQorEnglishWords
{
    std::array<QString, 20> Ones;     // index 1..19: " one" ... " nineteen"; index 0 empty
    std::array<QString, 10> Tens;     // index 2..9: " twenty" ... " ninety"
    QString Hundred;                  // " hundred"
    QString Thousand;                 // " thousand"
    QString Million;                  // " million"
    QString Billion;                  // " billion"
    QString None;                     // " none"
    QString Minus;                    // " minus"
};

const TQorEnglishWords &EnglishWords();
