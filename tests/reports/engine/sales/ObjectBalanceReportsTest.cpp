// The balances per customer, supplier, job and account over February 2025: each object has an
// opening balance on one side, a movement posted exactly at the start of the period, and lines
// that another user's view or the account list must leave out.
#include "../stock/StockReportFixture.h"

#include "db/QorDBUtils.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/finance/QorCurrencyDebts.h"
#include "reports/engine/finance/QorLiabilitiesReport.h"
#include "reports/engine/sales/QorObjectBalanceReports.h"

namespace qortest {
namespace {

constexpr int C1 = 401, C2 = 402, C3 = 403, S1 = 411, kJobA = 601, kJobB = 602;

class ObjectBalanceReportsTest : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblcustomercat (ID, NAME) VALUES (501, 'Khách sỉ')"));
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, LASTNAME, INDIVIDUAL, CUSTOMERCAT_ID) VALUES "
                            "(401, 'C1', 'Công ty An Phát', NULL, 0, 501), (402, 'C2', 'Bình', 'Trần', 1, 501), "
                            "(403, 'C3', 'Cửa hàng Ba', NULL, 0, 501)"));
        Exec(QStringLiteral("INSERT INTO tblstock (ID, CODE, NAME) VALUES (107, 'K7', 'Kho 7')"));
        Exec(QStringLiteral("INSERT INTO tblsupplier (ID, CODE, NAME) VALUES (411, 'S1', 'Nhà cung cấp Một')"));
        Exec(QStringLiteral("INSERT IGNORE INTO tblaccount (ID, NAME, CODE, ACCOUNTCAT_ID, ISHEADER, NOTE, INACTIVE) VALUES "
                            "(48, 'Tài sản thừa chờ giải quyết', '3381', 9, 0, '', 0)"));
        Exec(QStringLiteral("INSERT INTO tbljob (ID, CODE, NAME) VALUES (601, 'VV1', 'Công trình'), (602, 'VV2', 'Công trình')"));
        const struct
        {
            int voucher;
            const char *posted;
            int debit, credit;
            const char *amount;
            int object, objectType, job, stock;
        } lines[] = {
            // C1: opening debit 100; 50 at the very start of the period; 200 paid in February.
            {81, "2025-01-15", 3, 9, "100", C1, 1, 0, 0},
            {82, "2025-02-01", 3, 9, "50", C1, 1, 0, 0},
            {83, "2025-02-20", 1, 3, "200", C1, 1, 0, 0},
            // C2: an opening credit of 100.
            {84, "2025-01-10", 1, 3, "100", C2, 1, 0, 0},
            // C3: sales from stock 6, from stock 107 and from no stock.
            {85, "2025-02-05", 3, 9, "10", C3, 1, 0, 6},
            {86, "2025-02-05", 3, 9, "20", C3, 1, 0, 107},
            {87, "2025-02-05", 3, 9, "40", C3, 1, 0, 0},
            // S1: 300 owed from January, 100 paid in February.
            {88, "2025-01-20", 6, 4, "300", S1, 2, 0, 0},
            {89, "2025-02-10", 4, 1, "100", S1, 2, 0, 0},
            // A count's surplus of 150 on 3381, in the suppliers' account category but no partner's.
            {93, "2025-02-14", 6, 48, "150", 0, 0, 0, 0},
            // Two jobs of one name: revenue 500 and 70 in cash, a cost of 30 to J1 on the expense
            // account.
            {90, "2025-02-11", 1, 9, "500", 0, 0, kJobA, 0},
            {91, "2025-02-12", 1, 9, "70", 0, 0, kJobB, 0},
            {92, "2025-02-13", 8, 1, "30", 0, 0, kJobA, 0},
        };
        auto id = [](int v) { return v ? QString::number(v) : QStringLiteral("NULL"); };
        for (const auto &l : lines) {
            AddVoucher(l.voucher, QString::fromLatin1(l.posted));
            Exec(QStringLiteral("UPDATE tblinvoiceheader SET STOCK_ID = %1 WHERE ID = %2").arg(id(l.stock)).arg(l.voucher));
            Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, AMOUNT, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                                "OBJECT_ID, OBJECTTYPE_ID, JOB_ID) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                     .arg(l.voucher)
                     .arg(QString::fromLatin1(l.amount))
                     .arg(l.debit)
                     .arg(l.credit)
                     .arg(id(l.object), id(l.objectType), id(l.job)));
        }
    }

protected:
    static TQorReportVars Balances(int command, TQorCardType kind)
    {
        TQorReportVars v = Report(command, QStringLiteral("QorKT-TH-CN.fr3"));
        v.Objects.CardType = kind;
        return v;
    }

    // The row's six balance columns joined by spaces.
    static QString Sides(const dac::DataSet &rows, int row)
    {
        QStringList parts;
        for (const char *f : {"TD_NO", "TD_CO", "PS_NO", "PS_CO", "TC_NO", "TC_CO"})
            parts << Cell(rows, row, f);
        return parts.join(u' ');
    }
};

// Opening balances split into their sides, the start of the period counted in the period, the
// rows ordered by group and plain name (an individual's last name does not count) and numbered.
TEST_F(ObjectBalanceReportsTest, CustomersSplitIntoDebitAndCreditSides)
{
    Shown shown = Preview(Balances(174, ctCustomer));
    ASSERT_EQ(shown.rows.RecordCount(), 3);
    const struct
    {
        int id;
        const char *fullName, *sides;
    } rows[] = {
        {C2, "Trần Bình", "0 100 0 0 0 100"},
        {C1, "Công ty An Phát", "100 0 50 200 0 50"},
        {C3, "Cửa hàng Ba", "0 0 70 0 70 0"},
    };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(rows[r].id);
        EXPECT_EQ(Cell(shown.rows, r, "ID"), QString::number(rows[r].id));
        EXPECT_EQ(Cell(shown.rows, r, "STT"), QString::number(r + 1));
        EXPECT_EQ(Cell(shown.rows, r, "FULLNAME"), QString::fromUtf8(rows[r].fullName));
        EXPECT_EQ(Cell(shown.rows, r, "CATNAME"), QStringLiteral("Khách sỉ"));
        EXPECT_EQ(Sides(shown.rows, r), rows[r].sides);
    }
}

// A supplier's debt is a credit: split it stays on the credit side; unsigned (the grid's form)
// it shows positive, with the credit movements first. The lines of the suppliers' accounts that
// name no supplier (the surplus of 150 on 3381) are a row of their own, first (no name), so that
// the rows add up to the accounts' balance: S1's 300 - 100 = 200 on 331 and 150 on 3381.
TEST_F(ObjectBalanceReportsTest, SuppliersOweOnTheCreditSide)
{
    Shown shown = Preview(Balances(175, ctSupplier));
    ASSERT_EQ(shown.rows.RecordCount(), 2);
    EXPECT_EQ(Cell(shown.rows, 0, "CODE"), "NULL");
    EXPECT_EQ(Sides(shown.rows, 0), "0 0 0 150 0 150");
    EXPECT_EQ(Sides(shown.rows, 1), "0 300 100 0 0 200");

    TQorReportVars v = Balances(175, ctSupplier);
    ClampReportDates(v);
    std::unique_ptr<dac::DataSet> rows = OpenReportQuery(Cnn(), GetTotalObjectsSQL(v, QString(), false));
    ASSERT_EQ(rows->RecordCount(), 2);
    QStringList fields = rows->FieldNames();
    EXPECT_EQ(fields.mid(5, 4), (QStringList{"TD", "PS_CO", "PS_NO", "TC"}));
    EXPECT_EQ(Cell(*rows, 1, "TD"), "300");
    EXPECT_EQ(Cell(*rows, 1, "TC"), "200");
    EXPECT_EQ(Cell(*rows, 0, "TC"), "150") << "200 + 150: the balance of 331 and 3381";
}

// Jobs and accounts are counted over the chosen accounts only; two jobs of one name stay apart.
TEST_F(ObjectBalanceReportsTest, JobsAndAccountsOverTheChosenAccounts)
{
    const struct
    {
        int command;
        const char *accounts;
        QStringList codes, sides;
    } cases[] = {
        {181, "9", {"VV1", "VV2"}, {"0 0 0 500 0 500", "0 0 0 70 0 70"}},
        {181, "9,8", {"VV1", "VV2"}, {"0 0 30 500 0 470", "0 0 0 70 0 70"}},
        // Revenue 9 and payable 4: every line on either, each on its own side (the revenue's
        // 100 of January opens the period).
        {182, "9,4", {"5111", "331"}, {"0 100 0 690 0 790", "0 300 100 0 0 200"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        SCOPED_TRACE(c.accounts);
        TQorReportVars v = Balances(c.command, ctUnknown);
        v.Account.ListIDs = QString::fromLatin1(c.accounts);
        Shown shown = Preview(v);
        ASSERT_EQ(shown.rows.RecordCount(), c.codes.size());
        for (int r = 0; r < c.codes.size(); ++r) {
            const int row = RowOf(shown.rows, {{"CODE", c.codes[r]}});
            ASSERT_GE(row, 0) << c.codes[r].toStdString();
            EXPECT_EQ(Sides(shown.rows, row), c.sides[r]) << c.codes[r].toStdString();
        }
    }
}

// Without an object kind, or a job or account report without accounts, the report says so and
// opens nothing; so does a detail book with neither an account nor a kind of object (it would list
// every voucher at 0); an account list that is not a list of numbers never reaches the server.
TEST_F(ObjectBalanceReportsTest, RefusedWithoutKindAccountsOrWithABadList)
{
    const struct
    {
        int command;
        TQorCardType kind;
        const char *accounts;
        const char *message; // nullptr: the bad list's message
        const char *file = "QorKT-TH-CN.fr3";
    } cases[] = {
        {174, ctUnknown, "", "Hãy chọn loại đối tượng."},
        {181, ctUnknown, "", "Hãy chọn loại đối tượng."},
        {182, ctUnknown, "", "Hãy chọn loại đối tượng."},
        {182, ctUnknown, "1,2;DROP", nullptr},
        {148, ctUnknown, "", "Hãy chọn tài khoản hoặc loại đối tượng.", "QorKT-CT-CN.fr3"},
        {149, ctUnknown, "", "Hãy chọn tài khoản hoặc loại đối tượng.", "QorKT-CT-CN.fr3"},
        {191, ctUnknown, "", "Hãy chọn tài khoản hoặc loại đối tượng.", "QorKT-CT-CN.fr3"},
    };
    // The detail books' runner alone: other tests of this program count on the ledger's being absent.
    RegisterReportRunner("RunDetailsLiabilitiesReport",
                         [](TfrmQorForm *, const TQorReportVars &AVars, int, int) { RunDetailsLiabilitiesReport(AVars); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        TQorReportVars v = Report(c.command, QString::fromLatin1(c.file));
        v.Objects.CardType = c.kind;
        v.Account.ListIDs = QString::fromLatin1(c.accounts);
        Shown shown = Run(v);
        EXPECT_EQ(shown.previews, 0);
        ASSERT_EQ(shown.messages.size(), 1);
        if (c.message)
            EXPECT_EQ(shown.messages[0], QString::fromUtf8(c.message));
        else
            EXPECT_TRUE(shown.messages[0].contains(QStringLiteral("không hợp lệ"))) << shown.messages[0].toStdString();
    }
}

// A user who sees the vouchers of his stocks sees those without a stock too, not another stock's.
TEST_F(ObjectBalanceReportsTest, AStockClerkSeesHisStocksAndVouchersWithoutAStock)
{
    const TQorTransViewType view = UserDetails.RightDetails.TransViewType;
    const QString stocks = UserStockIDList;
    UserDetails.RightDetails.TransViewType = tvtStock;
    UserStockIDList = QStringLiteral("6");
    TQorReportVars v = Balances(174, ctCustomer);
    v.Objects.ListIDs = QString::number(C3);
    Shown shown = Preview(v);
    UserDetails.RightDetails.TransViewType = view;
    UserStockIDList = stocks;
    ASSERT_EQ(shown.rows.RecordCount(), 1);
    EXPECT_EQ(Cell(shown.rows, 0, "PS_NO"), "50");
}

// The limit's texts per view, with the aliases put in.
TEST_F(ObjectBalanceReportsTest, UserViewLimitPerViewType)
{
    const TQorUserDetails saved = UserDetails;
    const QString groups = UserGroupIDList, stocks = UserStockIDList;
    UserGroupIDList = QStringLiteral("2,3");
    UserStockIDList = QString();
    TQorCardDetails card;
    card.UserDetails.UserID = 7;
    const struct
    {
        TQorTransViewType view;
        bool leader;
        const char *expected;
    } cases[] = {
        {tvtUser, false, "X AND HD.USER_ID=7 "},
        {tvtUser, true, "X AND U.GROUP_ID IN (2,3) "},
        {tvtGroup, false, "X AND U.GROUP_ID IN (2,3) "},
        {tvtStock, false, "X AND (HD.STOCK_ID IN(NULL) OR HD.STOCK_ID IS NULL) "},
        {tvtAll, false, "X"},
    };
    for (const auto &c : cases) {
        UserDetails.RightDetails.TransViewType = c.view;
        UserDetails.IsLeader = c.leader;
        QString where = QStringLiteral("X");
        GetUserViewWhereSQL(card, false, QStringLiteral("HD"), QStringLiteral("U"), where);
        EXPECT_EQ(where, QString::fromLatin1(c.expected)) << int(c.view);
    }
    QString where = QStringLiteral("old");
    UserDetails.RightDetails.TransViewType = tvtAll;
    GetUserViewWhereSQL(card, true, QStringLiteral("HD"), QStringLiteral("U"), where);
    EXPECT_EQ(where, QStringLiteral(" HD.COMPANY_ID = %1 AND HD.PERIOD_ID = %2").arg(CurrentCompanyID).arg(CurrentPeriodID));
    UserDetails = saved;
    UserGroupIDList = groups;
    UserStockIDList = stocks;
}


// The printed liabilities book of one customer or one supplier carries what the partner owes in
// other currencies, as the reader of its open items gives it, asked for that partner's own side;
// a book of two partners carries none and asks nothing.
TEST_F(ObjectBalanceReportsTest, TheLiabilitiesBookOfOnePartnerShowsItsCurrencyDebts)
{
    RegisterReportRunner("RunDetailsLiabilitiesReport",
                         [](TfrmQorForm *, const TQorReportVars &AVars, int, int) { RunDetailsLiabilitiesReport(AVars); });
    QStringList asked;
    SetCurrencyDebtReader([&asked](TQorConnection &, const TCurrencyDebtPartner &APartner) {
        asked << QStringLiteral("%1 %2 %3").arg(int(APartner.Receivable)).arg(APartner.ObjectType).arg(APartner.Object);
        return QList<TCurrencyDebt>{
            {QStringLiteral("USD"), 2, TQorDecimal::Parse(QStringLiteral("500")), TQorDecimal::Parse(QStringLiteral("12600000"))}};
    });
    // With this company's marks: ',' before the decimals, '.' between thousands.
    const QString shown = QStringLiteral("Ngoại tệ: 500,00 USD = 12.600.000,00");
    const struct
    {
        int command;
        TQorCardType kind;
        const char *objects;
        QString variable;
        QStringList asked;
    } cases[] = {
        {183, ctCustomer, "403", shown, {QStringLiteral("1 1 403")}},
        {184, ctSupplier, "411", shown, {QStringLiteral("0 2 411")}},
        {183, ctCustomer, "401,403", QString(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.objects);
        asked.clear();
        TQorReportVars v = Report(c.command, QStringLiteral("QorKT-CT-CN.fr3"));
        v.Objects.CardType = c.kind;
        v.Objects.ListIDs = QString::fromLatin1(c.objects);
        Shown printed = Preview(v);
        EXPECT_EQ(printed.vars.value(QStringLiteral("CURRENCYDEBT")).toString(), c.variable);
        EXPECT_EQ(asked, c.asked);
    }
    SetCurrencyDebtReader({});
}

} // namespace
} // namespace qortest
