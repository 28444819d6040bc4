// The goods lookup of a voucher line on a company of 20,000 goods (or the number given as the
// first argument) and 500,000 stock lines: a lookup set by a goods' ID, as a voucher line is when
// a voucher is loaded or a goods picked, and the lookup's list opened. Beside the first, a floor:
// the client library reading the one goods row on its key; beside the second, the client library
// running the stock balance statement of every goods alone. Each figure is the best of five, with
// the machine's load printed. Needs the server of scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "ClientLibrary.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCostItems.h"
#include "shell/QorLookupBalances.h"
#include "shell/QorStockBalances.h"
#include "support/StockSeed.h"

#include <stdexcept>

using namespace qorbench;

namespace {

constexpr int kVouchers = 50000;
constexpr int kLinesEach = 10;

// Goods 1001 onwards, and vouchers of ten lines each spread over them: receipts into store 1
// and issues from store 2 by turns, one a minute from 2025-01-01.
void fillCompany(TQorConnection &cnn, int goods)
{
    cnn.ExecuteDirect(QString::fromUtf8(StockSeedSql()));
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME) SELECT 1000 + seq, CONCAT('HH', "
                                     "LPAD(seq, 6, '0')), CONCAT('Hàng thử ', seq) FROM seq_1_to_%1")
                          .arg(goods));
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, NAME, COMPANY_ID, PERIOD_ID, POSTEDDATE, "
                                     "BILLDATE, STATUS_ID, SCREENTYPE_ID, TRANSTYPE_ID, USER_ID) SELECT 100000 + seq, "
                                     "CONCAT('CT', LPAD(seq, 6, '0')), 'Thử', 1, 1, '2025-01-01' + INTERVAL seq MINUTE, "
                                     "'2025-01-01', 3, IF(seq % 2, 2, 6), IF(seq % 2, 1, 5), 1 FROM seq_1_to_%1")
                          .arg(kVouchers));
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, "
                                     "AMOUNT, AMOUNT2, STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT 100000 + v.seq, "
                                     "1001 + (v.seq * %2 + i.seq) % %3, 1, 1 + v.seq % 2, 10, 10, 10, 1 + (v.seq + 1) % 2, "
                                     "IF(v.seq % 2, 6, 10), IF(v.seq % 2, 4, 6) FROM seq_1_to_%1 v CROSS JOIN seq_0_to_%4 i")
                          .arg(kVouchers)
                          .arg(kLinesEach)
                          .arg(goods)
                          .arg(kLinesEach - 1));
    cnn.ExecuteDirect(QStringLiteral("ANALYZE TABLE tblinventory, tblstockreceive, tblinvoiceheader"));
}

// A goods lookup as a voucher line sets it up, its list opened at its first use.
std::unique_ptr<TQorSQLLookup> goodsLookup(TQorConnection &cnn)
{
    auto lookup = std::make_unique<TQorSQLLookup>(nullptr, nullptr);
    lookup->SetConnection(&cnn);
    lookup->SetCardType(ctInventory);
    lookup->SetSQL(GoodsLookupSql(&cnn, true));
    lookup->CodeFieldIndex = 1;
    lookup->DisplayFieldIndex = 1;
    lookup->UpdateItemsLater = true;
    return lookup;
}

// The client library's time to run the statement and store its rows.
double clientTime(MYSQL *m, const QString &sql, int &rows)
{
    const QByteArray text = sql.toUtf8();
    QElapsedTimer t;
    t.start();
    if (mysql_real_query(m, text.constData(), text.size()) != 0)
        throw std::runtime_error(mysql_error(m));
    MYSQL_RES *res = mysql_store_result(m);
    if (!res)
        throw std::runtime_error(mysql_error(m));
    rows = int(mysql_num_rows(res));
    mysql_free_result(res);
    return MsSince(t);
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 20000);
    TQorConnection &cnn = *run.Cnn;
    CurrentCompanyID = 1;
    CurrentPeriodID = 1;
    UseTransApproval = true;
    fillCompany(cnn, run.Rows);
    bool ok = false;
    MYSQL *client = ConnectClientLibrary("QOR_APP_USER", "QOR_APP_PASSWORD", run.Database, ok);
    if (!ok)
        throw std::runtime_error(mysql_error(client));

    QTextStream out(stdout);
    out << run.Rows << " goods, " << kVouchers * kLinesEach << " stock lines\n";
    double byId = kNotRun, row = kNotRun, open = kNotRun, balances = kNotRun;
    int listed = 0, balanced = 0, rowsRead = 0;
    QString picked;
    for (int round = 1; round <= 5; ++round) {
        const QString load = LoadNow();
        // A different goods each round, none of them read before.
        const int goods = 1000 + run.Rows / 7 * round;
        auto lookup = goodsLookup(cnn);
        double roundById = kNotRun;
        KeepBestOf(roundById, [&] { lookup->SetID(goods); });
        picked = QStringLiteral("%1 (%2, on hand %3)")
                     .arg(lookup->CardDetails.CODE, lookup->CardDetails.NAME)
                     .arg(lookup->CardDetails.BALANCE);
        const double roundRow =
            clientTime(client, QStringLiteral("SELECT ID, CODE, NAME FROM tblinventory WHERE ID = %1").arg(goods), rowsRead);
        auto list = goodsLookup(cnn);
        double roundOpen = kNotRun;
        KeepBestOf(roundOpen, [&] { list->DoUpdateList(); });
        listed = list->Items()->Count();
        const double roundBalances = clientTime(
            client, GetItemBalanceSQL(cnn, CurrentPeriodID, 0, nullptr, 0, QString(), QString(), false), balanced);
        byId = std::min(byId, roundById);
        row = std::min(row, roundRow);
        open = std::min(open, roundOpen);
        balances = std::min(balances, roundBalances);
        out << "round " << round << " (load " << load << "): set by ID " << QString::number(roundById, 'f', 1)
            << " ms, floor one row " << QString::number(roundRow, 'f', 2) << " ms; list opened "
            << QString::number(roundOpen, 'f', 1) << " ms, floor balances alone " << QString::number(roundBalances, 'f', 1)
            << " ms\n";
        out.flush();
    }
    mysql_close(client);
    out << "the last goods set by ID: " << picked << "; the list holds " << listed << " goods, the balances "
        << balanced << "\n";
    out << "best of five: set by ID " << QString::number(byId, 'f', 1) << " ms against the floor's one row "
        << QString::number(row, 'f', 2) << " ms (" << QString::number(byId / row, 'f', 1) << " x); list opened "
        << QString::number(open, 'f', 1) << " ms against the floor's balances alone " << QString::number(balances, 'f', 1)
        << " ms (" << QString::number(open / balances, 'f', 2) << " x)\n";
    return 0;
}
