// The whole program's forms registered as the program registers them, and a walk over every
// command of the template's menus as the administrator and as a clerk with few rights: each
// command opens its list, its form or its panel, or says in one message why not; a list whose
// card is built opens a new card from it.
#include "shell/CommandWalkFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "shell/QorStartup.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "sales/QorListInventory.h"
#include "sales/QorTransList.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorCommandTables.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"
#include "framework/QorCardButtons.h"

#include <QDir>
#include <QDialog>
#include <QTabWidget>

using namespace shelltest;

namespace {

class ProgramCommandWalkTest : public CommandWalkFixture
{
public:
    static void SetUpTestSuite()
    {
        RegisterProgramForms();
        RegisterModuleForms();
        CommandWalkFixture::SetUpTestSuite();
    }

protected:
    void TearDown() override
    {
        CommandWalkFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }

    // The administrator signed in to the template's company and its working period, as the
    // program's sign-in leaves the session (the settings' formats, the company's record).
    void signInToCompany()
    {
        signInAdministrator();
        ReadSysSettings();
        SessionInfo[lrCompanyID] = 1;
        SessionInfo[lrPeriodID] = Scalar(QStringLiteral("SELECT PERIOD_ID FROM tblcompany WHERE ID = 1"));
        ASSERT_TRUE(ReadCompanyInfo(*cnn, SessionInfo));
        ApplyCompanyInfo(SessionInfo);
    }
};

TEST_F(ProgramCommandWalkTest, EveryMenuCommandOpensOrSaysWhyNotForTheAdministrator)
{
    signInAdministrator();
    const auto counts = walk("administrator");
    EXPECT_EQ(countOf(counts, "no rights"), 0) << "the administrator holds every right";
    // With a stand-in for the filter list most lists are made from, each list of the menus runs
    // its text on the template and shows the command's kind of rows, and the catalog cards built
    // open from their lists.
    ScopedStandIn listForm(QStringLiteral("TfrmCustomCardList"), &TfrmCoreCardList::staticMetaObject);
    const auto lists = walk("administrator, the filter list standing in");
    EXPECT_GT(countOf(lists, "list") + countOf(lists, "list and card") + countOf(lists, "list, card not built"), 20);
    // The generic, account, tax, country, province, store, expense, currency, bank, shift and
    // vehicle cards at least.
    EXPECT_GE(countOf(lists, "list and card"), 11);
}

// The construction-contract module's commands open the module's one list, each on its own table,
// whatever card type the dispatcher gives them.
TEST_F(ProgramCommandWalkTest, TheContractModulesCommandsOpenItsList)
{
    signInAdministrator();
    QList<int> walked;
    for (const TQorCommandInfo &info : menuCommands()) {
        if (info.COMMAND_ID < 231 || info.COMMAND_ID > 241)
            continue;
        walked << info.COMMAND_ID;
        const QString outcome = openCommand(info);
        EXPECT_TRUE(outcome == QStringLiteral("list") || outcome.startsWith(QStringLiteral("list, card not built"))
                    || outcome == QStringLiteral("list and card"))
            << info.COMMAND_ID << ": " << outcome.toStdString();
    }
    EXPECT_FALSE(walked.isEmpty()) << "the template's menus hold the module's commands";
}

// Every report command of the menus that runs through the report dialog opens it, as the
// administrator and as a clerk who may view the report.
TEST_F(ProgramCommandWalkTest, ReportCommandsOpenTheReportDialog)
{
    signInAdministrator();
    int dialogs = 0;
    for (const TQorCommandInfo &info : menuCommands()) {
        if (CommandFormClassName(info.COMMAND_ID) != QStringLiteral("TfrmReportOptions"))
            continue;
        ++dialogs;
        EXPECT_EQ(openCommand(info), QStringLiteral("form")) << info.COMMAND_ID;
    }
    EXPECT_GE(dialogs, 20) << "the template's menus hold the report commands";
    signInClerk();
    TQorCommandInfo report;
    report.ID = report.COMMAND_ID = 141;
    EXPECT_EQ(openCommand(report), QStringLiteral("form"));
}

// Pictures of a report dialog on both pages, opened as the menu opens it, for a
// person to look at; taken when QOR_SHOT_DIR names a folder.
TEST_F(ProgramCommandWalkTest, ReportDialogPictures)
{
    const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QOR_SHOT_DIR not set";
    signInAdministrator();
    // The supplier balances when the menus hold them, else the first report of the dialog.
    TQorCommandInfo info;
    for (const TQorCommandInfo &c : menuCommands())
        if (CommandFormClassName(c.COMMAND_ID) == QStringLiteral("TfrmReportOptions") && (info.ID == 0 || c.COMMAND_ID == 175))
            info = c;
    ASSERT_NE(info.ID, 0);
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    ASSERT_NE(form, nullptr);
    auto *pages = form->findChild<QTabWidget *>(QStringLiteral("page"));
    ASSERT_NE(pages, nullptr);
    QDir().mkpath(folder);
    form->resize(960, 720);
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->grab().save(QDir(folder).filePath(QStringLiteral("report-dialog-%1.png").arg(i + 1))));
    }
    main->CloseChildForms();
}

// Every voucher command opens the voucher list of its type, the opening-stock and stock-count
// commands theirs, and the label command its own list; none says it is not built.
TEST_F(ProgramCommandWalkTest, TheVoucherAndGoodsListsOpenFromTheirCommands)
{
    signInAdministrator();
    const QList<std::pair<int, int>> ranges{{38, 53}, {58, 59}, {68, 74}, {95, 101}, {154, 154}, {167, 169},
                                            {172, 173}, {192, 192}, {205, 206}};
    int walked = 0;
    for (const TQorCommandInfo &info : menuCommands()) {
        const bool ours = std::any_of(ranges.begin(), ranges.end(), [&](const std::pair<int, int> &r) {
            return info.COMMAND_ID >= r.first && info.COMMAND_ID <= r.second;
        });
        if (!ours)
            continue;
        ++walked;
        const QString outcome = openCommand(info);
        EXPECT_TRUE(outcome == QStringLiteral("list") || outcome == QStringLiteral("list and card")
                    || outcome == QStringLiteral("list, card not built"))
            << info.COMMAND_ID << ": " << outcome.toStdString();
    }
    EXPECT_GE(walked, 20) << "the template's menus hold the voucher commands";
}

TEST_F(ProgramCommandWalkTest, EveryMenuCommandOpensOrSaysWhyNotForAClerk)
{
    signInClerk();
    const auto counts = walk("clerk");
    // Of the menu commands the clerk may view only the customers, the stock receipts and a report:
    // every other one is refused, with one message each.
    int allowed = 0;
    for (const TQorCommandInfo &info : menuCommands())
        allowed += QList<int>{22, 48, 141}.contains(info.COMMAND_ID) ? 1 : 0;
    EXPECT_GE(allowed, 2);
    EXPECT_EQ(countOf(counts, "no rights"), int(menuCommands().size()) - allowed);
}

} // namespace

namespace {

// The goods list's "In phiếu tồn kho" opens the report dialog of the labels' command, found by its
// class name, with only its options page.
TEST_F(ProgramCommandWalkTest, TheGoodsListsStockSheetOpensTheLabelsReportDialog)
{
    signInToCompany();
    TfrmListInventory goods;
    TQorCardDetails d;
    d.CommandInfo.ID = d.CommandInfo.COMMAND_ID = 12;
    d.UserDetails = UserDetails;
    goods.construct(nullptr, d, cnn.get());
    QString opened, title;
    bool filterShown = true, optionsShown = false;
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    runner.then([&](QDialog &ADialog) {
        opened = QString::fromLatin1(ADialog.metaObject()->className());
        title = ADialog.windowTitle();
        auto *pages = ADialog.findChild<QTabWidget *>(QStringLiteral("page"));
        ASSERT_NE(pages, nullptr);
        filterShown = pages->isTabVisible(pages->indexOf(ADialog.findChild<QWidget *>(QStringLiteral("tabFilter"))));
        optionsShown = pages->isTabVisible(pages->indexOf(ADialog.findChild<QWidget *>(QStringLiteral("tabOptions"))));
        ADialog.reject();
    });
    goods.Inphiutnkho1->trigger();
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_EQ(opened, QStringLiteral("TfrmReportOptions"));
    EXPECT_EQ(title, QStringLiteral("IN MÃ VẠCH"));
    EXPECT_FALSE(filterShown);
    EXPECT_TRUE(optionsShown);
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
}

// The stock receipts' list opened as the menu opens it, signed in to the company, shows the
// vouchers of the working period with whole buttons; with a voucher of each status it is
// pictured for a person to look at when QOR_SHOT_DIR names a folder.
TEST_F(ProgramCommandWalkTest, VoucherListPicture)
{
    const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
    signInToCompany();
    int type = 0;
    QString caption;
    ASSERT_TRUE(GetTransTypeOfCommand(48, type, caption));
    // A voucher of each status in the working period, the last one approved; the list shows the
    // status column only where vouchers need approval.
    SessionInfo[lrApproveTrans] = true;
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    for (int status = 1; status <= 3; ++status)
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, TRANSTYPE_ID, COMPANY_ID,"
                            " PERIOD_ID, ITEMSAMOUNT, TAXAMOUNT, ORTHEREXPENSES, STATUS_ID, ISLOCKED, NAME, OBJECTNAME,"
                            " REF_BILL_TEXT) VALUES (%1, 'NK%1', '%6', '%6', %2, 1, %3, %4, 0, 0, %5, 0, 'Nhập hàng đợt %5',"
                            " 'Công ty Hòa Phát', 'GH-%5')")
                 .arg(97000 + status)
                 .arg(type)
                 .arg(CurrentPeriodID)
                 .arg(status * 1250000)
                 .arg(status)
                 .arg(start.addDays(status).toString(Qt::ISODate)));
    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 48;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    ASSERT_NE(form, nullptr);
    auto *list = qobject_cast<TfrmTransList *>(form);
    ASSERT_NE(list, nullptr);
    list->FilterBar->ChoiceDate()->SetBeginDate(start);
    list->FilterBar->ChoiceDate()->SetEndDate(SessionInfo[lrPeriodEnd].toDate());
    list->DoFilter();
    EXPECT_EQ(list->grd->DataRowCount(), 3) << "the three vouchers of the working period";
    // The bottom bar's buttons stand at the bar's height, none squashed.
    EXPECT_GE(list->QorCardButtons1->ButtonHeight(), 30);
    if (!folder.isEmpty()) {
        form->resize(1100, 420);
        QCoreApplication::processEvents();
        QDir().mkpath(folder);
        EXPECT_TRUE(form->grab().save(QDir(folder).filePath(QStringLiteral("voucher-list.png"))));
    }
    main->CloseChildForms();
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID BETWEEN 97001 AND 97003"));
}

} // namespace
