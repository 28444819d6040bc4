// A clerk whose groups reach one store picks that store alone in the store boxes and store
// columns of the voucher forms (a sale, a payment by a customer, a cash receipt, a stock receipt,
// both stores of a transfer, a stock count); the administrator picks every store. A transfer that
// would take goods out of a store the clerk has no right to is refused.
#include "StockFixture.h"

#include "controls/QorComboBox.h"
#include "controls/QorSQLLookup.h"
#include "sales/invoice/QorPurchaseInvoice.h"
#include "stock/QorCashVoucher.h"
#include "stock/QorSalePayment.h"
#include "stock/QorStockTake.h"

namespace {

using namespace stocktest;

class StoreRightsTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblstock (ID, CODE, NAME) VALUES (502, 'KHO2', 'Kho Gò Vấp'), "
                            "(503, 'KHO3', 'Kho Thủ Đức')"));
    }

protected:
    // The names of the stores a lookup lists, as its list is read at its first use.
    static QStringList stores(TQorSQLLookup &ALookup)
    {
        ALookup.DoUpdateList();
        QStringList names;
        dac::DataSet *rows = ALookup.SQLQuery();
        for (rows->First(); !rows->Eof(); rows->Next())
            names.append(rows->FieldByName(QStringLiteral("NAME")).AsString());
        return names;
    }

    // Every store lookup of the voucher forms, each form opened as a new voucher.
    static QList<std::pair<const char *, QStringList>> formStores()
    {
        QList<std::pair<const char *, QStringList>> found;
        {
            auto sale = open<TfrmPurchaseInvoice>(45);
            found.append({"sale: issuing store", stores(*sale->ebtStockIssue->SQLLookup())});
            found.append({"sale: line store", stores(*sale->edlStock->SQLLookup())});
        }
        {
            auto payment = open<TfrmSalePayment>(46);
            found.append({"customer payment: store", stores(*payment->ebtStockIssue->SQLLookup())});
        }
        {
            auto cash = open<TfrmReceiveDetails>(50);
            found.append({"cash receipt: store", stores(*cash->ebtStockIssue->SQLLookup())});
        }
        {
            auto receipt = open<TfrmStockReceive>(24);
            found.append({"stock receipt: store", stores(*receipt->ebtStock->SQLLookup())});
            found.append({"stock receipt: line store", stores(*receipt->edlStock->SQLLookup())});
        }
        {
            auto transfer = open<TfrmStockReceive>(48);
            transfer->cbbInvoiceType->SQLLookup()->SetID(15);
            found.append({"transfer: the store the goods come from", stores(*transfer->ebtStockIssue->SQLLookup())});
        }
        {
            auto count = open<TfrmPeriodicCount>(74);
            found.append({"stock count: store", stores(*count->ebtSTOCK_ID->SQLLookup())});
        }
        return found;
    }
};

TEST_F(StoreRightsTest, AClerkPicksOnlyTheStoresOfHisGroups)
{
    UserDetails.IsAdmin = false;
    const QString saved = UserStockIDList;
    UserStockIDList = QStringLiteral("502");
    const auto found = formStores();
    UserStockIDList = saved;
    ASSERT_EQ(found.size(), 8);
    for (const auto &[lookup, names] : found)
        EXPECT_EQ(names, QStringList{QStringLiteral("Kho Gò Vấp")}) << lookup;
}

TEST_F(StoreRightsTest, AClerkWithoutStoresPicksNoneAndTheAdministratorPicksEvery)
{
    UserDetails.IsAdmin = false;
    const QString saved = UserStockIDList;
    UserStockIDList.clear();
    for (const auto &[lookup, names] : formStores())
        EXPECT_TRUE(names.isEmpty()) << lookup;
    UserStockIDList = saved;

    UserDetails.IsAdmin = true;
    for (const auto &[lookup, names] : formStores()) {
        EXPECT_TRUE(names.contains(QStringLiteral("Kho Tân Bình")) && names.contains(QStringLiteral("Kho Gò Vấp"))
                    && names.contains(QStringLiteral("Kho Thủ Đức")))
            << lookup << ": " << names.join(u',').toStdString();
    }
}

// The receipt side of a transfer typed by a clerk of store 502 that would take 2 of the 5 pieces
// out of store 501, his by no group: the box finds no such store of his, the save asks for the
// store the goods come from, and nothing is written.
TEST_F(StoreRightsTest, AClerksTransferCannotTakeGoodsOutOfAnotherStore)
{
    auto receipt = open(48);
    header(*receipt, 1, kSupplier);
    item(*receipt, 1, kFifo2);
    type(*receipt, scQty, 1, QStringLiteral("5"));
    type(*receipt, scPrice, 1, QStringLiteral("20000"));
    save(*receipt);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();

    UserDetails.IsAdmin = false;
    const QString saved = UserStockIDList;
    UserStockIDList = QStringLiteral("502");
    auto transfer = open(48);
    transfer->cbbInvoiceType->SQLLookup()->SetID(15);
    header(*transfer, 2, 0);
    transfer->ebtStock->SQLLookup()->SetID(502);
    transfer->ebtStockIssue->SQLLookup()->SetID(kStore);
    item(*transfer, 1, kFifo2);
    type(*transfer, scQty, 1, QStringLiteral("2"));
    const QString before = savedRows();
    sink.clear();
    save(*transfer);
    UserStockIDList = saved;
    EXPECT_EQ(transfer->ebtStockIssue->SQLLookup()->ID(), 0);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống yêu cầu nhập dữ liệu tại \"Kho xuất:\".")});
    EXPECT_EQ(savedRows(), before);
}

} // namespace
