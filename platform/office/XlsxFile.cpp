#include "platform/core/QorError.h"
#include "platform/office/WorkbookFiles.h"

namespace office {

void ReadXlsxFile(const QString &nativePath, const ReadLimits &, Workbook &)
{
    throw qor::Error(QStringLiteral("Không đọc được loại tệp \"%1\".").arg(nativePath));
}

void WriteWorkbookFile(const Workbook &, const QString &path)
{
    throw qor::Error(QStringLiteral("Không ghi được tệp \"%1\".").arg(path));
}

} // namespace office
