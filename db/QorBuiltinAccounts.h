#pragma once
// The fixed database accounts, the backup archive password and the maintenance password. They are settings of the
// settings file (section SECURITY), whose defaults are the values every installation starts with,
// so a site can change them without a new program. Each password read here is registered as a
// secret, so it is masked ("***") in every text the program shows or logs.
#include <QString>

struct TQorAccount
{
    QString UserName;
    QString Password;
};

inline constexpr const char16_t *SecuritySection = u"SECURITY";

// The program's own account, for all ordinary work (keys APPUSER, APPPASSWORD).
TQorAccount ProgramAccount();
// The values every installation starts with when the settings name no program account.
TQorAccount DefaultProgramAccount();
// The administrator account, for creating, restoring, granting and dropping databases (keys
// ADMINUSER, ADMINPASSWORD).
TQorAccount AdminAccount();
// The values every installation starts with when the settings name no administrator account.
TQorAccount DefaultAdminAccount();
// The password of backup archives (key ARCHIVEPASSWORD).
QString ArchivePassword();
// The password every older backup was made with; opening a backup falls back to it.
QString DefaultArchivePassword();
// The password that guards the maintenance commands of the company card (key MAINTENANCEPASSWORD).
QString MaintenancePassword();
