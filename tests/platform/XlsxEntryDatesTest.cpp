// Every entry of a workbook package the program writes part by part carries the local date and
// time it was written, read back by the zip library as a real date (never day 0 of January
// 1980), whether the package is read back first or is a kept workbook saved again.
#include "platform/office/Workbook.h"
#include "platform/xlsx/XlsxPackageWriter.h"
#include "support/MacroWorkbook.h"
#include "support/ZipEntryTimes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const std::vector<xlsx::XlsxPart> kDatedParts = {
    {QStringLiteral("[Content_Types].xml"), "<Types/>"},
    {QStringLiteral("xl/workbook.xml"), "<workbook/>"},
    {QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet/>"},
};

TEST(XlsxEntryDates, EveryEntryIsDatedWhenTheWorkbookIsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *what;
        std::function<QString()> write;
    } cases[] = {
        {"a package written straight",
         [&] {
             const QString path = dir.filePath(QStringLiteral("thang.xlsx"));
             xlsx::WritePackage(path, kDatedParts);
             return path;
         }},
        {"a package read back before it is put in place",
         [&] {
             const QString path = dir.filePath(QStringLiteral("doc-lai.xlsx"));
             QString checked;
             xlsx::WritePackage(path, kDatedParts, [&](const QString &written) {
                 qortest::ExpectZipEntriesWrittenBetween(written, QDateTime::currentDateTime().addSecs(-60),
                                                         QDateTime::currentDateTime(), "the file read back");
                 checked = written;
             });
             EXPECT_FALSE(checked.isEmpty());
             return path;
         }},
        {"a kept workbook saved again",
         [&] {
             const QString path = qortest::WriteMacroWorkbook(dir.filePath(QStringLiteral("ke-hoach.xlsm")));
             auto book = office::Workbook::Open(path);
             book->sheet(0)->setValue(2, 1, 7.0);
             book->Save(path);
             return path;
         }},
    };
    for (const auto &c : cases) {
        const QDateTime from = QDateTime::currentDateTime();
        const QString path = c.write();
        qortest::ExpectZipEntriesWrittenBetween(path, from, QDateTime::currentDateTime(), c.what);
    }
}

} // namespace
