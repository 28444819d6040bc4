// The shipped program's tools menu opens the spreadsheet report converter: a summary chosen, an
// .xls target named, the record button; the new workbook is written as that .xls and opened.
#include "ProgramFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorEdit.h"
#include "framework/QorCardRecord.h"
#include "platform/office/Workbook.h"
#include "platform/ui/ModalRunner.h"
#include "platform/xlsx/XlsxWriter.h"
#include "reports/forms/QorConvertXlRpt.h"
#include "shell/QorStartup.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>

using namespace shelltest;

namespace {

// Runs one conversion from end to end: a small source workbook is written to a temporary folder,
// the menu action opens the converter, and a scripted step fills in and confirms its dialog. The
// hook that opens the finished workbook is swapped for one that records the path, so no
// spreadsheet program starts. The result is then read back and its cells are compared with those
// of the source.
class ConvertXlRptRoadTest : public ProgramFixture
{
};

TEST_F(ConvertXlRptRoadTest, ToolsMenuConvertsAnExportedSummary)
{
    signInToCompany();
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Tổng hợp NXT.xlsx"));
    {
        xlsx::XlsxWriter out(source);
        out.AddSheet(QStringLiteral("Tháng 2"));
        out.WriteText(4, 2, QStringLiteral("CÔNG TY TNHH QUỐC VIỆT"));
        // Cells are placed by row and column, and the checks below follow them to their new
        // places: the company name goes from (4, 2) to (1, 1), the goods name from (22, 3) to (12,
        // 3), the amount from (22, 20) to (12, 8).
        out.WriteText(22, 1, QStringLiteral("H01"));
        out.WriteText(22, 3, QStringLiteral("Ống nhựa Ư"));
        out.WriteNumber(22, 20, 1250000);
        out.Close();
    }
    const QString target = dir.filePath(QStringLiteral("Báo cáo gọn.xls"));
    QStringList opened;
    const auto savedOpen = TfrmConvertXlRpt::OpenWorkbook();
    TfrmConvertXlRpt::OpenWorkbook() = [&](const QString &path) { opened << path; };

    QAction *item = main->menuBar()->findChild<QAction *>(QStringLiteral("mnConvertXlRpt"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Chỉnh lại báo cáo đã xuất sang Excel từ phần mềm"));
    QString title;
    ui::ScriptedModalRunner runner;
    // Runs only once the menu action opens the dialog, so the script has to be queued before the
    // trigger.
    runner.then([&](QDialog &d) {
        auto &form = dynamic_cast<TfrmConvertXlRpt &>(d);
        title = form.windowTitle();
        form.edtFileSource->setText(source);
        form.LoadSheets(source);
        form.edtFileDest->setText(target);
        const QString folder = QStringLiteral("/tmp/shots-qr");
        QDir().mkpath(folder);
        form.grab().save(folder + QStringLiteral("/convert-xl-report.png"));
        form.CardRecord()->ClickButton(TQorCardRecord::cbtSelect);
    });
    {
        ui::ScopedModalRunner inUse(runner);
        item->trigger();
    }
    // The recording hook refers to the local list, so it must not outlive this test.
    TfrmConvertXlRpt::OpenWorkbook() = savedOpen;
    EXPECT_EQ(title, QStringLiteral("TẠO LẠI BÁO CÁO TRONG EXCEL"));
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_TRUE(sink.shown().isEmpty());
    // The name with an x added, "Báo cáo gọn.xlsx", must not be left beside the target.
    EXPECT_FALSE(QFile::exists(target + u'x'));
    ASSERT_EQ(opened, QStringList{target});
    const auto book = office::Workbook::Open(target);
    EXPECT_EQ(book->sheet(0)->value(1, 1).toString(), QStringLiteral("CÔNG TY TNHH QUỐC VIỆT"));
    EXPECT_EQ(book->sheet(0)->value(12, 3).toString(), QStringLiteral("Ống nhựa Ư"));
    EXPECT_EQ(book->sheet(0)->value(12, 8).toDouble(), 1250000);
    // The source has no total row; the converter adds this one right below the single goods line.
    EXPECT_EQ(book->sheet(0)->value(13, 3).toString(), QStringLiteral("Cộng:"));
    CurrentCompanyID = CurrentPeriodID = 0;
}

} // namespace
