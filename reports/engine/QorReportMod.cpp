/*
 * Takes reports from query to screen, paper or file through one shared report object. The
 * constructor registers the data-set slots and template functions and loads the company row;
 * runners then bind rows, and the preview, print and export methods produce the output. Preview
 * lays the pages out first and prints those same pages, while direct printing lays them out as it
 * prints. The report's print settings are the shared state: the set-up dialog writes them and each
 * print reads them. Failed queries throw, and code called from the preview's print button shows
 * the error itself.
 */
#include "reports/engine/QorReportMod.h"

#include "controls/QorMsgBox.h"
#include "controls/QorStripDiacritics.h"
#include "db/QorCostItems.h"
#include "db/QorDatabase.h"
#include "platform/core/QorError.h"
#include "platform/core/Secrets.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/core/ReportFunctions.h"
#include "reports/engine/core/ReportPainter.h"
#include "reports/engine/core/ReportPreview.h"
#include "reports/engine/filters/ReportXlsxExport.h"
#include "reports/engine/qrcode/QorNapasPayload.h"
#include "reports/engine/vouchers/QorAmountWords.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"
#include "util/QorFormat.h"
#include "util/QorMoneyFormat.h"
#include "util/QorMsgBox.h"

#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

// The constructor does not set this pointer; the destructor clears it when it refers to the module
// being freed. Users of it test for null first.
TRptMod *RptMod = nullptr;

// Ends in "c1.ID=", so the number has to follow directly. c1 is the working company and c2 its
// parent. The left joins keep the company's row when it has no parent, province or bank account.
// The currency is that of the bank account, and the CURRENCY_COUNTRY fields come from the bank's
// country.
const QString CompanyInfoSQL = QStringLiteral(
    "SELECT c1.NAME\r\n"
    "     , c1.CODE\r\n"
    "     , c2.NAME AS PARENTCOMPANYNAME\r\n"
    "     , c2.ADDRESS AS PARENTCOMPANYADDRESS\r\n"
    "     , c1.NAME_TRADE\r\n"
    "     , c1.TAXCODE\r\n"
    "     , c1.ADDRESS\r\n"
    "     , c1.TEL1\r\n"
    "     , c1.TEL2\r\n"
    "     , c1.TEL3\r\n"
    "     , c1.FAX\r\n"
    "     , c1.WEB\r\n"
    "     , c1.EMAIL\r\n"
    "     , tblprovince.NAME AS PROVINCENAME\r\n"
    "     , c1.STATE\r\n"
    "     , c1.PIC\r\n"
    "     , c1.REP_PERSON\r\n"
    "     , c1.TITLE\r\n"
    "     , c1.BRANCH\r\n"
    "     , c1.AMOUNT\r\n"
    "     , c1.NOTE\r\n"
    "     , c1.SLOGAN\r\n"
    "     , cu.CODE AS CURRENCY_CODE\r\n"
    "     , cu.CODENUMBER CURRENCY_CODENUMBER\r\n"
    "     , cu.NAME AS CURRENCY_NAME\r\n"
    "     , cu.NAME2 AS CURRENCY_NAME2\r\n"
    "     , ba.CODE BANK_ACCOUNTCODE\r\n"
    "     , ba.NAME BANK_ACCOUNTNAME\r\n"
    "     , ba.BRANCH BANK_BRANCH\r\n"
    "     , b.CODE BANK_CODE\r\n"
    "     , b.NAME BANK_NAME\r\n"
    "     , b.SHORTNAME BANK_SHORTNAME\r\n"
    "     , b.BIN BANK_BIN\r\n"
    "     , b.SWIFTCODE BANK_SWIFTCODE\r\n"
    "     , ct.CODE CURRENCY_COUNTRY_CODE\r\n"
    "     , ct.NAME CURRENCY_COUNTRY_NAME\r\n"
    "FROM\r\n"
    "  tblcompany c1\r\n"
    "LEFT JOIN tblprovince\r\n"
    "ON c1.PROVINCE_ID = tblprovince.ID LEFT JOIN tblbankaccount ba\r\n"
    "ON c1.BANKACCOUNT_ID = ba.ID LEFT JOIN tblbank b\r\n"
    "ON ba.BANK_ID = b.ID LEFT JOIN tblcountry ct\r\n"
    "ON b.COUNTRY_ID = ct.ID LEFT JOIN tblcurrency cu\r\n"
    "ON ba.CURRENCY_ID = cu.ID  LEFT JOIN tblcompany c2 ON c1.COMPANY_ID = c2.ID  WHERE c1.ID="
    );

namespace {

const QString FunctionCategory = QStringLiteral("Tavrin Functions");

// The text is masked before it reaches the log and passed as an argument, so a percent sign in it
// is not taken for a format code.
void LogReportError(const QString &text)
{
    qWarning("report: %s", qUtf8Printable(qor::Secrets::mask(text)));
}

} // namespace

// Success is judged by whether Execute delivered a query object. The caller owns the returned rows
// and has to keep them alive while a report slot points at them.
std::unique_ptr<dac::DataSet> OpenReportQuery(TQorConnection &connection, const QString &sql)
{
    std::unique_ptr<TQorQuery> query;
    connection.Execute(sql, nullptr, &query);
    if (!query) {
        const QString error = connection.LastError();
        LogReportError(QStringLiteral("query failed: %1").arg(error));
        throw qor::Error(QStringLiteral("Không đọc được dữ liệu của báo cáo: %1").arg(error));
    }
    return query;
}

// Logs before showing, so the entry exists while the box still waits for an answer.
void ShowReportError(const std::exception &error)
{
    const QString text = QString::fromUtf8(error.what());
    LogReportError(text);
    WindowUtils::HookedMsgBox(qor::Secrets::mask(text), 0x10);
}

TRptMod::TRptMod(TQorConnection *connection, QObject *owner) : QObject(owner), FConnection(connection)
{
    DataModuleCreate();
}

TRptMod::~TRptMod()
{
    // The menu is made without a parent, so no other object frees it.
    delete mnPrints;
    // The test keeps the end of a second module from clearing the pointer to the one still in use.
    if (RptMod == this)
        RptMod = nullptr;
}

void TRptMod::DataModuleCreate()
{
    // Templates find their rows by these user names, so a changed name cuts existing templates off
    // from their data.
    frxDBDataset.UserName = QStringLiteral("frxDBDataset");
    frxDBDataset1.UserName = QStringLiteral("frxDBDataset1");
    frxDBDataset2.UserName = QStringLiteral("frxDBDataset2");
    frxDBCompany.UserName = QStringLiteral("frxCompany");
    for (rpt::ReportDataSet *slot : {&frxDBDataset, &frxDBDataset1, &frxDBDataset2, &frxDBCompany})
        rpt.AddDataSet(slot);

    mnPrints = new QMenu();
    for (const QString &caption : {QStringLiteral("Xem in/Print Preview"), QStringLiteral("In/Print"),
                                   QStringLiteral("Sửa mẫu in"), QStringLiteral("Chọn mẫu in - Thiết lập mẫu"),
                                   QStringLiteral("-"), QStringLiteral("In mã vạch")}) {
        // The caption "-" marks a separator; the order of the list is the order of the menu.
        if (caption == u'-')
            mnPrints->addSeparator();
        else
            mnPrints->addAction(caption);
    }

    // The defaults declared here are repeated in rptUserFunction, where an empty unit counts as
    // not given, MUnit2 starts at 1 and Sep at true. Change both places together.
    rpt.AddFunction(QStringLiteral("function VND(Amount: Currency; const Unit1: string = ''; const Unit2: string = "
                                   "''; const MUnit2: Integer = 1; const Sep: Boolean = True): string"),
                    FunctionCategory, QStringLiteral("Đọc số thành chữ Tiếng Việt"));
    rpt.AddFunction(QStringLiteral("function USD(Amount: Currency; const Unit1: string = ''; const Unit2: string = "
                                   "''; const MUnit2: Integer = 1; const Sep: Boolean = True): string"),
                    FunctionCategory, QStringLiteral("Đọc số thành chữ Tiếng Anh"));
    rpt.AddFunction(QStringLiteral("function ReplaceStr(Text: string; FromText: string; ToText: string): string"),
                    FunctionCategory, QStringLiteral("Tìm và thay thế văn bản"));
    rpt.AddFunction(QStringLiteral("function GenNapas247Text(BankShortNameOrBIN: string; BankAccount: string; "
                                   "Amount: Double; Content: string; const UseCardNum: Boolean = False): string"),
                    FunctionCategory,
                    QStringLiteral("Tạo chuỗi mã hóa để tạo QRCode thanh toán Napas247. Tham số BankShortNameOrBIN "
                                   "có thể là tên viết ngắn hoặc mã số BIN."));
    rpt.AddFunction(QStringLiteral("function RemoveMark(Text: string): string"), FunctionCategory,
                    QStringLiteral("Xóa dấu với các ký tự có dấu. Ví dụ Ô -> O"));
    // Calls are told apart by name alone, so a function added above also needs its branch in
    // rptUserFunction.
    rpt.SetUserFunction([this](const QString &name, const QVariantList &args, bool &handled) {
        return rptUserFunction(name, args, handled);
    });

    // A company row that cannot be read leaves frxCompany empty; the error is shown and logged,
    // and the next report reads it again.
    try {
        // Catching here lets the constructor finish, and the module is usable without its company
        // row.
        DoUpdateCompanyInfo();
    } catch (const std::exception &e) {
        ShowReportError(e);
    }
}

void TRptMod::DoUpdateCompanyInfo()
{
    // The company's name follows the working company, also after a change of company. It is a
    // value, printed as the name reads, never evaluated as an expression.
    rpt.SetGlobalVariableValue(QStringLiteral("COMPANY"), SessionInfo[lrCompanyName].toString());
    // The slot lets go of the old rows before they are freed. If the new query then throws,
    // frxCompany is empty and does not point at freed memory.
    frxDBCompany.DataSet = nullptr;
    qryCompany.reset();
    if (!FConnection)
        return;
    // The ID is read from the session at each call, which is how a change of company takes effect.
    qryCompany = OpenReportQuery(*FConnection, CompanyInfoSQL + QString::number(SessionInfo[lrCompanyID].toInt()));
    frxDBCompany.DataSet = qryCompany.get();
}

void TRptMod::rptFormatMoneyBeforePrint(rpt::ReportObject &Sender, int AMoneyDecimals)
{
    // The kind has to be checked before the cast below, which does no check of its own.
    if (Sender.kind() != rpt::ReportObject::Kind::Memo)
        return;
    auto &memo = static_cast<rpt::MemoView &>(Sender);
    // Memos with another tag keep the format the template gave them.
    if (memo.tag != 1 && memo.tag != 2)
        return;
    // The handler runs for every memo of every printed line: the pattern is made again only when
    // the decimals it is made of change.
    const int decimals = memo.tag == 2 ? QuantityDecimals
                                       : (AMoneyDecimals < 0 ? FormatSettings().CurrencyDecimals : AMoneyDecimals);
    FloatFormat &format = memo.tag == 1 ? FMoneyFormat : FQuantityFormat;
    // Money carries the currency symbol when the settings show it; a quantity is no money.
    if (format.Text.isNull() || format.Decimals != decimals)
        format = {decimals, FloatFormatStr(decimals, memo.tag == 1)};
    // The pattern works on numeric formatting, so the kind is set as well, whatever the template
    // chose.
    memo.formatKind = rpt::MemoView::FormatKind::Numeric;
    if (!rpt::SameText(memo.formatString, format.Text))   // set again, the same text is taken and let go
        memo.formatString = format.Text;
}

// Works out one template function. Arguments may be missing or of another type than declared: a
// missing text reads as empty, and unsuitable optional values of the amount functions are passed
// over in favour of their defaults.
QVariant TRptMod::rptUserFunction(const QString &MethodName, const QVariantList &Params, bool &handled)
{
    // Upper case makes the lookup independent of how the template spells the name.
    const QString name = MethodName.toUpper();
    const qsizetype n = Params.size();
    auto text = [&](qsizetype i) { return i < n ? Params[i].toString() : QString(); };
    // Assumed true for the branches below and taken back at the end when no name matched.
    handled = true;
    // Rounding takes 1234.56789 to 12345678.9, then 12345679, and so to 1234.5679. Without an
    // argument the amount is 0.
    if (name == QLatin1String("VND") || name == QLatin1String("USD")) {
        // The amount is a currency: four decimals.
        const double amount = n > 0 ? std::round(rpt::ToNumber(Params[0]) * 10000.0) / 10000.0 : 0.0;
        // The units start as the session's currency names and give way only to a text that is not
        // empty, so a template can pass '' to reach a later argument.
        QString unit1 = SessionInfo[lrCurrencyName].toString();
        QString unit2 = SessionInfo[lrCurrencyName2].toString();
        int mUnit2 = 1;
        bool sep = true;
        if (n > 1 && Params[1].typeId() == QMetaType::QString && !Params[1].toString().isEmpty())
            unit1 = Params[1].toString();
        if (n > 2 && Params[2].typeId() == QMetaType::QString && !Params[2].toString().isEmpty())
            unit2 = Params[2].toString();
        // Texts and truth values are refused here, which leaves 1 in force. A fraction is cut, not
        // rounded: 100.9 becomes 100.
        if (n > 3 && Params[3].typeId() != QMetaType::QString && Params[3].typeId() != QMetaType::Bool
            && rpt::IsNumeric(Params[3]) && !Params[3].isNull())
            mUnit2 = int(rpt::ToNumber(Params[3]));
        if (n > 4 && Params[4].typeId() == QMetaType::Bool)
            sep = Params[4].toBool();
        return name == QLatin1String("VND") ? VND(amount, 3, unit1, unit2, mUnit2, sep)
                                            : USD(amount, unit1, unit2, mUnit2, sep);
    }
    // The search respects letter case; without a third argument the matches are removed.
    if (name == QLatin1String("REPLACESTR"))
        return text(0).replace(text(1), text(2), Qt::CaseSensitive);
    if (name == QLatin1String("GENNAPAS247TEXT")) {
        TQorNapas247Input input;
        input.BankShortName = text(0);
        input.AccountCode = text(1);
        // Optional arguments are copied only when given, so the input keeps its own defaults for
        // the rest.
        if (n > 2)
            input.Amount = rpt::ToNumber(Params[2]);
        if (n > 3)
            input.Content = text(3);
        if (n > 4)
            input.IsCardNumber = Params[4].toBool();
        return GenNapas247Text(input);
    }
    if (name == QLatin1String("REMOVEMARK"))
        return StripDiacritics(text(0));
    handled = false;
    return {};
}

bool TRptMod::ShowPrinterSetup()
{
    rpt::PrintOptions &options = rpt.PrintSettings();
    // A temporary printer carries the stored settings into the dialog and the answers back. On
    // cancel it is dropped and the settings stay as they were.
    QPrinter printer;
    if (!options.PrinterName.isEmpty())
        printer.setPrinterName(options.PrinterName);
    printer.setDuplex(QPrinter::DuplexMode(options.Duplex));
    QPrintDialog dialog(&printer);
    if (ui::runModal(dialog) != QDialog::Accepted)
        return false;
    options.Duplex = int(printer.duplex());
    options.PrinterName = printer.printerName();
    return true;
}

void InstallPrinterSetupMenu()
{
    SetMainMenuHandler(QStringLiteral("mnPrinterSetup"), [](TfrmMain &) {
        // The pointer is read at the click, not when the handler is installed, so the item may be
        // installed before the module exists and does nothing while there is none.
        if (RptMod)
            RptMod->ShowPrinterSetup();
    });
}

void TRptMod::ShowPreview(const QString &title)
{
    // The preview and its print button both use these pages. An error in the layout goes to the
    // caller before a window opens.
    rpt.PrepareReport();
    rpt::ReportPreview preview(rpt, title);
    // The handler refers to the local preview, which holds because runModal returns only after the
    // window is closed.
    preview.OnPrint = [this, &preview] {
        // Without the printer the pages can still go into a PDF file, if the user wants one.
        const QString missing = rpt::MissingPrinterText(rpt.PrintSettings().PrinterName);
        if (!missing.isEmpty()) {
            if (MsgBox(missing + QStringLiteral("\r\nBạn có muốn xuất báo cáo ra tệp PDF không?"),
                       win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES)
                preview.AskExportPdf();
            // Ends the print request whether the PDF offer was accepted or not.
            return;
        }
        // The button is pressed inside Qt's event loop, which exceptions must not cross, so errors
        // end here.
        try {
            QPrinter printer;
            PrintOn(printer, true, true);
        } catch (const std::exception &e) {
            ShowReportError(e);
        }
    };
    ui::runModal(preview);
}

void TRptMod::PrintReport(int copies, bool showDialog, QPrinter *target)
{
    rpt::PrintOptions &options = rpt.PrintSettings();
    options.ShowDialog = showDialog;
    // With a template count of 2, a call for 5 copies prints 5 and puts 2 back; a call for 0
    // prints 2.
    const int savedCopies = options.Copies;
    // The template's own count comes back whatever happens to this print.
    struct RestoreCopies
    {
        rpt::PrintOptions &options;
        int copies;
        ~RestoreCopies() { options.Copies = copies; }
    } restore{options, savedCopies};
    if (copies > 0)
        options.Copies = copies;
    // The report is laid out only once the print dialog is answered (into a PDF file, page by page
    // as it is written).
    if (target) {
        PrintOn(*target, showDialog, false);
    } else {
        QPrinter printer;
        PrintOn(printer, showDialog, false);
    }
}

void TRptMod::PrintOn(QPrinter &printer, bool showDialog, bool prepared)
{
    rpt::PrintOptions &options = rpt.PrintSettings();
    // A printer that writes no file is a real one (Qt falls back to a PDF printer without a file
    // when the machine has none): it has to be there.
    if (printer.outputFileName().isEmpty())
        if (const QString missing = rpt::MissingPrinterText(options.PrinterName); !missing.isEmpty())
            throw qor::Error(missing);
    // A printer that writes PDF keeps its own set-up; the stored name and duplex mode are meant
    // for a real device.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        if (!options.PrinterName.isEmpty())
            printer.setPrinterName(options.PrinterName);
        printer.setDuplex(QPrinter::DuplexMode(options.Duplex));
    }
    // A stored count of 0 or less still prints one copy.
    printer.setCopyCount(qMax(1, options.Copies));
    // The dialog changes this printer object alone, so its choices hold for one print and are not
    // written to the stored settings. Cancelling returns without an error, and the caller is not
    // told.
    if (showDialog) {
        QPrintDialog dialog(&printer);
        if (ui::runModal(dialog) != QDialog::Accepted)
            return;
    }
    // The copy count is read after the dialog so that the user's number counts. The prepared
    // branch needs an earlier PrepareReport, as ShowPreview makes.
    if (prepared)
        rpt::PrintPages(rpt.Prepared(), printer, printer.copyCount());
    else
        rpt::PrintReport(rpt, printer, printer.copyCount());
}

// Hands over the report itself, not prepared pages, so there is no PrepareReport call here.
void TRptMod::ExportPdf(const QString &path)
{
    rpt::ExportPdf(rpt, path);
}

void TRptMod::ExportXlsx(const QString &path)
{
    // Has to come first, since the export reads the prepared pages.
    rpt.PrepareReport();
    rpt::ExportXlsx(rpt.Prepared(), path);
}
