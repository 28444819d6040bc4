/*
 * Checks that GetImageExt tells a picture format from its leading bytes and answers Unk for other
 * or too short data. It reads from the device's current position and leaves the device behind the
 * bytes it took.
 */
#include "util/QorPictureType.h"

#include <QBuffer>

#include <gtest/gtest.h>

TEST(PictureType, BySignature)
{
    // Lengths are given where a signature holds zero bytes, which would otherwise end the literal
    // early.
    const std::vector<std::pair<QByteArray, const char *>> cases{
        {QByteArray("\xFF\xD8\xFF\xE0\x00\x10", 6), "jpg"},
        {QByteArray("GIF89a"), "gif"},
        {QByteArray("\x89PNG\r\n", 6), "png"},
        {QByteArray("BM6\x00\x00", 5), "bmp"},
        {QByteArray("II*\x00\x08", 5), "tif"},
        {QByteArray("MM\x00*\x00", 5), "tif"},
        {QByteArray("%PDF-1.7"), "Unk"},
        {QByteArray("GIF"), "Unk"},   // fewer than five bytes
        {QByteArray(), "Unk"},
    };
    for (const auto &[bytes, ext] : cases) {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(GetImageExt(buffer), QString::fromLatin1(ext)) << bytes.toHex().toStdString();
    }
}

TEST(PictureType, ReadsFromTheCurrentPositionAndMovesOn)
{
    QByteArray data("xx\x89PNG\r\nrest", 11);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(2);
    EXPECT_EQ(GetImageExt(buffer), QStringLiteral("png"));
    // Started at 2, five bytes read: 2 + 5 = 7.
    EXPECT_EQ(buffer.pos(), 7);
}
