// What a customer owes, or a supplier is owed, in dollars as the debt reports show it: the open
// items that the payments settle, summed in dollars and in đồng, beside the partners' balances
// report, which reads the journal those payments wrote. Nothing owed in dollars shows 0 in both.
#include "StockFixture.h"

#include "controls/QorEdit.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sales/QorObjectBalanceReports.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorDebtBalances.h"
#include "stock/QorMoneyVoucherParts.h"

using namespace stocktest;

namespace {

enum : int { kCash = 1, kReceivable = 3, kPayable = 4, kDollar = 702 };

class DebtBalancesTest : public StockFixture
{
protected:
    // Each case starts with the dollar (2 decimals) and no voucher.
    void SetUp() override
    {
        StockFixture::SetUp();
        SessionInfo[lrCurrencyID] = 1;
        Exec(QStringLiteral("INSERT IGNORE INTO tblcurrency (ID, CODE, NAME, RATE, `DEC`) VALUES (702, 'USD', 'đô la', 25000, 2);"
                            "DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus;"
                            " DELETE FROM tblinvoiceheader"));
        RegisterDebtBalances();
    }
    void TearDown() override
    {
        SetCurrencyDebtReader({});
        StockFixture::TearDown();
    }

    // A debt of ADollars at ARate: a sale debiting the customer's 131 or a purchase crediting the
    // supplier's 331, ADays into the period; with AOpening, a line of the debt account alone on
    // the new year's opening voucher, dated the day before the period.
    void debt(bool ACustomer, int AID, int ADays, bool AOpening, int ADollars, int ARate)
    {
        const QString other = AOpening ? QStringLiteral("NULL") : QString::number(ACustomer ? 9 : kStockAccount);
        const QString debt = QString::number(ACustomer ? kReceivable : kPayable);
        const QString day = periodStart.addDays(AOpening ? -1 : ADays).toString(Qt::ISODate);
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, COMPANY_ID, PERIOD_ID, SCREENTYPE_ID, "
                            "TRANSTYPE_ID, OBJECTTYPE_ID, OBJECT_ID, CURRENCY_ID, RATE) VALUES (%1, 'D%1', '%2', '%2', 1, %3, %4, "
                            "%5, %6, 501, 702, %7);"
                            "INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, OBJECTTYPE_ID, "
                            "OBJECT_ID, AMOUNT, LINE) VALUES (%1, %8, %9, %6, 501, %10, 1)")
                 .arg(AID)
                 .arg(day)
                 .arg(CurrentPeriodID)
                 .arg(AOpening ? 19 : (ACustomer ? 5 : 1))
                 .arg(AOpening ? (ACustomer ? 28 : 29) : 4)
                 .arg(ACustomer ? 1 : 2)
                 .arg(ARate)
                 .arg(ACustomer ? debt : other, ACustomer ? other : debt)
                 .arg(qint64(ADollars) * ARate));
    }
    // ADollars at ARate taken from the customer on the cash receipt, or paid to the supplier on
    // the cash payment, on the partner's debt account, as the user types them.
    void paid(bool ACustomer, const char *ARate, const char *ADollars)
    {
        auto cash = open<TfrmReceiveDetails>(ACustomer ? 50 : 51);
        cash->dedBILLDATE->SetValue(periodStart.addDays(10));
        cash->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(kCash);
        cash->ebtStockIssue->SQLLookup()->SetID(kStore);
        const TQorCardType kind = ACustomer ? ctCustomer : ctSupplier;
        cash->ebtOBJECT_ID->SQLLookup()->SetCardType(kind);
        cash->ebtOBJECT_ID->SQLLookup()->SetSQL(VoucherObjectSql(kind));
        cash->ebtOBJECT_ID->SQLLookup()->SetID(501);
        cash->ebtCURRENCY_ID->SQLLookup()->SetID(kDollar);
        cash->edtRATE->setText(QString::fromLatin1(ARate));
        cash->edtRATEExit();
        cash->grdTK->HideInplaceEdit();
        cash->grdTK->SetCellCardDetailsID(cvAccount, 1, cash->edlACCOUNT, ACustomer ? kReceivable : kPayable);
        cash->grdTK->EditCellDone(cvAccount, 1);
        cash->grdTK->HideInplaceEdit();
        cash->grdTK->SetCells(cvAmount, 1, QString::fromLatin1(ADollars));
        cash->grdTK->EditCellDone(cvAmount, 1);
        sink.clear();
        cash->InvoiceRecord()->RecordButton()->click();
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    }
    // The partner's debts in each currency as the reports read them: "USD dollars đồng".
    static QStringList currencyDebts(bool ACustomer)
    {
        QStringList out;
        for (const TCurrencyDebt &d : PartnerCurrencyDebts(cnn(), {ACustomer, ACustomer ? 1 : 2, 501}))
            out << d.Code + u' ' + d.Owed.ToString() + u' ' + d.Book.ToString();
        return out;
    }
    // The partner's closing balance on the partners' balances report of its side, in đồng.
    QString reportBalance(bool ACustomer) const
    {
        TQorReportVars vars;
        vars.Date1 = QDateTime(periodStart.addDays(-1), QTime());
        vars.Date2 = QDateTime(periodStart.addDays(60), QTime(23, 59, 59));
        vars.Objects.CardType = ACustomer ? ctCustomer : ctSupplier;
        const auto rows = OpenReportQuery(cnn(), GetTotalObjectsSQL(vars, QString(), false));
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName(QStringLiteral("ID")).AsLargeInt() == 501)
                return TQorDecimal::FromVariant(rows->FieldByName(QStringLiteral("TC")).Value()).ToString();
        return QStringLiteral("no row");
    }
};

} // namespace

// S1 owes 1,000 USD at 25,000 (25,000,000), S2 1,000 USD at 25,200 (25,200,000).
// - 1,500 USD paid at 25,500: S1 closed, 500 USD of S2 relieved at 25,200; left 500 USD of S2,
//   500 × 25,200 = 12,600,000 đồng;
// - then the last 500 USD at 25,400: S2 closed, 0 USD and 0 đồng;
// - 500 USD paid at 25,500 alone: 500 USD of S1 left at 25,000 and S2 whole at 25,200, 1,500 USD,
//   12,500,000 + 25,200,000 = 37,700,000;
// - 2,500 USD paid at 25,500: both closed, 500 USD paid ahead at the day's rate, 500 × 25,500 =
//   12,750,000, below 0;
// - a debt of the opening voucher after the carry-over, 1,000 USD at 25,300, 400 USD paid at
//   25,500: left 600 USD at its own rate, 600 × 25,300 = 15,180,000.
// The supplier's mirror the same on 331: what the firm owes him above 0, paid ahead below.
TEST_F(DebtBalancesTest, TheDebtInDollarsIsWhatItsOpenItemsStillOweWithTheirDongBeside)
{
    const struct
    {
        const char *name;
        bool opening;
        QList<std::pair<const char *, const char *>> payments; // rate, dollars
        const char *dollars, *dong;
    } cases[] = {
        {"after the first receipt", false, {{"25500", "1500"}}, "500", "12600000"},
        {"after the last", false, {{"25500", "1500"}, {"25400", "500"}}, "0", "0"},
        {"two items at two rates", false, {{"25500", "500"}}, "1500", "37700000"},
        {"paid ahead", false, {{"25500", "2500"}}, "-500", "-12750000"},
        {"an opening voucher's debt", true, {{"25500", "400"}}, "600", "15180000"},
    };
    for (const bool customer : {true, false})
        for (const auto &c : cases) {
            SCOPED_TRACE(::testing::Message() << (customer ? "customer " : "supplier ") << c.name);
            SetUp();
            if (c.opening) {
                debt(customer, 1101, 0, true, 1000, 25300);
            } else {
                debt(customer, 1101, 1, false, 1000, 25000);
                debt(customer, 1102, 2, false, 1000, 25200);
            }
            for (const auto &[rate, dollars] : c.payments)
                paid(customer, rate, dollars);
            const QString dong = QString::fromLatin1(c.dong);
            EXPECT_EQ(currencyDebts(customer), QStringList{QStringLiteral("USD %1 %2").arg(QString::fromLatin1(c.dollars), dong)});
            EXPECT_EQ(reportBalance(customer), dong);
            // The other side of the same partner number holds nothing in dollars.
            EXPECT_EQ(currencyDebts(!customer), QStringList{});
        }
}

// The liabilities report speaks of one customer or one supplier; its currency line reads as the
// user's marks show numbers, what was paid ahead marked so.
TEST_F(DebtBalancesTest, TheLiabilitiesReportShowsTheCurrencyDebtsOfOnePartner)
{
    const struct
    {
        TQorCardType kind;
        QString ids;
        int id;
        const char *partner; // receivable, object type, object; empty: none
    } cases[] = {
        {ctCustomer, QStringLiteral("501"), 0, "1 1 501"},
        {ctSupplier, QString(), 501, "0 2 501"},
        {ctCustomer, QStringLiteral("501,502"), 0, ""},
        {ctEmployee, QStringLiteral("501"), 0, ""},
        {ctCustomer, QString(), 0, ""},
    };
    for (const auto &c : cases) {
        TQorReportVars vars;
        vars.Objects.CardType = c.kind;
        vars.Objects.ListIDs = c.ids;
        vars.Objects.ID = c.id;
        TCurrencyDebtPartner partner;
        const QString got = LiabilitiesPartner(vars, partner)
            ? QStringLiteral("%1 %2 %3").arg(int(partner.Receivable)).arg(partner.ObjectType).arg(partner.Object)
            : QString();
        EXPECT_EQ(got, QString::fromLatin1(c.partner)) << c.ids.toStdString() << ' ' << c.id;
    }
    EXPECT_EQ(CurrencyDebtsText({{QStringLiteral("USD"), 2, TQorDecimal::Parse(QStringLiteral("500")),
                                  TQorDecimal::Parse(QStringLiteral("12600000"))},
                                 {QStringLiteral("EUR"), 2, TQorDecimal::Parse(QStringLiteral("-10.5")),
                                  TQorDecimal::Parse(QStringLiteral("-283500"))}}),
              QStringLiteral("Ngoại tệ: 500.00 USD = 12,600,000.00; -10.50 EUR = -283,500.00 (trả trước)"));
    EXPECT_EQ(CurrencyDebtsText({}), QString());
}
