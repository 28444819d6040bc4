#include "StockReportFixture.h"

#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportDispatcher.h"
#include "util/QorDecimal.h"

#include <QDialog>

namespace qortest {

void StockReportFixture::SetUpTestSuite()
{
    ReportDatabase::SetUpTestSuite();
    // Revenue is the statement group 4 of the revenue category, as the stock card reads it.
    Exec(QStringLiteral("INSERT IGNORE INTO tblaccountcat_qd (ID, NAME, INACTIVE) VALUES (4, 'Doanh thu', 0)"));
    Exec(QStringLiteral("UPDATE tblaccountcat SET ACCOUNTCAT_QD_ID = 4 WHERE ID = 4"));
}

void StockReportFixture::AddItem(int id, const QString &code, const QString &name)
{
    Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK) VALUES (%1, '%2', '%3', 1, 0)")
             .arg(id)
             .arg(code, name));
}

void StockReportFixture::AddVoucher(int id, const QString &posted, int screenType, int transType)
{
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                        "SCREENTYPE_ID, TRANSTYPE_ID, CODE, NAME) VALUES (%1, 1, 1, '%2', '%2', 3, %3, %4, 'CT%1', "
                        "'Chứng từ %1')")
             .arg(id)
             .arg(posted)
             .arg(screenType)
             .arg(transType == 0 ? QStringLiteral("NULL") : QString::number(transType)));
}

void StockReportFixture::AddLine(int id, int voucher, int item, Kind kind, const QString &qty, const QString &cost,
                                 const QString &loss, int unit, int stock)
{
    const int debit = kind == Kind::Receipt ? 6 : 10;
    const int credit = kind == Kind::Receipt ? 4 : 6;
    Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, "
                        "STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, QTY_LOSS) VALUES (%1, %2, %3, %4, %5, %6, %5 * %6, "
                        "%7, %8, %9, %10)")
             .arg(id)
             .arg(voucher)
             .arg(item)
             .arg(unit)
             .arg(qty, cost)
             .arg(stock)
             .arg(debit)
             .arg(credit)
             .arg(loss));
}

void StockReportFixture::AddRevenue(int voucher, int item, int stockLine, const QString &amount)
{
    Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, ITEM_ID, STOCKRECEIVE_ID, AMOUNT, "
                        "DEBITACCOUNT_ID, CREDITACCOUNT_ID, STOCK_ID) VALUES (%1, %2, %3, %4, 3, 9, 6)")
             .arg(voucher)
             .arg(item)
             .arg(stockLine)
             .arg(amount));
}

void StockReportFixture::AddVoucherOf(int id, const QString &posted, int company, int period, int transType)
{
    AddVoucher(id, posted, 2, transType);
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET COMPANY_ID = %1, PERIOD_ID = %2 WHERE ID = %3").arg(company).arg(period).arg(id));
}

StockReportFixture::Captured StockReportFixture::Capture(const TQorReportVars &vars, const QStringList &variables)
{
    Captured shown;
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &dialog) {
        shown.previewed = true;
        for (auto [slot, into] : {std::pair{&module->frxDBDataset, &shown.rows}, std::pair{&module->frxDBDataset1, &shown.rows1},
                                  std::pair{&module->frxDBDataset2, &shown.rows2}})
            if (slot->DataSet)
                *into = *slot->DataSet;
        for (const QString &name : variables)
            shown.vars.insert(name, module->rpt.VariableValue(name));
        shown.pages = int(module->rpt.Prepared().pages.size());
        dialog.done(0);
    });
    ui::ScopedModalRunner scope(runner);
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope(sink);
    RunReport(nullptr, vars);
    for (const auto &m : sink.shown())
        shown.messages << m.text;
    return shown;
}

QString StockReportFixture::CellText(dac::DataSet &rows, int row, const char *field)
{
    const int column = rows.FindFieldIndex(QLatin1String(field));
    if (column < 0)
        return QStringLiteral("no column");
    const QVariant v = rows.Cell(row, column);
    if (v.isNull())
        return QStringLiteral("NULL");
    bool number = false;
    v.toString().toDouble(&number);
    return number ? TQorDecimal::FromVariant(v).ToString() : v.toString();
}

} // namespace qortest
