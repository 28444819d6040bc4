#include "shell/QorSysSettings.h"

#include "db/QorBuiltinAccounts.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "platform/core/Secrets.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "util/QorFormat.h"

#include <cmath>

int LoginPort = 3306;
int SettingsLanguage = 1;
quint8 ShowCurrencyString = 0;
quint8 CurrencyFormatCopy = 0;

namespace {

const QString kLogin = QStringLiteral("LOGIN");
const QString kFormat = QStringLiteral("FORMAT");

// The first character of the value; the default when the file gives none (a key present but
// empty has no character to use).
QChar firstChar(const TIniFile &ini, const QString &key, QChar defaultChar)
{
    const QString v = ini.ReadString(kFormat, key, QString(defaultChar));
    return v.isEmpty() ? defaultChar : v.at(0);
}

// Every password the settings hold is masked from now on, whoever reads it later.
void registerSecrets(const TIniFile &ini)
{
    qor::Secrets::add(ini.ReadString(kLogin, QStringLiteral("PWD"), QString()));
    qor::Secrets::add(ini.ReadString(kLogin, QStringLiteral("PASSWORDROOT"), QString()));
    ProgramAccount();
    AdminAccount();
    ArchivePassword();
}

} // namespace

void ReadSysSettings()
{
    const TIniFile ini = SysInfoIni();
    registerSecrets(ini);
    TQorFormatSettings &fs = FormatSettings();

    LoginPort = ini.ReadInteger(kLogin, QStringLiteral("PORT"), LoginPort);
    SessionInfo[lrRootUser] = ini.ReadString(kLogin, QStringLiteral("USERROOT"), QStringLiteral("root"));
    SessionInfo[lrRootPassword] = ini.ReadString(kLogin, QStringLiteral("PASSWORDROOT"), QString());
    CurrentCompanyID = ini.ReadInteger(kLogin, QStringLiteral("COMPANY_ID"), 0);
    SessionInfo[lrCompanyID] = CurrentCompanyID;
    fs.CurrencyString = SessionInfo[lrCurrencyCode].toString();
    fs.ShortDateFormat = ini.ReadString(kFormat, QStringLiteral("SHORTDATEFORMAT"), QStringLiteral("dd/MM/yyyy"));
    fs.ThousandSeparator = firstChar(ini, QStringLiteral("THOUSANDSEPARATOR"), u',');
    fs.DecimalSeparator = firstChar(ini, QStringLiteral("DECIMALSEPARATOR"), u'.');
    ShowCurrencyString = quint8(ini.ReadInteger(kFormat, QStringLiteral("SHOWCURRENCYSTRING"), 0));
    fs.CurrencyFormat = ini.ReadInteger(kFormat, QStringLiteral("CURRENCYFORMAT"), 1);
    fs.NegCurrFormat = ini.ReadInteger(kFormat, QStringLiteral("NEGCURRFORMAT"), 4);
    QuantityDecimals = ini.ReadInteger(kFormat, QStringLiteral("QUANTITYDECIMALS"), QuantityDecimals);
    SettingsLanguage = ini.ReadInteger(kFormat, QStringLiteral("LANGUAGE"), SettingsLanguage);
    // The company currency's decimals; none (0) before a company is loaded.
    fs.CurrencyDecimals = int(std::lround(SessionInfo[lrCurrencyDecimals].toDouble()));
    if (ShowCurrencyString == 0)
        fs.CurrencyString.clear();
    SessionInfo[lrNumToWordsLang] = quint8(SettingsLanguage == 1 ? 1 : 0);
    CurrencyFormatCopy = quint8(fs.CurrencyFormat);
    SessionInfo[lrSelectAllNull] = ini.ReadInteger(QStringLiteral("FILTER"), QStringLiteral("SELECTALLNULL"), 0) != 0;
    TimeDelayForKey = ini.ReadInteger(QStringLiteral("SYSTEM"), QStringLiteral("TIMEDELAYFORKEY"), 800);
}
