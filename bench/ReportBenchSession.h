#pragma once
// The session the report benchmarks run in: the administrator in company 1 and its period of
// 2025, money without decimals, the shipped templates in a program folder, the report module over
// the benchmark's connection, messages recorded (a question gets its default) and every print
// going to one PDF file. The benchmark's own statements stay in the benchmark.
#include "BenchRun.h"
#include "db/QorDBUtils.h"
#include "platform/ui/MessageSink.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "shell/QorSessionInfo.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

namespace qorbench {

class ReportBenchSession
{
public:
    explicit ReportBenchSession(TQorConnection *AConnection) : Module(AConnection), Printer(QPrinter::HighResolution)
    {
        SignInToTheYear2025();
        QFile::link(QStringLiteral(QOR_REPORT_TEMPLATES), Folder.filePath(QStringLiteral("reports")));
        SessionInfo[ProgramFolder] = Folder.path() + u'/';
        RptMod = &Module;
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Folder.filePath(QStringLiteral("report.pdf")));
        SetReportPrintTarget(&Printer);
    }
    ~ReportBenchSession()
    {
        SetReportPrintTarget(nullptr);
        RptMod = nullptr;
    }
    ReportBenchSession(const ReportBenchSession &) = delete;
    ReportBenchSession &operator=(const ReportBenchSession &) = delete;

    // How many messages the runs showed, the question of the report's order once a run among
    // them, and the text of every other one.
    void PrintMessagesBesideOrderQuestion(QTextStream &AOut) const
    {
        AOut << "messages shown: " << Sink.shown().size() << " (the order question, once a run)\n";
        for (const ui::MessageRequest &m : Sink.shown())
            if (!m.text.startsWith(QStringLiteral("Lựa chọn")))
                AOut << "  " << m.text << "\n";
    }

    QTemporaryDir Folder;
    ui::RecordingMessageSink Sink;
    ui::ScopedMessageSink SinkScope{Sink};
    TRptMod Module;
    QPrinter Printer;
};

// Milliseconds the program takes to open a report's query and read its rows, with their count.
inline double TimeReportQuery(TQorConnection &ACnn, const QString &ASql, int &ARows)
{
    QElapsedTimer t;
    t.start();
    ARows = OpenReportQuery(ACnn, ASql)->RecordCount();
    return MsSince(t);
}

// Report AReport in its variant AVariant over the whole of 2025, all goods, printed.
inline TQorReportVars PrintedYearReport(int AReport, int AVariant)
{
    TQorReportVars vars;
    vars.ReportID = AReport;
    vars.ID = AVariant;
    vars.Date1 = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    vars.Date2 = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    vars.InventoryName = QStringLiteral(" ()");
    vars.ActionPrint = {apPrint};
    return vars;
}

// The stock card (report 102) of item 500 over July to December 2025, printed.
inline TQorReportVars HalfYearStockCard()
{
    TQorReportVars card = PrintedYearReport(102, 41);
    card.Date1 = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
    card.Inventory.ListIDs = QStringLiteral("500");
    return card;
}

} // namespace qorbench
