// The clerk `lan` of store 6 beside his colleagues' group "Thu ngân kho 2", which holds exactly his
// command rights but store 9731, and its user `binh`: no road of the user and group cards and
// lists lets him act on a user or group that reaches a store, a company or a right he lacks, nor
// hand one out; his check lists and the store list offer only his own. Each refusal is checked
// with its message and with every table as it was; his own reach stays open to him.
#include "ClerkFixture.h"

#include "controls/QorCatalogSql.h"
#include "controls/QorCheckBox.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorMemo.h"
#include "framework/QorCoreCardList.h"
#include "platform/dac/DataSet.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorAccessLists.h"
#include "shell/QorCustomCardDetailsRights.h"
#include "shell/QorUserReach.h"

#include <QTreeWidget>

using namespace shelltest;

namespace {

using ClerkSidewaysTest = ClerkFixture;

const QString kColleagues = QStringLiteral("nhóm \"Thu ngân kho 2\" có kho \"Kho Thủ Đức\" mà bạn không có");
const QString kChiefsHold =
    QStringLiteral("nhóm \"Kế toán trưởng\" có quyền \"MENU\" ở lệnh \"Thiết lập tham số hệ thống\" (155) mà bạn không có");

QList<int> idsOf(TQorConnection &AConnection, const QString &ASql)
{
    QList<int> out;
    const auto rows = ExecuteOrRaise(AConnection, ASql);
    for (rows->First(); !rows->Eof(); rows->Next())
        out << rows->Fields(0).AsInteger();
    return out;
}

// binh's card: a password typed and saved, or binh switched off, is refused; so is a copy of his
// card, which would be a new user in his group, and his group picked into a new user's card.
TEST_F(ClerkSidewaysTest, AColleagueOfAnotherStoreIsNeitherEditedNorCopied)
{
    const QString refusal = QStringLiteral("Bạn không được sửa người truy cập này: người này thuộc ") + kColleagues + u'.';
    const QString into = QStringLiteral("Bạn không được đưa người truy cập vào ") + kColleagues + u'.';
    const std::function<void(TfrmUser &)> edits[] = {
        [](TfrmUser &AUser) {
            AUser.edtPASSWORD->setText(QStringLiteral("lan-biết-mật-khẩu"));
            AUser.edtReenterPass->setText(QStringLiteral("lan-biết-mật-khẩu"));
        },
        [](TfrmUser &AUser) { AUser.chbINACTIVE->setChecked(true); },
    };
    for (const auto &edit : edits) {
        sink.clear();
        TfrmUser &binh = openUser(kBinh);
        edit(binh);
        binh.DoDirty(nullptr, true);
        save();
        EXPECT_EQ(lastText(), refusal);
        EXPECT_EQ(tables(), before) << "nothing written";
    }

    sink.clear();
    TfrmUser &copied = openUser(kBinh);
    copy(copied);
    ASSERT_FALSE(copied.IsEdit());
    fillNewUser(copied, QStringLiteral("lan2"));
    save();
    EXPECT_EQ(lastText(), into);
    EXPECT_EQ(tables(), before);

    sink.clear();
    TfrmUser &fresh = openUser();
    fillNewUser(fresh, QStringLiteral("lan3"));
    fresh.SetGroups({{kCashiers, QStringLiteral("Thu ngân kho 1")}, {kCashiers2, QStringLiteral("Thu ngân kho 2")}});
    save();
    EXPECT_EQ(lastText(), into);
    EXPECT_EQ(tables(), before);
}

// The user list and the group list: binh and his group are not the clerk's to delete, nor are they
// from their cards.
TEST_F(ClerkSidewaysTest, NeitherListNorCardDeletesAUserOrGroupBeyondTheClerk)
{
    // He may delete users and groups, and so may his colleagues.
    Exec(QStringLiteral("UPDATE tblgroupfunction SET `DELETE` = 1 WHERE GROUP_ID IN (%1, %2) AND COMMAND_ID IN (%3, %4)")
             .arg(kCashiers)
             .arg(kCashiers2)
             .arg(kUserCommand)
             .arg(kGroupCommand));
    ASSERT_EQ(GetLoginUser(*cnn, QStringLiteral("lan"), kPassword, UserDetails), lrSignedIn);
    before = tables();
    const auto listDelete = [&](TfrmAccessList &AList, int ACommand, int AID) {
        TQorCardDetails details;
        details.Tag = ACommand;
        details.CommandInfo.COMMAND_ID = ACommand;
        details.RightDetails.VIEW = details.RightDetails.DELETE = details.RightDetails.EDIT = true;
        details.RightDetails.HasQuery = details.RightDetails.HasQueryCmdRights = true;
        AList.construct(nullptr, details, cnn.get());
        ASSERT_TRUE(AList.FindRecord(AID));
        bool isDefault = true;
        bool deleted = false;
        AList.DoDeleteCommand(nullptr, isDefault, deleted);
        EXPECT_FALSE(deleted);
    };
    const auto cardDelete = [&](TfrmCustomCard &ACard) {
        ACard.CardDetails().RightDetails.DELETE = true;
        bool isDefault = true;
        bool deleted = false;
        ACard.TranCard()->OnDelete(nullptr, isDefault, deleted);
        EXPECT_FALSE(deleted);
    };
    const QString user = QStringLiteral("Bạn không được xóa người truy cập \"binh\": người này thuộc ") + kColleagues + u'.';
    const QString group = QStringLiteral("Bạn không được xóa ") + kColleagues + u'.';
    {
        TfrmListUsers users;
        listDelete(users, kUserCommand, kBinh);
        EXPECT_EQ(lastText(), user);
    }
    {
        sink.clear();
        TfrmGroupAndRights groups;
        listDelete(groups, kGroupCommand, kCashiers2);
        EXPECT_EQ(lastText(), group);
    }
    sink.clear();
    cardDelete(openUser(kBinh));
    EXPECT_EQ(lastText(), user);
    sink.clear();
    cardDelete(openGroup(kCashiers2));
    EXPECT_EQ(lastText(), group);
    sink.clear();
    cardDelete(openGroup(kChiefs));
    EXPECT_EQ(lastText(), QStringLiteral("Bạn không được xóa ") + kChiefsHold + u'.');
    EXPECT_EQ(tables(), before);
}

// A group that reaches more than the clerk is not his to rename, switch off or strip: the chief
// accountant's (a right) and his colleagues' (a store).
TEST_F(ClerkSidewaysTest, AGroupThatHoldsMoreIsNotRenamedSwitchedOffOrStripped)
{
    const std::function<void(TfrmGroup &)> edits[] = {
        [](TfrmGroup &AGroup) { AGroup.edtNAME->setText(QStringLiteral("Thu ngân kho 1 (cũ)")); },
        [](TfrmGroup &AGroup) { AGroup.chbINACTIVE->setChecked(true); },
        [](TfrmGroup &AGroup) {
            QTreeWidgetItem *settings = AGroup.CommandItem(kSettings);
            ASSERT_NE(settings, nullptr);
            for (int k = 0; k < RightKindCount; ++k)
                settings->setCheckState(TfrmGroup::colFirstRight + k, Qt::Unchecked);
        },
    };
    for (const auto &[group, holds] : {std::pair{kChiefs, kChiefsHold}, std::pair{kCashiers2, kColleagues}}) {
        for (const auto &edit : edits) {
            if (group == kCashiers2 && &edit == &edits[2])
                continue; // it holds no settings right
            sink.clear();
            TfrmGroup &card = openGroup(group);
            edit(card);
            card.DoDirty(nullptr, true);
            save();
            EXPECT_EQ(lastText(), QStringLiteral("Bạn không được sửa ") + holds + u'.');
            EXPECT_EQ(tables(), before);
        }
    }
}

// His own group copied: the store check list offers his store alone and the company page's pick
// list his company alone. A store or a company beyond him forced into the copy is refused at the
// save; the copy with his own store and company is saved with those and no other.
TEST_F(ClerkSidewaysTest, AGroupIsGivenOnlyTheClerksStoresAndCompanies)
{
    const auto copyOwn = [&]() -> TfrmGroup & {
        TfrmGroup &own = openGroup(kCashiers);
        copy(own);
        own.edtNAME->setText(QStringLiteral("Thu ngân ca 2"));
        own.DoDirty(nullptr, true);
        return own;
    };
    TfrmGroup &offered = copyOwn();
    QList<int> stores;
    for (int i = 0; i < offered.chlStock->Count(); ++i)
        if (const TQorCardDetails *store = offered.chlStock->SQLLookup()->Items()->Record(i); store && store->ID > 0)
            stores << int(store->ID);
    EXPECT_EQ(stores, QList<int>{6});
    {
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        runner.then([&](QDialog &AList) {
            auto *rows = qobject_cast<TfrmCoreCardList *>(&AList);
            ASSERT_NE(rows, nullptr) << AList.metaObject()->className();
            EXPECT_TRUE(rows->FindRecord(1));
            EXPECT_FALSE(rows->FindRecord(kHue));
            AList.reject();
        });
        offered.FComapnyRights->cmdAddClick();
        EXPECT_EQ(runner.stepsLeft(), 0);
    }

    // A check list filled as an administrator's is (the card opened while he was one), store 9731
    // ticked.
    sink.clear();
    UserDetails.IsAdmin = true;
    TfrmGroup &forcedStore = copyOwn();
    UserDetails.IsAdmin = false;
    forcedStore.chlStock->SQLLookup()->SetListIDs(QStringLiteral("6,%1").arg(kOtherStore));
    forcedStore.chlStock->SetIsDirty(true);
    save();
    EXPECT_EQ(lastText(), QStringLiteral("Bạn không được giao cho nhóm kho \"Kho Thủ Đức\" mà bạn không có. Hãy bỏ chọn kho này "
                                         "rồi lưu lại."));
    EXPECT_EQ(tables(), before);

    sink.clear();
    TfrmGroup &forcedCompany = copyOwn();
    forcedCompany.FComapnyRights->AddCard(kHue, QStringLiteral("Chi nhánh Huế"));
    save();
    EXPECT_EQ(lastText(), QStringLiteral("Bạn không được giao cho nhóm công ty \"Chi nhánh Huế\" mà bạn không có. Hãy gỡ công ty "
                                         "này rồi lưu lại."));
    EXPECT_EQ(tables(), before);

    sink.clear();
    copyOwn();
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << lastText().toStdString();
    const int made = Scalar(QStringLiteral("SELECT ID FROM tblgroup WHERE NAME = 'Thu ngân ca 2'")).toInt();
    ASSERT_GT(made, 0);
    EXPECT_EQ(idsOf(*cnn, QStringLiteral("SELECT CARD_ID FROM tblcardcard WHERE TABLENAME = 'tblstock' AND GROUP_ID = %1").arg(made)),
              QList<int>{6});
    EXPECT_EQ(idsOf(*cnn, QStringLiteral("SELECT COMPANY_ID FROM tblcardcard WHERE TABLENAME = 'tblgroup' AND CARD_ID = %1").arg(made)),
              QList<int>{1});
}

// His own reach: a user of his own group and store is made, then given a new password and a note.
TEST_F(ClerkSidewaysTest, AUserOfTheClerksOwnGroupIsMadeAndEdited)
{
    TfrmUser &fresh = openUser();
    fillNewUser(fresh, QStringLiteral("thu-ngan-moi"));
    fresh.SetGroups({{kCashiers, QStringLiteral("Thu ngân kho 1")}});
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << lastText().toStdString();
    const int made = Scalar(QStringLiteral("SELECT ID FROM tbluser WHERE NAME = 'thu-ngan-moi'")).toInt();
    ASSERT_GT(made, 0);
    const QString hash = Scalar(QStringLiteral("SELECT PASSWORD FROM tbluser WHERE ID = %1").arg(made)).toString();

    TfrmUser &edited = openUser(made);
    edited.edtPASSWORD->setText(QStringLiteral("mật-khẩu-khác"));
    edited.edtReenterPass->setText(QStringLiteral("mật-khẩu-khác"));
    edited.memNOTE->setPlainText(QStringLiteral("ca chiều"));
    edited.DoDirty(nullptr, true);
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << lastText().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NOTE FROM tbluser WHERE ID = %1").arg(made)).toString(), QStringLiteral("ca chiều"));
    EXPECT_NE(Scalar(QStringLiteral("SELECT PASSWORD FROM tbluser WHERE ID = %1").arg(made)).toString(), hash);
    EXPECT_EQ(idsOf(*cnn, QStringLiteral("SELECT GROUP_ID FROM tblusergroup WHERE USER_ID = %1").arg(made)), QList<int>{kCashiers});
}

// The store list (as the catalog list and the check lists take it) and the company list show the
// clerk his store and his company; the administrator sees them all.
TEST_F(ClerkSidewaysTest, TheStoreAndCompanyListsShowTheClerkHisOwn)
{
    const auto listed = [&](TQorCardType AKind, bool AWithCompany) {
        TQorCardDetails details;
        details.CardType = AKind;
        details.RecordWithCompany = AWithCompany;
        return idsOf(*cnn, SQLFromCardDetails(details, false));
    };
    for (const bool withCompany : {false, true}) {
        SCOPED_TRACE(withCompany ? "bound to companies" : "not bound");
        EXPECT_EQ(listed(ctStock, withCompany), QList<int>{6});
        EXPECT_EQ(listed(ctCompany, withCompany), QList<int>{1});
    }
    UserDetails.IsAdmin = true;
    EXPECT_TRUE(listed(ctStock, false).contains(kOtherStore));
    EXPECT_TRUE(listed(ctCompany, false).contains(kHue));
}

// Three ways the clerk's reach can look wider than it is, each set up beside binh's group (store
// 9731) and the group "Thu ngân Huế" (his own rights and store 6, but company 9751 instead of his),
// whose user is cuong: a group of his switched off after he signed in that still holds store 9731;
// nothing beyond him but the company; his group holding no store at all. In each, changing the
// colleague's user is refused with what that group holds beyond him, and the store or company it
// holds is not his to hand out.
TEST_F(ClerkSidewaysTest, HisReachCountsNoSwitchedOffGroupAndEveryCompanyAndNoStoreIsNotEveryStore)
{
    constexpr int kOld = 9704, kHueCashiers = 9705, kCuong = 9713;
    Exec(QStringLiteral(
             "INSERT INTO tblgroup (ID, NAME, ISADMIN, INACTIVE, TRANSVIEWTYPE, TIMETOLOCKTRANS, USER_ID) VALUES"
             " (%1, 'Thu ngân cũ', 0, 0, 4, -1, 1), (%2, 'Thu ngân Huế', 0, 0, 4, -1, 1);"
             "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW, PRINT, `INSERT`, EDIT, `DELETE`, APPROVAL)"
             " SELECT %2, COMMAND_ID, MENU, VIEW, PRINT, `INSERT`, EDIT, `DELETE`, APPROVAL FROM tblgroupfunction"
             " WHERE GROUP_ID = %3;"
             "INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID) VALUES ('tblgroup', %1, 1), ('tblgroup', %2, %4);"
             "INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', %5, %1), ('tblstock', 6, %2);"
             "INSERT INTO tbluser (ID, NAME, PASSWORD, EMPLOYEE_ID, INACTIVE, USER_ID) VALUES (%6, 'cuong', 'x', 501, 0, 1);"
             "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%6, %2)")
             .arg(kOld)
             .arg(kHueCashiers)
             .arg(kCashiers)
             .arg(kHue)
             .arg(kOtherStore)
             .arg(kCuong));
    const QString hueHolds = QStringLiteral("nhóm \"Thu ngân Huế\" có công ty \"Chi nhánh Huế\" mà bạn không có");
    const QString otherStore = QStringLiteral("kho \"Kho Thủ Đức\"");
    struct Case
    {
        const char *what;
        QString beforeSignIn, afterSignIn, undo;
        qint64 colleague;
        QString holds;
        QList<int> storesHandedOut, companiesHandedOut;
        QString beyond;
    };
    const Case cases[] = {
        {"a switched-off group of his holds store 9731",
         QStringLiteral("INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%1, %2)").arg(kClerk).arg(kOld),
         QStringLiteral("UPDATE tblgroup SET INACTIVE = 1 WHERE ID = %1").arg(kOld),
         QStringLiteral("DELETE FROM tblusergroup WHERE USER_ID = %1 AND GROUP_ID = %2").arg(kClerk).arg(kOld), kBinh,
         kColleagues, {kOtherStore}, {}, otherStore},
        {"a group beyond him by its company alone", QString(), QString(), QString(), kCuong, hueHolds, {}, {kHue},
         QStringLiteral("công ty \"Chi nhánh Huế\"")},
        {"his group holds no store",
         QStringLiteral("DELETE FROM tblcardcard WHERE TABLENAME = 'tblstock' AND CARD_ID = 6 AND GROUP_ID = %1").arg(kCashiers),
         QString(),
         QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, GROUP_ID) VALUES ('tblstock', 6, %1)").arg(kCashiers),
         kBinh, kColleagues, {kOtherStore}, {}, otherStore},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.beforeSignIn.isEmpty())
            Exec(c.beforeSignIn);
        ASSERT_EQ(GetLoginUser(*cnn, QStringLiteral("lan"), kPassword, UserDetails), lrSignedIn);
        if (!c.afterSignIn.isEmpty())
            Exec(c.afterSignIn);
        before = tables();
        sink.clear();
        TfrmUser &colleague = openUser(c.colleague);
        colleague.memNOTE->setPlainText(QStringLiteral("lan ghi chú"));
        colleague.DoDirty(nullptr, true);
        save();
        EXPECT_EQ(lastText(), QStringLiteral("Bạn không được sửa người truy cập này: người này thuộc ") + c.holds + u'.');
        EXPECT_EQ(tables(), before) << "nothing written";
        const QString handedOut = !c.storesHandedOut.isEmpty() ? StoreBeyondEditor(*cnn, UserDetails, c.storesHandedOut)
                                                               : CompanyBeyondEditor(*cnn, UserDetails, c.companiesHandedOut);
        EXPECT_EQ(handedOut, c.beyond);
        if (!c.undo.isEmpty())
            Exec(c.undo);
        Exec(QStringLiteral("UPDATE tblgroup SET INACTIVE = 0 WHERE ID = %1").arg(kOld));
    }
}

} // namespace
