/*
 * Gives each suite one company database and program folder, and each test a fresh report module
 * under a known session. The base fixture starts first because the connection is opened with its
 * Params(), and teardown runs the other way round. SetUp saves the session, quantity decimals and
 * number formats before overwriting them, and TearDown puts them back. PrintedText sends a report
 * through RunReport to a PDF and reads its text.
 */
#include "ReportDatabase.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorTypes.h"
#include "util/QorFormat.h"

#include "reports/engine/QorReportDispatcher.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>

namespace qortest {

std::unique_ptr<TQorConnection> ReportDatabase::s_cnn;
std::unique_ptr<QTemporaryDir> ReportDatabase::s_programFolder;

void ReportDatabase::SetUpTestSuite()
{
    DatabaseFixture::SetUpTestSuite();
    s_cnn = OpenQorConnection(Params());
    BuildCompanyTemplate(*s_cnn);
    s_programFolder = std::make_unique<QTemporaryDir>();
    // A link, so the templates are read in place and not copied.
    QFile::link(QStringLiteral(QOR_REPORT_TEMPLATES), s_programFolder->filePath(QStringLiteral("reports")));
}

void ReportDatabase::TearDownTestSuite()
{
    s_cnn.reset();
    s_programFolder.reset();
    DatabaseFixture::TearDownTestSuite();
}

void ReportDatabase::SetUp()
{
    m_savedSession = SessionInfo;
    m_savedQuantityDecimals = QuantityDecimals;
    m_savedFormats = FormatSettings();
    // Numbers shown the Vietnamese way: ',' for decimals, '.' for thousands, no currency sign.
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    FormatSettings().CurrencyString.clear();
    SessionInfo[lrCompanyID] = 1;
    SessionInfo[lrCompanyName] = QStringLiteral("Công ty của bạn");
    SessionInfo[lrCurrencyName] = QStringLiteral("đồng");
    SessionInfo[lrCurrencyDecimals] = 0;
    SessionInfo[lrPeriodID] = 1;
    SessionInfo[lrPeriodStart] = QDate(2025, 1, 1);
    SessionInfo[lrPeriodEnd] = QDate(2025, 12, 31);
    SessionInfo[lrAllowUnitCalc] = true;
    SessionInfo[lrPetrol] = false;
    SessionInfo[lrEmployeeName] = QStringLiteral("Nguyễn Văn An");
    // The slash matters: stored paths are appended to this folder directly.
    SessionInfo[ProgramFolder] = s_programFolder->path() + u'/';
    CurrentCompanyID = 1;
    CurrentPeriodID = 1;
    UseTransApproval = false;
    UserDetails.IsAdmin = true;
    QuantityDecimals = 2;
    module = std::make_unique<TRptMod>(s_cnn.get());
    RptMod = module.get();
}

void ReportDatabase::TearDown()
{
    // The module holds a plain pointer to the suite's connection, so it has to go before
    // TearDownTestSuite closes that.
    module.reset();
    RptMod = nullptr;
    SessionInfo = m_savedSession;
    QuantityDecimals = m_savedQuantityDecimals;
    FormatSettings() = m_savedFormats;
    UserDetails = TQorUserDetails();
}

QString ReportDatabase::PrintedText(const TQorReportVars &AVars, const QString &APdf, const QString &AShot)
{
    {
        // The inner block ends the printer's life before the PDF is read, and the target is
        // cleared before the printer goes.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(APdf);
        SetReportPrintTarget(&printer);
        RunReport(nullptr, AVars);
        SetReportPrintTarget(nullptr);
    }
    // A report that printed nothing leaves no file and gives a null string, as does a pdftotext
    // timeout.
    if (!QFile::exists(APdf))
        return QString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), APdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000))
        return QString();
    const QString shots = QStringLiteral("/tmp/shots-grid");
    if (QDir().mkpath(shots))
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                       QStringLiteral("-singlefile"), APdf, shots + u'/' + AShot});
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace qortest
