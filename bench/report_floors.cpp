// The long stock reports side by side with their floor: each report as the user runs it (its
// queries, its layout and its PDF, or the grid form to its footer) beside the command-line client
// (mariadb --batch) running, in one session, every statement the report sent to the server. The
// statements are taken from the program's connection on a first run; then report and client take
// turns, best of three each, both timed from start to end. 100,000 stock lines (or the number
// given as the first argument) in each data set; with a folder as the second argument each
// report's PDF and statements are kept there, to compare the printed output of two builds and
// to look at the statements' plans. Needs the server of
// scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "GridReportBench.h"
#include "ReportBenchSession.h"
#include "reports/engine/QorReportDispatcher.h"

#include <QDir>

#include <vector>

using namespace qorbench;

namespace {

// One report: its caption and how it runs once.
struct ReportCase
{
    QString Caption;
    std::function<void()> Run;
};

// The statements AWork sends through the connection, in order.
QStringList StatementsOf(TQorConnection &ACnn, const std::function<void()> &AWork)
{
    QStringList statements;
    ACnn.Native().SetObserver([&statements](const QString &ASql) { statements << ASql; });
    AWork();
    ACnn.Native().SetObserver({});
    return statements;
}

// The stock totals grid opened as the user opens it, until its footer is totalled.
void OpenStockGrid(TQorConnection &ACnn)
{
    const TQorCardDetails details = GridReportDetails(106);
    TQorNXTTotalForm form;
    form.construct(nullptr, details, &ACnn);
    PaintGrid(form);
    QElapsedTimer waited;
    waited.start();
    while (form.grd->FooterText(11).isEmpty() && waited.elapsed() < 600000)
        QApplication::processEvents();
}

class Floors
{
public:
    Floors(BenchRun &ARun, ReportBenchSession &ASession, const QString &AKeep)
        : m_run(ARun), m_session(ASession), m_keep(AKeep), m_out(stdout)
    {
        m_out << QStringLiteral("report").leftJustified(44) << "program    client    ratio  (ms, best of 3; " << ARun.Rows
              << " stock lines a data set)\n";
        m_out.flush();
    }

    // Empties the stock tables and fills them with AFill, timed.
    void Fill(const QString &ACaption, const std::function<void()> &AFill)
    {
        // The tables that refer to these are empty: the checks of their keys can rest meanwhile.
        qortest::DatabaseFixture::Exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0; TRUNCATE TABLE tblstockreceive; "
                                                      "TRUNCATE TABLE tblinvoiceheader; TRUNCATE TABLE tblinventory; "
                                                      "SET FOREIGN_KEY_CHECKS = 1"));
        // The report module keeps the program's connection through the fill: no reconnect.
        QElapsedTimer fill;
        fill.start();
        AFill();
        const double ms = MsSince(fill);
        m_out << ACaption << " (filled in " << QString::number(ms / 1000, 'f', 1) << " s)\n";
        m_out.flush();
    }

    void Time(const ReportCase &AReport)
    {
        TQorConnection &cnn = *m_run.Cnn;
        const QString statements = StatementsOf(cnn, AReport.Run).join(QStringLiteral(";\n"));
        double program = kNotRun, client = kNotRun;
        for (int i = 0; i < 3; ++i) {
            KeepBestOf(program, AReport.Run);
            client = std::min(client, m_run.Client(statements));
        }
        m_out << ("  " + AReport.Caption).leftJustified(44) << QString::number(program, 'f', 0).rightJustified(7)
              << QString::number(client, 'f', 0).rightJustified(10) << QString::number(program / client, 'f', 2).rightJustified(9)
              << "\n";
        m_out.flush();
        Keep(AReport.Caption, statements);
    }

private:
    void Keep(const QString &ACaption, const QString &AStatements)
    {
        if (m_keep.isEmpty())
            return;
        const QString kept = QDir(m_keep).filePath(QString(ACaption).replace(u' ', u'_'));
        QFile sql(kept + QStringLiteral(".sql"));
        if (sql.open(QIODevice::WriteOnly | QIODevice::Truncate))
            sql.write(AStatements.toUtf8() + ";\n");
        const QString pdf = m_session.Printer.outputFileName();
        QFile::remove(kept + QStringLiteral(".pdf"));
        if (QFile::exists(pdf))
            QFile::rename(pdf, kept + QStringLiteral(".pdf"));
    }

    BenchRun &m_run;
    ReportBenchSession &m_session;
    QString m_keep;
    QTextStream m_out;
};

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 100000);
    const QString keep = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    ReportBenchSession session(run.Cnn.get());
    Floors floors(run, session, keep);

    TQorReportVars issues = PrintedYearReport(156, 137);
    issues.CardDetails.CommandInfo.COMMAND_ID = 156;
    const TQorReportVars negative = PrintedYearReport(200, 191);
    TQorReportVars fuel = PrintedYearReport(210, 204);
    fuel.Date1 = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
    const TQorReportVars card = HalfYearStockCard();

    floors.Fill(QStringLiteral("1,000 goods, ten lines a voucher, a third of the vouchers issues"), [&] {
        FillStockLines(run.Rows);
        qortest::DatabaseFixture::Exec(QStringLiteral("UPDATE tblinvoiceheader SET SCREENTYPE_ID = 6 WHERE SCREENTYPE_ID = 3"));
    });
    floors.Time({QStringLiteral("issue details by goods, PDF"), [&] {
                     session.Sink.answer(7);   // sorted by goods
                     RunReport(nullptr, issues);
                 }});
    floors.Time({QStringLiteral("stock totals grid, to its footer"), [&] { OpenStockGrid(*run.Cnn); }});

    floors.Fill(QStringLiteral("50 fuel goods, one line in a hundred negative"), [&] { FillStockLinesOf(FuelLines(), run.Rows); });
    floors.Time({QStringLiteral("negative stock list, PDF"), [&] { RunReport(nullptr, negative); }});
    floors.Time({QStringLiteral("fuel receipts-issues-balance list, PDF"), [&] { RunReport(nullptr, fuel); }});

    floors.Fill(QStringLiteral("one goods item, July to December"), [&] { FillOneItem(run.Rows); });
    floors.Time({QStringLiteral("stock card of the item, PDF"), [&] { RunReport(nullptr, card); }});

    QTextStream out(stdout);
    session.PrintMessagesBesideOrderQuestion(out);
    return 0;
}
