#pragma once
// What the list and report benchmarks share: the process set up as the program sets it up, an
// offscreen application, a company database of its own on the private server (made from the
// template, dropped at the end), the row count from the first argument, and the best-of-runs
// timing with its printed line. Needs the server of scripts/db-server (source DIR/env first).
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "shell/QorSessionInfo.h"
#include "platform/core/ProcessSetup.h"
#include "support/BatchClient.h"
#include "support/DatabaseFixture.h"
#include "support/TemplateDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace qorbench {

class BenchRun
{
public:
    // ADefaultRows is the size when the command line gives none.
    BenchRun(int &argc, char **argv, int ADefaultRows)
    {
        qor::PrepareProcessEnvironment();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(argc, argv);
        Rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : ADefaultRows;
        qortest::DatabaseFixture::SetUpTestSuite();
        Database = qortest::DatabaseFixture::DatabaseName();
        Reconnect();
        qortest::BuildCompanyTemplate(*Cnn);
    }
    ~BenchRun()
    {
        Cnn.reset();
        qortest::DatabaseFixture::TearDownTestSuite();
    }
    BenchRun(const BenchRun &) = delete;
    BenchRun &operator=(const BenchRun &) = delete;

    // A fresh connection of the program's account, for when the server may have closed one left
    // idle through a long fill.
    void Reconnect() { Cnn = qortest::OpenQorConnection(qortest::AppParams(Database)); }

    // The command-line client's time for the query on this database.
    double Client(const QString &ASql) const { return qortest::TimeBatchClient(Database, ASql); }

    int Rows = 0;
    QString Database;
    std::unique_ptr<TQorConnection> Cnn;

private:
    std::unique_ptr<QApplication> m_app;
};

inline double MsSince(const QElapsedTimer &ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e6;
}

// Keeps the smaller of the best time so far and the time since the timer started.
inline void KeepBest(double &ABest, const QElapsedTimer &ATimer)
{
    ABest = std::min(ABest, MsSince(ATimer));
}

// Paints a list's grid now, as the first screen the user sees.
template <typename List>
void PaintGrid(List &AList)
{
    AList.grd->View()->viewport()->repaint();
    QApplication::processEvents();
}

// One line of figures: the caption padded to the column of the times.
inline void PrintTime(QTextStream &AOut, const QString &ACaption, double AMs)
{
    AOut << ACaption.leftJustified(42) << QString::number(AMs, 'f', 1) << " ms\n";
}

constexpr double kNotRun = 1e18;

// The session of an administrator of company 1 in its period 1, the year 2025, in whole currency.
inline void SignInToTheYear2025()
{
    SessionInfo[lrCompanyID] = 1;
    SessionInfo[lrCurrencyDecimals] = 0;
    SessionInfo[lrPeriodStart] = QDate(2025, 1, 1);
    SessionInfo[lrPeriodEnd] = QDate(2025, 12, 31);
    SessionInfo[lrAllowUnitCalc] = true;
    CurrentCompanyID = 1;
    CurrentPeriodID = 1;
    UserDetails.IsAdmin = true;
}

// 1,000 goods and ALines stock lines on them over the year 2025, ten lines a voucher, two
// receipts to one issue, stored in an order unrelated to posting order. Answers the vouchers.
inline int FillStockLines(int ALines)
{
    const int vouchers = std::max(1, ALines / 10);
    qortest::DatabaseFixture::Exec(QStringLiteral(
        "INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID) SELECT seq, CONCAT('HH', LPAD(seq, 4, '0')), "
        "CONCAT('Hàng ', seq), 1 FROM seq_1_to_1000"));
    qortest::DatabaseFixture::Exec(QStringLiteral(
        "INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, CODE) "
        "SELECT seq, 1, 1, '2025-01-01' + INTERVAL ((seq * 7919) % 365) DAY, '2025-01-01', 3, 1 + seq % 3, "
        "CONCAT('CT', seq) FROM seq_1_to_%1").arg(vouchers));
    // In parts of 100,000 lines, so that no one statement runs for minutes.
    for (int first = 1; first <= ALines; first += 100000)
        qortest::DatabaseFixture::Exec(
            QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                           "DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT 1 + (seq * 104729) % %1, 1 + (seq * 31) % 1000, 1, "
                           "1 + seq % 7, 100 + seq % 50, (1 + seq % 7) * (100 + seq % 50), 6, IF(seq % 3 = 0, 10, 6), "
                           "IF(seq % 3 = 0, 6, 4) FROM seq_%2_to_%3")
                .arg(vouchers)
                .arg(first)
                .arg(std::min(ALines, first + 99999)));
    return vouchers;
}

} // namespace qorbench
