// The stock-receipt list as the program opens it from its menu on the template company, with
// vouchers of each approval status, photographed for a person to look at.
#include "shell/CommandWalkFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "sales/QorTransList.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"

#include <QApplication>
#include <QDir>

using namespace shelltest;

namespace {

// Registers the forms and then photographs the list with four vouchers, one for each status from 1
// to 4.
class VoucherListScreenshotTest : public CommandWalkFixture
{
public:
    static void SetUpTestSuite()
    {
        // The forms are registered before the base suite setup. This function hides the base one
        // of the same name, so that has to be called explicitly.
        RegisterProgramForms();
        RegisterModuleForms();
        CommandWalkFixture::SetUpTestSuite();
    }
};

TEST_F(VoucherListScreenshotTest, TheStockReceiptListShowsItsStatusesInColour)
{
    signInAdministrator();
    CurrentCompanyID = 1;
    CurrentPeriodID = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblperiod WHERE COMPANY_ID = 1")).toInt();
    const QDate start = Scalar(QStringLiteral("SELECT DATE(`DATE`) FROM tblperiod WHERE ID = %1").arg(CurrentPeriodID)).toDate();
    ASSERT_TRUE(start.isValid());
    SessionInfo[lrPeriodStart] = start;
    // The period covers one year inclusive: a start on 1 January gives an end on 31 December.
    SessionInfo[lrPeriodEnd] = start.addYears(1).addDays(-1);
    SessionInfo[lrApproveTrans] = 1;
    // Every existing voucher is removed, so that the row count of 4 below depends on the inserted
    // ones alone.
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader"));
    const char *names[] = {"Nhập hàng đầu tháng", "Nhập bổ sung kho Tân Bình", "Nhập hàng khuyến mãi",
                           "Nhập trả lại từ đại lý"};
    // The loop index drives every varying field: i = 2 gives ID 3, code NK003, a date five days
    // after the start, an amount of 3750000 and status 3.
    for (int i = 0; i < 4; ++i)
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, TRANSTYPE_ID, COMPANY_ID,"
                            " PERIOD_ID, USER_ID, ITEMSAMOUNT, ORTHEREXPENSES, TAXAMOUNT, STATUS_ID, NAME, S_P_PERSON,"
                            " OBJECTNAME, REF_BILL_TEXT, MODIFYTIME) VALUES (%1, 'NK00%1', '%2', '%2', 1, 1, %3, %4,"
                            " %5, 0, 0, %6, '%7', '', 'Công ty Hòa Phát', 'PGH-%1', NOW())")
                 .arg(i + 1)
                 .arg(start.addDays(3 + i).toString(Qt::ISODate))
                 .arg(CurrentPeriodID)
                 .arg(UserDetails.UserID)
                 .arg(1250000 * (i + 1))
                 .arg(i + 1)
                 .arg(QString::fromUtf8(names[i])));
    TQorCommandInfo info;
    // The command is taken from the real menu entries. Without a match, the assertion below stops
    // the test.
    for (const TQorCommandInfo &c : menuCommands())
        if (c.COMMAND_ID == 48)
            info = c;
    ASSERT_EQ(info.COMMAND_ID, 48);
    QWidget *opened = nullptr;
    main->DoCommand(info, &opened);
    auto *list = qobject_cast<TfrmTransList *>(opened);
    ASSERT_NE(list, nullptr) << (opened ? opened->metaObject()->className() : "nothing");
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
    list->FilterBar->ChoiceDate()->SetBeginDate(start);
    // Days 0 to 30 take in the vouchers, which lie on days 3 to 6.
    list->FilterBar->ChoiceDate()->SetEndDate(start.addDays(30));
    list->DoFilter();
    EXPECT_EQ(list->grd->DataRowCount(), 4);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("NHẬP KHO - MUA"));
    main->resize(1280, 640);
    main->show();
    // Showing the window and handling its events lets it lay out and paint before the grab.
    QApplication::processEvents();
    // QPixmap::save does not create folders, so this one has to exist first.
    QDir().mkpath(QStringLiteral("/tmp/shots-vlist"));
    EXPECT_TRUE(main->grab().save(QStringLiteral("/tmp/shots-vlist/voucher-list-48.png")));
    main->CloseChildForms();
}

} // namespace
