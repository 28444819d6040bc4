#pragma once
// The lines of an ini file and the search over them, shared by the reader and the writer.
#include <QString>
#include <QFileDevice>
#include <QStringList>

namespace ini {

struct IniText
{
    QStringList lines;
    QString newline = QStringLiteral("\n");
    bool existed = false;

    static IniText load(const QString &fileName);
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
