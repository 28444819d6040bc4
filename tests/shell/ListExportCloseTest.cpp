// A list's export to a workbook is a long run: the list closed while it writes 50,012 rows (told
// after each block of 50,000) asks whether to stop it, in the list still on screen. Yes: it stops
// and leaves no file, an older file of that name as it was; No: it writes the workbook whole.
#include "framework/ListDatabase.h"

#include "framework/QorCoreCardList.h"
#include "platform/core/QorError.h"
#include "platform/xlsx/XlsxReader.h"
#include "shell/QorLongRun.h"
#include "support/LongRunClosing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using frameworktest::ListDatabase;

namespace {

// The base fixture's rows plus a bulk fill shared by the whole suite. The test only reads the
// table, so both rounds export the same rows.
class ListExportCloseTest : public ListDatabase
{
protected:
    static void SetUpTestSuite()
    {
        ListDatabase::SetUpTestSuite();
        // seq_13_to_50012 is a MariaDB sequence table that yields 50,000 numbers. Starting at 13
        // leaves room for the base's 12 rows: 12 + 50,000 = 50,012, just past one block, so the
        // export still has rows to write when it reports.
        Exec(QStringLiteral("INSERT INTO tbllisttest (ID, CODE, NAME, BALANCE, AMOUNT, TAX, QTY, D, INACTIVE) "
                            "SELECT seq, CONCAT('HH', seq), CONCAT('Hàng số ', seq), seq, seq, seq, seq, '2026-03-01', 0 "
                            "FROM seq_13_to_50012"));
    }
};

// One list and one folder serve both rounds, Yes before No, so the second round also shows that a
// stopped export leaves the list able to export again.
TEST_F(ListExportCloseTest, ClosedWhileItsExportWritesTheListAsksToStopIt)
{
    TQorCardDetails cd;
    cd.TABLENAME = QStringLiteral("tbllisttest");
    cd.SQL = ListSql();
    auto list = std::make_unique<TfrmCoreCardList>();
    list->construct(nullptr, cd, &Cnn());
    list->show();
    QApplication::processEvents();
    QTemporaryDir dir;
    for (const int answer : {win::IDYES, win::IDNO}) {
        SCOPED_TRACE(answer == win::IDYES ? "Yes: the export stops" : "No: it goes on");
        const QString file = dir.filePath(QStringLiteral("hàng.xlsx"));
        {
            // The inner scope closes the older file, flushing its bytes, before the export works
            // on the same name.
            QFile older(file);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("cũ");
        }
        testsupport::StopAnswers answers;
        answers.Window = list.get();
        answers.StopAnswer = answer;
        ui::ScopedMessageSink scope(answers);
        // Armed before SaveXLS, because that call returns or throws only once the export has
        // ended.
        testsupport::CloseAtPosition closing(list.get(), 1);
        if (answer == win::IDYES) {
            // A stopped export ends in an exception, so the line after SaveXLS is reached only if
            // the stop was ignored.
            try {
                list->SaveXLS(file, QString(), true);
                ADD_FAILURE() << "the export went on";
            } catch (const qor::Error &e) {
                EXPECT_EQ(e.text(), QStringLiteral("Việc xuất dữ liệu ra tệp \"hàng.xlsx\" đã dừng theo yêu cầu; không có dữ liệu nào được ghi."));
            }
            QFile older(file);
            ASSERT_TRUE(older.open(QIODevice::ReadOnly));
            EXPECT_EQ(older.readAll(), QByteArray("cũ"));
        } else {
            EXPECT_NO_THROW(list->SaveXLS(file, QString(), true));
            const xlsx::XlsxWorkbook book = xlsx::XlsxWorkbook::Read(file);
            ASSERT_EQ(book.Sheets().size(), 1u);
            EXPECT_EQ(book.Sheets()[0].RowCount(), 1 + 50012);   // the captions, then every row
        }
        // Hidden files are listed too, so a leftover partial file would show up beside the
        // workbook in either round.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("hàng.xlsx")});
        EXPECT_TRUE(closing.Pressed);
        // Even after Yes the list stays open: the answer stops the export and does not close the
        // window.
        EXPECT_TRUE(list->isVisible());
        EXPECT_FALSE(TQorLongRun::Running());
        ASSERT_EQ(answers.told.size(), 1);
        EXPECT_EQ(answers.told.at(0).text,
                  QStringLiteral("Chương trình đang xuất dữ liệu ra tệp \"hàng.xlsx\". Cửa sổ này chỉ đóng được khi việc đó đã xong "
                                 "hoặc đã dừng.\r\nBạn có muốn dừng lại không? Dừng lại thì không có dữ liệu nào được ghi."));
        EXPECT_TRUE(answers.told.at(0).windowShown);
    }
}

} // namespace
