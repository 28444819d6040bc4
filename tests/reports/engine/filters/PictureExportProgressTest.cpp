// A picture export of many pages tells its caller after each page's file and stops when told to:
// the pages written stay, none after is, and the message says which were written.
#include "HandReport.h"

#include "db/QorStatusProgress.h"
#include "platform/core/QorError.h"
#include "reports/engine/core/PageExportRun.h"
#include "reports/engine/filters/ReportExports.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Pages of 20 × 20 mm, so that 3,000 of them are quick to make.
rpt::PreparedReport SmallPages(int count)
{
    rpt::PreparedReport report;
    for (int p = 0; p < count; ++p) {
        rpt::PreparedPage page = hand::Page({hand::Text(4, 4, QString::number(p + 1), {}, 60)});
        // A unit is 210 mm / 793.70, so 20 mm is about 75.6 units and the text, from 4 to 64, fits
        // on the small paper.
        page.paperMm = QSizeF(20, 20);
        report.pages.append(page);
    }
    return report;
}

// Both formats must stop alike: the refusal has to end the run as a qor::Error, with the files of
// pages 1 to 5 kept in the folder.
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
                // True for pages 1 to 4 and false at 5, which is the answer that stops the run.
                return written < 5;
            });
            // Reached only if WriteExport returns normally; a stopped export has to throw, so that
            // a caller can't take five pages for the whole report.
            ADD_FAILURE() << "reported success";
        } catch (const qor::Error &e) {
            EXPECT_EQ(e.text(), QStringLiteral("Đã dừng xuất ảnh theo yêu cầu: đã ghi 5 trên 3000 trang, từ \"%1\" đến \"%2\"; "
                                               "các trang sau không được ghi.")
                                    .arg(path, dir.filePath(QStringLiteral("dai_5.") + format.suffix)));
        }
        // The list ends at 5: after the first "no" the callback is not called again.
        EXPECT_EQ(told, (QList<std::pair<int, int>>{{1, 3000}, {2, 3000}, {3, 3000}, {4, 3000}, {5, 3000}}));
        QStringList expected{QStringLiteral("dai.") + format.suffix};
        // Numbering starts at 2 because page 1 keeps the path as given: dai.gif, dai_2.gif, up to
        // dai_5.gif.
        for (int p = 2; p <= 5; ++p)
            expected.append(QStringLiteral("dai_%1.%2").arg(p).arg(format.suffix));
        // Hidden files are listed too, so a leftover under a dotted name would fail the
        // comparison. Both lists are sorted, so the folder's own order doesn't matter.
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
                                                 // Says "no" at 3 of 3, when there is no page left to
                                                 // stop.
                                                 return written < 3;
                                             }));
    EXPECT_EQ(told, (QList<int>{1, 2, 3}));
    EXPECT_EQ(files, (QStringList{path, dir.filePath(QStringLiteral("ba_2.gif")), dir.filePath(QStringLiteral("ba_3.gif"))}));
}

// The status bar of the test: once told the third page is written, presses the export window's
// "Hủy" as soon as the export lets events through; records each position.
class PressCancelAtThird : public TQorProgress
{
public:
    // m_previous is declared last, so the list and the flag are already initialised when this
    // object becomes the status progress.
    PressCancelAtThird() : m_previous(SetStatusProgress(this)) {}
    ~PressCancelAtThird() override { SetStatusProgress(m_previous); }
    void SetPosition(int position) override
    {
        positions.append(position);
        if (position != 3)
            return;
        // The click is put off to the event loop rather than made inside SetPosition. The lambda
        // holds this object's pointer, so the object must live until the timer has fired.
        QTimer::singleShot(0, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *window = qobject_cast<QProgressDialog *>(w); window && w->objectName() == QLatin1String("dlgPageExport")) {
                    // Read before the click, because a cancelled QProgressDialog hides itself.
                    windowWasModal = window->isModal() && window->isVisible();
                    for (QPushButton *button : window->findChildren<QPushButton *>())
                        if (button->text() == QStringLiteral("Hủy"))
                            button->click();
                }
        });
    }
    // Runs the pending timer, and with it the click.
    void ProcessEvents() override { QCoreApplication::processEvents(); }

    QList<int> positions;
    bool windowWasModal = false;

private:
    TQorProgress *m_previous;
};

TEST(PictureExportProgress, HuyInTheExportWindowStopsAfterThePageBeingWritten)
{
    const rpt::PreparedReport report = SmallPages(10);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("muoi.gif"));
    // Declared outside the try block, so it is registered before the run starts and outlives it;
    // its records can still be read after the catch.
    PressCancelAtThird statusBar;
    try {
        rpt::PageExportRun run(path);
        rpt::WriteExport(*rpt::FindExportFormat(QStringLiteral("gif")), report, path, QString(), run.Progress());
        ADD_FAILURE() << "reported success";
    } catch (const qor::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Đã dừng xuất ảnh theo yêu cầu: đã ghi 3 trên 10 trang, từ \"%1\" đến \"%2\"; "
                                           "các trang sau không được ghi.")
                                .arg(path, dir.filePath(QStringLiteral("muoi_3.gif"))));
    }
    EXPECT_TRUE(statusBar.windowWasModal);
    // Only the first three positions are fixed; what the bar is told after the stop is left open.
    EXPECT_EQ(statusBar.positions.mid(0, 3), (QList<int>{1, 2, 3}));
    // The click comes once page 3 is reported written, so that page's file stays and page 4 gets
    // none.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

} // namespace
