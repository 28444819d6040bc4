/*
 * Turns the bytes of an ini file into a list of lines and back, and finds sections and keys by
 * scanning that list. load picks the decoding, brings line ends to one form before splitting, and
 * keeps the newline and encoding that save uses later. Lines are stored as they were read and
 * trimmed only while being compared, which is how untouched lines keep their layout. findKey
 * expects a header index from findSection and looks no further than the next header.
 */
#include "platform/ini/IniText.h"

#include "platform/core/QorError.h"
#include "platform/win/AnsiCodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace ini {
namespace {

// Text after the bracket is ignored: "[ Main ] x" is a header named "Main". Without a ']' the line
// is no header, and name is left as it was.
bool isSectionHeader(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

// The bytes as UTF-8, when they are valid UTF-8.
std::optional<QString> fromUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end count as an error, instead of being held back
    // for a next call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

// Each line on its own: UTF-8 when it is valid UTF-8, else one character per byte.
QString decodeSingleBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // The line keeps its '\n', so the pieces join up without loss; a last line without one
        // runs to the end of the bytes.
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        if (const auto utf8 = fromUtf8(line))
            text += *utf8;
        else
            text += QString::fromLatin1(line);
        start = end;
    }
    return text;
}

QString decode(const QByteArray &bytes, Encoding encoding)
{
    // A byte-order mark outranks the encoding asked for, SingleByte included.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xEF\xBB\xBF")) {
        auto enc = QStringConverter::encodingForData(bytes);
        QStringDecoder decoder(enc.value_or(QStringConverter::Utf8));
        return decoder.decode(bytes);
    }
    if (encoding == Encoding::SingleByte)
        return decodeSingleBytes(bytes);
    if (auto text = fromUtf8(bytes))
        return *std::move(text);
    // Not UTF-8: an older file written in the Vietnamese 8-bit code page.
    return win::AnsiToWide(bytes);
}

bool fitsOneByte(const QString &line)
{
    for (const QChar c : line) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QByteArray encode(const QStringList &lines, const QString &newline, Encoding encoding)
{
    if (encoding == Encoding::Utf8) {
        QString text = lines.join(newline);
        if (!lines.isEmpty())
            text += newline;
        return text.toUtf8();
    }
    QByteArray bytes;
    for (const QString &line : lines) {
        // Chosen for the whole line, since decodeSingleBytes also reads a line in one way or the
        // other, never mixed.
        bytes += fitsOneByte(line) ? line.toLatin1() : line.toUtf8();
        bytes += newline.toLatin1();
    }
    return bytes;
}

} // namespace

IniText IniText::load(const QString &fileName, Encoding encoding)
{
    IniText t;
    t.encoding = encoding;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    t.existed = true;
    QString text = decode(f.readAll(), encoding);
    // A mark left in front would hide a '[' on the first line, and that section would not be
    // found.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // A single "\r\n" anywhere is enough for save to end every line so.
    if (text.contains(QLatin1String("\r\n")))
        t.newline = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.lines = text.split(u'\n');
    // "a\nb\n" splits into "a", "b" and an empty piece that stands for no line. Only that one
    // goes, so "a\n\n" keeps its blank line; encode ends the last line with a newline again.
    if (!t.lines.isEmpty() && t.lines.last().isEmpty())
        t.lines.removeLast();
    return t;
}

void IniText::save(const QString &fileName, QFileDevice::Permissions newFilePermissions) const
{
    QSaveFile f(fileName);
    const bool isNew = !QFile::exists(fileName);
    bool ok = f.open(QIODevice::WriteOnly);
    // A new file gets its permissions before it holds anything, so a secret is never readable
    // by others, not even for a moment.
    if (ok && isNew && newFilePermissions)
        ok = f.setPermissions(newFilePermissions);
    // The first step that fails skips the rest; without commit the QSaveFile leaves the old file
    // as it was.
    ok = ok && f.write(encode(lines, newline, encoding)) >= 0 && f.commit();
    if (!ok)
        throw qor::Error(QStringLiteral("Không ghi được tệp cấu hình \"%1\": %2").arg(fileName, f.errorString()));
}

int IniText::findSection(const QString &section) const
{
    QString name;
    for (int i = 0; i < lines.size(); ++i)
        if (isSectionHeader(lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniText::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < lines.size() && !isSectionHeader(lines[i]))
        ++i;
    return i;
}

bool IniText::splitKeyLine(const QString &line, QString &key, QString &value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return false;
    const qsizetype eq = t.indexOf(u'=');
    // Refuses a line with no '=' and one that starts with it. Only the first '=' splits, so
    // "path=a=b" has the value "a=b".
    if (eq <= 0)
        return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

int IniText::findKey(int header, const QString &key) const
{
    const int end = sectionEnd(header);
    QString k, v;
    for (int i = header + 1; i < end; ++i)
        if (splitKeyLine(lines[i], k, v) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString IniText::unquote(const QString &value)
{
    // A lone quote is first and last character at once, so it needs the length test to stay as it
    // is. One pair is taken off at most.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace ini
