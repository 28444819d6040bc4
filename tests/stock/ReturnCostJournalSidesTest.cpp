// What goods given back to their supplier cost beyond or below their refund goes to the cost of
// goods sold as a journal line the recalculation writes into the return voucher. That line posts
// to both its accounts or is not written: the goods card's cost account when the chart holds it,
// else that of the cost of goods sold amount kind; with neither the recalculation stops, naming
// the voucher and the goods, and nothing of it is kept.
#include "StockFixture.h"

#include "db/QorCostRecalc.h"

using namespace stocktest;

namespace {

enum : int { kSteel = 570, kGone = 977, kCostKind = 8 };

class ReturnCostJournalSidesTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
                            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
                            " (570, 'TH01', 'Thép Pomina', 1, 2, 501, 501, 501, 6, 10, 0, 150000);"
                            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES (570, 501, 501, 1, 1)"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM tblcositems; DELETE FROM tbljournaldetails; DELETE FROM tblstockreceive;"
                            " DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader;"
                            " UPDATE tblinventory SET COSACCOUNNT_ID = 10 WHERE ID = 570;"
                            " UPDATE tblservice SET PURCHASEACCOUNT_ID = 10 WHERE ID = 8"));
    }
    qint64 saved(int ACommand, int ADays, qint64 AObject, const char *AQty, const char *APrice)
    {
        auto form = open(ACommand);
        header(*form, ADays, AObject);
        item(*form, 1, kSteel);
        type(*form, scQty, 1, QString::fromLatin1(AQty));
        type(*form, scPrice, 1, QString::fromLatin1(APrice));
        save(*form);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        return form->GetCardID();
    }
    // The cost journal line of the return: "debit code:credit code:amount".
    static QString costLine()
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', d.CODE, c.CODE, j.AMOUNT * 1e0)) FROM tbljournaldetails j"
                                     " LEFT JOIN tblaccount d ON d.ID = j.DEBITACCOUNT_ID LEFT JOIN tblaccount c ON c.ID = j.CREDITACCOUNT_ID"
                                     " WHERE j.SERVICE_ID = %1")
                          .arg(kCostKind))
            .toString();
    }
    // The first purchase's price becomes 110,000 (1,100,000 for its 10), behind the forms' back,
    // and the costs are recalculated; what the run raised, empty when it raised nothing.
    QString recalculatedAfterPriceChange(qint64 AFirst)
    {
        Exec(QStringLiteral("UPDATE tblstockreceive SET UNITCOST = 110000, ITEMSAMOUNT = 110000, AMOUNT = 1100000, AMOUNT2 = 1100000"
                            " WHERE INVOICEHEADER_ID = %1")
                 .arg(AFirst));
        cnn().StartTransaction();
        try {
            RecalcAllCosts(cnn(), CurrentPeriodID, QDateTime(periodStart, QTime(0, 0)), nullptr, nullptr, QString(), rcmFromBalance);
            cnn().Commit();
        } catch (const qor::Error &e) {
            cnn().Rollback();
            return e.text();
        }
        return QString();
    }
};

// 10 bought at 100,000 and 10 at 120,000; 5 given back at 120,000 (600,000). First in, first
// out, the 5 cost 5 × 100,000 = 500,000: 632 is credited 100,000. With the first purchase at
// 110,000 they cost 550,000 and 632 is credited 50,000, to the goods card's account, or that of
// the amount kind when the card's names no account of the chart.
TEST_F(ReturnCostJournalSidesTest, TheCostLineTakesAnAccountOfTheChartOrTheRecalculationStops)
{
    const QString stops = QStringLiteral("Không tính lại được giá vốn: chênh lệch giá vốn của hàng \"Thép Pomina\" trả lại trên chứng từ "
                                         "\"%1\" không ghi được vì cả hàng hóa lẫn khoản mục giá vốn đều không có tài khoản giá vốn "
                                         "trong hệ thống tài khoản. Hãy khai báo tài khoản rồi tính lại.");
    const struct
    {
        const char *what, *change;
        QString line;
        bool stopped;
    } cases[] = {
        {"the goods card's account", "", QStringLiteral("1561:632:50000"), false},
        {"the card's account gone, the amount kind's", "UPDATE tblinventory SET COSACCOUNNT_ID = 977 WHERE ID = 570",
         QStringLiteral("1561:632:50000"), false},
        {"neither on the card nor on the amount kind",
         "UPDATE tblinventory SET COSACCOUNNT_ID = NULL WHERE ID = 570; UPDATE tblservice SET PURCHASEACCOUNT_ID = NULL WHERE ID = 8",
         QString(), true},
        {"both gone from the chart",
         "UPDATE tblinventory SET COSACCOUNNT_ID = 977 WHERE ID = 570; SET FOREIGN_KEY_CHECKS = 0;"
         " UPDATE tblservice SET PURCHASEACCOUNT_ID = 978 WHERE ID = 8; SET FOREIGN_KEY_CHECKS = 1",
         QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sink.clear();
        const qint64 first = saved(48, 0, kSupplier, "10", "100000");
        saved(48, 1, kSupplier, "10", "120000");
        const qint64 back = saved(99, 2, kSupplier, "5", "120000");
        ASSERT_EQ(costLine(), QStringLiteral("1561:632:100000"));
        const QString code = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID = %1").arg(back)).toString();
        if (*c.change)
            Exec(QString::fromLatin1(c.change));
        const QString before = savedRows();
        const QString error = recalculatedAfterPriceChange(first);
        if (!c.stopped) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(costLine(), c.line);
        } else {
            EXPECT_EQ(error, stops.arg(code));
            EXPECT_EQ(costLine(), QStringLiteral("1561:632:100000"));
            Exec(QStringLiteral("UPDATE tblstockreceive SET UNITCOST = 100000, ITEMSAMOUNT = 100000, AMOUNT = 1000000, AMOUNT2 = 1000000"
                                " WHERE INVOICEHEADER_ID = %1")
                     .arg(first));
            EXPECT_EQ(savedRows(), before);
        }
    }
}

// The purchase edited in its form: its save recalculates the return after it and is refused
// with the same words; the purchase keeps its price and the return its cost line.
TEST_F(ReturnCostJournalSidesTest, APurchaseEditedWhoseReturnCannotPostItsCostIsNotSaved)
{
    const qint64 first = saved(48, 0, kSupplier, "10", "100000");
    saved(48, 1, kSupplier, "10", "120000");
    const qint64 back = saved(99, 2, kSupplier, "5", "120000");
    const QString code = Scalar(QStringLiteral("SELECT CODE FROM tblinvoiceheader WHERE ID = %1").arg(back)).toString();
    Exec(QStringLiteral("UPDATE tblinventory SET COSACCOUNNT_ID = NULL WHERE ID = 570; UPDATE tblservice SET PURCHASEACCOUNT_ID = NULL WHERE ID = 8"));
    const QString before = savedRows();
    auto form = open(48, first);
    type(*form, scPrice, 1, QStringLiteral("110000"));
    save(*form);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Không tính lại được giá vốn: chênh lệch giá vốn của hàng \"Thép Pomina\" trả lại trên "
                                                  "chứng từ \"%1\" không ghi được vì cả hàng hóa lẫn khoản mục giá vốn đều không có tài "
                                                  "khoản giá vốn trong hệ thống tài khoản. Hãy khai báo tài khoản rồi tính lại.")
                                       .arg(code)});
    EXPECT_EQ(savedRows(), before);
    EXPECT_EQ(costLine(), QStringLiteral("1561:632:100000"));
}

} // namespace
