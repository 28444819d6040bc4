// Makes the template backup "sysdb.qrd" that a new company database is created from.
//
//   maketemplate --output FILE
//   maketemplate --create-database NAME --from FILE
//
// The second form makes a company database NAME from the template backup FILE, the way the
// database manager creates one, unless a database of that name exists already (then it does
// nothing), and gives its company a working period that holds today's date: the run script gives
// a new installation a database to sign in to and to enter today's vouchers in.
//
// The database server and its administrator account come from the environment, as the env file
// of scripts/db-server gives them (QOR_DB_HOST, QOR_DB_PORT, QOR_ADMIN_USER,
// QOR_ADMIN_PASSWORD); unset values fall back to 127.0.0.1, 3306 and the program's built-in
// administrator account. The template is built in a private database of that server, which is
// dropped again whatever happens.
#include "db/QorBuiltinAccounts.h"
#include "db/QorDBManager.h"
#include "db/QorDbMessages.h"
#include "db/QorTemplate.h"
#include "platform/core/CNumbers.h"
#include "platform/core/ProcessSetup.h"
#include "platform/core/QorError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString environment(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

void configure(TQorConnection &connection, const QString &database)
{
    const TQorAccount admin = AdminAccount();
    connection.Server = environment("QOR_DB_HOST", QStringLiteral("127.0.0.1"));
    connection.Port = environment("QOR_DB_PORT", QStringLiteral("3306")).toInt();
    connection.Username = environment("QOR_ADMIN_USER", admin.UserName);
    connection.Password = environment("QOR_ADMIN_PASSWORD", admin.Password);
    connection.Database = database;
}

// Makes the company database ADatabase from the template backup AFile through the database
// manager; answers the exit code.
int createDatabase(TQorConnection &server, const QString &ADatabase, const QString &AFile, QTextStream &err)
{
    TQorConnection program;
    configure(program, QString());
    const TQorAccount account = ProgramAccount();
    program.Username = environment("QOR_APP_USER", account.UserName);
    program.Password = environment("QOR_APP_PASSWORD", account.Password);
    program.Open();
    TQorDBManagerSession session;
    session.Server = program.Server;
    session.Port = program.Port;
    session.ProgramFolder = QFileInfo(AFile).absolutePath();
    session.RootAccount = {server.Username, server.Password};
    TQorDBManager manager(program, session);
    if (manager.DatabaseExists(ADatabase)) {
        QTextStream(stdout) << "CSDL \"" << ADatabase << "\" đã có.\n";
        return 0;
    }
    TQorDBManagerInput input;
    input.Mode = ftCreate;
    input.NewDatabase = ADatabase;
    input.RestoreFile = AFile;
    if (!manager.CheckData(input) || !manager.RunOperation(input)) {
        err << "Không tạo được CSDL \"" << ADatabase << "\" từ tệp mẫu " << AFile << ".\n";
        return 1;
    }
    QTextStream(stdout) << "Đã tạo CSDL \"" << ADatabase << "\" từ tệp mẫu " << AFile << ".\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qor::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    qor::KeepCNumbers();   // the application object took the desktop's number format
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tạo tệp CSDL mẫu (sysdb.qrd) từ cấu trúc của chương trình."));
    parser.addHelpOption();
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Tệp mẫu cần tạo."), QStringLiteral("file"));
    const QString create(QStringLiteral("create-database"));
    const QString from(QStringLiteral("from"));
    parser.addOption(output);
    parser.addOption({create, QStringLiteral("CSDL công ty cần tạo từ tệp mẫu."), QStringLiteral("name")});
    parser.addOption({from, QStringLiteral("Tệp mẫu để tạo CSDL."), QStringLiteral("file")});
    parser.process(app);
    const bool creating = parser.isSet(create);
    if (creating ? !parser.isSet(from) : !parser.isSet(output)) {
        err << (creating ? "Thiếu --from: tệp mẫu để tạo CSDL.\n" : "Thiếu --output: tên tệp mẫu cần tạo.\n");
        return 2;
    }
    const QString file = QFileInfo((creating ? parser.value(from) : parser.value(output))).absoluteFilePath();

    SetDbMessageHandler([&err](const QString &text, int flags, const QString &) {
        if (flags & MsgIconError)
            err << text << '\n';
        err.flush();
        return 0;
    });

    TQorConnection server;
    try {
        configure(server, QString());
        server.Open();
    } catch (const std::exception &e) {
        err << "Không kết nối được tới máy chủ CSDL: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    if (creating) {
        try {
            return createDatabase(server, parser.value(create), file, err);
        } catch (const std::exception &e) {
            err << QString::fromUtf8(e.what()) << '\n';
            return 1;
        }
    }

    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString database = QStringLiteral("qor_template_build_%1").arg(QCoreApplication::applicationPid());
    try {
        server.ExecuteDirect(QStringLiteral("DROP DATABASE IF EXISTS `%1`;"
                                            "CREATE DATABASE `%1` CHARACTER SET utf8 COLLATE utf8_unicode_ci")
                                 .arg(database));
    } catch (const std::exception &e) {
        err << "Không tạo được CSDL tạm \"" << database << "\": " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }

    int result = 0;
    try {
        TQorConnection connection;
        configure(connection, database);
        connection.Open();
        BuildTemplateDatabase(connection);
        WriteTemplateBackup(connection, file);
        QTextStream(stdout) << "CSDL mẫu phiên bản " << TemplateStructureVersion() << ": " << file << '\n';
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << '\n';
        result = 1;
    }
    try {
        server.ExecuteDirect(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database));
    } catch (const std::exception &e) {
        err << "Không xóa được CSDL tạm \"" << database << "\": " << QString::fromUtf8(e.what()) << '\n';
    }
    return result;
}
