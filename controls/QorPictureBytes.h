#pragma once
// Pictures are kept as the bytes of their file (JPEG, PNG, BMP or GIF, told apart by their first
// bytes), so that a picture written to the database reads back exactly as it was chosen.
#include <QByteArray>
#include <QImage>
#include <QString>

enum class TQorPictureFormat { None, Jpeg, Png, Bmp, Gif };

// The format the bytes begin with; None for anything else.
TQorPictureFormat PictureFormatOf(const QByteArray &ABytes);
// The format's name for Qt's image readers ("jpeg", "png", "bmp", "gif"); empty for None.
QByteArray PictureFormatName(TQorPictureFormat AFormat);

// The first frame of the picture; a null image when the bytes are no picture of the four formats
// or cannot be read.
QImage DecodePicture(const QByteArray &ABytes);
