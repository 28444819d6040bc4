/*
 * Streams a zip package through minizip into a QSaveFile. The constructor opens the file and then
 * the archive on it; parts follow one at a time as BeginPart, Write and EndPart; Commit closes the
 * archive before it commits the file. The part calls and Commit pass their results to Check, which
 * turns a failure into an exception.
 */
#include "reports/engine/filters/ZipWriter.h"

#include "platform/core/QorError.h"
#include "platform/xlsx/ZipDevice.h"
#include "platform/xlsx/ZipEntryTime.h"
#include "reports/engine/filters/ExportFile.h"

#include <zip.h>

namespace rpt {

ZipWriter::ZipWriter(const QString &path) : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw qor::Error(ExportFailed(path));
    zlib_filefunc64_def functions = xlsx::ZipDeviceFunctions(&m_file);
    m_zip = zipOpen2_64(path.toUtf8().constData(), APPEND_STATUS_CREATE, nullptr, &functions);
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
    // QSaveFile refuses to commit once cancelled, so a caller that catches the error cannot
    // publish a half-written package later.
    m_file.cancelWriting();
    throw qor::Error(ExportFailed(m_path));
}

void ZipWriter::BeginPart(const QString &name, bool stored)
{
    const zip_fileinfo info = xlsx::ZipEntryInfo();
    Check(zipOpenNewFileInZip64(m_zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0)
          == ZIP_OK);
    m_inPart = true;
}

void ZipWriter::Write(const char *bytes, qsizetype size)
{
    // minizip takes the length as unsigned, so the bytes go in pieces of at most 1 GiB: 2.5 GiB
    // takes three calls, size 0 none.
    for (qsizetype at = 0; at < size;) {
        const unsigned piece = unsigned(qMin<qsizetype>(size - at, 1 << 30));
        Check(zipWriteInFileInZip(m_zip, bytes + at, piece) == ZIP_OK);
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
    // Cleared before Check can throw, so that the destructor does not close the same handle again.
    m_zip = nullptr;
    Check(closed == ZIP_OK && m_file.commit());
}

} // namespace rpt
