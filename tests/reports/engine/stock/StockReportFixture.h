#pragma once
// Goods, vouchers and stock lines for the stock report tests. Vouchers and lines get explicit
// IDs that run against posting order, so that any reliance on stored order shows.
//
// Accounts of the template: 6 goods (an inventory account), 4 payable to suppliers, 10 cost of
// goods sold, 3 receivable from customers, 9 sales revenue. Stock 6 is the template's store.
#include "../ReportDatabase.h"

#include "platform/dac/DataSet.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace qortest {

class StockReportFixture : public ReportDatabase
{
public:
    static void SetUpTestSuite();

protected:
    enum class Kind { Receipt, Issue };
    static void AddItem(int id, const QString &code, const QString &name);
    static void AddVoucher(int id, const QString &posted, int screenType = 2, int transType = 0);
    static void AddLine(int id, int voucher, int item, Kind kind, const QString &qty, const QString &cost,
                        const QString &loss = QStringLiteral("0"), int unit = 1, int stock = 6);
    // A sale's revenue line booked against a stock line.
    static void AddRevenue(int voucher, int item, int stockLine, const QString &amount);

    // The variant of the command that prints with the template.
    static int Variant(int command, const QString &file);
    // The record of a February 2025 report of the command, printed with the template.
    static TQorReportVars Report(int command, const QString &file);
    // The row of the rows whose fields hold the values; -1 when none does.
    static int RowOf(const dac::DataSet &rows, const QList<std::pair<const char *, QString>> &match);

    // What the preview of a report received: its rows (frxDBDataset), the opening rows
    // (frxDBDataset1), every variable's value, the pages, and the messages shown on the way.
    struct Shown
    {
        dac::DataSet rows;
        dac::DataSet opening;
        dac::DataSet rows2;
        QHash<QString, QVariant> vars;
        int pages = 0;
        int previews = 0;
        QStringList messages;
    };
    // Called while the preview is open, before it closes (the prepared report still has its rows).
    std::function<void()> whilePreviewed;
    // Runs the report as its dialog does; sortAnswer answers the sort question (6 by name, 7 by
    // code) when the report asks it.
    Shown Run(const TQorReportVars &vars, int sortAnswer = 0);
    // Run, expecting one preview and no message but the sort question.
    Shown Preview(const TQorReportVars &vars, int sortAnswer = 0);

    // Prints the report to "<name>.pdf" beside the test program, pictures its first page as
    // "<name>.png", and answers the page's text (pdftotext); the messages shown go to messages.
    QString PrintToPdf(TQorReportVars vars, const QString &name, QStringList *messages = nullptr);

    // A cell as an exact number text ("1500", "0.5"), the text of another value, or "NULL".
    static QString Cell(const dac::DataSet &rows, int row, const char *field);
    static QString Number(const QVariant &v);

    // A voucher of another company or period.
    static void AddVoucherOf(int id, const QString &posted, int company, int period, int transType = 0);

    // What a report run showed: the rows of the module's three data sets, the variables asked
    // for, the number of pages, and the messages shown instead (a preview that never opened).
    struct Captured
    {
        dac::DataSet rows, rows1, rows2;
        QHash<QString, QVariant> vars;
        int pages = 0;
        bool previewed = false;
        QStringList messages;
    };
    Captured Capture(const TQorReportVars &vars, const QStringList &variables = {});
    static QString CellText(const dac::DataSet &rows, int row, const char *field) { return Cell(rows, row, field); }
};

} // namespace qortest
