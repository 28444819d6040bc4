#pragma once
// The server settings the client relies on (table names in lower case, the character set, the
// packet size, old-style timestamps). When the server runs with others, they are written to a
// settings file of the program's own in the server's drop-in folder, which the server reads
// after the distribution's files; those files are never edited. They take effect when the
// server restarts.
#include "platform/dac/Connection.h"
#include "platform/service/CommandRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TServerSetting
{
    QString Option;     // as the settings file writes it
    QString Variable;   // the server variable that shows it
    QString Value;      // what the variable reads when the setting holds
};

QList<TServerSetting> RequiredServerSettings();

// The settings whose variables read otherwise; each value is compared without regard to case.
QList<TServerSetting> MismatchedServerSettings(dac::Connection &server);

// The drop-in file's text: a [mysqld] section with every required setting.
QString ServerSettingsDropInText();

// The folders the server reads its settings files from (Debian's and Red Hat's).
QStringList ServerConfigFolders();

// Refuses, with a qor::Error that names the path, a drop-in file that is not a .cnf file right
// inside one of the folders, one written with "." or "..", and one that is or goes through a
// symbolic link. Parts that do not exist yet are not looked at.
void CheckDropInPath(const QString &path, const QStringList &configFolders);

// Writes the file after CheckDropInPath (which may raise): directly when its folder can be
// written (a new file beside it renamed over it, never through a link), else through pkexec
// install (as root). Whether it holds the text afterwards.
bool WriteServerSettingsDropIn(const QString &path, svc::CommandRunner &runner,
                               const QStringList &configFolders = ServerConfigFolders());
