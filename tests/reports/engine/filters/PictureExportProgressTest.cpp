// A picture export of many pages tells its caller after each page's file and stops when told to:
// the pages written stay, none after is, and the message says which were written.
#include "HandReport.h"

#include "platform/core/QorError.h"
#include "reports/engine/filters/ReportExports.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Pages of 20 × 20 mm, so that 3,000 of them are quick to make.
rpt::PreparedReport SmallPages(int count)
{
    rpt::PreparedReport report;
    for (int p = 0; p < count; ++p) {
        rpt::PreparedPage page = hand::Page({hand::Text(4, 4, QString::number(p + 1), {}, 60)});
        page.paperMm = QSizeF(20, 20);
        report.pages.append(page);
    }
    return report;
}

TEST(PictureExportProgress, AnExportStoppedAfterTheFifthPageKeepsExactlyFivePages)
{
    const rpt::PreparedReport report = SmallPages(3000);
    for (const QString id : {QStringLiteral("gif"), QStringLiteral("jpeg")}) {
        SCOPED_TRACE(id.toStdString());
        const rpt::ExportFormat &format = *rpt::FindExportFormat(id);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dai.") + format.suffix);
        QList<std::pair<int, int>> told;
        try {
            rpt::WriteExport(format, report, path, QString(), [&told](int written, int total) {
                told.append({written, total});
                return written < 5;
            });
            ADD_FAILURE() << "reported success";
        } catch (const qor::Error &e) {
            EXPECT_EQ(e.text(), QStringLiteral("Đã dừng xuất ảnh theo yêu cầu: đã ghi 5 trên 3000 trang, từ \"%1\" đến \"%2\"; "
                                               "các trang sau không được ghi.")
                                    .arg(path, dir.filePath(QStringLiteral("dai_5.") + format.suffix)));
        }
        EXPECT_EQ(told, (QList<std::pair<int, int>>{{1, 3000}, {2, 3000}, {3, 3000}, {4, 3000}, {5, 3000}}));
        QStringList expected{QStringLiteral("dai.") + format.suffix};
        for (int p = 2; p <= 5; ++p)
            expected.append(QStringLiteral("dai_%1.%2").arg(p).arg(format.suffix));
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        expected.sort();
        EXPECT_EQ(files, expected);
    }
}

// Told of every page, the last one too; a "no" once every page is written stops nothing.
TEST(PictureExportProgress, ANoAfterTheLastPageIsNoStop)
{
    const rpt::PreparedReport report = SmallPages(3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ba.gif"));
    QList<int> told;
    QStringList files;
    EXPECT_NO_THROW(files = rpt::WriteExport(*rpt::FindExportFormat(QStringLiteral("gif")), report, path, QString(),
                                             [&told](int written, int total) {
                                                 told.append(written);
                                                 EXPECT_EQ(total, 3);
                                                 return written < 3;
                                             }));
    EXPECT_EQ(told, (QList<int>{1, 2, 3}));
    EXPECT_EQ(files, (QStringList{path, dir.filePath(QStringLiteral("ba_2.gif")), dir.filePath(QStringLiteral("ba_3.gif"))}));
}

} // namespace
