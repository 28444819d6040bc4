// The prepared report on paper and screen: PDF read back with poppler's tools, printing with
// copies, the preview window.
#include "ReportTestSupport.h"

#include "../qrcode/ScreenshotFolder.h"
#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/core/ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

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

// The preview's Print on a machine without a printer (the offscreen platform has none): the box
// says so and offers a PDF file instead; Yes asks where to save it and writes the report there, No
// leaves it at that. A print without the preview, on the printer the settings name, names it.
TEST_F(EveryBandTest, WithoutAPrinterThePreviewOffersAPdfFile)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("thay-may-in.pdf"));
    const QString question = QStringLiteral("Không in được báo cáo: máy này chưa cài đặt máy in nào.\r\n"
                                            "Bạn có muốn xuất báo cáo ra tệp PDF không?");
    for (const int answer : {int(win::IDYES), int(win::IDNO)}) {
        ui::RecordingMessageSink sink;
        ui::ScopedMessageSink sinkInUse(sink);
        sink.answer(answer);
        ui::ScriptedModalRunner runner;
        runner.then([](QDialog &dialog) {
            dialog.findChild<QAction *>(QStringLiteral("actPrint"))->trigger();
            dialog.reject();
        });
        runner.then([&pdf](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            if (!files) {
                ADD_FAILURE() << "a " << dialog.metaObject()->className() << " instead of the PDF export's save dialog";
                dialog.reject();
                return;
            }
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            files->selectFile(pdf);
            dialog.accept();
        });
        ui::ScopedModalRunner scope(runner);
        mod->ShowPreview(QStringLiteral("Báo cáo mẫu"));
        ASSERT_EQ(sink.shown().size(), 1) << answer;
        EXPECT_EQ(sink.last().text, question);
        EXPECT_EQ(sink.last().flags & 0xF, win::MB_YESNO);
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
        if (answer == win::IDYES) {
            EXPECT_EQ(runner.opened(), 2) << "the preview, then the PDF export's save dialog";
            EXPECT_EQ(PdfPages(pdf), 3);
            const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            EXPECT_TRUE(text.contains(QStringLiteral("Công ty TNHH Quốc Việt"))) << text.toStdString();
            QFile::remove(pdf);
        } else {
            EXPECT_EQ(runner.opened(), 1) << "no save dialog";
            EXPECT_FALSE(QFile::exists(pdf));
        }
    }

    // Printed without the preview, on the printer the settings name.
    mod->rpt.PrintSettings().PrinterName = QStringLiteral("Máy in phòng kế toán");
    try {
        mod->PrintReport(1, false);
        ADD_FAILURE() << "printed without a printer";
    } catch (const qor::Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Không in được báo cáo: không tìm thấy máy in \"Máy in phòng kế toán\", máy "
                                           "này chưa cài đặt máy in nào."));
    }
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

// Into a PDF file each page is drawn as soon as it is laid out; a report that fails on a later
// page must not leave the pages before it behind as if it had been printed, nor take away a file
// of that name made before.
TEST_F(EveryBandTest, APdfOfAReportThatFailsHalfWayIsNotLeftBehind)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);
    mod->PrintReport(1, false, &printer);
    EXPECT_EQ(PdfPages(printed), 3);
    EXPECT_TRUE(RunTool(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")}).contains(QStringLiteral("Trang 3/3")));

    // The hook fails on the 60th data line, on the second of the three pages.
    int lines = 0;
    mod->rpt.SetBeforePrint([&lines](rpt::ReportObject &o) {
        if (o.name == QLatin1String("mName") && ++lines == 60)
            throw qor::Error(QStringLiteral("Dòng 60 hỏng."));
    });
    const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
    QFile old(exported);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file of that name");
    old.close();
    for (auto print : {std::function<void()>([&] { mod->PrintReport(1, false, &printer); }),
                       std::function<void()>([&] { mod->ExportPdf(exported); })}) {
        lines = 0;
        try {
            print();
            ADD_FAILURE() << "the failing report printed";
        } catch (const qor::Error &e) {
            EXPECT_EQ(e.text(), QStringLiteral("Dòng 60 hỏng."));
        }
        EXPECT_EQ(lines, 60);
    }
    // What was there before stays as it was, and nothing else is left beside it.
    EXPECT_EQ(PdfPages(printed), 3);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an older file of that name"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("exported.pdf"), QStringLiteral("printed.pdf")}));
}

// Frame lines of neighbouring cells are stroked together: the grid they make is whole, a dotted
// frame keeps its gaps and a thick one its width.
TEST(ReportFrames, CellsSharingEdgesDrawOneWholeGrid)
{
    auto style = [](double width, bool dotted) {
        auto s = std::make_shared<rpt::MemoStyle>();
        s->frame = rpt::FrameLines{true, true, true, true, width, dotted};
        return std::shared_ptr<const rpt::MemoStyle>(s);
    };
    const auto thin = style(1, false);
    rpt::PreparedPage page;
    page.paperMm = QSizeF(100, 100);
    auto cell = [&page](const QRectF &r, std::shared_ptr<const rpt::MemoStyle> s) {
        rpt::PreparedItem item;
        item.rect = r;
        item.style = std::move(s);
        page.items.append(item);
    };
    // Two rows of three cells, 50 × 20 units, their lines on the middle of pixels 10, 30, 50 and
    // 10, 60, 110, 160; the middle edges differ in their last digits as a real template's do.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            cell(QRectF(10.5 + 50 * col + (col ? 0.0003 : 0), 10.5 + 20 * row, 50, 20), thin);
    cell(QRectF(10.5, 80.5, 150, 20), style(1, true));
    cell(QRectF(10.5, 120.5, 150, 20), style(4, false));

    QImage image(200, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    rpt::DrawPage(painter, page, 1.0);
    painter.end();
    auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    auto darkAlong = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int x = x0, y = y0; x <= x1 && y <= y1; x += (x1 > x0), y += (y1 > y0))
            n += dark(x, y);
        return n;
    };
    // The grid: rows at 10, 30, 50 and columns at 10, 60, 110, 160, each line unbroken.
    for (int y : {10, 30, 50})
        EXPECT_EQ(darkAlong(10, y, 160, y), 151) << "row line at " << y;
    for (int x : {10, 60, 110, 160})
        EXPECT_EQ(darkAlong(x, 10, x, 50), 41) << "column line at " << x;
    EXPECT_FALSE(dark(35, 20));
    EXPECT_FALSE(dark(135, 40));
    // The dotted frame has gaps along its top; the thick one is four units wide.
    const int dotted = darkAlong(10, 80, 160, 80);
    EXPECT_GT(dotted, 30);
    EXPECT_LT(dotted, 120);
    for (int y = 119; y <= 121; ++y)
        EXPECT_EQ(darkAlong(12, y, 158, y), 147) << "thick line at " << y;
    EXPECT_FALSE(dark(85, 116));
    EXPECT_FALSE(dark(85, 124));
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

// Objects of kinds the engine does not draw print as nothing; the preview names each kind once,
// in the order met, wherever it stands (in a band, on a page, beside the pages), and a template
// with none shows no such line.
TEST(ReportUndrawnObjects, ThePreviewNamesEachKindOnce)
{
    rpt::Report report;
    report.LoadFromText(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<QorReport version="1">
  <Script language="PascalScript">begin end.</Script>
  <Page name="Page1" width="210" height="297" margins="10,10,10,10">
    <Band kind="ReportTitle" name="ReportTitle1" height="60">
      <Map name="Map1" x="0" y="0" w="100" h="20"/>
      <Memo name="lbTitle" x="0" y="22" w="300" h="20">BÁO CÁO</Memo>
      <Shape3D name="Shape1" x="0" y="44" w="10" h="10"/>
      <Map name="Map2" x="120" y="0" w="100" h="20"/>
    </Band>
    <Overlay name="Overlay1"/>
  </Page>
</QorReport>)"));
    EXPECT_EQ(report.UndrawnObjectKinds(), (QStringList{QStringLiteral("Script"), QStringLiteral("Map"), QStringLiteral("Shape3D"),
                                                        QStringLiteral("Overlay")}));
    rpt::ReportPreview preview(report, QStringLiteral("Mẫu"));
    auto *line = preview.findChild<QLabel *>(QStringLiteral("lblUndrawnObjects"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Mẫu in có đối tượng chương trình không vẽ được, bản in bỏ qua chúng: Script, Map, Shape3D, Overlay."));

    report.LoadFromText(QStringLiteral(R"(<QorReport version="1"><Page name="P"><Band kind="ReportTitle" name="B" height="10"><Memo name="m">x</Memo></Band></Page></QorReport>)"));
    EXPECT_TRUE(report.UndrawnObjectKinds().isEmpty()) << "a new template starts without the old one's kinds";
    rpt::ReportPreview plain(report, QStringLiteral("Mẫu"));
    EXPECT_EQ(plain.findChild<QLabel *>(QStringLiteral("lblUndrawnObjects")), nullptr);
}
