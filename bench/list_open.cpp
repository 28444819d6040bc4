// Opens the goods list over a company database made from the template with 100,000 goods (or the
// number given as the first argument), then sorts it by name and filters it, and prints the
// times beside the time the command-line client (mariadb --batch) takes to read the same rows.
// Opening counts the query, the grid and the first screen painted. Needs the server of
// scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "controls/QorCatalogSql.h"
#include "framework/QorCoreCardList.h"

#include <sys/resource.h>

using namespace qorbench;

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 100000);
    TQorConnection *cnn = run.Cnn.get();
    const int rows = run.Rows;
    cnn->ExecuteDirect(QStringLiteral(
        "INSERT INTO tblinventorycat (NAME, CODE) VALUES ('Hàng thử', 'HT');"
        "SET @cat = LAST_INSERT_ID();"
        "INSERT INTO tblinventory (CODE, NAME, INVENTORYCAT_ID, SALEPRICE) "
        "SELECT CONCAT('HH', LPAD(seq, 7, '0')), CONCAT(ELT(1 + seq % 5, 'Bút bi', 'Đèn bàn', 'Giấy in', 'Ê ke', "
        "'Mực in'), ' loại ', seq % 977, ' - mã ', seq), @cat, seq % 1000 FROM seq_1_to_%1").arg(rows));

    TQorCardDetails goods;
    goods.CardType = ctInventory;
    goods.SQL = SQLFromCardDetails(goods, false);
    run.Client(goods.SQL);   // warm the server's cache

    double open = kNotRun, sort = kNotRun, filter = kNotRun, client = kNotRun;
    int shown = 0, filtered = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        auto list = std::make_unique<TfrmCoreCardList>();
        list->construct(nullptr, goods, cnn);
        list->resize(1000, 700);
        list->show();
        PaintGrid(*list);
        KeepBest(open, t);
        shown = list->grd->DataRowCount();

        const int name = list->grd->ColOfField(QStringLiteral("NAME"));
        t.restart();
        list->grd->SortByColumn(name, true);
        PaintGrid(*list);
        KeepBest(sort, t);

        t.restart();
        list->grd->SetFilterActive(true);
        list->grd->AddFilterCondition(name, QStringLiteral("*đèn bàn loại 12*"));
        PaintGrid(*list);
        KeepBest(filter, t);
        filtered = list->grd->DataRowCount();

        client = std::min(client, run.Client(goods.SQL));
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    QTextStream out(stdout);
    out << "goods: " << shown << " (best of 3); SQL: " << goods.SQL << "\n";
    PrintTime(out, QStringLiteral("open list (query, grid, first screen):"), open);
    PrintTime(out, QStringLiteral("mariadb --batch, same rows:"), client);
    out << "ratio open / client:                      " << QString::number(open / client, 'f', 2) << "\n";
    PrintTime(out, QStringLiteral("sort by name:"), sort);
    PrintTime(out, QStringLiteral("filter by name (%1 rows left):").arg(filtered), filter);
    out << "peak memory (RSS):                     " << usage.ru_maxrss / 1024 << " MiB\n";
    return 0;
}
