/*
 * Lets minizip work on an open QIODevice: the device travels as the opaque pointer, openDevice
 * hands it back as the stream, and the read, write, tell and seek callbacks cast that stream to
 * the device again.
 */
#include "platform/xlsx/ZipDevice.h"

#include <QIODevice>

#include <algorithm>

namespace xlsx {
namespace {

QIODevice *deviceOf(voidpf stream) { return static_cast<QIODevice *>(stream); }

voidpf ZCALLBACK openDevice(voidpf opaque, const void *, int) { return opaque; }
uLong ZCALLBACK readDevice(voidpf, voidpf stream, void *buf, uLong size)
{
    // Qt returns -1 on an error, which as an unsigned uLong would read as a huge count; 0 reads as
    // a short transfer.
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
    // An offset from the start matches neither branch and is used as it is.
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        to += device->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        to += device->size();
    return device->seek(to) ? 0 : -1;
}
int ZCALLBACK closeDevice(voidpf, voidpf) { return 0; }
int ZCALLBACK errorDevice(voidpf, voidpf) { return 0; }

} // namespace

zlib_filefunc64_def ZipDeviceFunctions(QIODevice *device)
{
    return {openDevice, readDevice, writeDevice, tellDevice, seekDevice, closeDevice, errorDevice, device};
}

} // namespace xlsx
