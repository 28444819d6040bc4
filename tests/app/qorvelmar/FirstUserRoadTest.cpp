// The roads a first user takes on a company made from the template, whose catalogs are empty:
// each starts at a menu command opened as the program opens it, signed in as the sign-in does,
// and goes on through the lists, cards and lookups the user meets.
#include "ProgramFixture.h"
#include "shell/SignInDatabase.h"

#include "app/qorvelmar/QorModuleForms.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorMemo.h"
#include "controls/QorLookupSeams.h"
#include "controls/QorDBGrid2.h"
#include "controls/QorSQLLookup.h"
#include "db/QorSignIn.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardForm.h"
#include "framework/QorCustomCardListForm.h"
#include "platform/dac/DataSet.h"
#include "platform/ui/Clock.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "shell/QorUser.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QAbstractButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace shelltest;

namespace {

constexpr int kSupplierList = 4;
constexpr int kEmployeeList = 27;
constexpr int kGoodsList = 234;
constexpr int kUserList = 110;
const QString kShots = QStringLiteral("/tmp/shots-first");

class FirstUserRoadTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        // Every road starts from the company the template makes, its catalogs empty.
        StartFromBase(QStringLiteral("first_user_road"), [](TQorConnection &) { BringUpForSignIn(); });
        ProgramFixture::SetUp();
        // As at the program's start, the lookups' list launcher has shown no list yet.
        if (auto *lookups = dynamic_cast<TQorCustomCardListForm *>(DefaultCardListLauncher()))
            lookups->Connection = nullptr;
        savedCompany = CurrentCompanyID;
        savedCompanies = UserCompanyIDList;
        // The first start: no company remembered yet when the administrator signs in.
        CurrentCompanyID = 0;
        signInAdministrator();
        workIn(1);
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmCustomCard *>(w))
                w->close();
        CurrentCompanyID = savedCompany;
        UserCompanyIDList = savedCompanies;
        ProgramFixture::TearDown();
    }

    // The company's record read and applied, as the sign-in does once the user is known.
    void workIn(int ACompanyID)
    {
        TLoginRecord record = SessionInfo;
        record[lrCompanyID] = ACompanyID;
        ASSERT_TRUE(ReadCompanyInfo(*cnn, record));
        SessionInfo = record;
        ApplyCompanyInfo(SessionInfo);
    }

    TQorCommandInfo command(int AID)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = AID;
        info.COMMANDTYPE_ID = Scalar(QStringLiteral("SELECT COMMANDTYPE_ID FROM tblcommands WHERE ID = %1").arg(AID)).toInt();
        return info;
    }
    // The list a menu command opens, as the main window opens it.
    TfrmCoreCardList *openList(int ACommand)
    {
        QWidget *form = nullptr;
        main->DoCommand(command(ACommand), &form);
        EXPECT_TRUE(sink.shown().isEmpty()) << sink.shown().value(0).text.toStdString();
        auto *list = qobject_cast<TfrmCoreCardList *>(form);
        EXPECT_NE(list, nullptr) << "command " << ACommand;
        return list;
    }
    // The card the list's New opens beside the list's tab.
    static TfrmCustomCard *newCard(TfrmCoreCardList &AList)
    {
        QSet<QWidget *> before;
        for (QWidget *w : QApplication::topLevelWidgets())
            before.insert(w);
        AList.QorCardButtons1->ClickButton(cbtNew);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *card = qobject_cast<TfrmCustomCard *>(w); card && card->isVisible() && !before.contains(w))
                return card;
        return nullptr;
    }
    // The texts of one column of the list's rows.
    static QStringList column(TfrmCoreCardList &AList, const QString &AField)
    {
        QStringList texts;
        dac::DataSet *rows = AList.ClientDataSet1();
        if (!rows)
            return texts;
        for (rows->First(); !rows->Eof(); rows->Next())
            texts << rows->FieldByName(AField).AsString();
        return texts;
    }

    template <class T> static T *control(QWidget &ACard, const char *AName)
    {
        T *found = ACard.findChild<T *>(QString::fromLatin1(AName));
        EXPECT_NE(found, nullptr) << AName;
        return found;
    }
    static void save(QWidget &ACard)
    {
        auto *card = qobject_cast<TfrmCustomCard *>(&ACard);
        ASSERT_NE(card, nullptr) << ACard.metaObject()->className();
        card->CardRecord()->RecordButton()->click();
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ui::MessageRequest &m : sink.shown())
            texts << m.text;
        return texts;
    }
    void expectScriptDone()
    {
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
        EXPECT_EQ(runner.stepsLeft(), 0);
    }

    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner runnerInUse{runner};

private:
    int savedCompany = 0;
    QString savedCompanies;
};

// A goods item saved from the module's goods list appears in that list at once; the list shows
// the rows of the company the user works in and leaves out another company's, whose turn comes
// when the user works in that one.
TEST_F(FirstUserRoadTest, AGoodsItemSavedFromItsListAppearsThereForItsCompanyOnly)
{
    Exec(QStringLiteral("INSERT INTO tblinventorycat (ID, NAME) VALUES (7701, 'Thép')"));
    Exec(QStringLiteral("INSERT INTO tblcompany (ID, NAME, CODE, CURRENCY_ID, PERIOD_ID, PERIODS) VALUES "
                        "(2, 'Chi nhánh', 'CN2', 1, 1, 12)"));
    Exec(QStringLiteral("INSERT INTO dmhh SET MA_VLSPHH = 'CN000001', TEN = 'Thép của chi nhánh', DVT = 'Cái', "
                        "NHOM = 'Thép', STATUS_ID = 3, COMPANY_ID = 2"));
    TfrmCoreCardList *list = openList(kGoodsList);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(column(*list, QStringLiteral("TEN")).isEmpty());

    TfrmCustomCard *card = newCard(*list);
    ASSERT_NE(card, nullptr);
    control<TQorMemo>(*card, "memTEN")->setPlainText(QStringLiteral("Thép cuộn"));
    control<TQorEdit>(*card, "ebtDVT")->setText(QStringLiteral("Cái"));
    control<TQorEdit>(*card, "ebtNHOM")->setText(QStringLiteral("Thép"));
    save(*card);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COMPANY_ID FROM dmhh WHERE TEN = 'Thép cuộn'")).toInt(), 1);
    EXPECT_EQ(column(*list, QStringLiteral("TEN")), QStringList{QStringLiteral("Thép cuộn")});
    card->close();
    list->resize(900, 400);
    QDir().mkpath(kShots);
    EXPECT_TRUE(list->grab().save(kShots + QStringLiteral("/goods-list-after-save.png")));
    main->CloseChildForms();

    workIn(2);
    TfrmCoreCardList *other = openList(kGoodsList);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(column(*other, QStringLiteral("TEN")), QStringList{QStringLiteral("Thép của chi nhánh")});
}

// With no supplier type yet, the supplier card's type lookup opens the list of types, whose New
// makes one; chosen there, it fills the supplier's type, and the supplier is saved with it.
TEST_F(FirstUserRoadTest, TheTypeListOpenedFromASuppliersLookupMakesTheFirstType)
{
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsuppliercat")).toInt(), 0) << "the template's empty catalog";
    TfrmCoreCardList *list = openList(kSupplierList);
    ASSERT_NE(list, nullptr);
    TfrmCustomCard *supplier = newCard(*list);
    ASSERT_NE(supplier, nullptr);
    QStringList listed;
    runner.then([&](QDialog &ATypes) {
        auto *types = qobject_cast<TfrmCoreCardList *>(&ATypes);
        ASSERT_NE(types, nullptr) << ATypes.metaObject()->className();
        types->QorCardButtons1->ClickButton(cbtNew);
        listed = column(*types, QStringLiteral("NAME"));
        types->QorCardRecord1->RecordButton()->click();
    });
    runner.then([&](QDialog &AType) {
        control<TQorEdit>(AType, "edtNAME")->setText(QStringLiteral("Nhà cung cấp thép"));
        save(AType);
        AType.reject();
    });
    control<TQorEdit>(*supplier, "edtCompany")->setText(QStringLiteral("Công ty Thép Việt"));
    // A type typed that names no card opens the list of types as the user leaves the field.
    TQorEdit *type = control<TQorEdit>(*supplier, "ebtCat");
    type->setText(QStringLiteral("Nhà cung cấp thép"));
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(type, &leave);
    expectScriptDone();
    EXPECT_EQ(listed, QStringList{QStringLiteral("Nhà cung cấp thép")});
    EXPECT_EQ(type->text(), QStringLiteral("Nhà cung cấp thép"));
    EXPECT_GT(type->SQLLookup()->ID(), 0);
    save(*supplier);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT t.NAME FROM tblsupplier s INNER JOIN tblsuppliercat t ON t.ID = s.SUPPLIERCAT_ID "
                                    "WHERE s.NAME = 'Công ty Thép Việt'"))
                  .toString(),
              QStringLiteral("Nhà cung cấp thép"));
    // The next supplier opened from the list starts without the saved one's type.
    supplier->close();
    TfrmCustomCard *next = newCard(*list);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(control<TQorEdit>(*next, "ebtCat")->text(), QString());
    EXPECT_EQ(control<TQorEdit>(*next, "ebtCat")->SQLLookup()->ID(), 0);
}

// A required lookup whose text names no card refuses the save with its caption, and nothing is
// written: a supplier whose typed type does not exist, an employee without a department. The
// next new card starts without the refused card's lookup texts.
TEST_F(FirstUserRoadTest, ARequiredLookupThatNamesNoCardRefusesTheSave)
{
    struct Case
    {
        int List;
        const char *NameEdit;
        const char *Name;
        const char *Typed;
        const char *Caption;
        const char *Table;
    };
    const Case cases[] = {
        {kSupplierList, "edtCompany", "Công ty Gỗ Nam", "Loại chưa có", "Loại Người bán(*):", "tblsupplier"},
        {kEmployeeList, "edtName", "Bình", "", "Bộ phận(*):", "tblemployee"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Table);
        sink.clear();
        TfrmCoreCardList *list = openList(c.List);
        ASSERT_NE(list, nullptr);
        TfrmCustomCard *card = newCard(*list);
        ASSERT_NE(card, nullptr);
        if (c.List == kEmployeeList)
            control<TQorEdit>(*card, "edtLASTNAME")->setText(QStringLiteral("Trần"));
        control<TQorEdit>(*card, c.NameEdit)->setText(QString::fromUtf8(c.Name));
        control<TQorEdit>(*card, "ebtCat")->setText(QString::fromUtf8(c.Typed));
        save(*card);
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại \"%1\".")
                                                .arg(QString::fromUtf8(c.Caption))});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NAME = '%2'")
                             .arg(QString::fromLatin1(c.Table), QString::fromUtf8(c.Name)))
                      .toInt(),
                  0);
        // The refused card still holds what was typed: closing it asks, and No leaves it unsaved
        // (Yes would try the same refused save again and keep the card open).
        sink.answer(7);   // No
        const QPointer<TfrmCustomCard> closing(card);
        card->close();
        EXPECT_TRUE(closing.isNull() || !closing->isVisible());
        main->CloseChildForms();
    }
}

// A new user gets his required employee from the user card: the drop-down finds him by typing,
// and the employee list, opened from the lookup, shows him and the pick fills the field.
TEST_F(FirstUserRoadTest, ANewUserGetsHisEmployeeFromTheLookup)
{
    Exec(QStringLiteral("INSERT INTO tblemployee (ID, CODE, LASTNAME, NAME, COMPANY_ID, INACTIVE) VALUES "
                        "(7501, 'NV000001', 'Nguyễn Văn', 'An', 1, 0)"));
    ui::ManualClock clock;
    ui::ScopedClock clockInUse{clock};
    TfrmCoreCardList *list = openList(kUserList);
    ASSERT_NE(list, nullptr);
    auto *user = dynamic_cast<TfrmUser *>(newCard(*list));
    ASSERT_NE(user, nullptr);
    TQorSQLLookup &employees = *user->ebtEMPLOYEE_ID->SQLLookup();
    employees.DoActive(true);
    EXPECT_EQ(employees.Items()->Count(), 1);
    {
        // The start of his name typed into the field finds him and completes it; leaving the
        // field chooses him.
        QApplication::setActiveWindow(user);
        user->ebtEMPLOYEE_ID->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(user->ebtEMPLOYEE_ID, QStringLiteral("Nguy"));
        for (int i = 0; i < 700; ++i) {
            clock.advance(1);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(user->ebtEMPLOYEE_ID->text(), QStringLiteral("Nguyễn Văn An"));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(user->ebtEMPLOYEE_ID, &leave);
        expectScriptDone();
        EXPECT_EQ(employees.ID(), 7501);
        user->ebtEMPLOYEE_ID->clear();
        QApplication::sendEvent(user->ebtEMPLOYEE_ID, &leave);
        EXPECT_EQ(employees.ID(), 0);
    }

    // The employees' list, when it opens, finds him and picks him with its own button.
    const auto pickHim = [&] {
        runner.then([&](QDialog &AEmployees) {
            auto *rows = qobject_cast<TfrmCoreCardList *>(&AEmployees);
            ASSERT_NE(rows, nullptr) << AEmployees.metaObject()->className();
            ASSERT_TRUE(rows->FindRecord(7501));
            rows->QorCardRecord1->RecordButton()->click();
        });
    };
    pickHim();
    user->ebtEMPLOYEE_ID->Button()->click();
    expectScriptDone();
    EXPECT_EQ(user->ebtEMPLOYEE_ID->text(), QStringLiteral("Nguyễn Văn An"));
    EXPECT_EQ(employees.ID(), 7501);
    // Leaving the field keeps the pick. Emptied, then his name typed and left, the list opens
    // on what was typed, shows him, and the pick fills the field again.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(user->ebtEMPLOYEE_ID, &leave);
    EXPECT_EQ(employees.ID(), 7501);
    user->ebtEMPLOYEE_ID->clear();
    QApplication::sendEvent(user->ebtEMPLOYEE_ID, &leave);
    EXPECT_EQ(employees.ID(), 0);
    pickHim();
    user->ebtEMPLOYEE_ID->setText(QStringLiteral("Nguyễn Văn"));
    QApplication::sendEvent(user->ebtEMPLOYEE_ID, &leave);
    expectScriptDone();
    EXPECT_EQ(employees.ID(), 7501);
    EXPECT_EQ(user->ebtEMPLOYEE_ID->text(), QStringLiteral("Nguyễn Văn An"));
    user->edtNAME->setText(QStringLiteral("an.nguyen"));
    user->edtPASSWORD->setText(QStringLiteral("Mật khẩu 1"));
    user->edtReenterPass->setText(QStringLiteral("Mật khẩu 1"));
    user->SetGroups({{27, QStringLiteral("Nhân viên")}});
    QDir().mkpath(kShots);
    EXPECT_TRUE(user->grab().save(kShots + QStringLiteral("/user-card-employee.png")));
    save(*user);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT EMPLOYEE_ID FROM tbluser WHERE NAME = 'an.nguyen'")).toInt(), 7501);

    // The user list heads each of its columns whole, the first one too.
    user->close();
    QFont bold = list->grd->font();
    bold.setBold(true);
    const QFontMetrics header(bold);
    int headed = 0;
    for (int c = 0; c < list->grd->ColCount(); ++c) {
        const QString caption = list->grd->Cells(c, 0);
        if (caption.isEmpty() || list->grd->ColWidth(c) == 0)
            continue;
        ++headed;
        EXPECT_GE(list->grd->ColWidth(c), header.horizontalAdvance(caption)) << caption.toStdString();
    }
    EXPECT_GE(headed, 1);
    list->resize(1000, 300);
    EXPECT_TRUE(list->grab().save(kShots + QStringLiteral("/user-list.png")));
}

} // namespace

namespace {

// A card that the list's "Tạo mới" opens never reaches past the screen's free area: on a small
// screen (the test platform's 800 × 600; the supplier card is designed 920 lines tall, the goods
// card 750) its Lưu and Đóng stay where the user can click them.
TEST_F(FirstUserRoadTest, ACardOpenedFromItsListFitsTheScreenWithItsButtonsInReach)
{
    for (int command : {kSupplierList, kGoodsList}) {
        SCOPED_TRACE(::testing::Message() << "command " << command);
        TfrmCoreCardList *list = openList(command);
        ASSERT_NE(list, nullptr);
        QSet<QWidget *> before;
        for (QWidget *w : QApplication::topLevelWidgets())
            before.insert(w);
        QTest::mouseClick(list->QorCardButtons1->Button(cbtNew), Qt::LeftButton);
        TfrmCustomCard *card = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<TfrmCustomCard *>(w); c && c->isVisible() && !before.contains(w))
                card = c;
        ASSERT_NE(card, nullptr);
        const QRect room = card->screen()->availableGeometry();
        EXPECT_TRUE(room.contains(card->frameGeometry()))
            << card->frameGeometry().width() << " × " << card->frameGeometry().height() << " at " << card->x() << "," << card->y() << " min " << card->minimumWidth();
        for (QAbstractButton *button : {static_cast<QAbstractButton *>(card->CardRecord()->RecordButton()),
                                        static_cast<QAbstractButton *>(card->CardRecord()->CloseButton())}) {
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_TRUE(button->isVisible() && room.contains(onScreen)) << button->text().toStdString();
        }
        card->close();
    }
}

// The supplier list, opened from its menu command, heads each of its columns with a caption: who
// made the card reads "NGƯỜI TẠO", not the field's name.
TEST_F(FirstUserRoadTest, ThePartnerListHeadsItsColumnsWithCaptions)
{
    TfrmCoreCardList *list = openList(kSupplierList);
    ASSERT_NE(list, nullptr);
    QStringList headings;
    for (int c = 0; c < list->grd->ColCount(); ++c)
        if (list->grd->ColWidth(c) > 0)
            headings << list->grd->Cells(c, 0);
    EXPECT_FALSE(headings.contains(QStringLiteral("USER_NAME"))) << headings.join(u',').toStdString();
    EXPECT_TRUE(headings.contains(QStringLiteral("NGƯỜI TẠO"))) << headings.join(u',').toStdString();
}

} // namespace
