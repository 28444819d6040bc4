/*
 * Picks the reader for a workbook file and holds the refusals the readers share. ReadWorkbookFile
 * checks that the file exists and fits the size limit, looks at its first bytes and hands the
 * native path to one reader, which fills the book. Failures leave as qor::Error, and a reader may
 * already have added sheets by then.
 */
#include "platform/office/WorkbookFiles.h"

#include "platform/core/QorError.h"
#include "platform/office/CompoundStream.h"
#include "platform/win/NativePath.h"
#include "platform/xlsx/XlsxReader.h"

#include <QFile>
#include <QFileInfo>

namespace office {

QString MissingFileText(const QString &path) { return QStringLiteral("Không tìm thấy tệp \"%1\".").arg(path); }

QString DamagedFileText(const QString &path)
{
    return QStringLiteral("Tệp \"%1\" bị hỏng hoặc không phải là bảng tính.").arg(path);
}

void CheckFileSize(const QString &nativePath, const ReadLimits &limits)
{
    const qint64 size = QFileInfo(nativePath).size();
    if (size > limits.maxFileBytes)
        throw qor::Error(QStringLiteral("Tệp \"%1\" quá lớn (%2 byte, giới hạn %3 byte).")
                             .arg(nativePath, QString::number(size), QString::number(limits.maxFileBytes)));
}

void CellBudget::Take()
{
    // Counts first and compares after, so exactly m_max cells pass: with a limit of 3, the fourth
    // call raises.
    if (++m_taken > m_max)
        throw qor::Error(xlsx::TooManyCellsText(m_path, m_max));
}

namespace {

enum class FileForm { Package, Compound, Other };

// What the file holds, whatever its name: a zip package (.xlsx, .xlsm) or a compound document
// (.xls). A workbook saved under another kind's name is still read.
FileForm FormOf(const QString &nativePath)
{
    QFile file(nativePath);
    // A file that cannot be opened counts as Other, so an .xlsx is then reported as damaged.
    if (!file.open(QIODevice::ReadOnly))
        return FileForm::Other;
    const QByteArray head = file.read(8);
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return FileForm::Package;
    return IsCompoundDocument(head) ? FileForm::Compound : FileForm::Other;
}

// Accepts "xls" or "xlsx", but not "xl" alone or longer suffixes.
bool IsWorkbookSuffix(const QString &ext) { return ext.startsWith(QLatin1String("xl")) && (ext.size() == 3 || ext.size() == 4); }

} // namespace

void ReadWorkbookFile(const QString &path, const ReadLimits &limits, Workbook &book)
{
    const QString native = win::NativePath(path);
    const QFileInfo info(native);
    if (!info.isFile())
        throw qor::Error(MissingFileText(path));
    const QString ext = info.suffix().toLower();
    CheckFileSize(native, limits);
    switch (FormOf(native)) {
    case FileForm::Package: ReadXlsxFile(native, limits, book); break;
    case FileForm::Compound: ReadXlsFile(native, limits, book); break;
    case FileForm::Other:
        // Plain text has no signature to recognise, so only here does the suffix decide.
        if (ext == QLatin1String("csv"))
            ReadCsvFile(native, limits, book);
        else if (IsWorkbookSuffix(ext))
            throw qor::Error(DamagedFileText(path));
        else
            throw qor::Error(QStringLiteral("Không đọc được loại tệp \"%1\".").arg(path));
        break;
    }
    // Reached only when the reader returned without raising.
    book.setFullName(native);
}

} // namespace office
