/*
 * Seeds a report database with goods, vouchers and stock lines through plain SQL, then runs stock
 * reports against it and hands back what they showed. Report builds the record to run from a
 * command and a template file. Run drives it with a scripted dialog runner and a recording message
 * sink, reading the shared report module while the preview is still open. Preview and Capture are
 * built on Run, while PrintToPdf takes the printing path instead. Values are compared as the text
 * that Cell and Number produce.
 */
#include "StockReportFixture.h"

#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportDispatcher.h"
#include "util/QorDecimal.h"

#include "../qrcode/ScreenshotFolder.h"

#include <QDialog>
#include <QPrinter>
#include <QProcess>

namespace qortest {

void StockReportFixture::SetUpTestSuite()
{
    // The base suite runs first because the statements below work on its tables. INSERT IGNORE
    // leaves a category that already has ID 4 as it is.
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
    // The placeholder %1 serves as ID, code and name, so voucher 60 gets the code CT60. The one
    // date fills both POSTEDDATE and BILLDATE, and a transType of 0 is stored as NULL.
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
    // The side on which goods account 6 stands gives the direction: debited for a receipt,
    // credited for an issue.
    const int debit = kind == Kind::Receipt ? 6 : 10;
    const int credit = kind == Kind::Receipt ? 4 : 6;
    // The server computes AMOUNT as quantity times cost, so "3" and "100" store 300. The arg calls
    // must keep the order of the placeholders.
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

int StockReportFixture::Variant(int command, const QString &file)
{
    // Only %2 is replaced in '%%2'; the first percent sign stays as the SQL wildcard, so the file
    // matches by the end of its stored path. The lowest ID wins among several matches.
    return Scalar(QStringLiteral("SELECT ID FROM tblreport WHERE COMMAND_ID = %1 AND FILE LIKE '%%2' ORDER BY ID LIMIT 1")
                      .arg(command)
                      .arg(file))
        .toInt();
}

TQorReportVars StockReportFixture::Report(int command, const QString &file)
{
    TQorReportVars v = February(command, Variant(command, file));
    EXPECT_GT(v.ID, 0) << command;
    v.CardDetails.RightDetails.EDIT = true;
    return v;
}

int StockReportFixture::RowOf(const dac::DataSet &rows, const QList<std::pair<const char *, QString>> &match)
{
    // Values are compared in the form Cell gives them, so a null is matched by "NULL". The first
    // matching row wins.
    for (int r = 0; r < rows.RecordCount(); ++r) {
        bool all = true;
        for (const auto &[field, value] : match)
            all = all && Cell(rows, r, field) == value;
        if (all)
            return r;
    }
    return -1;
}

StockReportFixture::Shown StockReportFixture::Run(const TQorReportVars &vars, int sortAnswer)
{
    Shown shown;
    ui::ScriptedModalRunner runner;
    // Everything is read inside this callback, before done() closes the dialog. A data set that is
    // not assigned leaves its part of the result empty.
    runner.then([&](QDialog &dialog) {
        if (module->frxDBDataset.DataSet)
            shown.rows = *module->frxDBDataset.DataSet;
        if (module->frxDBDataset1.DataSet)
            shown.opening = *module->frxDBDataset1.DataSet;
        if (module->frxDBDataset2.DataSet)
            shown.rows2 = *module->frxDBDataset2.DataSet;
        // Names are stored in upper case, so look-ups in vars must use upper case too.
        for (const QString &name : module->rpt.VariableNames())
            shown.vars.insert(name.toUpper(), module->rpt.VariableValue(name));
        shown.pages = int(module->rpt.Prepared().pages.size());
        if (whilePreviewed)
            whilePreviewed();
        dialog.done(0);
    });
    // The runner and the sink are each declared before their scope object, so they outlive it.
    ui::ScopedModalRunner scope(runner);
    ui::RecordingMessageSink sink;
    if (sortAnswer)
        sink.answer(sortAnswer);
    ui::ScopedMessageSink sinkScope(sink);
    RunReport(nullptr, vars);
    shown.previews = runner.opened();
    for (const ui::MessageRequest &m : sink.shown())
        shown.messages << m.text;
    return shown;
}

StockReportFixture::Shown StockReportFixture::Preview(const TQorReportVars &vars, int sortAnswer)
{
    Shown shown = Run(vars, sortAnswer);
    EXPECT_EQ(shown.previews, 1);
    // The sort question is itself recorded as a message, so answering it with 6 or 7 means one box
    // is expected, otherwise none.
    const int expectedBoxes = sortAnswer ? 1 : 0;
    EXPECT_EQ(shown.messages.size(), expectedBoxes) << shown.messages.join(u'\n').toStdString();
    return shown;
}

QString StockReportFixture::PrintToPdf(TQorReportVars vars, const QString &name, QStringList *messages)
{
    const QString pdf = ScreenshotPath(name + QStringLiteral(".pdf"));
    // An older PDF is removed so that the existence check below can only find one written by this
    // run.
    QFile::remove(pdf);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    SetReportPrintTarget(&printer);
    vars.ActionPrint = {apPrint};
    ui::RecordingMessageSink sink;
    {
        ui::ScopedMessageSink scope(sink);
        RunReport(nullptr, vars);
    }
    // The printer is a local object, so the target must be cleared before it goes out of scope.
    SetReportPrintTarget(nullptr);
    if (messages)
        for (const ui::MessageRequest &m : sink.shown())
            *messages << m.text;
    // An empty text tells the caller that no PDF was written.
    if (!QFile::exists(pdf))
        return QString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    // With -singlefile no page number is added to the picture's name.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                   QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                                   ScreenshotPath(name)});
    return QString::fromUtf8(text.readAllStandardOutput());
}

QString StockReportFixture::Cell(const dac::DataSet &rows, int row, const char *field)
{
    const int col = rows.FindFieldIndex(QString::fromUtf8(field));
    if (col < 0)
        return QStringLiteral("NO FIELD");
    const QVariant v = rows.Cell(row, col);
    if (v.isNull())
        return QStringLiteral("NULL");
    // The double only tests whether the text is numeric; the result comes from TQorDecimal, which
    // avoids binary rounding.
    bool number = false;
    v.toString().toDouble(&number);
    return number ? TQorDecimal::FromVariant(v).ToString() : v.toString();
}

QString StockReportFixture::Number(const QVariant &v)
{
    return TQorDecimal::FromVariant(v).ToString();
}

void StockReportFixture::AddVoucherOf(int id, const QString &posted, int company, int period, int transType)
{
    // AddVoucher writes company 1 and period 1, so the update then moves the voucher to those
    // asked for.
    AddVoucher(id, posted, 2, transType);
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET COMPANY_ID = %1, PERIOD_ID = %2 WHERE ID = %3").arg(company).arg(period).arg(id));
}

StockReportFixture::Captured StockReportFixture::Capture(const TQorReportVars &vars, const QStringList &variables)
{
    Shown run = Run(vars);
    Captured shown;
    shown.previewed = run.previews > 0;
    shown.rows = run.rows;
    shown.rows1 = run.opening;
    shown.rows2 = run.rows2;
    // Keys keep the caller's spelling, and a variable the report lacks is still inserted, with an
    // invalid value.
    for (const QString &name : variables)
        shown.vars.insert(name, run.vars.value(name.toUpper()));
    shown.pages = run.pages;
    shown.messages = run.messages;
    return shown;
}

} // namespace qortest
