// Opens the goods list over a company database made from the template with 100,000 goods (or the
// number given as the first argument), then sorts it by name and filters it, and prints the
// times beside the time the command-line client (mariadb --batch) takes to read the same rows,
// and the sort beside a floor: std::sort of the names' collation keys made beforehand.
// Opening counts the query, the grid and the first screen painted. Needs the server of
// scripts/db-server (source DIR/env first).
#include "controls/QorCatalogSql.h"
#include "framework/QorCoreCardList.h"
#include "platform/core/ProcessSetup.h"
#include "platform/dac/DataSet.h"
#include "support/BatchClient.h"
#include "support/DatabaseFixture.h"
#include "support/TemplateDatabase.h"

#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <numeric>

namespace {

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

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
    return msSince(t);
}

void paint(TfrmCoreCardList &list)
{
    list.grd->View()->viewport()->repaint();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    // A database of its own on the private server, dropped at the end.
    qortest::DatabaseFixture::SetUpTestSuite();
    const QString db = qortest::DatabaseFixture::DatabaseName();
    auto cnn = qortest::OpenQorConnection(qortest::AppParams(db));
    qortest::BuildCompanyTemplate(*cnn);
    cnn->ExecuteDirect(QStringLiteral(
        "INSERT INTO tblinventorycat (NAME, CODE) VALUES ('Hàng thử', 'HT');"
        "SET @cat = LAST_INSERT_ID();"
        "INSERT INTO tblinventory (CODE, NAME, INVENTORYCAT_ID, SALEPRICE) "
        "SELECT CONCAT('HH', LPAD(seq, 7, '0')), CONCAT(ELT(1 + seq % 5, 'Bút bi', 'Đèn bàn', 'Giấy in', 'Ê ke', "
        "'Mực in'), ' loại ', seq % 977, ' - mã ', seq), @cat, seq % 1000 FROM seq_1_to_%1").arg(rows));

    TQorCardDetails goods;
    goods.CardType = ctInventory;
    goods.SQL = SQLFromCardDetails(goods, false);
    qortest::TimeBatchClient(db, goods.SQL);   // warm the server's cache

    double open = 1e18, sort = 1e18, floor = 1e18, filter = 1e18, client = 1e18;
    int shown = 0, filtered = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        auto list = std::make_unique<TfrmCoreCardList>();
        list->construct(nullptr, goods, cnn.get());
        list->resize(1000, 700);
        list->show();
        paint(*list);
        open = std::min(open, msSince(t));
        shown = list->grd->DataRowCount();

        const int name = list->grd->ColOfField(QStringLiteral("NAME"));
        t.restart();
        list->grd->SortByColumn(name, true);
        paint(*list);
        sort = std::min(sort, msSince(t));
        floor = std::min(floor, sortFloor(*list->grd->DataSet(), list->grd->DataSet()->FindFieldIndex(QStringLiteral("NAME"))));

        t.restart();
        list->grd->SetFilterActive(true);
        list->grd->AddFilterCondition(name, QStringLiteral("*đèn bàn loại 12*"));
        paint(*list);
        filter = std::min(filter, msSince(t));
        filtered = list->grd->DataRowCount();

        client = std::min(client, qortest::TimeBatchClient(db, goods.SQL));
    }
    qortest::DatabaseFixture::TearDownTestSuite();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    QTextStream out(stdout);
    out << "goods: " << shown << " (best of 3); SQL: " << goods.SQL << "\n";
    out << "open list (query, grid, first screen): " << QString::number(open, 'f', 1) << " ms\n";
    out << "mariadb --batch, same rows:            " << QString::number(client, 'f', 1) << " ms\n";
    out << "ratio open / client:                   " << QString::number(open / client, 'f', 2) << "\n";
    out << "sort by name:                          " << QString::number(sort, 'f', 1) << " ms\n";
    out << "floor: std::sort of prepared keys:     " << QString::number(floor, 'f', 1) << " ms\n";
    out << "filter by name (" << filtered << " rows left):        " << QString::number(filter, 'f', 1) << " ms\n";
    out << "peak memory (RSS):                     " << usage.ru_maxrss / 1024 << " MiB\n";
    return 0;
}
