// The list's export to a workbook, read back: the rows as the list shows them, Vietnamese text
// whole, numbers as numbers; the export right; the block plan of large exports.
#include "ListDatabase.h"

#include "db/QorTypes.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorListExport.h"
#include "platform/core/QorError.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/xlsx/XlsxReader.h"
#include "util/QorFormat.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>

using frameworktest::ListDatabase;

namespace {

// The values follow the order of the fields in the list's query and start at 1 because column 0
// comes before the fields. They serve both as grid columns and as columns of the sheet read back.
enum : int { xID = 1, xCODE, xNAME, xBALANCE, xAMOUNT, xTAX, xQTY, xD, xINACTIVE };

TEST(QorListExportPlan, ColumnLettersAndBlocks)
{
    // The letters have no zero, so the step after Z (26) is AA (27). 53 is 2 * 26 + 1 and gives
    // BA; 256 is 9 * 26 + 22 and gives IV.
    const QList<QPair<int, QString>> letters{{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {256, "IV"}};
    for (const auto &[n, text] : letters)
        EXPECT_EQ(ExportColumnLetters(n), text) << n;
    // Blocks hold 50000 rows and both ends of a range are included, so the next block starts one
    // row further. 120000 rows give two full blocks and one of 20000; 27 columns end at AA.
    const QList<TQorExportBlock> blocks = ExportBlocks(120000, 27);
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0].range, QStringLiteral("A1:AA50000"));
    EXPECT_EQ(blocks[1].range, QStringLiteral("A50001:AA100000"));
    EXPECT_EQ(blocks[2].range, QStringLiteral("A100001:AA120000"));
    // No rows give no block at all, not a range that ends before it starts.
    EXPECT_EQ(ExportBlocks(0, 3).size(), 0);
}

class QorListExportTest : public ListDatabase
{
protected:
    // Opens the list on the shared test table. The footer and the columns it totals are set before
    // construct, so that they are there when the rows are read. Only xBALANCE and xTAX get totals.
    std::unique_ptr<TfrmCoreCardList> Open(bool footer = false)
    {
        TQorCardDetails cd;
        cd.TABLENAME = QStringLiteral("tbllisttest");
        cd.SQL = ListSql();
        auto list = std::make_unique<TfrmCoreCardList>();
        if (footer) {
            list->grd->SetFloatingFooterVisible(true);
            TCols money;
            money.set(xBALANCE).set(xTAX);
            list->SetCurrCols(money);
        }
        list->construct(nullptr, cd, &Cnn());
        QApplication::processEvents();
        return list;
    }
    // Exports a list of the first row's day as a date-time at midnight and at 08:30.
    void exportMoments(const char *ADay, const char *AMoment);
    QTemporaryDir dir;
};

TEST_F(QorListExportTest, TheWorkbookHoldsTheRowsAsShownWithNumbersAsNumbers)
{
    auto l = Open(true);
    l->grd->SetFilterActive(true);
    // The export has to follow the filter: of the table's 12 rows only five may reach the sheet.
    l->grd->AddFilterCondition(xQTY, QStringLiteral("<6"));   // rows 1 to 5
    const QString file = dir.filePath(QStringLiteral("hàng hóa.xlsx"));
    // The last argument asks for a new workbook. With false it asks for a further sheet in an
    // existing one, which is refused in a test below.
    l->SaveXLS(file, QString(), true);

    const xlsx::XlsxWorkbook book = xlsx::XlsxWorkbook::Read(file);
    ASSERT_EQ(book.Sheets().size(), 1u);
    const xlsx::XlsxSheet &sheet = book.Sheets()[0];
    ASSERT_EQ(sheet.RowCount(), 1 + 5 + 1);   // captions, five rows, the footer
    EXPECT_EQ(sheet.Cell(0, xNAME), QVariant(QStringLiteral("TÊN")));
    EXPECT_EQ(sheet.Cell(0, xBALANCE), QVariant(QStringLiteral("SỐ DƯ")));
    EXPECT_EQ(sheet.Cell(1, xNAME), QVariant(QStringLiteral("Bút bi xanh")));
    EXPECT_EQ(sheet.Cell(2, xNAME), QVariant(QStringLiteral("Bút chì \"2B\"")));
    EXPECT_EQ(sheet.Cell(3, xNAME), QVariant(QStringLiteral("Đèn bàn")));
    EXPECT_EQ(sheet.Cell(5, xNAME), QVariant(QStringLiteral("Hàng số 5")));
    EXPECT_EQ(sheet.Cell(1, xID).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(sheet.Cell(1, xID).toDouble(), 1.0);
    EXPECT_EQ(sheet.Cell(1, xBALANCE).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(sheet.Cell(1, xBALANCE).toDouble(), 1000.5);
    EXPECT_DOUBLE_EQ(sheet.Cell(3, xAMOUNT).toDouble(), 0.0);    // shown as " - ", still the number 0
    EXPECT_DOUBLE_EQ(sheet.Cell(1, xTAX).toDouble(), -150.25);
    EXPECT_DOUBLE_EQ(sheet.Cell(2, xQTY).toDouble(), 5.0);
    EXPECT_EQ(sheet.Cell(1, xD), QVariant(QStringLiteral("1/5/2026")));   // as shown: the default M/d/yyyy
    // INACTIVE comes back as the text "1", unlike the numeric columns above.
    EXPECT_EQ(sheet.Cell(2, xINACTIVE), QVariant(QStringLiteral("1")));
    // footer: the totals of the five rows
    EXPECT_DOUBLE_EQ(sheet.Cell(6, xBALANCE).toDouble(), 1000.5 + 2000 - 500 + 400 + 500);
    // The footer is in row 6, after the captions in row 0 and the data in rows 1 to 5. The totals
    // are 3400.5 for the balance and -131.25 for the tax, so rows hidden by the filter do not
    // count.
    EXPECT_DOUBLE_EQ(sheet.Cell(6, xTAX).toDouble(), -150.25 + 0 + 10 + 4 + 5);
}

// A date kept with its time of day (a voucher's date) is written as the date alone at midnight,
// with its time otherwise, in the user's date and time formats as the list shows it: 5 January
// 2026 is "05/01/2026" day first and "01/05/2026" month first.
TEST_F(QorListExportTest, DatesWithATimeOfDayAreWrittenWithoutAMidnight)
{
    // The formats are global to the program, so they are copied here and put back after the loop.
    const TQorFormatSettings saved = FormatSettings();
    FormatSettings().LongTimeFormat = QStringLiteral("HH:mm:ss");
    const struct
    {
        const char *format, *day, *moment;
    } cases[] = {{"dd/MM/yyyy", "05/01/2026", "05/01/2026 08:30:00"}, {"MM/dd/yyyy", "01/05/2026", "01/05/2026 08:30:00"}};
    for (const auto &c : cases) {
        // Names the date format in any failure reported from exportMoments, which is the same code
        // for both cases.
        SCOPED_TRACE(c.format);
        FormatSettings().ShortDateFormat = QString::fromLatin1(c.format);
        exportMoments(c.day, c.moment);
    }
    FormatSettings() = saved;
}

// The query makes both moments from one date: CAST gives it the time 00:00:00 and TIMESTAMP adds
// 08:30:00. In the sheet ID is column 1, so NGAY is column 2 and LUC column 3.
void QorListExportTest::exportMoments(const char *ADay, const char *AMoment)
{
    TQorCardDetails cd;
    cd.TABLENAME = QStringLiteral("tbllisttest");
    cd.SQL = QStringLiteral("SELECT ID, CAST(D AS DATETIME) AS NGAY, TIMESTAMP(D, '08:30:00') AS LUC FROM tbllisttest "
                            "WHERE ID = 1");
    auto list = std::make_unique<TfrmCoreCardList>();
    list->construct(nullptr, cd, &Cnn());
    QApplication::processEvents();
    const QString file = dir.filePath(QStringLiteral("ngày.xlsx"));
    // Both formats use the same file name. Removing the old file makes sure that what is read
    // below was written by this call.
    QFile::remove(file);
    list->SaveXLS(file, QString(), true);
    // The sheet is copied, not referenced: the workbook returned by Read is a temporary and is
    // gone after this statement.
    const xlsx::XlsxSheet sheet = xlsx::XlsxWorkbook::Read(file).Sheets()[0];
    EXPECT_EQ(sheet.Cell(1, 2), QVariant(QString::fromLatin1(ADay)));
    EXPECT_EQ(sheet.Cell(1, 3), QVariant(QString::fromLatin1(AMoment)));
}

TEST_F(QorListExportTest, AddingASheetToAnExistingWorkbookIsRefused)
{
    auto l = Open();
    const QString file = dir.filePath(QStringLiteral("a.xlsx"));
    l->SaveXLS(file, QString(), true);
    EXPECT_THROW(l->SaveXLS(file, QStringLiteral("Trang 2"), false), qor::Error);
    // 13 rows are the captions and the 12 rows of the table; this list was opened without a
    // footer.
    EXPECT_EQ(xlsx::XlsxWorkbook::Read(file).Sheets()[0].RowCount(), 13);   // left as it was
}

// The same command runs twice, first for a user without rights and then for an administrator.
// UserDetails is global to the program, so it is saved at the start and put back once the second
// export is done.
TEST_F(QorListExportTest, TheExportNeedsTheViewRightOnItsCommand)
{
    const TQorUserDetails saved = UserDetails;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope(sink);
    auto l = Open();

    UserDetails = TQorUserDetails();
    UserDetails.UserID = 999;                       // no group, no rights
    // This runner has no steps. That it opened nothing shows that the right is checked before the
    // user is asked for a file.
    ui::ScriptedModalRunner refused;
    {
        ui::ScopedModalRunner scope(refused);
        l->mnExportXlsClick();
    }
    EXPECT_EQ(refused.opened(), 0);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().flags & 0xF0u, 16u);

    UserDetails.IsAdmin = true;                     // every right
    // The name has no extension on purpose: the export has to add ".xlsx", and the file is read
    // back under that name.
    const QString file = dir.filePath(QStringLiteral("xuất"));
    ui::ScriptedModalRunner allowed;
    allowed.then([&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        dialog.selectFile(file);
        // accept is protected in QFileDialog but public in QDialog, hence the cast. It is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog &>(dialog).accept();
    });
    {
        ui::ScopedModalRunner scope(allowed);
        l->mnExportXlsClick();
    }
    UserDetails = saved;
    EXPECT_EQ(allowed.opened(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Đã xuất dữ liệu ra tập tin Excel thành công."));
    EXPECT_EQ(sink.last().flags & 0xF0u, 64u);
    EXPECT_EQ(xlsx::XlsxWorkbook::Read(file + QStringLiteral(".xlsx")).Sheets()[0].RowCount(), 13);
}

// The save dialog opens in the user's documents (or home) folder, not in the folder the program
// was started from, and next time in the folder the user saved into.
TEST_F(QorListExportTest, TheSaveDialogOpensInTheDocumentsFolderThenInTheLastOneUsed)
{
    const TQorUserDetails saved = UserDetails;
    UserDetails.IsAdmin = true;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope(sink);
    // An empty folder serves as the current one, so a dialog that just opens in the current folder
    // is noticed.
    QTemporaryDir started;
    const QString before = QDir::currentPath();
    QDir::setCurrent(started.path());
    auto l = Open();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QStringList opened;
    ui::ScriptedModalRunner runner;
    // Makes one step for the runner. The file name is captured by value because the parameter is
    // gone when the step runs, while the list of folders is shared by both steps.
    const auto saveInto = [&](const QString &AFile) {
        return [&opened, AFile](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            // The folder is noted before selectFile, which moves the dialog to the folder of the
            // file. The canonical path resolves symbolic links, so that two spellings of one
            // folder compare equal.
            opened << QDir(dialog.directory()).canonicalPath();
            dialog.selectFile(AFile);
            static_cast<QDialog &>(dialog).accept();
        };
    };
    runner.then(saveInto(dir.filePath(QStringLiteral("lan-1.xlsx")))).then(saveInto(dir.filePath(QStringLiteral("lan-2.xlsx"))));
    {
        ui::ScopedModalRunner scope(runner);
        l->mnExportXlsClick();
        l->mnExportXlsClick();
    }
    // The current folder is put back before the temporary one is removed at the end of the test.
    QDir::setCurrent(before);
    UserDetails = saved;
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], QDir(started.path()).canonicalPath());
    // The canonical path of a folder that does not exist is empty, so on a machine without a
    // documents folder the home folder is the one that matches.
    EXPECT_TRUE(opened[0] == QDir(documents).canonicalPath() || opened[0] == QDir(QDir::homePath()).canonicalPath())
        << opened[0].toStdString();
    EXPECT_EQ(opened[1], QDir(dir.path()).canonicalPath());
}

} // namespace
