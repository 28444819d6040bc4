// Opens the stock-receipt voucher list over a company database made from the template with
// 100,000 receipts of one line each (or the number given as the first argument) dated over the
// year up to yesterday, shows the whole year as a user does (the list opens on today), narrows it
// to one month, finds a voucher number and filters by it, and prints the times beside the time
// the command-line client (mariadb --batch) takes to read the list's own query for the year and
// for the month. It also counts the list's queries, so that a list that reads its rows twice
// shows up. Needs the server of scripts/db-server (source DIR/env first).
#include "BenchRun.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorDBUtils.h"
#include "sales/QorTransList.h"
#include "shell/QorSessionInfo.h"

using namespace qorbench;

namespace {

void showRange(TfrmTransList &AList, const QDate &AFrom, const QDate &ATo)
{
    AList.FilterBar->ChoiceDate()->SetBeginDate(AFrom);
    AList.FilterBar->ChoiceDate()->SetEndDate(ATo);
    AList.DoFilter();
    PaintGrid(AList);
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 100000);
    TQorConnection *cnn = run.Cnn.get();
    const int rows = run.Rows;
    // The working company and a period of the year up to today, signed in as the administrator
    // who sees every voucher.
    CurrentCompanyID = 1;
    CurrentPeriodID = qortest::DatabaseFixture::Scalar(QStringLiteral("SELECT PERIOD_ID FROM tblcompany WHERE ID = 1")).toInt();
    const QDate today = QDate::currentDate();
    const QDate start = today.addDays(-365);
    SessionInfo[lrPeriodStart] = start;
    SessionInfo[lrPeriodEnd] = today;
    UserDetails.IsAdmin = true;
    UserDetails.UserID = 1;
    UserDetails.RightDetails.TransViewType = tvtAll;
    cnn->ExecuteDirect(QStringLiteral(
        "INSERT INTO tblinvoiceheader (ID, CODE, NAME, OBJECTNAME, BILLDATE, POSTEDDATE, TRANSTYPE_ID, COMPANY_ID, PERIOD_ID,"
        " USER_ID, STOCK_ID, ITEMSAMOUNT, ORTHEREXPENSES, STATUS_ID) "
        "SELECT seq, CONCAT('PN', LPAD(seq, 7, '0')), CONCAT('Nhập hàng đợt ', seq), CONCAT('Nhà cung cấp ', seq % 97),"
        " %3 + INTERVAL (seq % 365) DAY, %3 + INTERVAL (seq % 365) DAY, 1, 1, %2, 1, NULL,"
        " 1000 * (seq % 50), 0, 1 + seq % 3 FROM seq_1_to_%1;"
        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, QTY, UNITCOST, AMOUNT, DEBITACCOUNT_ID, CREDITACCOUNT_ID)"
        " SELECT seq, NULL, 1 + seq % 9, 1000, 1000 * (1 + seq % 9), 6, 4 FROM seq_1_to_%1")
                           .arg(rows)
                           .arg(CurrentPeriodID)
                           .arg(DateToSqlStr(QDateTime(start, QTime(0, 0)), false)));
    // Every statement of the list's own query shape that reaches the server.
    int listQueries = 0;
    cnn->Native().SetObserver([&listQueries](const QString &ASql) {
        listQueries += ASql.startsWith(QStringLiteral("SELECT  HD.ID")) ? 1 : 0;
    });

    TQorCardDetails details;
    details.CommandInfo.ID = details.CommandInfo.COMMAND_ID = 48;
    details.Tag = 48;
    details.UserDetails = UserDetails;
    const QDate monthStart(today.addMonths(-2).year(), today.addMonths(-2).month(), 1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    double opened = kNotRun, year = kNotRun, month = kNotRun, find = kNotRun, filter = kNotRun;
    double yearClient = kNotRun, monthClient = kNotRun;
    int openedRows = 0, shown = 0, inMonth = 0, filtered = 0, queriesToOpen = 0, queriesForYear = 0;
    for (int i = 0; i < 3; ++i) {
        listQueries = 0;
        QElapsedTimer t;
        t.start();
        auto list = std::make_unique<TfrmTransList>();
        list->construct(nullptr, details, cnn);
        list->resize(1100, 700);
        list->show();
        PaintGrid(*list);
        KeepBest(opened, t);
        openedRows = list->grd->DataRowCount();
        queriesToOpen = listQueries;

        listQueries = 0;
        t.restart();
        showRange(*list, start, today);
        KeepBest(year, t);
        shown = list->grd->DataRowCount();
        queriesForYear = listQueries;
        yearClient = std::min(yearClient, run.Client(list->CardDetails().SQL));

        t.restart();
        showRange(*list, monthStart, monthEnd);
        KeepBest(month, t);
        inMonth = list->grd->DataRowCount();
        monthClient = std::min(monthClient, run.Client(list->CardDetails().SQL));

        // The voucher number typed into the search box: found in the list, then, with the filter
        // box ticked, the list narrowed to the numbers it starts.
        showRange(*list, start, today);
        t.restart();
        list->FilterBar->SetSearchText(QStringLiteral("PN00123"));
        list->FilterBar->DoSearch(list.get());
        PaintGrid(*list);
        KeepBest(find, t);
        t.restart();
        list->FilterBar->SetActiveFilter(true);
        list->FilterBar->SetSearchText(QStringLiteral("PN00123*"));
        list->FilterBar->DoSearch(list.get());
        PaintGrid(*list);
        KeepBest(filter, t);
        filtered = list->grd->DataRowCount();
        list->FilterBar->SetActiveFilter(false);
    }
    cnn->Native().SetObserver({});

    QTextStream out(stdout);
    out << "vouchers: " << rows << "; best of 3\n";
    PrintTime(out, QStringLiteral("open list on today (%1 rows, %2 queries):").arg(openedRows).arg(queriesToOpen), opened);
    PrintTime(out, QStringLiteral("show the year (%1 rows, %2 queries):").arg(shown).arg(queriesForYear), year);
    PrintTime(out, QStringLiteral("mariadb --batch, the year's query:"), yearClient);
    out << "ratio year / client:                      " << QString::number(year / yearClient, 'f', 2) << "\n";
    PrintTime(out, QStringLiteral("one month (%1 vouchers):").arg(inMonth), month);
    PrintTime(out, QStringLiteral("mariadb --batch, the month's query:"), monthClient);
    PrintTime(out, QStringLiteral("find \"PN00123\" in the year:"), find);
    PrintTime(out, QStringLiteral("filter by \"PN00123*\" (%1 rows left):").arg(filtered), filter);
    return 0;
}
