/*
 * Writes each byte as two hex digits: FF D8 becomes X'ffd8'.
 */
#include "catalogs/QorPictureSql.h"

QString SqlPictureValue(const QByteArray &ABytes)
{
    return QStringLiteral("X'") + QString::fromLatin1(ABytes.toHex()) + u'\'';
}
