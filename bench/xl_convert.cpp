// Rebuilds an exported receipts-issues-balance summary of 10,000 item rows (the first argument
// gives another count): reading the source workbook, then writing the new twelve-column one.
// The floor beside it is the plain copy of the same cells into a workbook without the layout.
#include "platform/core/ProcessSetup.h"
#include "platform/office/Workbook.h"
#include "platform/xlsx/XlsxWriter.h"
#include "db/QorProgress.h"
#include "reports/forms/QorConvertXlRpt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Reading also restarts the timer, so successive calls measure adjoining phases and whatever runs
// between two calls counts in the later one.
double Ms(QElapsedTimer &timer)
{
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    // An already chosen platform is kept. This has to precede QApplication, which loads the
    // platform plugin as it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that isn't a number converts to 0, which gives a source with headings and no item rows.
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.xlsx"));
    {
        xlsx::XlsxWriter out(source);
        out.AddSheet(QStringLiteral("NXT"));
        out.WriteText(4, 2, QStringLiteral("CÔNG TY TNHH QUỐC VIỆT"));
        out.WriteText(20, 1, QStringLiteral("MÃ"));
        // These are source columns counted from 1, while the writer counts rows and columns from
        // 0, hence the minus one below. Item 0 is written at row 22, its first number in column
        // 10, and is read back from row 23, column 11.
        const int from[] = {11, 14, 17, 21, 23, 28, 29, 34};
        for (int i = 0; i < items; ++i) {
            const int row = 22 + i;
            out.WriteText(row, 1, QStringLiteral("H%1").arg(i, 5, 10, QLatin1Char('0')));
            out.WriteText(row, 3, QStringLiteral("Hàng số %1").arg(i));
            out.WriteText(row, 9, QStringLiteral("Cái"));
            for (int k = 0; k < 8; ++k)
                out.WriteNumber(row, from[k] - 1, i + k);
        }
        out.Close();
    }

    // Started only after the source is closed, so generating it isn't timed.
    QElapsedTimer timer;
    timer.start();
    const auto book = office::Workbook::Open(source);
    const double readMs = Ms(timer);
    const office::Worksheet &sheet = *book->sheet(0);

    TQorProgress progress;
    const int copied = ConvertXlReport(sheet, dir.filePath(QStringLiteral("target.xlsx")), progress);
    const double convertMs = Ms(timer);

    // Floor: the same cells, copied as they stand into a workbook of their own.
    {
        xlsx::XlsxWriter out(dir.filePath(QStringLiteral("floor.xlsx")));
        out.AddSheet(QStringLiteral("Sheet1"));
        const int columns[] = {2, 4, 10, 11, 14, 17, 21, 23, 28, 29, 34};
        for (int row = 23; row < 23 + items; ++row)
            for (int c = 0; c < 11; ++c) {
                // Source row 23 goes to writer row 11, the twelfth row of the sheet. A cell that
                // holds no string is written as a number, so an empty one becomes 0.
                const QVariant v = sheet.value(row, columns[c]);
                if (v.typeId() == QMetaType::QString)
                    out.WriteText(row - 12, c + 1, v.toString());
                else
                    out.WriteNumber(row - 12, c + 1, v.toDouble());
            }
        out.Close();
    }
    const double floorMs = Ms(timer);

    std::printf("spreadsheet report converter: %d item rows copied\n", copied);
    std::printf("  reading the source workbook:     %8.1f ms\n", readMs);
    // Milliseconds are turned into seconds first: 10000 rows in 500 ms print as 20000 rows/s.
    std::printf("  converting and writing:          %8.1f ms  (%.0f rows/s)\n", convertMs, copied / (convertMs / 1000.0));
    std::printf("  floor, plain copy of the cells:  %8.1f ms\n", floorMs);
    return 0;
}
