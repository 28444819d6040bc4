// A sale of goods costed by lot goes out of the lot typed or picked on its line, at that lot's
// cost, whether the lot was typed before or after the quantity, in any store and unit; the save
// and a later recalculation keep it. Worked by hand: store 1 received lot A1 10 @ 100,000
// (expiring 30/06/2026) and lot B2 10 @ 140,000 (31/12/2026); store 2 its own A1 5 @ 90,000 and
// B2 5 @ 150,000. A box holds 2 pieces.
#include "sales/invoice/InvoiceSaveFixture.h"

#include "controls/QorEditBtnEditLink.h"
#include "db/QorCostRecalc.h"

#include <QApplication>
#include <QTest>

namespace {

using namespace invsave;

enum : int { kLotGoods = 711, kStore2 = 712, kPiece = 501, kBox = 502 };

class InvoiceLotCostTest : public InvoiceSaveTest
{
public:
    static void SetUpTestSuite()
    {
        InvoiceSaveTest::SetUpTestSuite();
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (712, 'KHO2', 'Kho Gò Vấp');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (711, 'THUOCLO', 'Thuốc bổ theo lô', 1, 4, 501, 501, 501, 6, 10, 17, 0, 0);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (711, 501, 501, 1, 2),"
            " (711, 501, 502, 2, 1);"));
    }

protected:
    void SetUp() override
    {
        InvoiceSaveTest::SetUp();
        SessionInfo[lrPackageMethod] = 1;
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
        receive(kStore, "A1", "30/06/2026", "10", "100000");
        receive(kStore, "B2", "31/12/2026", "10", "140000");
        receive(kStore2, "A1", "30/06/2026", "5", "90000");
        receive(kStore2, "B2", "31/12/2026", "5", "150000");
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        lastReceipt = lastVoucher();
    }
    // Every voucher after the receipts goes, with what it wrote.
    void salesGone()
    {
        Exec(QStringLiteral("DELETE FROM tblcositems WHERE INVOICEHEADER_ID > %1; DELETE FROM tbljournaldetails WHERE"
                            " INVOICEHEADER_ID > %1; DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID > %1;"
                            " DELETE FROM tblinvoiceheader WHERE ID > %1")
                 .arg(lastReceipt));
    }
    qint64 lastReceipt = 0;

    // The lot received into the store on the first day of the period, through the stock voucher.
    void receive(int AStore, const char *ALot, const char *AExpiry, const char *AQty, const char *APrice)
    {
        auto receipt = open(48);
        header(*receipt, 1, kSupplier);
        receipt->ebtStock->SQLLookup()->SetID(AStore);
        item(*receipt, 1, kLotGoods);
        type(*receipt, scQty, 1, QString::fromLatin1(AQty));
        type(*receipt, scPrice, 1, QString::fromLatin1(APrice));
        receipt->grdTK->SetCells(scPackage, 1, QString::fromLatin1(ALot));
        receipt->grdTK->SetCells(scExpiredDate, 1, QString::fromLatin1(AExpiry));
        save(*receipt);
    }

    // A sale from the store, shown as the clerk sees it; the goods chosen on the first line.
    std::unique_ptr<Form> sale(int AStore, bool ANegativeAllowed)
    {
        SessionInfo[lrAllowNegative] = ANegativeAllowed ? 1 : 0;
        auto form = voucher(45, kCredit);
        form->ebtStockIssue->SQLLookup()->SetID(AStore);
        form->SetDisplayAlert(false);
        form->resize(1280, 760);
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }
    static void chooseGoods(Form &AForm, const QStringList &APicked = {})
    {
        AForm.grdTK->SetCellCardDetailsID(icItem, 1, AForm.edlInventory, kLotGoods);
        if (!APicked.isEmpty()) {
            TQorCardDetails *card = AForm.grdTK->GetCellCardDetails(icItem, 1);
            card->HasArrayResult = true;
            card->ArrayResult = APicked;
        }
        AForm.grdTK->EditCellDone(icItem, 1);
    }
    // Keys typed into the cell's editor, then Tab.
    static void key(Form &AForm, int ACol, const QString &AText)
    {
        ASSERT_TRUE(AForm.grdTK->FocusCell(ACol, 1)) << "column " << ACol;
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            edit->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), AText);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    static void unitOf(Form &AForm, int AUnit)
    {
        AForm.grdTK->SetCellCardDetailsID(icUnit, 1, AForm.edlUnit, AUnit);
        AForm.grdTK->EditCellDone(icUnit, 1);
    }
    // What the sale's lines hold on the screen: lot, expiry, quantity and unit cost, by line.
    static QString shown(Form &AForm)
    {
        QStringList out;
        for (int row = 1; AForm.LineFilled(row); ++row)
            out << AForm.grdTK->Cells(icPackage, row) + u' ' + AForm.grdTK->Cells(icExpiredDate, row) + u' '
                    + AForm.Cell(icQty, row).ToString() + u' ' + AForm.Cell(icUnitCost, row).ToString();
        return out.join(QStringLiteral(" | "));
    }
    // The stored lines of the voucher: lot, store, quantity, unit cost and cost.
    static QString stored(qint64 AID)
    {
        return rows(QStringLiteral("SELECT PACKAGE, STOCK_ID, QTY, UNITCOST, AMOUNT FROM tblstockreceive WHERE "
                                   "INVOICEHEADER_ID = %1 ORDER BY LINE")
                        .arg(AID));
    }
    // What is left of each lot in each store, in pieces and đồng: what came in less what went out.
    static QString lotsLeft()
    {
        return rows(QStringLiteral(
            "SELECT sr.STOCK_ID, sr.PACKAGE, SUM(IF(sr.DEBITACCOUNT_ID = 6, 1, -1) * sr.QTY * IFNULL(uc.RATE, 1)),"
            " SUM(IF(sr.DEBITACCOUNT_ID = 6, 1, -1) * sr.AMOUNT) FROM tblstockreceive sr LEFT JOIN tblunitcalc uc"
            " ON uc.ITEM_ID = sr.ITEM_ID AND uc.UNIT2_ID = sr.UNIT_ID WHERE sr.ITEM_ID = 711 AND"
            " (sr.DEBITACCOUNT_ID = 6 OR sr.CREDITACCOUNT_ID = 6) GROUP BY sr.STOCK_ID, sr.PACKAGE"
            " ORDER BY sr.STOCK_ID, sr.PACKAGE"));
    }
    // The cost of sales: what account 632 holds, debits less credits.
    static QString costOfSales()
    {
        return rows(QStringLiteral(
            "SELECT 0+IFNULL(SUM(IF(a.ID = t.DEBITACCOUNT_ID, t.AMOUNT, -t.AMOUNT)), 0) FROM (SELECT DEBITACCOUNT_ID,"
            " CREDITACCOUNT_ID, AMOUNT FROM tblstockreceive UNION ALL SELECT DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT"
            " FROM tbljournaldetails) t JOIN tblaccount a ON a.CODE = '632' AND a.ID IN (t.DEBITACCOUNT_ID,"
            " t.CREDITACCOUNT_ID)"));
    }
    void recalculate()
    {
        RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(),
                       rcmFromBalance);
    }
};

// A sale of 4 of lot B2, typed in either order, in pieces or as 2 boxes, from either store,
// with negative stock allowed or not: the line keeps B2 and costs 4 x B2's cost.
// - store 1: 4 x 140,000 = 560,000; B2 keeps 6 = 10 x 140,000 - 560,000 = 840,000, A1 its
//   10 = 1,000,000; store 2 untouched (A1 5 = 450,000, B2 5 = 750,000);
// - store 2: 4 x 150,000 = 600,000; its B2 keeps 1 = 150,000; store 1 untouched.
// A box of B2 costs 2 x 140,000 = 280,000 (2 x 150,000 = 300,000 in store 2). A line moved to
// store 2 on a sale from store 1 takes store 2's B2, where its goods leave: 600,000, not 560,000.
TEST_F(InvoiceLotCostTest, TheLotTypedOnASaleLineIsTheLotCosted)
{
    const QString store2AsReceived = QStringLiteral("712 A1 5 450000 | 712 B2 5 750000");
    const QString store1AsReceived = QStringLiteral("501 A1 10 1000000 | 501 B2 10 1400000");
    const struct
    {
        const char *what;
        int store;
        bool negativeAllowed;
        bool lotFirst;
        int unit;
        const char *qty;
        const char *line;   // shown: lot, expiry, quantity, unit cost
        const char *saved;  // lot, store, quantity, unit cost, cost
        QString left;
        const char *cost632;
        int lineStore = 0;  // the line's own store, when it is not the sale's
    } cases[] = {
        {"after the quantity", kStore, true, false, kPiece, "4", "B2 31/12/2026 4 140000", "B2 501 4 140000 560000",
         QStringLiteral("501 A1 10 1000000 | 501 B2 6 840000 | ") + store2AsReceived, "560000"},
        {"before the quantity", kStore, true, true, kPiece, "4", "B2 31/12/2026 4 140000", "B2 501 4 140000 560000",
         QStringLiteral("501 A1 10 1000000 | 501 B2 6 840000 | ") + store2AsReceived, "560000"},
        {"after the quantity, in boxes, no negative stock", kStore, false, false, kBox, "2", "B2 31/12/2026 2 280000",
         "B2 501 2 280000 560000", QStringLiteral("501 A1 10 1000000 | 501 B2 6 840000 | ") + store2AsReceived,
         "560000"},
        {"before the quantity, no negative stock", kStore, false, true, kPiece, "4", "B2 31/12/2026 4 140000",
         "B2 501 4 140000 560000", QStringLiteral("501 A1 10 1000000 | 501 B2 6 840000 | ") + store2AsReceived,
         "560000"},
        {"store 2, after the quantity", kStore2, true, false, kPiece, "4", "B2 31/12/2026 4 150000",
         "B2 712 4 150000 600000", store1AsReceived + QStringLiteral(" | 712 A1 5 450000 | 712 B2 1 150000"), "600000"},
        {"store 2, before the quantity, in boxes, no negative stock", kStore2, false, true, kBox, "2",
         "B2 31/12/2026 2 300000", "B2 712 2 300000 600000",
         store1AsReceived + QStringLiteral(" | 712 A1 5 450000 | 712 B2 1 150000"), "600000"},
        {"a line of store 2 on a sale from store 1", kStore, false, true, kPiece, "4", "B2 31/12/2026 4 150000",
         "B2 712 4 150000 600000", store1AsReceived + QStringLiteral(" | 712 A1 5 450000 | 712 B2 1 150000"), "600000",
         kStore2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        salesGone();
        auto form = sale(c.store, c.negativeAllowed);
        chooseGoods(*form);
        if (c.lineStore) {
            form->grdTK->SetCellCardDetailsID(icStock, 1, form->edlStock, c.lineStore);
            form->grdTK->EditCellDone(icStock, 1);
        }
        if (c.unit != kPiece)
            unitOf(*form, c.unit);
        if (c.lotFirst)
            key(*form, icPackage, QStringLiteral("B2"));
        key(*form, icQty, QString::fromLatin1(c.qty));
        if (!c.lotFirst)
            key(*form, icPackage, QStringLiteral("B2"));
        key(*form, icPrice, QStringLiteral("200000"));
        EXPECT_EQ(shown(*form), QString::fromLatin1(c.line));
        saved(*form);
        const qint64 id = form->GetCardID();
        EXPECT_EQ(stored(id), QString::fromLatin1(c.saved));
        EXPECT_EQ(lotsLeft(), c.left);
        EXPECT_EQ(costOfSales(), QString::fromLatin1(c.cost632));
        recalculate();
        EXPECT_EQ(stored(id), QString::fromLatin1(c.saved)) << "recalculated";
        EXPECT_EQ(lotsLeft(), c.left) << "recalculated";
        EXPECT_EQ(costOfSales(), QString::fromLatin1(c.cost632)) << "recalculated";
    }
}

// Lot B2 picked in the goods list, then 4 typed: the line keeps B2 at 140,000, 560,000 saved,
// also when the list's row showed another cost than the lot's. Reopened and changed to 10, the
// line takes its 4 back before it issues 10: B2 holds 6 + 4 = 10, 10 x 140,000 = 1,400,000, and
// nothing is left of B2.
TEST_F(InvoiceLotCostTest, ALotPickedInTheListStaysAndIsCostedAgainWhenEdited)
{
    auto form = sale(kStore, false);
    chooseGoods(*form, {QStringLiteral("UNITCOST=100000"), QStringLiteral("SALEPRICE=0"), QStringLiteral("PACKAGE=B2"),
                        QStringLiteral("EXPIREDDATE=31/12/2026"), QStringLiteral("LOCATION_ID=0"),
                        QStringLiteral("BALANCE=10")});
    key(*form, icQty, QStringLiteral("4"));
    key(*form, icPrice, QStringLiteral("200000"));
    EXPECT_EQ(shown(*form), QStringLiteral("B2 31/12/2026 4 140000"));
    saved(*form);
    const qint64 id = form->GetCardID();
    EXPECT_EQ(stored(id), QStringLiteral("B2 501 4 140000 560000"));
    form.reset();

    auto edited = voucher(45, 0, id);
    edited->SetDisplayAlert(false);
    edited->resize(1280, 760);
    edited->show();
    QApplication::setActiveWindow(edited.get());
    key(*edited, icQty, QStringLiteral("10"));
    EXPECT_EQ(shown(*edited), QStringLiteral("B2 31/12/2026 10 140000"));
    saved(*edited);
    EXPECT_EQ(stored(id), QStringLiteral("B2 501 10 140000 1400000"));
    EXPECT_EQ(lotsLeft(), QStringLiteral("501 A1 10 1000000 | 501 B2 0 0 | 712 A1 5 450000 | 712 B2 5 750000"));
    EXPECT_EQ(costOfSales(), QStringLiteral("1400000"));
    recalculate();
    EXPECT_EQ(stored(id), QStringLiteral("B2 501 10 140000 1400000")) << "recalculated";
    EXPECT_EQ(costOfSales(), QStringLiteral("1400000")) << "recalculated";
}

// B2 picked in the list the goods cell's editor opens: the editor finds the goods with the row,
// then finds them again without it as it closes; the line still takes B2, not the first lot by
// expiry, and 4 of it cost 560,000.
TEST_F(InvoiceLotCostTest, ALotPickedThroughTheCellEditorReachesTheLine)
{
    auto form = sale(kStore, false);
    ASSERT_TRUE(form->grdTK->FocusCell(icItem, 1));
    form->grdTK->EditCell(icItem, 1);
    TQorSQLLookup *editor = form->edlInventory->EditLookup();
    ASSERT_NE(editor, nullptr) << "the goods cell's editor is open";
    editor->CardDetails.ID = kLotGoods;
    editor->CardDetails.HasArrayResult = true;
    editor->CardDetails.ArrayResult = {QStringLiteral("ID=711"), QStringLiteral("PACKAGE=B2"),
                                       QStringLiteral("EXPIREDDATE=2026-12-31"), QStringLiteral("UNITCOST=140000"),
                                       QStringLiteral("SALEPRICE=0"), QStringLiteral("BALANCE=10")};
    form->edlInventoryFound(true);
    form->edlInventoryFound(true);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("THUOCLO"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form->grdTK->Cells(icPackage, 1), QStringLiteral("B2"));
    key(*form, icQty, QStringLiteral("4"));
    key(*form, icPrice, QStringLiteral("200000"));
    EXPECT_EQ(shown(*form), QStringLiteral("B2 31/12/2026 4 140000"));
    saved(*form);
    EXPECT_EQ(stored(form->GetCardID()), QStringLiteral("B2 501 4 140000 560000"));
}

// The sale of 4 of B2 shows 140,000; before it is saved another clerk receives B2 10 @ 160,000
// into store 1: the lot now costs (1,400,000 + 1,600,000) / 20 = 150,000, and the sale is saved
// at 4 x 150,000 = 600,000, leaving B2 16 = 3,000,000 - 600,000 = 2,400,000.
TEST_F(InvoiceLotCostTest, ASaleIsSavedAtItsLotsCostAsTheStoreHoldsIt)
{
    auto form = sale(kStore, true);
    chooseGoods(*form);
    key(*form, icPackage, QStringLiteral("B2"));
    key(*form, icQty, QStringLiteral("4"));
    key(*form, icPrice, QStringLiteral("200000"));
    EXPECT_EQ(shown(*form), QStringLiteral("B2 31/12/2026 4 140000"));
    receive(kStore, "B2", "31/12/2026", "10", "160000");
    saved(*form);
    EXPECT_EQ(stored(form->GetCardID()), QStringLiteral("B2 501 4 150000 600000"));
    EXPECT_EQ(lotsLeft(), QStringLiteral("501 A1 10 1000000 | 501 B2 16 2400000 | 712 A1 5 450000 | 712 B2 5 750000"));
    EXPECT_EQ(costOfSales(), QStringLiteral("600000"));
}

// A lot too small for the quantity does not hold the line: 12 typed on the line the first lot
// by expiry filled (A1) go out as A1 10 @ 100,000 and B2 2 @ 140,000, 1,000,000 + 280,000 =
// 1,280,000. A lot the store does not hold, typed over the first line, stays on it at no cost.
TEST_F(InvoiceLotCostTest, ALotTooSmallIsSplitByExpiryAndAnUnknownLotHasNoCost)
{
    auto form = sale(kStore, false);
    chooseGoods(*form);
    EXPECT_EQ(form->grdTK->Cells(icPackage, 1), QStringLiteral("A1")) << "the first lot by expiry";
    key(*form, icQty, QStringLiteral("12"));
    key(*form, icPrice, QStringLiteral("200000"));
    EXPECT_EQ(shown(*form), QStringLiteral("A1 30/06/2026 10 100000 | B2 31/12/2026 2 140000"));
    saved(*form);
    EXPECT_EQ(stored(form->GetCardID()), QStringLiteral("A1 501 10 100000 1000000 | B2 501 2 140000 280000"));
    EXPECT_EQ(costOfSales(), QStringLiteral("1280000"));

    auto other = sale(kStore, true);
    chooseGoods(*other);
    key(*other, icQty, QStringLiteral("4"));
    key(*other, icPackage, QStringLiteral("C9"));
    EXPECT_EQ(other->grdTK->Cells(icPackage, 1) + u' ' + other->Cell(icUnitCost, 1).ToString(), QStringLiteral("C9 0"));
}

// The lot the line proposed, typed over: 4 sold, the line takes A1 (the first by expiry), the
// clerk types B2 over it. The line goes out of B2 at its own cost and expiry, 4 x 140,000 =
// 560,000 (not A1's 100,000 and 30/06/2026), also where the company keeps no lots otherwise:
// goods costed by lot show the lot column and cost by the lot their line names.
TEST_F(InvoiceLotCostTest, ALotTypedOverTheProposedOneIsTheLotCosted)
{
    const struct
    {
        const char *what;
        bool companyLots;
        bool negativeAllowed;
    } cases[] = {{"company keeps lots", true, false},
                 {"company keeps no lots", false, true},
                 {"company keeps no lots, no negative stock", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        salesGone();
        SessionInfo[lrPackageMethod] = c.companyLots ? 1 : 0;
        auto form = sale(kStore, c.negativeAllowed);
        EXPECT_FALSE(form->grdTK->isColumnHidden(icPackage) || form->grdTK->columnWidth(icPackage) == 0)
            << "the lot column shows";
        chooseGoods(*form);
        key(*form, icQty, QStringLiteral("4"));
        EXPECT_EQ(shown(*form), QStringLiteral("A1 30/06/2026 4 100000")) << "the line proposes the first lot";
        key(*form, icPackage, QStringLiteral("B2"));
        key(*form, icPrice, QStringLiteral("200000"));
        EXPECT_EQ(shown(*form), QStringLiteral("B2 31/12/2026 4 140000"));
        saved(*form);
        const qint64 id = form->GetCardID();
        EXPECT_EQ(stored(id), QStringLiteral("B2 501 4 140000 560000"));
        EXPECT_EQ(costOfSales(), QStringLiteral("560000"));
        recalculate();
        EXPECT_EQ(stored(id), QStringLiteral("B2 501 4 140000 560000")) << "recalculated";
        EXPECT_EQ(lotsLeft(), QStringLiteral("501 A1 10 1000000 | 501 B2 6 840000 | 712 A1 5 450000 | 712 B2 5 750000"))
            << "recalculated";
    }
}

// A named lot too small for the line: store 1 holds A1 10 and B2 10; a sale of 12 naming A1,
// negative stock not allowed, is split by expiry into A1 10 @ 100,000 and B2 2 @ 140,000 =
// 1,280,000, with no over-issue at entry (the store holds 20). A sale of 25 naming A1 is more
// than the store's 20: Ghi sổ refuses it in words that name the goods, the lot and what the
// store holds, and writes nothing.
TEST_F(InvoiceLotCostTest, ANamedLotTooSmallIsSplitOrRefusedInWords)
{
    auto form = sale(kStore, false);
    chooseGoods(*form);
    key(*form, icPackage, QStringLiteral("A1"));
    key(*form, icQty, QStringLiteral("12"));
    EXPECT_TRUE(form->CellComment(icQty, 1).isEmpty()) << form->CellComment(icQty, 1).toStdString();
    key(*form, icPrice, QStringLiteral("200000"));
    EXPECT_EQ(shown(*form), QStringLiteral("A1 30/06/2026 10 100000 | B2 31/12/2026 2 140000"));
    saved(*form);
    EXPECT_EQ(stored(form->GetCardID()), QStringLiteral("A1 501 10 100000 1000000 | B2 501 2 140000 280000"));
    EXPECT_EQ(costOfSales(), QStringLiteral("1280000"));

    // The refusal counts the lot by itself also where the company keeps no lots otherwise.
    for (const bool companyLots : {true, false}) {
        SCOPED_TRACE(companyLots ? "company keeps lots" : "company keeps no lots");
        salesGone();
        sink.clear();
        SessionInfo[lrPackageMethod] = companyLots ? 1 : 0;
        auto tooMuch = sale(kStore, false);
        chooseGoods(*tooMuch);
        key(*tooMuch, icPackage, QStringLiteral("A1"));
        key(*tooMuch, icQty, QStringLiteral("25"));
        key(*tooMuch, icPrice, QStringLiteral("200000"));
        const qint64 before = lastVoucher();
        record(*tooMuch);
        ASSERT_EQ(texts().size(), 1);
        EXPECT_EQ(texts().front(), QStringLiteral("Mã hàng \"THUOCLO\" xuất 25 Cái từ lô \"A1\" nhưng lô này chỉ còn 10 "
                                                  "Cái, cả kho còn 20 Cái. Chứng từ chưa được ghi sổ."));
        EXPECT_EQ(lastVoucher(), before) << "nothing written";
        EXPECT_EQ(costOfSales(), QStringLiteral("0"));
    }
}

// The same on the stock voucher, where the company keeps no lots: 4 issued from store 1 with B2
// typed on the line go out of B2 at 140,000 with its expiry, 560,000, whether negative stock is
// allowed or not.
TEST_F(InvoiceLotCostTest, ALotTypedOnAStockIssueIsTheLotCosted)
{
    SessionInfo[lrPackageMethod] = 0;
    for (const bool negativeAllowed : {true, false}) {
        SCOPED_TRACE(negativeAllowed ? "negative stock allowed" : "no negative stock");
        salesGone();
        SessionInfo[lrAllowNegative] = negativeAllowed ? 1 : 0;
        auto issue = open(49);
        header(*issue, 1, kCustomer);
        item(*issue, 1, kLotGoods);
        type(*issue, scQty, 1, QStringLiteral("4"));
        type(*issue, scPackage, 1, QStringLiteral("B2"));
        EXPECT_EQ(issue->grdTK->Cells(scExpiredDate, 1), QStringLiteral("31/12/2026"));
        save(*issue);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(stored(issue->GetCardID()), QStringLiteral("B2 501 4 140000 560000"));
        EXPECT_EQ(lotsLeft(), QStringLiteral("501 A1 10 1000000 | 501 B2 6 840000 | 712 A1 5 450000 | 712 B2 5 750000"));
    }
}

} // namespace
