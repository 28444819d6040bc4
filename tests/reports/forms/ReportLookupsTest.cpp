// The lookups of the report windows as a clerk and the administrator read them: the store boxes
// hold the stores the report's rows are held to, a store chosen on the stock card applies at
// once, and the account list carries each account's balance.
#include "reports/engine/stock/StockReportFixture.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "controls/QorFilterBar.h"
#include "framework/QorTransCard.h"
#include "db/QorDBUtils.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/charts/QorCustomReportChart.h"
#include "reports/forms/grids/QorStockReports.h"
#include "util/QorDecimal.h"

#include <gtest/gtest.h>

namespace qortest {
namespace reportlookups {

// Three stores; the clerk's group reaches the second only.
constexpr int kStoreA = 9601, kStoreB = 9602, kStoreC = 9603;
// The template's cash account (1111).
constexpr int kCash = 5, kReceivable = 3;

constexpr int kRice = 9611;

class ReportLookups : public StockReportFixture
{
public:
    static void SetUpTestSuite()
    {
        StockReportFixture::SetUpTestSuite();
        RegisterReportForms();
        RegisterStockReportForms();
        Exec(QStringLiteral("INSERT INTO tblstock (ID, CODE, NAME) VALUES (%1, 'KA', 'Kho A'), (%2, 'KB', 'Kho B'), "
                            "(%3, 'KC', 'Kho C')")
                 .arg(kStoreA)
                 .arg(kStoreB)
                 .arg(kStoreC));
        // Cash in 1,000,000 and out 7,432,000 in the working period: 1,000,000 - 7,432,000 = -6,432,000.
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, CODE) VALUES (9601, 1, 1, '2025-03-05', '2025-03-05', 3, 3, 'PT01'), "
                            "(9602, 1, 1, '2025-03-06', '2025-03-06', 3, 4, 'PC01')"));
        Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT) "
                            "VALUES (9601, %1, %2, 1000000), (9602, %2, %1, 7432000)")
                 .arg(kCash)
                 .arg(kReceivable));
        // Rice in March: 5 into store A, 3 into store B, 2 out of store A.
        AddItem(kRice, QStringLiteral("GAO"), QStringLiteral("Gạo tám"));
        AddVoucher(9611, QStringLiteral("2025-03-02"));
        AddLine(9611, 9611, kRice, Kind::Receipt, QStringLiteral("5"), QStringLiteral("100"), QStringLiteral("0"), 1, kStoreA);
        AddVoucher(9612, QStringLiteral("2025-03-03"));
        AddLine(9612, 9612, kRice, Kind::Receipt, QStringLiteral("3"), QStringLiteral("100"), QStringLiteral("0"), 1, kStoreB);
        AddVoucher(9613, QStringLiteral("2025-03-04"));
        AddLine(9613, 9613, kRice, Kind::Issue, QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("0"), 1, kStoreA);
    }

protected:
    void SetUp() override
    {
        StockReportFixture::SetUp();
        saved = {UserDetails, UserStockIDList};
    }
    void TearDown() override
    {
        UserDetails = saved.first;
        UserStockIDList = saved.second;
        StockReportFixture::TearDown();
    }

    static void signIn(bool AIsAdmin)
    {
        UserDetails = TQorUserDetails();
        UserDetails.UserID = AIsAdmin ? 1 : 9811;
        UserDetails.IsAdmin = AIsAdmin;
        UserStockIDList = QString::number(kStoreB);
    }

    // The IDs of our three stores that the lookup lists.
    static QList<int> storesListed(const TQorSQLLookup &ALookup)
    {
        QList<int> out;
        std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(Cnn(), ALookup.SQL());
        for (rows->First(); !rows->Eof(); rows->Next())
            if (const int id = rows->FieldByName(QStringLiteral("ID")).AsInteger(); id >= kStoreA && id <= kStoreC)
                out << id;
        return out;
    }

    std::pair<TQorUserDetails, QString> saved;
};

// The stock card's store box and the report dialog's store list: the clerk's lists the store his
// group reaches, whatever the catalog's company links say; the administrator's every store.
TEST_F(ReportLookups, StoreListsHoldTheStoresTheRowsAreHeldTo)
{
    for (const bool admin : {false, true}) {
        signIn(admin);
        const QList<int> expected = admin ? QList<int>{kStoreA, kStoreB, kStoreC} : QList<int>{kStoreB};
        const char *who = admin ? "administrator" : "clerk";

        auto card = MakeReportForm<TQorNXTDetailsReportForm>(102);
        TQorSQLLookup &box = *card->ebtAccount->SQLLookup();
        ASSERT_EQ(box.CardType(), ctStock);
        EXPECT_EQ(storesListed(box), expected) << who << ": the stock card";
        // The list behind the box's button reads the same text.
        EXPECT_EQ(box.CardDetails.SQL, box.SQL()) << who;
        // Set to its kind again, as the card does when it is opened anew.
        box.SetCardType(ctUnknown);
        box.SetCardType(ctStock);
        EXPECT_EQ(storesListed(box), expected) << who << ": the stock card set up again";

        auto dialog = std::make_unique<TfrmReportOptions>();
        dialog->construct(nullptr, CommandDetails(106), &Cnn());
        EXPECT_EQ(storesListed(*dialog->FilterForm()->cklStock->SQLLookup()), expected) << who << ": the report dialog";

        TfrmCustomReportChart chart;
        chart.construct(nullptr, CommandDetails(112), &Cnn());
        EXPECT_EQ(storesListed(*chart.ebtObject2->SQLLookup()), expected) << who << ": a chart's store box";
    }
}

// The account list of a report shows each account's balance in the working period, as the
// journal holds it: the cash account 1,000,000 in and 7,432,000 out reads -6,432,000; a clerk
// sees it once his group may run the ledger, and no balance before.
TEST_F(ReportLookups, AccountListShowsEachAccountsBalance)
{
    signIn(false);
    Exec(QStringLiteral("INSERT INTO tbluser (ID, NAME, INACTIVE) VALUES (9811, 'nv.kho.b', 0);"
                        "INSERT INTO tblgroup (ID, NAME, ISADMIN, INACTIVE) VALUES (9811, 'Kho B', 0, 0);"
                        "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (9811, 9811)"));
    auto dialog = std::make_unique<TfrmReportOptions>();
    dialog->construct(nullptr, CommandDetails(106), &Cnn());
    auto card = MakeReportForm<TQorNXTTotalForm>(106);
    for (const bool ledger : {false, true}) {
        if (ledger)
            Exec(QStringLiteral("INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, MENU, VIEW) VALUES (9811, 81, 1, 1)"));
        for (TQorSQLLookup *lookup : {dialog->FilterForm()->ebtAccount->SQLLookup(), card->ebtAccount->SQLLookup()}) {
            ASSERT_EQ(lookup->CardType(), ctAccount);
            std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(Cnn(), lookup->SQL());
            QString cash = QStringLiteral("<none>");
            for (rows->First(); !rows->Eof(); rows->Next())
                if (rows->FieldByName(QStringLiteral("ID")).AsInteger() == kCash) {
                    const QVariant balance = rows->FieldByName(QStringLiteral("BALANCE")).Value();
                    cash = balance.isNull() ? QString() : TQorDecimal::FromVariant(balance).ToString();
                }
            EXPECT_EQ(cash, ledger ? QStringLiteral("-6432000") : QString())
                << (lookup == card->ebtAccount->SQLLookup() ? "the grid" : "the dialog") << (ledger ? " with the ledger" : "");
        }
    }
    Exec(QStringLiteral("DELETE FROM tblgroupfunction WHERE GROUP_ID = 9811; DELETE FROM tblusergroup WHERE USER_ID = 9811;"
                        "DELETE FROM tblgroup WHERE ID = 9811; DELETE FROM tbluser WHERE ID = 9811"));
}

// The stock card of the rice over March: choosing a store reads the card again for that store at
// once, without the refresh button; choosing the same store again reads nothing.
TEST_F(ReportLookups, AStoreChosenOnTheStockCardAppliesAtOnce)
{
    signIn(true);
    auto card = MakeReportForm<TQorNXTDetailsReportForm>(102);
    TQorSQLLookup &goods = *card->ebtObject->SQLLookup();
    goods.SetID(kRice);
    TQorSmallChoiceDate *chooser = card->FilterBar->ChoiceDate();
    chooser->SetChoiceDateType(cdtDate);
    chooser->SetBeginDate(QDate(2025, 3, 1));
    chooser->SetEndDate(QDate(2025, 3, 31));
    card->TransCard->DoRefresh();
    const auto codes = [&] {
        QStringList out;
        for (int r = card->grd->FixedRows(); r < card->grd->FixedRows() + card->grd->DataRowCount(); ++r)
            out << card->grd->CellValue(3, r).toString();
        return out;
    };
    ASSERT_EQ(codes(), (QStringList{"CT9611", "CT9612", "CT9613"})) << "every store";

    card->ebtAccount->SQLLookup()->SetID(kStoreB);
    EXPECT_EQ(codes(), (QStringList{"CT9612"})) << "store B only";
    EXPECT_EQ(card->edtTCNO->text(), QStringLiteral("3,00"));   // 0 + 3 in
    card->ebtAccount->SQLLookup()->SetID(kStoreA);
    EXPECT_EQ(codes(), (QStringList{"CT9611", "CT9613"})) << "store A only";
    EXPECT_EQ(card->edtTCNO->text(), QStringLiteral("3,00"));   // 5 in - 2 out
}

} // namespace reportlookups
} // namespace qortest
