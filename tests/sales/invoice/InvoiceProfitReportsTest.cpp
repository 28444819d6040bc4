// What a sale earns, as every report that finds revenue and costs by their accounts' statement
// groups reads it from the vouchers a user saves in a company made from the template: 10 bought
// at 100,000, 4 of them sold at 150,000 each for a job. Revenue 4 × 150,000 = 600,000, their cost
// 4 × 100,000 = 400,000, a profit of 600,000 − 400,000 = 200,000.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "reports/engine/sales/QorJobReports.h"
#include "reports/engine/sales/QorProfitAndLoss.h"
#include "reports/engine/sales/QorSaleReports.h"
#include "reports/engine/stock/QorMarginReports.h"
#include "reports/engine/stock/QorNXTReports.h"

namespace invsave {

constexpr int kCoffee = 791;

class InvoiceProfitReportsTest : public InvoiceSaveTest
{
protected:
    void SetUp() override
    {
        InvoiceSaveTest::SetUp();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoiceheader; INSERT IGNORE INTO tbljob (ID, CODE, NAME) VALUES"
                            " (791, 'CT791', 'Cửa hàng Phú Nhuận');"
                            // Coffee sold to 5111, its cost to 632.
                            "INSERT IGNORE INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID,"
                            " SALEUNIT_ID, TAX_ID, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
                            " (791, 'CAPHE', 'Cà phê Buôn Ma Thuột', 1, 2, 501, 501, 501, 5, 6, 10, 9);"
                            "INSERT IGNORE INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (791, 501, 501, 1, 1)"));
    }
    qint64 savedOn(int ACommand, int ADay, const char *AQty, const char *APrice)
    {
        auto form = voucher(ACommand, kCredit);
        form->dedBILLDATE->SetValue(periodStart.addDays(ADay));
        form->dedPOSTEDDATE->SetValue(periodStart.addDays(ADay));
        lines(*form, {{kCoffee, AQty, APrice}});
        saved(*form);
        return form->GetCardID();
    }
    TQorReportVars monthOfCoffee() const
    {
        TQorReportVars v;
        v.Date1 = QDateTime(periodStart, QTime(0, 0));
        v.Date2 = QDateTime(periodStart.addDays(27), QTime(23, 59, 59));
        v.Inventory.ID = kCoffee;
        v.Inventory.ListIDs = QString::number(kCoffee);
        return v;
    }
    // The named columns of every row of ASql.
    static QStringList figures(const QString &ASql, std::initializer_list<const char *> AColumns)
    {
        QStringList out;
        auto rows = Admin().Query(ASql);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            QStringList cells;
            for (const char *c : AColumns)
                cells << TQorDecimal::FromVariant(rows->FieldByName(QString::fromLatin1(c)).Value()).ToString();
            out << cells.join(u' ');
        }
        return out;
    }
};

TEST_F(InvoiceProfitReportsTest, EveryReportFindsTheSalesRevenueAndItsProfit)
{
    savedOn(40, 1, "10", "100000");
    const qint64 sale = savedOn(45, 2, "4", "150000");
    Exec(QStringLiteral("UPDATE tblstockreceive SET JOB_ID = 791 WHERE INVOICEHEADER_ID = %1;"
                        "UPDATE tbljournaldetails SET JOB_ID = 791 WHERE INVOICEHEADER_ID = %1")
             .arg(sale));
    const TQorReportVars v = monthOfCoffee();

    // The stock card: the purchase's row earns nothing, the sale's row its revenue and profit.
    EXPECT_EQ(figures(GetNXTDetailsSQL(v, false), {"X", "DT", "CL"}),
              (QStringList{"0 0 0", "400000 600000 200000"}));
    // Goods in and out over the month, and their margin.
    EXPECT_EQ(figures(GetNXTTotalSQL(v, false), {"X", "DT", "CL"}), QStringList{"400000 600000 200000"});
    EXPECT_EQ(figures(GetNXTMarginSQL(v, false), {"X", "DT", "CL"}), QStringList{"400000 600000 200000"});
    // The job's revenue, its cost and what it earned.
    TQorReportVars jobs = v;
    jobs.Inventory = TQorCardDetails();
    EXPECT_EQ(figures(GetJobTotalSQL(jobs), {"REVENUE_AMOUNT", "EXPENSE_AMOUNT", "PROFIT"}),
              QStringList{"600000 400000 200000"});
    // The profit and loss statement: revenue less the cost of what was sold.
    TQorDecimal profit;
    auto statement = Admin().Query(GetProfitAndLostSQL(jobs, QString(), true));
    for (statement->First(); !statement->Eof(); statement->Next()) {
        const TQorDecimal balance = TQorDecimal::FromVariant(statement->FieldByName(QStringLiteral("BALANCE")).Value());
        profit += statement->FieldByName(QStringLiteral("ACCOUNTCAT_QD_ID")).AsInteger() == 4 ? balance : -balance;
    }
    EXPECT_EQ(profit.ToString(), QStringLiteral("200000"));
}

// Tea counted in pieces ("Cái") and bought and sold by the box ("Hộp") of 25: 10 boxes bought at
// 2,500,000 and 10 sold at 3,000,000, then 2 of them brought back by the customer. Each line of the
// sales details shows one unit throughout: in the goods' own unit 10 × 25 = 250 pieces at
// 3,000,000 / 25 = 120,000 with a cost of 2,500,000 / 25 = 100,000 each (250 × 120,000 =
// 30,000,000), the return −2 × 25 = −50 pieces at the same prices (−50 × 120,000 = −6,000,000);
// in the second unit 10 and −2 boxes at 3,000,000 with a cost of 2,500,000 a box. The totals
// count 250 − 50 = 200 pieces, or 10 − 2 = 8 boxes.
TEST_F(InvoiceProfitReportsTest, SalesReportsCountAndPriceTheUnitTheyShow)
{
    Exec(QStringLiteral("INSERT IGNORE INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, UNIT2_ID, PURCHASEUNIT_ID,"
                        " SALEUNIT_ID, TAX_ID, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES"
                        " (792, 'TRAHOP', 'Trà túi lọc hộp 25 túi', 1, 2, 501, 502, 502, 502, 5, 6, 10, 9);"
                        "INSERT IGNORE INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES"
                        " (792, 501, 501, 1, 2), (792, 501, 502, 25, 1)"));
    const auto saved792 = [this](int ACommand, int ADay, const char *APrice) {
        auto form = voucher(ACommand, kCredit);
        form->dedBILLDATE->SetValue(periodStart.addDays(ADay));
        form->dedPOSTEDDATE->SetValue(periodStart.addDays(ADay));
        lines(*form, {{792, "10", APrice}});
        saved(*form);
        return form->GetCardID();
    };
    saved792(40, 1, "2500000");
    const qint64 sale = saved792(45, 2, "3000000");
    {
        auto back = voucher(45, kCredit);
        back->SetInvoiceTypeID(kReturnInvoiceType);
        back->dedBILLDATE->SetValue(periodStart.addDays(3));
        back->dedPOSTEDDATE->SetValue(periodStart.addDays(3));
        back->ebtOrderID->SQLLookup()->SetID(sale);
        ASSERT_TRUE(back->LineFilled(1)) << "the sale's line is taken over";
        typeIn(*back, icQty, 1, QStringLiteral("2"));
        back->DoUpdateTotal();
        saved(*back);
    }
    TQorReportVars v = monthOfCoffee();
    v.Inventory.ID = 792;
    v.Inventory.ListIDs = QStringLiteral("792");
    const auto details = [&] {
        QStringList out;
        auto rows = Admin().Query(GetSaleDetailSQL(v, true));
        for (rows->First(); !rows->Eof(); rows->Next()) {
            QStringList cells{rows->FieldByName(QStringLiteral("UNIT")).AsString()};
            for (const char *c : {"QTY", "ITEMSAMOUNT", "UNITCOST", "SALESAMOUNT", "COSTAMOUNT"})
                cells << TQorDecimal::FromVariant(rows->FieldByName(QString::fromLatin1(c)).Value()).ToString();
            out << cells.join(u' ');
        }
        return out;
    };
    EXPECT_EQ(figures(GetSaleTotalSQL(v, true), {"QTY", "SALESAMOUNT", "SALESRETURNAMOUNT"}),
              QStringList{"200 30000000 6000000"});
    EXPECT_EQ(details(), (QStringList{QStringLiteral("Cái 250 120000 100000 30000000 25000000"),
                                      QStringLiteral("Cái -50 120000 100000 -6000000 -5000000")}));
    v.UnitType = utConvertedUnit;
    EXPECT_EQ(figures(GetSaleTotalSQL(v, true), {"QTY"}), QStringList{"8"});
    EXPECT_EQ(details(), (QStringList{QStringLiteral("Hộp 10 3000000 2500000 30000000 25000000"),
                                      QStringLiteral("Hộp -2 3000000 2500000 -6000000 -5000000")}));
}

} // namespace invsave
