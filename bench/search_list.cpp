// The drop-down search list over catalogs of 100,000 and 1,000,000 goods with Vietnamese names:
// the time to open the list (it prepares its texts while it shows), the time from opening to the
// first rows and their count of a letter typed at once, and to the texts all prepared; then,
// with the texts prepared, for a few typed texts the
// time from the moment a search starts (the typing pause has run out) to the first rows shown in
// the list and to the search complete, through the real window and event loop. Beside each, the
// time `grep -c -F` takes over the same texts written to a file, in the same run.
//
// The typing pause itself (300 ms, 600 ms from 500 rows, by design) comes before the search start
// and is printed once; the figures below do not include it.
#include "controls/QorCellValues.h"
#include "controls/QorSearchFold.h"
#include "controls/QorSearchWindow.h"
#include "platform/core/ProcessSetup.h"
#include "support/VietnameseGoods.h"

#include "util/QorFormat.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

double ms(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// The texts of the catalog as the list compares them (each value's text in lower case, marks
// kept), one row a line.
QString writeText(const dac::DataSet &AGoods, const QString &AFolder)
{
    const QString path = AFolder + QStringLiteral("/goods.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    for (int r = 0; r < AGoods.RecordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < AGoods.FieldCount(); ++c)
            cells.append(CellText(AGoods.Cell(r, c)));
        out << FoldSearchText(cells.join(u'\t')) << '\n';
    }
    return path;
}

struct GrepRun
{
    double ms = 0;
    QString count;
};

GrepRun grep(const QString &ANeedle, const QString &AFile)
{
    double best = 1e9;
    QString count;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-F"), ANeedle, AFile});
        process.waitForFinished(-1);
        best = std::min(best, ms(timer.nsecsElapsed()));
        count = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    return {best, count};
}

struct SearchRun
{
    double firstRows = -1;
    QString firstCount;   // the count shown with the first rows
    double complete = 0;
    int rows = 0;
};

SearchRun search(TfrmQorSearchWindow &AList, const QString &ANeedle)
{
    SearchRun run;
    // The list as the previous search left it, painted, as a user's next key finds it.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QElapsedTimer timer;
    timer.start();
    AList.LoadData(ANeedle);
    TQorSearchResultModel *model = AList.Model();
    TMyThread &data = AList.Data();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Rows of this search: the list has taken its first refresh (until then it shows the
        // previous search's rows).
        if (run.firstRows < 0 && !data.Engine().IsFirstUpdate() && model->rowCount() > 0) {
            AList.Tree()->viewport()->repaint();
            run.firstRows = ms(timer.nsecsElapsed());
            run.firstCount = AList.CountLabel()->text();
        }
        if (data.Engine().Complete() && !data.Engine().IsFirstUpdate() && model->rowCount() == data.ListRows().Count())
            break;
    }
    run.complete = ms(timer.nsecsElapsed());
    run.rows = model->rowCount();
    return run;
}

void measure(int ARows, const QString &AFolder)
{
    const dac::DataSet goods = qortest::GeneratedGoods(ARows);
    const QString file = writeText(goods, AFolder);

    QWidget form;
    auto *edit = new QLineEdit(&form);
    form.show();
    TfrmQorSearchWindow list;
    list.SetEditControl(edit);
    list.SetDataSource([&] { return const_cast<dac::DataSet *>(&goods); });
    QElapsedTimer open;
    open.start();
    list.show();
    const double openMs = ms(open.nsecsElapsed());
    // The list lists every row as it opens (the search hook starts its search at once); then the
    // first letter is searched at once (as if the typing pause had run out as the list showed).
    list.BeginTimer(0);
    TQorSearchResultModel *model = list.Model();
    while (model->rowCount() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    list.Tree()->viewport()->repaint();
    const double rowsMs = ms(open.nsecsElapsed());
    const double letterStart = ms(open.nsecsElapsed());
    const SearchRun letter = search(list, QStringLiteral("b"));
    const QString counted = list.CountLabel()->text();
    while (!list.Data().Table()->AllPrepared())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double preparedMs = ms(open.nsecsElapsed());
    std::printf("\n%d goods rows: opening the list %.1f ms, its first rows shown %.1f ms after opening;\n"
                "  \"b\" searched at once: first rows with the count found so far (%s) %.1f ms after opening,\n"
                "  complete with its count (%s) %.1f ms (%d rows); texts all prepared %.0f ms after opening\n",
                ARows, openMs, rowsMs, letter.firstCount.toStdString().c_str(), letterStart + letter.firstRows,
                counted.toStdString().c_str(), letterStart + letter.complete, letter.rows, preparedMs);
    std::printf("  %-16s %10s %14s %14s %14s %10s\n", "typed", "rows", "first rows ms", "complete ms",
                "grep -c -F ms", "grep rows");
    const QStringList needles{"bánh", "đường", "mì chính", "banh", "duong", "mi chinh", "a", "hh0012345", "zzzz"};
    for (const QString &needle : needles) {
        search(list, needle);   // warm
        SearchRun best;
        best.complete = 1e9;
        double bestFirst = 1e9;
        for (int round = 0; round < 5; ++round) {
            const SearchRun run = search(list, needle);
            if (run.firstRows >= 0)
                bestFirst = std::min(bestFirst, run.firstRows);
            if (run.complete < best.complete)
                best = run;
        }
        const GrepRun g = grep(FoldSearchText(needle), file);
        std::printf("  %-16s %10d %14s %14.1f %14.1f %10s\n", needle.toStdString().c_str(), best.rows,
                    bestFirst < 1e9 ? QByteArray::number(bestFirst, 'f', 1).constData() : "-", best.complete, g.ms,
                    g.count.toStdString().c_str());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The formats of a Vietnamese office: decimal comma, day first, 24-hour times.
    TQorFormatSettings &formats = FormatSettings();
    formats.DecimalSeparator = u',';
    formats.ThousandSeparator = u'.';
    formats.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    formats.LongTimeFormat = QStringLiteral("hh:mm:ss");
    QTemporaryDir folder;
    std::printf("Typing pause before a search starts (by design): 300 ms, 600 ms from 500 rows.\n");
    std::printf("Figures are the best of five runs; grep's include starting the process.\n");
    for (int rows : {100000, 1000000})
        measure(rows, folder.path());
    return 0;
}
