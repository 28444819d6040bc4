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

// Writes the file: directly when its folder can be written, else through pkexec install (as
// root). Whether it holds the text afterwards.
bool WriteServerSettingsDropIn(const QString &path, svc::CommandRunner &runner);
