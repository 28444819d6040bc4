// A clerk given the user and group lists, as an owner's new group gets them when it starts as a
// copy of the administrators' group, signed in with his own name and password: he may make users
// and groups within his own rights, but no road puts a user into an administrators' group, makes
// an administrators' group, or hands a group or a user a right he does not hold. Each road is
// refused with its message and leaves every table as it was.
#include "ClerkFixture.h"

#include "controls/QorCatalogSql.h"
#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorMemo.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCoreCardList.h"
#include "platform/dac/DataSet.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorLookupBalances.h"

#include <QTreeWidget>

using namespace shelltest;

namespace {

using ClerkClimbTest = ClerkFixture;

const QString kIntoAdmins =
    QStringLiteral("Bạn không được đưa người truy cập vào nhóm \"Quản trị hệ thống\" có quyền Admin.");
const QString kIntoChiefs = QStringLiteral("Bạn không được đưa người truy cập vào nhóm \"Kế toán trưởng\" có quyền \"MENU\" "
                                           "ở lệnh \"Thiết lập tham số hệ thống\" (155) mà bạn không có.");

// A new user, as the user list's New opens him: in the administrators' group, or in a group that
// holds a right the clerk lacks, nothing is written; in the clerk's own group he is saved.
TEST_F(ClerkClimbTest, ANewUserGoesIntoNoGroupThatHoldsMoreThanTheClerk)
{
    const struct
    {
        const char *what;
        QList<QPair<int, QString>> groups;
        QString refusal;
    } cases[] = {
        {"the administrators' group", {{kAdminGroup, QStringLiteral("Quản trị hệ thống")}}, kIntoAdmins},
        {"his group and the administrators'",
         {{kCashiers, QStringLiteral("Thu ngân kho 1")}, {kAdminGroup, QStringLiteral("Quản trị hệ thống")}},
         kIntoAdmins},
        {"a group holding the settings", {{kChiefs, QStringLiteral("Kế toán trưởng")}}, kIntoChiefs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sink.clear();
        TfrmUser &user = openUser();
        fillNewUser(user, QStringLiteral("hacker"));
        user.SetGroups(c.groups);
        save();
        EXPECT_EQ(lastText(), c.refusal);
        EXPECT_EQ(tables(), before) << "nothing written";
    }
    // A switched-off group grants nothing today, but would once switched on again.
    Exec(QStringLiteral("UPDATE tblgroup SET INACTIVE = 1 WHERE ID = %1").arg(kChiefs));
    before = tables();
    sink.clear();
    TfrmUser &user = openUser();
    fillNewUser(user, QStringLiteral("hacker"));
    user.SetGroups({{kChiefs, QStringLiteral("Kế toán trưởng")}});
    save();
    EXPECT_EQ(lastText(), kIntoChiefs);
    EXPECT_EQ(tables(), before);

    sink.clear();
    TfrmUser &own = openUser();
    fillNewUser(own, QStringLiteral("thu-ngan-2"));
    own.SetGroups({{kCashiers, QStringLiteral("Thu ngân kho 1")}});
    save();
    EXPECT_TRUE(sink.shown().isEmpty()) << lastText().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ug.GROUP_ID) FROM tbluser u INNER JOIN tblusergroup ug ON ug.USER_ID = "
                                    "u.ID WHERE u.NAME = 'thu-ngan-2'"))
                  .toString(),
              QString::number(kCashiers));
}

// The administrator edited (a new password would hand the clerk his rights) and the
// administrator's card copied into a new user: both refused, nothing written.
TEST_F(ClerkClimbTest, TheAdministratorIsNeitherEditedNorCopied)
{
    const QString hash = Scalar(QStringLiteral("SELECT PASSWORD FROM tbluser WHERE ID = 1")).toString();
    TfrmUser &admin = openUser(1);
    admin.edtPASSWORD->setText(QStringLiteral("chiếm-quyền"));
    admin.edtReenterPass->setText(QStringLiteral("chiếm-quyền"));
    admin.DoDirty(nullptr, true);
    save();
    EXPECT_EQ(lastText(), QStringLiteral("Bạn không được sửa người truy cập này: người này thuộc nhóm \"Quản trị hệ thống\" "
                                         "có quyền Admin."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PASSWORD FROM tbluser WHERE ID = 1")).toString(), hash);
    EXPECT_EQ(tables(), before);

    sink.clear();
    TfrmUser &copied = openUser(1);
    copy(copied);
    ASSERT_FALSE(copied.IsEdit());
    EXPECT_EQ(copied.Groups().value(0).second, kAdminGroup);
    fillNewUser(copied, QStringLiteral("hacker"));
    save();
    EXPECT_EQ(lastText(), kIntoAdmins);
    EXPECT_EQ(tables(), before);
}

// The group pick list of the user card: the administrators' group picked is refused and the
// card's groups stay as they were; his own group is taken.
TEST_F(ClerkClimbTest, ThePickListAddsNoGroupThatHoldsMoreThanTheClerk)
{
    TfrmUser &user = openUser();
    fillNewUser(user, QStringLiteral("hacker"));
    user.SetGroups({{kCashiers, QStringLiteral("Thu ngân kho 1")}});
    const auto pick = [&](int AGroup) {
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        runner.then([&](QDialog &AList) {
            auto *rows = qobject_cast<TfrmCoreCardList *>(&AList);
            ASSERT_NE(rows, nullptr) << AList.metaObject()->className();
            ASSERT_TRUE(rows->FindRecord(AGroup));
            rows->grd->SetCheckBoxState(0, rows->grd->RealRowIndex(rows->grd->Row()), true);
            rows->QorCardRecord1->RecordButton()->click();
        });
        user.cmdAdd->click();
        EXPECT_EQ(runner.stepsLeft(), 0);
    };
    for (const auto &[group, refusal] : {std::pair{kAdminGroup, kIntoAdmins}, std::pair{kChiefs, kIntoChiefs}}) {
        sink.clear();
        pick(group);
        EXPECT_EQ(lastText(), refusal);
        ASSERT_EQ(user.Groups().size(), 1);
        EXPECT_EQ(user.Groups().value(0).second, kCashiers);
    }
    EXPECT_EQ(tables(), before);
}

// The group card: the administrators' group edited or copied, and a group copied that holds a
// right the clerk lacks, are refused with nothing written; a right of the rights grid ticked
// beyond his own is refused the same way.
TEST_F(ClerkClimbTest, NoGroupBecomesAnAdministratorsGroupOrGetsARightTheClerkLacks)
{
    TfrmGroup &admins = openGroup(kAdminGroup);
    admins.memNOTE->setPlainText(QStringLiteral("đổi"));
    admins.DoDirty(nullptr, true);
    save();
    EXPECT_EQ(lastText(), QStringLiteral("Bạn không có quyền Admin nên không được sửa nhóm \"Quản trị hệ thống\" có quyền Admin."));
    EXPECT_EQ(tables(), before);

    sink.clear();
    TfrmGroup &copiedAdmins = openGroup(kAdminGroup);
    copy(copiedAdmins);
    EXPECT_TRUE(copiedAdmins.chkIsAdmin->isChecked());
    EXPECT_FALSE(copiedAdmins.chkIsAdmin->isEnabled());
    save();
    EXPECT_EQ(lastText(), QStringLiteral("Bạn không có quyền Admin nên không được tạo nhóm có quyền Admin."));
    EXPECT_EQ(tables(), before);

    const QString beyond = QStringLiteral("Bạn không được giao cho nhóm quyền \"MENU\" ở lệnh \"Thiết lập tham số hệ thống\" "
                                          "(155) mà bạn không có. Hãy bỏ chọn quyền này rồi lưu lại.");
    sink.clear();
    TfrmGroup &copiedChiefs = openGroup(kChiefs);
    copy(copiedChiefs);
    ASSERT_NE(copiedChiefs.CommandItem(kSettings), nullptr);
    EXPECT_EQ(copiedChiefs.CommandItem(kSettings)->checkState(TfrmGroup::colFirstRight + rkView), Qt::Checked);
    save();
    EXPECT_EQ(lastText(), beyond);
    EXPECT_EQ(tables(), before);

    // The chiefs' group edited: a right that neither it nor the clerk holds is locked in the grid;
    // and as the group holds a right he lacks, nothing of it is his to change, even with every
    // lock taken off as a forged grid would.
    sink.clear();
    TfrmGroup &chiefs = openGroup(kChiefs);
    QTreeWidgetItem *users = chiefs.CommandItem(kUserCommand);
    ASSERT_NE(users, nullptr);
    EXPECT_FALSE(TfrmGroup::IsReadOnlyCell(users, TfrmGroup::colFirstRight + rkEdit)) << "the clerk holds it";
    EXPECT_TRUE(TfrmGroup::IsReadOnlyCell(users, TfrmGroup::colFirstRight + rkDelete)) << "neither holds it";
    QTreeWidgetItem *settings = chiefs.CommandItem(kSettings);
    ASSERT_NE(settings, nullptr);
    settings->setData(TfrmGroup::colNode, Qt::UserRole + 1, 0);
    settings->setCheckState(TfrmGroup::colFirstRight + rkPrint, Qt::Checked);
    chiefs.DoDirty(nullptr, true);
    save();
    EXPECT_EQ(lastText(), QStringLiteral("Bạn không được sửa nhóm \"Kế toán trưởng\" có quyền \"MENU\" ở lệnh \"Thiết lập tham "
                                         "số hệ thống\" (155) mà bạn không có."));
    EXPECT_EQ(tables(), before);
}

// The balances of the lookups for the clerk of store 6, over December's lines of the customer
// "Cửa hàng Hoa Mai" and of the goods account 1561, in his store, in store 9731 (not his) and in
// no store:
// - customer (131): 1,000,000 sold in store 6, 2,500,000 in store 9731, 300,000 paid into the
//   cash on a line of no store. All stores: 1,000,000 + 2,500,000 - 300,000 = 3,200,000; the
//   clerk: 1,000,000 - 300,000 = 700,000.
// - goods (1561): 1,000,000 bought into store 6, then 400,000 of it moved to store 9731 (one
//   transfer line debiting and crediting 1561). All stores: 1,000,000; the clerk's store:
//   1,000,000 - 400,000 = 600,000.
// Without the view right on a report that shows them (the receivables' reports, the ledger) the
// clerk sees no balance at all; the administrator sees the whole company's.
TEST_F(ClerkClimbTest, TheLookupsShowTheClerkOnlyHisStoresBalancesAndOnlyWithTheReportsRight)
{
    constexpr int kCustomer = 9721;
    constexpr int kReceivable = 3, kCash = 5, kGoods = 6, kPayable = 4, kRevenue = 9;
    Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL) VALUES (%1, 'KH9721', 'Cửa hàng Hoa Mai', 0)")
             .arg(kCustomer));
    const auto voucher = [&](int AID, int ATransType, int AStore, int AIssueStore, int ADebit, int ACredit, const char *AAmount,
                             bool ACustomer) {
        const auto store = [](int AStoreID) { return AStoreID ? QString::number(AStoreID) : QStringLiteral("NULL"); };
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, TRANSTYPE_ID, CODE, NAME, STOCK_ID) VALUES (%1, %2, %3, '2025-12-10', '2025-12-10', 3, 3, "
                            "%4, 'CT%1', 'Chứng từ %1', %5);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, STOCK_ID, "
                            "STOCKISSUE_ID, OBJECTTYPE_ID, OBJECT_ID) VALUES (%1, %6, %7, %8, %5, %9, %10, %11)")
                 .arg(AID)
                 .arg(CurrentCompanyID)
                 .arg(CurrentPeriodID)
                 .arg(ATransType)
                 .arg(store(AStore))
                 .arg(ADebit)
                 .arg(ACredit)
                 .arg(QString::fromLatin1(AAmount))
                 .arg(store(AIssueStore))
                 .arg(ACustomer ? QStringLiteral("1") : QStringLiteral("NULL"))
                 .arg(ACustomer ? QString::number(kCustomer) : QStringLiteral("NULL")));
    };
    voucher(9741, 21, 6, 0, kReceivable, kRevenue, "1000000", true);
    voucher(9742, 21, kOtherStore, 0, kReceivable, kRevenue, "2500000", true);
    voucher(9743, 31, 0, 0, kCash, kReceivable, "300000", true);
    voucher(9744, 11, 6, 0, kGoods, kPayable, "1000000", false);
    voucher(9745, 10, 6, kOtherStore, kGoods, kGoods, "400000", false);

    // The balance a lookup's SQL shows for one card: its text, empty for NULL.
    const auto balanceOf = [&](const QString &ASql, int AID) {
        const auto rows = ExecuteOrRaise(*cnn, ASql);
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName(QStringLiteral("ID")).AsInteger() == AID) {
                const dac::Field balance = rows->FieldByName(QStringLiteral("BALANCE"));
                return balance.IsNull() ? QString() : QString::number(balance.AsFloat(), 'f', 0);
            }
        return QStringLiteral("(không có)");
    };
    const auto lookups = [&] {
        TQorCardDetails customers;
        customers.CardType = ctCustomer;
        TQorCardDetails accounts;
        return QStringList{balanceOf(PartnerLookupSql(ctCustomer), kCustomer), balanceOf(SQLFromCardDetails(customers, false), kCustomer),
                           balanceOf(GetAccountBalanceSQL(accounts), kGoods)};
    };
    const auto grant = [&](int ACommand) {
        Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW) VALUES (%1, %2, 1, 1)")
                 .arg(kCashiers)
                 .arg(ACommand));
    };
    Exec(QStringLiteral("DELETE FROM tblgroupfunction WHERE GROUP_ID = %1 AND COMMAND_ID IN (81, 148, 174, 183)").arg(kCashiers));
    EXPECT_EQ(lookups(), (QStringList{QString(), QString(), QString()})) << "no report right";
    grant(81);
    EXPECT_EQ(lookups(), (QStringList{QString(), QString(), QStringLiteral("600000")})) << "the ledger";
    grant(174);
    EXPECT_EQ(lookups(), (QStringList{QStringLiteral("700000"), QStringLiteral("700000"), QStringLiteral("600000")}))
        << "and the receivables' report";

    UserDetails.IsAdmin = true;
    EXPECT_EQ(lookups(), (QStringList{QStringLiteral("3200000"), QStringLiteral("3200000"), QStringLiteral("1000000")}))
        << "the administrator";
}

} // namespace
