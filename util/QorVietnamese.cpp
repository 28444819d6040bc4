#include "util/QorVietnamese.h"

#include "platform/win/AnsiCodePage.h"
#include "util/QorUtilsVariant.h"
#include "util/QorVietnameseTables.h"

namespace {

const vn::Tables &tables()
{
    return vn::Tables::instance();
}

QString upToFirstNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// Conversions write into a buffer made large enough beforehand (a letter takes at most two code
// units), then cut it to what was written.
enum class Encoding { Unicode, Tcvn3, Vni };

QChar *writeLetter(QChar *out, const vn::Letter &letter, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Unicode: *out++ = QChar(letter.unicode); break;
    case Encoding::Tcvn3: *out++ = QChar(letter.tcvn3); break;
    case Encoding::Vni:
        *out++ = QChar(letter.vni[0]);
        if (letter.vni[1])
            *out++ = QChar(letter.vni[1]);
        break;
    }
    return out;
}

// The letters of the Unicode or of the TCVN3 table, as source of a conversion.
struct FromUnicode
{
    const vn::Tables &t;
    int operator()(char16_t u) const { return t.letterOfUnicode(u); }
};

struct FromTcvn3
{
    const vn::Tables &t;
    int operator()(char16_t u) const { return t.letterOfTcvn3(u); }
};

// Every code unit that is a letter of the source table becomes that letter in the target
// encoding; every other code unit is copied.
template <typename LetterOf>
QString convertEachUnit(const QString &text, LetterOf letterOf, Encoding target)
{
    const auto &letters = tables().letters();
    QString out(target == Encoding::Vni ? text.size() * 2 : text.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (const QChar ch : text) {
        const int letter = letterOf(ch.unicode());
        if (letter)
            o = writeLetter(o, letters[letter], target);
        else
            *o++ = ch;
    }
    out.truncate(o - out.constData());
    return out;
}

// VNI read left to right: a character followed by a mark character is a letter when the pair
// is one (two characters consumed; a pair that is no letter is copied as it is); otherwise the
// character alone may be a special character.
QString readVni(const QString &text, Encoding target)
{
    const vn::Tables &t = tables();
    const auto &letters = t.letters();
    QString out(text.size(), Qt::Uninitialized);
    QChar *o = out.data();
    const QChar *in = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t current = in[i].unicode();
        if (i + 1 < n) {
            const char16_t next = in[i + 1].unicode();
            if (const int mark = t.vniMark(next)) {
                const int base = t.vniBase(current);
                const int letter = base ? t.vniPair(base, mark) : 0;
                if (letter) {
                    o = writeLetter(o, letters[letter], target);
                } else {
                    *o++ = QChar(current);
                    *o++ = QChar(next);
                }
                ++i;
                continue;
            }
        }
        if (const int letter = t.vniSpecial(current))
            o = writeLetter(o, letters[letter], target);
        else
            *o++ = QChar(current);
    }
    out.truncate(o - out.constData());
    return out;
}

// The text of a value passed to the conversions by value.
QString argumentText(const QVariant &value)
{
    return upToFirstNul(VarToStr(value));
}

} // namespace

QString Tcvn3ToUnicodeStr(const QString &text)
{
    return convertEachUnit(text, FromTcvn3{tables()}, Encoding::Unicode);
}

QString UnicodeToTCVN3Str(const QString &text)
{
    return convertEachUnit(upToFirstNul(text), FromUnicode{tables()}, Encoding::Tcvn3);
}

QString VniToUnicodeStr(const QString &text)
{
    return readVni(upToFirstNul(text), Encoding::Unicode);
}

QString UnicodeToVniStr(const QString &text)
{
    return convertEachUnit(upToFirstNul(text), FromUnicode{tables()}, Encoding::Vni);
}

QString Tcvn3ToVniStr(const QString &text)
{
    return convertEachUnit(upToFirstNul(text), FromTcvn3{tables()}, Encoding::Vni);
}

QString VniToTcvn3Str(const QString &text)
{
    return readVni(upToFirstNul(text), Encoding::Tcvn3);
}

QString VNUpperCase(const QString &text)
{
    const vn::Tables &t = tables();
    const auto &letters = t.letters();
    QString out(text.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= u'a' && u <= u'z')
            *o++ = QChar(char16_t(u - 0x20));
        else if (const int letter = t.letterOfUnicode(u))
            *o++ = QChar(letters[letter].capital);
        else
            *o++ = ch;
    }
    return out;
}

QString Tcvn3ToUnicode(const QVariant &text)
{
    return Tcvn3ToUnicodeStr(argumentText(text));
}

QString UNC(const QVariant &text)
{
    return Tcvn3ToUnicodeStr(VarToStr(text));
}

QString UnicodeToTCVN3(const QVariant &text)
{
    return UnicodeToTCVN3Str(argumentText(text));
}

QString VniToUnicode(const QVariant &text)
{
    return VniToUnicodeStr(argumentText(text));
}

QString UnicodeToVni(const QVariant &text)
{
    return UnicodeToVniStr(argumentText(text));
}

QString Tcvn3ToVNI(const QVariant &text)
{
    return Tcvn3ToVniStr(argumentText(text));
}

QString VniToTcvn3(const QVariant &text)
{
    return VniToTcvn3Str(argumentText(text));
}

QString ConvertStr(const QVariant &text, int mode)
{
    using Conversion = QString (*)(const QString &);
    static constexpr Conversion kByMode[] = {nullptr, Tcvn3ToVniStr, UnicodeToTCVN3Str,
                                             UnicodeToVniStr, VniToUnicodeStr, VniToTcvn3Str,
                                             Tcvn3ToUnicodeStr};
    if (mode < 1 || mode > 6)
        return QString();
    return kByMode[mode](argumentText(text));
}

QByteArray WtoA(const QString &text)
{
    return win::WideToAnsi(upToFirstNul(text));
}

QString AtoW(const QByteArray &text)
{
    const qsizetype zero = text.indexOf('\0');
    return win::AnsiToWide(zero < 0 ? text : text.left(zero));
}
