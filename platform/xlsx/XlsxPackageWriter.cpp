/*
 * Packs parts into a zip and puts it in place of the target file. ZipParts writes one entry per
 * part, in the order given, to whatever device it gets: the QSaveFile itself when there is no
 * readBack, otherwise a memory buffer. The buffer's bytes go first to a temporary file for
 * readBack, then to the target, which changes only at QSaveFile's commit.
 */
#include "platform/xlsx/XlsxPackageWriter.h"

#include "platform/core/QorError.h"
#include "platform/xlsx/ZipDevice.h"
#include "platform/xlsx/ZipEntryTime.h"

#include <zip.h>

#include <QBuffer>
#include <QSaveFile>
#include <QTemporaryFile>

namespace xlsx {
namespace {

// The parts zipped onto the device; false when the zip library fails.
bool ZipParts(QIODevice &device, const QString &path, const std::vector<XlsxPart> &parts)
{
    zlib_filefunc64_def functions = ZipDeviceFunctions(&device);
    zipFile zip = zipOpen2_64(path.toUtf8().constData(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return false;
    bool ok = true;
    // Every entry carries the time the package is written.
    const zip_fileinfo info = ZipEntryInfo();
    for (const XlsxPart &part : parts) {
        const QByteArray name = part.Name.toUtf8();
        ok = zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, part.Bytes.size() >= 0xffffffffLL ? 1 : 0)
                 == ZIP_OK
             && zipWriteInFileInZip(zip, part.Bytes.constData(), unsigned(part.Bytes.size())) == ZIP_OK
             && zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
            break;
    }
    // Closed even after a failed entry, since this frees the handle as well as writing the zip's
    // directory; ok keeps a good close from hiding that failure.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace

void WritePackage(const QString &path, const std::vector<XlsxPart> &parts, const std::function<void(const QString &written)> &readBack)
{
    const auto failed = [&path] {
        return qor::Error(QStringLiteral("Không ghi được tệp bảng tính \"%1\".").arg(path));
    };
    QSaveFile file(path);
    if (!readBack) {
        if (!file.open(QIODevice::WriteOnly) || !ZipParts(file, path, parts) || !file.commit())
            throw failed();
        return;
    }
    QBuffer zipped;
    zipped.open(QIODevice::WriteOnly);
    if (!ZipParts(zipped, path, parts))
        throw failed();
    {
        // A file of its own, made with a name no one could foresee, for the reader to open.
        QTemporaryFile written;
        // Flushed because readBack opens the file by name and would miss bytes still buffered
        // here.
        if (!written.open() || written.write(zipped.data()) != zipped.data().size() || !written.flush())
            throw failed();
        // An exception from readBack passes through before the target is opened; the temporary
        // file is removed either way.
        readBack(written.fileName());
    }
    // These are the same bytes readBack was given, not a second zipping.
    if (!file.open(QIODevice::WriteOnly) || file.write(zipped.data()) != zipped.data().size() || !file.commit())
        throw failed();
}

} // namespace xlsx
