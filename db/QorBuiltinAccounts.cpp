/*
 * Supplies the fixed accounts and passwords, each value read from the settings file with a
 * built-in default behind it. Every lookup ends in builtinSetting, and every password is handed to
 * qor::Secrets::add before it is returned, so a caller never holds one that is not yet masked.
 */
#include "db/QorBuiltinAccounts.h"

#include "db/QorTypes.h"
#include "platform/core/Secrets.h"
#include "platform/ini/IniFile.h"

namespace {

const QString kSection = QString::fromUtf16(SecuritySection);

QString builtinSetting(const QString &key, const QString &defaultValue)
{
    // Until a settings file name is set, no file is opened and the default applies.
    if (SysInfoFileName.isEmpty())
        return defaultValue;
    return TIniFile(SysInfoFileName).ReadString(kSection, key, defaultValue);
}

// One default serves both keys because each built-in account uses the same text as name and
// password. The keys fall back separately: a file that sets only the user name still gets the
// default password.
TQorAccount builtinAccount(const char *userKey, const char *passwordKey, const QString &defaultValue)
{
    TQorAccount a{builtinSetting(QString::fromLatin1(userKey), defaultValue),
                  builtinSetting(QString::fromLatin1(passwordKey), defaultValue)};
    qor::Secrets::add(a.Password);
    return a;
}

} // namespace

TQorAccount DefaultProgramAccount()
{
    const QString value = QStringLiteral("qv mzt");
    qor::Secrets::add(value);
    return {value, value};
}

TQorAccount ProgramAccount()
{
    return builtinAccount("APPUSER", "APPPASSWORD", DefaultProgramAccount().Password);
}

TQorAccount DefaultAdminAccount()
{
    const QString value = QStringLiteral("kx ropel");
    qor::Secrets::add(value);
    return {value, value};
}

TQorAccount AdminAccount()
{
    return builtinAccount("ADMINUSER", "ADMINPASSWORD", DefaultAdminAccount().Password);
}

QString DefaultArchivePassword()
{
    const QString p = QStringLiteral("9q#Lm]v;Tz4&Rk.w?Hy7[oPd}Ex<3ăÂu>j,");
    qor::Secrets::add(p);
    return p;
}

QString ArchivePassword()
{
    // The default is an argument, so it is fetched and registered as a secret even when the file
    // overrides it.
    const QString p = builtinSetting(QStringLiteral("ARCHIVEPASSWORD"), DefaultArchivePassword());
    qor::Secrets::add(p);
    return p;
}

QString MaintenancePassword()
{
    const QString p = builtinSetting(QStringLiteral("MAINTENANCEPASSWORD"), QStringLiteral("HETHONGQORVEL"));
    qor::Secrets::add(p);
    return p;
}
