#include "reports/engine/filters/ZipWriter.h"

#include "platform/core/QorError.h"
#include "reports/engine/filters/ExportFile.h"

#include <zip.h>

namespace rpt {

namespace {

// minizip's file functions over the open save file (its "file name" is the device itself).
voidpf OpenDevice(voidpf, const void *device, int)
{
    return const_cast<void *>(device);
}

uLong ReadDevice(voidpf, voidpf device, void *buffer, uLong size)
{
    const qint64 read = static_cast<QIODevice *>(device)->read(static_cast<char *>(buffer), qint64(size));
    return read < 0 ? 0 : uLong(read);
}

uLong WriteDevice(voidpf, voidpf device, const void *buffer, uLong size)
{
    const qint64 written = static_cast<QIODevice *>(device)->write(static_cast<const char *>(buffer), qint64(size));
    return written < 0 ? 0 : uLong(written);
}

ZPOS64_T TellDevice(voidpf, voidpf device)
{
    return ZPOS64_T(static_cast<QIODevice *>(device)->pos());
}

long SeekDevice(voidpf, voidpf device, ZPOS64_T offset, int origin)
{
    auto *d = static_cast<QIODevice *>(device);
    qint64 to = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        to += d->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        to += d->size();
    return d->seek(to) ? 0 : -1;
}

// The save file is closed by its commit, never by minizip.
int CloseDevice(voidpf, voidpf)
{
    return 0;
}

int DeviceError(voidpf, voidpf)
{
    return 0;
}

} // namespace

ZipWriter::ZipWriter(const QString &path) : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw qor::Error(ExportFailed(path));
    zlib_filefunc64_def functions{OpenDevice, ReadDevice, WriteDevice, TellDevice, SeekDevice, CloseDevice, DeviceError, nullptr};
    m_zip = zipOpen2_64(static_cast<QIODevice *>(&m_file), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!m_zip) {
        m_file.cancelWriting();
        throw qor::Error(ExportFailed(path));
    }
}

ZipWriter::~ZipWriter()
{
    if (m_zip)
        zipClose(m_zip, nullptr);
    m_file.cancelWriting();   // no effect after a commit
}

void ZipWriter::Check(bool ok)
{
    if (ok)
        return;
    m_file.cancelWriting();
    throw qor::Error(ExportFailed(m_path));
}

void ZipWriter::BeginPart(const QString &name, bool stored)
{
    zip_fileinfo info{};
    Check(zipOpenNewFileInZip64(m_zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0)
          == ZIP_OK);
    m_inPart = true;
}

void ZipWriter::Write(const QByteArray &bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const unsigned piece = unsigned(qMin<qsizetype>(bytes.size() - at, 1 << 30));
        Check(zipWriteInFileInZip(m_zip, bytes.constData() + at, piece) == ZIP_OK);
        at += piece;
    }
}

void ZipWriter::EndPart()
{
    m_inPart = false;
    Check(zipCloseFileInZip(m_zip) == ZIP_OK);
}

void ZipWriter::AddPart(const QString &name, const QByteArray &bytes, bool stored)
{
    BeginPart(name, stored);
    Write(bytes);
    EndPart();
}

void ZipWriter::Commit()
{
    if (m_inPart)
        EndPart();
    const int closed = zipClose(m_zip, nullptr);
    m_zip = nullptr;
    Check(closed == ZIP_OK && m_file.commit());
}

} // namespace rpt
