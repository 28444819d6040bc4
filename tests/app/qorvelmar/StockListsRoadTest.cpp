// The stock lists reached as a user reaches them: the reorder list's command of the main
// window's menus opens the report dialog, whose print shows the list's preview over the working
// company's goods. A picture of the preview goes to QOR_SHOT_DIR when it names a folder.
#include "shell/CommandWalkFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/Report.h"
#include "reports/forms/QorReportOptions.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorSysSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace shelltest;

namespace {

// Prints the reorder list from its menu command and compares the goods in the preview with the
// stock rows inserted beforehand. The suite registers the forms, the test fills the session for
// company 1, and a report module built on the stack is published through RptMod for the dialog to
// print with. The preview's callback copies the codes out of the module's dataset while the
// preview is open, and the checks follow after it has closed.
class StockListsRoadTest : public CommandWalkFixture
{
public:
    // This hides the base class's static method of the same name, so the base has to be called
    // explicitly; the forms are registered before it runs.
    static void SetUpTestSuite()
    {
        RegisterProgramForms();
        RegisterModuleForms();
        CommandWalkFixture::SetUpTestSuite();
    }
};

TEST_F(StockListsRoadTest, TheReorderListPreviewsFromItsMenuCommand)
{
    signInAdministrator();
    ReadSysSettings();
    SessionInfo[lrCompanyID] = 1;
    SessionInfo[lrPeriodID] = Scalar(QStringLiteral("SELECT PERIOD_ID FROM tblcompany WHERE ID = 1"));
    ASSERT_TRUE(ReadCompanyInfo(*cnn, SessionInfo));
    // Applied only after ReadCompanyInfo has filled SessionInfo; CurrentPeriodID and the period
    // start are used below.
    ApplyCompanyInfo(SessionInfo);
    // The program folder holds the shipped templates.
    QTemporaryDir program;
    const QString templates = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../../../reports/templates"));
    // The templates are linked in as the reports folder of a temporary program folder, whose path
    // is stored with a closing slash.
    ASSERT_TRUE(QFile::link(QDir(templates).absolutePath(), program.filePath(QStringLiteral("reports"))));
    SessionInfo[ProgramFolder] = program.path() + u'/';
    TRptMod module(cnn.get());
    RptMod = &module;
    // Two goods below their minimum: one never received, one with 4 left of 10.
    const QDate day = SessionInfo[lrPeriodStart].toDate().addDays(3);
    // Item 9901 has no receipt against a minimum of 10, and item 9902 gets 4 against a minimum of
    // 20, so both belong on the list.
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK, MAXRECEIVE) VALUES "
                        "(9901, 'NM-01', 'Nước mắm Phú Quốc', 1, 10, 50), (9902, 'DA-02', 'Dầu ăn Tường An', 1, 20, 120)"));
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, COMPANY_ID, PERIOD_ID, STATUS_ID) "
                        "VALUES (99001, 'NK99001', '%1', '%1', 1, %2, 3)")
             .arg(day.toString(Qt::ISODate))
             .arg(CurrentPeriodID));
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
    ui::ScopedModalRunner inUse(runner);
    runner.then([&](QDialog &preview) {
        if (dac::DataSet *rows = module.frxDBDataset.DataSet)
            for (int r = 0; r < rows->RecordCount(); ++r)
                codes << rows->Cell(r, rows->FindFieldIndex(QStringLiteral("CODE"))).toString();
        const QString shots = qEnvironmentVariable("QOR_SHOT_DIR");
        if (!shots.isEmpty()) {
            preview.resize(1000, 760);
            QCoreApplication::processEvents();
            QDir().mkpath(shots);
            EXPECT_TRUE(preview.grab().save(QDir(shots).filePath(QStringLiteral("reorder-preview.png"))));
        }
        preview.done(0);
    });
    // Emptied just before printing, so the later check sees only messages from the print.
    sink.clear();
    dialog->cmdPrint->click();
    main->CloseChildForms();
    // The module is a local object, so the global pointer is cleared before it goes out of scope.
    RptMod = nullptr;
    EXPECT_EQ(runner.opened(), 1) << "the preview";
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    // Item 9902 comes first although it was inserted second: the rows are expected in order of
    // code.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("DA-02"), QStringLiteral("NM-01")}));
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID = 990011; DELETE FROM tblinvoiceheader WHERE ID = 99001;"
                        "DELETE FROM tblinventory WHERE ID IN (9901, 9902)"));
}

} // namespace
