#include "reports/engine/filters/ExportFile.h"

#include "platform/core/QorError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <cstdio>

namespace rpt {

QString ExportFailed(const QString &path)
{
    return QStringLiteral("Không ghi được tệp \"%1\".").arg(path);
}

void WriteExportFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw qor::Error(ExportFailed(path));
}

void ZipPackage::Save(const QString &path, bool firstStored) const
{
    // The package is written beside its place and takes its name only when whole.
    const QFileInfo target(path);
    const QString part = QStringLiteral("%1/.%2.%3.part")
                             .arg(target.absolutePath(), target.fileName())
                             .arg(QCoreApplication::applicationPid());
    zipFile zip = zipOpen64(QFile::encodeName(part).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        throw qor::Error(ExportFailed(path));
    bool ok = true;
    for (qsizetype i = 0; i < m_parts.size() && ok; ++i) {
        const Part &p = m_parts[i];
        zip_fileinfo info{};
        const bool stored = firstStored && i == 0;
        ok = zipOpenNewFileInZip64(zip, p.name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0) == ZIP_OK
             && zipWriteInFileInZip(zip, p.bytes.constData(), unsigned(p.bytes.size())) == ZIP_OK
             && zipCloseFileInZip(zip) == ZIP_OK;
    }
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok || std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        throw qor::Error(ExportFailed(path));
    }
}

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

QString XmlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&apos;"); break;
        default:
            if (u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r')
                if (u != 0xFFFE && u != 0xFFFF)
                    out += c;
        }
    }
    return out;
}

} // namespace rpt
