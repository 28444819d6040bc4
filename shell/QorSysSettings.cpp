/*
 * Loads the settings file into the program's shared state: the global format settings, the login
 * record and a few plain globals. One function takes the separators and the short date format, the
 * other the login, currency, quantity, language, filter and key delay values. Both open the file
 * through SysInfoIni(), so SettingsFilePath must already be filled, which LocateSysInfoFile does.
 * Nothing is written back to the file.
 */
#include "shell/QorSysSettings.h"

#include "db/QorBuiltinAccounts.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "platform/core/Secrets.h"
#include "controls/QorMsgBox.h"
#include "shell/QorFormatMarks.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "util/QorFormat.h"
#include "util/QorMessageTypes.h"

#include <cmath>

// Also the fallback when PORT is missing, so a repeated read keeps the port then in force instead
// of returning to 3306.
int LoginPort = 3306;
int SettingsLanguage = 1;
quint8 ShowCurrencyString = 0;
quint8 CurrencyFormatCopy = 0;

namespace {

const QString kLoginSection = QStringLiteral("LOGIN");
const QString kFormatSection = QStringLiteral("FORMAT");

// Every password the settings hold is masked from now on, whoever reads it later.
void registerSecrets(const TIniFile &ini)
{
    qor::Secrets::add(ini.ReadString(kLoginSection, QStringLiteral("PWD"), QString()));
    qor::Secrets::add(ini.ReadString(kLoginSection, QStringLiteral("PASSWORDROOT"), QString()));
    ProgramAccount();
    AdminAccount();
    ArchivePassword();
}

} // namespace

void ReadStartFormats()
{
    const TIniFile ini = SysInfoIni();
    // The card shows and saves a mark's first character: the run takes the same one.
    const TQorStartFormats start = StartFormatsOf(
        ini.ReadString(kFormatSection, QStringLiteral("DECIMALSEPARATOR"), QStringLiteral(".")).left(1),
        ini.ReadString(kFormatSection, QStringLiteral("THOUSANDSEPARATOR"), QStringLiteral(",")).left(1),
        ini.ReadString(kFormatSection, QStringLiteral("SHORTDATEFORMAT"), QStringLiteral("dd/MM/yyyy")));
    // A reference to the shared settings, so the assignments below take effect at once.
    TQorFormatSettings &fs = FormatSettings();
    fs.DecimalSeparator = start.DecimalSeparator;
    fs.ThousandSeparator = start.ThousandSeparator;
    fs.ShortDateFormat = start.ShortDateFormat;
    // Shown after the marks are set, so the warning appears with the new formats already in force.
    if (!start.Told.isEmpty())
        MsgBox(start.Told, MsgType::kWarning);
}

void ReadSysSettings()
{
    const TIniFile ini = SysInfoIni();
    // Comes before the passwords are copied into the login record, so they are masked by then.
    registerSecrets(ini);
    TQorFormatSettings &fs = FormatSettings();

    LoginPort = ini.ReadInteger(kLoginSection, QStringLiteral("PORT"), LoginPort);
    SessionInfo[lrRootUser] = ini.ReadString(kLoginSection, QStringLiteral("USERROOT"), QStringLiteral("root"));
    SessionInfo[lrRootPassword] = ini.ReadString(kLoginSection, QStringLiteral("PASSWORDROOT"), QString());
    CurrentCompanyID = ini.ReadInteger(kLoginSection, QStringLiteral("COMPANY_ID"), 0);
    SessionInfo[lrCompanyID] = CurrentCompanyID;
    // Copied from the login record at this moment; a currency code that changes there later needs
    // another call. It is emptied again below when SHOWCURRENCYSTRING is 0.
    fs.CurrencyString = SessionInfo[lrCurrencyCode].toString();
    ShowCurrencyString = quint8(ini.ReadInteger(kFormatSection, QStringLiteral("SHOWCURRENCYSTRING"), 0));
    fs.CurrencyFormat = ini.ReadInteger(kFormatSection, QStringLiteral("CURRENCYFORMAT"), 1);
    fs.NegCurrFormat = ini.ReadInteger(kFormatSection, QStringLiteral("NEGCURRFORMAT"), 4);
    QuantityDecimals = ini.ReadInteger(kFormatSection, QStringLiteral("QUANTITYDECIMALS"), QuantityDecimals);
    SettingsLanguage = ini.ReadInteger(kFormatSection, QStringLiteral("LANGUAGE"), SettingsLanguage);
    // The company currency's decimals; none (0) before a company is loaded.
    fs.CurrencyDecimals = int(std::lround(SessionInfo[lrCurrencyDecimals].toDouble()));
    if (ShowCurrencyString == 0)
        fs.CurrencyString.clear();
    // Needs SettingsLanguage read first: language 1 gives 1, any other value, such as 2, gives 0.
    SessionInfo[lrNumToWordsLang] = quint8(SettingsLanguage == 1 ? 1 : 0);
    CurrencyFormatCopy = quint8(fs.CurrencyFormat);
    SessionInfo[lrSelectAllNull] = ini.ReadInteger(QStringLiteral("FILTER"), QStringLiteral("SELECTALLNULL"), 0) != 0;
    TimeDelayForKey = ini.ReadInteger(QStringLiteral("SYSTEM"), QStringLiteral("TIMEDELAYFORKEY"), 800);
}
