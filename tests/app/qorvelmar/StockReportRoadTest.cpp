// The stock reports as a user reaches them: from the main window's menu command, the report dialog
// of the stock by stock with three stocks chosen and values shown, and its preview; the dialogs of
// the ordered goods and of the stock totals by job. Pictures go to QOR_SHOT_DIR when it names a
// folder.
#include "ReportRoadFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorChoiceDate.h"
#include "controls/QorEditBtn.h"
#include "platform/dac/DataSet.h"
#include "controls/QorSQLLookup.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportMod.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/QorReportOptions2.h"
#include "reports/forms/QorReportOrder.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorSysSettings.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using namespace shelltest;

namespace {

class StockReportRoadTest : public ReportRoadFixture
{
protected:
    // Prints from the dialog, hands the preview to AInspect while it is open, and pictures it as
    // APicture when QOR_SHOT_DIR names a folder; one preview and no message.
    // AFirst, when given, answers a dialog that opens before the preview.
    void previewFromDialog(TfrmReportOptions &ADialog, const QString &APicture, const std::function<void()> &AInspect,
                           const std::function<void(QDialog &)> &AFirst = {})
    {
        const QString shots = qEnvironmentVariable("QOR_SHOT_DIR");
        ui::ScriptedModalRunner runner;
        if (AFirst)
            runner.then(AFirst);
        runner.then([&](QDialog &preview) {
            AInspect();
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                preview.resize(1200, 760);
                QCoreApplication::processEvents();
                EXPECT_TRUE(preview.grab().save(QDir(shots).filePath(APicture)));
            }
            preview.done(0);
        });
        {
            ui::ScopedModalRunner inUse(runner);
            sink.clear();
            ADialog.cmdPrint->click();
        }
        EXPECT_EQ(runner.opened(), AFirst ? 2 : 1) << runner.problems().join(u'\n').toStdString();
        EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
    }

};

TEST_F(StockReportRoadTest, StockByStockFromTheMenuPreviewsOnePairPerStock)
{
    signInWithReports();

    // Two stocks with the goods, a third without; a voucher of the working period.
    const QDate day = SessionInfo[lrPeriodStart].toDate().addDays(3);
    Exec(QStringLiteral("INSERT INTO tblstock (ID, CODE, NAME) VALUES (9101, 'KHO-HN', 'Kho Hà Nội'), "
                        "(9102, 'KHO-HP', 'Kho Hải Phòng'), (9103, 'KHO-ĐN', 'Kho Đà Nẵng');"
                        "INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID) VALUES (9201, 'NM-PQ', 'Nước mắm Phú Quốc', 1), "
                        "(9202, 'GAO-ST25', 'Gạo ST25 túi 5kg', 1);"
                        "INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, COMPANY_ID, PERIOD_ID, STATUS_ID, "
                        "SCREENTYPE_ID, NAME) VALUES (9301, 'NK9301', '%1', '%1', 1, %2, 3, 2, 'Nhập hàng đầu kỳ');"
                        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                        "DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES (9301, 9201, 1, 10, 85000, 850000, 9101, 6, 4), "
                        "(9301, 9201, 1, 5, 85000, 425000, 9102, 6, 4), (9301, 9202, 1, 20, 120000, 2400000, 9101, 6, 4)")
             .arg(day.toString(Qt::ISODate))
             .arg(CurrentPeriodID));

    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 144;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    auto *dialog = qobject_cast<TfrmReportOptions *>(form);
    ASSERT_NE(dialog, nullptr);
    dialog->FilterForm()->cklStock->SQLLookup()->SetListIDs(QStringLiteral("9101,9102,9103"));
    dialog->FilterForm()->chkShowValue->setChecked(true);

    const QString shots = qEnvironmentVariable("QOR_SHOT_DIR");
    QStringList headers;
    previewFromDialog(*dialog, QStringLiteral("stock-by-stock-preview.png"), [&] {
        for (const auto &o : module->rpt.FindBand(QStringLiteral("PageHeader1"))->objects)
            headers << static_cast<rpt::MemoView &>(*o).text;
    });
    // The third stock has no line: pairs for the first two and the totals.
    EXPECT_EQ(headers.mid(4), (QStringList{"KHO-HN", "SLG", "THÀNH TIỀN", "KHO-HP", "SLG", "THÀNH TIỀN", "TỒN KHO", "SLG",
                                           "THÀNH TIỀN"}));
    if (!shots.isEmpty()) {
        dialog->resize(960, 720);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(QDir(shots).filePath(QStringLiteral("stock-by-stock-dialog.png"))));
    }
    main->CloseChildForms();
}

// The ordered goods (customers' and suppliers' orders) and the totals by job open their own
// dialogs from the menu.
TEST_F(StockReportRoadTest, OrderedGoodsAndJobTotalsOpenTheirDialogsFromTheMenu)
{
    signInAdministrator();
    const QString shots = qEnvironmentVariable("QOR_SHOT_DIR");
    const struct
    {
        int command;
        const char *picture;
        bool jobs;
    } commands[] = {{128, "menu-order-dialog.png", false}, {130, nullptr, false}, {219, "menu-job-dialog.png", true}, {220, nullptr, true}};
    for (const auto &c : commands) {
        SCOPED_TRACE(c.command);
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = c.command;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        ASSERT_NE(form, nullptr);
        if (c.jobs)
            EXPECT_NE(qobject_cast<TfrmReportOptions2 *>(form), nullptr);
        else
            EXPECT_NE(qobject_cast<TfrmReportOrder *>(form), nullptr);
        if (c.picture && !shots.isEmpty()) {
            QDir().mkpath(shots);
            main->resize(1200, 800);
            QCoreApplication::processEvents();
            EXPECT_TRUE(main->grab().save(QDir(shots).filePath(QString::fromLatin1(c.picture))));
        }
        main->CloseChildForms();
    }
    EXPECT_TRUE(sink.shown().isEmpty()) << (sink.shown().isEmpty() ? "" : sink.last().text.toStdString());
}

// The account balances from the menu: the report dialog with the revenue and payable accounts
// chosen previews one row per account, each movement on its own side; pictured when QOR_SHOT_DIR
// names a folder.
TEST_F(StockReportRoadTest, AccountBalancesFromTheMenuPreviewOneRowPerChosenAccount)
{
    signInWithReports();
    // A day of its own: the other reports' vouchers lie on another.
    const QDate day = SessionInfo[lrPeriodStart].toDate().addDays(5);
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, COMPANY_ID, PERIOD_ID, STATUS_ID, "
                        "SCREENTYPE_ID, NAME, USER_ID) VALUES (9401, 'BH9401', '%1', '%1', 1, %2, 3, 2, 'Bán hàng', %3);"
                        "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, AMOUNT, DEBITACCOUNT_ID, CREDITACCOUNT_ID) VALUES "
                        "(9401, 1500000, 3, 9), (9401, 400000, 4, 1)")
             .arg(day.toString(Qt::ISODate))
             .arg(CurrentPeriodID)
             .arg(UserDetails.UserID));
    TQorCommandInfo info;
    info.ID = info.COMMAND_ID = 182;
    QWidget *form = nullptr;
    main->DoCommand(info, &form);
    auto *dialog = qobject_cast<TfrmReportOptions *>(form);
    ASSERT_NE(dialog, nullptr);
    // The dialog remembers the stocks of an earlier run: every stock here.
    dialog->FilterForm()->cklStock->SQLLookup()->SetListIDs(QString());
    dialog->FilterForm()->ebtAccount->SQLLookup()->SetListIDs(QStringLiteral("9,4"));
    dialog->FilterForm()->QorChoiceDate1->SetBeginDate(day);
    dialog->FilterForm()->QorChoiceDate1->SetEndDate(day);

    QStringList rows;
    previewFromDialog(*dialog, QStringLiteral("account-balances-preview.png"), [&] {
        dac::DataSet &data = *module->frxDBDataset.DataSet;
        for (data.First(); !data.Eof(); data.Next())
            rows << data.FieldByName(QStringLiteral("CODE")).AsString() + u' '
                    + QString::number(data.FieldByName(QStringLiteral("PS_NO")).AsFloat(), 'f', 0) + u' '
                    + QString::number(data.FieldByName(QStringLiteral("PS_CO")).AsFloat(), 'f', 0);
    });
    // By the accounts' groups: revenue before payables.
    EXPECT_EQ(rows, (QStringList{"5111 0 1500000", "331 400000 0"}));
    main->CloseChildForms();
}

// The goods issued to jobs as a cross table from the menu: two jobs chosen in the dialog head two
// columns; with no job chosen the job lookup opens first, and closing it runs the report for
// every job.
TEST_F(StockReportRoadTest, GoodsByJobCrossTableFromTheMenu)
{
    signInWithReports();
    const QDate day = SessionInfo[lrPeriodStart].toDate().addDays(7);
    Exec(QStringLiteral("INSERT INTO tbljob (ID, CODE, NAME) VALUES (9501, 'CT01', 'Nhà xưởng Bình Dương'), "
                        "(9502, 'CT02', 'Cầu Rạch Miễu');"
                        "INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK) VALUES (9501, 'XM-01', "
                        "'Xi măng Đá Vàng', 1, 0), (9502, 'TH-02', 'Thép cuộn Tâm Đạt', 1, 0);"
                        "INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, COMPANY_ID, PERIOD_ID, STATUS_ID, "
                        "SCREENTYPE_ID, NAME, USER_ID) VALUES (9501, 'PX9501', '%1', '%1', 1, %2, 3, 2, 'Xuất cho công trình', %3)")
             .arg(day.toString(Qt::ISODate))
             .arg(CurrentPeriodID)
             .arg(UserDetails.UserID));
    // Cement to both jobs, steel to the bridge, from the goods account (6) to expenses (8).
    Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                        "DEBITACCOUNT_ID, CREDITACCOUNT_ID, JOB_ID) VALUES (95011, 9501, 9501, 1, 10, 95000, 950000, 6, 8, 6, 9501), "
                        "(95012, 9501, 9501, 1, 4, 95000, 380000, 6, 8, 6, 9502), "
                        "(95013, 9501, 9502, 1, 2, 1500000, 3000000, 6, 8, 6, 9502)"));
    const struct
    {
        const char *jobs;
        int lookups;
        QStringList columns;
    } cases[] = {
        {"9501,9502", 0, {"Cầu Rạch Miễu", "Nhà xưởng Bình Dương"}},
        {"", 1, {"Cầu Rạch Miễu", "Nhà xưởng Bình Dương"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.jobs);
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = 104;
        QWidget *form = nullptr;
        main->DoCommand(info, &form);
        auto *dialog = qobject_cast<TfrmReportOptions *>(form);
        ASSERT_NE(dialog, nullptr);
        dialog->FilterForm()->cklStock->SQLLookup()->SetListIDs(QString());
        dialog->FilterForm()->ebtJob->SQLLookup()->SetListIDs(QString::fromLatin1(c.jobs));
        dialog->FilterForm()->QorChoiceDate1->SetBeginDate(day);
        dialog->FilterForm()->QorChoiceDate1->SetEndDate(day);
        int lookups = 0;
        QStringList columns, goods;
        const auto closeLookup = [&](QDialog &lookup) {
            ++lookups;
            lookup.done(0);
        };
        previewFromDialog(
            *dialog, c.lookups ? QStringLiteral("goods-by-job-cross-all.png") : QStringLiteral("goods-by-job-cross.png"),
            [&] {
                for (int k = 0; module->rpt.HasVariable(QStringLiteral("JOB%1").arg(k)); ++k)
                    columns << module->rpt.VariableValue(QStringLiteral("JOB%1").arg(k)).toString();
                dac::DataSet &data = *module->frxDBDataset.DataSet;
                for (data.First(); !data.Eof(); data.Next())
                    goods << data.FieldByName(QStringLiteral("INVENTORY")).AsString() + u' '
                             + data.FieldByName(QStringLiteral("TOTAL")).AsString();
            },
            c.lookups ? std::function<void(QDialog &)>(closeLookup) : std::function<void(QDialog &)>());
        EXPECT_EQ(lookups, c.lookups);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(goods, (QStringList{"Thép cuộn Tâm Đạt 3000000", "Xi măng Đá Vàng 1330000"}));
        main->CloseChildForms();
    }
    Exec(QStringLiteral("DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID = 9501; DELETE FROM tblinvoiceheader WHERE ID = 9501;"
                        "DELETE FROM tblinventory WHERE ID IN (9501, 9502); DELETE FROM tbljob WHERE ID IN (9501, 9502)"));
}

} // namespace
