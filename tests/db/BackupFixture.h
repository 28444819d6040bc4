#pragma once
// A company database worth backing up (Vietnamese text, BLOBs with quote and backslash bytes,
// NULLs, an ID-0 row, a zero date, a generated column, a MyISAM table, a view over a view, a
// trigger whose body holds semicolons, the structure record) and what the tests of the dump,
// the restore and the database manager share: a private settings file, the messages of the
// database layer, databases made during a test and dropped after it, the checksums of every
// table, and the mariadb client programs run with the administrator's password in a private
// options file.
#include "db/QorDBManager.h"
#include "db/QorDbMessages.h"
#include "db/QorSchema.h"
#include "db/QorTypes.h"
#include "platform/ini/IniFile.h"
#include "support/DatabaseFixture.h"
#include "support/TemplateDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace qortest {

struct ShownMessage
{
    QString text;
    int flags = 0;
    QString title;
};

// Builds the company fixture in the connection's current database.
inline void CreateCompanyFixture(dac::Connection &c, int rows)
{
    c.Execute(QStringLiteral("SET SESSION sql_mode = 'NO_AUTO_VALUE_ON_ZERO'"));
    c.Execute(QStringLiteral(
        "CREATE TABLE tblcompany (ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, NAME VARCHAR(100)) ENGINE=InnoDB;"
        "INSERT INTO tblcompany VALUES (0, 'Công ty gốc'), (1, 'Công ty TNHH Đại Việt');"
        "CREATE TABLE tblinvoiceheader (ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, COMPANY_ID INT NULL,"
        " CODE VARCHAR(20), NOTE TEXT, AMOUNT DECIMAL(30,9), RATE DOUBLE, TRANSDATE DATE, CREATEDTIME DATETIME,"
        " MODIFYTIME TIMESTAMP NULL DEFAULT NULL, PICTURE LONGBLOB, FLAGS BIT(8), KIND ENUM('a','b') NULL,"
        " CONSTRAINT FK_tblinvoiceheader_tblcompany_ID FOREIGN KEY (COMPANY_ID) REFERENCES tblcompany (ID))"
        " ENGINE=InnoDB;"
        "CREATE TABLE tblstockreceive (ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY, NOTE VARCHAR(200)) ENGINE=InnoDB;"
        "CREATE TABLE tblgenerated (ID INT PRIMARY KEY, A INT, B INT AS (A * 2) VIRTUAL) ENGINE=InnoDB;"
        "INSERT INTO tblgenerated (ID, A) VALUES (1, 21);"
        "CREATE TABLE tblempty (ID INT PRIMARY KEY) ENGINE=MyISAM;"));
    c.Execute(QStringLiteral(
                  "INSERT INTO tblinvoiceheader (ID, COMPANY_ID, CODE, NOTE, AMOUNT, RATE, TRANSDATE, CREATEDTIME,"
                  " MODIFYTIME, PICTURE, FLAGS, KIND) "
                  "SELECT seq, IF(seq % 5 = 0, NULL, 1), CONCAT('HD', LPAD(seq, 6, '0')),"
                  " IF(seq % 3 = 0, NULL, CONCAT('Hóa đơn bán hàng số ', seq, ' — \"Đồ dùng\"; it''s \\\\ ok\\n')),"
                  " seq * 1000.123456789, seq / 7,"
                  " IF(seq % 1000 = 0, '0000-00-00', '2026-01-01' + INTERVAL (seq % 365) DAY),"
                  " '2026-01-01 08:00:00' + INTERVAL seq MINUTE, IF(seq % 2 = 0, NULL, '2026-02-03 04:05:06'),"
                  " IF(seq % 4 = 0, NULL, IF(seq % 4 = 1, '', UNHEX(CONCAT('00275C220A0D1A', HEX(seq))))),"
                  " seq % 256, IF(seq % 2 = 0, 'a', NULL) FROM seq_1_to_%1;"
                  "INSERT INTO tblinvoiceheader (ID, CODE) VALUES (0, 'ZERO');")
                  .arg(rows));
    c.Execute(QStringLiteral(
        "CREATE VIEW vw_invoice AS SELECT h.ID, h.CODE, c.NAME FROM tblinvoiceheader h"
        " JOIN tblcompany c ON c.ID = h.COMPANY_ID WHERE h.CODE <> 'x;y';"
        "CREATE VIEW vw_a_count AS SELECT NAME, COUNT(*) AS N FROM vw_invoice GROUP BY NAME;"
        "CREATE TRIGGER trg_stockreceive BEFORE INSERT ON tblstockreceive FOR EACH ROW"
        " BEGIN SET NEW.NOTE = CONCAT(IFNULL(NEW.NOTE, ''), ';ok'); SET @x = 1; END"));
    c.Execute(SchemaScript(QStringLiteral("upgrade/dbinfo.sql")));
    c.Execute(QStringLiteral("SET SESSION sql_mode = 'NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION'"));
}

// CHECKSUM TABLE of every base table of the database, by table name.
inline QMap<QString, QString> TableChecksums(dac::Connection &c, const QString &database)
{
    QMap<QString, QString> sums;
    auto tables = c.Query(QStringLiteral("SHOW FULL TABLES FROM `%1` WHERE Table_type = 'BASE TABLE'").arg(database));
    for (tables->First(); !tables->Eof(); tables->Next()) {
        const QString t = tables->Fields(0).AsString();
        auto sum = c.Query(QStringLiteral("CHECKSUM TABLE `%1`.`%2`").arg(database, t));
        sums.insert(t, sum->Fields(1).AsString());
    }
    return sums;
}

inline QStringList DatabasesLike(dac::Connection &c, const QString &pattern)
{
    QStringList out;
    auto ds = c.Query(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(pattern));
    for (ds->First(); !ds->Eof(); ds->Next())
        out.append(ds->Fields(0).AsString());
    return out;
}

// Runs a mariadb client program as the administrator; its password goes in a private options
// file. Answers the exit code; the output goes to outputFile when given.
inline int RunClient(const QString &program, QStringList arguments, const QString &inputFile = QString(),
                     const QString &outputFile = QString())
{
    QTemporaryDir dir;
    const QString options = dir.filePath(QStringLiteral("client.cnf"));
    {
        QFile f(options);
        f.open(QIODevice::WriteOnly);
        QTextStream(&f) << "[client]\nuser=\"" << Server().adminUser << "\"\npassword=\"" << Server().adminPassword
                        << "\"\nhost=" << Server().host << "\nport=" << Server().port << "\nprotocol=tcp\n";
    }
    arguments.prepend(QStringLiteral("--defaults-extra-file=") + options);
    QProcess p;
    if (!inputFile.isEmpty())
        p.setStandardInputFile(inputFile);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(program, arguments);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The settings file, the messages, the program's connection and the databases of a test.
class BackupFixture : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        previousSettings = SysInfoFileName;
        SysInfoFileName = settingsDir.filePath(QStringLiteral("sysinfo.ini"));
        previousHandler = SetDbMessageHandler([this](const QString &text, int flags, const QString &title) {
            messages.append(ShownMessage{text, flags, title});
            return answers.isEmpty() ? 0 : answers.takeFirst();
        });
        session.Server = Server().host;
        session.Port = Server().port;
        session.ProgramFolder = settingsDir.path();
        session.ApplicationTitle = QStringLiteral("Qorvelmar");
        OpenProgramConnection(DatabaseName());
    }

    void TearDown() override
    {
        SetDbMessageHandler(previousHandler);
        SysInfoFileName = previousSettings;
        for (const QString &db : madeDatabases)
            DropProgramDatabase(db);
    }

    void OpenProgramConnection(const QString &database)
    {
        cnn.Close();
        SetConnectParams(cnn, AppParams(database));
        cnn.Open();
        session.Database = database;
    }

    // A database name for this test, dropped after it.
    QString NewDatabaseName(const QString &tag)
    {
        const QString name = QStringLiteral("qt_h9_%1_%2").arg(tag).arg(QCoreApplication::applicationPid());
        Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
        madeDatabases.append(name);
        return name;
    }

    // A company database of its own with that many invoice rows, dropped after the test.
    QString NewCompanyDatabase(const QString &tag, int rows)
    {
        const QString name = NewDatabaseName(tag);
        Exec(QStringLiteral("CREATE DATABASE `%1`").arg(name));
        dac::Connection c;
        c.Open(AdminParams(name));
        CreateCompanyFixture(c, rows);
        return name;
    }

    QString MessageTexts() const
    {
        QStringList texts;
        for (const ShownMessage &m : messages)
            texts.append(m.text);
        return texts.join(QStringLiteral("\n---\n"));
    }

    QString Setting(const char *section, const char *key) const
    {
        return TIniFile(SysInfoFileName).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString());
    }

    QTemporaryDir settingsDir;
    QString previousSettings;
    TQorMessageHandler previousHandler;
    QList<ShownMessage> messages;
    QList<int> answers;
    TQorConnection cnn;
    TQorDBManagerSession session;
    QStringList madeDatabases;
};

} // namespace qortest
