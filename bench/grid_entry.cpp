// The voucher line grid under keyboard entry: 200 lines typed with scripted key events (goods
// code, stock, an empty expiry date, the amount, Tab to the next line), printed as the time per
// line; and the time to repaint a grid of 1,000 filled lines, after a change of one cell and
// after a change of every cell. Needs no server.
#include "controls/VoucherGrid.h"

#include "platform/core/ProcessSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

double enterLines(int ALines)
{
    using namespace controlstest;
    VoucherGrid v;
    v.grid->SetRowCount(2);
    v.Show();
    v.grid->FocusCell(colGoods, 1);
    QElapsedTimer t;
    t.start();
    for (int line = 0; line < ALines; ++line) {
        v.Type(QStringLiteral("GAO01"));
        v.Key(Qt::Key_Tab);
        v.Type(QStringLiteral("Kho"));
        v.Key(Qt::Key_Tab);
        v.Key(Qt::Key_Tab);
        v.Type(QString::number(1000 + line));
        v.Key(Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    const double total = ms(t);
    if (v.grid->CountValues() != ALines)
        QTextStream(stderr) << "entered " << v.grid->CountValues() << " lines instead of " << ALines << "\n";
    return total / ALines;
}

void repaintLines(int ALines, double &AOneCell, double &AEveryCell)
{
    using namespace controlstest;
    VoucherGrid v;
    v.window.resize(620, 700);
    v.grid->resize(620, 700);
    v.grid->SetRowCount(ALines + 1);
    for (int row = 1; row <= ALines; ++row) {
        v.grid->SetCells(colNo, row, QString::number(row));
        v.grid->SetCells(colGoods, row, QStringLiteral("GAO01"));
        v.grid->SetCells(colStock, row, QStringLiteral("Kho chính"));
        v.grid->SetCells(colExpiry, row, QStringLiteral("31/12/2026"));
        v.grid->SetCells(colAmount, row, QString::number(1000 + row) + QStringLiteral(".5"));
    }
    v.Show();
    QList<double> one, every;
    for (int run = 0; run < 30; ++run) {
        QElapsedTimer t;
        t.start();
        v.grid->SetCells(colAmount, 1, QString::number(run));
        v.grid->viewport()->repaint();
        one << ms(t);
        t.restart();
        v.grid->BeginUpdate();
        for (int row = 1; row <= ALines; ++row)
            v.grid->SetCells(colAmount, row, QString::number(row + run));
        v.grid->EndUpdate();
        v.grid->viewport()->repaint();
        every << ms(t);
    }
    AOneCell = median(one);
    AEveryCell = median(every);
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const double perLine = enterLines(200);
    out << "keyboard entry of 200 lines: " << QString::number(perLine, 'f', 2) << " ms per line\n";
    double one = 0, every = 0;
    repaintLines(1000, one, every);
    out << "1,000-line grid: repaint after one cell changed " << QString::number(one, 'f', 2)
        << " ms, after every amount changed " << QString::number(every, 'f', 2) << " ms (median of 30)\n";
    return 0;
}
