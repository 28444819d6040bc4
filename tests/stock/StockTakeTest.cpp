// The opening stock and the periodic stock count, typed into their forms and checked in the
// database: the rows and balances they write, the costs of later issues after they are saved,
// what they refuse, and the count filled from the goods list with the stock on hand.
#include "StockFixture.h"

#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "framework/QorCoreCardList.h"
#include "platform/ui/ModalRunner.h"
#include "catalogs/vouchers/QorListInventory.h"
#include "db/QorCostItems.h"
#include "stock/QorStockTake.h"
#include "support/ProgressLog.h"
#include "util/QorFormat.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace stocktest;

namespace {

// Beer counted by the bottle and bought by the crate of 24; water by the bottle; both costed by
// moving average. The second store's name holds a quote and a backslash.
enum : int { kBottle = 530, kCrate = 531, kBeer = 530, kWater = 531, kOHara = 530, kOther = 13, kPayable = 14 };

class StockTakeTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (530, 'KHO3', 'O''Hara\\\\Kho');"
            "UPDATE tblunit SET NAME = CONCAT(NAME, ' (mẫu)') WHERE NAME IN ('Chai', 'Thùng');"
            "INSERT INTO tblunit (ID, NAME) VALUES (530, 'Chai'), (531, 'Thùng');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (530, 'BIA01', 'Bia Sài Gòn', 1, 1, 530, 531, 530, 6, 10, 0, 15000),"
            " (531, 'NS01', 'Nước suối', 1, 1, 530, 530, 530, 6, 10, 0, 7000);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES"
            " (530, 530, 530, 1, 1), (530, 530, 531, 24, 2), (531, 530, 530, 1, 1);"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tblstockreceive; DELETE FROM tblinvoicestatus;"
                            " DELETE FROM tblinvoiceheader; UPDATE tblinventory SET PURCHASEPRICE = 0 WHERE ID IN (530, 531)"));
    }

    template <class T>
    static void item(T &AForm, int ARow, qint64 AItem)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(1, ARow, AForm.edlInventory, AItem);
        AForm.grdTK->EditCellDone(1, ARow);
    }
    template <class T>
    static void type(T &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    template <class T>
    static void card(T &AForm, int ACol, int ARow, TQorEditBtnEditLink *ALink, qint64 AID)
    {
        AForm.grdTK->SetCellCardDetailsID(ACol, ARow, ALink, AID);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    static void save(TfrmCustomInvoice &AForm) { AForm.InvoiceRecord()->RecordButton()->click(); }

    // A stock line saved by another voucher: an issue (credit the goods account) or a receipt.
    void stockLine(int AHeader, int ADays, int AItem, double AQty, double ACost, bool AIssue)
    {
        const QString date = periodStart.addDays(ADays).toString(Qt::ISODate);
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, TRANSTYPE_ID, SCREENTYPE_ID,"
                            " COMPANY_ID, PERIOD_ID, STATUS_ID, STOCK_ID, ITEMSAMOUNT) VALUES (%1, 'X%1', '%2', '%2', %3,"
                            " %4, 1, %5, 3, 530, %6);"
                            "INSERT INTO tblstockreceive (INVOICEHEADER_ID, LINE, ITEM_ID, UNIT_ID, QTY, UNITCOST,"
                            " ITEMSAMOUNT, AMOUNT, AMOUNT2, DEBITACCOUNT_ID, CREDITACCOUNT_ID, STOCK_ID) VALUES"
                            " (%1, 1, %7, 530, %8, %9, %9, %6, %6, %10, %11, 530)")
                 .arg(AHeader)
                 .arg(date)
                 .arg(AIssue ? 5 : 2)
                 .arg(AIssue ? 6 : 2)
                 .arg(CurrentPeriodID)
                 .arg(AQty * ACost)
                 .arg(AItem)
                 .arg(AQty)
                 .arg(ACost)
                 .arg(AIssue ? kCostAccount : kStockAccount)
                 .arg(AIssue ? kStockAccount : 4));
    }

    // The opening stock of the store: 10 crates of beer at 240,000 and 30 bottles of water at
    // 10,000; answers the voucher.
    qint64 openStore()
    {
        auto form = open<TfrmOpenInventory>(68);
        form->ebtSTOCK_ID->SQLLookup()->SetID(kOHara);
        item(*form, 1, kBeer);
        type(*form, tcQty, 1, QStringLiteral("10"));
        type(*form, tcUnitCost, 1, QStringLiteral("240000"));
        item(*form, 2, kWater);
        type(*form, tcQty, 2, QStringLiteral("30"));
        type(*form, tcUnitCost, 2, QStringLiteral("10000"));
        save(*form);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        sink.clear();
        return lastVoucher();
    }

    // "Nhận hàng tồn" with every row of the goods list taken: how many lists opened.
    static int takeStockOnHand(TfrmPeriodicCount &AForm)
    {
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse{runner};
        runner.then([](QDialog &ADialog) {
            auto &list = dynamic_cast<TfrmCoreCardList &>(ADialog);
            bool useDefault = true;
            list.DoSelectCommand(nullptr, useDefault);
        });
        AForm.cmdRequire->click();
        return runner.opened();
    }

    std::unique_ptr<TfrmPeriodicCount> newCount(int ADays)
    {
        auto form = open<TfrmPeriodicCount>(74);
        form->dedBILLDATE->SetValue(periodStart.addDays(ADays));
        form->ebtSTOCK_ID->SQLLookup()->SetID(kOHara);
        form->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(kOther);
        form->ebtCREDITACCOUNT_ID->SQLLookup()->SetID(kPayable);
        return form;
    }

    static QString line(qint64 AVoucher, int AItem, const char *AColumns)
    {
        auto rows = Admin().Query(QStringLiteral("SELECT %1 FROM tblstockreceive WHERE INVOICEHEADER_ID = %2 AND ITEM_ID = %3")
                                      .arg(QString::fromLatin1(AColumns))
                                      .arg(AVoucher)
                                      .arg(AItem));
        QStringList out;
        for (rows->First(); !rows->Eof(); rows->Next())
            for (int f = 0; f < rows->FieldCount(); ++f)
                out << QString::number(rows->Fields(f).AsFloat(), 'f', 2);
        return out.join(u' ');
    }
};

TEST_F(StockTakeTest, OpeningStockWritesBalancesPricesAndRecostsTheIssuesAfterIt)
{
    // An issue of two crates' worth of bottles in the period, saved while the stock was empty.
    stockLine(9001, 3, kBeer, 48, 0, true);
    auto form = open<TfrmOpenInventory>(68);
    EXPECT_EQ(form->dedBILLDATE->Value(), periodStart.addDays(-1));
    EXPECT_TRUE(form->dedBILLDATE->isReadOnly());
    form->ebtSTOCK_ID->SQLLookup()->SetID(kOHara);
    const QString number = form->edtCODE->text();
    EXPECT_FALSE(number.isEmpty());
    // The store's name as typed in its card, quote and backslash included.
    EXPECT_EQ(form->memNAME->toPlainText(), QStringLiteral("Tồn đầu kho: [%1] - O'Hara\\Kho").arg(number));
    item(*form, 1, kBeer);
    EXPECT_EQ(form->grdTK->Cells(tcUnit, 1), QStringLiteral("Thùng")) << "the purchase unit";
    type(*form, tcQty, 1, QStringLiteral("10"));
    EXPECT_EQ(form->Number(tcActQty, 1), 10) << "a rate of 0 becomes 1";
    type(*form, tcUnitCost, 1, QStringLiteral("240000"));
    EXPECT_EQ(form->Number(tcAmount, 1), 2400000);
    // An amount typed gives the price back; on a line without quantity it changes nothing.
    type(*form, tcAmount, 1, QStringLiteral("2400000"));
    EXPECT_EQ(form->Number(tcUnitCost, 1), 240000);
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 voucher = lastVoucher();
    EXPECT_EQ(line(voucher, kBeer, "QTY, AMOUNT, QTY_BALANCE, COST_BALANCE"),
              QStringLiteral("10.00 2400000.00 240.00 10000.00"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(TRANSTYPE_ID, '/', SCREENTYPE_ID, '/', STATUS_ID, '/', DATE(BILLDATE), '/', NAME)"
                                    " FROM tblinvoiceheader WHERE ID = %1")
                         .arg(voucher))
                  .toString(),
              QStringLiteral("9/8/3/%1/Tồn đầu kho: [%2] - O'Hara\\Kho")
                  .arg(periodStart.addDays(-1).toString(Qt::ISODate), number));
    // The catalog takes the purchase price; a sale price of 0 leaves the catalog's.
    EXPECT_EQ(value(QStringLiteral("SELECT PURCHASEPRICE FROM tblinventory WHERE ID = 530")), 240000);
    EXPECT_EQ(value(QStringLiteral("SELECT SALEPRICE FROM tblinventory WHERE ID = 530")), 15000);
    EXPECT_EQ(value(QStringLiteral("SELECT AMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID = 9001")), 480000);
}

TEST_F(StockTakeTest, OpeningLineWithoutAccountIsRefusedAndWritesNothing)
{
    Exec(QStringLiteral("UPDATE tblinventory SET PURCHASEACCOUNT_ID = NULL WHERE ID = 531"));
    auto form = open<TfrmOpenInventory>(68);
    form->ebtSTOCK_ID->SQLLookup()->SetID(kOHara);
    item(*form, 1, kBeer);
    type(*form, tcQty, 1, QStringLiteral("1"));
    item(*form, 2, kWater);
    type(*form, tcQty, 2, QStringLiteral("1"));
    const QString before = savedRows();
    save(*form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Thiếu mã tài khoản tại mã hàng \"NS01\". Bạn hãy kiểm tra lại.")});
    EXPECT_EQ(savedRows(), before) << "the first line, written before the second was refused, is rolled back";
    Exec(QStringLiteral("UPDATE tblinventory SET PURCHASEACCOUNT_ID = 6 WHERE ID = 531"));
}

TEST_F(StockTakeTest, CountWritesSurplusAndShortageLinesAndRecostsLaterIssues)
{
    stockLine(9001, 3, kBeer, 48, 0, true);
    // An issue of water after the count, costed at the balance before it.
    stockLine(9002, 10, kWater, 8, 0, true);
    openStore();
    EXPECT_EQ(value(QStringLiteral("SELECT AMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID = 9002")), 80000);
    auto form = newCount(5);
    item(*form, 1, kBeer);
    EXPECT_EQ(form->grdTK->Cells(kcUnit, 1), QStringLiteral("Chai")) << "the base unit";
    EXPECT_EQ(form->Number(kcBookQty, 1), 192);
    EXPECT_EQ(form->Number(kcPrice, 1), 10000) << "the running average cost";
    type(*form, kcCountQty, 1, QStringLiteral("190"));
    EXPECT_EQ(form->Number(kcDifference, 1), -2);
    item(*form, 2, kWater);
    EXPECT_EQ(form->Number(kcBookQty, 2), 30);
    // Water has no conversion for crates: without one given, the line is not recomputed.
    card(*form, kcUnit, 2, form->edlUnit, kCrate);
    EXPECT_EQ(form->Number(kcBookQty, 2), 30);
    card(*form, kcUnit, 2, form->edlUnit, kBottle);
    type(*form, kcCountQty, 2, QStringLiteral("32"));
    type(*form, kcPrice, 2, QStringLiteral("11000"));
    EXPECT_EQ(form->Number(kcAmount, 2), 22000);
    EXPECT_EQ(form->edtTotal->FloatValue(), 2000);
    {
        // Prices and amounts read in the book's money format (đồng without decimals), the
        // quantities in the quantity format: beer 2 short × 10,000 = (20,000).
        const TQorFormatSettings saved = FormatSettings();
        const int savedQuantity = QuantityDecimals;
        FormatSettings().CurrencyString.clear();
        FormatSettings().CurrencyDecimals = 0;
        QuantityDecimals = 2;
        const auto shown = [&](int ARow) {
            QStringList cells;
            for (int col : {kcBookQty, kcCountQty, kcDifference, kcPrice, kcAmount})
                cells << form->grdTK->DisplayText(col, ARow);
            return cells.join(u' ');
        };
        EXPECT_EQ(shown(1), QStringLiteral("192.00 190.00 -2.00 10,000 (20,000)"));
        EXPECT_EQ(shown(2), QStringLiteral("30.00 32.00 2.00 11,000 22,000"));
        // The total box as the amounts: (20,000) + 22,000 = 2,000, no decimals.
        form->UpdateTotals();
        EXPECT_EQ(form->edtTotal->text(), QStringLiteral("2,000"));
        FormatSettings() = saved;
        QuantityDecimals = savedQuantity;
    }
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 count = lastVoucher();
    const char *columns = "QTY_COUNT, ABS, QTY, AMOUNT, DEBITACCOUNT_ID, CREDITACCOUNT_ID";
    EXPECT_EQ(line(count, kBeer, columns), QStringLiteral("190.00 -1.00 2.00 20000.00 13.00 6.00"));
    EXPECT_EQ(line(count, kWater, columns), QStringLiteral("32.00 1.00 2.00 22000.00 6.00 14.00"));
    EXPECT_EQ(line(count, kWater, "COST_BALANCE"), QStringLiteral("10062.50"));
    EXPECT_EQ(value(QStringLiteral("SELECT ITEMSAMOUNT FROM tblinvoiceheader WHERE ID = %1").arg(count)), 2000);
    EXPECT_EQ(value(QStringLiteral("SELECT AMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID = 9002")), 80500);

    // Opened again: the book quantity saved with the count, the difference with its sign.
    auto stored = open<TfrmPeriodicCount>(74, count);
    EXPECT_EQ(stored->Number(kcBookQty, 1), 192);
    EXPECT_EQ(stored->Number(kcDifference, 1), -2);
    EXPECT_EQ(stored->grdTK->Cells(kcAccount, 1), QStringLiteral("1561"));
}

TEST_F(StockTakeTest, CountAccountsByKindOfDifference)
{
    openStore();
    // A shortage needs the header's debit account; surpluses alone save without it.
    const struct
    {
        const char *counted;
        bool refused;
    } cases[] = {{"235", true}, {"245", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.counted);
        sink.clear();
        auto form = newCount(5);
        form->ebtDEBITACCOUNT_ID->SQLLookup()->SetID(0);
        item(*form, 1, kBeer);
        type(*form, kcCountQty, 1, QString::fromLatin1(c.counted));
        const QString before = savedRows();
        save(*form);
        if (c.refused) {
            EXPECT_EQ(texts(), QStringList{QStringLiteral("Thiếu mã tài khoản tại mã hàng \"BIA01\". Bạn hãy kiểm tra lại.")});
            EXPECT_EQ(savedRows(), before);
        } else {
            EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
            EXPECT_EQ(line(lastVoucher(), kBeer, "ABS, QTY"), QStringLiteral("1.00 5.00"));
        }
    }
}

TEST_F(StockTakeTest, StoredCountDropsLinesWithoutDifferenceAndReplacesChangedItems)
{
    openStore();
    auto form = newCount(5);
    item(*form, 1, kBeer);
    type(*form, kcCountQty, 1, QStringLiteral("238"));
    item(*form, 2, kWater);
    type(*form, kcCountQty, 2, QStringLiteral("31"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 count = lastVoucher();
    const int waterLine = Scalar(QStringLiteral("SELECT ID FROM tblstockreceive WHERE INVOICEHEADER_ID = %1 AND ITEM_ID = 531")
                                     .arg(count))
                              .toInt();

    auto stored = open<TfrmPeriodicCount>(74, count);
    EXPECT_EQ(stored->Number(kcBookQty, 1), 240) << "the books before the count";
    // The water line now counts beer: the old row goes, a new one comes.
    item(*stored, 2, kBeer);
    EXPECT_EQ(stored->Number(kcBookQty, 2), 240) << "the count's own lines are no part of its books";
    type(*stored, kcCountQty, 2, QStringLiteral("250"));
    type(*stored, kcCountQty, 1, QStringLiteral("240"));
    EXPECT_EQ(stored->Number(kcDifference, 1), 0);
    save(*stored);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(count)).toInt(), 1);
    EXPECT_EQ(line(count, kBeer, "QTY_COUNT, ABS, QTY"), QStringLiteral("250.00 1.00 10.00"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblstockreceive WHERE ID = %1").arg(waterLine)).toInt(), 0);
}

TEST_F(StockTakeTest, ApprovalDecidesTheSavedStatus)
{
    openStore();
    const struct
    {
        bool approveTrans, mayApprove;
        int status;
    } cases[] = {{false, false, 3}, {true, true, 3}, {true, false, 1}};
    // The right to approve comes from the user's groups.
    const int granted = Scalar(QStringLiteral("SELECT IFNULL(MAX(APPROVAL), 0) FROM tblgroupfunction WHERE COMMAND_ID = 74")).toInt();
    for (const auto &c : cases) {
        Exec(QStringLiteral("UPDATE tblgroupfunction SET APPROVAL = %1 WHERE COMMAND_ID = 74").arg(c.mayApprove ? 1 : 0));
        SCOPED_TRACE(c.status);
        SessionInfo[lrApproveTrans] = c.approveTrans;
        const bool admin = UserDetails.IsAdmin;
        UserDetails.IsAdmin = false;
        TQorCardDetails d = details(74);
        d.UserDetails = UserDetails;
        d.RightDetails.APPROVAL = c.mayApprove;
        TfrmPeriodicCount form;
        form.construct(nullptr, &cnn(), nullptr, d, false, 0);
        form.dedBILLDATE->SetValue(periodStart.addDays(5));
        form.ebtSTOCK_ID->SQLLookup()->SetID(kOHara);
        form.ebtCREDITACCOUNT_ID->SQLLookup()->SetID(kPayable);
        item(form, 1, kWater);
        type(form, kcCountQty, 1, QStringLiteral("31"));
        const qint64 before = lastVoucher();
        save(form);
        UserDetails.IsAdmin = admin;
        ASSERT_GT(lastVoucher(), before);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT STATUS_ID FROM tblinvoiceheader WHERE ID = %1").arg(lastVoucher())), c.status);
    }
    SessionInfo[lrApproveTrans] = false;
    Exec(QStringLiteral("UPDATE tblgroupfunction SET APPROVAL = %1 WHERE COMMAND_ID = 74").arg(granted));
}

TEST_F(StockTakeTest, BatchWithQuoteAndPercentFindsItsStockRow)
{
    SessionInfo[lrPackageMethod] = true;
    stockLine(9003, 1, kWater, 12, 9000, false);
    Exec(QStringLiteral("UPDATE tblstockreceive SET PACKAGE = 'L''01%' WHERE INVOICEHEADER_ID = 9003"));
    auto form = newCount(5);
    item(*form, 1, kWater);
    type(*form, kcPackage, 1, QStringLiteral("L'01%"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(form->Number(kcBookQty, 1), 12);
    type(*form, kcCountQty, 1, QStringLiteral("10"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PACKAGE FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(lastVoucher()))
                  .toString(),
              QStringLiteral("L'01%"));
    SessionInfo[lrPackageMethod] = false;
}

TEST_F(StockTakeTest, TakingTheStockOnHand)
{
    SessionInfo[lrPackageMethod] = true;
    openStore();
    // A second batch of water.
    stockLine(9004, 1, kWater, 5, 9000, false);
    Exec(QStringLiteral("UPDATE tblstockreceive SET PACKAGE = 'B2' WHERE INVOICEHEADER_ID = 9004"));

    auto form = newCount(5);
    form->ebtSTOCK_ID->SQLLookup()->SetID(0);
    form->cmdRequire->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn phải chỉ định kho trước khi chạy lệnh này.")});
    form->ebtSTOCK_ID->SQLLookup()->SetID(kOHara);

    const auto stockList = [&] {
        auto list = std::make_unique<TfrmListInventory>();
        TQorCardDetails d = form->edlInventory->SQLLookup()->CardDetails;
        d.TABLENAME.clear();
        list->construct(nullptr, d, &cnn());
        list->ListStockIDs = QString::number(kOHara);
        list->SetDate2(QDateTime(periodStart.addDays(5), QTime(23, 59, 59)));
        list->SetShowCheckCol(true);
        list->SetShowOnhand(true);
        list->DoRecreateGridByCheck();
        list->CheckRanges(QStringLiteral("*"));
        return list;
    };
    // A typed line of beer, counted already.
    item(*form, 1, kBeer);
    type(*form, kcCountQty, 1, QStringLiteral("239"));
    {
        auto list = stockList();
        form->FillFromList(list.get(), false);
    }
    // Kept and filled again: beer on its line, the two batches of water after it.
    QStringList lines;
    for (int row = 1; row <= form->grdTK->LastDataRow(); ++row)
        if (!form->grdTK->Cells(kcItem, row).isEmpty())
            lines << form->grdTK->Cells(kcItem, row) + u'/' + form->grdTK->Cells(kcPackage, row) + u'/' +
                         QString::number(form->Number(kcBookQty, row));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("BIA01//240"), QStringLiteral("NS01//30"), QStringLiteral("NS01/B2/5")}));
    EXPECT_EQ(form->Number(kcCountQty, 1), 239) << "the count typed stays";
    {
        auto list = stockList();
        form->FillFromList(list.get(), true);
    }
    EXPECT_EQ(form->grdTK->GetLastRow(kcItem), 3) << "rebuilt from the list alone";
    // The count date changed afterwards: the lines keep the stock of the fill.
    form->dedBILLDATE->SetValue(periodStart.addDays(-1));
    EXPECT_EQ(form->Number(kcBookQty, 3), 5);
    SessionInfo[lrPackageMethod] = false;
}

// The count of day 5 takes the stock of day 5 from the goods list it opens: the 30 bottles of
// water of the opening, not the 35 that a receipt of 5 on day 10 makes by the period's end.
TEST_F(StockTakeTest, TheCountsListShowsTheStockOfTheCountsDate)
{
    openStore();
    stockLine(9005, 10, kWater, 5, 9000, false);
    auto form = newCount(5);
    ASSERT_EQ(takeStockOnHand(*form), 1);
    QStringList lines;
    for (int row = 1; row <= form->grdTK->LastDataRow(); ++row)
        if (form->Number(kcBookQty, row) != 0)
            lines << form->grdTK->Cells(kcItem, row) + u'/' + QString::number(form->Number(kcBookQty, row));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("BIA01/240"), QStringLiteral("NS01/30")})) << "the goods in stock";
}

// "Nhận hàng tồn" lists the goods in stock (the water among them, 30 bottles) with their counts
// empty: a line not counted has no difference and records nothing. Only the water is counted, 28
// of 30: the save writes its shortage of 2 alone, and the stock of every other line stays as the
// books hold it.
TEST_F(StockTakeTest, ALineTakenFromTheStockOnHandAndNotCountedRecordsNothing)
{
    openStore();
    auto form = newCount(5);
    ASSERT_EQ(takeStockOnHand(*form), 1);
    int water = -1;
    for (int row = 1; row <= form->grdTK->GetLastRow(kcItem); ++row) {
        for (int col : {int(kcCountQty), int(kcDifference), int(kcAmount)})
            EXPECT_EQ(form->grdTK->Cells(col, row), QString()) << row << '/' << col;
        if (form->grdTK->Cells(kcItem, row) == QStringLiteral("NS01") && form->grdTK->Cells(kcPackage, row).isEmpty())
            water = row;
    }
    ASSERT_GT(water, 0);
    ASSERT_EQ(form->Number(kcBookQty, water), 30);
    type(*form, kcCountQty, water, QStringLiteral("28"));
    EXPECT_EQ(form->Number(kcDifference, water), -2); // 28 - 30
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ITEM_ID, ':', ROUND(`ABS` * QTY, 2))) FROM tblstockreceive "
                                    "WHERE INVOICEHEADER_ID = %1")
                         .arg(lastVoucher()))
                  .toString(),
              QStringLiteral("%1:-2.00").arg(kWater));
}

// A locked period takes no opening stock and no count: the save names the period and writes
// nothing.
TEST_F(StockTakeTest, ALockedPeriodRefusesOpeningStockAndCounts)
{
    const struct
    {
        const char *what;
        std::function<std::unique_ptr<TfrmStockTake>()> fill;
    } forms[] = {
        {"opening stock",
         [this]() -> std::unique_ptr<TfrmStockTake> {
             auto form = open<TfrmOpenInventory>(68);
             form->ebtSTOCK_ID->SQLLookup()->SetID(kOHara);
             item(*form, 1, kWater);
             type(*form, tcQty, 1, QStringLiteral("30"));
             type(*form, tcUnitCost, 1, QStringLiteral("10000"));
             return form;
         }},
        {"count",
         [this]() -> std::unique_ptr<TfrmStockTake> {
             auto form = newCount(5);
             item(*form, 1, kWater);
             type(*form, kcCountQty, 1, QStringLiteral("3"));
             return form;
         }},
    };
    const QString name = Scalar(QStringLiteral("SELECT NAME FROM tblperiod WHERE ID = %1").arg(CurrentPeriodID)).toString();
    for (const auto &f : forms) {
        SCOPED_TRACE(f.what);
        auto form = f.fill();
        Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1").arg(CurrentPeriodID));
        sink.clear();
        const QString before = savedRows();
        save(*form);
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Kỳ \"%1\" đã bị khóa, bạn không thể ghi sổ được. Để ghi sổ được, bạn "
                                                      "cần liên hệ với người quản trị hệ thống để mở khóa cho kỳ này.")
                                           .arg(name)});
        EXPECT_EQ(savedRows(), before);
        Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0"));
    }
}

// The opening stock's lines are written with the bar at "Đang thực hiện... " and its percentage,
// one step a grid row up to the last, the window's events passing between lines and the voucher
// taking no input meanwhile; then the bar is back at 0.
TEST_F(StockTakeTest, SavingTheOpeningStockShowsItsLinesMoving)
{
    auto form = open<TfrmOpenInventory>(68);
    form->ebtSTOCK_ID->SQLLookup()->SetID(kOHara);
    item(*form, 1, kBeer);
    type(*form, tcQty, 1, QStringLiteral("10"));
    item(*form, 2, kWater);
    type(*form, tcQty, 2, QStringLiteral("30"));
    const int rows = form->grdTK->LastDataRow() - form->grdTK->FixedRows() + 1;
    qortest::ProgressLog log;
    bool enabledMeanwhile = false;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] { enabledMeanwhile = enabledMeanwhile || (log.Position > 0 && form->isEnabled()); });
    tick.start();
    save(*form);
    tick.stop();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_EQ(log.Stages.size(), 1);
    EXPECT_EQ(log.Stages.at(0).Prefix, QStringLiteral("Đang thực hiện... "));
    EXPECT_TRUE(log.Stages.at(0).Percent);
    EXPECT_EQ(log.Stages.at(0).Max, rows);
    EXPECT_EQ(log.Stages.at(0).Highest, rows);
    EXPECT_GE(log.Turns, rows);
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(log.Position, 0);
    EXPECT_FALSE(log.Percent);
}


} // namespace
