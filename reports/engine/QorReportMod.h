#pragma once
// The report module: made once after the login, it owns the program's one report object and
// everything around it: the three data-set slots that report runners bind their rows to, the
// working company's data that every template can show (frxCompany), the functions templates
// call (amounts in words, text replace, payment QR text, diacritics removal), the formatting of
// money and quantity memos, printing, preview and export. Reports run one at a time on the main
// thread.
#include "reports/engine/core/Report.h"

#include <QObject>
#include <QString>

#include <memory>

class QMenu;
class QPrinter;
class TQorConnection;

// The company query of the report module: the working company's ID is appended to it.
extern const QString CompanyInfoSQL;

// Runs a report's query. A failure is never an empty report: the error (passwords masked) is
// logged and raised as qor::Error.
std::unique_ptr<dac::DataSet> OpenReportQuery(TQorConnection &connection, const QString &sql);

// Shows an error of a report run in the program's message box (passwords masked) and logs it.
void ShowReportError(const std::exception &error);

class TRptMod : public QObject
{
    Q_OBJECT
public:
    // Makes the module over the program's connection (DataModuleCreate).
    explicit TRptMod(TQorConnection *connection, QObject *owner = nullptr);
    ~TRptMod() override;

    TQorConnection *Connection() const { return FConnection; }

    rpt::Report rpt;
    rpt::ReportDataSet frxDBDataset;
    rpt::ReportDataSet frxDBDataset1;
    rpt::ReportDataSet frxDBDataset2;
    rpt::ReportDataSet frxDBCompany;    // user name "frxCompany"
    QMenu *mnPrints = nullptr;

    // Reloads the working company's row into frxCompany and its name into the variable COMPANY;
    // raises when the query fails.
    void DoUpdateCompanyInfo();

    // Before-print handler that runners install for one report: memos tagged 1 show money with
    // the currency pattern, memos tagged 2 quantities with the settings' quantity decimals. The
    // money takes AMoneyDecimals when given (a voucher in another currency than the book's).
    void rptFormatMoneyBeforePrint(rpt::ReportObject &Sender, int AMoneyDecimals = -1);

    // Before-print handler of the charts by month: what rptFormatMoneyBeforePrint does, then a
    // chart view is bound to frxDBDataset and made again: 3-D off, one stacked bar series per
    // field after the first (titled with the field's name, marks hidden), a point per row labelled
    // with the first field's whole number.
    void rptJobMonthBeforePrint(rpt::ReportObject &Sender);

    // The report functions of templates (VND, USD, REPLACESTR, GENNAPAS247TEXT, REMOVEMARK);
    // any other name is left unhandled.
    QVariant rptUserFunction(const QString &MethodName, const QVariantList &Params, bool &handled);

    // The printer dialog for the report object: printer and duplex mode are kept on OK.
    bool ShowPrinterSetup();

    // What the actions do with the loaded template; each prepares the report first.
    void ShowPreview(const QString &title = QString());
    // Prints copies copies (0 or less: the report's own count, which is kept afterwards also
    // when printing fails); with showDialog the printer dialog comes first. target, when given,
    // is the printer to print on (a PDF printer in tests).
    void PrintReport(int copies, bool showDialog, QPrinter *target = nullptr);
    void ExportPdf(const QString &path);
    void ExportXlsx(const QString &path);

private:
    void DataModuleCreate();
    // Prints on the printer after its dialog (when asked): the pages the preview holds when
    // prepared, else the report laid out as it prints.
    void PrintOn(QPrinter &printer, bool showDialog, bool prepared);

    TQorConnection *FConnection;
    std::unique_ptr<dac::DataSet> qryCompany;

    // The money and quantity patterns last set on memos, with the decimals they were made for.
    struct FloatFormat
    {
        int Decimals = 0;
        QString Text;
    };
    FloatFormat FMoneyFormat;
    FloatFormat FQuantityFormat;
};

// The program's report module; null before it is made and after it is freed.
extern TRptMod *RptMod;

// The main menu's printer set-up item runs the report module's printer dialog.
void InstallPrinterSetupMenu();
