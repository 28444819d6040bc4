/*
 * Writes export files and prepares the text and common package parts that go into them. Bytes in
 * memory go through WriteExportFile; WriteWhole runs a writer that needs a file name on a
 * temporary file, then sends the result the same way. A ZipPackage instead hands its parts to a
 * ZipWriter opened on the path. XmlText repairs its text with WholeUtf16 before escaping it.
 */
#include "reports/engine/filters/ExportFile.h"

#include "platform/core/QorError.h"
#include "reports/engine/filters/ZipWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>


namespace rpt {

QString ExportFailed(const QString &path)
{
    return QStringLiteral("Không ghi được tệp \"%1\".").arg(path);
}

void WriteExportFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile writes beside the target and replaces it only in commit. The tests stop at the
    // first failure, so a short write is never committed and the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw qor::Error(ExportFailed(path));
}

void ZipPackage::Save(const QString &path, bool firstStored) const
{
    ZipWriter zip(path);
    WriteTo(zip, firstStored);
    // Commit comes after the last part. The package keeps its parts, so it can be written again.
    zip.Commit();
}

void ZipPackage::WriteTo(ZipWriter &zip, bool firstStored) const
{
    for (qsizetype i = 0; i < m_parts.size(); ++i)
        zip.AddPart(m_parts[i].name, m_parts[i].bytes, firstStored && i == 0);
}

// Names and types go into the XML unescaped, so they must hold no reserved characters. Override
// names start with a slash, as the package standard asks; mainPart is resolved from the package
// root.
void AddOfficePackageParts(ZipPackage &zip, const QString &mainPart, const QList<std::pair<QString, QString>> &overrides)
{
    QString types = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>");
    for (const auto &[part, type] : overrides)
        types += QStringLiteral("<Override PartName=\"%1\" ContentType=\"%2\"/>").arg(part, type);
    types += QStringLiteral("</Types>\n");
    zip.Add(QStringLiteral("[Content_Types].xml"), types.toUtf8());
    zip.Add(QStringLiteral("_rels/.rels"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" "
                           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                           "Target=\"%1\"/></Relationships>\n")
                .arg(mainPart)
                .toUtf8());
}

namespace {

// The first half of a surrogate pair without its other half, at or after from; -1 when none.
// Every cell of a long report passes here, and nearly none holds a surrogate: a text without
// one is let by in a single sweep the compiler can run over many characters at once.
qsizetype LoneSurrogate(QStringView text, qsizetype from)
{
    const char16_t *u = text.utf16();
    const qsizetype n = text.size();
    bool surrogates = false;
    for (qsizetype i = from; i < n; ++i)
        surrogates |= QChar::isSurrogate(u[i]);
    if (!surrogates)
        return -1;
    for (qsizetype i = from; i < n; ++i) {
        if (!QChar::isSurrogate(u[i]))
            continue;
        // A whole pair is stepped over together, so a low half met by the loop has no high half
        // before it and is reported too, as is a high half at the very end.
        if (QChar::isHighSurrogate(u[i]) && i + 1 < n && QChar::isLowSurrogate(u[i + 1]))
            ++i;
        else
            return i;
    }
    return -1;
}

} // namespace

// Most texts are whole: they are shared as they are, without a copy.
QString WholeUtf16(const QString &text)
{
    qsizetype at = LoneSurrogate(text, 0);
    if (at < 0)
        return text;
    QString out = text;
    // Replacing one unit by one keeps the length, so the search can go on just behind it. For D83D
    // D83D DE00 only the first unit is replaced; the other two are a pair and stay.
    for (; at >= 0; at = LoneSurrogate(out, at + 1))
        out[at] = QChar::ReplacementCharacter;
    return out;
}

void WriteWhole(const QString &path, const std::function<void(const QString &file)> &write)
{
    // The folder and its contents are deleted when this function ends, also by an exception, so
    // the result must be read before then.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw qor::Error(ExportFailed(path));
    // Keeps the file name, so a writer that looks at its extension sees the one asked for.
    const QString file = folder.filePath(QFileInfo(path).fileName());
    try {
        write(file);
    } catch (const qor::Error &e) {
        // The writer's message may name the temporary file, which means nothing to the user, so
        // the requested path takes its place. Other exception types pass through unchanged.
        throw qor::Error(QString(e.text()).replace(file, path));
    }
    QFile written(file);
    // The writer must have closed or flushed its file before returning, since the bytes are read
    // back here.
    if (!written.open(QIODevice::ReadOnly))
        throw qor::Error(ExportFailed(path));
    WriteExportFile(path, written.readAll());
}

QString XmlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    // Each character is looked at once, so the ampersands of the escapes added are not escaped
    // again.
    for (const QChar c : WholeUtf16(text)) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&apos;"); break;
        default:
            // Below 0x20 only tab, line feed and carriage return are kept; others vanish with
            // nothing in their place. The halves of a surrogate pair pass one after the other and
            // stay together.
            if (u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r')
                if (u != 0xFFFE && u != 0xFFFF)
                    out += c;
        }
    }
    return out;
}

} // namespace rpt
