// What invoices leave in the stock's costs, worked out by hand: a purchase's unit cost with its
// import tax, sales costed from the cost engine, goods a customer brings back entering the stock at
// the cost they left with (and issued later at it, also after a recalculation), and a sale whose
// lines of the same goods together issue more than the store holds refused with nothing written.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "db/QorCostRecalc.h"
#include "sales/invoice/QorInvoiceKinds.h"
#include "stock/StockFixture.h"

namespace invstockcost {

using namespace stocktest;

// Goods of the company costed by moving average and first in, first out; an import tax of 5%.
enum : int { kAverageGoods = 801, kFifoGoods = 802, kImport5 = 801, kCredit = 1 };

class InvoiceStockCostTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (801, 'HHBQ', 'Hạt điều Bình Phước', 1, 1, 501, 501, 501, 6, 10, 17, 0, 0),"
            " (802, 'HHNT', 'Tiêu Phú Quốc', 1, 2, 501, 501, 501, 6, 10, 17, 0, 0);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (801, 501, 501, 1, 1),"
            " (802, 501, 501, 1, 1);"
            "INSERT INTO tbltax (ID, NAME, CODE, RATE, TAXCAT_ID, PURCHASEACCOUNT_ID, SALEACCOUNT_ID) VALUES"
            " (801, 'Thuế nhập khẩu 5%', 'NK5', 5, 2, 26, 26);"));
    }

protected:
    using Form = TfrmPurchaseInvoice;

    void SetUp() override
    {
        StockFixture::SetUp();
        noVouchers();
        SessionInfo[lrImportIssueAuto] = 1;
        SessionInfo[lrAllowNegative] = 1;
    }

    static void noVouchers()
    {
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    }
    // A voucher of the command dated ADays into the period, its goods typed first and its date
    // last, as a clerk may fill it.
    std::unique_ptr<Form> voucher(int ACommand, int ADays, bool AReturn = false)
    {
        auto form = open<Form>(ACommand);
        if (AReturn)
            form->SetInvoiceTypeID(kReturnInvoiceType);
        form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(kCredit);
        form->ebtOBJECT_ID->SQLLookup()->SetID(form->IsPurchase() ? kSupplier : kCustomer);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        days = ADays;
        return form;
    }
    static void goods(Form &AForm, int ARow, int AItem)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(icItem, ARow, AForm.edlInventory, AItem);
        AForm.grdTK->EditCellDone(icItem, ARow);
    }
    static void typeIn(Form &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    void line(Form &AForm, int ARow, int AItem, const char *AQty, const char *APrice)
    {
        goods(AForm, ARow, AItem);
        typeIn(AForm, icQty, ARow, QString::fromLatin1(AQty));
        typeIn(AForm, icPrice, ARow, QString::fromLatin1(APrice));
    }
    void dated(Form &AForm)
    {
        AForm.dedBILLDATE->SetValue(periodStart.addDays(days));
        AForm.dedPOSTEDDATE->SetValue(periodStart.addDays(days));
    }
    qint64 saved(Form &AForm)
    {
        dated(AForm);
        AForm.InvoiceRecord()->RecordButton()->click();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        sink.clear();
        return AForm.GetCardID();
    }
    // The voucher's lines as "QTY UNITCOST AMOUNT", in line order.
    static QString costs(qint64 AVoucher, const char *AColumns = "QTY, UNITCOST, AMOUNT")
    {
        auto rows = Admin().Query(QStringLiteral("SELECT %1 FROM tblstockreceive WHERE INVOICEHEADER_ID = %2 ORDER BY LINE")
                                      .arg(QString::fromLatin1(AColumns))
                                      .arg(AVoucher));
        QStringList out;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            QStringList fields;
            for (int f = 0; f < rows->FieldCount(); ++f)
                fields << QString::number(rows->Fields(f).AsFloat(), 'f', 2);
            out << fields.join(u' ');
        }
        return out.join(u'|');
    }
    // The customer brings AQty of the sale's goods back: the return takes the sale's lines
    // through its invoice lookup, set by the sale's ID, and the quantity is typed.
    qint64 returned(qint64 ASale, const char *AQty)
    {
        auto form = voucher(45, days, true);
        dated(*form);
        form->ebtOrderID->SQLLookup()->SetID(ASale);
        EXPECT_TRUE(form->LineFilled(1)) << "the sale's line is taken over";
        typeIn(*form, icQty, 1, QString::fromLatin1(AQty));
        typeIn(*form, icPrice, 1, QStringLiteral("150"));
        return saved(*form);
    }
    void recalculate()
    {
        RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(),
                       rcmFromBalance);
    }

    int days = 1;
};

// 10 x 100 bought with an import tax of 5%: the goods cost (1000 + 50) / 10 = 105 each.
TEST_F(InvoiceStockCostTest, APurchasesUnitCostHoldsItsImportTax)
{
    auto form = voucher(40, 1);
    line(*form, 1, kAverageGoods, "10", "100");
    form->grdTK->SetCellCardDetailsID(icImportTax, 1, form->edlImportTax, kImport5);
    form->grdTK->EditCellDone(icImportTax, 1);
    ASSERT_EQ(form->grdTK->Cells(icImportTaxAmount, 1), QStringLiteral("50"));
    const qint64 id = saved(*form);
    EXPECT_EQ(costs(id, "QTY, UNITCOST, QTY_BALANCE, COST_BALANCE"), QStringLiteral("10.00 105.00 10.00 105.00"));
}

// Moving average: 10 bought at 100, 4 sold, 2 brought back. The return enters at 100 each
// (2 x 100 = 200) and the balance stays 8 at 100: (6 x 100 + 2 x 100) / 8. Goods brought back
// without a sale named come back at the cost of the day, 100 too.
TEST_F(InvoiceStockCostTest, MovingAverageGoodsComeBackAtTheCostTheyLeftWith)
{
    {
        auto bought = voucher(40, 1);
        line(*bought, 1, kAverageGoods, "10", "100");
        saved(*bought);
    }
    auto sale = voucher(45, 2);
    line(*sale, 1, kAverageGoods, "4", "150");
    const qint64 sold = saved(*sale);
    ASSERT_EQ(costs(sold), QStringLiteral("4.00 100.00 400.00"));

    const qint64 back = returned(sold, "2");
    EXPECT_EQ(costs(back, "QTY, UNITCOST, AMOUNT, QTY_BALANCE, COST_BALANCE"),
              QStringLiteral("2.00 100.00 200.00 8.00 100.00"));
    recalculate();
    EXPECT_EQ(costs(back, "QTY, UNITCOST, AMOUNT, QTY_BALANCE, COST_BALANCE"),
              QStringLiteral("2.00 100.00 200.00 8.00 100.00"))
        << "the recalculation keeps it";

    days = 4;
    auto typed = voucher(45, 4, true);
    line(*typed, 1, kAverageGoods, "1", "150");
    const qint64 unnamed = saved(*typed);
    EXPECT_EQ(costs(unnamed, "QTY, UNITCOST, AMOUNT, QTY_BALANCE, COST_BALANCE"),
              QStringLiteral("1.00 100.00 100.00 9.00 100.00"));
}

// First in, first out: 5 bought at 100, then 10 at 120; 8 sold take 5 x 100 + 3 x 120 = 860. Two
// come back at 860 / 8 = 107.5 each, 215. A later sale of 9 takes the 7 left of the 120 batch and
// the 2 returned: 7 x 120 + 2 x 107.5 = 840 + 215 = 1055 (the one returned later comes after).
TEST_F(InvoiceStockCostTest, FifoGoodsComeBackAtTheCostTheyLeftWithAndLeaveAtItAgain)
{
    for (const auto &[day, price] : {std::pair{1, "100"}, std::pair{2, "120"}}) {
        auto bought = voucher(40, day);
        line(*bought, 1, kFifoGoods, day == 1 ? "5" : "10", price);
        saved(*bought);
    }
    auto sale = voucher(45, 3);
    line(*sale, 1, kFifoGoods, "8", "200");
    const qint64 sold = saved(*sale);
    EXPECT_EQ(costs(sold), QStringLiteral("8.00 107.50 860.00")) << "the sale's unit cost is the layers' 860 / 8";

    days = 4;
    const qint64 back = returned(sold, "2");
    EXPECT_EQ(costs(back), QStringLiteral("2.00 107.50 215.00"));
    // One more brought back without the sale named: at what an issue of that day costs, the
    // first batch left, 120.
    auto typed = voucher(45, 4, true);
    line(*typed, 1, kFifoGoods, "1", "200");
    EXPECT_EQ(costs(saved(*typed)), QStringLiteral("1.00 120.00 120.00"));

    auto later = voucher(45, 5);
    line(*later, 1, kFifoGoods, "9", "200");
    const qint64 again = saved(*later);
    EXPECT_EQ(costs(again, "QTY, AMOUNT"), QStringLiteral("9.00 1055.00"));

    recalculate();
    EXPECT_EQ(costs(back), QStringLiteral("2.00 107.50 215.00")) << "the recalculation keeps the return";
    EXPECT_EQ(costs(again, "QTY, AMOUNT"), QStringLiteral("9.00 1055.00"));
}

// A sale typed while another clerk saves a voucher of the same goods is costed from the stock
// as it is when the sale is saved, not as the line showed it.
// - first in, first out: nothing in stock while 2 are typed (no cost shown), then 5 are bought
//   at 100 on day 1: the sale costs 2 x 100 = 200;
// - moving average: 10 bought at 100; the sale of 4 on day 5 shows 100 each, then 10 more at
//   200 bought on day 2 make (10 x 100 + 10 x 200) / 20 = 150: it costs 4 x 150 = 600.
TEST_F(InvoiceStockCostTest, ASaleIsCostedFromTheStockAsItIsWhenSaved)
{
    const struct
    {
        const char *what;
        int goods;
        std::vector<std::pair<const char *, const char *>> bought; // quantity, price; day 1, 2, ...
        const char *qty;
        const char *shown;
        std::function<void()> meanwhile;
        const char *saved;
    } cases[] = {
        {"first in, first out", kFifoGoods, {}, "2", "",
         [this] {
             auto other = voucher(40, 1);
             line(*other, 1, kFifoGoods, "5", "100");
             saved(*other);
         },
         "2.00 100.00 200.00"},
        {"moving average", kAverageGoods, {{"10", "100"}}, "4", "100",
         [this] {
             auto other = voucher(40, 2);
             line(*other, 1, kAverageGoods, "10", "200");
             saved(*other);
         },
         "4.00 150.00 600.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        noVouchers();
        int day = 1;
        for (const auto &[qty, price] : c.bought) {
            auto bought = voucher(40, day++);
            line(*bought, 1, c.goods, qty, price);
            saved(*bought);
        }
        auto sale = voucher(45, 5);
        dated(*sale);
        line(*sale, 1, c.goods, c.qty, "300");
        EXPECT_EQ(sale->grdTK->Cells(icUnitCost, 1), QString::fromLatin1(c.shown));
        c.meanwhile();
        sale->InvoiceRecord()->RecordButton()->click();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(costs(sale->GetCardID()), QString::fromLatin1(c.saved));
    }
}

// Negative stock forbidden, 5 on hand: one line of 8, or two lines of 4 of the same goods, issue
// 3 more than there is. The save stops on the line that passes the stock, its quantity cell
// saying by how much, and writes nothing; lines that fit are saved.
TEST_F(InvoiceStockCostTest, LinesOfTheSameGoodsAreCheckedTogetherAgainstTheStock)
{
    {
        auto bought = voucher(40, 1);
        line(*bought, 1, kAverageGoods, "5", "100");
        saved(*bought);
    }
    SessionInfo[lrAllowNegative] = 0;
    const QString overBy3 = QStringLiteral("Vượt tồn kho là: 3 Cái\r\nXuất âm sẽ làm giá vốn tính sai.");
    const struct
    {
        const char *what;
        std::vector<const char *> quantities;
        int shortRow; // -1: saved
    } cases[] = {
        {"one line of 8", {"8"}, 1},
        {"4 + 4", {"4", "4"}, 2},
        {"4 + 1", {"4", "1"}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto sale = voucher(45, 2);
        sale->SetDisplayAlert(false);
        for (std::size_t i = 0; i < c.quantities.size(); ++i)
            line(*sale, int(i) + 1, kAverageGoods, c.quantities[i], "150");
        dated(*sale);
        sink.clear();
        const QString before = savedRows();
        sale->InvoiceRecord()->RecordButton()->click();
        if (c.shortRow < 0) {
            EXPECT_GT(sale->GetCardID(), 0);
            continue;
        }
        EXPECT_EQ(savedRows(), before) << "nothing written";
        EXPECT_EQ(sale->GetCardID(), 0);
        EXPECT_EQ(sale->grdTK->Row(), c.shortRow);
        EXPECT_EQ(sale->grdTK->Col(), int(icQty));
        EXPECT_EQ(sale->CellComment(icQty, c.shortRow), overBy3);
    }
}

} // namespace invstockcost
