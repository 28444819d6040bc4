// A memo's text changed on the previewed page by a double click reaches the PDF written from the
// preview, and the template file stays as it was.
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ReportPreview.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The same bytes are written to the template file and compared with it at the end. lbNote is the
// memo that gets edited; lbTitle stays untouched as a control.
const QByteArray Template = R"(<QorReport version="1">
  <Page name="Page1" width="210" height="148" margins="10,10,10,10">
    <Band kind="ReportTitle" name="ReportTitle1" height="60">
      <Memo name="lbTitle" x="0" y="0" w="400" h="24" size="14">PHIẾU GIAO HÀNG</Memo>
      <Memo name="lbNote" x="0" y="30" w="400" h="20">Giao trong ngày</Memo>
    </Band>
  </Page>
</QorReport>
)";

// The "-" argument makes pdftotext write to standard output, which is read back as UTF-8. If the
// tool cannot start, the result is empty, and the checks for expected text fail.
QString PdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(PreviewEdit, AMemoEditedOnThePageReachesThePdfButNotTheTemplate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("GIAOHANG.fr3"));
    {
        // The inner block closes the file, so its content is flushed before LoadFromFile reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Template);
    }
    const QString pdf = dir.filePath(QStringLiteral("giao.pdf"));
    TRptMod module(nullptr);
    module.rpt.LoadFromFile(path);

    ui::ScriptedModalRunner runner;
    // The steps stand in the order the dialogs open. The editor and the file dialog both open from
    // inside the first step, through the double click and the export action, so that step is still
    // running when they are handled.
    runner
        .then([&](QDialog &d) {
            auto &preview = dynamic_cast<rpt::ReportPreview &>(d);
            // At zoom 1.0 a report unit is one pixel, which the click position below relies on.
            preview.SetZoom(1.0);
            QWidget *page = preview.findChild<QScrollArea *>()->widget();
            // lbNote's middle: (200, 40) report units on the paper, 10 mm margins
            // (10 × 96 / 25.4 = 37.8 units), the page 16 pixels into the view at 100%.
            const double margin = 10 * 96 / 25.4;
            // The point comes to (16 + 237, 16 + 77) = (253, 93), 10 units from lbNote's top and
            // bottom edges.
            QTest::mouseDClick(page, Qt::LeftButton, {}, QPoint(16 + int(margin + 200), 16 + int(margin + 40)));
            preview.findChild<QAction *>(QStringLiteral("actExportPdf"))->trigger();
            preview.reject();
        })
        .then([](QDialog &editor) {
            auto *text = editor.findChild<QPlainTextEdit *>(QStringLiteral("edtPreviewText"));
            ASSERT_NE(text, nullptr);
            // The old text shows that the click hit lbNote and not lbTitle.
            EXPECT_EQ(text->toPlainText(), QStringLiteral("Giao trong ngày"));
            text->setPlainText(QStringLiteral("Giao trước 10 giờ sáng"));
            editor.accept();
        })
        .then([&](QDialog &d) {
            dynamic_cast<QFileDialog &>(d).selectFile(pdf);
            d.accept();
        });
    {
        ui::ScopedModalRunner scope(runner);
        module.ShowPreview(QStringLiteral("Giao hàng"));
    }
    // A step left over means that an expected dialog never opened.
    EXPECT_EQ(runner.stepsLeft(), 0);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();

    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Giao trước 10 giờ sáng"))) << text.toStdString();
    // The new text must replace the old one, not be printed along with it.
    EXPECT_FALSE(text.contains(QStringLiteral("Giao trong ngày"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PHIẾU GIAO HÀNG"))) << text.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Template);

    // The next preview lays the template out again: the text as designed.
    module.rpt.PrepareReport();
    QStringList texts;
    for (const rpt::PreparedItem &item : module.rpt.Prepared().pages.front().items)
        texts << item.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Giao trong ngày")));
}
