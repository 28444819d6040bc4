#pragma once
// minizip's file functions over an open Qt device, so that a zip is written into a QSaveFile
// (and never has a path of its own that a link could be planted at). The device is the opaque
// pointer; minizip's own close leaves it open for the caller to commit.
#include <ioapi.h>

class QIODevice;

namespace xlsx {

zlib_filefunc64_def ZipDeviceFunctions(QIODevice *device);

} // namespace xlsx
