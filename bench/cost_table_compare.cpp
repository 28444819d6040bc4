// The whole cost table of a large company costed first in first out and last in first out, written
// to a file, so that two builds of the recalculation can be compared line by line: run each build
// on the same size and compare the files (cmp). The company: 20 goods, odd ones first in first out
// and even ones last in first out, two of them bought by the box of 12; receipts, issues,
// transfers between the two stores and returns to the supplier naming their purchase, posted in an
// order unlike their IDs. The file holds every stock line's cost, amounts and balances, every cost
// item, the layers each store holds after the run, and the returns' journal lines of cost.
// Needs the server of scripts/db-server (source DIR/env first). Arguments: the number of lines and
// the file to write.
#include "CostCompany.h"

#include "db/QorCostRecalc.h"
#include "db/QorCostSql.h"
#include "platform/core/ProcessSetup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

namespace {

constexpr int kGoods = 20;

const QString kCompareDatabase = QStringLiteral("qor_bench_cost_compare");

void generateCompany(TQorConnection &cnn, int lines)
{
    const int vouchers = lines / kGoods;
    qorbench::OpenNewCostCompany(cnn, kCompareDatabase);
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, COS_ID, COSACCOUNNT_ID) SELECT seq, "
                                     "CONCAT('HH', seq), CONCAT('Hàng ', seq), IF(seq % 2 = 1, 2, 3), 10 FROM seq_1_to_%1;"
                                     "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, NAME) "
                                     "VALUES (1, 1, 2, 12, 'Hộp 12'), (2, 1, 2, 12, 'Hộp 12')")
                          .arg(kGoods));
    // By the voucher's number modulo 10: 0-3 purchases, 4-7 issues, 8 transfers (from store 1
    // to 2 and back, in turn), 9 returns of a few units of the purchase nine
    // vouchers before.
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, "
                                     "STATUS_ID, SCREENTYPE_ID, TRANSTYPE_ID) SELECT seq, 1, 1, '2022-01-01' + INTERVAL ((seq * 7919) "
                                     "% 1095) DAY + INTERVAL (seq % 86400) SECOND, '2022-01-01', 3, "
                                     "CASE WHEN seq % 10 < 4 OR seq % 10 = 9 THEN 1 ELSE 6 END, "
                                     "CASE WHEN seq % 10 < 4 OR seq % 10 = 9 THEN 1 WHEN seq % 10 = 8 THEN 15 ELSE 3 END "
                                     "FROM seq_1_to_%1")
                          .arg(vouchers));
    cnn.ExecuteDirect(QStringLiteral(
        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, AMOUNT2, STOCK_ID, "
        "STOCKISSUE_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, `ABS`, ORDERHEADER_ID) "
        "SELECT v.seq, i.seq, IF(i.seq <= 2 AND v.seq % 7 = 0, 2, 1), "
        "CASE WHEN v.seq % 10 < 4 THEN 30 + (v.seq * i.seq) % 20 WHEN v.seq % 10 = 9 THEN 1 + (v.seq + i.seq) % 4 "
        "ELSE 10 + (v.seq + i.seq) % 15 END, "
        "CASE WHEN v.seq % 10 < 4 OR v.seq % 10 = 9 THEN 1000 + (v.seq * 13 + i.seq * 7) % 500 + 0.25 ELSE 0 END, 0, 0, "
        "IF(v.seq % 10 = 8, 2 - v.seq % 20 DIV 10, 1 + (v.seq + i.seq) % 2), "
        "IF(v.seq % 10 = 8, 1 + v.seq % 20 DIV 10, NULL), "
        "CASE WHEN v.seq % 10 < 4 OR v.seq % 10 = 8 THEN 6 WHEN v.seq % 10 = 9 THEN 4 ELSE 10 END, "
        "CASE WHEN v.seq % 10 < 4 THEN 4 ELSE 6 END, IF(v.seq % 10 = 9, -1, 1), IF(v.seq % 10 = 9, v.seq - 9, NULL) "
        "FROM seq_1_to_%1 v CROSS JOIN seq_1_to_%2 i")
                          .arg(vouchers)
                          .arg(kGoods));
    cnn.ExecuteDirect(QStringLiteral("UPDATE tblstockreceive SET AMOUNT = QTY * UNITCOST, AMOUNT2 = QTY * UNITCOST, "
                                     "ITEMSAMOUNT = QTY * UNITCOST WHERE UNITCOST > 0"));
    cnn.ExecuteDirect(QStringLiteral("ANALYZE TABLE tblstockreceive, tblinvoiceheader"));
}

// Every row the statement answers, one a line, cells tab-separated, into the file and the digest.
int dumpRows(TQorConnection &cnn, const QString &title, const QString &sql, QFile &file, QCryptographicHash &digest)
{
    const std::unique_ptr<dac::DataSet> rows = cnn.Native().Query(sql);
    QByteArray text = "# " + title.toUtf8() + '\n';
    for (int r = 0; r < rows->RecordCount(); ++r) {
        for (int c = 0; c < rows->FieldCount(); ++c) {
            if (c > 0)
                text += '\t';
            const QVariant &v = rows->Cell(r, c);
            text += v.isNull() ? QByteArray("NULL") : v.toString().toUtf8();
        }
        text += '\n';
    }
    file.write(text);
    digest.addData(text);
    return rows->RecordCount();
}

// The layers every store holds of each item after the run, in posting order, with what is left.
int dumpLayers(TQorConnection &cnn, QFile &file, QCryptographicHash &digest)
{
    QByteArray text = "# layers: item, store, voucher, line, received, left, unit cost\n";
    int count = 0;
    for (int item = 1; item <= kGoods; ++item) {
        qorcost::TLayerQuery q;
        q.PeriodID = 1;
        q.ItemCondition = QStringLiteral(" AND tblstockreceive.ITEM_ID = %1").arg(item);
        for (const TCostLayer &l : qorcost::ReadLayers(cnn, q, item % 2 == 0)) {
            text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                        .arg(l.ItemID)
                        .arg(l.StockID)
                        .arg(l.InvoiceID)
                        .arg(l.LineID)
                        .arg(l.Qty.ToString(), l.Balance.ToString(), l.UnitCost.ToString())
                        .toUtf8();
            ++count;
        }
    }
    file.write(text);
    digest.addData(text);
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 3) {
        out << "usage: cost_table_compare LINES FILE\n";
        return 2;
    }
    const int lines = QString::fromLocal8Bit(argv[1]).toInt();
    TQorConnection cnn;
    CurrentCompanyID = 1;
    CurrentPeriodID = 1;
    generateCompany(cnn, lines);

    QElapsedTimer t;
    t.start();
    cnn.StartTransaction();
    const int changed = RecalcCost(cnn, 1, QDateTime(QDate(2021, 12, 31), QTime(0, 0)), 0, 0, 0, nullptr, nullptr,
                                   QString(), rcmFromEmpty);
    cnn.Commit();
    out << "lines: " << lines << ", first in first out and last in first out recalculation: " << t.elapsed()
        << " ms, " << changed << " issue lines changed\n";

    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("the comparison file cannot be written");
    QCryptographicHash digest(QCryptographicHash::Sha256);
    out << "stock lines: "
        << dumpRows(cnn, QStringLiteral("stock lines: ID, unit cost, amount, amount 2, quantity and cost balance"),
                    QStringLiteral("SELECT ID, UNITCOST, AMOUNT, AMOUNT2, QTY_BALANCE, COST_BALANCE FROM tblstockreceive "
                                   "ORDER BY ID"),
                    file, digest)
        << "\n";
    out << "cost items: "
        << dumpRows(cnn, QStringLiteral("cost items: line, voucher, from voucher, item, quantity, unit cost"),
                    QStringLiteral("SELECT STOCKRECEIVE_ID, INVOICEHEADER_ID, FROM_INVOICEHEADER_ID, ITEM_ID, QTY, "
                                   "UNITCOST FROM tblcositems ORDER BY STOCKRECEIVE_ID, ID"),
                    file, digest)
        << "\n";
    out << "journal lines of cost: "
        << dumpRows(cnn, QStringLiteral("journal lines of cost: voucher, line, debit, credit, amount, item, stocks"),
                    QStringLiteral("SELECT INVOICEHEADER_ID, STOCKRECEIVE_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, "
                                   "ITEM_ID, STOCK_ID, STOCKISSUE_ID FROM tbljournaldetails WHERE SERVICE_ID = 8 "
                                   "ORDER BY INVOICEHEADER_ID, STOCKRECEIVE_ID, ID"),
                    file, digest)
        << "\n";
    out << "layers: " << dumpLayers(cnn, file, digest) << "\n";
    out << "digest: " << digest.result().toHex() << "\n";
    file.close();
    cnn.Close();
    dac::Connection admin;
    admin.Open(qortest::AdminParams());
    admin.Execute(QStringLiteral("DROP DATABASE %1").arg(kCompareDatabase));
    return 0;
}
