/*
 * Fills a report record from the database and turns it into the variables of a template.
 * LoadReportInfo reads title, template path and signatures into the record; SetReportVariables
 * then hands them, with the captions of the filters, to the module's report and finishes with the
 * header lines. A variable is set in two ways: SetVariable takes an expression, so texts go in as
 * quoted literals, while SetVariableValue takes the text itself. Queries run through
 * OpenReportQuery, which throws on failure, so an error can leave the record or the report partly
 * filled.
 */
#include "reports/engine/QorReportInfo.h"

#include "controls/QorDatePeriods.h"
#include "db/QorDatabase.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ReportExpression.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"

#include <memory>

namespace {

// SetVariable evaluates what it is given, so plain text has to become a literal first; unquoted, a
// title such as A+B would be read as an addition.
QString Quoted(const QString &text)
{
    return rpt::TextLiteral(text);
}

// The quotes belong to the value: it is an expression ready for SetVariable, and putting it
// through Quoted would print them.
const QString AllText = QStringLiteral("'<<TẤT CẢ>>'");

// The names decide, not IsCheckAll: with ListNames empty the all-text is used even when everything
// is ticked, and the filter's own TextDisplay appears only when names are present too.
QString NamesOrAll(const TQorCardDetails &details)
{
    return details.ListNames.isEmpty() ? AllText : Quoted(GetCardDetailsCaption(details, QString()));
}

// A kind without a caption of its own leaves the switch and gets the general word at the end.
QString ObjectTypeCaption(TQorCardType type)
{
    switch (CardTypeToObjectType(type)) {
    case otCustomer:
        return QStringLiteral("Khách hàng");
    case otSupplier:
        return QStringLiteral("Nhà cung cấp");
    case otEmployee:
    case otPersonal:
        return QStringLiteral("Nhân viên");
    case otCompany:
        return QStringLiteral("Công ty");
    case otUnknown:
        break;
    }
    return QStringLiteral("Đối tượng");
}

// Reads the current row, so the caller tests Eof first.
QString Text(dac::DataSet &query, const char *field)
{
    return query.FieldByName(QLatin1String(field)).AsString();
}

// All four variables are set on each path, to empty text where there is nothing to show, so that
// lines of the report printed before do not stay in the shared report object.
void SetHeaderLines(TRptMod &module, const TQorReportVars &AVars)
{
    rpt::Report &report = module.rpt;
    const QString names[] = {QStringLiteral("HDRIGHT1"), QStringLiteral("HDRIGHT2"), QStringLiteral("HDRIGHT3"),
                             QStringLiteral("HDRIGHT4")};
    // The lines are the user's text, set as values: a quote or a "+" in them is printed, never
    // evaluated as an expression.
    if (AVars.HideInfo || !module.Connection()) {
        for (const QString &name : names)
            report.SetVariableValue(name, QString());
        return;
    }
    // A voucher, known by a transaction type and a card ID that are both above 0, finds its header
    // by type; anything else goes by command number. TransTypeID 5 with card ID 0 therefore uses
    // the command. The INACTIVE test also drops rows whose header row is missing, since NULL <> 1
    // is not true in SQL.
    const QString sql = AVars.TransTypeID > 0 && AVars.CardDetails.ID > 0
        ? QStringLiteral("SELECT * FROM tblreportinvoice rv LEFT JOIN tblreportinfo ri on rv.REPORTINFO_ID= ri.ID "
                         "WHERE rv.TRANSTYPE_ID= %1 AND ri.INACTIVE<>1;")
              .arg(AVars.TransTypeID)
        : QStringLiteral("SELECT * FROM tblpanel rv LEFT JOIN tblreportinfo ri on rv.REPORTINFO_ID= ri.ID "
                         "WHERE rv.COMMAND_ID= %1 AND ri.INACTIVE<>1;")
              .arg(AVars.CardDetails.CommandInfo.COMMAND_ID);
    std::unique_ptr<dac::DataSet> rows = OpenReportQuery(*module.Connection(), sql);
    rows->First();
    for (int i = 0; i < 4; ++i) {
        // When several rows match, the first supplies the lines: RIGHT1 goes to HDRIGHT1, up to
        // RIGHT4 to HDRIGHT4.
        const QString value = rows->Eof() ? QString()
                                          : rows->FieldByName(QStringLiteral("RIGHT%1").arg(i + 1)).AsString();
        report.SetVariableValue(names[i], value);
    }
}

} // namespace

QString GetReportFilePath(const QString &APath)
{
    QString path = APath;
    const bool absolute = path.contains(QStringLiteral(":\\")) || path.startsWith(u'/');
    if (!absolute && !path.isEmpty())
        path = SessionInfo[ProgramFolder].toString() + path;
    path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return path;
}

QString GetRelativeReportPath(const QString &APath)
{
    const QString folder = SessionInfo[ProgramFolder].toString();
    // Without a known folder there is nothing to cut off, and the path is stored as given.
    if (folder.isEmpty())
        return APath;
    QString path = APath;
    return path.remove(folder, Qt::CaseSensitive);
}

bool LoadReportInfo(TQorConnection &AConnection, TQorReportVars &AVars)
{
    // Leaves before any query, with the record untouched.
    if (AVars.ID <= 0)
        return false;
    std::unique_ptr<dac::DataSet> variant = OpenReportQuery(AConnection, QStringLiteral("SELECT * FROM tblreport WHERE ID = %1").arg(AVars.ID));
    variant->First();
    // A missing variant row is no failure: the title, file and header number the caller put in
    // stay, and the result is still true.
    if (!variant->Eof()) {
        AVars.Title = Text(*variant, "TITLE");
        AVars.ReportFile = Text(*variant, "FILE");
        AVars.REPORTINFO_ID = variant->FieldByName(QStringLiteral("REPORTINFO_ID")).AsInteger();
    }
    // Stands outside the row test so that a template path supplied by the caller is completed too;
    // an absolute path gets no folder added again.
    AVars.ReportFile = GetReportFilePath(AVars.ReportFile);
    // One row, ID 1, serves all reports. If it is absent, the record keeps its own HideInfo and
    // signatures.
    std::unique_ptr<dac::DataSet> options = OpenReportQuery(AConnection, QStringLiteral("SELECT * from tblreportoptions WHERE ID = 1"));
    options->First();
    if (!options->Eof()) {
        AVars.HideInfo = options->FieldByName(QStringLiteral("HIDEINFO")).AsInteger() == 1;
        // Pairs a column with the record member it fills, so a further signature needs just one
        // more entry.
        const std::pair<const char *, QString TQorReportVars::*> fields[] = {
            {"ACCOUTAN", &TQorReportVars::ACCOUTAN},         {"CHIEFACC", &TQorReportVars::CHIEFACC},
            {"DIRECTOR", &TQorReportVars::DIRECTOR},         {"SHIPPER", &TQorReportVars::SHIPPER},
            {"STOREKEEPER", &TQorReportVars::STOREKEEPER},   {"TREASURER", &TQorReportVars::TREASURER},
            {"ACCOUTANNAME", &TQorReportVars::ACCOUTANNAME}, {"CHIEFACCNAME", &TQorReportVars::CHIEFACCNAME},
            {"DIRECTORNAME", &TQorReportVars::DIRECTORNAME}, {"SHIPPERNAME", &TQorReportVars::SHIPPERNAME},
            {"STOREKEEPERNAME", &TQorReportVars::STOREKEEPERNAME}, {"TREASURERNAME", &TQorReportVars::TREASURERNAME},
            {"SIG", &TQorReportVars::SIG},                   {"SIGMASK", &TQorReportVars::SIGMASK},
        };
        for (const auto &[name, member] : fields)
            AVars.*member = Text(*options, name);
    }
    return true;
}

// AText counts only when everything is ticked, where it replaces TextDisplay; otherwise the chosen
// names come back, possibly empty.
QString GetCardDetailsCaption(const TQorCardDetails &ACardDetails, const QString &AText)
{
    if (ACardDetails.IsCheckAll)
        return AText.isEmpty() ? ACardDetails.TextDisplay : AText;
    return ACardDetails.ListNames;
}

void SetReportVariables(TRptMod &AModule, const TQorReportVars &AVars)
{
    // Throws when the company query fails, before the variables below are touched.
    AModule.DoUpdateCompanyInfo();
    rpt::Report &r = AModule.rpt;
    if (!AVars.Title.isEmpty())
        r.SetVariable(QStringLiteral("TITLE1"), Quoted(AVars.Title));
    r.SetVariable(QStringLiteral("TITLE2"), Quoted(GetPeriodText(true, AVars.Date1, AVars.Date2)));
    r.SetVariable(QStringLiteral("OBJECTNAMES"), NamesOrAll(AVars.Objects));
    r.SetVariable(QStringLiteral("EMPLOYEES"), NamesOrAll(AVars.S_P_PERSON_ID));
    r.SetVariable(QStringLiteral("DEPATMENT"), NamesOrAll(AVars.Dep));
    r.SetVariable(QStringLiteral("USER"), NamesOrAll(AVars.EMPLOYEE_ID));
    r.SetVariable(QStringLiteral("VEHICLE"), NamesOrAll(AVars.Vehicle));
    r.SetVariable(QStringLiteral("LOCATION"), NamesOrAll(AVars.LOCATION_ID));
    r.SetVariable(QStringLiteral("CONTRACT"), NamesOrAll(AVars.CONTRACT_ID));
    r.SetVariable(QStringLiteral("INVENTORYCAT"), NamesOrAll(AVars.InventoryCat));
    // Unlike OBJECTNAMES, no chosen names gives an empty line here, not the all-text. Names "A, B"
    // of a supplier type print as "Nhà cung cấp: A, B".
    r.SetVariable(QStringLiteral("TITLE3"),
                  AVars.Objects.ListNames.isEmpty()
                      ? QStringLiteral("''")
                      : Quoted(ObjectTypeCaption(AVars.Objects.CardType) + QStringLiteral(": ")
                               + GetCardDetailsCaption(AVars.Objects, QString())));
    r.SetVariable(QStringLiteral("SUB_COMPANY"), NamesOrAll(AVars.Company_ID));
    r.SetVariable(QStringLiteral("SHOP"), NamesOrAll(AVars.Stock));
    r.SetVariable(QStringLiteral("SHIFT"), NamesOrAll(AVars.Shift_ID));
    r.SetVariable(QStringLiteral("STOCK"), AVars.StockName.isEmpty() ? QStringLiteral("'Tại kho: Tất cả'")
                                                                     : Quoted(QStringLiteral("Tại kho: ") + AVars.StockName));
    r.SetVariable(QStringLiteral("STOCK2"), QStringLiteral("''"));
    r.SetVariable(QStringLiteral("STOCKNAME"), Quoted(AVars.StockName));
    r.SetVariable(QStringLiteral("STOCKNAME2"), Quoted(AVars.StockName2));
    r.SetVariable(QStringLiteral("ACCOUNT"), AVars.AccountName.isEmpty()
                                                 ? QStringLiteral("'Tài khoản: Tất cả'")
                                                 : Quoted(QStringLiteral("Tài khoản: ") + AVars.AccountName));
    // The name is built as code, space and bracketed name, so nothing chosen reads " ()" and an
    // isEmpty test would miss it.
    r.SetVariable(QStringLiteral("INVENTORY"), AVars.InventoryName == QLatin1String(" ()")
                                                   ? QStringLiteral("'Mã hàng: Tất cả'")
                                                   : Quoted(QStringLiteral("Mã hàng: ") + AVars.InventoryName));
    // The first letter is U+00D0, as the templates have always shown it.
    r.SetVariable(QStringLiteral("UNIT"), AVars.UnitName.isEmpty() ? QStringLiteral("''")
                                                                   : Quoted(QStringLiteral("\u0110ơn vị tính: ") + AVars.UnitName));
    r.SetVariable(QStringLiteral("CURRENCY"),
                  Quoted(QStringLiteral("\u0110ơn vị tính: ") + SessionInfo[lrCurrencyName].toString()));
    // The standard wording goes in first and is replaced when the options hold another.
    r.SetVariable(QStringLiteral("SIG"), QStringLiteral("'(Ký, họ tên)'"));
    if (!AVars.SIG.isEmpty())
        r.SetVariable(QStringLiteral("SIG"), Quoted(AVars.SIG));
    // An empty text here leaves the report's present value of the variable in place.
    const std::pair<const char *, const QString *> ifSet[] = {
        {"ACCOUTAN", &AVars.ACCOUTAN}, {"CHIEFACC", &AVars.CHIEFACC}, {"DIRECTOR", &AVars.DIRECTOR},
        {"SIGMASK", &AVars.SIGMASK},   {"SHIPPER", &AVars.SHIPPER},
    };
    for (const auto &[name, value] : ifSet)
        if (!value->isEmpty())
            r.SetVariable(QLatin1String(name), Quoted(*value));
    // These are written even when empty, which clears a name left by an earlier report.
    const std::pair<const char *, const QString *> always[] = {
        {"STOREKEEPER", &AVars.STOREKEEPER},         {"TREASURER", &AVars.TREASURER},
        {"ACCOUTANNAME", &AVars.ACCOUTANNAME},       {"CHIEFACCNAME", &AVars.CHIEFACCNAME},
        {"DIRECTORNAME", &AVars.DIRECTORNAME},       {"SHIPPERNAME", &AVars.SHIPPERNAME},
        {"STOREKEEPERNAME", &AVars.STOREKEEPERNAME}, {"TREASURERNAME", &AVars.TREASURERNAME},
    };
    for (const auto &[name, value] : always)
        r.SetVariable(QLatin1String(name), Quoted(*value));
    const QString employee = SessionInfo[lrEmployeeName].toString();
    r.SetVariable(QStringLiteral("EMPLOYEE_LOGIN"), Quoted(employee));
    const QString cashier = SessionInfo[lrCashierName].toString();
    r.SetVariable(QStringLiteral("CASHER"), Quoted(cashier.isEmpty() ? employee : cashier));
    // Runs a query of its own, so an error at this point leaves the variables above already set.
    SetHeaderLines(AModule, AVars);
}
