// The balances the partner lookups of the vouchers show a clerk: each kind of partner only where
// one of his groups that is switched on may run a report showing that kind's debts.
#include "ShellCardFixture.h"

#include "db/QorDBUtils.h"
#include "shell/QorLookupBalances.h"

using namespace shelltest;

namespace lookupbalancerights {

constexpr int kSales = 9771;   // the clerk's group, switched on
constexpr int kFormer = 9772;  // a group of his, switched off
constexpr int kClerk = 9773;
constexpr int kCustomer = 9774, kSupplier = 9775, kEmployee = 9776;
constexpr int kAdvances = 9777; // an account of employees' advances
constexpr int kCustomersReport = 174, kSuppliersReport = 175, kEmployeesReport = 176;

class LookupBalanceRightsTest : public ShellCardFixture
{
protected:
    void SetUp() override
    {
        ShellCardFixture::SetUp();
        Exec(QStringLiteral(
                 "INSERT INTO tblgroup (ID, NAME, ISADMIN, INACTIVE) VALUES (%1, 'Bán hàng', 0, 0), (%2, 'Kế toán cũ', 0, 1);"
                 "INSERT INTO tbluser (ID, NAME, PASSWORD, INACTIVE) VALUES (%3, 'ban-hang', '', 0);"
                 "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (%3, %1), (%3, %2);"
                 "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW) VALUES (%1, %4, 1, 1), (%2, %5, 1, 1),"
                 " (%2, %6, 1, 1);"
                 "INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL) VALUES (%7, 'KH9774', 'Cửa hàng Hoa Mai', 0);"
                 "INSERT INTO tblsupplier (ID, CODE, NAME, INDIVIDUAL) VALUES (%8, 'NCC9775', 'Xưởng gỗ Tân Phú', 0);"
                 "INSERT INTO tblemployee (ID, CODE, NAME, LASTNAME) VALUES (%9, 'NV9776', 'Bình', 'Trần Thị');"
                 "INSERT INTO tblaccount (ID, NAME, CODE, ACCOUNTCAT_ID) VALUES (%10, 'Tạm ứng nhân viên', '141NV', 27)")
                 .arg(kSales)
                 .arg(kFormer)
                 .arg(kClerk)
                 .arg(kCustomersReport)
                 .arg(kSuppliersReport)
                 .arg(kEmployeesReport)
                 .arg(kCustomer)
                 .arg(kSupplier)
                 .arg(kEmployee)
                 .arg(kAdvances));
        // December in store 6: 1,000,000 sold to the customer (131 / 511), 2,000,000 of goods
        // bought from the supplier (1561 / 331), 300,000 advanced to the employee (141 / 111).
        const auto voucher = [&](int AID, int ADebit, int ACredit, const char *AAmount, int AObjectType, int AObject) {
            Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                                "SCREENTYPE_ID, TRANSTYPE_ID, CODE, NAME, STOCK_ID) VALUES (%1, %2, %3, '2025-12-10', '2025-12-10', "
                                "3, 3, 21, 'CT%1', 'Chứng từ %1', 6);"
                                "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, STOCK_ID, "
                                "OBJECTTYPE_ID, OBJECT_ID) VALUES (%1, %4, %5, %6, 6, %7, %8)")
                     .arg(AID)
                     .arg(CurrentCompanyID)
                     .arg(CurrentPeriodID)
                     .arg(ADebit)
                     .arg(ACredit)
                     .arg(QString::fromLatin1(AAmount))
                     .arg(AObjectType)
                     .arg(AObject));
        };
        voucher(9781, 3, 9, "1000000", otCustomer, kCustomer);
        voucher(9782, 6, 4, "2000000", otSupplier, kSupplier);
        voucher(9783, kAdvances, 5, "300000", otEmployee, kEmployee);
        UserDetails = TQorUserDetails();
        UserDetails.UserName = QStringLiteral("ban-hang");
        UserDetails.UserID = kClerk;
        UserDetails.IsAdmin = false;
        UserDetails.GroupID = kSales;
        UserDetails.GroupIDs = {kSales};
        UserStockIDList = QStringLiteral("6");
    }
    void TearDown() override
    {
        Exec(QStringLiteral("DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID BETWEEN 9781 AND 9783;"
                            " DELETE FROM tblinvoiceheader WHERE ID BETWEEN 9781 AND 9783;"
                            " DELETE FROM tblgroupfunction WHERE GROUP_ID IN (%1, %2);"
                            " DELETE FROM tblusergroup WHERE USER_ID = %3; DELETE FROM tbluser WHERE ID = %3;"
                            " DELETE FROM tblgroup WHERE ID IN (%1, %2); DELETE FROM tblcustomer WHERE ID = %4;"
                            " DELETE FROM tblsupplier WHERE ID = %5; DELETE FROM tblemployee WHERE ID = %6;"
                            " DELETE FROM tblaccount WHERE ID = %7")
                 .arg(kSales)
                 .arg(kFormer)
                 .arg(kClerk)
                 .arg(kCustomer)
                 .arg(kSupplier)
                 .arg(kEmployee)
                 .arg(kAdvances));
        UserStockIDList.clear();
        ShellCardFixture::TearDown();
    }

    // The balance the partner lookup of the kind shows for the card: its text, empty for none.
    QString shown(TQorCardType AKind, int AID)
    {
        const auto rows = ExecuteOrRaise(*cnn, PartnerLookupSql(AKind));
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName(QStringLiteral("ID")).AsInteger() == AID) {
                const dac::Field balance = rows->FieldByName(QStringLiteral("BALANCE"));
                return balance.IsNull() ? QString() : QString::number(balance.AsFloat(), 'f', 0);
            }
        return QStringLiteral("(không có)");
    }
    QStringList lookups()
    {
        return {shown(ctCustomer, kCustomer), shown(ctSupplier, kSupplier), shown(ctEmployee, kEmployee)};
    }
};

// The clerk may run the customers' report; the suppliers' and the employees' reports only through
// his switched-off group: he sees the customer's 1,000,000 and no balance of the supplier or of
// the employee. His old group switched on again, he sees theirs too: 2,000,000 owed to the
// supplier, 300,000 advanced to the employee.
TEST_F(LookupBalanceRightsTest, EachKindShowsItsBalanceOnlyThroughAReportRightOfAGroupSwitchedOn)
{
    EXPECT_EQ(lookups(), (QStringList{QStringLiteral("1000000"), QString(), QString()}));
    Exec(QStringLiteral("UPDATE tblgroup SET INACTIVE = 0 WHERE ID = %1").arg(kFormer));
    EXPECT_EQ(lookups(), (QStringList{QStringLiteral("1000000"), QStringLiteral("2000000"), QStringLiteral("300000")}))
        << "the old group switched on";
}

} // namespace lookupbalancerights
