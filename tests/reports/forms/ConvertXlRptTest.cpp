// The spreadsheet report converter over summaries made in the test, as .xlsx and as .xls, into
// either form: the new workbook is read back for its values, and its sheet's XML or records for
// the merged headers and the totals' formulas. The form refuses what it cannot convert and writes
// nothing then; it keeps the form its target names.
#include "reports/forms/QorConvertXlRpt.h"

#include "controls/QorEdit.h"
#include "db/QorProgress.h"
#include "platform/office/CompoundStream.h"
#include "platform/office/Workbook.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/xlsx/XlsxWriter.h"
#include "platform/core/QorError.h"
#include "platform/win/WinMessages.h"
#include "support/LongRunClosing.h"
#include "support/XlsFixture.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Grid = QList<QVariantList>;   // rows from 1, cells from column 1

void Put(Grid &grid, int row, int col, const QVariant &value)
{
    while (grid.size() < row)
        grid.append(QVariantList());
    QVariantList &cells = grid[row - 1];
    while (cells.size() < col)
        cells.append(QVariant());
    cells[col - 1] = value;
}

// An exported summary: its title cells, the page header rows down to row 22, then the items;
// a page break repeats the header ("MÃ" in column B) on row 40, and row 30 is a blank line.
Grid Summary(int items)
{
    Grid g;
    Put(g, 5, 3, QStringLiteral("CÔNG TY TNHH QUỐC VIỆT"));
    Put(g, 7, 3, QStringLiteral("Số 5 Lê Lợi, Huế"));
    Put(g, 10, 1, QStringLiteral("BÁO CÁO TỔNG HỢP NHẬP - XUẤT - TỒN"));
    Put(g, 11, 1, QStringLiteral("Từ ngày 01/02/2025 đến ngày 28/02/2025"));
    Put(g, 18, 1, QStringLiteral("Kho: Kho tổng"));
    Put(g, 18, 30, QStringLiteral("Đơn vị tính: đồng"));
    Put(g, 21, 2, QStringLiteral("MÃ"));
    Put(g, 21, 4, QStringLiteral("TÊN HÀNG"));
    const int rows[] = {23, 24, 41};
    for (int i = 0; i < items; ++i) {
        const int r = rows[i];
        Put(g, r, 2, QStringLiteral("H0%1").arg(i + 1));
        Put(g, r, 4, QStringLiteral("Hàng số %1 – ống Ư").arg(i + 1));
        Put(g, r, 10, QStringLiteral("Cái"));
        // Quantities and amounts: opening, receipts, issues, closing; a column between each.
        const double base = (i + 1) * 10;
        const int from[] = {11, 14, 17, 21, 23, 28, 29, 34};
        for (int k = 0; k < 8; ++k)
            Put(g, r, from[k], base + k);
    }
    if (items > 0) {
        Put(g, 30, 4, QStringLiteral("(dòng trống ở cột B)"));
        Put(g, 40, 2, QStringLiteral("MÃ"));
    }
    return g;
}

void WriteXlsx(const QString &path, const Grid &grid)
{
    xlsx::XlsxWriter out(path);
    out.AddSheet(QStringLiteral("NXT"));
    for (int r = 0; r < grid.size(); ++r)
        for (int c = 0; c < grid[r].size(); ++c) {
            const QVariant &v = grid[r][c];
            if (v.typeId() == QMetaType::QString)
                out.WriteText(r, c, v.toString());
            else if (v.isValid())
                out.WriteNumber(r, c, v.toDouble());
        }
    out.Close();
}

// The XML of the new workbook's sheet.
QString SheetXml(const QString &path)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The merged areas ("A10:A11") and the SUM formulas with the results they carry
// ("H15=SUM(H12:H14) 69") of the new .xls, read from its records.
QStringList XlsSheetFacts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QByteArray> stream = office::ReadCompoundStream(file.readAll(), {QStringLiteral("Workbook")});
    if (!stream)
        return {};
    const auto u16 = [](const QByteArray &b, qsizetype at) { return int(quint8(b[at])) | int(quint8(b[at + 1])) << 8; };
    const auto area = [](int firstRow, int lastRow, int firstColumn, int lastColumn) {
        return office::FormatCellRef({QString(), firstRow + 1, firstColumn + 1, lastRow - firstRow + 1, lastColumn - firstColumn + 1},
                                     false, false)
            .remove(u'$');
    };
    QStringList facts;
    for (qsizetype at = 0; at + 4 <= stream->size();) {
        const int type = u16(*stream, at), size = u16(*stream, at + 2);
        const QByteArray body = stream->mid(at + 4, size);
        at += 4 + size;
        if (type == 0x00E5)
            for (int i = 0; i < u16(body, 0); ++i)
                facts << area(u16(body, 2 + 8 * i), u16(body, 4 + 8 * i), u16(body, 6 + 8 * i), u16(body, 8 + 8 * i));
        // A formula: its cell, then an area token and SUM (function 4) of one argument.
        else if (type == 0x0006 && body.size() == 35 && body[22] == 0x25 && body[31] == 0x42 && body[32] == 1 && u16(body, 33) == 4)
        {
            double result = 0;   // the result the record carries
            std::memcpy(&result, body.constData() + 6, sizeof result);
            facts << area(u16(body, 0), u16(body, 0), u16(body, 2), u16(body, 2)) + QStringLiteral("=SUM(")
                         + area(u16(body, 23), u16(body, 25), u16(body, 27) & 0xFF, u16(body, 29) & 0xFF) + QStringLiteral(") ")
                         + QString::number(result);
        }
    }
    return facts;
}

struct Recorder : TQorProgress
{
    QStringList prefixes;
    int max = -1;
    void SetPrefix(const QString &prefix) override { prefixes << prefix; }
    void SetMax(int m) override { max = m; }
};

} // namespace

TEST(ConvertXlRpt, RebuildsTheSummaryInTwelveColumns)
{
    struct Case
    {
        const char *what;
        int items;
        bool xls;         // the source
        bool xlsTarget;
    };
    for (const Case &c : {Case{"three items, .xlsx", 3, false, false}, Case{"three items, .xls", 3, true, false},
                          Case{"no items: fewer than 23 rows", 0, false, false}, Case{"three items into .xls", 3, true, true},
                          Case{"no items into .xls", 0, false, true}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString source = dir.filePath(c.xls ? QStringLiteral("Tổng hợp.xls") : QStringLiteral("Tổng hợp.xlsx"));
        const Grid grid = Summary(c.items);
        if (c.xls)
            testsupport::WriteXlsFile(source, {{QStringLiteral("NXT"), grid}});
        else
            WriteXlsx(source, grid);
        const auto book = office::Workbook::Open(source);
        const QString target = dir.filePath(c.xlsTarget ? QStringLiteral("Báo cáo mới.xls") : QStringLiteral("Báo cáo mới.xlsx"));
        Recorder progress;
        EXPECT_EQ(ConvertXlReport(*book->sheet(QStringLiteral("NXT")), target, progress), c.items);
        EXPECT_EQ(progress.max, c.items ? 41 : 21);

        const auto out = office::Workbook::Open(target);
        const office::Worksheet &s = *out->sheet(0);
        EXPECT_EQ(s.value(1, 1).toString(), QStringLiteral("CÔNG TY TNHH QUỐC VIỆT"));
        EXPECT_EQ(s.value(2, 1).toString(), QStringLiteral("Số 5 Lê Lợi, Huế"));
        EXPECT_EQ(s.value(5, 1).toString(), QStringLiteral("BÁO CÁO TỔNG HỢP NHẬP - XUẤT - TỒN"));
        EXPECT_EQ(s.value(6, 1).toString(), QStringLiteral("Từ ngày 01/02/2025 đến ngày 28/02/2025"));
        EXPECT_EQ(s.value(9, 1).toString(), QStringLiteral("Kho: Kho tổng"));
        EXPECT_EQ(s.value(9, 12).toString(), QStringLiteral("Đơn vị tính: đồng"));
        const QStringList heads{"STT", "MÃ", "TÊN", "ĐVT", "TỒN ĐẦU", "", "NHẬP", "", "XUẤT", "", "TỒN CUỐI"};
        for (int col = 1; col <= heads.size(); ++col)
            if (!heads[col - 1].isEmpty())
                EXPECT_EQ(s.value(10, col).toString(), heads[col - 1]) << col;
        for (int col = 5; col <= 12; ++col)
            EXPECT_EQ(s.value(11, col).toString(), col % 2 ? QStringLiteral("SLG") : QStringLiteral("TIỀN"));

        // Items in order, numbered, each column from its own source column.
        for (int i = 0; i < c.items; ++i) {
            SCOPED_TRACE(i);
            const int row = 12 + i;
            EXPECT_EQ(s.value(row, 1).toDouble(), i + 1);
            EXPECT_EQ(s.value(row, 2).toString(), QStringLiteral("H0%1").arg(i + 1));
            EXPECT_EQ(s.value(row, 3).toString(), QStringLiteral("Hàng số %1 – ống Ư").arg(i + 1));
            EXPECT_EQ(s.value(row, 4).toString(), QStringLiteral("Cái"));
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(s.value(row, 5 + k).toDouble(), (i + 1) * 10 + k) << "column " << 5 + k;
        }
        const int totals = 12 + c.items;
        EXPECT_EQ(s.value(totals, 3).toString(), QStringLiteral("Cộng:"));
        EXPECT_FALSE(s.value(totals + 1, 2).isValid()) << "nothing below the totals";

        if (c.xlsTarget) {
            // The totals carry their sums, which a reader that does not calculate shows: quantities
            // and amounts 10 + k, 20 + k, 30 + k for the three items (k = 3, 5, 7 for H, J, L):
            // 69, 75 and 81; 0 when there are none.
            const QStringList facts = XlsSheetFacts(target);
            for (const char *merge : {"A10:A11", "B10:B11", "C10:C11", "D10:D11", "E10:F10", "G10:H10", "I10:J10", "K10:L10"})
                EXPECT_TRUE(facts.contains(QLatin1String(merge))) << merge;
            // With no items the sums cover rows 11 and 12, the order the sheet keeps an area in.
            const std::pair<QChar, int> sums[] = {{u'H', 13 + 23 + 33}, {u'J', 15 + 25 + 35}, {u'L', 17 + 27 + 37}};
            for (const auto &[col, total] : sums)
                EXPECT_TRUE(facts.contains(QStringLiteral("%1%2=SUM(%1%3:%1%4) %5")
                                               .arg(col)
                                               .arg(totals)
                                               .arg(c.items ? 12 : 11)
                                               .arg(c.items ? totals - 1 : 12)
                                               .arg(c.items ? total : 0)))
                    << facts.join(u' ').toStdString();
            continue;
        }
        const QString xml = SheetXml(target);
        for (const char *merge : {"A10:A11", "B10:B11", "C10:C11", "D10:D11", "E10:F10", "G10:H10", "I10:J10", "K10:L10"})
            EXPECT_TRUE(xml.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QLatin1String(merge)))) << merge;
        for (const QChar col : {u'H', u'J', u'L'})
            EXPECT_TRUE(xml.contains(QStringLiteral("<f>SUM(%1%2:%1%3)</f>").arg(col).arg(12).arg(totals - 1)))
                << QString(col).toStdString();
    }
}

namespace {

class ConvertXlRptFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TfrmConvertXlRpt>(nullptr);
        form->constructWithoutRecord(nullptr, TQorCardDetails(), nullptr);
        form->DoSetConnectionToCtrls();
        savedOpen = TfrmConvertXlRpt::OpenWorkbook();
        TfrmConvertXlRpt::OpenWorkbook() = [this](const QString &path) { opened << path; };
    }
    void TearDown() override { TfrmConvertXlRpt::OpenWorkbook() = savedOpen; }

    std::unique_ptr<TfrmConvertXlRpt> form;
    std::function<void(const QString &)> savedOpen;
    QStringList opened;
    ui::RecordingMessageSink sink;
    QTemporaryDir dir;
};

} // namespace

// What cannot be converted is refused with the reader's or the form's message, and no file is
// written; an .xls target is written as an Excel 97-2003 workbook under its own name.
TEST_F(ConvertXlRptFormTest, RefusesWhatItCannotConvertAndKeepsTheTargetsForm)
{
    ui::ScopedMessageSink scope(sink);
    EXPECT_EQ(form->cbReportType->currentText(), QStringLiteral("Báo cáo tổng hợp N-X-T"));
    EXPECT_FALSE(form->cbReportType->isEnabled());

    const QString target = dir.filePath(QStringLiteral("Mới.xls"));
    form->edtFileDest->setText(target);
    // No source: the form's own refusal.
    form->edtFileSource->setText(dir.filePath(QStringLiteral("không có.xlsx")));
    EXPECT_FALSE(form->ConvertReport());
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Dữ liệu không hợp lệ."));

    // A damaged workbook: the reader's refusal when its sheets are read.
    const QString damaged = dir.filePath(QStringLiteral("Hỏng.xlsx"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 not a workbook");
    file.close();
    EXPECT_THROW(form->LoadSheets(damaged), std::exception);
    EXPECT_EQ(form->cbSheet->count(), 0);
    form->edtFileSource->setText(damaged);
    EXPECT_FALSE(form->ConvertReport()) << "no sheet chosen";
    EXPECT_FALSE(QFile::exists(target));

    // A sound source converts into the .xls named, as an .xls.
    sink.clear();
    const QString source = dir.filePath(QStringLiteral("NXT.xlsx"));
    WriteXlsx(source, Summary(3));
    form->edtFileSource->setText(source);
    form->LoadSheets(source);
    EXPECT_EQ(form->cbSheet->currentText(), QStringLiteral("NXT"));
    EXPECT_TRUE(form->ConvertReport());
    EXPECT_TRUE(sink.shown().isEmpty());
    EXPECT_EQ(form->edtFileDest->text(), target);
    EXPECT_FALSE(QFile::exists(target + u'x'));
    ASSERT_EQ(opened, QStringList{target});
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(office::IsCompoundDocument(written.read(8)));
    EXPECT_EQ(office::Workbook::Open(target)->sheet(0)->value(14, 2).toString(), QStringLiteral("H03"));
}

// The conversion is a long run: the form closed while it reads a source of 1,000 rows, most of
// them blank (its events let through every 256 rows, blank or not), asks whether to stop it, in the form still on screen. Yes: it stops with
// nothing written nor opened; No: it writes the workbook and opens it.
TEST_F(ConvertXlRptFormTest, ClosedWhileItConvertsItAsksToStopFirst)
{
    Grid grid = Summary(3);
    Put(grid, 1000, 2, QStringLiteral("H999"));
    Put(grid, 1000, 4, QStringLiteral("Hàng cuối"));
    const QString source = dir.filePath(QStringLiteral("Dài.xlsx"));
    WriteXlsx(source, grid);
    form->show();
    for (const int answer : {win::IDYES, win::IDNO}) {
        SCOPED_TRACE(answer == win::IDYES ? "Yes: the conversion stops" : "No: it goes on");
        const QString target = dir.filePath(answer == win::IDYES ? QStringLiteral("Dừng.xlsx") : QStringLiteral("Xong.xlsx"));
        opened.clear();
        testsupport::StopAnswers answers;
        answers.Window = form.get();
        answers.StopAnswer = answer;
        ui::ScopedMessageSink scope(answers);
        form->edtFileSource->setText(source);
        form->LoadSheets(source);
        form->edtFileDest->setText(target);
        testsupport::CloseAtPosition closing(form.get(), 300);
        if (answer == win::IDYES) {
            try {
                form->ConvertReport();
                ADD_FAILURE() << "the conversion went on";
            } catch (const qor::Error &e) {
                EXPECT_EQ(e.text(), QStringLiteral("Việc chuyển đổi báo cáo đã dừng theo yêu cầu; không có dữ liệu nào được ghi."));
            }
            EXPECT_FALSE(QFile::exists(target));
            EXPECT_TRUE(opened.isEmpty());
        } else {
            EXPECT_TRUE(form->ConvertReport());
            EXPECT_TRUE(QFile::exists(target));
            EXPECT_EQ(opened, QStringList{target});
        }
        EXPECT_TRUE(closing.Pressed);
        EXPECT_TRUE(form->isVisible());
        ASSERT_EQ(answers.told.size(), 1);
        EXPECT_EQ(answers.told.at(0).text,
                  QStringLiteral("Chương trình đang chuyển đổi báo cáo. Cửa sổ này chỉ đóng được khi việc đó đã xong hoặc đã dừng.\r\n"
                                 "Bạn có muốn dừng lại không? Dừng lại thì không có dữ liệu nào được ghi."));
        EXPECT_TRUE(answers.told.at(0).windowShown);
    }
}

// The save dialog offers both forms, the older first and by default; the name chosen is kept.
TEST_F(ConvertXlRptFormTest, TheSaveDialogOffersXlsFirstAndKeepsTheNameChosen)
{
    for (const QString &typed : {QStringLiteral("Báo cáo"), QStringLiteral("Báo cáo.xls"), QStringLiteral("Báo cáo.xlsx")}) {
        SCOPED_TRACE(typed.toStdString());
        QStringList filters;
        QString suffix;
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &d) {
            auto &files = static_cast<QFileDialog &>(d);
            filters = files.nameFilters();
            suffix = files.defaultSuffix();
            files.selectFile(dir.filePath(typed));
            static_cast<QDialog &>(files).done(QDialog::Accepted);
        });
        {
            ui::ScopedModalRunner scoped(runner);
            form->Button1->click();
        }
        EXPECT_EQ(filters, (QStringList{QStringLiteral("Microsoft Excel 97-2003 (*.xls)"), QStringLiteral("Microsoft Excel 2007 (*.xlsx)")}));
        EXPECT_EQ(suffix, QStringLiteral("xls"));
        EXPECT_EQ(form->edtFileDest->text(), dir.filePath(typed.endsWith(u's') || typed.endsWith(u'x') ? typed : typed + QStringLiteral(".xls")));
    }
}
