#pragma once
// What the list and report benchmarks share: the process set up as the program sets it up, an
// offscreen application, a company database of its own on the private server (made from the
// template, dropped at the end), the row count from the first argument, and the best-of-runs
// timing with its printed line. Needs the server of scripts/db-server (source DIR/env first).
#include "MachineLoad.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "shell/QorSessionInfo.h"
#include "platform/core/ProcessSetup.h"
#include "support/BatchClient.h"
#include "support/DatabaseFixture.h"
#include "support/TemplateDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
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

// Runs AWork once and keeps the smaller of the best time so far and its time.
template <typename Work>
void KeepBestOf(double &ABest, Work AWork)
{
    QElapsedTimer t;
    t.start();
    AWork();
    KeepBest(ABest, t);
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

// Processor time in milliseconds (user and system): of this process, or of its children waited
// for.
inline double ProcessorMs(int AWho = RUSAGE_SELF)
{
    rusage u{};
    getrusage(AWho, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The processor time the private server has used so far, in milliseconds (from its process's
// counters; 0 when they cannot be read).
inline double ServerProcessorMs(TQorConnection &ACnn)
{
    static qint64 pid = -1;
    if (pid < 0) {
        QFile file(GetSqlValue(ACnn, QStringLiteral("SELECT @@pid_file")).toString());
        pid = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) * 1e3 / double(sysconf(_SC_CLK_TCK)) : 0;
}

// The best wall time and the best processor time of runs of some work: of this process, and of
// the server while it ran (the command-line client counts as a child process).
struct Usage
{
    double Wall = kNotRun;
    double Processor = kNotRun;
    double Server = kNotRun;
};

// Runs AWork once, keeping its best times in AUsage; AWho is whose processor time counts beside
// the server's: this process (RUSAGE_SELF) or its children (RUSAGE_CHILDREN).
template <typename Work>
void KeepBestUsage(TQorConnection &ACnn, Usage &AUsage, int AWho, Work AWork)
{
    const double cpu = ProcessorMs(AWho), server = ServerProcessorMs(ACnn);
    QElapsedTimer t;
    t.start();
    AWork();
    AUsage.Wall = std::min(AUsage.Wall, MsSince(t));
    AUsage.Processor = std::min(AUsage.Processor, ProcessorMs(AWho) - cpu);
    AUsage.Server = std::min(AUsage.Server, ServerProcessorMs(ACnn) - server);
}

// One line of a usage: wall time, and processor time of the process and of the server.
inline void PrintUsage(QTextStream &AOut, const QString &ACaption, const Usage &AUsage)
{
    AOut << ACaption.leftJustified(42) << QString::number(AUsage.Wall, 'f', 1) << " ms wall, processor "
         << QString::number(AUsage.Processor, 'f', 1) << " ms + server " << QString::number(AUsage.Server, 'f', 1)
         << " ms\n";
}

// A report's usage drawn by one thread and by the machine's count beside its statements'
// replay, with the ratios the report is held to: processor time (the program's and its server's
// against the client's and the server's of the replay: the server's work counts on both sides)
// and wall time at one thread.
inline void PrintReportBesideReplay(QTextStream &AOut, const Usage &AReplay, const Usage &AOne, const Usage &AMany)
{
    PrintUsage(AOut, QStringLiteral("  whole report, one drawing thread:"), AOne);
    PrintUsage(AOut, QStringLiteral("  whole report, the machine's threads:"), AMany);
    const double floor = AReplay.Processor + AReplay.Server;
    AOut << "  program + server processor time beside the replay's client + server (load " << LoadNow()
         << "): " << QString::number((AOne.Processor + AOne.Server) / floor, 'f', 2) << " (one thread), "
         << QString::number((AMany.Processor + AMany.Server) / floor, 'f', 2)
         << " (the machine's threads); wall time at one thread: " << QString::number(AOne.Wall / AReplay.Wall, 'f', 2)
         << ", at the machine's: " << QString::number(AMany.Wall / AReplay.Wall, 'f', 2) << " (goals <= 2.00)\n";
}

// Runs AFill, the benchmark's data put in, and opens a fresh connection after it; answers the
// fill's milliseconds.
template <typename Fill>
double TimeFill(BenchRun &ARun, Fill AFill)
{
    QElapsedTimer fill;
    fill.start();
    AFill();
    const double ms = MsSince(fill);
    ARun.Reconnect();
    return ms;
}

// The best of the program's and the command-line client's times for one query, and its rows.
struct QueryTimes
{
    double Program = kNotRun;
    double Client = kNotRun;
    int Rows = 0;
};

// Runs the query once through the program (AOpen opens it and answers its rows) and once through
// the command-line client, keeping each one's best time.
template <typename Open>
void TimeQueryBeside(BenchRun &ARun, QueryTimes &ATimes, const QString &ASql, Open AOpen)
{
    KeepBestOf(ATimes.Program, [&] { ATimes.Rows = AOpen(ASql); });
    ATimes.Client = std::min(ATimes.Client, ARun.Client(ASql));
}

// The session of an administrator of company 1 in its period 1, the year 2025; the money
// settings stay as they are.
inline void SignInAsAdminTo2025()
{
    SessionInfo[lrCompanyID] = 1;
    SessionInfo[lrPeriodStart] = QDate(2025, 1, 1);
    SessionInfo[lrPeriodEnd] = QDate(2025, 12, 31);
    CurrentCompanyID = 1;
    CurrentPeriodID = 1;
    UserDetails.IsAdmin = true;
}

// The same session in whole currency, with quantities in units of measure allowed.
inline void SignInToTheYear2025()
{
    SignInAsAdminTo2025();
    SessionInfo[lrCurrencyDecimals] = 0;
    SessionInfo[lrAllowUnitCalc] = true;
}

// The rest of the line that tells how the data was made: the fill's time and the runs kept.
inline QString FilledInBestOf3(double AFillMs)
{
    return QStringLiteral(" (filled in %1 s); best of 3\n").arg(QString::number(AFillMs / 1000, 'f', 1));
}

// ACount goods items numbered 1 up, coded APrefix with the number padded to ADigits and named
// AName with the number, all in unit 1.
inline void FillGoods(int ACount, const char *APrefix, int ADigits, const QString &AName)
{
    qortest::DatabaseFixture::Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID) SELECT seq, "
                                                  "CONCAT('%1', LPAD(seq, %2, '0')), CONCAT('%3', seq), 1 FROM seq_1_to_%4")
                                       .arg(QLatin1String(APrefix))
                                       .arg(ADigits)
                                       .arg(AName)
                                       .arg(ACount));
}

// AVouchers posted vouchers of company 1 in period 1, numbered 1 up and spread over the days of
// 2025 in an order unrelated to their numbers: of screen type AScreenType (an SQL expression of
// seq), coded ACodePrefix with the number, and when ANamed also named "Chứng từ" with it.
inline void FillYearVouchers(int AVouchers, const QString &AScreenType, const char *ACodePrefix, bool ANamed = false)
{
    qortest::DatabaseFixture::Exec(
        QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, "
                       "CODE%1) SELECT seq, 1, 1, '2025-01-01' + INTERVAL ((seq * 7919) % 365) DAY, '2025-01-01', 3, %2, "
                       "CONCAT('%3', seq)%4 FROM seq_1_to_%5")
            .arg(ANamed ? QStringLiteral(", NAME") : QString(), AScreenType, QLatin1String(ACodePrefix),
                 ANamed ? QStringLiteral(", CONCAT('Chứng từ ', seq)") : QString())
            .arg(AVouchers));
}

// Runs AInsert, an INSERT ... SELECT over seq_%2_to_%3 spreading its lines over %1 vouchers, for
// lines 1 to ALines in parts of 100,000 lines, so that no one statement runs for minutes.
inline void FillLinesInParts(const QString &AInsert, int AVouchers, int ALines)
{
    for (int first = 1; first <= ALines; first += 100000)
        qortest::DatabaseFixture::Exec(QString(AInsert).arg(AVouchers).arg(first).arg(std::min(ALines, first + 99999)));
}

// What a stock benchmark's lines stand on and hold: goods items 1 to Goods (coded GoodsCode with
// the number padded to CodeDigits, named GoodsName with it), vouchers of screen type ScreenType
// (SQL over seq) coded VoucherCode with their number, and the lines' columns after their voucher,
// item and unit with the SQL values (over seq) that fill them.
struct StockLinesFill
{
    int Goods;
    const char *GoodsCode;
    int CodeDigits;
    const char *GoodsName, *ScreenType, *VoucherCode, *Columns, *Values;
};

// ALines stock lines over the year 2025 as AFill says, ten lines a voucher, each line on a voucher
// and goods item unrelated to its number. Answers the vouchers.
inline int FillStockLinesOf(const StockLinesFill &AFill, int ALines)
{
    const int vouchers = std::max(1, ALines / 10);
    FillGoods(AFill.Goods, AFill.GoodsCode, AFill.CodeDigits, QString::fromUtf8(AFill.GoodsName));
    FillYearVouchers(vouchers, QLatin1String(AFill.ScreenType), AFill.VoucherCode);
    FillLinesInParts(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, ") + QLatin1String(AFill.Columns)
                         + QStringLiteral(") SELECT 1 + (seq * 104729) % %1, 1 + (seq * 31) % ") + QString::number(AFill.Goods)
                         + QStringLiteral(", 1, ") + QLatin1String(AFill.Values) + QStringLiteral(" FROM seq_%2_to_%3"),
                     vouchers, ALines);
    return vouchers;
}

// A stock benchmark's data as filled: its vouchers and the milliseconds the fill took.
struct FilledStock
{
    int Vouchers = 0;
    double Ms = 0;
};

// The run's rows as stock lines of AFill, after ABefore (when given), all timed; then a fresh
// connection.
inline FilledStock TimeStockFill(BenchRun &ARun, const StockLinesFill &AFill, const std::function<void()> &ABefore = {})
{
    FilledStock filled;
    filled.Ms = TimeFill(ARun, [&] {
        if (ABefore)
            ABefore();
        filled.Vouchers = FillStockLinesOf(AFill, ARun.Rows);
    });
    return filled;
}

// 1,000 goods and ALines stock lines on them over the year 2025, ten lines a voucher, two
// receipts to one issue, stored in an order unrelated to posting order. Answers the vouchers.
inline int FillStockLines(int ALines)
{
    return FillStockLinesOf({1000, "HH", 4, "Hàng ", "1 + seq % 3", "CT",
                             "QTY, UNITCOST, AMOUNT, STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID",
                             "1 + seq % 7, 100 + seq % 50, (1 + seq % 7) * (100 + seq % 50), 6, IF(seq % 3 = 0, 10, 6), "
                             "IF(seq % 3 = 0, 6, 4)"},
                            ALines);
}

// 50 fuel goods coded NL, two receipts to one issue, all at 100 a unit, one line in a hundred with
// a negative quantity: the data of the fuel and negative stock lists.
inline StockLinesFill FuelLines()
{
    return {50, "NL", 2, "Nhiên liệu ", "2", "CT",
            "QTY, ACTQTY, UNITCOST, AMOUNT, STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID",
            "IF(seq % 100 = 0, -1, 1 + seq % 7), 1 + seq % 7, 100, 100 * (1 + seq % 7), 6, IF(seq % 3 = 0, 10, 6), "
            "IF(seq % 3 = 0, 6, 4)"};
}

// ALines lines of the one goods item 500, ten a voucher, two receipts to one issue, dated over
// July to December 2025 in an order unrelated to their IDs: the long stock card's data.
inline void FillOneItem(int ALines)
{
    const int vouchers = std::max(1, ALines / 10);
    qortest::DatabaseFixture::Exec(
        QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID) VALUES (500, 'HH0500', 'Hàng 500', 1)"));
    qortest::DatabaseFixture::Exec(QStringLiteral(
        "INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, SCREENTYPE_ID, CODE) "
        "SELECT seq, 1, 1, '2025-07-01' + INTERVAL ((seq * 7919) % 184) DAY, '2025-07-01', 3, 1 + seq % 3, "
        "CONCAT('CT', seq) FROM seq_1_to_%1").arg(vouchers));
    FillLinesInParts(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                                    "STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT 1 + (seq * 104729) % %1, 500, 1, "
                                    "1 + seq % 7, 100 + seq % 50, (1 + seq % 7) * (100 + seq % 50), 6, IF(seq % 3 = 0, 10, 6), "
                                    "IF(seq % 3 = 0, 6, 4) FROM seq_%2_to_%3"),
                     vouchers, ALines);
}

} // namespace qorbench
