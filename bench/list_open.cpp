// Opens the goods list over a company database made from the template with 100,000 goods (or the
// number given as the first argument), then sorts it by name and filters it, and prints the
// times beside the time the command-line client (mariadb --batch) takes to read the same rows,
// and the sort beside a floor: std::sort of the names' collation keys made beforehand.
// Opening counts the query, the grid and the first screen painted. Needs the server of
// scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "controls/QorCatalogSql.h"
#include "framework/QorCoreCardList.h"
#include "platform/dac/DataSet.h"

#include <QCollator>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <numeric>

using namespace qorbench;

namespace {

// The floor of a sort by a text column: the collation keys (Vietnamese, any letter case) made
// before the clock starts, then std::sort of the record numbers by them.
double sortFloor(const dac::DataSet &data, int field)
{
    QCollator collator{QLocale(QLocale::Vietnamese, QLocale::Vietnam)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(data.RecordCount()));
    for (int r = 0; r < data.RecordCount(); ++r)
        keys.push_back(collator.sortKey(data.Cell(r, field).toString()));
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    QElapsedTimer t;
    t.start();
    std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    return MsSince(t);
}

} // namespace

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

    double open = kNotRun, sort = kNotRun, floor = kNotRun, filter = kNotRun, client = kNotRun;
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
        floor = std::min(floor, sortFloor(*list->grd->DataSet(), list->grd->DataSet()->FindFieldIndex(QStringLiteral("NAME"))));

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
    PrintTime(out, QStringLiteral("floor: std::sort of prepared keys:"), floor);
    PrintTime(out, QStringLiteral("filter by name (%1 rows left):").arg(filtered), filter);
    out << "peak memory (RSS):                     " << usage.ru_maxrss / 1024 << " MiB\n";
    return 0;
}
