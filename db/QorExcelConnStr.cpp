/*
 * Builds an OLE DB connection string by setting a file part between a head and a tail chosen from
 * the extension. Both public functions share this path and differ only in the file part, the real
 * name or a placeholder.
 */
#include "db/QorExcelConnStr.h"

#include "util/QorUtilsPaths.h"

namespace {

struct ConnStrParts
{
    QString head;   // up to the file name
    QString tail;   // after it
    bool valid() const { return !head.isEmpty(); }
};

// ".xls" picks the Jet provider and ".xlsx" the ACE one; ".XLS" matches neither and gives empty
// parts.
ConnStrParts partsFor(const QString &fileName)
{
    const QString ext = ExtractFileExt(fileName);
    const QString dataSource = QStringLiteral(";Data Source=");
    if (ext == QLatin1String(".xls"))
        return {QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0") + dataSource,
                QStringLiteral(";Extended Properties=\"Excel 8.0;HDR=Yes;IMEX=1\";")};
    if (ext.size() > 4 && ext.startsWith(QLatin1String(".xls")))
        return {QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0") + dataSource,
                QStringLiteral(";Extended Properties=\"Excel 12.0 Xml;HDR=YES\";")};
    return {};
}

QString build(const QString &fileName, const QString &filePart)
{
    const ConnStrParts parts = partsFor(fileName);
    // Plain joining leaves percent signs in a file name untouched.
    return parts.valid() ? parts.head + filePart + parts.tail : QString();
}

} // namespace

QString GetExcelConnStr(const QString &AFileName) { return build(AFileName, AFileName); }

QString GetExcelConnStrFormat(const QString &AFileName) { return build(AFileName, QStringLiteral("%s")); }
