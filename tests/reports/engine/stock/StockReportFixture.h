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
    // A cell as a person reads it: numbers as exact decimals, NULL for a null.
    static QString CellText(dac::DataSet &rows, int row, const char *field);
};

} // namespace qortest
