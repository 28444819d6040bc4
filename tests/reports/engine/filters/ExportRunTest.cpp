// An export from the preview is a long run: closing the preview while it writes asks whether to
// stop it, the one question of every long run, in the window still on screen. Yes stops it with
// no file left, neither at the name chosen (an older file there stays as it was) nor beside it;
// No lets it write its file whole. The exports themselves stop when told to and leave nothing.
#include "HandReport.h"

#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportPreview.h"
#include "reports/engine/filters/ReportExports.h"
#include "shell/QorLongRun.h"
#include "support/LongRunClosing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QProgressBar>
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
        page.paperMm = QSizeF(20, 20);
        report.pages.append(page);
    }
    return report;
}

QStringList FilesIn(const QTemporaryDir &dir)
{
    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    return files;
}

// Answers every box Yes (here: to write over the older files of the later pages).
class YesToAll : public ui::MessageSink
{
public:
    int show(const ui::MessageRequest &) override { return win::IDYES; }
};

// A picture export told to stop after its fifth page of 3,000 writes none of them, and one told
// "no" once every page is written stops nothing.
TEST(ExportRun, APictureExportStoppedHalfWayLeavesNoPage)
{
    YesToAll yes;
    ui::ScopedMessageSink answering(yes);
    const rpt::PreparedReport report = SmallPages(3000);
    for (const QString id : {QStringLiteral("gif"), QStringLiteral("jpeg")}) {
        SCOPED_TRACE(id.toStdString());
        const rpt::ExportFormat &format = *rpt::FindExportFormat(id);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dai.") + format.suffix);
        // An older picture of the fifth page's name stays as it was.
        {
            QFile older(dir.filePath(QStringLiteral("dai_5.") + format.suffix));
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("cũ");
        }
        QList<std::pair<int, int>> told;
        try {
            rpt::WriteExport(format, report, path, QString(), [&told](int written, int total) {
                told.append({written, total});
                return written < 5;
            });
            ADD_FAILURE() << "reported success";
        } catch (const qor::Error &e) {
            EXPECT_EQ(e.text(), QStringLiteral("Đã dừng xuất báo cáo theo yêu cầu; không có tệp nào được ghi."));
        }
        EXPECT_EQ(told, (QList<std::pair<int, int>>{{1, 3000}, {2, 3000}, {3, 3000}, {4, 3000}, {5, 3000}}));
        EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("dai_5.") + format.suffix});
        QFile older(dir.filePath(QStringLiteral("dai_5.") + format.suffix));
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        EXPECT_EQ(older.readAll(), QByteArray("cũ"));
    }
    const rpt::PreparedReport three = SmallPages(3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ba.gif"));
    QList<int> told;
    QStringList files;
    EXPECT_NO_THROW(files = rpt::WriteExport(*rpt::FindExportFormat(QStringLiteral("gif")), three, path, QString(),
                                             [&told](int written, int total) {
                                                 told.append(written);
                                                 EXPECT_EQ(total, 3);
                                                 return written < 3;
                                             }));
    EXPECT_EQ(told, (QList<int>{1, 2, 3}));
    EXPECT_EQ(files, (QStringList{path, dir.filePath(QStringLiteral("ba_2.gif")), dir.filePath(QStringLiteral("ba_3.gif"))}));
    EXPECT_EQ(FilesIn(dir), (QStringList{QStringLiteral("ba.gif"), QStringLiteral("ba_2.gif"), QStringLiteral("ba_3.gif")}));
}

// 1,000 records of a band 20 units high on pages of 60 × 40 mm (30 mm of room, 113 units: 5 bands
// a page): 200 pages, and a sheet of 1,000 rows.
const QString kLongTemplate = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<QorReport version="1"><Page name="Page1" width="60" height="40" margins="5,5,5,5">
<Band kind="MasterData" name="D" height="20" dataset="frxRows"><Memo name="M" x="0" y="0" w="150" h="18">Dòng [frxRows."K"]</Memo></Band>
</Page></QorReport>)");

TEST(ExportRun, ThePreviewClosedWhileItsExportWritesAsksToStopIt)
{
    dac::DataSet rows;
    rows.AddField(QStringLiteral("K"), dac::FieldType::String);
    for (int i = 1; i <= 1000; ++i)
        rows.AppendRow({QString::number(i)});
    rows.SetActive(true);
    rpt::ReportDataSet slot{QStringLiteral("frxRows"), &rows};
    rpt::Report report;
    report.AddDataSet(&slot);
    report.LoadFromText(kLongTemplate, QDir::tempPath());
    report.PrepareReport();
    ASSERT_EQ(report.Prepared().pages.size(), 200);

    struct Case
    {
        const char *action;   // the preview's action that exports
        QString file;
        int closeAt;          // the position (page, or row of the sheet) at which the preview is closed
    };
    const Case cases[] = {
        {"actExportPdf", QStringLiteral("dai.pdf"), 10},
        {"actExportXlsx", QStringLiteral("dai.xlsx"), 256},
        {"actExport_gif", QStringLiteral("dai.gif"), 10},
    };
    for (const Case &c : cases) {
        for (const int answer : {win::IDYES, win::IDNO}) {
            SCOPED_TRACE(std::string(c.action) + (answer == win::IDYES ? ": Yes, the export stops" : ": No, it goes on"));
            QTemporaryDir dir;
            const QString path = dir.filePath(c.file);
            {
                QFile older(path);
                ASSERT_TRUE(older.open(QIODevice::WriteOnly));
                older.write("cũ");
            }
            rpt::ReportPreview preview(report, QStringLiteral("Dài"));
            preview.show();
            testsupport::StopAnswers answers;
            answers.Window = &preview;
            answers.StopAnswer = answer;
            ui::ScopedMessageSink answering(answers);
            ui::ScriptedModalRunner runner;
            bool footShown = false;
            runner.then([&](QDialog &d) {
                auto &files = dynamic_cast<QFileDialog &>(d);
                files.setOption(QFileDialog::DontConfirmOverwrite);   // as when the user agreed to replace it
                files.selectFile(path);
                d.accept();
            });
            testsupport::CloseAtPosition closing(&preview, c.closeAt);
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (const auto *bar = preview.findChild<QProgressBar *>(QStringLiteral("barExporting")); bar && bar->isVisible())
                    footShown = true;
            });
            watch.start(0);
            {
                ui::ScopedModalRunner inUse(runner);
                preview.findChild<QAction *>(QString::fromLatin1(c.action))->trigger();
            }
            watch.stop();
            EXPECT_TRUE(closing.Pressed);
            EXPECT_TRUE(footShown);
            // The export has ended in its window, which is still there, and nothing holds the
            // program: the window closes now without a word.
            EXPECT_TRUE(preview.isVisible());
            EXPECT_FALSE(TQorLongRun::Running());
            const qsizetype toldBefore = answers.told.size();
            preview.close();
            EXPECT_FALSE(preview.isVisible());
            EXPECT_EQ(answers.told.size(), toldBefore);
            ASSERT_FALSE(answers.told.isEmpty());
            EXPECT_EQ(answers.told.first().text,
                      QStringLiteral("Chương trình đang xuất tệp \"%1\". Cửa sổ này chỉ đóng được khi việc đó đã xong hoặc đã dừng.\r\n"
                                     "Bạn có muốn dừng lại không? Dừng lại thì không có dữ liệu nào được ghi.")
                          .arg(c.file));
            for (const testsupport::StopAnswers::Told &t : answers.told)
                EXPECT_TRUE(t.windowShown) << t.text.toStdString();
            QFile written(path);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            const QByteArray bytes = written.readAll();
            if (answer == win::IDYES) {
                ASSERT_EQ(answers.told.size(), 2);
                EXPECT_EQ(answers.told.at(1).text,
                          QStringLiteral("Việc xuất tệp \"%1\" đã dừng theo yêu cầu; không có dữ liệu nào được ghi.").arg(c.file));
                EXPECT_EQ(bytes, QByteArray("cũ"));
                EXPECT_EQ(FilesIn(dir), QStringList{c.file});
                EXPECT_LT(closing.Highest, c.closeAt + (c.closeAt == 256 ? 257 : 2));
            } else {
                EXPECT_EQ(answers.told.size(), 1);
                EXPECT_NE(bytes, QByteArray("cũ"));
                EXPECT_EQ(FilesIn(dir).size(), c.file.endsWith(QStringLiteral(".gif")) ? 200 : 1);
                if (c.file.endsWith(QStringLiteral(".pdf"))) {
                    EXPECT_TRUE(bytes.startsWith("%PDF-"));
                    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
                }
            }
        }
    }
}

} // namespace
