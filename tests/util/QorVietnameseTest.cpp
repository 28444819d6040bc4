/*
 * Checks the conversions between Unicode and the TCVN3 and VNI encodings, and the capitals,
 * conversion modes and code page that go with them. Text in the two 8-bit encodings is held in a
 * QString with one byte in each code unit. The expected values come from tables in this file,
 * which the tests first check for size or order and then compare letter by letter. kSmall,
 * kCapital and kVniForms share one order, so a letter added to one belongs at the same place in
 * the others.
 */
#include "util/QorVietnamese.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

// TCVN3 letters written out byte by byte (TCVN 5712:1993, table VN3); every other byte is no
// letter.
const char16_t *kTcvn3Table =
    u"A1=Ă A2=Â A3=Ê A4=Ô A5=Ơ A6=Ư A7=Đ A8=ă A9=â AA=ê AB=ô AC=ơ AD=ư AE=đ "
    u"B5=à B6=ả B7=ã B8=á B9=ạ BB=ằ BC=ẳ BD=ẵ BE=ắ C6=ặ C7=ầ C8=ẩ C9=ẫ CA=ấ CB=ậ "
    u"CC=è CE=ẻ CF=ẽ D0=é D1=ẹ D2=ề D3=ể D4=ễ D5=ế D6=ệ D7=ì D8=ỉ DC=ĩ DD=í DE=ị "
    u"DF=ò E1=ỏ E2=õ E3=ó E4=ọ E5=ồ E6=ổ E7=ỗ E8=ố E9=ộ EA=ờ EB=ở EC=ỡ ED=ớ EE=ợ "
    u"EF=ù F1=ủ F2=ũ F3=ú F4=ụ F5=ừ F6=ử F7=ữ F8=ứ F9=ự FA=ỳ FB=ỷ FC=ỹ FD=ý FE=ỵ";

// An entry such as "A1=Ă" gives the key 0xA1 from its first two characters and the letter from
// index 3. This needs single spaces between entries and letters that are one code unit each,
// without combining marks.
QHash<int, QChar> tcvn3Letters()
{
    QHash<int, QChar> table;
    for (const QString &entry : QString::fromUtf16(kTcvn3Table).split(u' ')) {
        table.insert(entry.left(2).toInt(nullptr, 16), entry.at(3));
    }
    return table;
}

// The 67 small Vietnamese letters with diacritics and their capitals.
const char16_t *kSmall = u"ăâêôơưđàảãáạằẳẵắặầẩẫấậèẻẽéẹềểễếệìỉĩíịòỏõóọồổỗốộờởỡớợùủũúụừửữứựỳỷỹýỵ";
// The first seven places hold the letters without tone marks, which the TCVN3 test tells from the
// rest by index.
const char16_t *kCapital = u"ĂÂÊÔƠƯĐÀẢÃÁẠẰẲẴẮẶẦẨẪẤẬÈẺẼÉẸỀỂỄẾỆÌỈĨÍỊÒỎÕÓỌỒỔỖỐỘỜỞỠỚỢÙỦŨÚỤỪỬỮỨỰỲỶỸÝỴ";

QString bytes(std::initializer_list<int> values)
{
    QString s;
    for (int v : values)
        s += QChar(char16_t(v));
    return s;
}

// Reading stops at the first NUL, so tests that need one inside a text append QChar(0) themselves.
QString u(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The 74 entries are the 67 small letters and the 7 capitals that have bytes of their own. Byte 0
// can be in the loop because Tcvn3ToUnicodeStr does not end at a NUL; the way back ends there, but
// is tried for letters only.
TEST(VietnameseTest, Tcvn3ByteTable)
{
    const QHash<int, QChar> letters = tcvn3Letters();
    ASSERT_EQ(letters.size(), 74);
    for (int byte = 0; byte < 0x100; ++byte) {
        const QString in{QChar(char16_t(byte))};
        const QString expected = letters.contains(byte) ? QString(letters[byte]) : in;
        EXPECT_EQ(Tcvn3ToUnicodeStr(in), expected) << "byte " << std::hex << byte;
        if (letters.contains(byte))
            EXPECT_EQ(UnicodeToTCVN3Str(letters[byte]), in) << "letter of byte " << std::hex << byte;
    }
}

// Ấ and ấ share the byte 0xCA, which reads back as the small letter. A round trip therefore keeps
// the letter but not its case, and "VIỆT" returns as "VIệT".
TEST(VietnameseTest, Tcvn3WritesCapitalsWithToneMarksAsSmallLetters)
{
    const QString small = u(kSmall), capital = u(kCapital);
    ASSERT_EQ(small.size(), 67);
    ASSERT_EQ(capital.size(), 67);
    for (qsizetype i = 0; i < small.size(); ++i) {
        const QString byteOfCapital = UnicodeToTCVN3Str(capital.mid(i, 1));
        const QString backFromCapital = Tcvn3ToUnicodeStr(byteOfCapital);
        EXPECT_EQ(Tcvn3ToUnicodeStr(UnicodeToTCVN3Str(small.mid(i, 1))), small.mid(i, 1));
        if (i < 7) {   // Ă Â Ê Ô Ơ Ư Đ have bytes of their own
            EXPECT_EQ(backFromCapital, capital.mid(i, 1));
        } else {
            EXPECT_EQ(byteOfCapital, UnicodeToTCVN3Str(small.mid(i, 1))) << i;
        }
    }
    EXPECT_EQ(Tcvn3ToUnicodeStr(UnicodeToTCVN3Str(u(u"VIỆT NAM"))), u(u"VIệT NAM"));
    EXPECT_EQ(UnicodeToTCVN3Str(u(u"Ấ")), bytes({0xCA}));
}

// A VNI letter is one character, or a base and a mark, and keeps its case, so unlike TCVN3 the
// round trip is exact for capitals too.
TEST(VietnameseTest, VniRoundTripOfEveryLetter)
{
    const QString all = u(kSmall) + u(kCapital);
    for (const QChar letter : all) {
        const QString vni = UnicodeToVniStr(letter);
        ASSERT_TRUE(vni.size() == 1 || vni.size() == 2) << vni.toStdString();
        for (const QChar c : vni)
            EXPECT_LE(c.unicode(), 0xFF);
        EXPECT_EQ(VniToUnicodeStr(vni), QString(letter)) << QString(letter).toStdString();
        // VNI to TCVN3 lands on the same byte as Unicode to TCVN3.
        EXPECT_EQ(VniToTcvn3Str(vni), UnicodeToTCVN3Str(letter)) << QString(letter).toStdString();
    }
    // Every TCVN3 letter reaches VNI as Unicode does.
    for (const auto &[byte, letter] : tcvn3Letters().asKeyValueRange())
        EXPECT_EQ(Tcvn3ToVniStr(QString(QChar(char16_t(byte)))), UnicodeToVniStr(letter));
    // With the letters side by side, the end of one and the start of the next must not be read as
    // a pair.
    EXPECT_EQ(VniToUnicodeStr(UnicodeToVniStr(all)), all);
}

// The VNI form of each small letter, in the order of kSmall; a capital is written with the
// capitals of the same characters.
const char16_t *kVniForms =
    u"ă=aê â=aâ ê=eâ ô=oâ ơ=ô ư=ö đ=ñ "
    u"à=aø ả=aû ã=aõ á=aù ạ=aï ằ=aè ẳ=aú ẵ=aü ắ=aé ặ=aë ầ=aà ẩ=aå ẫ=aã ấ=aá ậ=aä "
    u"è=eø ẻ=eû ẽ=eõ é=eù ẹ=eï ề=eà ể=eå ễ=eã ế=eá ệ=eä ì=ì ỉ=æ ĩ=ó í=í ị=ò "
    u"ò=oø ỏ=oû õ=oõ ó=où ọ=oï ồ=oà ổ=oå ỗ=oã ố=oá ộ=oä ờ=ôø ở=ôû ỡ=ôõ ớ=ôù ợ=ôï "
    u"ù=uø ủ=uû ũ=uõ ú=uù ụ=uï ừ=öø ử=öû ữ=öõ ứ=öù ự=öï ỳ=yø ỷ=yû ỹ=yõ ý=yù ỵ=î";

// Capitals need no table: the capital form of "aá" (ấ) is "AÁ", which has to read back as Ấ.
TEST(VietnameseTest, VniFormOfEveryLetter)
{
    const QStringList forms = QString::fromUtf16(kVniForms).split(u' ');
    const QString small = u(kSmall), capital = u(kCapital);
    ASSERT_EQ(forms.size(), small.size());
    for (qsizetype i = 0; i < forms.size(); ++i) {
        const QString letter = forms[i].left(1), vni = forms[i].mid(2);
        ASSERT_EQ(letter, small.mid(i, 1));
        EXPECT_EQ(UnicodeToVniStr(letter), vni) << letter.toStdString();
        EXPECT_EQ(UnicodeToVniStr(capital.mid(i, 1)), vni.toUpper()) << letter.toStdString();
        EXPECT_EQ(VniToUnicodeStr(vni.toUpper()), capital.mid(i, 1)) << letter.toStdString();
    }
}

struct Word
{
    const char16_t *unicode;
    const char16_t *tcvn3;   // the bytes as code units
    const char16_t *vni;
};

TEST(VietnameseTest, RealWordsGiveTheBytesOfTheTables)
{
    const Word words[] = {
        {u"Việt Nam", u"Vi\u00D6t Nam", u"Vieät Nam"},
        {u"Hà Nội", u"H\u00B5 N\u00E9i", u"Haø Noäi"},
        {u"đường phố", u"\u00AE\u00AD\u00EAng ph\u00E8", u"ñöôøng phoá"},
        {u"Đà Nẵng", u"\u00A7\u00B5 N\u00BDng", u"Ñaø Naüng"},
        {u"Tiếng Việt", u"Ti\u00D5ng Vi\u00D6t", u"Tieáng Vieät"},
        {u"kỹ thuật", u"k\u00FC thu\u00CBt", u"kyõ thuaät"},
        {u"Ông Ơn Ứng", u"\u00A4ng \u00A5n \u00F8ng", u"OÂng Ôn ÖÙng"},
        {u"lợi ích", u"l\u00EEi \u00DDch", u"lôïi ích"},
    };
    for (const Word &w : words) {
        const QString unicode = u(w.unicode), tcvn3 = u(w.tcvn3), vni = u(w.vni);
        EXPECT_EQ(UnicodeToTCVN3Str(unicode), tcvn3) << unicode.toStdString();
        EXPECT_EQ(UnicodeToVniStr(unicode), vni) << unicode.toStdString();
        EXPECT_EQ(VniToUnicodeStr(vni), unicode) << unicode.toStdString();
        EXPECT_EQ(VniToTcvn3Str(vni), tcvn3) << unicode.toStdString();
        // The VNI column cannot be used here, since TCVN3 has already lost some capitals: the Ứ of
        // "Ứng" is the byte 0xF8, which gives "öù" and not "ÖÙ".
        EXPECT_EQ(Tcvn3ToVniStr(tcvn3), UnicodeToVniStr(Tcvn3ToUnicodeStr(tcvn3)));
    }
}

TEST(VietnameseTest, TextWithoutVietnameseLettersPassesUnchanged)
{
    const QString plain = u(u"Invoice #42: 3 x 1,250.00 = 3,750.00 (€) ñ ç ÿ 日本 \U0001F600");
    EXPECT_EQ(UnicodeToTCVN3Str(plain), plain);
    EXPECT_EQ(UnicodeToVniStr(plain), plain);
    // The reading directions get ASCII only, because characters such as ñ are letters there: in
    // VNI it stands for đ.
    const QString ascii = QStringLiteral("Plain ASCII text, 0-9 & symbols ~!@$%^*()_+{}|:<>?");
    for (auto convert : {Tcvn3ToUnicodeStr, VniToUnicodeStr, Tcvn3ToVniStr, VniToTcvn3Str})
        EXPECT_EQ(convert(ascii), ascii);
}

struct Case
{
    QString in;
    QString out;
};

// A base and a mark join only if they have the same case and form a letter. Otherwise both stay as
// written, even a base such as "ö" that would be ư on its own.
TEST(VietnameseTest, VniReadingOfPairsAndSpecials)
{
    const Case cases[] = {
        {u(u"eä"), u(u"ệ")},
        {u(u"oâ"), u(u"ô")},
        {u(u"ôø"), u(u"ờ")},
        {u(u"ñ"), u(u"đ")},
        {u(u"ö"), u(u"ư")},
        {u(u"öø"), u(u"ừ")},
        {u(u"ÖØ"), u(u"Ừ")},
        {u(u"bù"), u(u"bù")},         // a consonant and a mark: no letter
        {u(u"aÙ"), u(u"aÙ")},         // small base, capital mark
        {u(u"Aù"), u(u"Aù")},         // capital base, small mark
        {u(u"öâ"), u(u"öâ")},         // a pair that is no letter keeps its base as written
        {u(u"aùù"), u(u"áù")},        // one mark per base
        {u(u"ùa"), u(u"ùa")},         // a mark at the start
        {u(u"ba"), u(u"ba")},         // a base at the end
        {u(u"íìæóòî"), u(u"íìỉĩịỵ")},
        {u(u"ÍÌÆÓÒÎ"), u(u"ÍÌỈĨỊỴ")},
        {u(u"ÔÖÑ"), u(u"ƠƯĐ")},
        {u(u"AÊ"), u(u"Ă")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VniToUnicodeStr(c.in), c.out) << c.in.toStdString();
}

TEST(VietnameseTest, CrossConversionsBetweenTheEightBitEncodings)
{
    const Case tcvn3ToVni[] = {
        {bytes({0xF5}), u(u"öø")},
        {bytes({0xA7}), u(u"Ñ")},
        {bytes({0xA1, 0xA2, 0xA3, 0xA4}), u(u"AÊAÂEÂOÂ")},
        {bytes({0xA5, 0xA6}), u(u"ÔÖ")},
        {bytes({0xB0, 0xC0, 0xFF}), bytes({0xB0, 0xC0, 0xFF})},
    };
    for (const Case &c : tcvn3ToVni)
        EXPECT_EQ(Tcvn3ToVniStr(c.in), c.out);
    // Capitals with a tone mark end on the byte of the small letter, as from Unicode. "Ý" alone
    // passes unchanged, since VNI writes ý as the pair "yù".
    const Case vniToTcvn3[] = {
        {u(u"ÍÌÆ"), bytes({0xDD, 0xD7, 0xD8})},
        {u(u"ÓÒÎ"), bytes({0xDC, 0xDE, 0xFE})},
        {u(u"ÔÖÑ"), bytes({0xA5, 0xA6, 0xA7})},
        {u(u"Ý"), u(u"Ý")},
        {u(u"AÉ"), bytes({0xBE})},     // Ắ: the byte of ắ
    };
    for (const Case &c : vniToTcvn3)
        EXPECT_EQ(VniToTcvn3Str(c.in), c.out) << c.in.toStdString();
}

// Only ASCII and Vietnamese letters are raised. ñ, ä, ç and ÿ stay small, which QString::toUpper
// would not do.
TEST(VietnameseTest, UpperCase)
{
    EXPECT_EQ(VNUpperCase(u(u"đường phố hà nội")), u(u"ĐƯỜNG PHỐ HÀ NỘI"));
    EXPECT_EQ(VNUpperCase(u(kSmall)), u(kCapital));
    EXPECT_EQ(VNUpperCase(u(kCapital)), u(kCapital));
    EXPECT_EQ(VNUpperCase(u(u"mañana äç ÿ")), u(u"MAñANA äç ÿ"));
    EXPECT_EQ(VNUpperCase(QString()), QString());
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_EQ(VNUpperCase(withNul), QStringLiteral("A") + QChar(0) + QStringLiteral("B"));
}

// Tcvn3ToUnicode and Tcvn3ToUnicodeStr differ in just this: the first stops at the NUL, the second
// converts what follows it as well.
TEST(VietnameseTest, TextEndsAtTheFirstNulExceptForTheWholeTextConversions)
{
    const QString tcvn3 = QStringLiteral("a") + QChar(0) + bytes({0xB8});
    EXPECT_EQ(Tcvn3ToUnicode(tcvn3), QStringLiteral("a"));
    EXPECT_EQ(UNC(tcvn3), QStringLiteral("a") + QChar(0) + u(u"á"));
    EXPECT_EQ(Tcvn3ToUnicodeStr(tcvn3), UNC(tcvn3));
    const QString unicode = u(u"á") + QChar(0) + u(u"é");
    EXPECT_EQ(UnicodeToTCVN3Str(unicode), bytes({0xB8}));
    EXPECT_EQ(UnicodeToVniStr(unicode), u(u"aù"));
    EXPECT_EQ(VniToUnicodeStr(u(u"aù") + QChar(0) + u(u"eù")), u(u"á"));
    EXPECT_EQ(Tcvn3ToVniStr(tcvn3), QStringLiteral("a"));
    EXPECT_EQ(VniToTcvn3Str(u(u"aù") + QChar(0) + u(u"eù")), bytes({0xB8}));
}

// The sample has no capital with a tone mark, so its TCVN3 form loses nothing and the modes can be
// compared in both directions. A mode outside 1 to 6 gives an empty text.
TEST(VietnameseTest, ConvertStrByMode)
{
    const QString unicode = u(u"Đường Việt");
    const QString tcvn3 = UnicodeToTCVN3Str(unicode);
    const QString vni = UnicodeToVniStr(unicode);
    EXPECT_EQ(ConvertStr(tcvn3, 1), vni);
    EXPECT_EQ(ConvertStr(unicode, 2), tcvn3);
    EXPECT_EQ(ConvertStr(unicode, 3), vni);
    EXPECT_EQ(ConvertStr(vni, 4), unicode);
    EXPECT_EQ(ConvertStr(vni, 5), tcvn3);
    EXPECT_EQ(ConvertStr(tcvn3, 6), Tcvn3ToUnicode(tcvn3));
    EXPECT_EQ(ConvertStr(unicode, 0), QString());
    EXPECT_EQ(ConvertStr(unicode, 7), QString());
    // A value that is no text is converted through its text.
    EXPECT_EQ(UnicodeToVni(QVariant(12)), QStringLiteral("12"));
    EXPECT_EQ(VniToUnicode(QVariant()), QString());
}

// This code page is not TCVN3: Đ is 0xD0 here and 0xA7 there. A character outside the 16-bit range
// takes two code units but gives a single "?".
TEST(VietnameseTest, EightBitCodePage)
{
    EXPECT_EQ(WtoA(u(u"Đà Ơ ư ₫")), QByteArray("\xD0\xE0 \xD5 \xFD \xFE"));
    EXPECT_EQ(AtoW(QByteArray("\xD0\xE0 \xD5 \xFD \xFE")), u(u"Đà Ơ ư ₫"));
    // No composition: a letter the code page lacks is "?", not a base and a tone mark.
    EXPECT_EQ(WtoA(u(u"ấ日\U0001F600")), QByteArray("???"));
    EXPECT_EQ(WtoA(QStringLiteral("ab") + QChar(0) + QStringLiteral("c")), QByteArray("ab"));
    // The length is passed because the array would otherwise end at the NUL by itself and leave
    // nothing to check.
    EXPECT_EQ(AtoW(QByteArray("ab\0c", 4)), QStringLiteral("ab"));
}

} // namespace
