// The whole program's forms registered as the program registers them, and a walk over every
// command of the template's menus as the administrator and as a clerk with few rights: each
// command opens its list, its form or its panel, or says in one message why not; a list whose
// card is built opens a new card from it.
#include "ProgramFixture.h"
#include "ProgramCommandWalkTable.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "catalogs/vouchers/QorVoucherSearchBar.h"
#include "db/QorBuiltinAccounts.h"
#include "shell/QorDataMod.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorCustomInvoiceForm.h"
#include "framework/QorInvoiceButtons.h"
#include "shell/QorStartup.h"
#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorTransCard.h"
#include "reports/forms/grids/QorFinancialDetailsReports.h"
#include "reports/forms/grids/QorSalesJobReportForms.h"
#include "reports/forms/grids/QorStockDetailsGrids.h"
#include "reports/forms/grids/QorStockReports.h"
#include "reports/forms/grids/QorTrialBalanceGrid.h"
#include "util/QorFormat.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/QorReportJournalOptions.h"
#include "controls/QorChoiceDate.h"
#include "controls/QorStringGrid.h"
#include "util/SqlGuards.h"
#include "controls/QorSmallChoiceDate.h"
#include "catalogs/vouchers/QorListInventory.h"
#include "sales/QorTransList.h"
#include "sales/invoice/QorPurchaseInvoice.h"
#include "sales/invoice/QorRetailSale.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorCommandTables.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"
#include "framework/QorCardButtons.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QHelpEvent>
#include <QPainter>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

#include <map>
#include <set>

using namespace shelltest;

namespace {

class ProgramCommandWalkTest : public ProgramFixture
{
protected:
    void TearDown() override
    {
        ProgramFixture::TearDown();
        CurrentCompanyID = CurrentPeriodID = 0;
    }


    // A voucher of the working period, ADays after its start, with one line of the item: a
    // receipt into the template's store, or an issue from it.
    void line(int AID, int ADays, int AItem, bool AReceipt, int AQty, int ACost)
    {
        const QString day = SessionInfo[lrPeriodStart].toDate().addDays(ADays).toString(Qt::ISODate);
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, CODE, NAME) VALUES (%1, 1, %2, '%3', '%3', 3, 2, '%4%6', '%5')")
                 .arg(AID)
                 .arg(CurrentPeriodID)
                 .arg(day)
                 .arg(AReceipt ? QStringLiteral("PN") : QStringLiteral("PX"))
                 .arg(AReceipt ? QStringLiteral("Nhập hàng của Công ty Tâm Đạt") : QStringLiteral("Xuất bán lẻ"))
                 .arg(AID - 98000));
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                            "STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS) VALUES (%1, %1, %2, 1, %3, %4, %3 * %4, "
                            "6, %5, %6, 0)")
                 .arg(AID)
                 .arg(AItem)
                 .arg(AQty)
                 .arg(ACost)
                 .arg(AReceipt ? 6 : 10)
                 .arg(AReceipt ? 4 : 6));
    }

    // The report grid of the command opened as the main window opens it, showing the working
    // period; null when the command opens something else.
    template <class F>
    F *openForWholePeriod(int ACommand)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommand;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        auto *report = qobject_cast<F *>(form);
        if (report)
            wholePeriod(*report);
        return report;
    }

    static void wholePeriod(TfrmQorReportCustomForm &AForm)
    {
        TQorSmallChoiceDate *chooser = AForm.FilterBar->ChoiceDate();
        chooser->SetChoiceDateType(cdtDate);
        chooser->SetBeginDate(SessionInfo[lrPeriodStart].toDate());
        chooser->SetEndDate(SessionInfo[lrPeriodEnd].toDate());
        AForm.TransCard->DoRefresh();
    }

    // A journal line of a voucher of the template's company (the header made with its first line),
    // cleared by clearJournalLines.
    void journalLine(int AID, const QDate &ADay, const char *ACode, const char *AName, int AScreen, int ADebit,
                     int ACredit, int AAmount)
    {
        Exec(QStringLiteral("INSERT IGNORE INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, "
                            "STATUS_ID, SCREENTYPE_ID, CODE, NAME) VALUES (%1, 1, %2, '%3', '%3', 3, %6, '%4', '%5')")
                 .arg(AID)
                 .arg(CurrentPeriodID)
                 .arg(ADay.toString(Qt::ISODate), QString::fromLatin1(ACode), QString::fromUtf8(AName))
                 .arg(AScreen));
        Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT) "
                            "VALUES (%1, %2, %3, %4)")
                 .arg(AID)
                 .arg(ADebit)
                 .arg(ACredit)
                 .arg(AAmount));
    }
    void clearJournalLines()
    {
        Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID BETWEEN 98000 AND 98999;"
                            "DELETE FROM tblinvoiceheader WHERE ID BETWEEN 98000 AND 98999"));
    }

    void picture(QWidget *AForm, const QString &AName)
    {
        const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
        if (folder.isEmpty())
            return;
        main->resize(1920, 620);
        AForm->resize(1900, 460);
        QCoreApplication::processEvents();
        QDir().mkpath(folder);
        EXPECT_TRUE(AForm->grab().save(QDir(folder).filePath(AName)));
    }
};

// Compares a walk with the table's column: a command that stops opening fails, and so does one
// that starts opening, so that the table stays true.
void expectTable(const std::map<int, QString> &AOutcomes, const char *WalkRow::*AColumn, const char *AWho)
{
    std::map<int, const WalkRow *> rows;
    for (const WalkRow &row : kWalk)
        rows[row.command] = &row;
    for (const auto &[command, outcome] : AOutcomes) {
        const auto row = rows.find(command);
        if (row == rows.end()) {
            ADD_FAILURE() << AWho << ": command " << command << " (" << outcome.toStdString() << ") has no row";
            continue;
        }
        EXPECT_EQ(outcome.toStdString(), std::string(row->second->*AColumn))
            << AWho << ", command " << command << " " << row->second->caption;
    }
    for (const WalkRow &row : kWalk)
        EXPECT_TRUE(AOutcomes.count(row.command)) << "command " << row.command << " is no longer in the menus";
}

TEST_F(ProgramCommandWalkTest, EveryMenuCommandOpensAsTheTableSaysForTheAdministrator)
{
    signInAdministrator();
    expectTable(walk("administrator"), &WalkRow::administrator, "administrator");
}

TEST_F(ProgramCommandWalkTest, EveryMenuCommandOpensAsTheTableSaysForAClerk)
{
    signInClerk();
    expectTable(walk("clerk"), &WalkRow::clerk, "clerk");
}

// A build without a class that a command asks for: the command says so in one message, and the
// walk names the command and the class, whether the class is the command's form, its list or the
// list's card.
TEST_F(ProgramCommandWalkTest, ACommandWhoseClassTheBuildLacksSaysSoOnceAndIsNamed)
{
    signInAdministrator();
    const struct
    {
        int command;
        const char *lacking;
        const char *outcome;
    } cases[] = {
        {104, "TfrmReportOptions", "not built"},
        {48, "TfrmTransList", "not built"},
        {12, "TfrmListInventory", "not built"},
        {48, "TfrmStockReceive", "list, card not built"},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.lacking);
        const TQorFormClass held = RegisterFormClassAs(name, nullptr);
        ASSERT_NE(held, nullptr) << c.lacking << " is a class of the program";
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = c.command;
        const QString outcome = openCommand(info);
        const QList<ui::MessageRequest> shown = sink.shown();
        RegisterFormClassAs(name, held);
        EXPECT_EQ(outcome.toStdString(), c.outcome) << c.command << " without " << c.lacking;
        EXPECT_EQ(missingClass, name) << c.command;
        if (std::string(c.outcome) == "not built")
            EXPECT_EQ(shown.size(), 1) << c.command << " without " << c.lacking;
    }
    // With every class in place the walk names none.
    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 48;
    EXPECT_EQ(openCommand(info), QStringLiteral("list and card"));
    EXPECT_TRUE(missingClass.isEmpty());
}

// A report run from its menu command whose template the installation lacks names the file in one
// message, and runs nothing.
TEST_F(ProgramCommandWalkTest, AReportWithoutItsTemplateNamesTheFile)
{
    signInAdministrator();
    TRptMod module(cnn.get());
    RptMod = &module;
    const QString files = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ID, '=', FILE)) FROM tblreport WHERE COMMAND_ID = 151")).toString();
    ASSERT_FALSE(files.isEmpty()) << "the template's variants of the stock totals";
    Exec(QStringLiteral("UPDATE tblreport SET FILE = 'reports\\\\KHONGCO.fr3' WHERE COMMAND_ID = 151"));
    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 151;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    auto *dialog = qobject_cast<TfrmReportOptions *>(form);
    ASSERT_NE(dialog, nullptr);
    sink.clear();
    dialog->cmdPrint->click();
    const QList<ui::MessageRequest> shown = sink.shown();
    main->CloseChildForms();
    RptMod = nullptr;
    for (const QString &row : files.split(u','))
        Exec(QStringLiteral("UPDATE tblreport SET FILE = '%1' WHERE ID = %2")
                 .arg(SqlEscape(row.section(u'=', 1)), row.section(u'=', 0, 0)));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Chương trình không tìm được tệp mẫu in \""))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("reports\\KHONGCO.fr3\"."))) << shown[0].text.toStdString();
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

// The contract groups' command, which the menus place only through the menu designer, lists the
// groups' own table, and a new group's card opens from the list.
TEST_F(ProgramCommandWalkTest, TheContractGroupsCommandListsItsTable)
{
    signInAdministrator();
    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 216;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    auto *list = qobject_cast<TfrmCoreCardList *>(form);
    ASSERT_NE(list, nullptr) << (sink.shown().isEmpty() ? std::string() : sink.last().text.toStdString());
    EXPECT_EQ(list->CardDetails().TABLENAME, QStringLiteral("tblcontractcat"));
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    main->CloseChildForms();
    EXPECT_EQ(openCommand(info), QStringLiteral("list and card"));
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
        const bool runner = !(info.COMMAND_ID >= 177 && info.COMMAND_ID <= 180) && !(info.COMMAND_ID >= 186 && info.COMMAND_ID <= 190);
        EXPECT_EQ(openCommand(info), runner ? QStringLiteral("form") : QStringLiteral("form, not in this version"))
            << info.COMMAND_ID;
    }
    EXPECT_GE(dialogs, 20) << "the template's menus hold the report commands";
    // The clerk's one report, outside the menus, has no runner either.
    signInClerk();
    TQorCommandInfo report;
    report.ID = report.COMMAND_ID = 141;
    EXPECT_EQ(openCommand(report), QStringLiteral("form, not in this version"));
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
                            " 'Công ty Tâm Đạt', 'GH-%5')")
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

// Opens the sales command's voucher list as the menu does and a new invoice from its New button;
// AFill works on the invoice, which is then closed unsaved. Answers the class that opened.
QString withNewSaleInvoice(TfrmMain &AMain, TQorConnection *AConnection,
                           const std::function<void(TfrmPurchaseInvoice &)> &AFill, int ACommand = 45)
{
    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = ACommand;
    QWidget *form = nullptr;
    AMain.DoCommand(info, &form);
    auto *list = qobject_cast<TfrmTransList *>(form);
    if (!list || !list->CardDetailsForm)
        return QStringLiteral("no list");
    QString opened;
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    runner.then([&](QDialog &ADialog) {
        opened = QString::fromLatin1(ADialog.metaObject()->className());
        if (auto *invoice = qobject_cast<TfrmPurchaseInvoice *>(&ADialog)) {
            AFill(*invoice);
            invoice->DoDirty(nullptr, false);
        }
        ADialog.reject();
    });
    TQorCustomCardDetailsForm &cards = *list->CardDetailsForm;
    cards.GetParams(list, list, AConnection, nullptr, list->CardDetails(), false, 0, false);
    cards.Execute(list, false, false, false);
    AMain.CloseChildForms();
    return opened;
}

// A sale invoice reached as a user reaches it: the sales command opens the voucher list, whose
// New button opens the invoice; the header and the totals are filled as a clerk would fill them.
// When QOR_SHOT_DIR names a folder the invoice is pictured there.
TEST_F(ProgramCommandWalkTest, ASaleInvoiceFromTheMenuShowsItsHeaderAndTotals)
{
    signInToCompany();
    SessionInfo[lrNumToWordsLang] = 1;
    Exec(QStringLiteral(
        "INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL, ADDRESS, TAXCODE) VALUES"
        " (97001, 'KH97', 'Cửa hàng tạp hóa Đức Thành', 0, '5 Trần Phú, Quận Hải Châu, Đà Nẵng', '0401234567');"
        "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID) VALUES"
        " (97001, 'NUOC01', 'Nước suối Mây Ngàn 500ml', 1, 2), (97002, 'TRA01', 'Trà xanh Thái Nguyên', 1, 2),"
        " (97003, 'BANH01', 'Bánh quy bơ Đan Mạch', 1, 2);"
        "INSERT INTO tblstock (ID, CODE, NAME) VALUES (97001, 'KHO97', 'Kho Hải Châu')"));

    QString title, tab;
    QStringList totals;
    const QString opened = withNewSaleInvoice(*main, cnn.get(), [&](TfrmPurchaseInvoice &AInvoice) {
        TfrmPurchaseInvoice *invoice = &AInvoice;
        invoice->ebtOBJECT_ID->SQLLookup()->SetID(97001);
        invoice->ebtStockIssue->SQLLookup()->SetID(97001);
        invoice->edtCODE->setText(QStringLiteral("BH000017"));
        emit invoice->edtCODE->editingFinished();
        const struct
        {
            int item;
            const char *qty, *price, *percent, *discount, *amount, *tax;
        } lines[] = {{97001, "10", "120000", "5", "60000", "1140000", "114000"},
                     {97002, "4", "35500", "5", "7100", "134900", "13490"},
                     {97003, "3", "9995", "5", "1500", "28485", "2849"}};
        TQorItemsGrid *grid = invoice->grdTK;
        for (int i = 0; i < 3; ++i) {
            const int row = i + 1;
            grid->SetCellCardDetailsID(icItem, row, invoice->edlInventory, lines[i].item);
            grid->SetCells(icName, row, grid->GetCellCardDetails(icItem, row)->NAME);
            grid->SetCells(icLine, row, QString::number(row));
            grid->SetCells(icQty, row, QString::fromLatin1(lines[i].qty));
            grid->SetCells(icPrice, row, QString::fromLatin1(lines[i].price));
            grid->SetCells(icDiscount, row, QString::fromLatin1(lines[i].discount));
            grid->SetCells(icAmount, row, QString::fromLatin1(lines[i].amount));
            grid->SetCells(icTaxAmount, row, QString::fromLatin1(lines[i].tax));
        }
        invoice->DoUpdateCountCodes();
        invoice->ebtTAX_ID->SQLLookup()->SetID(5);
        invoice->edtDISCOUNTING->setText(QStringLiteral("50000"));
        emit invoice->edtDISCOUNTING->editingFinished();
        invoice->edtORTHEREXPENSES->setText(QStringLiteral("1000"));
        emit invoice->edtORTHEREXPENSES->editingFinished();
        invoice->ebtPAYMENTKIND_ID->SQLLookup()->SetID(1);
        invoice->edtPaymented->setText(QStringLiteral("400000"));
        emit invoice->edtPaymented->editingFinished();
        title = invoice->windowTitle();
        tab = invoice->pcInvoice->tabText(invoice->pcInvoice->indexOf(invoice->tabInvoiceAuto));
        for (const TQorEdit *edit : {invoice->edtItemsAmount, invoice->edtTax, invoice->edtPayment, invoice->edtTotal})
            totals << TQorDecimal::FromDouble(edit->FloatValue()).ToString();
        const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
        if (!folder.isEmpty()) {
            invoice->resize(1280, 760);
            invoice->show();
            QCoreApplication::processEvents();
            QDir().mkpath(folder);
            EXPECT_TRUE(invoice->grab().save(QDir(folder).filePath(QStringLiteral("sale-invoice.png"))));
        }
    });
    Exec(QStringLiteral("DELETE FROM tblcustomer WHERE ID = 97001; DELETE FROM tblinventory WHERE ID BETWEEN 97001 AND 97003;"
                        "DELETE FROM tblstock WHERE ID = 97001"));

    EXPECT_EQ(opened, QStringLiteral("TfrmPurchaseInvoice"));
    EXPECT_EQ(title, QStringLiteral("BÁN HÀNG - XUẤT KHO"));
    EXPECT_EQ(totals, (QStringList{QStringLiteral("1303385"), QStringLiteral("130439"), QStringLiteral("1384824"),
                                   QStringLiteral("984824")}));
    EXPECT_EQ(tab, QStringLiteral("(2) CHỨNG TỪ TẠO TỰ ĐỘNG")) << "the issue, and the receipt of what was paid";
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
}

// The counter reached from the menu: three codes scanned, one of them twice, the paid amount
// typed after F5. Pictured when QOR_SHOT_DIR names a folder.
TEST_F(ProgramCommandWalkTest, ARetailSaleFromTheMenuScansItsLinesAtTheCounter)
{
    signInToCompany();
    SessionInfo[lrNumToWordsLang] = 1;
    SessionInfo[lrAllowNegative] = 1;
    SessionInfo[lrEmployeeName] = QStringLiteral("Trần Thị Bích");
    Exec(QStringLiteral(
        "INSERT INTO tblunit (ID, NAME) VALUES (97001, 'chai');"
        "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, SALEPRICE,"
        " RETAILPRICE) VALUES (97001, 'NUOC01', 'Nước suối Mây Ngàn 500ml', 1, 2, 97001, 97001, 97001, 4000, 5000),"
        " (97002, 'TRA01', 'Trà xanh Không Độ', 1, 2, 97001, 97001, 97001, 8000, 10000),"
        " (97003, 'BANH01', 'Bánh quy bơ Đan Mạch', 1, 2, 97001, 97001, 97001, 60000, 75000);"
        "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (97001, 97001, 97001, 1, 1),"
        " (97002, 97001, 97001, 1, 1), (97003, 97001, 97001, 1, 1);"
        "INSERT INTO tblstock (ID, CODE, NAME) VALUES (97001, 'KHO97', 'Quầy Hải Châu')"));

    QString title;
    QStringList lines;
    QString payment, due;
    bool barcodeFocused = false;
    QString walkIn;
    const QString opened = withNewSaleInvoice(
        *main, cnn.get(),
        [&](TfrmPurchaseInvoice &AInvoice) {
            auto &counter = dynamic_cast<TfrmPurchaseInvoice2 &>(AInvoice);
            counter.resize(1280, 760);
            counter.show();
            QApplication::setActiveWindow(&counter);
            QCoreApplication::processEvents();
            barcodeFocused = QApplication::focusWidget() == counter.ebtInvBarcode;
            counter.ebtStockIssue->SQLLookup()->SetID(97001);
            for (const char *code : {"NUOC01", "TRA01", "NUOC01", "BANH01"}) {
                QTest::keyClicks(counter.ebtInvBarcode, QString::fromLatin1(code));
                QTest::keyClick(counter.ebtInvBarcode, Qt::Key_Return);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
            QTest::keyClicks(counter.edtPaymented, QStringLiteral("100000"));
            emit counter.edtPaymented->editingFinished();
            counter.FormActivate();
            walkIn = counter.memOBJECTNAME->isVisible() ? counter.memOBJECTNAME->toPlainText() : QString();
            title = counter.windowTitle();
            for (int row = 1; row <= 3; ++row)
                lines << counter.grdTK->Cells(icItem, row) + u' ' + counter.grdTK->Cells(icQty, row) + u' '
                             + counter.grdTK->Cells(icPrice, row);
            payment = TQorDecimal::FromDouble(counter.edtPayment->FloatValue()).ToString();
            due = TQorDecimal::FromDouble(counter.edtTotal->FloatValue()).ToString();
            const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
            if (!folder.isEmpty()) {
                QCoreApplication::processEvents();
                QDir().mkpath(folder);
                EXPECT_TRUE(counter.grab().save(QDir(folder).filePath(QStringLiteral("retail-sale.png"))));
            }
        },
        205);
    Exec(QStringLiteral("DELETE FROM tblinventory WHERE ID BETWEEN 97001 AND 97003; DELETE FROM tblunitcalc WHERE ITEM_ID"
                        " BETWEEN 97001 AND 97003; DELETE FROM tblunit WHERE ID = 97001; DELETE FROM tblstock WHERE ID = 97001"));

    EXPECT_EQ(opened, QStringLiteral("TfrmPurchaseInvoice2"));
    EXPECT_TRUE(barcodeFocused) << "the caret starts in the barcode box";
    EXPECT_EQ(walkIn, QStringLiteral("Khách mua lẻ")) << "on credit with something paid, still the walk-in customer";
    EXPECT_EQ(title, QStringLiteral("BÁN LẺ - Người bán: Trần Thị Bích - F12 - Barcode, F3 - Nhập số lượng, F5 - Nhập "
                                    "thanh toán"));
    // Retail prices: 2 × 5 000 + 10 000 + 75 000 = 95 000, 5 000 paid back on 100 000.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("NUOC01 2 5000"), QStringLiteral("TRA01 1 10000"),
                                  QStringLiteral("BANH01 1 75000")}));
    EXPECT_EQ(payment, QStringLiteral("95000"));
    EXPECT_EQ(due, QStringLiteral("-5000"));
}

// A sale of more than the store holds, copied without questions, keeps its quantity and says so
// in the comment of the quantity cell, shown when the pointer rests on it; pictured when
// QOR_SHOT_DIR names a folder.
TEST_F(ProgramCommandWalkTest, ASaleBeyondTheStockCommentsItsQuantity)
{
    signInToCompany();
    Exec(QStringLiteral(
        "INSERT INTO tblunit (ID, NAME) VALUES (97001, 'chai');"
        "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, SALEPRICE) VALUES"
        " (97001, 'BIA01', 'Bia Sài Gòn Special', 1, 1, 97001, 97001, 97001, 18000);"
        "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (97001, 97001, 97001, 1, 1);"
        "INSERT INTO tblstock (ID, CODE, NAME) VALUES (97001, 'KHO97', 'Kho Hải Châu')"));
    QString comment;
    withNewSaleInvoice(*main, cnn.get(), [&](TfrmPurchaseInvoice &AInvoice) {
        TfrmPurchaseInvoice *invoice = &AInvoice;
        invoice->ebtStockIssue->SQLLookup()->SetID(97001);
        invoice->SetDisplayAlert(false);
        invoice->grdTK->SetCellCardDetailsID(icItem, 1, invoice->edlInventory, 97001);
        invoice->EditCellDone(invoice->grdTK, icItem, 1, true);
        invoice->grdTK->SetCells(icQty, 1, QStringLiteral("5"));
        invoice->EditCellDone(invoice->grdTK, icQty, 1, false);
        comment = invoice->CellComment(icQty, 1);
        const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
        if (!folder.isEmpty()) {
            invoice->resize(1280, 760);
            invoice->show();
            QCoreApplication::processEvents();
            QWidget *cells = invoice->grdTK->viewport();
            const QPoint at = invoice->grdTK->visualRect(invoice->grdTK->model()->index(1, icQty)).center();
            QHelpEvent hover(QEvent::ToolTip, at, cells->mapToGlobal(at));
            QApplication::sendEvent(cells, &hover);
            QCoreApplication::processEvents();
            QImage picture = invoice->grab().toImage();
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->inherits("QTipLabel")) {
                    QPainter painter(&picture);
                    painter.drawPixmap(invoice->mapFromGlobal(top->pos()), top->grab());
                }
            QDir().mkpath(folder);
            EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("sale-over-issue.png"))));
        }
    });
    Exec(QStringLiteral("DELETE FROM tblunitcalc WHERE ITEM_ID = 97001; DELETE FROM tblinventory WHERE ID = 97001;"
                        "DELETE FROM tblunit WHERE ID = 97001; DELETE FROM tblstock WHERE ID = 97001"));
    EXPECT_EQ(comment, QStringLiteral("Vượt tồn kho là: 5 chai\r\nXuất âm sẽ làm giá vốn tính sai."));
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
}

// The stock totals and the stock card as the user meets them: the totals from the menus, the
// stock card of the first goods row from its details, a picture of each.
TEST_F(ProgramCommandWalkTest, StockGridPictures)
{
    signInToCompany();
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK) VALUES "
                        "(98001, 'BG-01', 'Bàn gỗ sồi', 1, 0), (98002, 'GN-02', 'Ghế nhựa Duy Tân', 1, 0)"));
    line(98010, 2, 98001, true, 10, 1250000);
    line(98011, 5, 98002, true, 40, 185000);
    line(98012, 9, 98001, false, 3, 1250000);
    line(98013, 12, 98001, true, 4, 1300000);
    line(98014, 20, 98002, false, 15, 185000);

    auto *totals = openForWholePeriod<TQorNXTTotalForm>(106);
    ASSERT_NE(totals, nullptr);
    ASSERT_EQ(totals->grd->DataRowCount(), 2);
    picture(totals, QStringLiteral("stock-totals.png"));

    // The details of the first goods row: the stock card of that item, from the main window.
    totals->grd->SetRow(totals->grd->FixedRows());
    totals->TransCard->DoEdit();
    auto *card = qobject_cast<TQorNXTDetailsReportForm *>(main->FindTabForm(102));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ebtObject->SQLLookup()->ID(), 98001);
    EXPECT_EQ(card->lblObjects->text(), QStringLiteral("Bàn gỗ sồi"));
    ASSERT_EQ(card->grd->DataRowCount(), 3);
    EXPECT_EQ(card->edtTCNO->text(), QStringLiteral("11,00").replace(u',', FormatSettings().DecimalSeparator));
    picture(card, QStringLiteral("stock-card.png"));
    main->CloseChildForms();
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID BETWEEN 98000 AND 98999;"
                        "DELETE FROM tblinvoiceheader WHERE ID BETWEEN 98000 AND 98999;"
                        "DELETE FROM tblinventory WHERE ID BETWEEN 98000 AND 98999"));
}

// The goods details of one item from the menus over the working period (balances brought forward
// and closing), and the summary of receipt orders whose row opens the order details of its
// supplier and item.
TEST_F(ProgramCommandWalkTest, StockDetailGridPictures)
{
    signInToCompany();
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK) VALUES "
                        "(98001, 'BG-01', 'Bàn gỗ sồi', 1, 0), (98002, 'GN-02', 'Ghế nhựa Duy Tân', 1, 0)"));
    line(98010, 2, 98001, true, 10, 1250000);
    line(98012, 9, 98001, false, 3, 1250000);
    line(98013, 12, 98001, true, 4, 1300000);
    line(98014, 20, 98002, false, 15, 185000);

    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 147;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    auto *goods = qobject_cast<TQorGoodsDetailsAccountingReportForm *>(form);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->windowTitle(), QStringLiteral("SỔ CHI TIẾT VLSPHH"));
    goods->ebtObject->SQLLookup()->SetID(98001);
    wholePeriod(*goods);
    ASSERT_EQ(goods->grd->DataRowCount(), 3);
    EXPECT_EQ(goods->edtTCNO->text(), QStringLiteral("11,00").replace(u',', FormatSettings().DecimalSeparator));
    picture(goods, QStringLiteral("goods-details.png"));

    // An order of 10 chairs and 6 tables from a supplier; 4 chairs received against it.
    const QString day = SessionInfo[lrPeriodStart].toDate().addDays(3).toString(Qt::ISODate);
    Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME) VALUES (98001, 'NCC-HP', 'Công ty Tâm Đạt')"));
    Exec(QStringLiteral("INSERT INTO tblorderheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, "
                        "TRANSTYPE_ID, CODE, NAME, OBJECT_ID, OBJECTTYPE_ID, OBJECTNAME) VALUES (98050, 1, %1, '%2', '%2', 3, 2, "
                        "25, 'LN01', 'Lệnh nhập bàn ghế', 98001, 2, 'Công ty Tâm Đạt')")
             .arg(CurrentPeriodID)
             .arg(day));
    Exec(QStringLiteral("INSERT INTO tblorderdetails (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                        "OBJECT_ID, OBJECTTYPE_ID) VALUES (98051, 98050, 98002, 1, 10, 185000, 1850000, 6, 98001, 2), "
                        "(98052, 98050, 98001, 1, 6, 1250000, 7500000, 6, 98001, 2)"));
    line(98060, 5, 98002, true, 4, 185000);
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET ORDERHEADER_ID = 98050, OBJECT_ID = 98001, OBJECTTYPE_ID = 2 WHERE ID = 98060"));
    Exec(QStringLiteral("UPDATE tblstockreceive SET OBJECT_ID = 98001, OBJECTTYPE_ID = 2 WHERE ID = 98060"));
    info.ID = info.COMMAND_ID = 225;
    form = nullptr;
    main->DoCommand(info, &form);
    auto *orders = qobject_cast<TQorOrderSummaryReportForm *>(form);
    ASSERT_NE(orders, nullptr);
    wholePeriod(*orders);
    ASSERT_EQ(orders->grd->DataRowCount(), 2);
    picture(orders, QStringLiteral("order-summary.png"));
    // The chairs' row (by name after the tables) opens the receipt order details of the supplier and the chairs.
    orders->grd->SetRow(orders->grd->FixedRows() + 1);
    orders->TransCard->DoEdit();
    auto *details = qobject_cast<TQorOrdertDetailsReportForm *>(main->FindTabForm(223));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->ebtAccount->SQLLookup()->ID(), 98001);
    EXPECT_EQ(details->ebtObject->SQLLookup()->ID(), 98002);
    wholePeriod(*details);
    ASSERT_EQ(details->grd->DataRowCount(), 1);
    picture(details, QStringLiteral("order-details.png"));
    main->CloseChildForms();
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE ID BETWEEN 98000 AND 98999;"
                        "DELETE FROM tblinvoiceheader WHERE ID BETWEEN 98000 AND 98999;"
                        "DELETE FROM tblorderdetails WHERE ID BETWEEN 98000 AND 98999;"
                        "DELETE FROM tblorderheader WHERE ID BETWEEN 98000 AND 98999;"
                        "DELETE FROM tblsupplier WHERE ID BETWEEN 98000 AND 98999;"
                        "DELETE FROM tblinventory WHERE ID BETWEEN 98000 AND 98999"));
}


// The cash book from the menus over the working period: a receipt, a payment of two lines against
// one account and a transfer to the bank, with the running balance and the closing edit.
TEST_F(ProgramCommandWalkTest, CashBookPicture)
{
    signInToCompany();
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    const struct
    {
        int id, days;
        const char *code, *name;
        int debit, credit;
        int amount;
    } lines[] = {{98101, 1, "PT01", "Thu tiền bán hàng của Công ty Tâm Đạt", 5, 3, 2000000},
                 {98102, 4, "PC01", "Trả tiền mua văn phòng phẩm", 4, 5, 300000},
                 {98102, 4, "PC01", "Trả tiền mua văn phòng phẩm", 4, 5, 150000},
                 {98103, 9, "CK01", "Nộp tiền mặt vào ngân hàng", 22, 5, 1000000}};
    for (const auto &l : lines)
        journalLine(l.id, start.addDays(l.days), l.code, l.name, 3, l.debit, l.credit, l.amount);
    auto *book = openForWholePeriod<TQorCashBookDetalsReportForm>(84);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->grd->DataRowCount(), 3);
    picture(book, QStringLiteral("cash-book.png"));
    main->CloseChildForms();
    clearJournalLines();
}

// The trial balance from the program's command: the accounts of the cash vouchers with their
// balances, and the details of the cash account's row: the ledger of 1111 in a tab of its own.
TEST_F(ProgramCommandWalkTest, TrialBalancePicture)
{
    signInToCompany();
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    journalLine(98201, start.addDays(1), "PT01", "Thu tiền bán hàng của Công ty Tâm Đạt", 3, 5, 3, 2000000);
    journalLine(98202, start.addDays(4), "PC01", "Trả tiền mua văn phòng phẩm", 4, 4, 5, 450000);
    journalLine(98203, start.addDays(9), "CK01", "Nộp tiền mặt vào ngân hàng", 3, 22, 5, 1000000);
    auto *trial = openForWholePeriod<TQorTrialBalanceReportForm>(82);
    ASSERT_NE(trial, nullptr);
    // 1111 (2,000,000 in, 1,450,000 out), 1121, 131, 331, in code order.
    ASSERT_EQ(trial->grd->DataRowCount(), 4);
    const int first = trial->grd->FixedRows();
    EXPECT_EQ(trial->grd->Cells(3, first), QStringLiteral("1111"));
    EXPECT_EQ(TQorDecimal::FromVariant(trial->grd->CellValue(9, first)), TQorDecimal(550000));
    picture(trial, QStringLiteral("trial-balance.png"));
    trial->grd->SetRow(first);
    trial->TransCard->DoEdit();
    auto *ledger = qobject_cast<TQorLedgerReportForm *>(main->FindTabForm(81));
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->ebtAccount->SQLLookup()->ID(), 5);
    EXPECT_EQ(ledger->grd->DataRowCount(), 3);
    EXPECT_EQ(ledger->edtTCNO->text().remove(u'.').remove(u','), QStringLiteral("55000000"));
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? std::string() : sink.shown()[0].text.toStdString());
    main->CloseChildForms();
    clearJournalLines();
}

// The sales and job totals from the menus over the working period, each row opening its details
// in their own tab; a clerk reaches the job details only with the right to view them.
TEST_F(ProgramCommandWalkTest, SalesAndJobGridsOpenTheirDetailsFromTheMenus)
{
    signInToCompany();
    const QVariant revenueGroup = Scalar(QStringLiteral("SELECT ACCOUNTCAT_QD_ID FROM tblaccountcat WHERE ID = 4"));
    const QVariant costGroup = Scalar(QStringLiteral("SELECT ACCOUNTCAT_QD_ID FROM tblaccountcat WHERE ID = 17"));
    // The revenue and the cost of goods sold in their statement groups, for the jobs.
    Exec(QStringLiteral("INSERT IGNORE INTO tblaccountcat_qd (ID, NAME, INACTIVE) VALUES (4, 'Doanh thu', 0), (5, 'Giá vốn', 0);"
                        "UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 4 WHERE ID = 4;"
                        "UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 5 WHERE ID = 17;"
                        "INSERT INTO tbljob (ID, CODE, NAME) VALUES (98001, 'CT01', 'Nhà xưởng Bình Dương')"));
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK) VALUES "
                        "(98001, 'BG-01', 'Bàn gỗ sồi', 1, 0), (98002, 'GN-02', 'Ghế nhựa Duy Tân', 1, 0)"));
    // Two sales: 2 tables for 3,000,000 at a cost of 1,250,000 each, for the job; 10 chairs for
    // 2,500,000 at 185,000.
    const struct
    {
        int id, days, item, qty, cost;
        const char *revenue;
        bool job;
    } sales[] = {{98020, 3, 98001, 2, 1250000, "3000000", true}, {98021, 6, 98002, 10, 185000, "2500000", false}};
    for (const auto &s : sales) {
        line(s.id, s.days, s.item, false, s.qty, s.cost);
        Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, ITEM_ID, STOCKRECEIVE_ID, AMOUNT, DEBITACCOUNT_ID, "
                            "CREDITACCOUNT_ID, STOCK_ID, JOB_ID) VALUES (%1, %2, %1, %3, 3, 9, 6, %4)")
                 .arg(s.id)
                 .arg(s.item)
                 .arg(QString::fromLatin1(s.revenue), s.job ? QStringLiteral("98001") : QStringLiteral("NULL")));
        if (s.job)
            Exec(QStringLiteral("UPDATE tblstockreceive SET JOB_ID = 98001 WHERE ID = %1").arg(s.id));
    }
    auto open = [&](int ACommand) {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommand;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        auto *report = qobject_cast<TfrmQorSalesJobReportForm *>(form);
        if (report)
            wholePeriod(*report);
        return report;
    };
    auto drill = [&](TfrmQorSalesJobReportForm &AReport, int ADetailsCommand) {
        AReport.grd->SetRow(AReport.grd->FixedRows());
        AReport.TransCard->DoEdit();
        return qobject_cast<TfrmQorSalesJobReportForm *>(main->FindTabForm(ADetailsCommand));
    };

    TfrmQorSalesJobReportForm *totals = open(166);
    ASSERT_NE(qobject_cast<TQorSaleTotalReportForm *>(totals), nullptr);
    ASSERT_EQ(totals->grd->DataRowCount(), 2);
    picture(totals, QStringLiteral("sales-totals.png"));
    TfrmQorSalesJobReportForm *details = drill(*totals, 165);
    ASSERT_NE(qobject_cast<TQorSaleDetailReportForm *>(details), nullptr);
    ASSERT_EQ(details->grd->DataRowCount(), 1) << "the tables alone";
    EXPECT_EQ(details->grd->Cells(6, details->grd->FixedRows()), QStringLiteral("Bàn gỗ sồi"));
    EXPECT_EQ(details->lblObjects->text(), QStringLiteral("Bàn gỗ sồi"));
    picture(details, QStringLiteral("sales-details.png"));

    TfrmQorSalesJobReportForm *jobs = open(103);
    ASSERT_NE(qobject_cast<TQorJobTotalReportForm *>(jobs), nullptr);
    ASSERT_EQ(jobs->grd->DataRowCount(), 1);
    // Revenue 3,000,000, the cost of the tables 2,500,000.
    EXPECT_EQ(TQorDecimal::FromVariant(jobs->grd->CellValue(9, jobs->grd->FixedRows())).ToString(), QStringLiteral("500000"));
    picture(jobs, QStringLiteral("job-totals.png"));
    TfrmQorSalesJobReportForm *vouchers = drill(*jobs, 242);
    ASSERT_NE(qobject_cast<TQorJobDetailsReportForm *>(vouchers), nullptr);
    EXPECT_EQ(vouchers->grd->DataRowCount(), 1);
    picture(vouchers, QStringLiteral("job-details.png"));
    main->CloseChildForms();

    // A clerk who may view the job totals: the details only once he may view them too.
    signInClerk();
    Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES (981, 103, 1, 1)"));
    jobs = open(103);
    ASSERT_NE(jobs, nullptr);
    sink.clear();
    EXPECT_EQ(drill(*jobs, 242), nullptr);
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.shown()[0].text, kNoRights);
    Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES (981, 242, 1, 0)"));
    EXPECT_NE(qobject_cast<TQorJobDetailsReportForm *>(drill(*jobs, 242)), nullptr);
    main->CloseChildForms();

    Exec(QStringLiteral("DELETE FROM tblgroupfunction WHERE GROUP_ID = 981 AND COMMAND_ID IN (103, 242);"
                        "DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID BETWEEN 98000 AND 98999;"
                        "DELETE FROM tblstockreceive WHERE ID BETWEEN 98000 AND 98999;"
                        "DELETE FROM tblinvoiceheader WHERE ID BETWEEN 98000 AND 98999;"
                        "DELETE FROM tblinventory WHERE ID BETWEEN 98000 AND 98999;"
                        "DELETE FROM tbljob WHERE ID = 98001"));
    Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = %1 WHERE ID = 4;"
                        "UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = %2 WHERE ID = 17")
             .arg(revenueGroup.isNull() ? QStringLiteral("NULL") : revenueGroup.toString(),
                  costGroup.isNull() ? QStringLiteral("NULL") : costGroup.toString()));
}

// The account journal from the program's command: the cash account's journal over the working
// period, the balance after each voucher and the closing balance under the rows.
TEST_F(ProgramCommandWalkTest, AccountJournalPicture)
{
    signInToCompany();
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    journalLine(98301, start.addDays(1), "PT01", "Thu tiền bán hàng của Công ty Tâm Đạt", 3, 5, 3, 2000000);
    journalLine(98302, start.addDays(4), "PC01", "Trả tiền mua văn phòng phẩm", 4, 4, 5, 450000);
    journalLine(98303, start.addDays(9), "CK01", "Nộp tiền mặt vào ngân hàng", 3, 22, 5, 3000000);
    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 138;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    auto *journal = qobject_cast<TfrmReportJournalOptions *>(form);
    ASSERT_NE(journal, nullptr);
    journal->QorChoiceDate1->SetChoiceDateType(cdtDate);
    journal->QorChoiceDate1->SetBeginDate(start);
    journal->QorChoiceDate1->SetEndDate(SessionInfo[lrPeriodEnd].toDate());
    journal->ebtAccount->SQLLookup()->SetID(5);
    // 2,000,000 in, 450,000 and 3,000,000 out: 1,450,000 on the credit side.
    ASSERT_EQ(journal->grdTK->RowCount(), 5);
    EXPECT_EQ(journal->grdTK->Cells(4, 4), QStringLiteral("Tồn cuối:"));
    EXPECT_EQ(journal->grdTK->Decimals(9, 4), TQorDecimal(1450000));
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? std::string() : sink.shown()[0].text.toStdString());
    // The window as its user sees it, in its tab of the shown main window.
    main->show();
    QCoreApplication::processEvents();
    // Amounts with the decimals of the balance edits; the description fills the grid's width.
    EXPECT_EQ(journal->grdTK->DisplayText(9, 4), QStringLiteral("1,450,000.00"));
    EXPECT_EQ(journal->edtTCCO->text(), QStringLiteral("1,450,000.00"));
    main->resize(1920, 620);
    journal->resize(1900, 460);
    QCoreApplication::processEvents();
    int columns = 0;
    for (int c = 0; c < journal->grdTK->ColCount(); ++c)
        columns += journal->grdTK->isColumnHidden(c) ? 0 : journal->grdTK->columnWidth(c);
    EXPECT_EQ(columns, journal->grdTK->viewport()->width());
    picture(journal, QStringLiteral("account-journal.png"));
    // Filtered by the reciprocal account: the payment alone, the closing balance still under it.
    journal->QorFilterBar1->SetActiveFilter(true);
    journal->QorFilterBar1->SetColumnFilterIndex(6);
    journal->QorFilterBar1->SetSearchText(QStringLiteral("331"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(journal->grdTK->isRowHidden(0));
    EXPECT_FALSE(journal->grdTK->isRowHidden(1));
    EXPECT_TRUE(journal->grdTK->isRowHidden(2));
    picture(journal, QStringLiteral("account-journal-filtered.png"));
    journal->QorFilterBar1->SetSearchText(QString());
    journal->QorFilterBar1->SetActiveFilter(false);
    main->hide();
    // A double click on the payment row opens the payment in the cash voucher form.
    QString opened;
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &ADialog) {
        opened = QString::fromLatin1(ADialog.metaObject()->className());
        ADialog.reject();
    });
    {
        ui::ScopedModalRunner inUse(runner);
        journal->grdTKDblClickCell(2, 2);
    }
    EXPECT_EQ(opened, QStringLiteral("TfrmReceiveDetails"));
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? std::string() : sink.shown()[0].text.toStdString());
    main->CloseChildForms();
    clearJournalLines();
}

} // namespace

namespace {

// Closes each modal dialog unanswered and remembers its class, as a user who looks and cancels.
class DialogRecorder final : public ui::ModalRunner
{
public:
    QStringList opened;
    int run(QDialog &ADialog) override
    {
        opened << QStringLiteral("dialog ") + QString::fromLatin1(ADialog.metaObject()->className());
        return QDialog::Rejected;
    }
};

// What an item of a menu opens, run as a user runs it: each modal dialog by its class ("dialog
// X"), a tab the main window gains ("tab X"), each message ("message: text"), "search bar" when
// the item shows the line grid's search bar, "printed" when APrintedFile (the report printer's
// file) was written; "nothing" when none of these; "disabled" for an item that cannot be chosen.
// Dialogs are closed unanswered, new tabs closed.
QString whatOpens(TfrmMain &AMain, ui::RecordingMessageSink &ASink, QAction *AItem, QWidget *AForm = nullptr,
                  const QString &APrintedFile = QString())
{
    if (!AItem->isEnabled())
        return QStringLiteral("disabled");
    ASink.clear();
    DialogRecorder recorder;
    const int tabs = AMain.TabSet()->count();
    const auto searchBarShown = [AForm] {
        auto *bar = AForm ? AForm->findChild<TVoucherSearchBar *>() : nullptr;
        return bar && bar->isVisibleTo(AForm);
    };
    const bool barBefore = searchBarShown();
    {
        ui::ScopedModalRunner inUse(recorder);
        AItem->trigger();
    }
    QStringList parts = recorder.opened;
    if (AMain.TabSet()->count() > tabs) {
        QWidget *page = AMain.TabSet()->widget(tabs);
        QWidget *form = qobject_cast<TfrmQorForm *>(page) ? page : page->findChild<TfrmQorForm *>();
        parts << QStringLiteral("tab ") + QString::fromLatin1((form ? form : page)->metaObject()->className());
    }
    if (!barBefore && searchBarShown())
        parts << QStringLiteral("search bar");
    if (!APrintedFile.isEmpty() && QFile::exists(APrintedFile)) {
        parts << QStringLiteral("printed");
        QFile::remove(APrintedFile);
    }
    for (const ui::MessageRequest &m : ASink.shown())
        parts << QStringLiteral("message: ") + m.text;
    while (AMain.TabSet()->count() > tabs)
        AMain.CloseTab(tabs);
    if (auto *bar = AForm ? AForm->findChild<TVoucherSearchBar *>() : nullptr) {
        bar->ShowBar(false);
        if (bar->Item())
            bar->Item()->setChecked(false);
    }
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral("; "));
}

// Every item of the main window's fixed menus as the administrator meets it, and what it opens.
// The items that end the session or hand a page to the desktop's browser are not run here: the
// sign-off and the help page have tests of their own.
struct FixedMenuRow
{
    const char16_t *menu;
    const char16_t *item;
    const char *opens;
};

const FixedMenuRow kFixedMenus[] = {
    // Enabled once the sign-in has loaded the panels (the database manager's tests open it).
    {u"&Dữ liệu", u"&Tạo CSDL - Công ty mới", "disabled"},
    {u"&Dữ liệu", u"&Sao lưu CSDL", "dialog TfrmDBManager"},
    {u"&Dữ liệu", u"Khôi &phục CSDL", "dialog TfrmDBManager"},
    {u"&Dữ liệu", u"Xóa CSDL", "dialog TfrmDBManager"},
    {u"&Dữ liệu", u"Nhập dữ liệu từ CSDL ngoài", "dialog TfrmImport"},
    {u"&Dữ liệu", u"Xuất dữ liệu lá CSDL khác", "nothing"},
    {u"&Dữ liệu", u"Chọn kỳ làm việc", "dialog TfrmCustomCardList"},
    {u"&Dữ liệu", u"&Chuyển kỳ mới", "dialog TfrmPostToNewPeriod"},
    {u"&Dữ liệu", u"Đổi mật &khẩu", "dialog TfrmChangePass"},
    {u"&Dữ liệu", u"&Log off", "not run: signs off"},
    {u"&Dữ liệu", u"Th&oát", "not run: closes the program"},
    {u"Thiết lập", u"&Thông tin công ty", "dialog TfrmCustomCardList"},
    {u"Thiết lập", u"Thiết lập thông số hóa đơn", "nothing"},
    {u"Thiết lập", u"Thiết lập các danh mục", "dialog TfrmCardsOption"},
    {u"Thiết lập", u"Thiết lập các chứng từ", "dialog TfrmTransTypeCatOption"},
    {u"Thiết lập", u"Thiết lập Tham số hệ thống", "dialog TfrmSetting"},
    {u"Thiết lập", u"Danh mục Nhóm && Thiết lập quyền", "tab TfrmGroupAndRights"},
    {u"Thiết lập", u"&Danh sách user truy cập", "tab TfrmListUsers"},
    {u"Thiết lập", u"Thiết lập máy in - &Printer...", "dialog QPrintDialog"},
    {u"&Công cụ", u"Sửa, Tính lại giá vốn", "dialog TfrmRecalcCost"},
    {u"&Công cụ", u"Thiết kế menu lệnh", "dialog TfrmMenuDesigner"},
    {u"&Công cụ", u"Chỉnh lại báo cáo đã xuất sang Excel từ phần mềm", "dialog TfrmConvertXlRpt"},
    {u"&Cửa sổ", u"Đóng cửa sổ đang &mở", "nothing"},
    // Enabled while a tab is open.
    {u"&Cửa sổ", u"Đóng tất cả cửa sổ", "disabled"},
    {u"Trợ giúp", u"Hướng dẫn sử dụng", "not run: the help page in the desktop's browser"},
    {u"Trợ giúp", u"Hướng dẫn trực tuyến", "not run: the help page in the desktop's browser"},
};

// The items of a menu of the menu bar, submenus included, by caption.
QHash<QString, QAction *> itemsOf(QMenu *AMenu)
{
    QHash<QString, QAction *> items;
    for (QAction *a : AMenu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            items.insert(itemsOf(a->menu()));
        else
            items.insert(a->text(), a);
    }
    return items;
}

TEST_F(ProgramCommandWalkTest, EveryFixedMenuItemOpensAsTheTableSays)
{
    signInToCompany();
    TRptMod module(cnn.get());
    RptMod = &module;
    // The program's own connection, which the database manager works over, as the sign-in leaves it.
    CreateDataMod();
    const TQorAccount account = ProgramAccount();
    ASSERT_TRUE(DataMod->Open(qortest::Server().host, QString::number(qortest::Server().port), account.UserName,
                              account.Password, DatabaseName()));
    SessionInfo[lrServer] = qortest::Server().host;
    SessionInfo[lrDatabase] = DatabaseName();
    const int port = LoginPort;
    LoginPort = qortest::Server().port;
    QHash<QString, QHash<QString, QAction *>> menus;
    for (QAction *top : main->menuBar()->actions())
        if (top->menu())
            menus.insert(top->text(), itemsOf(top->menu()));
    for (const FixedMenuRow &row : kFixedMenus) {
        const QString menu = QString::fromUtf16(row.menu), caption = QString::fromUtf16(row.item);
        QAction *item = menus.value(menu).value(caption);
        ASSERT_NE(item, nullptr) << menu.toStdString() << " / " << caption.toStdString();
        if (QString::fromLatin1(row.opens).startsWith(QStringLiteral("not run")))
            continue;
        EXPECT_EQ(whatOpens(*main, sink, item).toStdString(), row.opens) << caption.toStdString();
    }
    // No item of these menus is left out of the table, and none says it is missing.
    int rows = 0;
    for (const char16_t *menu : {u"&Dữ liệu", u"Thiết lập", u"&Công cụ", u"Trợ giúp"})
        for (const QString &caption : menus.value(QString::fromUtf16(menu)).keys())
            EXPECT_TRUE(std::any_of(std::begin(kFixedMenus), std::end(kFixedMenus),
                                    [&](const FixedMenuRow &r) { return QString::fromUtf16(r.item) == caption; }))
                << caption.toStdString() << " has no row";
    RptMod = nullptr;
    LoginPort = port;
    FreeDataMod();
}

// Every voucher form's own menus as the administrator meets them on a new voucher opened from its
// list, and the list's multi-condition filter: one command for each voucher form.
struct VoucherMenuRow
{
    int command;
    const char *menu; // "options", "print", or "list" (the list's options) and "list filter" (the
                      // filter bar's menu)
    const char16_t *item;
    const char *opens;
};

const VoucherMenuRow kVoucherMenus[] = {
    // 40: the purchase invoice
    {40, "list", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {40, "list filter", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {40, "options", u"Ẩn/Hiện các cột", "dialog TfrmInvoiceColumnOption"},
    {40, "options", u"Thanh tìm kiếm", "search bar"},
    {40, "options", u"Nhập từ tập tin (từ thiết bị PDA)", "dialog QFileDialog"},
    {40, "options", u"Nhập từ tập tin khác", "nothing"},
    {40, "print", u"Xem in/Print Preview", "dialog rpt::ReportPreview"},
    {40, "print", u"In/Print", "printed"},
    {40, "print", u"Sửa mẫu in", "dialog rpt::design::ReportDesigner"},
    {40, "print", u"Chọn mẫu in - Thiết lập mẫu", "dialog TfrmPrintInvoiceOptions"},
    {40, "print", u"In mã vạch", "dialog TfrmReportBarcode"},
    // 205: the retail sale
    {205, "list", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {205, "list filter", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {205, "options", u"Ẩn/Hiện các cột", "dialog TfrmInvoiceColumnOption"},
    {205, "options", u"Thanh tìm kiếm", "search bar"},
    {205, "options", u"Nhập từ tập tin (từ thiết bị PDA)", "dialog QFileDialog"},
    {205, "options", u"Nhập từ tập tin khác", "nothing"},
    {205, "print", u"Xem in/Print Preview", "dialog rpt::ReportPreview"},
    {205, "print", u"In/Print", "printed"},
    {205, "print", u"Sửa mẫu in", "dialog rpt::design::ReportDesigner"},
    {205, "print", u"Chọn mẫu in - Thiết lập mẫu", "dialog TfrmPrintInvoiceOptions"},
    {205, "print", u"In mã vạch", "dialog TfrmReportBarcode"},
    // 48: the stock receipt
    {48, "list", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {48, "list filter", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {48, "options", u"Ẩn/ Hiện các cột", "dialog TfrmInvoiceColumnOption"},
    {48, "options", u"Thanh tìm kiếm", "search bar"},
    {48, "options", u"Nhập từ tập tin (từ thiết bị PDA)", "dialog QFileDialog"},
    {48, "options", u"Nhập phiếu từ Excel", "dialog QFileDialog; message: Không có tập tin Excel để nhập."},
    {48, "print", u"Xem in/Print Preview", "dialog rpt::ReportPreview"},
    {48, "print", u"In/Print", "printed"},
    {48, "print", u"Sửa mẫu in", "dialog rpt::design::ReportDesigner"},
    {48, "print", u"Chọn mẫu in - Thiết lập mẫu", "dialog TfrmPrintInvoiceOptions"},
    {48, "print", u"In mã vạch", "dialog TfrmReportBarcode"},
    // 58: the cash receipt
    {58, "list", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {58, "list filter", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {58, "options", u"Ẩn/ Hiện các cột", "dialog TfrmInvoiceColumnOption"},
    {58, "options", u"Thanh tìm kiếm", "search bar"},
    {58, "print", u"Xem in/Print Preview", "dialog rpt::ReportPreview"},
    {58, "print", u"In/Print", "printed"},
    {58, "print", u"Sửa mẫu in", "dialog rpt::design::ReportDesigner"},
    {58, "print", u"Chọn mẫu in - Thiết lập mẫu", "dialog TfrmPrintInvoiceOptions"},
    // 167: the warehouse order
    {167, "list", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {167, "list filter", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {167, "options", u"Ẩn/ Hiện các cột", "dialog TfrmInvoiceColumnOption"},
    {167, "options", u"Thanh tìm kiếm", "search bar"},
    {167, "options", u"Nhập phiếu từ Excel", "dialog QFileDialog; message: Không có tập tin Excel để nhập."},
    {167, "print", u"Xem in/Print Preview", "dialog rpt::ReportPreview"},
    {167, "print", u"In/Print", "printed"},
    {167, "print", u"Sửa mẫu in", "dialog rpt::design::ReportDesigner"},
    {167, "print", u"Chọn mẫu in - Thiết lập mẫu", "dialog TfrmPrintInvoiceOptions"},
    // 41: the payment to a supplier
    {41, "list", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {41, "list filter", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {41, "options", u"Ẩn/ Hiện các cột", "dialog TfrmInvoiceColumnOption"},
    {41, "options", u"Thanh tìm kiếm", "search bar"},
    {41, "print", u"Xem in/Print Preview", "dialog rpt::ReportPreview"},
    {41, "print", u"In/Print", "printed"},
    {41, "print", u"Sửa mẫu in", "dialog rpt::design::ReportDesigner"},
    {41, "print", u"Chọn mẫu in - Thiết lập mẫu", "dialog TfrmPrintInvoiceOptions"},
    // 68: the opening stock
    {68, "list", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {68, "list filter", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {68, "options", u"Ẩn/ Hiện các cột", "dialog TfrmInvoiceColumnOption"},
    {68, "options", u"Thanh tìm kiếm", "search bar"},
    {68, "print", u"Xem in/Print Preview", "dialog rpt::ReportPreview"},
    {68, "print", u"In/Print", "printed"},
    {68, "print", u"Sửa mẫu in", "dialog rpt::design::ReportDesigner"},
    {68, "print", u"Chọn mẫu in - Thiết lập mẫu", "dialog TfrmPrintInvoiceOptions"},
    // 70: the opening customer balances
    {70, "list", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {70, "list filter", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {70, "options", u"Ẩn/ Hiện các cột", "dialog TfrmInvoiceColumnOption"},
    {70, "options", u"Thanh tìm kiếm", "search bar"},
    {70, "print", u"Xem in/Print Preview", "dialog rpt::ReportPreview"},
    {70, "print", u"In/Print", "printed"},
    {70, "print", u"Sửa mẫu in", "dialog rpt::design::ReportDesigner"},
    {70, "print", u"Chọn mẫu in - Thiết lập mẫu", "dialog TfrmPrintInvoiceOptions"},
    // 73: the opening account balances
    {73, "list", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {73, "list filter", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {73, "options", u"Ẩn/ Hiện các cột", "dialog TfrmInvoiceColumnOption"},
    {73, "options", u"Thanh tìm kiếm", "search bar"},
    {73, "print", u"Xem in/Print Preview", "dialog rpt::ReportPreview"},
    {73, "print", u"In/Print", "printed"},
    {73, "print", u"Sửa mẫu in", "dialog rpt::design::ReportDesigner"},
    {73, "print", u"Chọn mẫu in - Thiết lập mẫu", "dialog TfrmPrintInvoiceOptions"},
    // 74: the stock count
    {74, "list", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {74, "list filter", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {74, "options", u"Ẩn/ Hiện các cột", "dialog TfrmInvoiceColumnOption"},
    {74, "options", u"Thanh tìm kiếm", "search bar"},
    {74, "print", u"Xem in/Print Preview", "dialog rpt::ReportPreview"},
    {74, "print", u"In/Print", "printed"},
    {74, "print", u"Sửa mẫu in", "dialog rpt::design::ReportDesigner"},
    {74, "print", u"Chọn mẫu in - Thiết lập mẫu", "dialog TfrmPrintInvoiceOptions"},
    // 97: the general journal
    {97, "list", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {97, "list filter", u"Lọc nhiều điều kiện", "dialog TfrmFilterBuilder"},
    {97, "options", u"Ẩn/ Hiện các cột", "dialog TfrmInvoiceColumnOption"},
    {97, "options", u"Thanh tìm kiếm", "search bar"},
    {97, "print", u"Xem in/Print Preview", "dialog rpt::ReportPreview"},
    {97, "print", u"In/Print", "printed"},
    {97, "print", u"Sửa mẫu in", "dialog rpt::design::ReportDesigner"},
    {97, "print", u"Chọn mẫu in - Thiết lập mẫu", "dialog TfrmPrintInvoiceOptions"},
};

TEST_F(ProgramCommandWalkTest, EveryVoucherFormsMenuItemOpensAsTheTableSays)
{
    signInToCompany();
    QTemporaryDir program;
    ASSERT_TRUE(useShippedTemplates(program));
    TRptMod module(cnn.get());
    RptMod = &module;
    std::map<int, std::map<std::pair<std::string, QString>, QString>> seen;
    std::set<int> commands;
    for (const VoucherMenuRow &row : kVoucherMenus)
        commands.insert(row.command);
    // Printing goes to a file, which tells that the item printed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(program.filePath(QStringLiteral("printed.pdf")));
    SetReportPrintTarget(&printer);
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    int id = 98700;
    for (int command : commands) {
        // A stored voucher of the command in the working period, opened from the command's list.
        int type = 0;
        QString caption;
        ASSERT_TRUE(GetTransTypeOfCommand(command, type, caption)) << command;
        ++id;
        Exec(QStringLiteral("INSERT INTO %5 (ID, CODE, BILLDATE, POSTEDDATE, TRANSTYPE_ID, COMPANY_ID, PERIOD_ID,"
                            " STATUS_ID, NAME, STOCK_ID, SCREENTYPE_ID) VALUES (%1, 'CT%1', '%2', '%2', %3, 1, %4, 3, 'Chứng từ thử', 6,"
                            " (SELECT MIN(ID) FROM tblscreentype))")
                 .arg(id)
                 .arg(start.addDays(2).toString(Qt::ISODate))
                 .arg(type)
                 .arg(CurrentPeriodID)
                 .arg(TransListTables(type).Header));
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = command;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        auto *list = qobject_cast<TfrmTransList *>(form);
        ASSERT_NE(list, nullptr) << command;
        list->FilterBar->ChoiceDate()->SetChoiceDateType(cdtDate);
        list->FilterBar->ChoiceDate()->SetBeginDate(start);
        list->FilterBar->ChoiceDate()->SetEndDate(SessionInfo[lrPeriodEnd].toDate());
        list->DoFilter();
        auto &outcomes = seen[command];
        for (QAction *a : list->mnOptions->actions())
            if (!a->isSeparator() && a->text() == list->acAdvancedFiler->text())
                outcomes[{"list", a->text()}] = whatOpens(*main, sink, a);
        for (QAction *a : list->FilterBar->MenuFilter()->actions())
            if (!a->isSeparator() && a->text() == list->acAdvancedFiler->text())
                outcomes[{"list filter", a->text()}] = whatOpens(*main, sink, a);
        const auto walkVoucher = [&](TfrmCustomInvoice &AVoucher) {
            for (const auto &[name, button] : {std::pair{"options", ibtOptions}, std::pair{"print", ibtPrint}})
                if (QMenu *menu = AVoucher.InvoiceButtons()->ButtonMenu(button))
                    for (QAction *a : menu->actions())
                        if (!a->isSeparator() && a->isVisible())
                            outcomes[{name, a->text()}] = whatOpens(*main, sink, a, &AVoucher, printer.outputFileName());
            AVoucher.DoDirty(nullptr, false);
        };
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &ADialog) {
            if (auto *voucher = qobject_cast<TfrmCustomInvoice *>(&ADialog))
                walkVoucher(*voucher);
            ADialog.reject();
        });
        {
            ui::ScopedModalRunner inUse(runner);
            ASSERT_TRUE(list->FindRecord(id)) << command;
            bool edit = true;
            list->TransCardEdit(edit);
        }
        // A voucher opened as a tab of the main window rather than as a dialog.
        if (runner.stepsLeft() > 0) {
            QWidget *page = main->TabSet()->widget(main->TabSet()->count() - 1);
            auto *voucher = qobject_cast<TfrmCustomInvoice *>(page);
            if (!voucher && page)
                voucher = page->findChild<TfrmCustomInvoice *>();
            ASSERT_NE(voucher, nullptr) << command << (sink.shown().isEmpty() ? std::string() : sink.last().text.toStdString());
            walkVoucher(*voucher);
        }
        main->CloseChildForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const auto &[command, outcomes] : seen)
        for (const auto &[key, outcome] : outcomes) {
            const auto row = std::find_if(std::begin(kVoucherMenus), std::end(kVoucherMenus), [&](const VoucherMenuRow &r) {
                return r.command == command && key.first == r.menu && QString::fromUtf16(r.item) == key.second;
            });
            if (row == std::end(kVoucherMenus)) {
                ADD_FAILURE() << command << " " << key.first << " / " << key.second.toStdString() << " ("
                              << outcome.toStdString() << ") has no row";
                continue;
            }
            EXPECT_EQ(QString(outcome).replace(program.path(), QStringLiteral("<program>")).toStdString(), row->opens)
                << command << " " << key.first << " / " << key.second.toStdString();
        }
    for (const VoucherMenuRow &row : kVoucherMenus)
        EXPECT_TRUE(seen[row.command].count({row.menu, QString::fromUtf16(row.item)}))
            << row.command << " " << row.menu << " / " << QString::fromUtf16(row.item).toStdString() << " is not in the menu";
    SetReportPrintTarget(nullptr);
    RptMod = nullptr;
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader WHERE ID BETWEEN 98701 AND 98799;"
                        "DELETE FROM tblorderheader WHERE ID BETWEEN 98701 AND 98799"));
}

} // namespace
