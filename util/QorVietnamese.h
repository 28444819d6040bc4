#pragma once
// Vietnamese text in its three encodings: Unicode, TCVN3 (the 8-bit "ABC" encoding) and VNI (a
// base letter followed by a mark character). 8-bit text travels in a QString one code unit per
// byte, the byte value as the code unit (byte 0xB8 as U+00B8); a code unit above U+00FF is
// never a TCVN3 or VNI byte. The conversions are pure functions: safe from any thread, and no
// text makes them fail.
//
// TCVN3 has no capitals with tone marks: Unicode to TCVN3 writes such a capital with the byte of
// its small letter, so VIỆT comes back from TCVN3 as VIệT. VNI keeps every letter.
#include <QByteArray>
#include <QString>
#include <QVariant>

// The conversions on texts. Tcvn3ToUnicodeStr converts the whole text, U+0000 included; the
// others stop at the first U+0000 and drop the rest.
QString Tcvn3ToUnicodeStr(const QString &text);
QString UnicodeToTCVN3Str(const QString &text);
QString VniToUnicodeStr(const QString &text);
QString UnicodeToVniStr(const QString &text);
QString Tcvn3ToVniStr(const QString &text);
QString VniToTcvn3Str(const QString &text);

// ASCII a..z and the 67 small Vietnamese letters with diacritics to capitals; every other
// character (ñ, ä, ç, ...) stays. The whole text is converted, U+0000 included.
QString VNUpperCase(const QString &text);

// The same conversions on a value of any kind (read as its text, see VarToStr), stopping at the
// first U+0000 - except UNC, which converts the whole text as Tcvn3ToUnicodeStr does.
QString Tcvn3ToUnicode(const QVariant &text);
QString UNC(const QVariant &text);
QString UnicodeToTCVN3(const QVariant &text);
QString VniToUnicode(const QVariant &text);
QString UnicodeToVni(const QVariant &text);
QString Tcvn3ToVNI(const QVariant &text);
QString VniToTcvn3(const QVariant &text);

// The conversion by number: 1 TCVN3 to VNI, 2 Unicode to TCVN3, 3 Unicode to VNI, 4 VNI to
// Unicode, 5 VNI to TCVN3, 6 TCVN3 to Unicode; any other mode gives an empty text.
QString ConvertStr(const QVariant &text, int mode);

// Between Unicode and the system's 8-bit code page (up to the first zero).
QByteArray WtoA(const QString &text);
QString AtoW(const QByteArray &text);
