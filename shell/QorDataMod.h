#pragma once
// The data module: made once at start, it owns the program's one database connection `cnn`,
// which every form, report and service uses, for the life of the program. Making it reads the
// settings file; freeing it closes the connection.
//
// It also keeps the ODBC connection text of the same database for the forms that reach it
// through ODBC. The text holds the password: it is handed to those forms and never shown or
// logged.
#include "db/QorDatabase.h"

#include <QObject>
#include <QString>

namespace ado {
class Connection;
}

class TDataMod : public QObject
{
    Q_OBJECT
public:
    explicit TDataMod(QObject *owner = nullptr);
    ~TDataMod() override;

    // The program's connection (character set utf8, TCP to the named host, reconnected when the
    // server drops it outside a transaction); closed until the login connects it.
    TQorConnection *const cnn;

    // (Re)connects cnn to the server, and to the database when one is named (an empty name
    // connects to the server alone), and prepares the ODBC text. APort is decimal text; a text
    // that is not a number raises qor::Error. Answers whether cnn is connected. Errors of the
    // connection (dac::DbError) reach the caller. The password becomes a known secret first, so
    // no error text carries it.
    bool Open(const QString &AHost, const QString &APort, const QString &AUserName, const QString &APassword,
              const QString &ADatabase);
    // The same, answering false instead of raising: errCode is the socket error of an unreachable
    // server (10061 refused, 10060 timed out, 11004 unknown host; 0 for other errors), errString
    // the error's text (with every known password as "***").
    bool Open(const QString &AHost, const QString &APort, const QString &AUserName, const QString &APassword,
              const QString &ADatabase, int &errCode, QString &errString);

    // ODBC text of the connection: the host, database, user and password of the last Open, with
    // the port in use (LoginPort). For the forms that use ODBC only; never to be shown or logged.
    const QString &ADOConnectionString() const { return FADOConnectionString; }

    // Opens a spreadsheet workbook on AConnection, so that its sheets answer SQL: closes the
    // connection, answers false when the file does not exist, else opens it with the workbook
    // connection text of the settings ("%s" for the file), or the text for the file's extension
    // when the settings hold none; when that fails, once more as a current Excel workbook. Answers
    // whether the connection is open; an error of the second try reaches the caller. A long read
    // can be stopped by the user (TQorWorkbookOpenRun): the stop reaches the caller at once,
    // without a second try.
    static bool OpenExcelDB(ado::Connection &AConnection, const QString &AFileName);

private:
    void DataModuleCreate();
    void DataModuleDestroy();

    QString FADOConnectionString;
};

// The data module of the program; null before it is made and after it is freed.
extern TDataMod *DataMod;

// Makes the data module (which reads the settings file) and sets DataMod.
TDataMod *CreateDataMod();
// Frees the data module, closing its connection, and clears DataMod; nothing when there is none.
void FreeDataMod();

// The ODBC connection text for the MySQL ODBC driver. A value holding ";", "{" or "}" or
// blanks at either end is written in braces (a "}" doubled), so that no value can add
// attributes of its own.
QString BuildOdbcConnectionString(const QString &AHost, int APort, const QString &ADatabase,
                                  const QString &AUserName, const QString &APassword);
