#include "platform/office/WorkbookFiles.h"

#include "platform/core/QorError.h"
#include "platform/win/NativePath.h"
#include "platform/xlsx/XlsxReader.h"

#include <QFileInfo>

namespace office {

QString MissingFileText(const QString &path) { return QStringLiteral("Không tìm thấy tệp \"%1\".").arg(path); }

QString DamagedFileText(const QString &path)
{
    return QStringLiteral("Tệp \"%1\" bị hỏng hoặc không phải là bảng tính.").arg(path);
}

void CheckFileSize(const QString &nativePath, const ReadLimits &limits)
{
    const qint64 size = QFileInfo(nativePath).size();
    if (size > limits.maxFileBytes)
        throw qor::Error(QStringLiteral("Tệp \"%1\" quá lớn (%2 byte, giới hạn %3 byte).")
                             .arg(nativePath, QString::number(size), QString::number(limits.maxFileBytes)));
}

void CellBudget::Take()
{
    if (++m_taken > m_max)
        throw qor::Error(xlsx::TooManyCellsText(m_path, m_max));
}

void ReadWorkbookFile(const QString &path, const ReadLimits &limits, Workbook &book)
{
    const QString native = win::NativePath(path);
    const QFileInfo info(native);
    if (!info.isFile())
        throw qor::Error(MissingFileText(path));
    CheckFileSize(native, limits);
    const QString ext = info.suffix().toLower();
    if (ext == QLatin1String("xls") || ext == QLatin1String("xlt"))
        ReadXlsFile(native, limits, book);
    else if (ext == QLatin1String("csv"))
        ReadCsvFile(native, limits, book);
    else if (ext.startsWith(QLatin1String("xl")) && ext.size() == 4)
        ReadXlsxFile(native, limits, book);
    else
        throw qor::Error(QStringLiteral("Không đọc được loại tệp \"%1\".").arg(path));
    book.setFullName(native);
}

} // namespace office
