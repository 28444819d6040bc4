#pragma once
// The picture type of stored picture data, told by its first bytes; the catalog cards name the
// temporary file of a stored picture after it.
#include <QString>

class QIODevice;

// Reads five bytes from the device's current position and answers "jpg", "gif", "png", "bmp",
// "tif", or "Unk" for anything else or when fewer than five bytes could be read. The device is
// left after the bytes read: rewind it before reading the picture itself.
QString GetImageExt(QIODevice &AStream);
