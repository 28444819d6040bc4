/*
 * Keeps the attribute bits as decimal text in an extended attribute; the dot rule is applied at
 * each read, so a name like ".git" reads as hidden even after 0 was stored.
 */
#include "platform/win/FileAttributes.h"

#include <QFile>
#include <QFileInfo>

#include <sys/xattr.h>

namespace win {
namespace {

constexpr const char *kAttributeName = "user.qor.attrib";
constexpr unsigned kKeptBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

} // namespace

unsigned GetFileAttributes(const QString &nativePath)
{
    unsigned bits = 0;
    if (QFileInfo(nativePath).fileName().startsWith(u'.'))
        bits |= FILE_ATTRIBUTE_HIDDEN;
    const QByteArray name = QFile::encodeName(nativePath);
    char value[16] = {};
    const ssize_t n = lgetxattr(name.constData(), kAttributeName, value, sizeof value - 1);
    // A failed read gives -1 and leaves only the dot rule; text that is no number converts to 0.
    if (n > 0)
        bits |= unsigned(QByteArray(value, n).toUInt()) & kKeptBits;
    return bits;
}

bool SetFileAttributes(const QString &nativePath, unsigned attributes)
{
    const QByteArray name = QFile::encodeName(nativePath);
    const QByteArray value = QByteArray::number(attributes & kKeptBits);
    return lsetxattr(name.constData(), kAttributeName, value.constData(), size_t(value.size()), 0) == 0;
}

} // namespace win
