// Two clerks saving stock issues of one type at once, 200 each, on two nodes of a cluster when
// the tests run against one (else both on the one server), and the same on one server with
// saves made to cross in deadlocks: every voucher is stored once, no number twice, every issue
// costs what the stock cost, and no clerk hears of an error.
#include "StockIssueWriter.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "support/ClusterNodes.h"
#include "support/StockSeed.h"
#include "support/TemplateDatabase.h"
#include "util/QorDecimal.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <iostream>
#include <thread>

namespace {

constexpr int kEach = 200;

class ConcurrentVoucherSavesTest : public qortest::DatabaseFixture
{
public:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        auto cnn = qortest::OpenQorConnection(Params());
        qortest::BuildCompanyTemplate(*cnn);
        cnn->ExecuteDirect(QString::fromUtf8(StockSeedSql()));
        CurrentCompanyID = 1;
        CreateCompanyNumbering(*cnn, 1);
        qortest::SeedStockToIssue(*cnn);
    }

protected:
    void SetUp() override
    {
        CurrentCompanyID = 1;
        CurrentPeriodID = 1;
        UseTransApproval = true;
        UserStockIDList.clear();
    }
    void TearDown() override
    {
        CurrentCompanyID = 0;
        CurrentPeriodID = 0;
    }

    // Two clerks, each on a connection of their own (the second on params2), save kEach issues;
    // answers the runs given up and run again.
    static int runClerks(const QString &tag, const dac::ConnectParams &params2,
                         const std::function<void(int clerk, qortest::StockIssueWriter &)> &prepare = {})
    {
        std::atomic<int> retries{0};
        const auto clerk = [&](int which, const dac::ConnectParams &params) {
            try {
                auto own = qortest::OpenQorConnection(params);
                // The database was made on the first node a moment ago.
                CatchUpWithCluster(*own);
                qortest::StockIssueWriter writer{*own, which, tag};
                if (prepare)
                    prepare(which, writer);
                try {
                    for (int i = 0; i < kEach; ++i) {
                        writer.Save(i);
                        writer.Think();
                    }
                } catch (...) {
                    retries += writer.Retries;
                    throw;
                }
                retries += writer.Retries;
            } catch (const std::exception &error) {
                ADD_FAILURE() << "clerk " << which << " was told: " << error.what();
            }
        };
        std::thread a(clerk, 1, Params());
        std::thread b(clerk, 2, params2);
        a.join();
        b.join();
        return retries.load();
    }

    static QString decimal(const QVariant &v) { return TQorDecimal::FromVariant(v).ToString(); }

    // Every voucher once with its line, no number twice in the period, and the issues in posting
    // order: each at 10 a unit, the stock falling from 10000 by what was issued before.
    static void expectStoredOnceWithRightCosts(const QString &tag)
    {
        // The checks read on the first node, once it has applied what the second one committed.
        if (qortest::OnCluster())
            Exec(QStringLiteral("SET STATEMENT wsrep_sync_wait = 1 FOR SELECT COUNT(*) FROM tblinvoiceheader"));
        const QString mine = QStringLiteral("h.NAME LIKE '%1 %%'").arg(tag);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader h WHERE %1").arg(mine)).toInt(), 2 * kEach);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT NAME) FROM tblinvoiceheader h WHERE %1").arg(mine)).toInt(),
                  2 * kEach);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT CODE FROM tblinvoiceheader WHERE COMPANY_ID = 1 AND "
                                        "PERIOD_ID = 1 GROUP BY CODE HAVING COUNT(*) > 1) d"))
                      .toInt(),
                  0);
        auto &rows = Admin();
        const std::unique_ptr<dac::DataSet> lines = rows.Query(
            QStringLiteral("SELECT h.NAME, l.QTY, l.UNITCOST, l.AMOUNT, l.QTY_BALANCE FROM tblinvoiceheader h JOIN "
                           "tblstockreceive l ON l.INVOICEHEADER_ID = h.ID WHERE %1 ORDER BY h.POSTEDDATE")
                .arg(mine));
        ASSERT_EQ(lines->RecordCount(), 2 * kEach);
        int balance = 10000;
        int k = 0;
        for (lines->First(); !lines->Eof(); lines->Next(), ++k) {
            const int clerk = 1 + k % 2, index = k / 2;
            const int qty = qortest::StockIssueWriter::Quantity(index);
            balance -= qty;
            const QString at = QStringLiteral("%1 %2 %3").arg(tag).arg(clerk).arg(index);
            ASSERT_EQ(lines->Fields(0).AsString(), at);
            EXPECT_EQ(decimal(lines->Fields(1).Value()), QString::number(qty)) << qPrintable(at);
            EXPECT_EQ(decimal(lines->Fields(2).Value()), QStringLiteral("10")) << qPrintable(at);
            EXPECT_EQ(decimal(lines->Fields(3).Value()), QString::number(qty * 10)) << qPrintable(at);
            EXPECT_EQ(decimal(lines->Fields(4).Value()), QString::number(balance)) << qPrintable(at);
        }
    }

    static void removeVouchers(const QString &tag)
    {
        Exec(QStringLiteral("DELETE l FROM tblstockreceive l JOIN tblinvoiceheader h ON l.INVOICEHEADER_ID = h.ID WHERE "
                            "h.NAME LIKE '%1 %%'; DELETE FROM tblinvoiceheader WHERE NAME LIKE '%1 %%'")
                 .arg(tag));
    }
};

// On a cluster the second clerk works on another node: a save that another node's save
// certified first comes back as a deadlock and is run again. The clerks type for up to a tenth
// of a second between saves (a clerk whose saves never pause would leave the other none).
TEST_F(ConcurrentVoucherSavesTest, TwoClerksOnTwoNodesStoreEveryVoucherOnceWithUniqueNumbersAndRightCosts)
{
    const QString tag = QStringLiteral("hai nút");
    const int retries = runClerks(tag, qortest::SecondNodeParams(Params()),
                                  [](int, qortest::StockIssueWriter &writer) { writer.MaxThinkMs = 100; });
    expectStoredOnceWithRightCosts(tag);
    std::cout << "[          ] runs given up and run again: " << retries
              << (qortest::OnCluster() ? " (two nodes of a cluster)" : " (one server)") << std::endl;
    removeVouchers(tag);
}

// The first clerk's saves take the goods row before the voucher numbering, the second clerk's
// take the numbering first, then the goods row, dwelling a moment between the two in a save's
// first run: whenever they overlap they deadlock, and the server gives one of them up.
TEST_F(ConcurrentVoucherSavesTest, SavesCrossingInDeadlocksOnOneServerAreRunAgainAndStoredOnce)
{
    const QString tag = QStringLiteral("bắt chéo");
    const QString goods = QStringLiteral("SELECT ID FROM tblinventory WHERE ID = 1 FOR UPDATE");
    const QString numbering = QStringLiteral("SELECT ID FROM tbltranstypecatcompany WHERE TRANSTYPECAT_ID = 5 AND "
                                             "COMPANY_ID = 1 FOR UPDATE");
    const int retries = runClerks(tag, Params(), [&](int clerk, qortest::StockIssueWriter &writer) {
        writer.BeforeWrite = [&, clerk](TQorConnection &cnn, int run) {
            if (clerk == 1) {
                cnn.ExecuteDirect(goods);
                return;
            }
            cnn.ExecuteDirect(numbering);
            if (run == 1)
                QThread::msleep(2);
            cnn.ExecuteDirect(goods);
        };
    });
    EXPECT_GT(retries, 0) << "the saves never crossed: the test provoked nothing";
    std::cout << "[          ] runs given up in a deadlock and run again: " << retries << std::endl;
    expectStoredOnceWithRightCosts(tag);
    removeVouchers(tag);
}

} // namespace
