// The one road of whole saves: two saves that cross in a real deadlock are both stored once,
// a lock held too long ends in the busy message with nothing kept, and what is no crossing (an
// error, nothing to save, another command's open transaction) is left as it was.
#include "QorConnectionFixture.h"

#include "db/QorRetriedTransaction.h"
#include "platform/dac/DbError.h"

#include <atomic>
#include <latch>
#include <thread>

namespace {

class RetriedTransactionTest : public qortest::QorConnectionFixture
{
public:
    static void SetUpTestSuite()
    {
        QorConnectionFixture::SetUpTestSuite();
        Exec(QStringLiteral("CREATE TABLE counters (ID INT PRIMARY KEY, N INT NOT NULL) ENGINE=InnoDB;"
                            "CREATE TABLE written (ID INT AUTO_INCREMENT PRIMARY KEY, WHO VARCHAR(20)) ENGINE=InnoDB"));
    }

protected:
    void SetUp() override
    {
        QorConnectionFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM counters; DELETE FROM written; INSERT INTO counters VALUES (1, 0), (2, 0)"));
    }

    static int counter(int id) { return Scalar(QStringLiteral("SELECT N FROM counters WHERE ID = %1").arg(id)).toInt(); }
    static int writtenRows() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM written")).toInt(); }

    // Fast waits: the tests only need the order of events, not the pauses.
    static TQorRetryPolicy quick(int attempts)
    {
        TQorRetryPolicy p;
        p.Attempts = attempts;
        p.MinWaitMs = 1;
        p.MaxWaitMs = 5;
        return p;
    }
};

// Each save adds its amount to both counters, in opposite orders, and both first runs wait for
// each other holding their first row: the server ends one of them as a deadlock. The victim's
// work is gone with it and runs again whole, also when the deadlock's error never reached the
// save; nothing of it is kept twice, half or not at all.
TEST_F(RetriedTransactionTest, TwoSavesCrossingInADeadlockAreEachStoredOnce)
{
    std::latch bothHoldTheirFirstRow(2);
    std::atomic<int> runs{0}, retries{0}, failures{0};
    const auto save = [&](int first, int second, int amount) {
        try {
            auto own = qortest::OpenQorConnection(Params());
            bool firstRun = true;
            RunRetriedTransaction(
                *own,
                [&] {
                    ++runs;
                    own->ExecuteDirect(QStringLiteral("UPDATE counters SET N = N + %1 WHERE ID = %2").arg(amount).arg(first));
                    own->ExecuteDirect(QStringLiteral("INSERT INTO written (WHO) VALUES ('%1')").arg(amount));
                    if (firstRun) {
                        firstRun = false;
                        bothHoldTheirFirstRow.arrive_and_wait();
                    }
                    // The last statement's error is lost on the way, as a scratch table dropped
                    // in a destructor loses it: through the call that answers 0 on errors, or
                    // swallowed outright. The commit must not confirm a transaction that is gone.
                    const QString crossing =
                        QStringLiteral("UPDATE counters SET N = N + %1 WHERE ID = %2").arg(amount).arg(second);
                    if (amount == 1) {
                        own->Execute(crossing);
                    } else {
                        try {
                            own->ExecuteDirect(crossing);
                        } catch (const std::exception &) {
                        }
                    }
                    return true;
                },
                [&] { ++retries; }, quick(5));
        } catch (const std::exception &error) {
            ADD_FAILURE() << error.what();
            ++failures;
        }
    };
    std::thread a(save, 1, 2, 1);
    std::thread b(save, 2, 1, 10);
    a.join();
    b.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(retries.load(), 1);
    EXPECT_EQ(runs.load(), 3);
    EXPECT_EQ(counter(1), 11);
    EXPECT_EQ(counter(2), 11);
    EXPECT_EQ(writtenRows(), 2);
}

// A row locked by another session past the lock wait: every run ends in 1205, and after the last
// the user hears that the data are busy; nothing the runs wrote is kept.
TEST_F(RetriedTransactionTest, ALockHeldTooLongEndsInTheBusyMessageWithNothingKept)
{
    auto holder = qortest::OpenQorConnection(Params());
    holder->StartTransaction();
    holder->ExecuteDirect(QStringLiteral("UPDATE counters SET N = 5 WHERE ID = 1"));

    cnn.ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    int runs = 0, retries = 0;
    try {
        RunRetriedTransaction(
            cnn,
            [&] {
                ++runs;
                cnn.ExecuteDirect(QStringLiteral("INSERT INTO written (WHO) VALUES ('waiting')"));
                cnn.ExecuteDirect(QStringLiteral("UPDATE counters SET N = N + 1 WHERE ID = 1"));
                return true;
            },
            [&] { ++retries; }, quick(2));
        ADD_FAILURE() << "the save did not fail";
    } catch (const dac::DbError &error) {
        ADD_FAILURE() << "the server's error reached the user: " << error.what();
    } catch (const qor::Error &error) {
        EXPECT_EQ(error.text(), RetriesExhaustedText(2));
        EXPECT_TRUE(error.text().contains(QStringLiteral("người dùng khác")));
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(cnn.InTransaction());
    holder->Rollback();
    EXPECT_EQ(writtenRows(), 0);
    EXPECT_EQ(counter(1), 0);
}

// Neither runs again: nothing to save, a refused statement, another command's open transaction.
TEST_F(RetriedTransactionTest, WhatIsNoCrossingRunsOnceAndIsLeftAsItWas)
{
    int runs = 0;
    EXPECT_FALSE(RunRetriedTransaction(cnn, [&] {
        ++runs;
        cnn.ExecuteDirect(QStringLiteral("INSERT INTO written (WHO) VALUES ('nothing')"));
        return false;
    }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(writtenRows(), 0);

    runs = 0;
    EXPECT_THROW(RunRetriedTransaction(cnn,
                                       [&] {
                                           ++runs;
                                           cnn.ExecuteDirect(QStringLiteral("INSERT INTO written (WHO) VALUES ('half')"));
                                           cnn.ExecuteDirect(QStringLiteral("UPDATE counters SET NO_SUCH = 1"));
                                           return true;
                                       }),
                 dac::DbError);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(writtenRows(), 0);
    EXPECT_FALSE(cnn.InTransaction());

    // Another command's transaction is neither joined nor rolled back.
    cnn.StartTransaction();
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO written (WHO) VALUES ('other')"));
    runs = 0;
    EXPECT_THROW(RunRetriedTransaction(cnn, [&] { return ++runs > 0; }), qor::Error);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(cnn.InTransaction());
    cnn.Commit();
    EXPECT_EQ(writtenRows(), 1);
}

} // namespace
