#include "db/QorExcelConnStr.h"

#include <algorithm>

namespace {

struct ConnStrParts
{
    QString head;   // up to the file name
    QString tail;   // after it
    bool valid() const { return !head.isEmpty(); }
};

// The extension with its dot: from the last '.' after the last folder separator.
QString extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype sep = std::max({fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')),
                                    fileName.lastIndexOf(QLatin1Char(':'))});
    return dot > sep ? fileName.mid(dot) : QString();
}

ConnStrParts partsFor(const QString &fileName)
{
    const QString ext = extensionOf(fileName);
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
    return parts.valid() ? parts.head + filePart + parts.tail : QString();
}

} // namespace

QString GetExcelConnStr(const QString &AFileName) { return build(AFileName, AFileName); }

QString GetExcelConnStrFormat(const QString &AFileName) { return build(AFileName, QStringLiteral("%s")); }
