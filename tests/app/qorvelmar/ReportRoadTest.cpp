// Reports reached as a user reaches them from the main window's menus: the reorder list's
// command opens the report dialog, whose print shows the list's preview; the chart of issues by
// job opens as a tab and draws the period's issues. Pictures go to QOR_SHOT_DIR when it names a folder.
#include "ProgramFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorChoiceDate.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/Report.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/charts/QorChartReports.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorSysSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QChartView>
#include <QBarSet>
#include <QStackedBarSeries>

using namespace shelltest;

namespace {

// Runs two reports from their menu commands against rows inserted for the purpose, checking the
// data shown and that no message appears. The reorder list goes through an options dialog whose
// print button opens a modal preview, handled by a scripted step; the chart opens as a tab and is
// inspected directly. Both need a signed-in company and the global report module pointer set
// before the command runs. They close the child forms before clearing that pointer, then delete
// their rows.
class ReportRoadTest : public ProgramFixture
{
};

TEST_F(ReportRoadTest, TheReorderListPreviewsFromItsMenuCommand)
{
    // A fatal failure inside the helper returns only from the helper; the wrapper ends the test as
    // well, before anything relies on the session.
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    // The session's program folder points into this directory, which is removed when the object
    // goes out of scope, so it has to outlive the printing.
    QTemporaryDir program;
    ASSERT_TRUE(useShippedTemplates(program));
    TRptMod module(cnn.get());
    RptMod = &module;
    // Two goods below their minimum: one never received, one with 4 left of 10.
    const QDate day = SessionInfo[lrPeriodStart].toDate().addDays(3);
    // NM-01 has a minimum of 10 and gets no receipt; DA-02 has a minimum of 20 and receives 4
    // below, so both fall short.
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK, MAXRECEIVE) VALUES "
                        "(9901, 'NM-01', 'Nước mắm Phú Quốc', 1, 10, 50), (9902, 'DA-02', 'Dầu ăn Tường An', 1, 20, 120)"));
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, COMPANY_ID, PERIOD_ID, STATUS_ID) "
                        "VALUES (99001, 'NK99001', '%1', '%1', 1, %2, 3)")
             .arg(day.toString(Qt::ISODate))
             .arg(CurrentPeriodID));
    // The line's amount is its quantity times its unit cost: 4 × 45,000 = 180,000.
    Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                        "DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES (990011, 99001, 9902, 1, 4, 45000, 180000, 6, 6, 4)"));

    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 198;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    auto *dialog = qobject_cast<TfrmReportOptions *>(form);
    ASSERT_NE(dialog, nullptr);
    QStringList codes;
    ui::ScriptedModalRunner runner;
    // The runner must be in use before print is clicked, since the preview is modal and would
    // otherwise have no step to close it.
    ui::ScopedModalRunner inUse(runner);
    runner.then([&](QDialog &preview) {
        // The rows are read while the preview is open. Without a dataset the list stays empty and
        // the comparison below fails.
        if (dac::DataSet *rows = module.frxDBDataset.DataSet)
            for (int r = 0; r < rows->RecordCount(); ++r)
                codes << rows->Cell(r, rows->FindFieldIndex(QStringLiteral("CODE"))).toString();
        const QString shots = qEnvironmentVariable("QOR_SHOT_DIR");
        if (!shots.isEmpty()) {
            preview.resize(1000, 760);
            // Pending layout and paint events are handled after the resize, so the picture shows
            // the new size.
            QCoreApplication::processEvents();
            QDir().mkpath(shots);
            EXPECT_TRUE(preview.grab().save(QDir(shots).filePath(QStringLiteral("reorder-preview.png"))));
        }
        preview.done(0);
    });
    // Earlier messages are dropped, so the check below counts only those raised by printing.
    sink.clear();
    dialog->cmdPrint->click();
    // Forms are closed and the pointer cleared ahead of the checks, which don't end the test when
    // they fail, so the rows are still deleted.
    main->CloseChildForms();
    RptMod = nullptr;
    EXPECT_EQ(runner.opened(), 1) << "the preview";
    // The streamed text is evaluated only when the check fails, so the last message is not asked
    // for when there is none.
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    // DA-02 comes first although it was inserted second, so this checks the list's own order and
    // that no other goods appear.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("DA-02"), QStringLiteral("NM-01")}));
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID = 990011; DELETE FROM tblinvoiceheader WHERE ID = 99001;"
                        "DELETE FROM tblinventory WHERE ID IN (9901, 9902)"));
}

// The chart of issues by job opens from its menu command as a tab of the main window and draws
// the working period's issues; pictured when QOR_SHOT_DIR names a folder.
TEST_F(ReportRoadTest, TheIssuesByJobChartOpensFromItsMenuCommand)
{
    ASSERT_NO_FATAL_FAILURE(signInToCompany());
    TRptMod module(cnn.get());
    RptMod = &module;
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    Exec(QStringLiteral("INSERT INTO tbljob (ID, CODE, NAME) VALUES (9901, 'CT-01', 'Công trình trường học Hòa Bình')"));
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID) VALUES (9903, 'TH-01', 'Thép cuộn', 1)"));
    // Three issues a month apart: a period starting on 1 January gives 10 January, 10 February and
    // 10 March, with headers 99100 to 99102.
    for (int m = 0; m < 3; ++m) {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, COMPANY_ID, PERIOD_ID, STATUS_ID) "
                            "VALUES (%1, 'PX%1', '%2', '%2', 1, %3, 3)")
                 .arg(99100 + m)
                 .arg(start.addMonths(m).addDays(9).toString(Qt::ISODate))
                 .arg(CurrentPeriodID));
        // The database multiplies out the amounts: 15, 30 and 45 million for m = 0, 1 and 2.
        // Account 6, debited by the receipt in the test above, is credited here, and each line
        // names the job.
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                            "DEBITACCOUNT_ID, CREDITACCOUNT_ID, JOB_ID) VALUES (%1, %2, 9903, 1, 10, %3, 10 * %3, 6, 10, 6, 9901)")
                 .arg(991000 + m)
                 .arg(99100 + m)
                 .arg(1500000 * (m + 1)));
    }
    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 112;
    QWidget *opened = nullptr;
    sink.clear();
    main->DoCommand(info, &opened);
    auto *chart = qobject_cast<TQorJobMonthPurchaseChartReportForm *>(opened);
    ASSERT_NE(chart, nullptr);
    // The main window must know the form as the tab of this command, not merely have created it.
    EXPECT_EQ(main->FindTabForm(112), opened);
    // The range is widened to the whole year because the issues lie in different months; Refresh
    // then redraws the chart for it.
    chart->QorChoiceDate1->SetChoiceDateType(cdtYear);
    chart->QorChoiceDate1->SetYear(start.year());
    chart->Refresh();
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    QStackedBarSeries *bars = nullptr;
    // The first stacked bar series is taken, and series of other kinds are passed over.
    for (QAbstractSeries *s : chart->Chart()->series())
        if (!bars)
            bars = qobject_cast<QStackedBarSeries *>(s);
    ASSERT_NE(bars, nullptr);
    // The bars are labelled with the job's name, not its code CT-01.
    EXPECT_EQ(bars->barSets().value(0)->label(), QStringLiteral("Công trình trường học Hòa Bình"));
    const QString shots = qEnvironmentVariable("QOR_SHOT_DIR");
    if (!shots.isEmpty()) {
        main->resize(1280, 800);
        QCoreApplication::processEvents();
        QDir().mkpath(shots);
        // The main window is pictured rather than the form, so the chart appears as a tab in its
        // place.
        EXPECT_TRUE(main->grab().save(QDir(shots).filePath(QStringLiteral("chart-112-menu.png"))));
    }
    main->CloseChildForms();
    RptMod = nullptr;
    // The ID ranges match the loop's three passes. Lines go first, then their headers, then the
    // goods and the job they named.
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID BETWEEN 991000 AND 991002;"
                        "DELETE FROM tblinvoiceheader WHERE ID BETWEEN 99100 AND 99102;"
                        "DELETE FROM tblinventory WHERE ID = 9903; DELETE FROM tbljob WHERE ID = 9901"));
}

} // namespace
