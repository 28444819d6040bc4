#include "reports/engine/core/ReportPictures.h"

#include "platform/core/QorError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rpt {

namespace {

QString Megabytes(qint64 bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

QString Unreadable(const QString &objectName)
{
    return QStringLiteral("Ảnh của đối tượng \"%1\" trong mẫu in không đọc được (không phải ảnh PNG, JPEG, BMP hay ảnh bị hỏng).")
        .arg(objectName);
}

// Whether path lies inside folder (both made canonical: links followed, "..", "." gone).
bool Inside(const QString &path, const QString &folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && path.startsWith(root + u'/');
}

} // namespace

ReportPictures::ReportPictures(QStringList folders, qint64 budget) : m_folders(std::move(folders)), m_budget(budget) {}

QImage ReportPictures::FromBytes(const QByteArray &bytes, const QSizeF &size, bool keepAspect, const QString &objectName)
{
    if (bytes.isEmpty())
        return {};
    return AtSize(m_decoded[bytes], bytes, size, keepAspect, objectName);
}

QSize ReportPictures::Room(const QSizeF &size)
{
    return QSize(std::max(1, int(std::ceil(std::clamp(size.width(), 0.0, 1e5) * PicturePixelsPerUnit))),
                 std::max(1, int(std::ceil(std::clamp(size.height(), 0.0, 1e5) * PicturePixelsPerUnit))));
}

const QImage *ReportPictures::Kept(const Sizes &sizes, const QSizeF &size)
{
    const QSize room = Room(size);
    for (const auto &[at, image] : sizes)
        if (at == room)
            return &image;
    return nullptr;
}

QImage ReportPictures::AtSize(Sizes &sizes, const QByteArray &bytes, const QSizeF &size, bool keepAspect, const QString &objectName)
{
    // The room the picture prints in, at the resolution kept; a picture smaller keeps its own.
    if (const QImage *kept = Kept(sizes, size); kept)
        return *kept;
    const QSize room = Room(size);
    QImage image = Decode(bytes, room, keepAspect, objectName);
    Count(image, objectName);
    sizes.append({room, image});
    return image;
}

QImage ReportPictures::Decode(const QByteArray &bytes, const QSize &room, bool keepAspect, const QString &objectName)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize own = reader.size();
    if (!reader.canRead())
        throw qor::Error(Unreadable(objectName));
    if (qint64(own.width()) * own.height() > MaxPictureSourcePixels)
        throw qor::Error(QStringLiteral("Ảnh của đối tượng \"%1\" trong mẫu in quá lớn: %2 × %3 điểm ảnh, quá %4 triệu điểm ảnh mà một ảnh được có.")
                             .arg(objectName, QString::number(own.width()), QString::number(own.height()),
                                  QString::number(MaxPictureSourcePixels / 1'000'000)));
    if (own.isValid() && (own.width() > room.width() || own.height() > room.height())) {
        const QSize scaled = keepAspect ? own.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
                                        : own.boundedTo(room);
        reader.setScaledSize(scaled);
    }
    reader.setAllocationLimit(int(MaxPictureMemory >> 20));
    QImage image = reader.read();
    if (image.isNull())
        throw qor::Error(Unreadable(objectName));
    // Some readers decode the whole picture and scale it afterwards: what is kept is the size asked.
    if (reader.scaledSize().isValid() && image.size() != reader.scaledSize())
        image = image.scaled(reader.scaledSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

void ReportPictures::Count(const QImage &image, const QString &objectName)
{
    m_used += image.sizeInBytes();
    if (m_used > m_budget)
        throw qor::Error(QStringLiteral("Các ảnh và biểu đồ của mẫu in cần hơn %1 MB bộ nhớ: quá nhiều để in (đến đối tượng \"%2\").")
                             .arg(Megabytes(m_budget), objectName));
}

void ReportPictures::WeighFiles(const QList<std::pair<QString, QString>> &filesAndObjects)
{
    QSet<QString> weighed;
    qint64 bytes = 0;
    for (const auto &[file, objectName] : filesAndObjects) {
        if (file.trimmed().isEmpty())
            continue;
        auto path = m_paths.find(file);
        if (path == m_paths.end())
            path = m_paths.insert(file, FilePath(file, objectName));
        if (path->isEmpty() || weighed.contains(*path))
            continue;
        weighed.insert(*path);
        bytes += QFileInfo(*path).size();
        if (bytes > m_budget)
            throw qor::Error(QStringLiteral("Các tệp ảnh và các ảnh của mẫu in cần hơn %1 MB bộ nhớ: quá nhiều để in (đến tệp \"%2\" "
                                            "của đối tượng \"%3\").")
                                 .arg(Megabytes(m_budget), file, objectName));
    }
}

QImage ReportPictures::FromFile(const QString &file, const QSizeF &size, bool keepAspect, const QString &objectName)
{
    if (file.trimmed().isEmpty())
        return {};
    auto path = m_paths.find(file);
    if (path == m_paths.end())
        path = m_paths.insert(file, FilePath(file, objectName));
    if (path->isEmpty())
        return {};
    auto it = m_files.find(*path);
    const bool firstRead = it == m_files.end();
    if (firstRead)
        it = m_files.insert(*path, ReadFile{});
    if (const QImage *kept = Kept(it->sizes, size); kept)
        return *kept;
    // The file's bytes are held only while its picture is decoded: six files of 40 MB are one of
    // them at a time, not 240 MB until the report is laid out. Another size of the picture reads
    // the file again; the bytes read count once a file into the budget, as weighed before.
    const QByteArray bytes = FileBytes(*path, file, objectName);
    if (firstRead) {
        m_read += bytes.size();
        if (m_read > m_budget)
            throw qor::Error(QStringLiteral("Các tệp ảnh và các ảnh của mẫu in cần hơn %1 MB bộ nhớ: quá nhiều để in (đến tệp \"%2\" "
                                            "của đối tượng \"%3\").")
                                 .arg(Megabytes(m_budget), file, objectName));
    }
    if (bytes.isEmpty())
        return {};
    return AtSize(it->sizes, bytes, size, keepAspect, objectName);
}

// A relative name is the file of the first folder that holds one by that name. A name that leads
// outside the template's folders refuses the report.
QString ReportPictures::FilePath(const QString &file, const QString &objectName) const
{
    const QString name = QString(file).replace(u'\\', u'/');
    QStringList candidates;
    if (QDir::isRelativePath(name))
        for (const QString &folder : m_folders)
            candidates.append(folder + u'/' + name);
    if (candidates.isEmpty())
        candidates.append(name);
    const auto found = std::find_if(candidates.cbegin(), candidates.cend(), [](const QString &path) { return QFileInfo::exists(path); });
    if (found == candidates.cend())
        return {};
    const QString real = QFileInfo(*found).canonicalFilePath();
    if (std::none_of(m_folders.cbegin(), m_folders.cend(), [&real](const QString &folder) { return Inside(real, folder); }))
        throw qor::Error(QStringLiteral("Ảnh \"%1\" của đối tượng \"%2\" nằm ngoài thư mục của mẫu in: mẫu in chỉ lấy ảnh trong thư mục của nó.")
                             .arg(file, objectName));
    return real;
}

// The file's bytes. Something other than a regular file (a folder, a pipe that would wait for a
// writer for ever, a device) refuses the report.
QByteArray ReportPictures::FileBytes(const QString &real, const QString &file, const QString &objectName)
{
    // Opened without waiting (a pipe put there after the look above does not hold the report),
    // then asked again what it is.
    const int fd = ::open(QFile::encodeName(real).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        throw qor::Error(QStringLiteral("Ảnh \"%1\" của đối tượng \"%2\" không phải là một tệp ảnh đọc được.").arg(file, objectName));
    }
    if (st.st_size > MaxPictureFileBytes) {
        ::close(fd);
        throw qor::Error(QStringLiteral("Tệp ảnh \"%1\" của đối tượng \"%2\" lớn %3 MB, quá %4 MB mà một ảnh được có.")
                             .arg(file, objectName, Megabytes(st.st_size), Megabytes(MaxPictureFileBytes)));
    }
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw qor::Error(QStringLiteral("Ảnh \"%1\" của đối tượng \"%2\" không phải là một tệp ảnh đọc được.").arg(file, objectName));
    }
    return in.read(MaxPictureFileBytes);
}

} // namespace rpt
