#pragma once
// Who this program is: the identity values other parts quote (title, names, version, the
// application code a company database must carry, the structure version the program needs),
// the cloud folder, and the build switches of this edition.
#include <QString>

struct TQorAppIdentity
{
    QString AppTitle;            // the application's title: task bar, default message-box title
    QString AppShortName;        // names the per-user settings folder
    QString AppFullName;         // main window caption and logo, login messages
    QString AppVersion;          // main window caption
    QString AppDBCode;           // APPCODE of tbldbinfo in a company database of this program
    QString DBStructureVersion;  // the database structure this program expects
    QString HelpPage;            // the file name of the help page that ships with the program
};

// The identity; filled once, never written.
const TQorAppIdentity &AppIdentity();

// The identity as lines of text, for "--version".
QString AppIdentityText();

// Gives the application object the identity: its title becomes AppTitle. Needs the application
// object.
void ApplyAppIdentity();

// The user's roaming application data followed by "/QorCLOUD/web2"; empty until
// PrepareCloudFolder has run.
extern QString CloudFolder;

// Sets CloudFolder under the given roaming folder (the user's roaming application data when
// empty) and creates it with its parents when missing. A folder that cannot be made is ignored:
// nothing at start-up depends on it.
void PrepareCloudFolder(const QString &ARoamingFolder = QString());

// This edition requires a stock on cash receipts and sale payments.
constexpr bool IsStockRequired() { return true; }
