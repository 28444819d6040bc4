// Opens the stock-receipt voucher list over a company database made from the template with
// 100,000 receipts of one line each (or the number given as the first argument), narrows it to
// one month and searches it by voucher number, and prints the times beside the time the
// command-line client (mariadb --batch) takes to read the list's own query. Needs the server of
// scripts/db-server (source DIR/env first).
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorDBUtils.h"
#include "platform/core/ProcessSetup.h"
#include "sales/QorTransList.h"
#include "shell/QorSessionInfo.h"
#include "support/BatchClient.h"
#include "support/DatabaseFixture.h"
#include "support/TemplateDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void paint(TfrmTransList &list)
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
    qortest::DatabaseFixture::SetUpTestSuite();
    const QString db = qortest::DatabaseFixture::DatabaseName();
    auto cnn = qortest::OpenQorConnection(qortest::AppParams(db));
    qortest::BuildCompanyTemplate(*cnn);
    // The working company and period, signed in as the administrator who sees every voucher.
    auto period = cnn->Native().Query(QStringLiteral("SELECT ID FROM tblperiod WHERE COMPANY_ID = 1 ORDER BY ID LIMIT 1"));
    CurrentCompanyID = 1;
    CurrentPeriodID = period->Cell(0, 0).toInt();
    const QDate start(2025, 1, 1);
    SessionInfo[lrPeriodStart] = start;
    SessionInfo[lrPeriodEnd] = QDate(2025, 12, 31);
    UserDetails.IsAdmin = true;
    UserDetails.UserID = 1;
    UserDetails.RightDetails.TransViewType = tvtAll;
    cnn->ExecuteDirect(QStringLiteral(
        "INSERT INTO tblinvoiceheader (ID, CODE, NAME, OBJECTNAME, BILLDATE, POSTEDDATE, TRANSTYPE_ID, COMPANY_ID, PERIOD_ID,"
        " USER_ID, STOCK_ID, ITEMSAMOUNT, ORTHEREXPENSES, STATUS_ID) "
        "SELECT seq, CONCAT('PN', LPAD(seq, 7, '0')), CONCAT('Nhập hàng đợt ', seq), CONCAT('Nhà cung cấp ', seq % 97),"
        " '2025-01-01' + INTERVAL (seq % 365) DAY, '2025-01-01' + INTERVAL (seq % 365) DAY, 1, 1, %2, 1, NULL,"
        " 1000 * (seq % 50), 0, 1 + seq % 3 FROM seq_1_to_%1;"
        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, QTY, UNITCOST, AMOUNT, DEBITACCOUNT_ID, CREDITACCOUNT_ID)"
        " SELECT seq, NULL, 1 + seq % 9, 1000, 1000 * (1 + seq % 9), 6, 4 FROM seq_1_to_%1")
                           .arg(rows)
                           .arg(CurrentPeriodID));

    TQorCardDetails details;
    details.CommandInfo.ID = details.CommandInfo.COMMAND_ID = 48;
    details.Tag = 48;
    details.UserDetails = UserDetails;
    double open = 1e18, month = 1e18, search = 1e18, client = 1e18;
    int shown = 0, inMonth = 0, found = 0;
    QString sql;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        auto list = std::make_unique<TfrmTransList>();
        list->construct(nullptr, details, cnn.get());
        list->FilterBar->ChoiceDate()->SetBeginDate(start);
        list->FilterBar->ChoiceDate()->SetEndDate(QDate(2025, 12, 31));
        list->DoFilter();
        list->resize(1100, 700);
        list->show();
        paint(*list);
        open = std::min(open, msSince(t));
        shown = list->grd->DataRowCount();
        sql = list->CardDetails().SQL;
        client = std::min(client, qortest::TimeBatchClient(db, sql));

        t.restart();
        list->FilterBar->ChoiceDate()->SetBeginDate(QDate(2025, 3, 1));
        list->FilterBar->ChoiceDate()->SetEndDate(QDate(2025, 3, 31));
        list->DoFilter();
        paint(*list);
        month = std::min(month, msSince(t));
        inMonth = list->grd->DataRowCount();

        t.restart();
        list->FilterBar->SetSearchText(QStringLiteral("PN00123"));
        list->FilterBar->DoSearch(list.get());
        paint(*list);
        search = std::min(search, msSince(t));
        found = list->grd->DataRowCount();
    }
    qortest::DatabaseFixture::TearDownTestSuite();

    QTextStream out(stdout);
    out << "vouchers: " << shown << " listed of " << rows << " (best of 3)\n";
    out << "open list (query, grid, first screen): " << QString::number(open, 'f', 1) << " ms\n";
    out << "mariadb --batch, the list's query:     " << QString::number(client, 'f', 1) << " ms\n";
    out << "ratio open / client:                   " << QString::number(open / client, 'f', 2) << "\n";
    out << "one month (" << inMonth << " vouchers):           " << QString::number(month, 'f', 1) << " ms\n";
    out << "search \"PN00123\" (" << found << " rows left):      " << QString::number(search, 'f', 1) << " ms\n";
    return 0;
}
