#pragma once
// Texts of the network side: values framed by tags, URL coding, and lists of name/value pairs.
#include <QList>
#include <QString>
#include <QVariant>

// "<tag>" + the value's text (VarToText, no flags) + "</tag>". Nothing inside the value is
// escaped; a value that holds the closing tag itself would end the frame early, so such a value
// is refused with qor::Error rather than sent broken.
QString MakeTag(const QString &tag, const QVariant &value);

// The text between the first "<tag>" (case-sensitive) and the first "</tag>" after it; the
// default when either is missing.
QString GetTagValue(const QString &text, const QString &tag, const QString &defaultValue);

// Percent-encoding of the UTF-8 bytes: ASCII letters and digits and "-", ".", "_", "~" stay;
// every other byte becomes "%" and two upper-case hexadecimal digits (a blank is "%20").
QString URLEncode(const QString &text);

// "%" and two hexadecimal digits (either case) become the byte they give; everything else, "+"
// included, stays; the bytes are read as UTF-8 (a byte sequence that is no UTF-8 gives U+FFFD).
QString URLDecode(const QString &text);

struct TNameValuePair
{
    QString Name;
    QString Value;
};
using TNameValueArray = QList<TNameValuePair>;

// Index of the first pair whose name equals name, ASCII letters compared without regard to case;
// -1 when none.
int IndexOfName(const TNameValueArray &list, const QString &name);

// With unique and a pair of that name present, that pair takes the given name and value;
// otherwise a new pair is appended.
void AddNameValue(TNameValueArray &list, const QString &name, const QString &value, bool unique);
