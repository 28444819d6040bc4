// The parts of an exported document package (Word, OpenDocument) carry the local date and time
// the package was written, a stored part as well as a compressed one written in pieces.
#include "reports/engine/filters/ZipWriter.h"
#include "support/ZipEntryTimes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ExportZipDates, EveryPartIsDatedWhenThePackageIsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bao-cao.odt"));
    const QDateTime from = QDateTime::currentDateTime();
    {
        rpt::ZipWriter zip(path);
        zip.AddPart(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", true);
        zip.BeginPart(QStringLiteral("content.xml"));
        zip.Write("<office:document-content>");
        zip.Write("</office:document-content>");
        zip.EndPart();
        zip.Commit();
    }
    qortest::ExpectZipEntriesWrittenBetween(path, from, QDateTime::currentDateTime(), "the exported package");
}

} // namespace
