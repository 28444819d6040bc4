#include "platform/xlsx/XlsxPackageWriter.h"

#include "platform/core/QorError.h"
#include "platform/xlsx/ZipDevice.h"

#include <zip.h>

#include <QSaveFile>

namespace xlsx {

void WritePackage(const QString &path, const std::vector<XlsxPart> &parts)
{
    const auto failed = [&path] {
        return qor::Error(QStringLiteral("Không ghi được tệp bảng tính \"%1\".").arg(path));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    zlib_filefunc64_def functions = ZipDeviceFunctions(&file);
    zipFile zip = zipOpen2_64(path.toUtf8().constData(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        throw failed();
    bool ok = true;
    for (const XlsxPart &part : parts) {
        zip_fileinfo info{};
        const QByteArray name = part.Name.toUtf8();
        ok = zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, part.Bytes.size() >= 0xffffffffLL ? 1 : 0)
                 == ZIP_OK
             && zipWriteInFileInZip(zip, part.Bytes.constData(), unsigned(part.Bytes.size())) == ZIP_OK
             && zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
            break;
    }
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok || !file.commit())
        throw failed();
}

} // namespace xlsx
