#pragma once
// The structure record of a company database (table tbldbinfo): which program owns the database
// and the structure version it has reached. The same record describes a backup in its
// information file.
#include "db/QorDatabase.h"

#include <QDateTime>
#include <QString>

struct TQorDBInfo
{
    QString VERSION;        // four one-digit parts joined by "." ("1.1.4.8")
    QString APPCODE;        // the program that owns the database ("1000")
    QString APPVERSION;     // the program version that last wrote the record
    QDateTime DATE;         // date of the database
    QDateTime BACKUPDATE;   // of a backup: when it was made; after an upgrade: the upgrade's date
    QString COMMAPNY;       // company name (the field keeps the program's historic spelling)
    QString USER;
};

// The identity this program checks and writes.
QString QorAppCode();            // "1000"
QString QorAppVersion();         // "2.0.3.036"
QString QorStructureVersion();   // the structure version the program needs, "1.1.5.8"

// Makes tbldbinfo with its one row (version "1.0.0.0" of application "1000") when the table is
// missing. True when the script ran; any error is swallowed and answers false.
bool CreateDBInfoTable(TQorConnection &AConnection);

// Reads the row of the application code. On a database without tbldbinfo that has the voucher
// tables, makes the table first (CreateDBInfoTable) and reads again. With a company ID above 0
// the answer also needs that company, whose name goes into COMMAPNY. Never raises: an error
// ends the reading with the answer reached so far.
bool ReadDBInfo(TQorConnection &AConnection, const QString &AAppCode, int ACompanyID, TQorDBInfo &AInfo);

// Writes VERSION, DATE, APPVERSION and CREATEDDATE (from BACKUPDATE) into the row of the record's
// APPCODE. True; the server's error reaches the caller. The application code argument is not
// read (the record's own code decides the row).
bool WriteDBInfo(TQorConnection &AConnection, const QString &AAppCode, const TQorDBInfo &AInfo);
