// The report dispatcher: the template check, the dates kept inside the working period, the
// command table, and the design, print and preview actions.
#include "ReportDatabase.h"

#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportInfo.h"

#include <QDialog>
#include <QPrinter>
#include <QProcess>

namespace qortest {
namespace {

// Adds nothing to ReportDatabase; a type of its own gives these tests their suite name, with SetUp
// and TearDown run around each of them.
class ReportDispatcher : public ReportDatabase
{
};

// The record carries no period of its own; SetUp puts 2025-01-01 and 2025-12-31 in SessionInfo. A
// start outside the period moves to its first day, even when it lies after the last one. The end
// moves only in the third case, where the start was outside and the end came before the period,
// and then it goes to the last day.
TEST_F(ReportDispatcher, DatesAreKeptInsideTheWorkingPeriod)
{
    struct Case
    {
        const char *date1, *date2, *start, *end;
    };
    // The period is 2025.
    const Case cases[] = {
        {"2024-12-29", "2025-03-10", "2025-01-01", "2025-03-10"},  // start before the period
        {"2026-01-05", "2026-02-01", "2025-01-01", "2026-02-01"},  // start after: the end stays
        {"2026-01-05", "2024-06-01", "2025-01-01", "2025-12-31"},  // end before the period
        {"2025-05-01", "2025-04-01", "2025-05-01", "2025-04-01"},  // inside, reversed: left so
        {"2025-05-01", "2026-03-01", "2025-05-01", "2026-03-01"},  // end after the period: left so
    };
    for (const Case &c : cases) {
        TQorReportVars v;
        v.Date1 = Day(QLatin1String(c.date1));
        v.Date2 = Day(QLatin1String(c.date2));
        ClampReportDates(v);
        EXPECT_EQ(v.Date1.date().toString(Qt::ISODate), c.start) << c.date1;
        EXPECT_EQ(v.Date2.date().toString(Qt::ISODate), c.end) << c.date2;
    }
}

// Several command numbers may share one runner, as 102 and 150 do, and Mode1 and Mode2 carry a
// command's own settings. A number without an entry gives nullptr, so a caller has to test the
// result before reading it.
TEST_F(ReportDispatcher, CommandTableNamesOneRunnerPerReport)
{
    EXPECT_EQ(FindReportCommand(102)->Runner, std::string_view("RunNXTDetailsReport"));
    EXPECT_EQ(FindReportCommand(150)->Runner, std::string_view("RunNXTDetailsReport"));
    EXPECT_EQ(FindReportCommand(106)->Runner, FindReportCommand(151)->Runner);
    EXPECT_EQ(FindReportCommand(105)->Runner, FindReportCommand(156)->Runner);
    EXPECT_EQ(FindReportCommand(220)->Mode1, 2);
    EXPECT_EQ(FindReportCommand(220)->Mode2, 3);
    EXPECT_TRUE(FindReportCommand(104)->PassOwner);
    for (int none : {0, 80, 83, 141, 258})
        EXPECT_EQ(FindReportCommand(none), nullptr) << none;
    // The table holds runners by name, so an entry is of use only when a function is registered
    // under the same spelling.
    EXPECT_TRUE(IsReportRunnerRegistered("RunNXTDetailsReport"));
    EXPECT_TRUE(IsReportRunnerRegistered("RunNXTTotalReport"));
}

TEST_F(ReportDispatcher, MessagesOfCommandsThatPrintNothing)
{
    ui::RecordingMessageSink sink;
    // Declared after the sink it refers to, so it is destroyed first and the sink outlives its
    // use.
    ui::ScopedMessageSink scope(sink);
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner runnerScope(runner);
    // A command without a runner, with a template that exists: nothing at all.
    RunReport(nullptr, February(83, 41));
    EXPECT_TRUE(sink.shown().isEmpty());
    // A template that is not there.
    Exec(QStringLiteral("INSERT INTO tblreport (ID, ACTIVE, NAME, COMMAND_ID, TITLE, FILE, ISSYS, INACTIVE) VALUES "
                        "(9001, 0, 'Thiếu mẫu', 102, 'THẺ KHO', 'reports\\\\none.fr3', 0, 0)"));
    // The C++ literal above leaves two backslashes in the SQL, yet the message shows one.
    // ProgramFolder ends in a slash, so the expected text puts no separator after %1.
    RunReport(nullptr, February(102, 9001));
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Chương trình không tìm được tệp mẫu in \"%1reports\\none.fr3\".")
                                    .arg(SessionInfo[ProgramFolder].toString()));
    // Bits 4 to 7 must hold exactly 0x10; the other bits of the flags are free to differ.
    EXPECT_EQ(sink.last().flags & 0xF0, 0x10u);
    // A report whose runner is not built yet says so.
    RunReport(nullptr, February(81, 41));
    // The sink is not emptied between calls, so two means the earlier message plus one from this
    // command.
    ASSERT_EQ(sink.shown().size(), 2);
    EXPECT_EQ(sink.last().text, ReportNotBuiltText);
    EXPECT_EQ(runner.opened(), 0);
}

TEST_F(ReportDispatcher, ActionsDesignPrintAndPreview)
{
    module->rpt.LoadFromText(QStringLiteral("<QorReport copies=\"2\"><Page><Band kind=\"ReportTitle\" height=\"20\">"
                                            "<Memo name=\"m\" w=\"300\" h=\"20\">Trang in thử</Memo></Band></Page></QorReport>"));
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    ui::ScriptedModalRunner runner;
    // Answers the preview dialog by closing it with result 0; the test would otherwise wait for a
    // user.
    runner.then([](QDialog &d) { d.done(0); });
    ui::ScopedModalRunner runnerScope(runner);

    // Design wins over print; without the EDIT right it is refused with the no-rights message.
    TQorReportVars v;
    v.ActionPrint = {apDesign, apPrint};
    EXPECT_FALSE(DoReportAction(*module, v, false));
    ASSERT_EQ(sink.shown().size(), 1);
    // No page was prepared, so the refusal comes before the report is built and does not fall back
    // to the print action also in the set.
    EXPECT_EQ(module->rpt.Prepared().pages.size(), 0u);

    // Three copies asked: three printed, the template's own two kept for the next print.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("a.pdf")));
    TQorReportVars print;
    print.ActionPrint = {apPrint};
    print.Copies = 3;
    // Read before printing, so the later comparison shows whether the request for three copies
    // leaked into the template's settings.
    const int own = module->rpt.PrintSettings().Copies;
    EXPECT_TRUE(DoReportAction(*module, print, false, &printer));
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_EQ(module->rpt.PrintSettings().Copies, own);

    // No action asked: the preview.
    EXPECT_TRUE(DoReportAction(*module, TQorReportVars(), false));
    // The count covers the whole test: one dialog means the refused design and the print opened
    // none. The sink likewise still holds just the refusal.
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_EQ(sink.shown().size(), 1);
}

TEST_F(ReportDispatcher, DefinitionsFillTheRecord)
{
    Exec(QStringLiteral("UPDATE tblreportoptions SET HIDEINFO = 0, STOREKEEPER = 'Thủ kho', STOREKEEPERNAME = 'Lê Thị B', "
                        "SIG = NULL WHERE ID = 1"));
    TQorReportVars v;
    // With no ID set there is no definition to look for, and the result is false. The same record
    // succeeds once ID is 41.
    EXPECT_FALSE(LoadReportInfo(Cnn(), v));
    v.ID = 41;
    ASSERT_TRUE(LoadReportInfo(Cnn(), v));
    EXPECT_EQ(v.Title, "THẺ KHO");
    EXPECT_EQ(v.ReportFile, SessionInfo[ProgramFolder].toString() + QStringLiteral("reports\\QorTHEKHO.fr3"));
    EXPECT_EQ(v.STOREKEEPERNAME, "Lê Thị B");
    EXPECT_FALSE(v.HideInfo);
    // No such variant: the record keeps its own values.
    TQorReportVars missing;
    missing.ID = 99999;
    missing.Title = QStringLiteral("Riêng");
    missing.ReportFile = QStringLiteral("C:\\\\Mau\\\\a.fr3");
    // True does not mean that a row was found: an unknown ID also succeeds. The record's own path
    // is still normalised, each doubled backslash becoming one.
    ASSERT_TRUE(LoadReportInfo(Cnn(), missing));
    EXPECT_EQ(missing.Title, "Riêng");
    EXPECT_EQ(missing.ReportFile, "C:\\Mau\\a.fr3");
}

TEST_F(ReportDispatcher, StoredTemplatePaths)
{
    // Replaces the folder SetUp chose; TearDown restores the whole SessionInfo afterwards.
    SessionInfo[ProgramFolder] = QStringLiteral("/opt/qorvelmar/");
    struct Case
    {
        const char *stored, *full;
    };
    // A path starting with a drive or a slash is kept. Others get the program folder put in front
    // as they stand, so a leading ".\" stays in the middle of the result.
    const Case full[] = {
        {"C:\\Reports\\a.fr3", "C:\\Reports\\a.fr3"},
        {"/srv/mau/a.fr3", "/srv/mau/a.fr3"},
        {".\\Reports\\a.fr3", "/opt/qorvelmar/.\\Reports\\a.fr3"},
        {"Reports\\\\a.fr3", "/opt/qorvelmar/Reports\\a.fr3"},
    };
    for (const Case &c : full)
        EXPECT_EQ(GetReportFilePath(QString::fromUtf8(c.stored)), QString::fromUtf8(c.full)) << c.stored;
    // The program folder is cut off only when its case matches too: "/OPT" is not "/opt", so the
    // second path comes back whole.
    EXPECT_EQ(GetRelativeReportPath(QStringLiteral("/opt/qorvelmar/reports/a.fr3")), "reports/a.fr3");
    EXPECT_EQ(GetRelativeReportPath(QStringLiteral("/OPT/qorvelmar/reports/a.fr3")), "/OPT/qorvelmar/reports/a.fr3");
}

TEST_F(ReportDispatcher, CommonVariables)
{
    // A template variable's value is an expression, hence the inner quotes: 'MẪU' evaluates to the
    // bare text MẪU.
    module->rpt.LoadFromText(QStringLiteral("<QorReport><Variable name=\"TITLE1\">'MẪU'</Variable><Page/></QorReport>"));
    Exec(QStringLiteral("INSERT INTO tblreportinfo (ID, NAME, INACTIVE, RIGHT1, RIGHT2) VALUES (77, 'Đầu trang', 0, "
                        "'Mẫu số S12-DN', 'Ban hành theo TT 200')"));
    // The update serves a panel row that exists and the insert below adds one if there is none, so
    // command 102 leads to header 77 either way.
    Exec(QStringLiteral("UPDATE tblpanel SET REPORTINFO_ID = 77 WHERE COMMAND_ID = 102"));
    Exec(QStringLiteral("INSERT INTO tblpanel (COMMAND_ID, REPORTINFO_ID) SELECT 102, 77 FROM DUAL "
                        "WHERE NOT EXISTS (SELECT 1 FROM tblpanel WHERE COMMAND_ID = 102)"));
    TQorReportVars v = February(0, 0);
    // ReportID is 0 here, so the header lines are found through the command in CardDetails.
    v.CardDetails.CommandInfo.COMMAND_ID = 102;
    v.Objects.CardType = ctSupplier;
    SetReportVariables(*module, v);
    // Reads the module at each call, so the same lambda shows the new values after every
    // SetReportVariables.
    auto value = [&](const char *name) { return module->rpt.VariableValue(QLatin1String(name)).toString(); };
    EXPECT_EQ(value("TITLE1"), "MẪU");   // no title: the template's own
    EXPECT_EQ(value("OBJECTNAMES"), "<<TẤT CẢ>>");
    EXPECT_EQ(value("TITLE3"), "");
    EXPECT_EQ(value("STOCK"), "Tại kho: Tất cả");
    EXPECT_EQ(value("INVENTORY"), "Mã hàng: Tất cả");
    EXPECT_EQ(value("UNIT"), "");
    // The escape fixes the first letter as U+0110, which looks the same as U+00D0 in many fonts.
    EXPECT_EQ(value("CURRENCY"), "\u0110ơn vị tính: đồng");
    EXPECT_EQ(value("SIG"), "(Ký, họ tên)");
    EXPECT_EQ(value("CASHER"), "Nguyễn Văn An");
    EXPECT_EQ(value("HDRIGHT1"), "Mẫu số S12-DN");
    EXPECT_EQ(value("HDRIGHT2"), "Ban hành theo TT 200");
    EXPECT_EQ(value("HDRIGHT3"), "");
    EXPECT_EQ(value("TITLE2").left(1), value("TITLE2").left(1).toUpper());

    v.Title = QStringLiteral("THẺ KHO");
    v.Objects.ListNames = QStringLiteral("Công ty Tâm Đạt");
    v.StockName = QStringLiteral("Kho A");
    v.UnitName = QStringLiteral("Thùng");
    v.HideInfo = true;
    // The second call on the same module must replace the first one's values. HideInfo empties the
    // header lines although row 77 is still linked, and TITLE3 gains its supplier label now that
    // there are names.
    SetReportVariables(*module, v);
    EXPECT_EQ(value("TITLE1"), "THẺ KHO");
    EXPECT_EQ(value("OBJECTNAMES"), "Công ty Tâm Đạt");
    EXPECT_EQ(value("TITLE3"), "Nhà cung cấp: Công ty Tâm Đạt");
    EXPECT_EQ(value("STOCK"), "Tại kho: Kho A");
    EXPECT_EQ(value("UNIT"), "\u0110ơn vị tính: Thùng");
    EXPECT_EQ(value("HDRIGHT1"), "");

    // Header lines are the user's text: shown as typed, quotes and all, never evaluated.
    Exec(QStringLiteral("UPDATE tblreportinfo SET RIGHT1 = 'Mẫu 01'' + ''VT', RIGHT2 = ''' + [frxCompany.\"NAME\"] + ''', "
                        "RIGHT3 = 'O''Brien''s' WHERE ID = 77"));
    // Still true from the step above; left so, the header lines would stay empty.
    v.HideInfo = false;
    SetReportVariables(*module, v);
    // Doubled quotes in the SQL store single ones. Pasted between quotes as an expression, this
    // text would join two strings and give "Mẫu 01VT".
    EXPECT_EQ(value("HDRIGHT1"), "Mẫu 01' + 'VT");
    EXPECT_EQ(value("HDRIGHT2"), "' + [frxCompany.\"NAME\"] + '");
    EXPECT_EQ(value("HDRIGHT3"), "O'Brien's");
    EXPECT_EQ(value("HDRIGHT4"), "");

    // So are the names the user picked and the report's title.
    v.Title = QStringLiteral("THẺ KHO x' + 'y");
    v.Objects.ListNames = QStringLiteral("x' + 'y");
    v.StockName = QStringLiteral("Kho 'A'");
    v.SIG = QStringLiteral("' + [Page#] + '");
    SetReportVariables(*module, v);
    EXPECT_EQ(value("TITLE1"), "THẺ KHO x' + 'y");
    EXPECT_EQ(value("OBJECTNAMES"), "x' + 'y");
    EXPECT_EQ(value("TITLE3"), "Nhà cung cấp: x' + 'y");
    EXPECT_EQ(value("STOCK"), "Tại kho: Kho 'A'");
    EXPECT_EQ(value("STOCKNAME"), "Kho 'A'");
    EXPECT_EQ(value("SIG"), "' + [Page#] + '");
}

} // namespace
} // namespace qortest
