// The program as shipped chooses the working company, period and shift in the catalog's own list:
// a clerk whose group may view the periods but neither the companies nor the shifts still
// chooses all three, a search text narrows the rows, and a cancel chooses nothing.
#include "shell/KeyTyping.h"
#include "shell/LoginFixture.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCustomCardList.h"
#include "controls/QorFilterBar.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorCoreCardList.h"
#include "shell/QorUser.h"
#include "db/QorDBUtils.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorCardChooser.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorConnectToServer.h"
#include "shell/QorDataMod.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace shelltest;

namespace {

// Group 95 works in companies 2 and 3 and may view only the periods (command 121).
class CardChooserRoadTest : public LoginFixture
{
public:
    static void SetUpTestSuite()
    {
        RegisterProgramForms();
        RegisterModuleForms();
        LoginFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblcompany (ID, NAME, CODE, CURRENCY_ID, PERIOD_ID) VALUES"
            " (2, 'Chi nhánh Đà Nẵng', 'DN', 1, 1), (3, 'Chi nhánh Huế', 'HUE', 1, 1);"
            "INSERT INTO tblgroup (ID, NAME, INACTIVE) VALUES (95, 'Nhóm bán hàng', 0);"
            "INSERT INTO tbluser (ID, NAME, PASSWORD, INACTIVE) VALUES (50, 'ke-toan', 'mk-ke-toan', 0);"
            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (50, 95);"
            "INSERT INTO tblstock (ID, NAME, CODE) VALUES (60, 'Kho Đà Nẵng', 'K60');"
            "INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID) VALUES ('tblgroup', 95, 2), ('tblgroup', 95, 3);"
            "INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', 60, 95);"
            "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES (95, 121, 1, 1);"
            "INSERT INTO tblperiod (ID, NAME, CODE, `DATE`, MONTHS, ISLOCKED) VALUES"
            " (2, 'Năm 2026', '2026', '2026-01-01', 12, 0);"
            "DELETE FROM tblshift;"
            "INSERT INTO tblshift (ID, NAME, STARTHOUR, ENDHOUR) VALUES"
            " (4, 'Ca sáng', '06:00:00', '13:59:59'), (5, 'Ca chiều', '14:00:00', '21:59:59')"));
    }

    static void TearDownTestSuite()
    {
        SetCardChooser({});
        LoginFixture::TearDownTestSuite();
    }

protected:
    void TearDown() override
    {
        LoginFixture::TearDown();
        UserGroupIDList.clear();
        UserCompanyIDList.clear();
        UserStockIDList.clear();
    }

    // What a chooser showed before the user acted in it.
    struct Seen
    {
        QString title;
        int rows = -1;
        QString searchText;
        QString rowFound; // the current row's NAME when the user chooses
        QString editRefusal;
    };

    // Types ASearch (when given) into the list's search box and presses Enter, then chooses the
    // current row. With ATryEdit, asks for the current row's card first.
    std::function<void(QDialog &)> choose(Seen &ASeen, const QString &ASearch, bool ATryEdit = false)
    {
        return [this, &ASeen, ASearch, ATryEdit](QDialog &dialog) {
            auto &list = dynamic_cast<TfrmCustomCardList &>(dialog);
            ASeen.title = list.windowTitle();
            ASeen.searchText = list.FilterBar->SearchText();
            ASeen.rows = list.grd->DataRowCount();
            if (ATryEdit) {
                sink.clear();
                list.QorCardButtons1->ClickButton(cbtEdit);
                ASeen.editRefusal = sink.shown().isEmpty() ? QString() : sink.last().text;
            }
            if (!ASearch.isEmpty()) {
                list.FilterBar->SearchEdit()->clear();
                typeText(list.FilterBar->SearchEdit(), ASearch);
                QTest::keyClick(list.FilterBar->SearchEdit(), Qt::Key_Return);
            }
            ASeen.rowFound = list.grd->Cells(list.grd->ColOfField(QStringLiteral("NAME")), list.grd->Row());
            // The list as the user sees it before choosing, when pictures are asked for.
            const QString folder = qEnvironmentVariable("QOR_SHOT_DIR");
            if (!folder.isEmpty() && QDir().mkpath(folder)) {
                QCoreApplication::processEvents();
                list.grab().save(QDir(folder).filePath(QStringLiteral("chooser-%1.png").arg(++pictures)));
            }
            list.QorCardRecord1->RecordButton()->click();
        };
    }

    int pictures = 0;

    void fillLogin(QDialog &dialog) const
    {
        auto &form = static_cast<TfrmConnectToServer &>(dialog);
        form.edtUser->setText(QStringLiteral("ke-toan"));
        form.edtPass->setText(QStringLiteral("mk-ke-toan"));
        form.cmdConnect->click();
    }
};

} // namespace

TEST_F(CardChooserRoadTest, AClerkChoosesHisCompanyPeriodAndShiftInTheCatalogLists)
{
    Seen company, period, shift;
    struct
    {
        int company = 0, period = 0, shift = 0;
        QString companyName, shiftName;
        bool shiftChosen = false;
    } after;
    ui::ScriptedModalRunner runner;
    runner.then([this](QDialog &dialog) { fillLogin(dialog); })
        .then(choose(company, QStringLiteral("huế"), true))
        .then(choose(period, QStringLiteral("2026")))
        .then(choose(shift, QString()));
    ui::ScopedModalRunner inUse(runner);
    const TQorStartupOptions o = startOptions([&after](TfrmMain &main) {
        after.company = CurrentCompanyID;
        after.companyName = SessionInfo[lrCompanyName].toString();
        main.StatusPanelClick(2);
        after.period = Scalar(QStringLiteral("SELECT PERIOD_ID FROM tblcompany WHERE ID = 3")).toInt();
        // The shift box's "<<QUẢN LÝ CA>>" item opens the chooser with the session's shift as search text.
        SessionInfo[lrShiftName] = QStringLiteral("Ca chiều");
        after.shiftChosen = ChooseShift(*DataMod->cnn, &main);
        after.shift = SessionInfo[lrShiftID].toInt();
        after.shiftName = SessionInfo[lrShiftName].toString();
    });
    EXPECT_EQ(RunQorvelmar(o), 0);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(company.title, QStringLiteral("CHỌN CHI NHÁNH/CÔNG TY ĐỂ LÀM VIỆC"));
    EXPECT_EQ(company.rows, 2) << "his group's two companies, not company 1";
    EXPECT_EQ(company.rowFound, QStringLiteral("Chi nhánh Huế"));
    // He may choose a company but not open its card: his group has no right on the companies.
    EXPECT_TRUE(company.editRefusal.startsWith(QStringLiteral("Quyền của bạn không được thực hiện chức năng này.")))
        << company.editRefusal.toStdString();
    EXPECT_EQ(after.company, 3);
    EXPECT_EQ(after.companyName, QStringLiteral("Chi nhánh Huế"));
    EXPECT_EQ(TIniFile(settingsPath).ReadString(QStringLiteral("LOGIN"), QStringLiteral("COMPANY_ID"), QString()),
              QStringLiteral("3"));

    EXPECT_EQ(period.title, QStringLiteral("CHỌN KỲ LÀM VIỆC"));
    EXPECT_EQ(period.rowFound, QStringLiteral("Năm 2026"));
    EXPECT_EQ(after.period, 2);

    EXPECT_EQ(shift.searchText, QStringLiteral("Ca chiều"));
    EXPECT_EQ(shift.rowFound, QStringLiteral("Ca chiều"));
    EXPECT_TRUE(after.shiftChosen);
    EXPECT_EQ(after.shift, 5);
    EXPECT_EQ(after.shiftName, QStringLiteral("Ca chiều"));
    Exec(QStringLiteral("UPDATE tblcompany SET PERIOD_ID = 1"));
}

TEST_F(CardChooserRoadTest, ACancelledCompanyListEndsTheSignInAndRemembersNoCompany)
{
    startDataMod();
    QString title;
    ui::ScriptedModalRunner runner;
    runner.then([this](QDialog &dialog) { fillLogin(dialog); }).then([&title](QDialog &dialog) {
        auto &list = dynamic_cast<TfrmCustomCardList &>(dialog);
        title = list.windowTitle();
        list.QorCardRecord1->CloseButton()->click();
    });
    ui::ScopedModalRunner inUse(runner);
    TfrmMain main;
    EXPECT_FALSE(main.DoLogin());
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(title, QStringLiteral("CHỌN CHI NHÁNH/CÔNG TY ĐỂ LÀM VIỆC"));
    ASSERT_FALSE(sink.shown().isEmpty());
    EXPECT_EQ(sink.last().text, QStringLiteral("Hệ thống yêu cầu phải chọn một công ty/đơn vị để làm việc."));
    EXPECT_EQ(CurrentCompanyID, 0);
    EXPECT_EQ(TIniFile(settingsPath).ReadString(QStringLiteral("LOGIN"), QStringLiteral("COMPANY_ID"), QStringLiteral("-")),
              QStringLiteral("-"));
}

// At the very first start no company is remembered: the administrator chooses it in the list, and
// the lists that keep to the user's companies follow that choice. A new user's card then finds
// the company's employee (before, the user's companies stayed "0" and the drop-down found none).
TEST_F(CardChooserRoadTest, AtTheFirstStartANewUsersCardFindsTheChosenCompanysEmployee)
{
    Exec(QStringLiteral("INSERT INTO tblemployee (ID, CODE, LASTNAME, NAME, COMPANY_ID, INACTIVE) VALUES"
                        " (7601, 'NV7601', 'Trần Thị', 'Bình', 1, 0)"));
    const QString firstCompany = Scalar(QStringLiteral("SELECT NAME FROM tblcompany WHERE ID = 1")).toString();
    Seen company;
    int employeesFound = -1, companyChosen = 0;
    ui::ScriptedModalRunner runner;
    runner
        .then([](QDialog &dialog) {
            auto &form = static_cast<TfrmConnectToServer &>(dialog);
            form.edtUser->setText(QStringLiteral("admin"));
            form.edtPass->clear();
            form.cmdConnect->click();
        })
        .then(choose(company, firstCompany));
    ui::ScopedModalRunner inUse(runner);
    const TQorStartupOptions o = startOptions([&](TfrmMain &main) {
        companyChosen = CurrentCompanyID;
        // The users' list from its menu command, then its New.
        TQorCommandInfo users;
        users.ID = users.COMMAND_ID = 110;
        users.COMMANDTYPE_ID = Scalar(QStringLiteral("SELECT COMMANDTYPE_ID FROM tblcommands WHERE ID = 110")).toInt();
        QWidget *form = nullptr;
        main.DoCommand(users, &form);
        auto *list = qobject_cast<TfrmCoreCardList *>(form);
        if (!list)
            return;
        list->QorCardButtons1->ClickButton(cbtNew);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *card = qobject_cast<TfrmUser *>(w); card && card->isVisible()) {
                TQorSQLLookup &employees = *card->ebtEMPLOYEE_ID->SQLLookup();
                employees.DoActive(true);
                employeesFound = employees.Items()->Count();
                card->close();
            }
    });
    EXPECT_EQ(RunQorvelmar(o), 0);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(company.rowFound, firstCompany);
    EXPECT_EQ(companyChosen, 1);
    EXPECT_EQ(employeesFound, 1) << "the employee of the chosen company";
}
