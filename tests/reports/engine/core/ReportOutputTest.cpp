// The prepared report on paper and screen: PDF read back with poppler's tools, printing with
// copies, the preview window.
#include "ReportTestSupport.h"

#include "../qrcode/ScreenshotFolder.h"
#include "platform/core/QorError.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/core/ReportPreview.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString RunTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString &path)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : info.split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

TEST_F(EveryBandTest, PdfKeepsVietnameseTextAndThePages)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bao-cao.pdf"));
    mod->rpt.SetVariable(QStringLiteral("TITLE1"), QStringLiteral("'BÁO CÁO NHẬP XUẤT TỒN'"));
    mod->ExportPdf(pdf);
    EXPECT_EQ(PdfPages(pdf), 3);
    const QString page2 = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"),
                                                           QStringLiteral("-l"), QStringLiteral("2"),
                                                           QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(page2.contains(QStringLiteral("Hàng số 43 – đường ống Ư"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("Cộng trang: 3.283"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("Trang 2/3")));
    const QString page1 = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                                           QStringLiteral("-")});
    EXPECT_TRUE(page1.contains(QStringLiteral("BÁO CÁO NHẬP XUẤT TỒN"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("Công ty TNHH Quốc Việt")));

    // The first page as a picture, to be looked at.
    const QString png = ScreenshotPath(QStringLiteral("report-every-band-page1"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                     QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, png});
    EXPECT_TRUE(QFile::exists(png + QStringLiteral(".png")));
}

TEST_F(EveryBandTest, PrintingMakesTheCopiesAskedAndKeepsTheReportsOwnCount)
{
    QTemporaryDir dir;
    // The template's own count.
    mod->rpt.LoadFromText(QString(EveryBandTemplate).replace(QStringLiteral("<QorReport version=\"1\">"),
                                                             QStringLiteral("<QorReport version=\"1\" copies=\"2\">")));
    ASSERT_EQ(mod->rpt.PrintSettings().Copies, 2);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    mod->PrintReport(3, false, &printer);
    EXPECT_EQ(PdfPages(dir.filePath(QStringLiteral("printed.pdf"))), 9);
    EXPECT_EQ(mod->rpt.PrintSettings().Copies, 2);

    // No count asked: the report's own.
    QPrinter again(QPrinter::HighResolution);
    again.setOutputFormat(QPrinter::PdfFormat);
    again.setOutputFileName(dir.filePath(QStringLiteral("again.pdf")));
    mod->PrintReport(0, false, &again);
    EXPECT_EQ(PdfPages(dir.filePath(QStringLiteral("again.pdf"))), 6);

    // A print that fails keeps the count as well.
    QPrinter broken(QPrinter::HighResolution);
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
    EXPECT_THROW(mod->PrintReport(5, false, &broken), qor::Error);
    EXPECT_EQ(mod->rpt.PrintSettings().Copies, 2);
}

TEST_F(EveryBandTest, PreviewShowsPagesWithNavigationAndZoom)
{
    bool checked = false;
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &dialog) {
        auto &preview = dynamic_cast<rpt::ReportPreview &>(dialog);
        EXPECT_EQ(preview.PageCount(), 3);
        auto *label = preview.findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Trang 1 / 3");
        dialog.resize(1000, 820);
        preview.FitWidth();
        EXPECT_EQ(preview.findChild<QComboBox *>()->currentText(), "Vừa chiều rộng");
        dialog.grab().save(ScreenshotPath(QStringLiteral("report-preview-page1.png")));
        preview.SetCurrentPage(5);   // past the end: the last page
        EXPECT_EQ(preview.CurrentPage(), 2);
        EXPECT_EQ(label->text(), "Trang 3 / 3");
        preview.SetZoom(0.5);
        EXPECT_EQ(preview.findChild<QComboBox *>()->currentText(), "50%");
        dialog.grab().save(ScreenshotPath(QStringLiteral("report-preview-page3-50.png")));
        preview.SetCurrentPage(-1);
        EXPECT_EQ(preview.CurrentPage(), 0);
        checked = true;
        dialog.reject();
    });
    ui::ScopedModalRunner scope(runner);
    mod->ShowPreview(QStringLiteral("Báo cáo mẫu"));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
}
