// A line of goods that names no store is refused, whatever the kind of voucher: an issue
// costed from no store's layers would take its goods at 0 and leave them counted in the
// company's stock but in no store's. The same holds for the lines of a purchase or sale
// invoice. The message names the line; nothing is written.
#include "StockFixture.h"

#include "controls/QorComboBox.h"
#include "controls/QorEditBtn.h"
#include "sales/invoice/QorPurchaseInvoice.h"
#include "shell/QorStockBalances.h"

using namespace stocktest;

namespace {

enum : int { kStore2 = 590, kTaxedGoods = 591 };

class StockLineStoreTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (590, 'KHO590', 'Kho Bình Thạnh');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID, TAX_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID) VALUES (591, 'GAO01', 'Gạo ST25', 1, 2, 501, 501, 501, 5,"
            " 6, 10, 17);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (591, 501, 501, 1, 1);"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        SessionInfo[lrAllowNegative] = 0;
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
        // The first-in-first-out milk: 10 in store 1 at 50,000 and 10 in store 2 at 60,000.
        for (const auto &[store, price] : {std::pair{int(kStore), "50000"}, std::pair{int(kStore2), "60000"}}) {
            auto receipt = open(48);
            header(*receipt, 1, kSupplier);
            receipt->ebtStock->SQLLookup()->SetID(store);
            item(*receipt, 1, kFifo);
            type(*receipt, scQty, 1, QStringLiteral("10"));
            type(*receipt, scPrice, 1, QString::fromLatin1(price));
            save(*receipt);
            EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        }
        sink.clear();
    }
    // The rows of the tables a voucher's save writes.
    static QString voucherRows()
    {
        return Scalar(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM tblinvoiceheader), '/', (SELECT COUNT(*) FROM "
                                     "tblstockreceive), '/', (SELECT COUNT(*) FROM tblcositems), '/', (SELECT COUNT(*) FROM "
                                     "tbljournaldetails), '/', (SELECT COUNT(*) FROM tblinvoicestatus))"))
            .toString();
    }
    // The line's store cell emptied by the user: the card the cell held stays behind its empty text.
    static void clearStore(TfrmStockReceive &AForm, int ACol, int ARow)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, QString());
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
};

struct TNoStoreCase
{
    const char *Name;
    int Command, Type; // Type 0: the command's own
    bool HeaderCleared; // the voucher's store emptied before its lines are typed
    int ClearedCol;     // else the store cell emptied on line 2
    const char *Message;
};

// Two lines of 1 and 2 pieces from store 1 (to store 2 for a transfer): either the voucher's
// store is emptied before they are typed (every line then lacks it: line 1 is named), or one
// store cell of line 2 is emptied. Receipts and issues need the store the goods enter or leave,
// a transfer, typed on either side, both.
TEST_F(StockLineStoreTest, ALineWithoutItsStoreIsRefusedNamingTheLineAndNothingIsWritten)
{
    const QString lacks = QStringLiteral("Dòng %1 (mã hàng \"SM01\") chưa có %2. Bạn hãy chọn %2 cho dòng này.");
    const TNoStoreCase cases[] = {
        {"issue, the voucher's store emptied", 49, 0, true, -1, "1 kho xuất"},
        {"internal issue, line 2's store emptied", 100, 0, false, scStockIssue, "2 kho xuất"},
        {"receipt, the voucher's store emptied", 48, 0, true, -1, "1 kho nhập"},
        {"receipt, line 2's store emptied", 48, 0, false, scStock, "2 kho nhập"},
        {"transfer typed as its issue, the store it enters", 100, 10, false, scStock, "2 kho nhập"},
        {"transfer typed as its issue, the store it leaves", 100, 10, false, scStockIssue, "2 kho xuất"},
        {"transfer typed as its receipt, the store it enters", 98, 15, false, scStock, "2 kho nhập"},
        {"transfer typed as its receipt, the store it leaves", 98, 15, false, scStockIssue, "2 kho xuất"},
    };
    for (const TNoStoreCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = open(c.Command);
        if (c.Type > 0)
            form->cbbInvoiceType->SQLLookup()->SetID(c.Type);
        header(*form, 2, c.Command == 48 ? kSupplier : c.Command == 49 ? kCustomer : 0);
        const bool transfer = c.Type == 10 || c.Type == 15;
        if (transfer) {
            // Typed as its receipt, the voucher's store is the one the goods enter.
            form->ebtStock->SQLLookup()->SetID(c.Type == 15 ? int(kStore2) : int(kStore));
            form->ebtStockIssue->SQLLookup()->SetID(c.Type == 15 ? int(kStore) : int(kStore2));
        }
        if (c.HeaderCleared)
            form->ebtStock->SQLLookup()->SetID(0);
        for (int row : {1, 2}) {
            item(*form, row, kFifo);
            type(*form, scQty, row, QString::number(row));
            if (c.Command == 48)
                type(*form, scPrice, row, QStringLiteral("50000"));
        }
        if (c.ClearedCol > 0)
            clearStore(*form, c.ClearedCol, 2);
        const QString before = voucherRows();
        sink.clear();
        save(*form);
        const QString what = QString::fromUtf8(c.Message);
        EXPECT_EQ(texts(), QStringList{lacks.arg(what.section(u' ', 0, 0), what.section(u' ', 1))});
        EXPECT_EQ(voucherRows(), before) << "nothing written";
        EXPECT_EQ(voucherRows(), QStringLiteral("2/2/0/0/2"));
        EXPECT_EQ(form->GetCardID(), 0);
    }

    // A store cell whose text names no store card (as a workbook's unknown code leaves it) is no
    // store either.
    auto issue = open(100);
    header(*issue, 2, 0);
    for (int row : {1, 2}) {
        item(*issue, row, kFifo);
        type(*issue, scQty, row, QStringLiteral("1"));
    }
    const QString shown = issue->grdTK->Cells(scStockIssue, 2);
    ASSERT_FALSE(shown.isEmpty());
    issue->grdTK->SetCellCardDetailsID(scStockIssue, 2, issue->edlStock, 0);
    issue->grdTK->SetCells(scStockIssue, 2, shown);
    sink.clear();
    save(*issue);
    EXPECT_EQ(texts(), QStringList{lacks.arg(QStringLiteral("2"), QStringLiteral("kho xuất"))});
    EXPECT_EQ(voucherRows(), QStringLiteral("2/2/0/0/2"));
}

// The issue of the fault: 4 pieces of the milk issued with the voucher's store emptied is refused;
// with store 2 chosen it is saved and costed from store 2's layer, 4 x 60,000 = 240,000, and the
// stock by store adds up to the company's: 10 + 6 = 16.
TEST_F(StockLineStoreTest, AnIssueRefusedForItsStoreIsCostedFromTheStoreChosenThen)
{
    auto issue = open(49);
    header(*issue, 2, kCustomer);
    issue->ebtStock->SQLLookup()->SetID(0);
    item(*issue, 1, kFifo);
    type(*issue, scQty, 1, QStringLiteral("4"));
    save(*issue);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Dòng 1 (mã hàng \"SM01\") chưa có kho xuất. Bạn hãy chọn kho xuất cho dòng này.")});
    EXPECT_EQ(voucherRows(), QStringLiteral("2/2/0/0/2"));

    sink.clear();
    issue->ebtStock->SQLLookup()->SetID(kStore2);
    save(*issue);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_GT(issue->GetCardID(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(STOCK_ID, ' ', UNITCOST + 0e0, ' ', AMOUNT + 0e0) FROM tblstockreceive WHERE "
                                    "INVOICEHEADER_ID = %1")
                         .arg(issue->GetCardID()))
                  .toString(),
              QStringLiteral("%1 60000 240000").arg(kStore2));
    const QDateTime end(periodStart.addDays(2), QTime(23, 59, 59));
    EXPECT_EQ(GetItemBalanceQty(cnn(), CurrentPeriodID, kFifo, &end, 0, QString(), QString::number(kStore)), 10);
    EXPECT_EQ(GetItemBalanceQty(cnn(), CurrentPeriodID, kFifo, &end, 0, QString(), QString::number(kStore2)), 6);
    EXPECT_EQ(GetItemBalanceQty(cnn(), CurrentPeriodID, kFifo, &end, 0, QString(), QString()), 16);
}

// A purchase and a sale whose one line's store was emptied: refused the same way, nothing written
// (neither the invoice nor the stock voucher it would write).
TEST_F(StockLineStoreTest, AnInvoiceLineWithoutItsStoreIsRefusedTheSameWay)
{
    SessionInfo[lrImportIssueAuto] = 1;
    SessionInfo[lrAllowNegative] = 1;
    for (const int command : {40, 45}) {
        SCOPED_TRACE(command == 40 ? "purchase" : "sale");
        auto form = open<TfrmPurchaseInvoice>(command);
        form->dedBILLDATE->SetValue(periodStart.addDays(3));
        form->dedPOSTEDDATE->SetValue(periodStart.addDays(3));
        form->ebtOBJECT_ID->SQLLookup()->SetID(command == 40 ? kSupplier : kCustomer);
        form->ebtStockIssue->SQLLookup()->SetID(kStore);
        form->ebtPAYMENTKIND_ID->SQLLookup()->SetID(1);
        const auto cell = [&](int ACol, int ARow, const char *AText) {
            form->grdTK->HideInplaceEdit();
            form->grdTK->SetCells(ACol, ARow, QString::fromLatin1(AText));
            form->grdTK->EditCellDone(ACol, ARow);
        };
        for (int row : {1, 2}) {
            form->grdTK->HideInplaceEdit();
            form->grdTK->SetCellCardDetailsID(icItem, row, form->edlInventory, kTaxedGoods);
            form->grdTK->EditCellDone(icItem, row);
            cell(icQty, row, "4");
            cell(icPrice, row, "70000");
        }
        cell(icStock, 2, "");
        const QString before = voucherRows();
        sink.clear();
        form->InvoiceRecord()->RecordButton()->click();
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Dòng 2 (mã hàng \"GAO01\") chưa có kho. Bạn hãy chọn kho cho dòng này.")});
        EXPECT_EQ(voucherRows(), before) << "nothing written";
        EXPECT_EQ(form->GetCardID(), 0);
    }
}

} // namespace
