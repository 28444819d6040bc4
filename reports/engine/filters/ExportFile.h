#pragma once
// What the export writers share below the table of cells: writing a whole file, a zip package of
// parts (the Office Open and OpenDocument formats), and escaping text for XML.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace rpt {

class ZipWriter;

// The message of a file that could not be written.
QString ExportFailed(const QString &path);

// Writes the bytes as the file: an older file of that name stays as it was unless the new one
// is whole. Throws qor::Error naming the file.
void WriteExportFile(const QString &path, const QByteArray &bytes);

// A zip package of parts held in memory until saved (ZipWriter.h writes one as it goes): parts
// in the order added, the first one stored as it is (OpenDocument's "mimetype" must be), the
// others compressed.
class ZipPackage
{
public:
    void Add(const QString &name, const QByteArray &bytes) { m_parts.append({name, bytes}); }
    void Save(const QString &path, bool firstStored = false) const;
    // The parts into a package being written, before the parts it writes itself.
    void WriteTo(ZipWriter &zip, bool firstStored = false) const;

private:
    struct Part
    {
        QString name;
        QByteArray bytes;
    };
    QList<Part> m_parts;
};

// The parts every Office Open package begins with: its content types (the part overrides given
// as part name and content type) and the relationship to its main part.
void AddOfficePackageParts(ZipPackage &zip, const QString &mainPart, const QList<std::pair<QString, QString>> &overrides);

// Text for an XML element or attribute: &, <, >, quotes escaped, characters XML does not
// allow dropped and a lone surrogate replaced (WholeUtf16).
QString XmlText(const QString &text);

// The text with each lone surrogate (half of a pair, as a cut or damaged text may hold) replaced
// by U+FFFD, so that it encodes as valid UTF-8.
QString WholeUtf16(const QString &text);

// Runs write on a file of that name in a fresh private folder, then puts the whole file at path:
// for a writer that writes its file by name, so that a failure leaves an older file as it was.
void WriteWhole(const QString &path, const std::function<void(const QString &file)> &write);

} // namespace rpt
