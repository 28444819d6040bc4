#include "platform/xlsx/XlsxPackageWriter.h"

#include "platform/core/QorError.h"

#include <zip.h>

#include <QSaveFile>

namespace xlsx {
namespace {

// minizip writes through these into the save file, so the zip never has a path of its own.
QIODevice *deviceOf(voidpf stream) { return static_cast<QIODevice *>(stream); }

voidpf ZCALLBACK openDevice(voidpf opaque, const void *, int) { return opaque; }
uLong ZCALLBACK readDevice(voidpf, voidpf stream, void *buf, uLong size)
{
    return uLong(std::max<qint64>(0, deviceOf(stream)->read(static_cast<char *>(buf), qint64(size))));
}
uLong ZCALLBACK writeDevice(voidpf, voidpf stream, const void *buf, uLong size)
{
    return uLong(std::max<qint64>(0, deviceOf(stream)->write(static_cast<const char *>(buf), qint64(size))));
}
ZPOS64_T ZCALLBACK tellDevice(voidpf, voidpf stream) { return ZPOS64_T(deviceOf(stream)->pos()); }
long ZCALLBACK seekDevice(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    QIODevice *device = deviceOf(stream);
    qint64 to = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        to += device->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        to += device->size();
    return device->seek(to) ? 0 : -1;
}
int ZCALLBACK closeDevice(voidpf, voidpf) { return 0; }
int ZCALLBACK errorDevice(voidpf, voidpf) { return 0; }

} // namespace

void WritePackage(const QString &path, const std::vector<XlsxPart> &parts)
{
    const auto failed = [&path] {
        return qor::Error(QStringLiteral("Không ghi được tệp bảng tính \"%1\".").arg(path));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    zlib_filefunc64_def functions{openDevice, readDevice, writeDevice, tellDevice, seekDevice, closeDevice, errorDevice, &file};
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
