#pragma once
// The lines of an ini file and the search over them, shared by the reader and the writer.
#include <QString>
#include <QFileDevice>
#include <QStringList>

namespace ini {

// How the characters of a file are stored.
enum class Encoding {
    // Written as UTF-8. Read as UTF-8, UTF-16 with a byte-order mark, or (bytes that are not
    // UTF-8) the system's 8-bit code page.
    Utf8,
    // Every character up to U+00FF is the one byte of its value, with no code page in between:
    // the form of 8-bit texts (VNI, TCVN3) that other programs read byte for byte. A line holding
    // a character above U+00FF cannot be stored so and is written as UTF-8 rather than lost.
    // Read line by line: a line that is valid UTF-8 as UTF-8 (so files written as UTF-8 before
    // still read right), any other byte for byte. VNI letters take only bytes from 0xC0 up, and
    // UTF-8 never has two such bytes in a row nor one before ASCII, so a VNI line that holds a
    // Vietnamese letter is never taken for UTF-8.
    SingleByte,
};

struct IniText
{
    QStringList lines;
    QString newline = QStringLiteral("\n");
    bool existed = false;
    Encoding encoding = Encoding::Utf8;

    static IniText load(const QString &fileName, Encoding encoding = Encoding::Utf8);
    void save(const QString &fileName, QFileDevice::Permissions newFilePermissions) const;

    // Index of the header line of a section, or -1.
    int findSection(const QString &section) const;
    // One past the last line that belongs to the section starting at header index h.
    int sectionEnd(int header) const;
    // Index of the line of the key inside the section, or -1.
    int findKey(int header, const QString &key) const;
    // Key and value of a line, when it is a key line.
    static bool splitKeyLine(const QString &line, QString &key, QString &value);
    static QString unquote(const QString &value);
};

} // namespace ini
